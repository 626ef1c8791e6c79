// The game's window, shared by the live game and the watching of a recorded one.
#include "game/shell/game_window.h"

#include "game/render/view.h"
#include "game/shell/desktop_window.h"
#include "game/shell/gl_window.h"
#include "game/shell/key_map.h"
#include "game/shell/start_checks.h"
#include "game/shell/video_driver.h"
#include "game/shell/window_identity.h"

#include <cstring>

namespace crv {

namespace {

std::uint64_t readPerformanceCounter(void*) {
    return SDL_GetPerformanceCounter();
}

void sleepMilliseconds(void*, std::uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

/// While the driver rests: sleeps until a resting picture's share of a second has gone since
/// the last picture's clock reading, so that a paused game leaves the processor alone.
void restAfterPicture(GameWindow& window) {
    const GameClock& clock = window.clock;
    if (clock.wait == nullptr || clock.frequency <= 0 || !window.timer.measured) {
        return;
    }
    const auto least = static_cast<std::uint64_t>(clock.frequency / restingPicturesPerSecond);
    const std::uint64_t spent = ticksSince(window.timer.lastReading, readClock(clock));
    if (spent < least) {
        // Rounded up: a sleep a little short would make a second picture in the same share.
        const std::uint64_t milliseconds =
            ((least - spent) * 1000 + static_cast<std::uint64_t>(clock.frequency) - 1) /
            static_cast<std::uint64_t>(clock.frequency);
        clock.wait(clock.state, static_cast<std::uint32_t>(milliseconds));
    }
}

SDL_Window* createWindow(const char* title, const GameSettings& settings, int depthBits) {
    setGlWindowAttributes(depthBits);
    const int position = settings.settings.fullscreen ? 0 : SDL_WINDOWPOS_CENTERED;
    // The player may resize the window; the picture keeps its shape inside it.
    // High DPI: under Wayland the size is in the desktop's logical pixels and the drawable
    // has every pixel of the screen; the picture is placed by the drawable's size.
    return SDL_CreateWindow(title, position, position, settings.screenWidth, settings.screenHeight,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                SDL_WINDOW_ALLOW_HIGHDPI);
}

/// On a scaled X desktop the window takes the chosen size in its logical pixels, as the
/// front end's dialogs do, rather than a stamp of the chosen size in the screen's.
void scaleWindowToDesktop(GameWindow& window) {
    const float scale = desktopScale(window.sdlWindow);
    if (scale > 1.0f) {
        SDL_SetWindowSize(
            window.sdlWindow,
            static_cast<int>(static_cast<float>(window.settings.screenWidth) * scale + 0.5f),
            static_cast<int>(static_cast<float>(window.settings.screenHeight) * scale + 0.5f));
    }
}

/// Room kept for a window manager's title bar while the frame's size is not known yet.
constexpr int titleBarRoom = 40;

/// A window larger than the desktop (with its frame) shrinks to the largest size of the
/// picture's shape that fits, so no part of the picture lies off the screen; a window that
/// fits keeps its size, the player's own included.
void fitWindowToDesktop(GameWindow& window) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window.sdlWindow), &usable) != 0) {
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (windowIsManaged(window.sdlWindow) &&
        (SDL_GetWindowBordersSize(window.sdlWindow, &top, &left, &bottom, &right) != 0 ||
         top == 0)) {
        top = titleBarRoom;
        left = bottom = right = 0;
    }
    const int availableWidth = usable.w - left - right;
    const int availableHeight = usable.h - top - bottom;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.sdlWindow, &width, &height);
    if (width <= availableWidth && height <= availableHeight) {
        return;
    }
    const SDL_Point size = fittedWindowSize(
        window.settings.screenWidth, window.settings.screenHeight, availableWidth, availableHeight);
    SDL_SetWindowSize(window.sdlWindow, size.x, size.y);
    SDL_SetWindowPosition(window.sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

/// The display's mode of exactly the chosen size, at the desktop's refresh rate where it has
/// one there; false when the display offers no such mode.
bool findChosenMode(const GameWindow& window, SDL_DisplayMode& chosen) {
    const int display = SDL_GetWindowDisplayIndex(window.sdlWindow);
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(display, &desktop);
    bool found = false;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != window.settings.screenWidth ||
            mode.h != window.settings.screenHeight) {
            continue;
        }
        if (!found || mode.refresh_rate == desktop.refresh_rate) {
            chosen = mode;
            found = true;
        }
    }
    return found;
}

