// A gamepad for tests: SDL's virtual joystick with every button and axis of the game-controller
// layout, so SDL takes it for a game controller of its own accord.
#pragma once

#include <SDL.h>

/// Plugs one in, all at rest; its device index, or -1 with SDL's error set.
inline int attachVirtualGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    return SDL_JoystickAttachVirtualEx(&desc);
}
