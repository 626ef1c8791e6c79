// A server file that reaches into the game's picture and the front end's toolkit.
#include "server/page.h"
#include "common/controls/bindings.h"
#include "game/render/colors.h"
#include <QString>
