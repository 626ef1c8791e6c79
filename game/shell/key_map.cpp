// SDL keys, through the player's bindings, as the actions and virtual-key codes of the rules.
#include "game/shell/key_map.h"

#include "game/rules/game.h"

namespace crv {

namespace {

/// Keys today's game knows by their symbol rather than their place, so that a layout that puts
/// Escape elsewhere (Caps Lock as Escape) keeps it; and, for the arrows, the keypad key that
/// stands for each while NumLock is off.
struct SymbolKey {
    SDL_Scancode place;
    SDL_Keycode symbol;
    SDL_Scancode keypadPlace;
};

constexpr SymbolKey symbolKeys[] = {
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, SDL_SCANCODE_KP_4},
    {SDL_SCANCODE_UP, SDLK_UP, SDL_SCANCODE_KP_8},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, SDL_SCANCODE_KP_6},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, SDL_SCANCODE_KP_2},
};

/// The rules' virtual-key code of each action but Fullscreen, which the window takes itself.
constexpr struct ActionKey {
    Action action;
    int virtualKey;
} actionKeys[] = {
    {Action::Left, KeyLeft}, {Action::Right, KeyRight}, {Action::Turn, KeyUp},
    {Action::Down, KeyDown}, {Action::Pause, KeyP},     {Action::Quit, KeyEscape},
    {Action::Fps, KeyF},     {Action::Sound, KeyS},     {Action::Yes, KeyY},
    {Action::No, KeyN},
};

const SymbolKey* symbolKeyAt(SDL_Scancode place) {
    for (const SymbolKey& key : symbolKeys) {
        if (key.place == place) {
            return &key;
        }
    }
    return nullptr;
}

bool isLetterPlace(SDL_Scancode place) {
    return place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z;
}

/// The Latin letter a key stands for, or 0. SDL's symbol of a character key is the character
/// itself, lower case, so a symbol beyond ASCII is a letter of another script (or an accented
/// one); such a key counts by its place. A non-letter in ASCII is no letter at any place.
char latinLetterOf(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return static_cast<char>(key.sym);
    }
    const bool beyondAscii = key.sym >= 0x80 && (key.sym & SDLK_SCANCODE_MASK) == 0;
    if (beyondAscii && isLetterPlace(key.scancode)) {
        return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    }
    return 0;
}

bool numLockOff(Uint16 modifiers) {
    return (modifiers & KMOD_NUM) == 0;
}

bool keysAreDefault(const Bindings& bindings, Action action) {
    const ActionBinding& own = bindings[action];
    const ActionBinding& fallback = defaultBindings()[action];
    for (int slot = 0; slot < keysPerAction; ++slot) {
        if (own.keys[slot] != fallback.keys[slot]) {
            return false;
        }
    }
    return true;
}

bool isBoundAnywhere(const Bindings& bindings, SDL_Scancode place) {
    Action owner{};
    return actionForKey(bindings, place, playOrder, actionCount, owner);
}

/// The keypad key that stands for the default key at `place` while NumLock is off and no
/// action has it, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode keypadKeyFor(const Bindings& bindings, SDL_Scancode place) {
    const SymbolKey* symbolKey = symbolKeyAt(place);
    if (symbolKey == nullptr || symbolKey->keypadPlace == SDL_SCANCODE_UNKNOWN ||
        isBoundAnywhere(bindings, symbolKey->keypadPlace)) {
        return SDL_SCANCODE_UNKNOWN;
    }
    return symbolKey->keypadPlace;
}

/// Whether a press is the default key at `place` as today's game takes it.
bool takenAsToday(const SDL_Keysym& key, const Bindings& bindings, SDL_Scancode place) {
    if (isLetterPlace(place)) {
        return latinLetterOf(key) == 'a' + (place - SDL_SCANCODE_A);
    }
    if (const SymbolKey* symbolKey = symbolKeyAt(place)) {
        if (key.sym == symbolKey->symbol) {
            return true;
        }
        const SDL_Scancode keypadPlace = keypadKeyFor(bindings, place);
        return keypadPlace != SDL_SCANCODE_UNKNOWN && key.scancode == keypadPlace &&
               numLockOff(key.mod);
    }
    return key.scancode == place;
}

bool isAltEnter(const SDL_Keysym& key, const Bindings& bindings) {
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) != 0 && !isBoundAnywhere(bindings, key.scancode);
}

bool actionTakes(const SDL_Keysym& key, const Bindings& bindings, Action action) {
    const bool asToday = keysAreDefault(bindings, action);
    for (const SDL_Scancode place : bindings[action].keys) {
        if (place != SDL_SCANCODE_UNKNOWN &&
            (asToday ? takenAsToday(key, bindings, place) : key.scancode == place)) {
            return true;
        }
    }
    return asToday && action == Action::Fullscreen && isAltEnter(key, bindings);
}

} // namespace

bool actionForKeyPress(const SDL_Keysym& key, const Bindings& bindings, bool quitQuestionShows,
                       Action& action) {
    const Action* order = quitQuestionShows ? questionOrder : playOrder;
    for (int i = 0; i < actionCount; ++i) {
        if (actionTakes(key, bindings, order[i])) {
            action = order[i];
            return true;
        }
    }
    return false;
}

int virtualKeyOf(Action action) {
    for (const ActionKey& entry : actionKeys) {
        if (entry.action == action) {
            return entry.virtualKey;
        }
    }
    return -1;
}

bool moveOfVirtualKey(int virtualKey, Action& move) {
    for (const Action candidate : {Action::Left, Action::Right, Action::Turn, Action::Down}) {
        if (virtualKeyOf(candidate) == virtualKey) {
            move = candidate;
            return true;
        }
    }
    return false;
}

int virtualKeyFor(const SDL_Keysym& key, const Bindings& bindings, bool quitQuestionShows) {
    Action action{};
    return actionForKeyPress(key, bindings, quitQuestionShows, action) ? virtualKeyOf(action) : -1;
}

bool isArrowHeld(const Uint8* keyboardState, Uint16 modifiers, int virtualKey,
                 const Bindings& bindings) {
    Action move{};
    if (!moveOfVirtualKey(virtualKey, move)) {
        return false;
    }
    const bool asToday = keysAreDefault(bindings, move);
    for (const SDL_Scancode place : bindings[move].keys) {
        if (place == SDL_SCANCODE_UNKNOWN) {
            continue;
        }
        if (keyboardState[place] != 0) {
            return true;
        }
        const SDL_Scancode keypadPlace =
            asToday ? keypadKeyFor(bindings, place) : SDL_SCANCODE_UNKNOWN;
        if (keypadPlace != SDL_SCANCODE_UNKNOWN && keyboardState[keypadPlace] != 0 &&
            numLockOff(modifiers)) {
            return true;
        }
    }
    return false;
}

bool isFullscreenToggle(const SDL_Keysym& key, const Bindings& bindings, bool quitQuestionShows) {
    Action action{};
    return actionForKeyPress(key, bindings, quitQuestionShows, action) &&
           action == Action::Fullscreen;
}

} // namespace crv
