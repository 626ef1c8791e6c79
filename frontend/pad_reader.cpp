// Gamepads for the front end's dialogs: SDL's game controllers read without a window.
#include "frontend/pad_reader.h"

#include "common/controls/bindings.h"
#include "common/file_io.h"

#include <SDL.h>

#include <string>

namespace crv {

namespace {

// As many pads as the game takes at once; a further one stays unused.
constexpr int padCount = 8;

// The stick counts as pushed beyond half of its reach and as let go only below a third, so a
// stick resting near the edge of the dead zone does not flicker between the two.
constexpr int stickPressLevel = 32767 / 2;
constexpr int stickReleaseLevel = 32767 / 3;

constexpr int noInput = -1;

struct ButtonInput {
    SDL_GameControllerButton button;
    PadInput input;
};

constexpr ButtonInput buttonInputs[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadInput::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadInput::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadInput::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadInput::Right},
    {SDL_CONTROLLER_BUTTON_A, PadInput::Accept},
    {SDL_CONTROLLER_BUTTON_B, PadInput::Cancel},
    {SDL_CONTROLLER_BUTTON_START, PadInput::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadInput::Menu},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadInput::PreviousControl},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadInput::NextControl},
};

unsigned bitOf(int button) {
    return 1u << button;
}
static_assert(SDL_CONTROLLER_BUTTON_MAX <= 32, "a pad's buttons fit in one mask");

/// One open pad: the buttons it holds, those it already held when it was opened (they count
/// only once let go, so a press meant for the game that just ended does nothing here), and
/// its left stick.
struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instanceId = -1;
    unsigned held = 0;
    unsigned heldAtOpen = 0;
    int stickX = 0;
    int stickY = 0;
    int stickInput = noInput; // the direction the stick holds, as a PadInput
    bool stickHeldAtOpen = false;
};

/// How far the stick reaches towards a direction.
int reachTowards(int input, int x, int y) {
    switch (static_cast<PadInput>(input)) {
    case PadInput::Up:
        return -y; // SDL's y grows downwards
    case PadInput::Down:
        return y;
    case PadInput::Left:
        return -x;
    case PadInput::Right:
        return x;
    default:
        return 0;
    }
}

/// The direction the stick holds now, given the one it held: that one while it stays beyond
/// the release level, else the furthest beyond the press level, else none.
int stickDirection(int held, int x, int y) {
    if (held != noInput && reachTowards(held, x, y) >= stickReleaseLevel) {
        return held;
    }
    int found = noInput;
    int furthest = stickPressLevel - 1;
    for (const PadInput input : {PadInput::Up, PadInput::Down, PadInput::Left, PadInput::Right}) {
        const int reach = reachTowards(static_cast<int>(input), x, y);
        if (reach > furthest) {
            found = static_cast<int>(input);
            furthest = reach;
        }
    }
    return found;
}

PadInput inputOfButton(int button) {
    for (const ButtonInput& mapping : buttonInputs) {
        if (mapping.button == button) {
            return mapping.input;
        }
    }
    return PadInput::Other;
}

} // namespace

struct PadReader::Pads {
    Pad pads[padCount];
    bool complained = false; // SDL's failure is told once, however often the reader starts

    Pad* withId(SDL_JoystickID id) {
        for (Pad& pad : pads) {
            if (pad.controller != nullptr && pad.instanceId == id) {
                return &pad;
            }
        }
        return nullptr;
    }

