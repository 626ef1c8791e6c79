// The player's own bindings in the shell: rebound keys and buttons pressed, held, answering
// the quit question and recorded, through SDL's virtual pads and synthetic key events.
#include "pad_fixture.h"
#include "replay_fixture.h"

#include "common/controls/bindings.h"
#include "common/replay.h"
#include "common/replay_files.h"
#include "game/rules/game.h"
#include "game/rules/turn.h"
#include "game/shell/key_map.h"
#include "game/shell/live_game.h"
#include "game/shell/watch_replay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using crv::testing::keyOf;
using crv::testing::PadTest;

constexpr Sint16 farLeft = -26000; // 80% of full deflection
constexpr Sint16 farRight = 26000;

/// Left on the A key's place and pad:x, the turn on Space and pad:y, both without their
/// defaults; Yes on the A key's place and pad:x too, which only the quit question takes; No
/// on K and the left shoulder. Right, Down, Pause and Quit keep their defaults.
const char* const reboundControls = "left = A, pad:x\n"
                                    "turn = Space, pad:y\n"
                                    "yes = A, pad:x\n"
                                    "no = K, pad:leftshoulder\n";

// Parses the text and fails the test if the parser reports any complaint, but still returns the
// bindings so the cases go on running.
crv::Bindings parsed(const char* text) {
    std::string complaints;
    const crv::Bindings bindings = crv::parseBindings(text, &complaints);
    EXPECT_EQ(complaints, "") << text;
    return bindings;
}

