// The bindings: "controls.cfg" read leniently and written back, the swaps that keep actions
// that meet apart, the labels, and the extra pad mappings SDL is given.
#include "common/controls/bindings.h"

#include "temp_dir_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace crv {

// Found by gtest through argument-dependent lookup, so beside the types.
bool operator==(const ActionBinding& a, const ActionBinding& b) {
    // Both key places are compared in order and then the button, so {A, B} and {B, A} differ; the
    // swap cases that expect a key to change places rely on this.
    return a.keys[0] == b.keys[0] && a.keys[1] == b.keys[1] && a.button == b.button;
}

// Two bindings are equal when each of the actionCount actions is equal; nothing else in Bindings
// is compared.
bool operator==(const Bindings& a, const Bindings& b) {
    for (int i = 0; i < actionCount; ++i) {
        if (!(a.actions[i] == b.actions[i])) {
            return false;
        }
    }
    return true;
}

// gtest prints a failing EXPECT_EQ operand with this, so a mismatch shows up as file lines
// starting on a fresh line.
void PrintTo(const Bindings& bindings, std::ostream* out) {
    *out << "\n" << formatBindings(bindings);
}

namespace {

using Edit = std::function<void(Bindings&)>;

// The empty key place and the empty button, spelled as the expectations below write them.
constexpr SDL_Scancode none = SDL_SCANCODE_UNKNOWN;
constexpr SDL_GameControllerButton noButton = SDL_CONTROLLER_BUTTON_INVALID;

// Expectations are the defaults plus an edit; a null Edit, written as nullptr in the cases, leaves
// the defaults as they are, which is why the check before calling is needed.
Bindings edited(const Edit& edit) {
    Bindings bindings = defaultBindings();
    if (edit) {
        edit(bindings);
    }
    return bindings;
}

/// Every key or button that two actions that meet both hold, as "turn/fps"; empty when none.
std::string meetingShares(const Bindings& bindings) {
    // Each unordered pair is visited once because b starts past a, and pairs that actionsMeet
    // rejects are skipped. Empty places never count as shared, so two actions that both have none
    // or noButton do not clash. A clash of turn with fps yields "turn/fps " with its trailing
    // space; the callers expect "".
    std::string shares;
    for (int a = 0; a < actionCount; ++a) {
        for (int b = a + 1; b < actionCount; ++b) {
            if (!actionsMeet(static_cast<Action>(a), static_cast<Action>(b))) {
                continue;
            }
            const ActionBinding& x = bindings.actions[a];
            const ActionBinding& y = bindings.actions[b];
            bool shared = x.button != noButton && x.button == y.button;
            for (const SDL_Scancode key : x.keys) {
                shared |= key != none && (key == y.keys[0] || key == y.keys[1]);
            }
            if (shared) {
                shares += std::string(actionName(static_cast<Action>(a))) + "/" +
                          actionName(static_cast<Action>(b)) + " ";
            }
        }
    }
    return shares;
}

// getline drops the final newline, so "a\nb\n" gives two lines and "" gives none; complaints can
// then be compared with an empty vector.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// ---- The file ------------------------------------------------------------------------------

struct FileCase {
    const char* name;
    std::string text;
    Edit expected; // applied to the defaults
    // The complaint lines parseBindings should write, in order.
    std::vector<std::string> complaints;
};

// For every case the text is parsed, the result is compared with the edited defaults, the
// complaint lines are matched, and the result is checked for keys or buttons shared by actions
// that meet.
TEST(BindingsFile, ReadsEachCase) {
    // The expectations show that a rejected line either leaves its action at its default or is
    // ignored outright, and that the lines that are kept are applied.
    const std::vector<FileCase> cases = {
        {"the defaults as written, pad:a for turn and yes",
         formatBindings(defaultBindings()),
         nullptr,
         {}},
        {"an empty file", "", nullptr, {}},
        {"comments, blank lines, spaces, case and CRLF",
         "# my keys\n\n   LEFT  =  a ,  Keypad 4 ,PAD:X \r\n  # turn = J\nTurn=pad:Y\n",
         [](Bindings& b) {
             // The LEFT line reads as keys A and Keypad 4 and button X, so names ignore case, and
             // spaces and the trailing CR are trimmed. The commented-out turn line is skipped, so
             // only Turn=pad:Y applies.
             b[Action::Left] = {{SDL_SCANCODE_A, SDL_SCANCODE_KP_4}, SDL_CONTROLLER_BUTTON_X};
             // Turn named with only a button loses its default keys: a line sets the whole
             // binding, not just the part it names.
             b[Action::Turn] = {{none, none}, SDL_CONTROLLER_BUTTON_Y};
         },
         {}},
        {"nothing after =",
         "fps =\n",
         [](Bindings& b) {
             // An empty right side clears every place of the action.
             b[Action::Fps] = {{none, none}, noButton};
         },
         {}},
        {"keys named with a comma or =",
         "fps = ,, =\nsound = Keypad ,, Keypad = (AS400)\n",
         [](Bindings& b) {
             // ",, =" reads as the comma key followed by the equals key, so a comma or "=" that is
             // itself a key name survives splitting.
             b[Action::Fps] = {{SDL_SCANCODE_COMMA, SDL_SCANCODE_EQUALS}, noButton};
             b[Action::Sound] = {{SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_KP_EQUALSAS400}, noButton};
         },
         {}},
        {"one button shared by actions that never meet",
         "turn = Up, pad:x\nyes = Y, pad:x\n",
         [](Bindings& b) {
             // Turn and yes never meet, so both can hold X and meetingShares still finds nothing.
             b[Action::Turn].button = SDL_CONTROLLER_BUTTON_X;
             b[Action::Yes].button = SDL_CONTROLLER_BUTTON_X;
         },
         {}},
        {"an unknown action",
         "jump = Space\nleft = J\n",
         [](Bindings& b) {
             // The unknown jump line is dropped, yet the following left line still takes effect.
             b[Action::Left] = {{SDL_SCANCODE_J, none}, noButton};
         },
         {"line 1: unknown action \"jump\"; ignored"}},
        {"lines without =",
         "left Left\nright\n= Up\n",
         nullptr,
         {"line 1: unknown action \"left Left\"; ignored",
          "line 2: no \"=\" after right; right keeps its default",
          "line 3: no action before \"=\"; ignored"}},
        {"an unknown key name",
         "left = Left, Jet\n",
         nullptr,
         {"line 1: unknown key or button \"Jet\"; left keeps its default"}},
        {"too many keys",
         "left = A, B, C\n",
         nullptr,
         {"line 1: more than 2 keys; left keeps its default"}},
        {"two buttons",
         "left = pad:x, pad:y\n",
         nullptr,
         {"line 1: more than one pad button; left keeps its default"}},
        {"a key twice", "left = J, j\n", nullptr, {"line 1: \"J\" twice; left keeps its default"}},
        {"an action named twice",
         "left = J\nleft = K\n",
         nullptr,
         {"line 2: left is named again; left keeps its default"}},
        {"the default key of an action it meets",
         "turn = F\n",
         nullptr,
         {"line 1: \"F\" is also bound to fps; turn keeps its default"}},
        {"an answer and an action it meets",
         "yes = Escape\n",
         nullptr,
         {"line 1: \"Escape\" is also bound to quit; yes keeps its default"}},
        {"a later line gives way to an earlier",
         "left = J\nright = J\n",
         [](Bindings& b) {
             // Both lines want J; the earlier one keeps it, and right falls back to its default.
             b[Action::Left] = {{SDL_SCANCODE_J, none}, noButton};
         },
         {"line 2: \"J\" is also bound to left; right keeps its default"}},
        {"a default key freed by a later line",
         "turn = F\nfps = G\n",
         [](Bindings& b) {
             // On its own, turn = F clashes with fps's default F, but the later fps = G frees F,
             // so both lines are accepted.
             b[Action::Turn] = {{SDL_SCANCODE_F, none}, noButton};
             b[Action::Fps] = {{SDL_SCANCODE_G, none}, noButton};
         },
         {}},
        {"a default brought back takes the key from an earlier line",
         "fps = Up\nturn = Up, F\n",
         nullptr,
         {"line 1: \"Up\" is also bound to turn; fps keeps its default",
          "line 2: \"Up\" is also bound to fps; turn keeps its default"}},
    };
    // Each case is labelled with SCOPED_TRACE so that a failure names its case.
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string complaints;
        // Complaints are collected through the pointer, one per line.
        const Bindings bindings = parseBindings(c.text, &complaints);
        EXPECT_EQ(bindings, edited(c.expected));
        EXPECT_EQ(linesOf(complaints), c.complaints);
        // However lines are refused, the result never lets actions that meet share anything. The
        // last case shows a refusal cascading: turn = Up, F is refused because line one gave Up to
        // fps. Turn's default, which holds Up, then comes back, so fps is refused too and both end
        // on their defaults.
        EXPECT_EQ(meetingShares(bindings), "");
    }
}