    void open(int deviceIndex) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (id < 0 || withId(id) != nullptr) {
            return; // gone again, or announced twice
        }
        for (Pad& pad : pads) {
            if (pad.controller != nullptr) {
                continue;
            }
            SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
            if (controller == nullptr) {
                return;
            }
            pad = Pad{};
            pad.controller = controller;
            pad.instanceId = id;
            // The pad's state as it is now, so what it already holds is known as held.
            SDL_GameControllerUpdate();
            for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
                if (SDL_GameControllerGetButton(controller,
                                                static_cast<SDL_GameControllerButton>(button))) {
                    pad.heldAtOpen |= bitOf(button);
                }
            }
            pad.stickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
            pad.stickY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
            pad.stickInput = stickDirection(noInput, pad.stickX, pad.stickY);
            pad.stickHeldAtOpen = pad.stickInput != noInput;
            return;
        }
    }

    /// Closes the pad; whatever it held is let go.
    void close(Pad& pad, std::vector<PadEvent>& events) {
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if ((pad.held & bitOf(button)) != 0) {
                events.push_back({inputOfButton(button), false, button});
            }
        }
        if (pad.stickInput != noInput && !pad.stickHeldAtOpen) {
            events.push_back({static_cast<PadInput>(pad.stickInput), false, noPadButton});
        }
        SDL_GameControllerClose(pad.controller);
        pad = Pad{};
    }

    void button(const SDL_ControllerButtonEvent& event, std::vector<PadEvent>& events) {
        Pad* pad = withId(event.which);
        if (pad == nullptr || event.button >= SDL_CONTROLLER_BUTTON_MAX) {
            return;
        }
        const unsigned bit = bitOf(event.button);
        const bool pressed = event.state == SDL_PRESSED;
        if ((pad->heldAtOpen & bit) != 0) {
            if (!pressed) {
                pad->heldAtOpen &= ~bit;
            }
            return;
        }
        if (pressed == ((pad->held & bit) != 0)) {
            return; // no change
        }
        pad->held ^= bit;
        events.push_back({inputOfButton(event.button), pressed, event.button});
    }

    void stick(const SDL_ControllerAxisEvent& event, std::vector<PadEvent>& events) {
        Pad* pad = withId(event.which);
        if (pad == nullptr) {
            return;
        }
        if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            pad->stickX = event.value;
        } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            pad->stickY = event.value;
        } else {
            return;
        }
        const int direction = stickDirection(pad->stickInput, pad->stickX, pad->stickY);
        if (direction == pad->stickInput) {
            return;
        }
        if (pad->stickInput != noInput && !pad->stickHeldAtOpen) {
            events.push_back({static_cast<PadInput>(pad->stickInput), false, noPadButton});
        }
        pad->stickHeldAtOpen = false;
        pad->stickInput = direction;
        if (direction != noInput) {
            events.push_back({static_cast<PadInput>(direction), true, noPadButton});
        }
    }
};

PadReader::PadReader() : m_pads(std::make_unique<Pads>()) {}

PadReader::~PadReader() {
    stop();
}

bool PadReader::start() {
    if (m_running) {
        return true;
    }
    // SDL would otherwise turn Ctrl+C and SIGTERM into an event nobody here reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without video SDL has no window to hold the focus; the pads are read all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // What is still queued from before a stop is old news.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (!m_pads->complained) {
            printProblem(std::string("no gamepads in the menus: ") + SDL_GetError());
            m_pads->complained = true;
        }
        return false;
    }
    loadPadMappings();
    m_running = true;
    return true;
}

void PadReader::stop() {
    if (!m_running) {
        return;
    }
    std::vector<PadEvent> unused;
    for (Pad& pad : m_pads->pads) {
        if (pad.controller != nullptr) {
            m_pads->close(pad, unused);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Nothing else in this program uses SDL, unless a test holds its joysticks.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
    m_running = false;
}

void PadReader::poll(std::vector<PadEvent>& events) {
    if (!m_running) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            m_pads->open(event.cdevice.which); // a device index here
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (Pad* pad = m_pads->withId(event.cdevice.which)) { // an instance id here
                m_pads->close(*pad, events);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            m_pads->button(event.cbutton, events);
            break;
        case SDL_CONTROLLERAXISMOTION:
            m_pads->stick(event.caxis, events);
            break;
        default:
            break;
        }
    }
}

int PadReader::openPads() const {
    int count = 0;
    for (const Pad& pad : m_pads->pads) {
        count += pad.controller != nullptr ? 1 : 0;
    }
    return count;
}

} // namespace crv
