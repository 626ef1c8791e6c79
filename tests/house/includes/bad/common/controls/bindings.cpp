// The bindings reaching into the programs and onto the platforms besides SDL.
#include "common/controls/bindings.h"

#include "common/file_io.h"
#include "frontend/controls_dialog.h"
#include "game/rules/game.h"
#include "game/shell/key_map.h"
#include <GL/gl.h>
#include <QString>
#include <SDL.h>
#include <X11/Xlib.h>
