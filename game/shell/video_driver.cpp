// Which of SDL's video drivers the game asks for: Wayland's first where a Wayland display is
// reachable.
#include "game/shell/video_driver.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace crv {

namespace {

bool isSet(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

} // namespace

const char* preferredVideoDrivers(const VideoEnvironment& environment,
                                  bool (*isSocket)(const char* path)) {
    if (isSet(environment.videoDriver) || !isSet(environment.waylandDisplay)) {
        return nullptr;
    }
    std::string socket = environment.waylandDisplay;
    if (socket.front() != '/') {
        // libwayland looks for a name in the runtime directory only.
        if (!isSet(environment.runtimeDir)) {
            return nullptr;
        }
        socket = std::string(environment.runtimeDir) + "/" + socket;
    }
    return isSocket(socket.c_str()) ? waylandFirstDrivers : nullptr;
}

bool isSocketFile(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool chooseVideoDrivers() {
    VideoEnvironment environment;
    environment.videoDriver = std::getenv("SDL_VIDEODRIVER");
    environment.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    environment.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char* drivers = preferredVideoDrivers(environment, isSocketFile);
    if (drivers == nullptr) {
        return false;
    }
    // Above the environment, whose SDL_VIDEODRIVER can only be empty here and would stand
    // otherwise: SDL reads an empty one as no choice and tries X11 first.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_OVERRIDE);
    return true;
}

void leaveVideoDriversToSdl() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, std::getenv("SDL_VIDEODRIVER"),
                            SDL_HINT_OVERRIDE);
}

} // namespace crv
