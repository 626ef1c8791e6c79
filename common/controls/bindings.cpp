// The player's bindings: their names, "controls.cfg", the swaps that keep them apart, their
// labels and the extra pad mappings.
//
// Sections: names and tables; reading the file; binding; labels; then the header's functions
// in its order.
#include "common/controls/bindings.h"

#include "common/text_scan.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace crv {

namespace {

// ---- Names and tables ----------------------------------------------------------------------

constexpr const char* actionNames[actionCount] = {
    "left", "right", "turn", "down", "pause", "quit", "fps", "sound", "fullscreen", "yes", "no",
};

constexpr Bindings defaults{{
    {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {{SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_A},
    {{SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {{SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_START},
    {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_BACK},
    {{SDL_SCANCODE_F, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_INVALID},
    {{SDL_SCANCODE_S, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_INVALID},
    {{SDL_SCANCODE_F11, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_INVALID},
    {{SDL_SCANCODE_Y, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_A},
    {{SDL_SCANCODE_N, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_B},
}};

constexpr const char* padPrefix = "pad:";

/// What buttonLabel shows, in SDL's button order.
constexpr const char* buttonLabels[SDL_CONTROLLER_BUTTON_MAX] = {
    "A",           "B",           "X",        "Y",        "Back",     "Guide",      "Start",
    "Left stick",  "Right stick", "LB",       "RB",       "D-pad up", "D-pad down", "D-pad left",
    "D-pad right", "Misc",        "Paddle 1", "Paddle 2", "Paddle 3", "Paddle 4",   "Touchpad",
};

constexpr const char* padMappingsFileName = "gamecontrollerdb.txt";
/// The community's database of every known pad is under 1 MB; a file far beyond is damaged.
constexpr std::size_t padMappingsBytesMax = 4 * 1024 * 1024;

bool isValidKey(SDL_Scancode key) {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
}

bool isValidButton(SDL_GameControllerButton button) {
    return button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX;
}

/// SDL's name of a key, empty for a key it has none for.
std::string keyName(SDL_Scancode key) {
    return isValidKey(key) ? SDL_GetScancodeName(key) : "";
}

std::string buttonName(SDL_GameControllerButton button) {
    return isValidButton(button)
               ? std::string(padPrefix) + SDL_GameControllerGetStringForButton(button)
               : "";
}

// ---- Reading the file ----------------------------------------------------------------------

/// A key or button name as the file spells it.
struct BindingName {
    std::string text;
    SDL_Scancode key;
    SDL_GameControllerButton button;
};

/// Every name the file takes; SDL's tables, so built once.
const std::vector<BindingName>& bindingNames() {
    static const std::vector<BindingName> names = [] {
        std::vector<BindingName> all;
        for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
            std::string text = keyName(static_cast<SDL_Scancode>(key));
            if (!text.empty()) {
                all.push_back(
                    {text, static_cast<SDL_Scancode>(key), SDL_CONTROLLER_BUTTON_INVALID});
            }
        }
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            const auto padButton = static_cast<SDL_GameControllerButton>(button);
            all.push_back({buttonName(padButton), SDL_SCANCODE_UNKNOWN, padButton});
        }
        return all;
    }();
    return names;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

/// The longest name that starts at `pos` and ends where a binding may end, before blanks and
/// a comma or the line's end, with `end` just past it. Longest and bounded so, because SDL
/// names keys ",", "=", "Keypad ," and "Left GUI". Null when none fits.
const BindingName* nameAt(std::string_view text, std::size_t pos, std::size_t& end) {
    const BindingName* found = nullptr;
    for (const BindingName& name : bindingNames()) {
        const std::size_t after = pos + name.text.size();
        if (after > text.size() || (found != nullptr && name.text.size() <= found->text.size()) ||
            !sameIgnoringCase(text.substr(pos, name.text.size()), name.text)) {
            continue;
        }
        const std::size_t next = skipBlanks(text, after);
        if (next == text.size() || text[next] == ',') {
            found = &name;
            end = after;
        }
    }
    return found;
}

/// The bindings after "=": an empty text when they are sound, else what is wrong with them.
std::string parseList(std::string_view list, ActionBinding& binding) {
    binding = {{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_INVALID};
    int keys = 0;
    std::size_t pos = skipBlanks(list, 0);
    while (pos < list.size()) {
        std::size_t end = pos;
        const BindingName* name = nameAt(list, pos, end);
        if (name == nullptr) {
            const std::size_t comma = list.find(',', pos + 1);
            return "unknown key or button \"" +
                   std::string(trimmedBlanks(list.substr(pos, comma == std::string_view::npos
                                                                  ? std::string_view::npos
                                                                  : comma - pos))) +
                   "\"";
        }
        if (name->key == SDL_SCANCODE_UNKNOWN) {
            if (binding.button != SDL_CONTROLLER_BUTTON_INVALID) {
                return "more than one pad button";
            }
            binding.button = name->button;
        } else {
            if (std::find(binding.keys, binding.keys + keys, name->key) != binding.keys + keys) {
                return "\"" + name->text + "\" twice";
            }
            if (keys == keysPerAction) {
                return "more than " + std::to_string(keysPerAction) + " keys";
            }
            binding.keys[keys++] = name->key;
        }
        pos = skipBlanks(list, end);
        if (pos < list.size()) {
            pos = skipBlanks(list, pos + 1); // past the comma nameAt found there
        }
    }
    return {};
}

bool actionNamed(std::string_view name, Action& action) {
    for (int i = 0; i < actionCount; ++i) {
        if (sameIgnoringCase(name, actionNames[i])) {
            action = static_cast<Action>(i);
            return true;
        }
    }
    return false;
}

/// A key or button both hold, by the file's name, or empty.
std::string sharedName(const ActionBinding& a, const ActionBinding& b) {
    for (const SDL_Scancode key : a.keys) {
        if (key != SDL_SCANCODE_UNKNOWN &&
            std::find(b.keys, b.keys + keysPerAction, key) != b.keys + keysPerAction) {
            return keyName(key);
        }
    }
    if (a.button != SDL_CONTROLLER_BUTTON_INVALID && a.button == b.button) {
        return buttonName(a.button);
    }
    return {};
}

struct Complaint {
    int line;
    std::string text;
};

/// The file's lines over the defaults. Each line stands alone first; then an action that
/// shares a key or button with one it meets goes back to its default, the later line giving
/// way to the earlier and a line to a default, until nothing is shared.
Bindings parseLines(std::string_view text, std::vector<Complaint>& complaints) {
    Bindings bindings = defaults;
    int boundOnLine[actionCount] = {}; // 0 while an action holds its default
    bool named[actionCount] = {};
    int number = 0;
    std::size_t start = 0;
    for (std::string_view line; nextSettingLine(text, start, number, line);) {
        const std::size_t equals = line.find('=');
        const std::string_view actionText = trimmedBlanks(line.substr(0, equals));
        Action action{};
        if (!actionNamed(actionText, action)) {
            complaints.push_back(
                {number, actionText.empty()
                             ? std::string("no action before \"=\"; ignored")
                             : "unknown action \"" + std::string(actionText) + "\"; ignored"});
            continue;
        }
        const int index = static_cast<int>(action);
        const std::string keepsDefault =
            std::string("; ") + actionNames[index] + " keeps its default";
        std::string problem;
        ActionBinding binding{};
        if (named[index]) {
            problem = std::string(actionNames[index]) + " is named again";
        } else if (equals == std::string_view::npos) {
            problem = std::string("no \"=\" after ") + actionNames[index];
        } else {
            problem = parseList(line.substr(equals + 1), binding);
        }
        named[index] = true;
        if (!problem.empty()) {
            complaints.push_back({number, problem + keepsDefault});
            bindings.actions[index] = defaults.actions[index];
            boundOnLine[index] = 0;
            continue;
        }
        bindings.actions[index] = binding;
        boundOnLine[index] = number;
    }

    // Each round only returns actions to their defaults, so it ends within actionCount rounds.
    for (bool changed = true; changed;) {
        changed = false;
        for (int line = 1; line <= number; ++line) {
            const int* bound = std::find(boundOnLine, boundOnLine + actionCount, line);
            if (bound == boundOnLine + actionCount) {
                continue;
            }
            const int index = static_cast<int>(bound - boundOnLine);
            for (int other = 0; other < actionCount; ++other) {
                if (other == index || (boundOnLine[other] > line) ||
                    !actionsMeet(static_cast<Action>(index), static_cast<Action>(other))) {
                    continue;
                }
                const std::string shared =
                    sharedName(bindings.actions[index], bindings.actions[other]);
                if (!shared.empty()) {
                    complaints.push_back({line, "\"" + shared + "\" is also bound to " +
                                                    actionNames[other] + "; " + actionNames[index] +
                                                    " keeps its default"});
                    bindings.actions[index] = defaults.actions[index];
                    boundOnLine[index] = 0;
                    changed = true;
                    break;
                }
            }
        }
    }
    std::stable_sort(complaints.begin(), complaints.end(),
                     [](const Complaint& a, const Complaint& b) { return a.line < b.line; });
    return bindings;
}

// ---- Binding -------------------------------------------------------------------------------

void emptyPlacesLast(ActionBinding& binding) {
    std::stable_partition(binding.keys, binding.keys + keysPerAction,
                          [](SDL_Scancode key) { return key != SDL_SCANCODE_UNKNOWN; });
}

bool keyMeets(const Bindings& bindings, Action action, SDL_Scancode key) {
    for (int other = 0; other < actionCount; ++other) {
        const ActionBinding& binding = bindings.actions[other];
        if (actionsMeet(action, static_cast<Action>(other)) &&
            std::find(binding.keys, binding.keys + keysPerAction, key) !=
                binding.keys + keysPerAction) {
            return true;
        }
    }
    return false;
}

bool buttonMeets(const Bindings& bindings, Action action, SDL_GameControllerButton button) {
    for (int other = 0; other < actionCount; ++other) {
        if (actionsMeet(action, static_cast<Action>(other)) &&
            bindings.actions[other].button == button) {
            return true;
        }
    }
    return false;
}

// ---- Labels --------------------------------------------------------------------------------

/// The capital of a lower-case letter of the Latin, Greek and Cyrillic alphabets, which SDL's
/// key names leave small beyond ASCII ("ä"); any other code point as it is.
SDL_Keycode capitalOf(SDL_Keycode code) {
    // ÷ and the final ς have no capital there.
    if ((code >= 0xE0 && code <= 0xFE && code != 0xF7) ||
        (code >= 0x3B1 && code <= 0x3C9 && code != 0x3C2) || (code >= 0x430 && code <= 0x44F)) {
        return code - 0x20; // à..þ, α..ω, а..я: one block below
    }
    if (code >= 0x450 && code <= 0x45F) {
        return code - 0x50; // ѐ..џ
    }
    if (code == 0xFF) {
        return 0x178; // ÿ
    }
    // Latin Extended-A pairs capitals and small letters, even first except in two runs.
    const bool oddFirst = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    const bool paired = (code >= 0x100 && code <= 0x137 && code != 0x131) ||
                        (code >= 0x14A && code <= 0x177) || oddFirst;
    if (paired && (code % 2 == 0) == oddFirst) {
        return code - 1;
    }
    return code;
}

std::string utf8(SDL_Keycode code) {
    std::string text;
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
    return text;
}

} // namespace

// ---- The header's functions ----------------------------------------------------------------

const char* actionName(Action action) {
    const int index = static_cast<int>(action);
    return index >= 0 && index < actionCount ? actionNames[index] : "?";
}

const Bindings& defaultBindings() {
    return defaults;
}

bool isDefaultBinding(const Bindings& bindings, Action action) {
    const ActionBinding& binding = bindings[action];
    const ActionBinding& original = defaults[action];
    return std::equal(binding.keys, binding.keys + keysPerAction, original.keys) &&
           binding.button == original.button;
}

bool actionsMeet(Action first, Action second) {
    const auto answers = [](Action action) {
        return action == Action::Yes || action == Action::No;
    };
    if (answers(first) == answers(second)) {
        return true; // the game's actions all act at once, and so do the two answers
    }
    const Action other = answers(first) ? second : first;
    return other == Action::Quit || other == Action::Fps || other == Action::Sound ||
           other == Action::Fullscreen;
}

std::string formatBindings(const Bindings& bindings) {
    std::string text;
    for (int index = 0; index < actionCount; ++index) {
        const ActionBinding& binding = bindings.actions[index];
        std::string list;
        const auto add = [&list](const std::string& name) {
            if (!name.empty()) { // a key SDL has no name for cannot be written
                list += (list.empty() ? " " : ", ") + name;
            }
        };
        for (const SDL_Scancode key : binding.keys) {
            add(keyName(key));
        }
        add(buttonName(binding.button));
        text += std::string(actionNames[index]) + " =" + list + "\n";
    }
    return text;
}

Bindings parseBindings(const std::string& text, std::string* complaints) {
    std::vector<Complaint> found;
    const Bindings bindings = parseLines(text, found);
    if (complaints != nullptr) {
        for (const Complaint& complaint : found) {
            if (!complaints->empty()) {
                *complaints += '\n';
            }
            *complaints += "line " + std::to_string(complaint.line) + ": " + complaint.text;
        }
    }
    return bindings;
}

Bindings readBindings(const char* fileName) {
    const FileText file = readSharedFile(fileName, controlsFileBytesMax);
    if (file.error != 0) {
        return defaults; // missing, or one line already said why not
    }
    std::vector<Complaint> found;
    const Bindings bindings = parseLines(file.text, found);
    for (const Complaint& complaint : found) {
        printProblem(std::string(fileName) + ": line " + std::to_string(complaint.line) + ": " +
                     complaint.text);
    }
    return bindings;
}

FileStatus writeBindings(const Bindings& bindings, const char* fileName) {
    return replaceFile(fileName, formatBindings(bindings));
}

void bindKey(Bindings& bindings, Action action, int slot, SDL_Scancode key) {
    if (slot < 0 || slot >= keysPerAction || key < SDL_SCANCODE_UNKNOWN ||
        key >= SDL_NUM_SCANCODES) {
        return;
    }
    ActionBinding& own = bindings[action];
    const SDL_Scancode old = own.keys[slot];
    own.keys[slot] = SDL_SCANCODE_UNKNOWN;
    if (key != SDL_SCANCODE_UNKNOWN) {
        for (int index = 0; index < actionCount; ++index) {
            const auto other = static_cast<Action>(index);
            if (!actionsMeet(action, other)) {
                continue;
            }
            for (SDL_Scancode& place : bindings.actions[index].keys) {
                if (place == key) {
                    place = old != SDL_SCANCODE_UNKNOWN && !keyMeets(bindings, other, old)
                                ? old
                                : SDL_SCANCODE_UNKNOWN;
                }
            }
        }
    }
    own.keys[slot] = key;
    // Only after the swap: moving places earlier would shift the slot being filled.
    for (ActionBinding& binding : bindings.actions) {
        emptyPlacesLast(binding);
    }
}

void bindButton(Bindings& bindings, Action action, SDL_GameControllerButton button) {
    if (button < SDL_CONTROLLER_BUTTON_INVALID || button >= SDL_CONTROLLER_BUTTON_MAX) {
        return;
    }
    ActionBinding& own = bindings[action];
    const SDL_GameControllerButton old = own.button;
    own.button = SDL_CONTROLLER_BUTTON_INVALID;
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        for (int index = 0; index < actionCount; ++index) {
            const auto other = static_cast<Action>(index);
            ActionBinding& binding = bindings.actions[index];
            if (actionsMeet(action, other) && binding.button == button) {
                binding.button =
                    old != SDL_CONTROLLER_BUTTON_INVALID && !buttonMeets(bindings, other, old)
                        ? old
                        : SDL_CONTROLLER_BUTTON_INVALID;
            }
        }
    }
    own.button = button;
}

bool actionForKey(const Bindings& bindings, SDL_Scancode key, const Action* actions, int count,
                  Action& found) {
    if (key == SDL_SCANCODE_UNKNOWN) {
        return false; // the empty places hold it
    }
    for (int i = 0; i < count; ++i) {
        const ActionBinding& binding = bindings[actions[i]];
        if (std::find(binding.keys, binding.keys + keysPerAction, key) !=
            binding.keys + keysPerAction) {
            found = actions[i];
            return true;
        }
    }
    return false;
}

bool actionForButton(const Bindings& bindings, SDL_GameControllerButton button,
                     const Action* actions, int count, Action& found) {
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (bindings[actions[i]].button == button) {
            found = actions[i];
            return true;
        }
    }
    return false;
}

std::string keyLabel(SDL_Scancode key) {
    if (key == SDL_SCANCODE_UNKNOWN) {
        return "none";
    }
    if (!isValidKey(key)) {
        return "?";
    }
    // Without SDL's video the key map is SDL's built-in US one, no better than the name.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const SDL_Keycode code = SDL_GetKeyFromScancode(key);
        const SDL_Keycode capital = capitalOf(code);
        if (capital != code && code >= 0x80) {
            return utf8(capital);
        }
        const char* name = SDL_GetKeyName(code); // upper-cases ASCII letters itself
        if (name != nullptr && name[0] != '\0') {
            return name;
        }
    }
    const std::string name = keyName(key);
    return name.empty() ? "?" : name;
}

std::string buttonLabel(SDL_GameControllerButton button) {
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        return "none";
    }
    return isValidButton(button) ? buttonLabels[button] : "?";
}

std::string padMappingsPath() {
    const std::string directory = xdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    if (directory.empty()) {
        return {};
    }
    return directory + "/corvanth/" + padMappingsFileName;
}

int loadPadMappings() {
    const std::string path = padMappingsPath();
    if (path.empty()) {
        return 0;
    }
    // Read here, not by SDL's fopen, which would wait forever on a FIFO in the file's place.
    const FileText file = readLimitedFile(path.c_str(), padMappingsBytesMax);
    if (file.missing()) {
        return 0;
    }
    if (file.error != 0) {
        reportLoadProblem(path.c_str(), describeFileError(file.error));
        return 0;
    }
    if (file.text.empty()) {
        return 0; // SDL refuses a stream of no bytes
    }
    // SDL announced the pads it could map at SDL_Init; the ones these mappings make game
    // controllers would otherwise stay silent until plugged in again.
    std::vector<bool> wasController(static_cast<std::size_t>(std::max(SDL_NumJoysticks(), 0)));
    for (std::size_t index = 0; index < wasController.size(); ++index) {
        wasController[index] = SDL_IsGameController(static_cast<int>(index)) == SDL_TRUE;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(file.text.data(), static_cast<int>(file.text.size()));
    const int added = SDL_GameControllerAddMappingsFromRW(stream, 1);
    if (added < 0) {
        reportLoadProblem(path.c_str(), SDL_GetError());
        return 0;
    }
    for (std::size_t index = 0; index < wasController.size(); ++index) {
        if (!wasController[index] && SDL_IsGameController(static_cast<int>(index)) == SDL_TRUE) {
            SDL_Event event{};
            event.type = SDL_CONTROLLERDEVICEADDED;
            event.cdevice.which = static_cast<Sint32>(index); // a device index, as SDL's own
            SDL_PushEvent(&event);
        }
    }
    return added;
}

} // namespace crv