TEST(BindingsFile, EveryNamedKeyAndButtonReadsBack) {
    // Every place is cleared so that the one key or button under test cannot clash with a default.
    Bindings empty{};
    for (ActionBinding& binding : empty.actions) {
        binding = {{none, none}, noButton};
    }
    // Scancode 0 is SDL_SCANCODE_UNKNOWN, the empty place, so the loop starts at 1.
    for (int key = 1; key < SDL_NUM_SCANCODES; ++key) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
        // SDL names two keys "Return"; its own lookup gives the first, and so does the file.
        if (name[0] == '\0' || SDL_GetScancodeFromName(name) != key) {
            continue;
        }
        Bindings bindings = empty;
        // The named key goes in the second place, with a comma in the first, so each name is read
        // back after a comma separator, including the names "," and "=".
        bindings[Action::Fps].keys[1] = static_cast<SDL_Scancode>(key);
        bindings[Action::Fps].keys[0] = SDL_SCANCODE_COMMA; // a comma before every name
        // The comma key cannot sit beside itself, since a key named twice is refused, so equals
        // takes the first place for it.
        if (key == SDL_SCANCODE_COMMA) {
            bindings[Action::Fps].keys[0] = SDL_SCANCODE_EQUALS;
        }
        std::string complaints;
        // Writing and then reading must give the same bindings and no complaint.
        EXPECT_EQ(parseBindings(formatBindings(bindings), &complaints), bindings) << name;
        EXPECT_EQ(complaints, "") << name;
    }
    // Each button from 0 up to SDL_CONTROLLER_BUTTON_MAX is written on no and read back.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        Bindings bindings = empty;
        bindings[Action::No].button = static_cast<SDL_GameControllerButton>(button);
        EXPECT_EQ(parseBindings(formatBindings(bindings)), bindings) << button;
    }
}