// Each case checks one key under one binding text: a bound key counts by its place (scancode), not
// by the symbol the layout gives there. A default left out of a rebound action yields nothing, and
// Yes on a shared place counts only while the quit question is open.
TEST(ReboundKeyMapTest, ReboundKeysCountByPlaceAndTheDefaultsKeepTheirWays) {
    // Beside the rebound ones: Pause on keypad 6, which the right's keypad arrow then yields;
    // Sound on Return, which Alt+Return then is rather than full screen.
    const std::string text = std::string(reboundControls) + "pause = Keypad 6\nsound = Return\n";
    // The rebound controls come first, then the two extra lines, so one bindings object covers
    // both the rebound actions and the ones still on their defaults.
    const crv::Bindings bindings = parsed(text.c_str());
    const struct {
        const char* what;
        SDL_Keysym key;
        bool quitQuestion;
        int code;
    } cases[] = {
        {"US a", keyOf(SDLK_a, SDL_SCANCODE_A), false, crv::KeyLeft},
        {"French q on the A place", keyOf(SDLK_q, SDL_SCANCODE_A), false, crv::KeyLeft},
        {"French a on the Q place", keyOf(SDLK_a, SDL_SCANCODE_Q), false, -1},
        {"the left arrow, no longer bound", keyOf(SDLK_LEFT, SDL_SCANCODE_LEFT), false, -1},
        {"keypad 4 of the rebound left", keyOf(SDLK_KP_4, SDL_SCANCODE_KP_4), false, -1},
        {"the A place in the question", keyOf(SDLK_a, SDL_SCANCODE_A), true, crv::KeyY},
        {"US y in the question", keyOf(SDLK_y, SDL_SCANCODE_Y), true, -1},
        {"German y in the question", keyOf(SDLK_y, SDL_SCANCODE_Z), true, -1},
        {"K in the question", keyOf(SDLK_k, SDL_SCANCODE_K), true, crv::KeyN},
        {"K while playing", keyOf(SDLK_k, SDL_SCANCODE_K), false, crv::KeyN},
        {"US n in the question", keyOf(SDLK_n, SDL_SCANCODE_N), true, -1},
        {"space", keyOf(SDLK_SPACE, SDL_SCANCODE_SPACE), false, crv::KeyUp},
        {"the up arrow", keyOf(SDLK_UP, SDL_SCANCODE_UP), false, -1},
        {"the right arrow", keyOf(SDLK_RIGHT, SDL_SCANCODE_RIGHT), false, crv::KeyRight},
        {"keypad 2 of the default down", keyOf(SDLK_KP_2, SDL_SCANCODE_KP_2), false, crv::KeyDown},
        {"keypad 6, bound to pause", keyOf(SDLK_KP_6, SDL_SCANCODE_KP_6), false, crv::KeyP},
        {"f, fps by default", keyOf(SDLK_f, SDL_SCANCODE_F), false, crv::KeyF},
        {"Alt+Return, bound to sound", keyOf(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), false,
         crv::KeyS},
        {"Escape in the question", keyOf(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), true, crv::KeyEscape},
    };
    // A code of -1 is the expected answer for a key that maps to no virtual key under these
    // bindings.
    for (const auto& c : cases) {
        EXPECT_EQ(crv::virtualKeyFor(c.key, bindings, c.quitQuestion), c.code) << c.what;
    }
    // Alt with the keypad's Enter still toggles full screen, because no action claims that key.
    EXPECT_TRUE(crv::isFullscreenToggle(keyOf(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT),
                                        bindings, false))
        << "Alt with the keypad's Enter, which no action has";
    // Alt+Return no longer toggles, since Return is now the sound key; the table above expects
    // KeyS for it.
    EXPECT_FALSE(crv::isFullscreenToggle(keyOf(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
                                         bindings, false));

    const struct {
        const char* what;
        SDL_Scancode held;
        int virtualKey;
        bool holds;
    } heldCases[] = {
        {"A holds the left", SDL_SCANCODE_A, crv::KeyLeft, true},
        {"the left arrow does not", SDL_SCANCODE_LEFT, crv::KeyLeft, false},
        {"nor keypad 4", SDL_SCANCODE_KP_4, crv::KeyLeft, false},
        {"space holds the turn", SDL_SCANCODE_SPACE, crv::KeyUp, true},
        {"the up arrow does not", SDL_SCANCODE_UP, crv::KeyUp, false},
        {"the right arrow holds the right", SDL_SCANCODE_RIGHT, crv::KeyRight, true},
        {"keypad 6, bound to pause, does not", SDL_SCANCODE_KP_6, crv::KeyRight, false},
        {"keypad 2 holds the default down", SDL_SCANCODE_KP_2, crv::KeyDown, true},
    };
    // Each case starts from an all-zero state with only its own place set, so no other key can
    // make the arrow count as held.
    for (const auto& c : heldCases) {
        Uint8 state[SDL_NUM_SCANCODES] = {};
        state[c.held] = 1;
        EXPECT_EQ(crv::isArrowHeld(state, KMOD_NONE, c.virtualKey, bindings), c.holds) << c.what;
    }
}

// Writes the rebound controls in SetUp, before any window starts, so every test of this fixture
// starts its windows under them unless it writes the file again first.
class ReboundControlsTest : public PadTest {
  protected:
    void SetUp() override {
        PadTest::SetUp();
        writeText(crv::controlsFileName, reboundControls);
    }

    /// A key press as a layout gives it: this symbol at this place.
    void pushKeyAt(SDL_Keycode symbol, SDL_Scancode place) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym = keyOf(symbol, place);
        // Addresses the event to the game's own window; a key pushed this way carries both the
        // symbol and the place, which the bindings tell apart.
        event.key.windowID = SDL_GetWindowID(shell->window.sdlWindow);
        SDL_PushEvent(&event);
    }

    /// SDL has no way to hold a key of its offscreen keyboard: its state is written as a
    /// keyboard's driver would.
    static void holdKey(SDL_Scancode place, bool down) {
        // Writes into the array that SDL itself keeps for the keyboard, so the shell's reads of
        // the keyboard state see the key held until it is written back to 0.
        const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[place] = down ? 1 : 0;
    }

    /// A new live game, as a new run of the program; the one before stopped.
    SDL_Joystick* restart() {
        // The old window stops first, then a new LiveGame is pointed at the test directory.
        // "started" is removed so that handedBack reflects only this run.
        crv::stopGameWindow(shell->window);
        shell = std::make_unique<crv::LiveGame>();
        shell->frontEndDirectory = dir.string() + "/";
        std::remove("started");
        // Brings the joystick subsystem up again before a new virtual pad is plugged for the new
        // game.
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_Joystick* pad = plugPad();
        EXPECT_TRUE(crv::startGameWindow(shell->window, *shell));
        settle();
        return pad;
    }
};

/// What a press is in the table below: a key at its place, a button, or the stick flicked.
enum class Press { Key, Button, Stick };

