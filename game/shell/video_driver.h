// Which of SDL's video drivers the game asks for: Wayland's first where a Wayland display is
// reachable, so that a Wayland session gets a native window and not one through Xwayland.
//
// Does: read SDL_VIDEODRIVER, WAYLAND_DISPLAY and XDG_RUNTIME_DIR before SDL_Init and set
// SDL's driver hint; leave a driver the player names in SDL_VIDEODRIVER as it is; give the
// choice back to SDL when the window the game chose to open on Wayland could not be made.
// Does not: connect to any display (SDL does, trying the drivers in the hint's order).
#pragma once

namespace crv {

/// SDL's driver hint where a Wayland display is reachable. SDL 2.26 takes the first driver in
/// the list that connects, so a Wayland display that does not answer leaves the game on X11
/// (Xwayland's, in a Wayland session).
constexpr const char* waylandFirstDrivers = "wayland,x11";

/// What start-up reads of its environment to choose the drivers; null where a variable is
/// unset. DISPLAY plays no part: X11 is second in the list either way.
struct VideoEnvironment {
    const char* videoDriver = nullptr;    ///< SDL_VIDEODRIVER, the player's choice
    const char* waylandDisplay = nullptr; ///< WAYLAND_DISPLAY
    const char* runtimeDir = nullptr;     ///< XDG_RUNTIME_DIR
};

/// The drivers for SDL's hint: `waylandFirstDrivers` when the player named none
/// (SDL_VIDEODRIVER unset or empty) and `isSocket` finds the socket WAYLAND_DISPLAY names, as
/// libwayland reads it (an absolute path, or a name in XDG_RUNTIME_DIR); else null, and the
/// player's choice or SDL's own order (X11 first) stands. An unset WAYLAND_DISPLAY asks for no
/// Wayland even where XDG_RUNTIME_DIR holds libwayland's default "wayland-0": a Wayland
/// session names its display, and that socket may be another session's.
const char* preferredVideoDrivers(const VideoEnvironment& environment,
                                  bool (*isSocket)(const char* path));

/// Whether `path` is a Unix socket; not whether anyone answers on it.
bool isSocketFile(const char* path);

/// Before SDL_Init: sets SDL's driver hint to what preferredVideoDrivers gives for this
/// process's environment. True when it asked for Wayland first.
bool chooseVideoDrivers();

/// Before SDL's video starts again, once the window failed on the Wayland the game chose:
/// SDL's hint as the environment has it, so SDL tries its drivers in its own order, X11 first.
void leaveVideoDriversToSdl();

} // namespace crv
