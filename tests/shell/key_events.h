// Key presses pushed into SDL's queue as the keyboard would send them.
#pragma once

#include <SDL.h>

namespace crv::testing {

/// A key as an event reports it: the layout's symbol on the key at this place, with modifiers.
inline SDL_Keysym keyOf(SDL_Keycode symbol, SDL_Scancode place, Uint16 modifiers = KMOD_NONE) {
    SDL_Keysym key{};
    key.sym = symbol;
    key.scancode = place;
    key.mod = modifiers;
    return key;
}

/// A press of this key on a US layout, for the window: its symbol and its scancode.
inline void pushKeyDown(SDL_Window* window, SDL_Keycode symbol) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = symbol;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(symbol);
    event.key.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

/// A window event, such as SDL_WINDOWEVENT_FOCUS_LOST, as the desktop would send it.
inline void pushWindowEvent(SDL_Window* window, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

} // namespace crv::testing