class BindingsDiskTest : public TempDirTest {};

// Left mixes a letter, a keypad key and a button, turn uses less usual keys, fps is left empty,
// and yes shares A with turn, which it never meets.
TEST_F(BindingsDiskTest, AWrittenFileReadsBackTheSameBindings) {
    const Bindings rebound = edited([](Bindings& b) {
        b[Action::Left] = {{SDL_SCANCODE_J, SDL_SCANCODE_KP_4}, SDL_CONTROLLER_BUTTON_X};
        b[Action::Turn] = {{SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_LGUI}, SDL_CONTROLLER_BUTTON_A};
        b[Action::Fps] = {{none, none}, noButton};
        b[Action::Yes] = {{SDL_SCANCODE_Z, none}, SDL_CONTROLLER_BUTTON_A};
    });
    // Checked before writing so that a clash would be blamed on the data, not on the file.
    ASSERT_EQ(meetingShares(rebound), "");
    // writeBindings reports success as true.
    ASSERT_TRUE(writeBindings(rebound));
    ::testing::internal::CaptureStderr();
    // Reading back what was written gives the same bindings and prints nothing on standard error.
    EXPECT_EQ(readBindings(), rebound);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Afterwards the directory holds only the controls file, so writing leaves nothing else
    // behind.
    EXPECT_EQ(entries(), std::vector<std::string>{controlsFileName});
}

struct ReadCase {
    const char* name;
    // Puts whatever the case needs at controlsFileName.
    std::function<void()> setUp;
    Edit expected;
    std::string stderrEnd; // how its one line on standard error ends; empty for no line
};