/// Full screen: the display switched to the chosen mode where it offers exactly that mode;
/// elsewhere (and under Wayland, which switches no modes) the window covers the desktop and
/// the picture is scaled into it.
void enterFullscreen(GameWindow& window) {
    SDL_DisplayMode mode{};
    if (!windowIsManaged(window.sdlWindow)) {
        // Nobody answers SDL's request on a bare X server: the window covers the display
        // itself, as a pop-up at the origin did.
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window.sdlWindow), &bounds);
        SDL_GetWindowPosition(window.sdlWindow, &window.windowedArea.x, &window.windowedArea.y);
        SDL_GetWindowSize(window.sdlWindow, &window.windowedArea.w, &window.windowedArea.h);
        SDL_SetWindowPosition(window.sdlWindow, bounds.x, bounds.y);
        SDL_SetWindowSize(window.sdlWindow, bounds.w, bounds.h);
        SDL_RaiseWindow(window.sdlWindow);
        window.coveringByItself = true;
    } else if (!(switchesDisplayModes(SDL_GetCurrentVideoDriver()) &&
                 findChosenMode(window, mode) &&
                 SDL_SetWindowDisplayMode(window.sdlWindow, &mode) == 0 &&
                 SDL_SetWindowFullscreen(window.sdlWindow, SDL_WINDOW_FULLSCREEN) == 0)) {
        SDL_SetWindowFullscreen(window.sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    window.fullscreenActive = true;
    resizeToDrawable(window); // the size change's event may come late, or not at all
}

void leaveFullscreen(GameWindow& window) {
    if (window.coveringByItself) {
        const SDL_Rect& area = window.windowedArea;
        SDL_SetWindowSize(window.sdlWindow, area.w, area.h);
        SDL_SetWindowPosition(window.sdlWindow, area.x, area.y);
        window.coveringByItself = false;
    } else {
        SDL_SetWindowFullscreen(window.sdlWindow, 0);
        fitWindowToDesktop(window);
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_EnableScreenSaver();
    window.fullscreenActive = false;
    resizeToDrawable(window);
}

/// An action of the player's keys or pads: full screen here, the others to the driver as the
/// rules' keys.
void takeAction(GameWindow& window, WindowDriver& driver, Action action, bool repeat) {
    if (action != Action::Fullscreen) {
        driver.takeKey(virtualKeyOf(action), repeat);
    } else if (!repeat) {
        toggleFullscreen(window);
    }
}

/// The window procedure: the game's keys to the driver, size changes to the view, a close
/// noted for the end of the turn.
void dispatchEvent(GameWindow& window, WindowDriver& driver, const SDL_Event& event) {
    Action action{};
    switch (event.type) {
    case SDL_KEYDOWN:
        if (actionForKeyPress(event.key.keysym, window.bindings, driver.quitQuestionShows(),
                              action)) {
            takeAction(window, driver, action, event.key.repeat != 0);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
        if (handleGamepadEvent(window.gamepads, event, window.bindings, driver.quitQuestionShows(),
                               action)) {
            takeAction(window, driver, action, false);
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resizeToDrawable(window);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            window.pictureStale = true;
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            window.closeRequested = true;
        } else if ((event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) &&
                   window.comfort.pauseWhenAway) {
            driver.lookedAway();
        }
        break;
    case SDL_QUIT:
        window.closeRequested = true;
        break;
    default:
        break; // mouse clicks and everything else change nothing
    }
}

/// What stopped the window from opening.
enum class OpenFailure { None, NoVideo, NoDisplay, NoPixelFormat, NoContext };

/// SDL's video, the hidden window and its GL context on the driver SDL's hint leads to; on a
/// failure, SDL's error text says why and what was made stays for closeGameWindow.
OpenFailure tryOpenWindow(GameWindow& window, const char* title) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return OpenFailure::NoVideo;
    }
    if (!driverShowsWindows(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        return OpenFailure::NoDisplay;
    }
    // Pads are a bonus: where SDL cannot reach them the game plays from the keyboard alone.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        loadPadMappings(); // before the first event, so a pad it maps is opened as one
    }

    beginWindowCreation();
    // A driver without a 32-bit depth buffer gets the nearest it has.
    window.sdlWindow = createWindow(title, window.settings, 32);
    if (window.sdlWindow == nullptr) {
        window.sdlWindow = createWindow(title, window.settings, 24);
    }
    if (window.sdlWindow == nullptr) {
        return OpenFailure::NoPixelFormat;
    }
    window.context = SDL_GL_CreateContext(window.sdlWindow);
    // A context made despite an X error is not trusted: the driver is broken.
    if (window.context == nullptr || !windowCreated(window.sdlWindow)) {
        return OpenFailure::NoContext;
    }
    return OpenFailure::None;
}

/// SDL, the hidden window and its GL context; false as startGameWindow. Where the game chose
/// Wayland and the window fails there (no GL through EGL, a compositor without outputs), SDL
/// starts again choosing the driver as it would without Wayland, X11 first: with a list, SDL
/// goes on to the next driver only when one cannot connect.
bool openWindow(GameWindow& window, const char* title) {
    const bool waylandChosen = chooseVideoDrivers();
    OpenFailure failure = tryOpenWindow(window, title);
    // Asked for while SDL's video is not running, the driver would replace SDL's error text.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    if (failure != OpenFailure::None && waylandChosen &&
        (driver == nullptr || std::strcmp(driver, "x11") != 0)) {
        reportStartFailure("the game's window does not open on Wayland, trying X11",
                           SDL_GetError());
        closeGameWindow(window);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
        leaveVideoDriversToSdl();
        failure = tryOpenWindow(window, title);
    }
    switch (failure) {
    case OpenFailure::None:
        break;
    case OpenFailure::NoVideo:
        reportStartFailure("cannot open the game's window", SDL_GetError());
        return false;
    case OpenFailure::NoDisplay:
        reportStartFailure("cannot open the game's window: no display (none reached through "
                           "DISPLAY or WAYLAND_DISPLAY)",
                           nullptr);
        return false;
    case OpenFailure::NoPixelFormat:
        showStartError("ChoosePixelFormat failed");
        return false;
    case OpenFailure::NoContext:
        showStartError("SetPixelFormat failed");
        closeGameWindow(window);
        return false;
    }
    setWindowIcon(window.sdlWindow);
    resizeToDrawable(window);
    // The game reads no pointer and no text: such events are never queued.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_StopTextInput();
    return true;
}

} // namespace

