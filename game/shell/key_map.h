// SDL keys, through the player's bindings, as the actions and virtual-key codes of the rules.
//
// Does: finds the action a key press stands for, the quit question's Yes and No first while it
// shows; matches a rebound action's keys by their place; takes an action whose keys are the
// defaults as today's game did (a letter by the layout's letter, the arrows and Escape by their
// symbol, and, while no action has them, the keypad's arrows with NumLock off and Alt+Enter
// for full screen); answers which moves the keyboard holds. Does not: read the keyboard or the
// bindings file (the window does).
#pragma once

#include "common/controls/bindings.h"

#include <SDL.h>

namespace crv {

/// The order in which a press is looked up among the actions: while the quit question shows,
/// its Yes and No first; elsewhere last, after the moves and Pause that may share their keys
/// and buttons.
constexpr Action questionOrder[actionCount] = {
    Action::Yes,   Action::No,   Action::Left, Action::Right, Action::Turn,      Action::Down,
    Action::Pause, Action::Quit, Action::Fps,  Action::Sound, Action::Fullscreen};
constexpr Action playOrder[actionCount] = {
    Action::Left, Action::Right, Action::Turn,       Action::Down, Action::Pause, Action::Quit,
    Action::Fps,  Action::Sound, Action::Fullscreen, Action::Yes,  Action::No};
/// Yes and No, the last of playOrder.
constexpr int answerCount = 2;

/// The action a key press stands for, or false for a key the game ignores. While the quit
/// question shows, Yes and No come first; elsewhere they come last, after the moves and Pause
/// that may share their keys. A rebound action's key counts by its place; Shift and Caps Lock
/// change nothing.
bool actionForKeyPress(const SDL_Keysym& key, const Bindings& bindings, bool quitQuestionShows,
                       Action& action);

/// The rules' virtual-key code of an action (Turn is the up arrow's), or -1 for Fullscreen,
/// which the window takes itself.
int virtualKeyOf(Action action);

/// The move a polled virtual-key code stands for (Left, Right, Down, or Turn for the up arrow),
/// or false for a code the poll never asks about.
bool moveOfVirtualKey(int virtualKey, Action& move);

/// The rules' virtual-key code for a key press, or -1 for a key the rules do not take (the
/// full-screen switch's included). With the default bindings: a letter key counts as its Latin
/// letter where the layout has one and otherwise as the letter at its place on a US keyboard;
/// the keypad's arrows count as the arrows while NumLock is off.
int virtualKeyFor(const SDL_Keysym& key, const Bindings& bindings = defaultBindings(),
                  bool quitQuestionShows = false);

/// Whether the move of a polled virtual-key code is held in this keyboard state
/// (SDL_GetKeyboardState, by place) with these modifiers: one of its keys, or, while its keys
/// are the defaults, the keypad's arrow while NumLock is off.
bool isArrowHeld(const Uint8* keyboardState, Uint16 modifiers, int virtualKey,
                 const Bindings& bindings = defaultBindings());

/// Whether the key press switches between window and full screen: by default F11, or Alt with
/// Enter.
bool isFullscreenToggle(const SDL_Keysym& key, const Bindings& bindings = defaultBindings(),
                        bool quitQuestionShows = false);

} // namespace crv