TEST_F(BindingsDiskTest, ReadsDefaultsWhereTheFileIsNoGood) {
    // The leading left = J plus controlsFileBytesMax comment bytes goes over the limit; getting
    // the plain defaults back shows that none of it was used.
    const std::string oversized = "left = J\n" + std::string(controlsFileBytesMax, '#');
    const std::vector<ReadCase> cases = {
        {"missing", [] {}, nullptr, ""},
        {"far too large", [&] { writeText(controlsFileName, oversized); }, nullptr,
         ": Could not read \"controls.cfg\": Far larger than such a file can be\n"},
        {"a FIFO", [] { mkfifo(controlsFileName, 0600); }, nullptr,
         ": Could not read \"controls.cfg\": Not a regular file\n"},
        {"a directory", [] { mkdir(controlsFileName, 0700); }, nullptr,
         ": Could not read \"controls.cfg\": Is a directory\n"},
        {"a line it cannot take", [] { writeText(controlsFileName, "jump = x\nleft = J\n"); },
         [](Bindings& b) {
             b[Action::Left] = {{SDL_SCANCODE_J, none}, noButton};
         },
         ": controls.cfg: line 1: unknown action \"jump\"; ignored\n"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever an earlier case left there, whether file, FIFO or directory, is removed so that
        // each case starts empty.
        std::filesystem::remove_all(controlsFileName);
        c.setUp();
        // The directory listing is recorded before reading so it can be compared afterwards.
        const std::vector<std::string> names = entries();
        // Only a regular file is opened here: opening a FIFO waits for a writer.
        const auto bytes = [] {
            return std::filesystem::is_regular_file(controlsFileName) ? readText(controlsFileName)
                                                                      : std::nullopt;
        };
        // The file's contents before reading, or nullopt when it is not a regular file.
        const std::optional<std::string> before = bytes();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(readBindings(), edited(c.expected));
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Exactly one line for a failing case and none otherwise.
        EXPECT_EQ(linesOf(said).size(), c.stderrEnd.empty() ? 0u : 1u) << said;
        // Only the end of the line is compared, so whatever precedes the ": Could not read" part
        // is not pinned. The size check comes first so the offset cannot wrap.
        EXPECT_TRUE(
            said.size() >= c.stderrEnd.size() &&
            said.compare(said.size() - c.stderrEnd.size(), std::string::npos, c.stderrEnd) == 0)
            << said;
        // Neither the listing nor the contents may change, because reading never creates or
        // rewrites the file.
        EXPECT_EQ(entries(), names); // reading never writes
        EXPECT_EQ(bytes(), before);
    }
}

// ---- Binding -------------------------------------------------------------------------------

struct SwapCase {
    const char* name;
    // Applied to the defaults before bind runs.
    Edit start; // applied to the defaults
    Edit bind;
    Edit expected; // applied to the defaults
};

TEST(BindingsSwap, SwapsAwayFromActionsThatMeet) {
    // Puts J in left's second place, beside its default Left in the first.
    const auto leftAndJ = [](Bindings& b) { b[Action::Left].keys[1] = SDL_SCANCODE_J; };
    const std::vector<SwapCase> cases = {
        {"the key of another action it meets is swapped", nullptr,
         [](Bindings& b) { bindKey(b, Action::Turn, 0, SDL_SCANCODE_F); },
         [](Bindings& b) {
             // F belonged to fps, so fps receives the key turn gave up, Up.
             b[Action::Turn].keys[0] = SDL_SCANCODE_F;
             b[Action::Fps].keys[0] = SDL_SCANCODE_UP;
         }},
        {"a key of the same action changes places", leftAndJ,
         [](Bindings& b) { bindKey(b, Action::Left, 0, SDL_SCANCODE_J); },
         [](Bindings& b) {
             b[Action::Left].keys[0] = SDL_SCANCODE_J;
             // Binding J, which left already holds, swaps left's two places.
             b[Action::Left].keys[1] = SDL_SCANCODE_LEFT;
         }},
        {"an action it never meets keeps sharing", nullptr,
         [](Bindings& b) { bindKey(b, Action::Yes, 0, SDL_SCANCODE_LEFT); },
         [](Bindings& b) { b[Action::Yes].keys[0] = SDL_SCANCODE_LEFT; }},
        {"the other's emptied place moves last", leftAndJ,
         [](Bindings& b) { bindKey(b, Action::Right, 1, SDL_SCANCODE_LEFT); },
         [](Bindings& b) {
             // Left moves to right's second place; left is given right's empty place, and that
             // emptied place moves last, leaving left with J first.
             b[Action::Left].keys[0] = SDL_SCANCODE_J;
             b[Action::Right].keys[1] = SDL_SCANCODE_LEFT;
         }},
        {"a cleared place moves last", leftAndJ,
         [](Bindings& b) { bindKey(b, Action::Left, 0, none); },
         [](Bindings& b) { b[Action::Left].keys[0] = SDL_SCANCODE_J; }},
        {"a key in the second place of an empty action moves first",
         [](Bindings& b) { b[Action::Fps].keys[0] = none; },
         [](Bindings& b) { bindKey(b, Action::Fps, 1, SDL_SCANCODE_G); },
         [](Bindings& b) { b[Action::Fps].keys[0] = SDL_SCANCODE_G; }},
        {"a key swapped that an answer shares goes to nobody",
         [](Bindings& b) { b[Action::Yes].keys[0] = SDL_SCANCODE_UP; },
         [](Bindings& b) { bindKey(b, Action::Turn, 0, SDL_SCANCODE_ESCAPE); },
         [](Bindings& b) {
             // Escape is quit's key, so quit would receive Up, but yes holds Up and meets quit, so
             // quit gets no key at all.
             b[Action::Yes].keys[0] = SDL_SCANCODE_UP;
             b[Action::Turn].keys[0] = SDL_SCANCODE_ESCAPE;
             b[Action::Quit].keys[0] = none;
         }},
        {"a button swapped", nullptr,
         [](Bindings& b) { bindButton(b, Action::Turn, SDL_CONTROLLER_BUTTON_START); },
         [](Bindings& b) {
             // Start was pause's button, so pause receives turn's A.
             b[Action::Turn].button = SDL_CONTROLLER_BUTTON_START;
             b[Action::Pause].button = SDL_CONTROLLER_BUTTON_A;
         }},
        {"a button swapped that an answer shares goes to nobody", nullptr,
         [](Bindings& b) { bindButton(b, Action::Turn, SDL_CONTROLLER_BUTTON_BACK); },
         [](Bindings& b) {
             // Back was quit's button; A, which quit would receive, is held by yes, so quit is
             // left with no button.
             b[Action::Turn].button = SDL_CONTROLLER_BUTTON_BACK;
             b[Action::Quit].button = noButton;
         }},
        {"the answers swap", nullptr,
         [](Bindings& b) { bindButton(b, Action::Yes, SDL_CONTROLLER_BUTTON_B); },
         [](Bindings& b) {
             // B was no's button, so no receives yes's A.
             b[Action::Yes].button = SDL_CONTROLLER_BUTTON_B;
             b[Action::No].button = SDL_CONTROLLER_BUTTON_A;
         }},
        {"a cleared button", nullptr, [](Bindings& b) { bindButton(b, Action::Pause, noButton); },
         [](Bindings& b) { b[Action::Pause].button = noButton; }},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings bindings = edited(c.start);
        // bind runs on the already started bindings, and the result must match and leave no clash.
        c.bind(bindings);
        EXPECT_EQ(bindings, edited(c.expected));
        EXPECT_EQ(meetingShares(bindings), "");
    }
}

TEST(BindingsSwap, FindsTheFirstListedActionAndNeverAnEmptyPlace) {
    // The lists are searched in order; the counts 6 and 9 passed below are their lengths.
    const Action question[] = {Action::Yes, Action::No,    Action::Quit,
                               Action::Fps, Action::Sound, Action::Fullscreen};
    const Action game[] = {Action::Left, Action::Right, Action::Turn,
                           Action::Down, Action::Pause, Action::Quit,
                           Action::Fps,  Action::Sound, Action::Fullscreen};
    const Bindings& bindings = defaultBindings();
    Action found{};
    // By default A is held by both yes and turn; the question list finds yes, which it lists
    // first, and the game list, which lacks yes, finds turn.
    ASSERT_TRUE(actionForButton(bindings, SDL_CONTROLLER_BUTTON_A, question, 6, found));
    EXPECT_EQ(found, Action::Yes);
    ASSERT_TRUE(actionForButton(bindings, SDL_CONTROLLER_BUTTON_A, game, 9, found));
    EXPECT_EQ(found, Action::Turn);
    ASSERT_TRUE(actionForKey(bindings, SDL_SCANCODE_F11, question, 6, found));
    EXPECT_EQ(found, Action::Fullscreen);
    // No action in the game list holds Y by default.
    EXPECT_FALSE(actionForKey(bindings, SDL_SCANCODE_Y, game, 9, found));
    // Every action has an empty second place, and fps has no button.
    EXPECT_FALSE(actionForKey(bindings, none, game, 9, found));
    EXPECT_FALSE(actionForButton(bindings, noButton, game, 9, found));
}

// ---- Labels --------------------------------------------------------------------------------

TEST(BindingsLabels, AreNeverEmptyWithOrWithoutSdlsVideo) {
    EXPECT_EQ(keyLabel(SDL_SCANCODE_KP_4), "Keypad 4");
    EXPECT_EQ(keyLabel(none), "none");
    EXPECT_EQ(buttonLabel(noButton), "none");
    EXPECT_EQ(buttonLabel(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "D-pad left");
    std::set<std::string> buttonLabels;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        buttonLabels.insert(buttonLabel(static_cast<SDL_GameControllerButton>(button)));
    }
    // Each button's label is different from every other, and none is empty.
    EXPECT_EQ(buttonLabels.size(), static_cast<std::size_t>(SDL_CONTROLLER_BUTTON_MAX));
    EXPECT_EQ(buttonLabels.count(""), 0u);

    // The offscreen driver lets the video subsystem start with no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "with video" : "without video");
        // The first pass leaves video off; in the second, !video is false, so the subsystem is
        // started and must succeed.
        ASSERT_TRUE(!video || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) << SDL_GetError();
        for (int key = 1; key < SDL_NUM_SCANCODES; ++key) {
            EXPECT_NE(keyLabel(static_cast<SDL_Scancode>(key)), "") << key;
        }
        EXPECT_EQ(keyLabel(SDL_SCANCODE_A), "A"); // as printed on the key, not "a"
    }
    // Shuts down the video started in the second pass.
    SDL_Quit();
}

