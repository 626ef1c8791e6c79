// Gamepads through SDL's game-controller API, as the actions of the player's bindings.
//
// Does: opens each pad as SDL announces it (those present at start included) and closes it
// when it goes; lets every open pad act as one; takes each action's bound button, pressed and,
// for the moves, held; a pad's Yes and No only while the quit question shows, and first there.
// While a move's button is the default, today's game's extras go with it: D-pad up turns
// beside A (unless an action has D-pad up), and the left stick's left, right and down are the
// moves, pressed and held.
// Does not: open more than gamepadCount pads at once (a further one stays unused), use the
// stick's up, the right stick or the triggers, or rumble.
#pragma once

#include "common/controls/bindings.h"

#include <SDL.h>

namespace crv {

constexpr int gamepadCount = 8;

/// One open pad and the stick directions it holds beyond the dead zone.
struct Gamepad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instanceId = -1;
    int stickHeld = 0; // one bit for each of left, right and down
};

/// The open pads; a slot without a controller is free.
struct Gamepads {
    Gamepad pads[gamepadCount];
};

/// Takes one event: opens or closes a pad, or finds the action that a press, or a stick pushed
/// out of its dead zone, stands for under `bindings`; false for everything else.
bool handleGamepadEvent(Gamepads& gamepads, const SDL_Event& event, const Bindings& bindings,
                        bool quitQuestionShows, Action& action);

/// True while any open pad holds the move of a polled virtual-key code (the up arrow's is the
/// turn).
bool isGamepadHeld(const Gamepads& gamepads, int virtualKey,
                   const Bindings& bindings = defaultBindings());

/// Closes every open pad.
void closeGamepads(Gamepads& gamepads);

} // namespace crv
