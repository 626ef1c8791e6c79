// The game program's shell in-process: offscreen video, disk audio, real SDL events.
#include "common/scramble.h"
#include "game/render/view.h"
#include "game/rules/game.h"
#include "game/shell/key_map.h"
#include "game/shell/live_game.h"
#include "game/shell/sound_cues.h"
#include "key_events.h"
#include "replay_fixture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using crv::testing::keyOf;

/// Each test runs the shell in a fresh working directory with a fake front end that
/// records the arguments it was started with.
class ShellTest : public ::testing::Test {
  protected:
    // Both drivers are set before any SDL start-up so the window and audio open without a display
    // or sound card. The test then moves into a fresh directory, so that every relative file the
    // shell reads or writes (corvanth.cfg, comfort.cfg, args.txt, sdlaudio.raw) lands there.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/crvshell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // getcwd returns its buffer on success, so this equality is the success check. The saved
        // path lets TearDown go back before the directory is removed.
        ASSERT_EQ(getcwd(previousDirectory, sizeof previousDirectory), previousDirectory);
        ASSERT_EQ(chdir(directory.c_str()), 0);
        std::ofstream script("corvanth");
        // The script prints $0 and each argument on its own line into args.tmp and then renames
        // it. args.txt therefore appears only once it is whole, and handBack never reads it half
        // written.
        script << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > args.tmp && mv args.tmp args.txt\n";
        script.close();
        // Without the execute bits the shell could not start the fake front end.
        chmod("corvanth", 0755);
        shell = std::make_unique<crv::LiveGame>();
        // expectedHandBack expects the recorded $0 to be this directory followed by corvanth.
        shell->frontEndDirectory = directory + "/";
        // A sixtieth of a second each turn, however fast the turns run.
        clock.step = crv::testing::ticksPerSixtieth;
        // Turns take their time from the test clock, so game timings depend on its step and not on
        // how fast the machine runs.
        shell->window.clock = clock.gameClock();
    }

    // The window is stopped while the temporary directory still exists and is still the working
    // directory. Only then does the test leave the directory and delete it.
    void TearDown() override {
        crv::stopGameWindow(shell->window);
        EXPECT_EQ(chdir(previousDirectory), 0);
        std::system(("rm -rf " + directory).c_str());
    }

    // Replaces any existing file, and writes the content exactly as given with no newline added.
    void writeFile(const char* name, const std::string& content) {
        std::ofstream file(name);
        file << content;
    }

    void pushKey(SDL_Keycode symbol) { crv::testing::pushKeyDown(shell->window.sdlWindow, symbol); }

    /// Runs loop turns until the loop ends or the time runs out; false on time-out.
    bool runUntilEnd(double seconds) {
        // The deadline is checked only after a turn returns, so a single turn that blocks is never
        // cut short. The method returns true only when runWindowTurn reports that the loop has
        // ended.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (crv::runWindowTurn(shell->window, *shell)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
        }
        return true;
    }

    /// The arguments the fake front end recorded, one a line, or "" if it never ran.
    std::string handBack() {
        // The front end may still be running after the loop ends, so the method polls for args.txt
        // up to 200 times at 25 ms, which is about five seconds in all. Because of the rename, any
        // file it does find is complete.
        for (int i = 0; i < 200; ++i) {
            std::ifstream file("args.txt");
            if (file) {
                std::ostringstream text;
                text << file.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return "";
    }

    /// What the fake front end records for a hand-back of this mode and plain score.
    std::string expectedHandBack(int mode, std::int32_t score) {
        // Three lines: the front end's path as $0, the mode, and the score encoded with
        // gameResultPair. The plain score is a whole number here, so a fractional game score is
        // expected to arrive truncated.
        return directory + "/corvanth\n" + std::to_string(mode) + "\n" +
               std::to_string(crv::encodeScore(score, crv::gameResultPair)) + "\n";
    }

    std::string directory;
    // getcwd fails for paths longer than this buffer, and the ASSERT in SetUp then stops the test.
    char previousDirectory[4096] = {};
    std::unique_ptr<crv::LiveGame> shell;
    crv::testing::TestClock clock;
};

TEST_F(ShellTest, EscapeThenYHandsBackTheTruncatedScore) {
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    EXPECT_EQ(shell->game.bestScore, 10000.0f); // no score file: the fresh table's top row
    // Ten turns let the game settle before the score is set and input arrives.
    for (int i = 0; i < 10; ++i) {
        crv::runWindowTurn(shell->window, *shell);
    }
    // 1234.9 is handed back as 1234 and not 1235, which shows the score is truncated rather than
    // rounded.
    shell->game.score = 1234.9f;
    // The click is queued ahead of the keys, so Escape and y still have to act with a pointer
    // event in front of them.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&click);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_y);
    ASSERT_TRUE(runUntilEnd(5.0));
    // After y the game is expected to be closed and its SDL window destroyed. The plain default
    // setup hands back mode 1.
    EXPECT_EQ(shell->game.gameState, crv::Closed);
    EXPECT_EQ(shell->window.sdlWindow, nullptr);
    EXPECT_EQ(handBack(), expectedHandBack(1, 1234));
}

TEST_F(ShellTest, AKeyBehindAFloodOfPointerEventsActsWithinTwoTurns) {
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    crv::runWindowTurn(shell->window, *shell);
    // Moves, wheel turns and clicks a fast mouse sends over a few seconds, then Escape.
    for (int i = 0; i < 6000; ++i) {
        SDL_Event event{};
        // The types cycle motion, wheel, button-up, so the 6000 events hold 2000 of each.
        event.type = i % 3 == 0 ? SDL_MOUSEMOTION : i % 3 == 1 ? SDL_MOUSEWHEEL : SDL_MOUSEBUTTONUP;
        // windowID sits at the same place in all three SDL mouse event structs, so setting it
        // through motion serves each of them.
        event.motion.windowID = SDL_GetWindowID(shell->window.sdlWindow);
        event.motion.x = i % 640;
        SDL_PushEvent(&event);
    }
    pushKey(SDLK_ESCAPE);
    int turns = 0;
    // The loop allows at most two turns and stops as soon as the quit question shows.
    while (shell->game.gameState != crv::ConfirmQuit && turns < 2) {
        ASSERT_TRUE(crv::runWindowTurn(shell->window, *shell));
        ++turns;
    }
    EXPECT_EQ(shell->game.gameState, crv::ConfirmQuit) << "after " << turns << " turns";
    // A peek with no buffer counts the queued events. Zero means the two turns drained all 6001
    // events and did not merely reach the key.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(ShellTest, ClosingTheWindowHandsBackTheScoreSoFarInItsMode) {
    writeFile("corvanth.cfg", "0 1 0 0 1 1 0 6 0 0"); // static playfield, 640 x 480, no sound
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(shell->window.sdlWindow, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The configuration's sound setting reaches the game as soundOn 0.
    EXPECT_EQ(shell->game.soundOn, 0);
    crv::runWindowTurn(shell->window, *shell);
    shell->game.score = 77.0f;
    SDL_Event quit{};
    // SDL_QUIT is what closing the window sends.
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ASSERT_TRUE(runUntilEnd(5.0));
    // The mode is 0 here against 1 under the defaults, so the mode in the hand-back follows the
    // configuration.
    EXPECT_EQ(handBack(), expectedHandBack(0, 77));
}

TEST_F(ShellTest, AWindowLargerThanTheDesktopFitsItAndEachNewSizeIsDrawnWholeEventOrNot) {
    writeFile("corvanth.cfg", "1 4 0 0 1 1 0 6 0 0"); // 1280 x 1024, larger than the display
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // This is a precondition on the offscreen display; without it the window would not need to
    // shrink.
    ASSERT_LT(usable.h, 1024);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(shell->window.sdlWindow, &width, &height);
    EXPECT_LT(height, usable.h); // room for a title bar
    EXPECT_LE(width, usable.w);
    // Width times 4 should equal height times 5 within 4; for example, 1000 by 800 gives 4000 on
    // both sides.
    EXPECT_NEAR(width * 4, height * 5, 4); // the picture's 5:4
    crv::runWindowTurn(shell->window, *shell);
    // One turn is enough for the view to take on the window's actual width.
    EXPECT_EQ(crv::currentView().windowWidth, width);

    // A size change whose event never comes, as Wayland may leave it on leaving full screen.
    SDL_SetWindowSize(shell->window.sdlWindow, 700, 500);
    // Dropping the queued window events means the next turn can only learn the new size by asking
    // the window itself.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    crv::runWindowTurn(shell->window, *shell);
    EXPECT_EQ(crv::currentView().windowWidth, 700);
    EXPECT_EQ(crv::currentView().windowHeight, 500);
}

TEST_F(ShellTest, AGameOverEndsTheGameByItselfAndPlaysItsCue) {
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    crv::runWindowTurn(shell->window, *shell);
    // Fill the two entry columns without a group, so the next spawn is blocked.
    crv::Game& game = shell->game;
    // Column 4 alternates 1 and 2 and column 5 alternates 3 and 4 from row 2 down (row 2 gives 1
    // and 3, row 3 gives 2 and 4). No cell then matches its neighbour above, below or beside.
    for (int row = 2; row < crv::rowCount; ++row) {
        game.playfield.at(4, row) = 1 + row % 2;
        game.playfield.at(5, row) = 3 + row % 2;
    }
    // With no piece in play, the next turn tries to spawn one into the blocked columns.
    game.fallingPiece.inPlay = 0;
    game.score = 42.0f;
    // The fifteen seconds are wall time; the 256 sixtieths are counted on the test clock, one step
    // per turn.
    ASSERT_TRUE(runUntilEnd(15.0)) << "the game-over display should end after 256 sixtieths";
    // The narrow window of 256 to 258 sixtieths shows the display ended within about one turn of
    // its limit.
    EXPECT_GT(shell->game.gameOverTime, 256.0f);
    EXPECT_LT(shell->game.gameOverTime, 258.0f);
    EXPECT_EQ(handBack(), expectedHandBack(1, 42));
    // SDL's disk audio driver writes to sdlaudio.raw in the working directory by default. A
    // non-empty file shows the game-over cue reached the device.
    struct stat audio {};
    EXPECT_EQ(stat("sdlaudio.raw", &audio), 0);
    EXPECT_GT(audio.st_size, 0);
}

TEST_F(ShellTest, ACueFileFarLongerThanAnySoundIsTheBeep) {
    // A tenth of a second of silence, 16-bit mono at 22050 Hz.
    constexpr std::uint32_t dataBytes = 4410;
    std::string wave = "RIFF";
    // Appends the value as four little-endian bytes, the byte order used by a RIFF file.
    const auto put32 = [&wave](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            wave += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    // The RIFF size counts everything after itself: 4 for WAVE, 8 and 16 for the fmt chunk's
    // header and body, and 8 for the data header, which is 36 plus the samples.
    put32(36 + dataBytes);
    wave += "WAVEfmt ";
    put32(16);
    // The low half is the format tag and the high half is the channel count.
    put32(1 | 1u << 16);  // PCM, one channel
    put32(22050);         // samples a second
    put32(44100);         // bytes a second
    // The low half is the block align of 2 bytes and the high half is 16 bits per sample.
    put32(2 | 16u << 16); // bytes a sample, bits a sample
    wave += "data";
    put32(dataBytes);
    wave += std::string(dataBytes, '\0');
    writeFile("MOVE.WAV", wave);
    writeFile("FALL.WAV", wave);
    // 32 << 20 is 32 MiB. truncate extends the file with a hole, so only the header bytes are
    // actually stored.
    ASSERT_EQ(truncate("FALL.WAV", off_t{32} << 20), 0); // sparse: it costs no disk

    crv::SoundCues cues;
    ::testing::internal::CaptureStderr();
    // Opening still succeeds when one cue file is refused.
    ASSERT_TRUE(crv::openSoundCues(cues));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(cues.chunks[crv::MoveCue], nullptr);
    // The oversized cue is left empty so that, as the test name says, the beep plays in its place.
    EXPECT_EQ(cues.chunks[crv::FallCue], nullptr);
    EXPECT_NE(errors.find("Could not load \"FALL.WAV\": Far larger than such a file can be\n"),
              std::string::npos)
        << errors;
    // A file that loads is expected to produce no message at all.
    EXPECT_EQ(errors.find("MOVE.WAV"), std::string::npos) << errors;
    crv::closeSoundCues(cues);
}

TEST_F(ShellTest, WithoutCueFilesEveryCueIsTheBeepInTheDevicesOwnFormat) {
    crv::SoundCues cues;
    // No cue files exist in the fresh directory, so every chunk stays empty and only the beep is
    // built.
    ASSERT_TRUE(crv::openSoundCues(cues)); // the disk driver stands in for a device
    for (const Mix_Chunk* chunk : cues.chunks) {
        EXPECT_EQ(chunk, nullptr);
    }
    ASSERT_NE(cues.beep, nullptr);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // 1/8 s at the device's rate, whatever rate and layout the beep was made in.
    const int frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
    // The beep should be an eighth of a second of frames, within 8. At 44100 Hz that is about 5512
    // frames.
    EXPECT_NEAR(static_cast<double>(cues.beep->alen) / frameBytes, frequency / 8.0, 8.0);
    // The loudness check reads 16-bit samples, so it runs only when the device uses that format.
    if (format == AUDIO_S16SYS) {
        // Audible, unclipped and fading: the first quarter louder than the last.
        const auto* samples = reinterpret_cast<const std::int16_t*>(cues.beep->abuf);
        // alen counts bytes, so halving it gives every 16-bit sample across all channels.
        const int count = static_cast<int>(cues.beep->alen / 2);
        int firstPeak = 0;
        int lastPeak = 0;
        for (int i = 0; i < count; ++i) {
            const int level = std::abs(static_cast<int>(samples[i]));
            // Only the first and last quarters are measured; the middle half is ignored.
            if (i < count / 4) {
                firstPeak = std::max(firstPeak, level);
            } else if (i >= count * 3 / 4) {
                lastPeak = std::max(lastPeak, level);
            }
        }
        EXPECT_GT(firstPeak, 3000);
        EXPECT_LT(firstPeak, 7000);
        EXPECT_LT(lastPeak, firstPeak / 2);
    }
    crv::playCue(cues, crv::FallCue);
    // With no Fall chunk, playing the cue is expected to put the beep on channel 0.
    EXPECT_EQ(Mix_GetChunk(0), cues.beep);
    crv::closeSoundCues(cues);
}

TEST_F(ShellTest, TheVolumeScalesEveryCueAndZeroIsSilence) {
    // A fifth of a second of a square wave of +-8000, 16-bit mono at the device's own rate, so
    // that the device gets the samples unconverted but for the second channel.
    constexpr std::uint32_t frames = 44100 / 5;
    std::string wave = "RIFF";
    const auto put32 = [&wave](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            wave += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    put32(36 + frames * 2);
    wave += "WAVEfmt ";
    put32(16);
    put32(1 | 1u << 16);
    put32(44100);
    // 44100 frames a second times 2 bytes gives 88200 bytes a second.
    put32(88200);
    put32(2 | 16u << 16);
    wave += "data";
    put32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The sample flips sign every 50 samples, a period of 100 samples, so the peak is exactly
        // 8000 before scaling.
        const std::int16_t sample = (i / 50) % 2 == 0 ? 8000 : -8000;
        // The low byte goes first, matching the little-endian data chunk.
        wave += static_cast<char>(sample & 0xff);
        wave += static_cast<char>((sample >> 8) & 0xff);
    }
    writeFile("FALL.WAV", wave);

    const struct {
        int percent;
        int peak;
    } cases[] = {{100, 8000}, {50, 4000}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // Each case gets its own capture file, so one case's samples cannot show up in another's
        // peak.
        const std::string captured = "captured" + std::to_string(c.percent) + ".raw";
        // The disk driver reads this variable when the device opens, so it must be set before
        // openSoundCues.
        setenv("SDL_DISKAUDIOFILE", captured.c_str(), 1);
        crv::SoundCues cues;
        ASSERT_TRUE(crv::openSoundCues(cues, c.percent));
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        // The capture file is read back as 16-bit samples, which holds only for this format.
        ASSERT_EQ(format, AUDIO_S16SYS);
        crv::playCue(cues, crv::FallCue);
        // Waits at most 200 times 10 ms, about two seconds, for channel 0 to finish the cue.
        for (int wait = 0; wait < 200 && Mix_Playing(0) != 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The cues are closed before the capture file is read, so it is read only after the device
        // is shut.
        crv::closeSoundCues(cues);
        std::ifstream file(captured, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        // Stereo 16-bit takes 4 bytes a frame, so the whole cue is at least 8820 * 4 = 35280
        // bytes.
        ASSERT_GE(bytes.size(), frames * 4u) << "the whole cue reached the device";
        int peak = 0;
        // memcpy reads each pair as a host-order sample without relying on the string's alignment.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + i, sizeof sample);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // An exact peak holds only because the cue needs no resampling, which could change its
        // levels.
        EXPECT_EQ(peak, c.peak);
    }
    // Later tests get the driver's default file name again.
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(ShellTest, LeavingThePlayingWindowPausesTheGameAndNothingElse) {
    using crv::testing::pushWindowEvent;
    const struct {
        const char* name;
        const char* comfort;   // comfort.cfg, or none
        SDL_Keycode keyBefore; // 0 for none
        crv::GameState stateBefore;
        SDL_WindowEventID event;
        crv::GameState expected;
    } cases[] = {
        {"focus lost while playing", nullptr, 0, crv::Playing, SDL_WINDOWEVENT_FOCUS_LOST,
         crv::Paused},
        {"minimised while playing", nullptr, 0, crv::Playing, SDL_WINDOWEVENT_MINIMIZED,
         crv::Paused},
        {"hidden while cells vanish", nullptr, 0, crv::Removing, SDL_WINDOWEVENT_HIDDEN,
         crv::Paused},
        {"focus lost while paused", nullptr, SDLK_p, crv::Paused, SDL_WINDOWEVENT_FOCUS_LOST,
         crv::Paused},
        {"minimised in the quit question", nullptr, SDLK_ESCAPE, crv::ConfirmQuit,
         SDL_WINDOWEVENT_MINIMIZED, crv::ConfirmQuit},
        {"focus lost at game over", nullptr, 0, crv::GameOver, SDL_WINDOWEVENT_FOCUS_LOST,
         crv::GameOver},
        {"the option off", "pause_when_away = no\n", 0, crv::Playing, SDL_WINDOWEVENT_FOCUS_LOST,
         crv::Playing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new game and window, so no state carried over from the previous
        // case can affect the next.
        crv::stopGameWindow(shell->window);
        shell = std::make_unique<crv::LiveGame>();
        shell->frontEndDirectory = directory + "/";
        shell->window.clock = clock.gameClock();
        // The file is removed first so that only the cases that give a comfort.cfg have one.
        std::remove("comfort.cfg");
        if (c.comfort != nullptr) {
            writeFile("comfort.cfg", c.comfort);
        }
        ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
        crv::runWindowTurn(shell->window, *shell);
        // Paused and the quit question are reached by their keys; the other states are set
        // directly.
        if (c.keyBefore != 0) {
            pushKey(c.keyBefore);
        } else {
            shell->game.gameState = c.stateBefore;
        }
        crv::runWindowTurn(shell->window, *shell);
        // The state is confirmed before the window event, so any change seen later comes from that
        // event.
        ASSERT_EQ(shell->game.gameState, c.stateBefore);
        pushWindowEvent(shell->window.sdlWindow, c.event);
        crv::runWindowTurn(shell->window, *shell);
        EXPECT_EQ(shell->game.gameState, c.expected);
        // Only a pause caused by leaving the window is undone here. P should then restore the
        // earlier state; for example, Removing goes to Paused and back to Removing.
        if (c.expected == crv::Paused && c.stateBefore != crv::Paused) {
            pushKey(SDLK_p); // the player comes back
            crv::runWindowTurn(shell->window, *shell);
            EXPECT_EQ(shell->game.gameState, c.stateBefore);
        }
    }
}

TEST_F(ShellTest, ARestingGameSleepsBetweenPicturesAndAPlayingOneNever) {
    // restingPicturesPerSecond over 60 is pictures per sixtieth. With a rate of 30 this gives 0.5,
    // and each resting turn must take at least 1 / 0.5 = 2 sixtieths.
    const auto perSixtieth = static_cast<float>(crv::restingPicturesPerSecond) / 60.0f;
    // Returns how many sleeps the test clock counted during the turns, together with the shortest
    // frame time among them.
    const auto turnsOf = [this](int count) {
        float shortest = 1e9f;
        const std::uint32_t sleepsBefore = clock.sleeps;
        for (int turn = 0; turn < count; ++turn) {
            crv::runWindowTurn(shell->window, *shell);
            shortest = std::min(shortest, shell->game.frameTime);
        }
        return std::make_pair(clock.sleeps - sleepsBefore, shortest);
    };
    // With pausing when away turned off, hiding the window leaves the game Playing. The hidden
    // case therefore tests a playing game that is not shown.
    writeFile("comfort.cfg", "pause_when_away = no\n");
    shell->window.clock = clock.gameClock(true);
    ASSERT_TRUE(crv::startGameWindow(shell->window, *shell));
    turnsOf(2);
    // A playing game that is shown must never sleep between turns.
    EXPECT_EQ(turnsOf(20).first, 0u) << "playing";

    const struct {
        const char* name;
        std::function<void()> enter;
        std::function<void()> leave;
    } cases[] = {
        {"paused", [this] { pushKey(SDLK_p); }, [this] { pushKey(SDLK_p); }},
        {"the quit question", [this] { pushKey(SDLK_ESCAPE); }, [this] { pushKey(SDLK_n); }},
        {"hidden while playing", [this] { SDL_HideWindow(shell->window.sdlWindow); },
         [this] { SDL_ShowWindow(shell->window.sdlWindow); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        turnsOf(2); // the turn that takes the key still follows the turn before it
        const auto [sleeps, shortest] = turnsOf(20);
        // Each of the 20 resting turns should sleep exactly once.
        EXPECT_EQ(sleeps, 20u);
        // Every turn, and so every picture, a restingPicturesPerSecond-th of a second at least.
        EXPECT_GE(shortest, 1.0f / perSixtieth);
        // The frame may run past the resting interval by less than two sixtieths.
        EXPECT_LT(shortest, 1.0f / perSixtieth + 2.0f); // a sleep, not a stall
        c.leave();
        turnsOf(2);
        EXPECT_EQ(turnsOf(20).first, 0u) << "playing again";
    }
}

TEST_F(ShellTest, WithoutASoundDeviceTheGamePlaysSilentAfterOneLineSayingWhy) {
    // This driver name makes opening audio fail, while the video stays on the offscreen driver set
    // in SetUp.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    const bool started = crv::startGameWindow(shell->window, *shell);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    // The window starts even though its sound is not open.
    EXPECT_FALSE(shell->window.sound.open);
    // Among the lines of the pictures this empty directory lacks: one line, with SDL's reason.
    std::istringstream lines(err);
    std::vector<std::string> soundLines;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("No sound") != std::string::npos) {
            soundLines.push_back(line);
        }
    }
    ASSERT_EQ(soundLines.size(), 1u) << err;
    // rfind at position 0 matches only at the start, so this checks the line's prefix.
    // program_invocation_short_name is glibc's name for the running program.
    EXPECT_EQ(soundLines[0].rfind(std::string(program_invocation_short_name) + ": No sound: ", 0),
              0u)
        << soundLines[0];
    // The line should carry SDL's own error, which names the driver it could not find.
    EXPECT_NE(soundLines[0].find("no-such-driver"), std::string::npos) << soundLines[0];
    crv::playCue(shell->window.sound, crv::FallCue); // silence, not a crash
}

// virtualKeyFor is expected to give Windows virtual-key codes and -1 for keys the game ignores.
// Letters map to their upper-case ASCII codes; for example, p gives 80. The cases show that Shift
// and Caps Lock do not change the code. A Latin keysym counts by its letter, while a Cyrillic or
// Greek keysym counts by the US letter at its scancode.
TEST(KeyMapTest, KeysCountAsWindowsReportsThem) {
    const struct {
        const char* what;
        SDL_Keysym key;
        int code;
    } cases[] = {
        {"Escape", keyOf(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), 27},
        {"Left", keyOf(SDLK_LEFT, SDL_SCANCODE_LEFT), 37},
        {"Up", keyOf(SDLK_UP, SDL_SCANCODE_UP), 38},
        {"Right", keyOf(SDLK_RIGHT, SDL_SCANCODE_RIGHT), 39},
        {"Down", keyOf(SDLK_DOWN, SDL_SCANCODE_DOWN), 40},
        {"US f", keyOf(SDLK_f, SDL_SCANCODE_F), 70},
        {"US n", keyOf(SDLK_n, SDL_SCANCODE_N), 78},
        {"US p", keyOf(SDLK_p, SDL_SCANCODE_P), 80},
        {"US s", keyOf(SDLK_s, SDL_SCANCODE_S), 83},
        {"US y", keyOf(SDLK_y, SDL_SCANCODE_Y), 89},
        {"Shift+p", keyOf(SDLK_p, SDL_SCANCODE_P, KMOD_LSHIFT), 80},
        {"Caps Lock p", keyOf(SDLK_p, SDL_SCANCODE_P, KMOD_CAPS), 80},
        // German: y and z swap places; the letter counts, not the place.
        {"German y on US z", keyOf(SDLK_y, SDL_SCANCODE_Z), 89},
        {"German z on US y", keyOf(SDLK_z, SDL_SCANCODE_Y), -1},
        // French: a on US q, and a comma where US has m.
        {"French a on US q", keyOf(SDLK_a, SDL_SCANCODE_Q), -1},
        {"a comma on US s", keyOf(SDLK_COMMA, SDL_SCANCODE_S), -1},
        // Russian and Greek letters count as the US letter at their place.
        {"Russian ze on US p", keyOf(0x0437, SDL_SCANCODE_P), 80},
        {"Russian en on US y", keyOf(0x043D, SDL_SCANCODE_Y), 89},
        {"Russian te on US n", keyOf(0x0442, SDL_SCANCODE_N), 78},
        {"Russian yery on US s", keyOf(0x044B, SDL_SCANCODE_S), 83},
        {"Russian a on US f", keyOf(0x0430, SDL_SCANCODE_F), 70},
        {"Russian shift+ze", keyOf(0x0437, SDL_SCANCODE_P, KMOD_RSHIFT | KMOD_CAPS), 80},
        {"Greek pi on US p", keyOf(0x03C0, SDL_SCANCODE_P), 80},
        {"Russian kha on US [", keyOf(0x0445, SDL_SCANCODE_LEFTBRACKET), -1},
        // The keypad's arrows while NumLock is off; its digits while it is on.
        {"keypad 4", keyOf(SDLK_KP_4, SDL_SCANCODE_KP_4), 37},
        {"keypad 8", keyOf(SDLK_KP_8, SDL_SCANCODE_KP_8), 38},
        {"keypad 6", keyOf(SDLK_KP_6, SDL_SCANCODE_KP_6), 39},
        {"keypad 2", keyOf(SDLK_KP_2, SDL_SCANCODE_KP_2), 40},
        {"keypad 4, NumLock", keyOf(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM), -1},
        {"keypad 2, NumLock", keyOf(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM), -1},
        {"keypad 5", keyOf(SDLK_KP_5, SDL_SCANCODE_KP_5), -1},
        {"US a", keyOf(SDLK_a, SDL_SCANCODE_A), -1},
        {"space", keyOf(SDLK_SPACE, SDL_SCANCODE_SPACE), -1},
        {"Return", keyOf(SDLK_RETURN, SDL_SCANCODE_RETURN), -1},
        {"F11", keyOf(SDLK_F11, SDL_SCANCODE_F11), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crv::virtualKeyFor(c.key), c.code) << c.what;
    }
}

TEST(KeyMapTest, HeldArrowsIncludeTheKeypadWhileNumLockIsOff) {
    // The state array is indexed by scancode, as SDL's keyboard state is. A non-zero entry means
    // the key is held.
    Uint8 state[SDL_NUM_SCANCODES] = {};
    EXPECT_FALSE(crv::isArrowHeld(state, KMOD_NONE, crv::KeyDown));
    state[SDL_SCANCODE_DOWN] = 1;
    // The main arrow keys count whatever the NumLock state.
    EXPECT_TRUE(crv::isArrowHeld(state, KMOD_NUM, crv::KeyDown));
    state[SDL_SCANCODE_DOWN] = 0;
    state[SDL_SCANCODE_KP_4] = 1;
    EXPECT_TRUE(crv::isArrowHeld(state, KMOD_NONE, crv::KeyLeft));
    // With NumLock on, keypad 4 is a digit and no longer an arrow.
    EXPECT_FALSE(crv::isArrowHeld(state, KMOD_NUM, crv::KeyLeft));
    EXPECT_FALSE(crv::isArrowHeld(state, KMOD_NONE, crv::KeyRight));
    state[SDL_SCANCODE_P] = 1;
    EXPECT_FALSE(crv::isArrowHeld(state, KMOD_NONE, crv::KeyP)); // only arrows are polled
}

TEST(KeyMapTest, F11AndAltEnterSwitchFullScreen) {
    EXPECT_TRUE(crv::isFullscreenToggle(keyOf(SDLK_F11, SDL_SCANCODE_F11)));
    // Alt with either Return key switches full screen, but Return alone does not, and Alt with
    // another key does not.
    EXPECT_TRUE(crv::isFullscreenToggle(keyOf(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)));
    EXPECT_TRUE(crv::isFullscreenToggle(keyOf(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT)));
    EXPECT_FALSE(crv::isFullscreenToggle(keyOf(SDLK_RETURN, SDL_SCANCODE_RETURN)));
    EXPECT_FALSE(crv::isFullscreenToggle(keyOf(SDLK_f, SDL_SCANCODE_F, KMOD_LALT)));
}

} // namespace