GameClock performanceClock() {
    GameClock clock;
    clock.read = readPerformanceCounter;
    clock.frequency = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    clock.wait = sleepMilliseconds;
    return clock;
}

bool startGameWindow(GameWindow& window, WindowDriver& driver) {
    window.settings = readGameSettings();
    window.bindings = readBindings();
    window.comfort = readComfort();
    window.timer.frequency = window.clock.frequency;
    if (!openWindow(window, driver.title())) {
        return false;
    }
    setUpPicture(window.picture, window.settings, driver.gameMode(window.settings),
                 window.comfort.colourAid);
    openSoundCues(window.sound, window.comfort.volumePercent);
    scaleWindowToDesktop(window);
    fitWindowToDesktop(window);
    SDL_ShowWindow(window.sdlWindow);
    if (window.settings.settings.fullscreen) {
        enterFullscreen(window);
    }
    window.open = true;
    window.closeRequested = false;
    driver.start();
    return true;
}

bool runWindowTurn(GameWindow& window, WindowDriver& driver) {
    if (!window.open) {
        return false;
    }
    // Every event that is there at the start of the turn, so that none the game ignores (a
    // pointer moving sends hundreds a second) can queue up ahead of a key; events that come
    // in meanwhile wait for the next turn, so the turn always ends.
    SDL_PumpEvents();
    SDL_Event event;
    while (!window.closeRequested &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        dispatchEvent(window, driver, event);
    }
    // A close among the events leaves the rest of the turn undone: nothing is drawn or played.
    if (!window.closeRequested) {
        driver.afterEvents();
    }
    if (!window.closeRequested) {
        if (driver.resting()) {
            restAfterPicture(window);
        }
        return true;
    }
    closeGameWindow(window);
    driver.windowClosed();
    return false;
}

int runGameWindow(GameWindow& window, WindowDriver& driver) {
    nameGameWindows();
    const bool started = startGameWindow(window, driver);
    while (started && runWindowTurn(window, driver)) {
    }
    stopGameWindow(window);
    return started ? 0 : startFailedStatus;
}

bool windowOutOfSight(const GameWindow& window) {
    return window.sdlWindow != nullptr &&
           (SDL_GetWindowFlags(window.sdlWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void showPicture(GameWindow& window, const Game& game) {
    // A size change's event may come late or not at all (Wayland, leaving full screen): a
    // picture placed for the old size would leave part of the new one undrawn.
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window.sdlWindow, &width, &height);
    if (width != window.drawableWidth || height != window.drawableHeight) {
        resizeToDrawable(window);
    }
    drawFrame(window.picture, game, window.framesPerSecond);
    SDL_GL_SwapWindow(window.sdlWindow);
    window.pictureStale = false;
}

bool isArrowHeldNow(const GameWindow& window, int virtualKey) {
    return isGamepadHeld(window.gamepads, virtualKey, window.bindings) ||
           isArrowHeld(SDL_GetKeyboardState(nullptr), static_cast<Uint16>(SDL_GetModState()),
                       virtualKey, window.bindings);
}

void resizeToDrawable(GameWindow& window) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window.sdlWindow, &width, &height);
    window.drawableWidth = width;
    window.drawableHeight = height;
    setView(width, height, window.settings.screenWidth, window.settings.screenHeight);
    window.pictureStale = true;
}

void toggleFullscreen(GameWindow& window) {
    if (window.fullscreenActive) {
        leaveFullscreen(window);
    } else {
        enterFullscreen(window);
    }
}

void closeGameWindow(GameWindow& window) {
    if (window.sdlWindow != nullptr) {
        SDL_GL_DeleteContext(window.context);
        window.context = nullptr;
        SDL_DestroyWindow(window.sdlWindow); // leaves full screen and restores the desktop's mode
        window.sdlWindow = nullptr;
    }
    if (window.fullscreenActive) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
        window.fullscreenActive = false;
    }
    window.open = false;
}

void stopGameWindow(GameWindow& window) {
    closeGameWindow(window);
    closeSoundCues(window.sound);
    closeGamepads(window.gamepads);
    SDL_Quit();
}

} // namespace crv
