// What the game needs to know of the desktop its window lives on.
#include "game/shell/desktop_window.h"

#include "game/render/view.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

namespace crv {

bool windowIsManaged(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A failed query or a platform other than X11 counts as managed, so false comes only from an X
    // display proven to lack a window manager.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    // A window manager that follows the desktop conventions announces itself on the root.
    Display* display = info.info.x11.display;
    // Passing True looks the atom up without creating it; None means no client ever named it, so
    // no manager announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    // One item of type window from the root; the property counts as announced only when exactly
    // that came back, and the returned buffer is freed in every case.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &value);
    const bool announced = status == Success && type == XA_WINDOW && count == 1;
    if (value != nullptr) {
        XFree(value);
    }
    return announced;
#else
    (void)window;
    return true;
#endif
}

bool switchesDisplayModes(const char* videoDriver) {
    // A missing driver name counts as one that switches modes.
    return videoDriver == nullptr || std::strcmp(videoDriver, "wayland") != 0;
}

float desktopScaleFromResources(const char* resources) {
    constexpr char name[] = "Xft.dpi:";
    constexpr float plainDpi = 96.0f; // what a desktop at scale 1 says
    for (const char* line = resources; line != nullptr && *line != '\0';) {
        if (std::strncmp(line, name, sizeof name - 1) == 0) {
            char* end = nullptr;
            const float dpi = std::strtof(line + sizeof name - 1, &end);
            const float scale = dpi / plainDpi;
            // An unparsed number leaves end at the value's start, and !(scale > 1) also turns down
            // NaN: "Xft.dpi: 144" gives 1.5, 72 gives 1, 480 is capped at 4.
            if (end == line + sizeof name - 1 || !(scale > 1.0f)) {
                return 1.0f;
            }
            return scale < desktopScaleMax ? scale : desktopScaleMax;
        }
        // The next line starts after its newline; the last line without one ends the walk.
        line = std::strchr(line, '\n');
        line = line != nullptr ? line + 1 : nullptr;
    }
    return 1.0f;
}

float desktopScale(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 1.0f;
    }
    // Read by Xlib when the display was opened, as every toolkit of the session reads it.
    return desktopScaleFromResources(XResourceManagerString(info.info.x11.display));
#else
    (void)window;
    return 1.0f;
#endif
}

SDL_Point fittedWindowSize(int chosenWidth, int chosenHeight, int availableWidth,
                           int availableHeight) {
    // An unknown or empty desktop area leaves the chosen size alone rather than shrinking the
    // window to nothing.
    if (availableWidth <= 0 || availableHeight <= 0 ||
        (chosenWidth <= availableWidth && chosenHeight <= availableHeight)) {
        return SDL_Point{chosenWidth, chosenHeight};
    }
    const PictureArea area =
        pictureArea(availableWidth, availableHeight, chosenWidth, chosenHeight);
    return SDL_Point{area.width, area.height};
}

} // namespace crv
