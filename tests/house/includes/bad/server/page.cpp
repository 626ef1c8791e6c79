// A server file that reaches into the game's picture and the front end's toolkit.
#include "game/render/colors.h"
#include <QString>
#include "server/page.h"
