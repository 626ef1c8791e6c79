// The bindings: the shared files, the rules and SDL's names of keys and buttons.
#include "common/controls/bindings.h"

#include "common/file_io.h"
#include "game/rules/game.h"
#include <SDL.h>