// Each case starts from a fresh piece, makes one press, and checks the column, the turn and the
// game state. The default left, whether keys, D-pad or stick, moves nothing, while the untouched
// right still moves one column.
TEST_F(ReboundControlsTest, ReboundKeysAndButtonsDriveTheRulesAndTheOldOnesDoNot) {
    SDL_Joystick* pad = plugPad();
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    settle();
    const struct {
        const char* name;
        Press press;
        SDL_Keycode symbol;
        int placeOrButton;
        Sint16 stickX;
        int columnMove;
        bool turns;
        std::int32_t state;
    } cases[] = {
        {"the A place", Press::Key, SDLK_a, SDL_SCANCODE_A, 0, -1, false, crv::Playing},
        {"pad:x", Press::Button, 0, SDL_CONTROLLER_BUTTON_X, 0, -1, false, crv::Playing},
        {"the left arrow", Press::Key, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 0, false, crv::Playing},
        {"D-pad left", Press::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, false,
         crv::Playing},
        {"the stick left", Press::Stick, 0, 0, farLeft, 0, false, crv::Playing},
        {"the right arrow", Press::Key, SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 1, false, crv::Playing},
        {"the stick right", Press::Stick, 0, 0, farRight, 1, false, crv::Playing},
        {"space", Press::Key, SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0, true, crv::Playing},
        {"pad:y", Press::Button, 0, SDL_CONTROLLER_BUTTON_Y, 0, 0, true, crv::Playing},
        {"the up arrow", Press::Key, SDLK_UP, SDL_SCANCODE_UP, 0, 0, false, crv::Playing},
        {"A", Press::Button, 0, SDL_CONTROLLER_BUTTON_A, 0, 0, false, crv::Playing},
        {"D-pad up", Press::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, false, crv::Playing},
        {"Start", Press::Button, 0, SDL_CONTROLLER_BUTTON_START, 0, 0, false, crv::Paused},
    };
    // The expectations assume freshPiece leaves the piece at column 4 with its first color 1, so a
    // move shows as a column change and a turn as that color changing.
    for (const auto& c : cases) {
        freshPiece();
        switch (c.press) {
        case Press::Key:
            pushKeyAt(c.symbol, static_cast<SDL_Scancode>(c.placeOrButton));
            break;
        case Press::Button:
            tap(pad, static_cast<SDL_GameControllerButton>(c.placeOrButton));
            break;
        case Press::Stick:
            flick(pad, SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
            break;
        }
        // Settling lets the shell take the pushed event or the pad's change before the piece is
        // read.
        settle();
        const crv::Game& game = shell->game;
        EXPECT_EQ(game.fallingPiece.column, 4 + c.columnMove) << c.name;
        EXPECT_EQ(game.fallingPiece.colors[0] != 1, c.turns) << c.name;
        EXPECT_EQ(game.gameState, c.state) << c.name;
    }
}

// Holding the rebound left must slide the piece from column 4 to the wall at column 0, while
// holding the old arrow or D-pad left must not.
TEST_F(ReboundControlsTest, HeldReboundKeysAndButtonsHoldAndTheOldOnesDoNot) {
    SDL_Joystick* pad = plugPad();
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    settle();
    const struct {
        const char* name;
        bool isKey;
        int placeOrButton;
        bool slidesToTheWall;
    } cases[] = {
        {"the A place", true, SDL_SCANCODE_A, true},
        {"pad:x", false, SDL_CONTROLLER_BUTTON_X, true},
        {"the left arrow", true, SDL_SCANCODE_LEFT, false},
        {"D-pad left", false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false},
    };
    for (const auto& c : cases) {
        freshPiece();
        if (c.isKey) {
            holdKey(static_cast<SDL_Scancode>(c.placeOrButton), true);
        } else {
            SDL_JoystickSetVirtualButton(pad, c.placeOrButton, 1);
        }
        // Four moves take about 16 sixtieths of a held key.
        const crv::FallingPiece& piece = shell->game.fallingPiece;
        // The wait of 40 leaves room beyond the time four moves need. A hold that does nothing
        // never reaches column 0, so the wait gives false.
        EXPECT_EQ(playUntil(40.0f, [&] { return piece.column == 0; }), c.slidesToTheWall) << c.name;
        if (c.isKey) {
            holdKey(static_cast<SDL_Scancode>(c.placeOrButton), false);
        } else {
            SDL_JoystickSetVirtualButton(pad, c.placeOrButton, 0);
        }
        // Settling after the release keeps the hold from leaking into the next case's fresh piece.
        settle();
    }
}

// Runs once with the keyboard and once with the pad giving the final yes. Each run restarts the
// game so the quit answer from the previous run does not carry over.
TEST_F(ReboundControlsTest, TheQuitQuestionTakesTheReboundYesAndNoFirst) {
    const struct {
        const char* name;
        bool byPad;
    } enders[] = {{"the A place", false}, {"pad:x", true}};
    for (const auto& ender : enders) {
        SCOPED_TRACE(ender.name);
        SDL_Joystick* pad = restart();
        freshPiece();
        // Each press and the state it leaves: the old answers are no answers now.
        const struct {
            const char* what;
            bool isKey;
            SDL_Keycode symbol;
            int placeOrButton;
            std::int32_t state;
        } steps[] = {
            {"Escape", true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, crv::ConfirmQuit},
            {"y", true, SDLK_y, SDL_SCANCODE_Y, crv::ConfirmQuit},
            {"n", true, SDLK_n, SDL_SCANCODE_N, crv::ConfirmQuit},
            {"A", false, 0, SDL_CONTROLLER_BUTTON_A, crv::ConfirmQuit},
            {"B", false, 0, SDL_CONTROLLER_BUTTON_B, crv::ConfirmQuit},
            {"k", true, SDLK_k, SDL_SCANCODE_K, crv::Playing},
            {"Back", false, 0, SDL_CONTROLLER_BUTTON_BACK, crv::ConfirmQuit},
            {"the left shoulder", false, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, crv::Playing},
            {"Escape again", true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, crv::ConfirmQuit},
        };
        // Escape and Back open the question; y, n, A and B leave it open; k and the left shoulder,
        // both rebound to No, close it.
        for (const auto& step : steps) {
            if (step.isKey) {
                pushKeyAt(step.symbol, static_cast<SDL_Scancode>(step.placeOrButton));
            } else {
                tap(pad, static_cast<SDL_GameControllerButton>(step.placeOrButton));
            }
            settle();
            EXPECT_EQ(shell->game.gameState, step.state) << step.what;
        }
        // The A place and pad:x are both Yes and Left. In the question they answer yes, so the
        // window closes and the piece stays at column 4 with no left key down.
        ender.byPad ? tap(pad, SDL_CONTROLLER_BUTTON_X) : pushKeyAt(SDLK_a, SDL_SCANCODE_A);
        EXPECT_TRUE(playUntil(60.0f, [&] { return !shell->window.open; }));
        EXPECT_EQ(shell->game.gameState, crv::Closed);
        EXPECT_EQ(shell->game.fallingPiece.column, 4) << "the answer is no move left";
        EXPECT_EQ(shell->game.keyDown[crv::KeyLeft], 0);
        EXPECT_TRUE(handedBack());
    }
}

// Plays a game on the varying clock with rebound keys, reads back the recorded file, then watches
// it under bindings with left and right swapped. The game must reach the same end, since the
// record holds the rules' keys.
TEST_F(ReboundControlsTest, AGameRecordedWithReboundKeysPlaysBackTheSameUnderOtherBindings) {
    writeText(crv::controlsFileName, "left = A, pad:x\nright = D\nturn = Space\ndown = S\n"
                                     "sound = M\nyes = A, pad:x\n");
    SDL_Joystick* pad = plugPad();
    // With varied readings, frame times include zero steps and a stall every 250th reading.
    clock.varied = true;
    shell->window.clock = clock.gameClock();
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));

    // Rebound presses now and then, S held from turn 20 to 200 and pad:x for a while, the
    // quit question answered by the A place.
    bool goesOn = true;
    // Before turn 400, every 53rd turn presses the A place on even turns and D on odd ones: turn 0
    // presses A, 53 presses D, 106 presses A.
    for (int turn = 0; goesOn && turn < 6000; ++turn) {
        if (turn < 400 && turn % 53 == 0) {
            turn % 2 == 0 ? pushKeyAt(SDLK_a, SDL_SCANCODE_A) : pushKeyAt(SDLK_d, SDL_SCANCODE_D);
        }
        if (turn % 41 == 0) {
            pushKeyAt(SDLK_SPACE, SDL_SCANCODE_SPACE);
        }
        if (turn == 20 || turn == 200) {
            // S, the rebound down, is held from turn 20 to 200; pad:x is held from 230 to 260.
            // These are the only two holds the record should show.
            holdKey(SDL_SCANCODE_S, turn == 20);
        }
        if (turn == 230 || turn == 260) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, turn == 230 ? 1 : 0);
        }
        if (turn == 150 || turn == 160) {
            // P stays the default pause, so turns 150 and 160 pause and resume.
            pushKeyAt(SDLK_p, SDL_SCANCODE_P);
        }
        if (turn == 170) {
            pushKeyAt(SDLK_m, SDL_SCANCODE_M);
        }
        if (turn == 300) {
            pushKeyAt(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        }
        if (turn == 305) {
            pushKeyAt(SDLK_a, SDL_SCANCODE_A);
        }
        // Returns false once the window has closed, which ends the loop.
        goesOn = crv::runWindowTurn(shell->window, *shell);
    }
    ASSERT_FALSE(goesOn) << "the game did not end";
    // A copy taken before the window stops is the state that the watched game must match.
    const crv::Game played = shell->game;
    EXPECT_EQ(played.gameState, crv::Closed);
    EXPECT_EQ(played.soundOn, 0) << "M, the rebound sound";

    // The record holds the rules' keys and held arrows, not the keys pressed.
    std::string error;
    crv::ReplayRecord record;
    ASSERT_TRUE(crv::readReplayFile(crv::lastGameReplayFileName, record, error)) << error;
    std::uint8_t heldSeen = 0;
    bool leftSeen = false;
    std::size_t offset = 0;
    crv::ReplayTurn turn;
    while (crv::nextReplayTurn(record, offset, turn)) {
        // Held arrows are OR'd over all turns, so the check below sees exactly the held bits that
        // ever appeared, whatever their order.
        heldSeen = static_cast<std::uint8_t>(heldSeen | turn.held);
        for (int i = 0; i < turn.keyCount; ++i) {
            leftSeen = leftSeen || turn.keys[i] == crv::KeyLeft;
        }
    }
    EXPECT_TRUE(leftSeen);
    EXPECT_EQ(heldSeen, crv::HeldDown | crv::HeldLeft);

    // Watched under other bindings, whose pause is the viewer's, to the same end.
    crv::stopGameWindow(shell->window);
    // Swaps left and right and moves pause to Space for the watching. If the record held physical
    // keys, the swap would change the game.
    writeText(crv::controlsFileName, "left = D\nright = A\npause = Space\n");
    const auto watch = std::make_unique<crv::Watch>();
    ASSERT_TRUE(crv::readReplayFile(crv::lastGameReplayFileName, watch->record, error)) << error;
    clock = {};
    // Each clock reading moves 50 sixtieths, so many recorded turns fall due at each watching
    // turn.
    clock.step = 50 * crv::testing::ticksPerSixtieth;
    watch->window.clock = clock.gameClock();
    ASSERT_TRUE(crv::startGameWindow(watch->window, *watch));
    crv::runWindowTurn(watch->window, *watch);
    // P no longer pauses under these bindings, while Space, the new pause, toggles the viewer's
    // pause on and then off.
    crv::testing::pushKeyDown(watch->window.sdlWindow, SDLK_p);
    crv::runWindowTurn(watch->window, *watch);
    EXPECT_FALSE(watch->paused) << "P is no pause of these bindings";
    crv::testing::pushKeyDown(watch->window.sdlWindow, SDLK_SPACE);
    crv::runWindowTurn(watch->window, *watch);
    EXPECT_TRUE(watch->paused);
    crv::testing::pushKeyDown(watch->window.sdlWindow, SDLK_SPACE);
    // Runs until the watch window ends, bounded so that a stuck watch fails the test instead of
    // hanging.
    for (int i = 0; i < 100000 && crv::runWindowTurn(watch->window, *watch); ++i) {
    }
    EXPECT_EQ(watch->turnsPlayed, record.turnCount);
    EXPECT_EQ(crv::watchedStateText(watch->game), crv::watchedStateText(played));
    // The falling piece is compared byte for byte, padding included, beyond what the state text
    // shows.
    EXPECT_EQ(
        std::memcmp(&watch->game.fallingPiece, &played.fallingPiece, sizeof played.fallingPiece),
        0);
    EXPECT_EQ(watch->game.random.next, played.random.next);
    EXPECT_EQ(watch->game.soundOn, played.soundOn);
    crv::stopGameWindow(watch->window);
}

// Points XDG_CONFIG_HOME at the test directory only for the window's start, then puts back the old
// value or removes it, so no other test sees the change.
TEST_F(PadTest, ExtraPadMappingsAreLoadedAsThePadsStart) {
    // A pad SDL has no mapping for, named by its GUID in the player's gamecontrollerdb.txt.
    const char* const guid = "03000000c0ffee00beef000000000000";
    std::filesystem::create_directories("config/corvanth");
    writeText("config/corvanth/gamecontrollerdb.txt",
              std::string(guid) + ",Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n");
    const char* const before = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = before != nullptr ? before : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const bool started = crv::startGameWindow(shell->window, *shell);
    before != nullptr ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(started);
    // The mapping string SDL returns is owned by the caller and freed with SDL_free once checked.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr) << SDL_GetError();
    // The name from the file shows the mapping was loaded from the player's file, not taken from
    // one SDL already had.
    EXPECT_NE(std::strstr(mapping, "Test Pad"), nullptr) << mapping;
    SDL_free(mapping);
}

} // namespace
