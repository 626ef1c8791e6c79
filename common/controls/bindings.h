// The player's controls: up to two keys and one pad button for each of the game's actions, and
// "controls.cfg", the file that keeps them, shared by both programs.
//
// Does: name actions, keys (SDL's scancode names) and pad buttons (SDL's game-controller names
// after "pad:"); read the file leniently, write it with the safe writer; bind a key or a button
// to an action, swapping it away from the action that had it; label keys as the player's
// layout prints them; load extra pad mappings.
// Does not: read input (the game's shell and the front end do), or touch "corvanth.cfg".
#pragma once

#include "common/file_io.h"
#include "common/settings.h"

#include <SDL.h>

#include <cstddef>
#include <string>

namespace crv {

/// Eleven lines of two keys and a button take under 1 KB; a file far longer is damaged.
constexpr std::size_t controlsFileBytesMax = 4096;

/// The game's actions, in the file's order. Yes and No answer the quit question only.
enum class Action : int { Left, Right, Turn, Down, Pause, Quit, Fps, Sound, Fullscreen, Yes, No };
constexpr int actionCount = 11;
constexpr int keysPerAction = 2;

/// One action's keys by their physical place (SDL_SCANCODE_UNKNOWN for an empty place, the
/// empty places last) and its pad button (SDL_CONTROLLER_BUTTON_INVALID for none).
struct ActionBinding {
    SDL_Scancode keys[keysPerAction];
    SDL_GameControllerButton button;
};

/// Every action's binding, indexed by `static_cast<int>(Action)`.
struct Bindings {
    ActionBinding actions[actionCount];

    ActionBinding& operator[](Action action) { return actions[static_cast<int>(action)]; }
    const ActionBinding& operator[](Action action) const {
        return actions[static_cast<int>(action)];
    }
};

/// The file's name of an action: "left", "right", "turn", "down", "pause", "quit", "fps",
/// "sound", "fullscreen", "yes", "no".
const char* actionName(Action action);

/// Today's keys and buttons: the arrows (left, right, turn = Up, down), P, Escape, F, S, F11,
/// Y, N; pad:dpleft, pad:dpright, pad:a (turn), pad:dpdown, pad:start, pad:back, none for fps,
/// sound and fullscreen, pad:a (yes), pad:b (no). Keys beyond these that today's game also
/// takes (the keypad's arrows with NumLock off, Alt+Enter, D-pad up and the left stick, and a
/// letter by the layout's letter) are the shell's, for an action bound as by default.
const Bindings& defaultBindings();

/// Whether `action` is bound exactly as by default.
bool isDefaultBinding(const Bindings& bindings, Action action);

/// Whether two actions are ever taken at one moment, so that one key or button cannot serve
/// both: Yes and No, which only the quit question takes and which come first there, meet Quit,
/// Fps, Sound and Fullscreen and each other, but not the moves or Pause.
bool actionsMeet(Action first, Action second);

/// The file's text: one action a line, `action = binding, binding, ...`, keys by SDL's scancode
/// names, the button as "pad:<SDL's name>"; an action with nothing bound is written with
/// nothing after "=".
std::string formatBindings(const Bindings& bindings);

/// The bindings `text` gives. An action missing from it keeps its default; a line that names
/// no action, names one twice, or has a binding that is not a key or button name, too many
/// keys or buttons, or one shared with an action it meets, leaves that action (if any) at its
/// default and adds one line to `complaints` (without a trailing newline) when given.
Bindings parseBindings(const std::string& text, std::string* complaints = nullptr);

/// "controls.cfg" of the working directory: defaults when it is missing; each complaint of
/// parseBindings, and a file that cannot be read, as one line on standard error. Never writes.
Bindings readBindings(const char* fileName = controlsFileName);

/// Replaces the file with formatBindings' text through replaceFile.
FileStatus writeBindings(const Bindings& bindings, const char* fileName = controlsFileName);

/// Binds `key` to place `slot` of `action`. Where an action that meets this one already has
/// the key, that action gets in its place what this place held before (nothing, if it was
/// empty or an action that meets that one has it), so no key serves two actions that meet.
/// SDL_SCANCODE_UNKNOWN clears the place. The empty places of both actions move last.
void bindKey(Bindings& bindings, Action action, int slot, SDL_Scancode key);

/// The same for the pad button.
void bindButton(Bindings& bindings, Action action, SDL_GameControllerButton button);

/// The action among `actions` whose keys hold `key`, or false. `actions` lists the ones
/// taken now (the quit question lists Yes and No first).
bool actionForKey(const Bindings& bindings, SDL_Scancode key, const Action* actions, int count,
                  Action& found);
bool actionForButton(const Bindings& bindings, SDL_GameControllerButton button,
                     const Action* actions, int count, Action& found);

/// A key as the player's current layout prints it ("Z" for the place of Y on a German
/// keyboard) where SDL's keyboard is known (its video running), else SDL's scancode name;
/// "none" for SDL_SCANCODE_UNKNOWN, "?" for a key without any name, never empty.
std::string keyLabel(SDL_Scancode key);

/// A pad button as the players of most pads read it: "A", "B", "X", "Y", "Back", "Start",
/// "D-pad left", ...; "none" for SDL_CONTROLLER_BUTTON_INVALID.
std::string buttonLabel(SDL_GameControllerButton button);

/// Where extra pad mappings are looked for: `gamecontrollerdb.txt` in
/// $XDG_CONFIG_HOME/corvanth/ (~/.config/corvanth/ when that is unset or not absolute);
/// empty when HOME is not absolute either.
std::string padMappingsPath();

/// After SDL_Init with SDL_INIT_GAMECONTROLLER: adds the mappings of padMappingsPath() when the
/// file is there (a bad line is SDL's to skip; an unreadable file, a FIFO in its place
/// included, is one line on standard error). A pad already plugged in that only these
/// mappings make a game controller gets its SDL_CONTROLLERDEVICEADDED, which SDL sent for the
/// others at SDL_Init. SDL itself reads SDL_GAMECONTROLLERCONFIG and ignores the devices Steam
/// names in SDL_GAMECONTROLLER_IGNORE_DEVICES. Returns the number of mappings added.
int loadPadMappings();

} // namespace crv
