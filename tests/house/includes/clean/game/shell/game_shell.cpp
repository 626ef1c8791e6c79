// The shell: the picture, the bindings, SDL, Xlib and the system.
#include "game/shell/game_shell.h"

#include "common/controls/bindings.h"
#include "game/render/frame.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <X11/Xlib.h>
#include <unistd.h>
