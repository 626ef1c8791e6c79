// Shared files reaching into one program.
#include "common/settings.h"

#include "common/controls/bindings.h"
#include "data/assets.h"
#include "frontend/main_menu_dialog.h"
#include "game/render/frame.h"
#include <GL/gl.h>
#include <QString>
#include <SDL.h>
#include <unistd.h>
