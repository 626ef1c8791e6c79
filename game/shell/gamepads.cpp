// Gamepads through SDL's game-controller API, as the actions of the player's bindings.
#include "game/shell/gamepads.h"

#include "game/shell/key_map.h"

namespace crv {

namespace {

// The stick counts as pushed beyond 40% of full deflection and as let go only below 30%,
// so a stick resting near the edge of the dead zone does not flicker between the two.
constexpr int stickPressLevel = 32767 * 40 / 100;
constexpr int stickReleaseLevel = 32767 * 30 / 100;

enum StickBit : int {
    StickLeft = 1,
    StickRight = 2,
    StickDown = 4,
};

/// A button today's game takes for an action beyond the action's own, while that one is the
/// default and no action has the extra one.
struct ExtraButton {
    Action action;
    SDL_GameControllerButton button;
};

constexpr ExtraButton extraButtons[] = {{Action::Turn, SDL_CONTROLLER_BUTTON_DPAD_UP}};

/// The left stick's directions as moves, while the move's button is the default, in the order
/// that picks one when a push reaches several at once; `sign` turns the axis value into the
/// reach that way.
struct StickDirection {
    SDL_GameControllerAxis axis;
    int sign;
    int bit;
    Action move;
};

constexpr StickDirection stickDirections[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, StickLeft, Action::Left},
    {SDL_CONTROLLER_AXIS_LEFTX, 1, StickRight, Action::Right},
    {SDL_CONTROLLER_AXIS_LEFTY, 1, StickDown, Action::Down}, // SDL's y grows downwards
};

bool buttonIsDefault(const Bindings& bindings, Action action) {
    return bindings[action].button == defaultBindings()[action].button;
}

/// Whether `button` is an extra of `action` now.
bool isExtraButton(const Bindings& bindings, Action action, SDL_GameControllerButton button) {
    if (!buttonIsDefault(bindings, action)) {
        return false;
    }
    for (const ExtraButton& extra : extraButtons) {
        Action owner{};
        if (extra.action == action && extra.button == button &&
            !actionForButton(bindings, button, playOrder, actionCount, owner)) {
            return true;
        }
    }
    return false;
}

/// Whether a press of `button` stands for `action`: its own button, or an extra one.
bool actionTakes(const Bindings& bindings, Action action, SDL_GameControllerButton button) {
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        return false;
    }
    return bindings[action].button == button || isExtraButton(bindings, action, button);
}

Gamepad* padWithId(Gamepads& gamepads, SDL_JoystickID id) {
    for (Gamepad& pad : gamepads.pads) {
        if (pad.controller != nullptr && pad.instanceId == id) {
            return &pad;
        }
    }
    return nullptr;
}

void openPad(Gamepads& gamepads, int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || padWithId(gamepads, id) != nullptr) {
        return; // gone again, or announced twice
    }
    for (Gamepad& pad : gamepads.pads) {
        if (pad.controller == nullptr) {
            pad.controller = SDL_GameControllerOpen(deviceIndex);
            pad.instanceId = id;
            pad.stickHeld = 0;
            return;
        }
    }
}

void closePad(Gamepad& pad) {
    SDL_GameControllerClose(pad.controller);
    pad = Gamepad{};
}

/// Sets or clears one stick direction from how far the stick reaches that way.
int withDirection(int held, int bit, int reach) {
    const int level = (held & bit) != 0 ? stickReleaseLevel : stickPressLevel;
    return reach >= level ? held | bit : held & ~bit;
}

/// Takes one axis value into the pad's stick; returns the directions newly pushed.
int moveStick(Gamepad& pad, int axis, int value) {
    int held = pad.stickHeld;
    for (const StickDirection& direction : stickDirections) {
        if (direction.axis == axis) {
            held = withDirection(held, direction.bit, direction.sign * value);
        }
    }
    const int pushed = held & ~pad.stickHeld;
    pad.stickHeld = held;
    return pushed;
}