// ---- Pad mappings --------------------------------------------------------------------------

/// A made-up pad: bus 3 (USB), vendor 0xffc0, product 0x0bee.
constexpr const char* madeUpGuid = "03000000c0ff0000ee0b000001000000";

// Builds one SDL gamecontrollerdb line: GUID, name, four buttons, two axes, platform Linux, then a
// trailing comma and newline.
std::string mappingLine(const std::string& guid, const char* name) {
    return guid + "," + name + ",a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
}

bool sdlKnows(const std::string& guid) {
    // SDL returns an allocated string, or null when it has no mapping; the string is freed, and
    // only whether it was null is returned.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
    SDL_free(mapping);
    return mapping != nullptr;
}

/// A working directory, XDG_CONFIG_HOME and HOME of the test's own, and SDL's pads running.
class BindingsPadMappingsTest : public TempDirTest {
  protected:
    // The current values are saved before being replaced so that TearDown can restore them. Both
    // variables then point inside the test's directory, and the game controller subsystem is
    // started.
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("HOME", (dir / "home").c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }

    // Undoes SetUp in reverse order: SDL first, then the variables, either put back or unset when
    // they had no value.
    void TearDown() override {
        SDL_Quit();
        for (const auto& [name, value] : saved) {
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
        TempDirTest::TearDown();
    }

    // Writes text at directory/corvanth/gamecontrollerdb.txt, creating any directories it needs.
    static void writeMappings(const std::filesystem::path& directory, const std::string& text) {
        std::filesystem::create_directories(directory / "corvanth");
        writeText((directory / "corvanth/gamecontrollerdb.txt").c_str(), text);
    }

    // Each variable's name and its old value, or nullopt when it was unset.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// An absolute XDG_CONFIG_HOME is used directly; a relative, empty or unset one falls back to
// HOME/.config, and a relative HOME gives an empty path.
TEST_F(BindingsPadMappingsTest, PathFollowsAnAbsoluteXdgConfigHomeElseHome) {
    struct PathCase {
        const char* configHome; // null for unset
        const char* home;
        const char* expected;
    };
    const PathCase cases[] = {
        {"/x/config", "/h", "/x/config/corvanth/gamecontrollerdb.txt"},
        {"config", "/h", "/h/.config/corvanth/gamecontrollerdb.txt"},
        {"", "/h", "/h/.config/corvanth/gamecontrollerdb.txt"},
        {nullptr, "/h", "/h/.config/corvanth/gamecontrollerdb.txt"},
        {nullptr, "h", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.configHome ? c.configHome : "(unset)");
        c.configHome ? setenv("XDG_CONFIG_HOME", c.configHome, 1) : unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(padMappingsPath(), c.expected);
    }
}

// The comment line adds nothing, so one mapping is added and nothing is printed.
TEST_F(BindingsPadMappingsTest, AddsTheFilesMappingsToSdls) {
    writeMappings(dir / "config", "# a pad of mine\n" + mappingLine(madeUpGuid, "Test Pad"));
    // SDL must not know the pad beforehand, so knowing it afterwards can only come from the file.
    ASSERT_FALSE(sdlKnows(madeUpGuid));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadPadMappings(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sdlKnows(madeUpGuid));
}

TEST_F(BindingsPadMappingsTest, ARelativeXdgConfigHomeIsNotReadButHomeIs) {
    const std::string otherGuid = "03000000c0ff0000ef0b000001000000";
    writeMappings(dir / "config", mappingLine(otherGuid, "Relative Pad"));
    writeMappings(dir / "home/.config", mappingLine(madeUpGuid, "Home Pad"));
    // The relative "config" exists in the working directory, yet only HOME's file is loaded.
    setenv("XDG_CONFIG_HOME", "config", 1); // the working directory's "config"
    EXPECT_EQ(loadPadMappings(), 1);
    EXPECT_TRUE(sdlKnows(madeUpGuid));
    EXPECT_FALSE(sdlKnows(otherGuid));
}

TEST_F(BindingsPadMappingsTest, AMissingFileIsSilentAndOneThatCannotBeReadIsOneLine) {
    const std::filesystem::path file = dir / "config/corvanth/gamecontrollerdb.txt";
    struct PlaceCase {
        const char* name;
        std::function<void()> make;
        std::size_t lines;
    };
    const PlaceCase cases[] = {
        {"missing", [] {}, 0},
        {"a FIFO", [&] { mkfifo(file.c_str(), 0600); }, 1},
        {"a directory", [&] { std::filesystem::create_directory(file); }, 1},
    };
    // The parent directories are made once; each case removes and remakes only the file's own
    // place.
    std::filesystem::create_directories(file.parent_path());
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.make();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(loadPadMappings(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesOf(said).size(), c.lines) << said;
        // The one line names the full path that could not be loaded.
        EXPECT_EQ(said.find("Could not load \"" + file.string() + "\": ") != std::string::npos,
                  c.lines == 1)
            << said;
    }
}

TEST_F(BindingsPadMappingsTest, APadPluggedInThatOnlyTheFileMapsIsAnnouncedOnce) {
    SDL_VirtualJoystickDesc stick{};
    stick.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    stick.type = SDL_JOYSTICK_TYPE_UNKNOWN; // SDL makes no mapping of its own for this one
    stick.naxes = 2;
    stick.nbuttons = 4;
    stick.name = "Unmapped Stick";
    stick.vendor_id = 0xffc0; // made up, and in its GUID as a real stick's would be
    stick.product_id = 0x0bef;
    SDL_VirtualJoystickDesc pad = stick;
    // Typed as a game controller with every axis and button, so SDL maps this one by itself.
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Mapped Pad";
    const int padIndex = SDL_JoystickAttachVirtualEx(&pad);
    const int stickIndex = SDL_JoystickAttachVirtualEx(&stick);
    ASSERT_GE(stickIndex, 0) << SDL_GetError();
    ASSERT_GE(padIndex, 0) << SDL_GetError();
    // The stick must not count as a controller until the file maps it.
    ASSERT_FALSE(SDL_IsGameController(stickIndex));
    // 32 hex digits plus the terminating null.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(stickIndex), guid, sizeof guid);
    writeMappings(dir / "config", mappingLine(guid, "Unmapped Stick"));
    // Pumping and then flushing discards the events caused by attaching, so only the events that
    // loading causes are left.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    EXPECT_EQ(loadPadMappings(), 1);
    std::vector<int> announced;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            announced.push_back(event.cdevice.which);
        }
    }
    // Only the stick is announced, and only once; the pad, already a controller, gets no second
    // event.
    EXPECT_EQ(announced, std::vector<int>{stickIndex});
    // Once mapped, the stick opens as a game controller.
    SDL_GameController* controller = SDL_GameControllerOpen(stickIndex);
    EXPECT_NE(controller, nullptr) << SDL_GetError();
    SDL_GameControllerClose(controller);
}

} // namespace
} // namespace crv