bool moveForStick(const Bindings& bindings, int pushed, Action& move) {
    for (const StickDirection& direction : stickDirections) {
        if ((pushed & direction.bit) != 0 && buttonIsDefault(bindings, direction.move)) {
            move = direction.move;
            return true;
        }
    }
    return false;
}

bool handleStick(Gamepads& gamepads, const SDL_ControllerAxisEvent& motion,
                 const Bindings& bindings, Action& move) {
    int pushed = 0;
    if (Gamepad* pad = padWithId(gamepads, motion.which)) {
        pushed = moveStick(*pad, motion.axis, motion.value);
    }
    // A moving stick sends an event for every step; those still waiting say less than the
    // sticks do now, so they go and each stick is read as it is.
    SDL_FlushEvent(SDL_CONTROLLERAXISMOTION);
    SDL_FlushEvent(SDL_JOYAXISMOTION);
    for (Gamepad& pad : gamepads.pads) {
        if (pad.controller != nullptr) {
            // An axis of two directions is read twice; the second finds nothing new.
            for (const StickDirection& direction : stickDirections) {
                pushed |= moveStick(pad, direction.axis,
                                    SDL_GameControllerGetAxis(pad.controller, direction.axis));
            }
        }
    }
    return moveForStick(bindings, pushed, move);
}

bool buttonAction(const Bindings& bindings, SDL_GameControllerButton button, bool quitQuestionShows,
                  Action& action) {
    const Action* order = quitQuestionShows ? questionOrder : playOrder;
    // A pad's Yes and No answer the question alone, as A and B always did: B means nothing
    // while the game runs.
    const int count = quitQuestionShows ? actionCount : actionCount - answerCount;
    for (int i = 0; i < count; ++i) {
        if (actionTakes(bindings, order[i], button)) {
            action = order[i];
            return true;
        }
    }
    return false;
}

bool padHolds(const Gamepad& pad, const Bindings& bindings, Action move) {
    const SDL_GameControllerButton own = bindings[move].button;
    if (own != SDL_CONTROLLER_BUTTON_INVALID &&
        SDL_GameControllerGetButton(pad.controller, own) != 0) {
        return true;
    }
    for (const ExtraButton& extra : extraButtons) {
        if (isExtraButton(bindings, move, extra.button) &&
            SDL_GameControllerGetButton(pad.controller, extra.button) != 0) {
            return true;
        }
    }
    for (const StickDirection& direction : stickDirections) {
        if (direction.move == move && (pad.stickHeld & direction.bit) != 0 &&
            buttonIsDefault(bindings, move)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool handleGamepadEvent(Gamepads& gamepads, const SDL_Event& event, const Bindings& bindings,
                        bool quitQuestionShows, Action& action) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        openPad(gamepads, event.cdevice.which); // a device index here
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (Gamepad* pad = padWithId(gamepads, event.cdevice.which)) { // an instance id here
            closePad(*pad);
        }
        return false;
    case SDL_CONTROLLERBUTTONDOWN:
        return buttonAction(bindings, static_cast<SDL_GameControllerButton>(event.cbutton.button),
                            quitQuestionShows, action);
    case SDL_CONTROLLERAXISMOTION:
        return handleStick(gamepads, event.caxis, bindings, action);
    default:
        return false;
    }
}

bool isGamepadHeld(const Gamepads& gamepads, int virtualKey, const Bindings& bindings) {
    Action move{};
    if (!moveOfVirtualKey(virtualKey, move)) {
        return false;
    }
    for (const Gamepad& pad : gamepads.pads) {
        if (pad.controller != nullptr && padHolds(pad, bindings, move)) {
            return true;
        }
    }
    return false;
}

void closeGamepads(Gamepads& gamepads) {
    for (Gamepad& pad : gamepads.pads) {
        if (pad.controller != nullptr) {
            closePad(pad);
        }
    }
}

} // namespace crv
