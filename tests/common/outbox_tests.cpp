// The outbox of games waiting to be sent: order, bytes, bound, and whole files after a full
// disk or a kill.
#include "common/outbox.h"

#include "common/replay_files.h"
#include "temp_dir_fixture.h"
#include "tests/full_disk.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace crv;

namespace {

class Outbox : public TempDirTest {
  protected:
    /// The names in the outbox folder, temporaries included.
    std::vector<std::string> outboxEntries() const {
        std::vector<std::string> names;
        // directory_iterator yields entries in no set order, so callers of outboxEntries only
        // count the names or look each one up.
        for (const auto& entry : std::filesystem::directory_iterator(dir / outboxDirectoryName)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

/// Bytes no other payload shares, with a zero byte and high bytes in them.
std::string payload(char tag, std::size_t size) {
    // Each payload is filled with its tag, then byte 0 becomes a zero byte and the middle byte
    // becomes 0xff. For size 1, size / 2 is 0, so the single byte ends as 0xff rather than zero.
    std::string bytes(size, tag);
    bytes[0] = '\0';
    bytes[size / 2] = '\xff';
    return bytes;
}

TEST_F(Outbox, GamesAreListedOldestFirstReadWholeAndRemoved) {
    EXPECT_TRUE(outboxGames().empty());
    // The empty third payload checks that a game of no bytes is accepted and read back as empty.
    const std::vector<std::string> payloads = {payload('a', 3000), payload('b', 1), ""};
    for (const std::string& replay : payloads) {
        ASSERT_TRUE(addToOutbox(replay));
    }
    struct stat folder {};
    ASSERT_EQ(stat(outboxDirectoryName, &folder), 0);
    // The folder is created for its owner alone: read, write and search bits for the owner, none
    // for group or others.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // Neither a temporary of the safe writer nor a stranger is a waiting game.
    writeText("outbox/.00000000000000000001-0000000001-0000000001.crr.abc123", "temporary");
    writeText("outbox/notes.txt", "stranger");
    std::filesystem::create_directory("outbox/00000000000000000001-0000000001-0000000001.crr");

    std::vector<std::string> games = outboxGames();
    ASSERT_EQ(games.size(), 3u);
    // outboxGames lists the games in the order they were added, so games[i] holds payloads[i].
    for (std::size_t i = 0; i < games.size(); ++i) {
        const FileText game = readOutboxGame(games[i]);
        EXPECT_EQ(game.error, 0);
        EXPECT_EQ(game.text, payloads[i]) << i;
    }

    // Removing the middle game keeps the other two in order; a second removal or read of it
    // reports ENOENT through the status's error.
    ASSERT_TRUE(removeFromOutbox(games[1]));
    EXPECT_EQ(outboxGames(), (std::vector<std::string>{games[0], games[2]}));
    EXPECT_EQ(removeFromOutbox(games[1]).error, ENOENT);
    EXPECT_EQ(readOutboxGame(games[1]).error, ENOENT);

    // Only a game's own name reaches a file, never a path out of the folder.
    writeText("online.cfg", "keep me");
    // A name with "../" is treated as absent, and the file it points at stays untouched.
    EXPECT_EQ(readOutboxGame("../online.cfg").error, ENOENT);
    EXPECT_EQ(removeFromOutbox("../online.cfg").error, ENOENT);
    EXPECT_EQ(readText("online.cfg"), "keep me");
}

TEST_F(Outbox, OversizedGamesAreRefusedEitherWay) {
    // One byte over replayFileBytesMax is refused with fileTooLarge, and nothing is written.
    EXPECT_EQ(addToOutbox(std::string(replayFileBytesMax + 1, 'x')).error, fileTooLarge);
    EXPECT_TRUE(outboxGames().empty());

    ASSERT_TRUE(addToOutbox("small"));
    const std::string game = outboxGames().at(0);
    // Overwriting a listed game directly with an oversized file checks that reading enforces the
    // same limit and returns no text.
    writeText(("outbox/" + game).c_str(), std::string(replayFileBytesMax + 1, 'x'));
    const FileText read = readOutboxGame(game);
    EXPECT_EQ(read.error, fileTooLarge);
    EXPECT_TRUE(read.text.empty());
}

TEST_F(Outbox, BeyondTheBoundTheOldestGo) {
    // Games from long ago, as many as are kept, so that the test need not sync that many.
    std::filesystem::create_directory(outboxDirectoryName);
    for (int i = 0; i < outboxGamesMax; ++i) {
        char name[64];
        // %020d pads the first field to 20 digits, so name order matches number order. Games 1 to
        // outboxGamesMax are the oldest, and their contents are "0" up to outboxGamesMax - 1.
        std::snprintf(name, sizeof name, "outbox/%020d-0000000001-0000000001.crr", i + 1);
        writeText(name, std::to_string(i));
    }
    constexpr int added = 5;
    for (int i = 0; i < added; ++i) {
        ASSERT_TRUE(addToOutbox("new " + std::to_string(i)));
    }
    const std::vector<std::string> games = outboxGames();
    ASSERT_EQ(games.size(), static_cast<std::size_t>(outboxGamesMax));
    // Five adds push out the five oldest games, whose contents were "0" to "4". The front then
    // reads "5" and the back reads "new 4".
    EXPECT_EQ(readOutboxGame(games.front()).text, std::to_string(added));
    EXPECT_EQ(readOutboxGame(games.back()).text, "new " + std::to_string(added - 1));
}

TEST_F(Outbox, AFullDiskLeavesNoFileAndSaysSo) {
    ASSERT_TRUE(addToOutbox("first"));
    FileStatus added;
    {
        // The disk is full only while `full` is in scope.
        const FullDisk full;
        added = addToOutbox(payload('f', 4096));
    }
    EXPECT_EQ(added.error, EFBIG);
    ASSERT_EQ(outboxGames().size(), 1u);
    EXPECT_EQ(readOutboxGame(outboxGames()[0]).text, "first");
    // A single entry in the folder means that the refused add left no temporary behind.
    EXPECT_EQ(outboxEntries().size(), 1u);
}

TEST_F(Outbox, AKilledAddLeavesEveryListedGameWhole) {
    const std::vector<std::string> payloads = {payload('k', 40000), payload('l', 90000),
                                               payload('m', 150000)};
    constexpr int rounds = 6;
    constexpr int addsPerChild = 60;
    constexpr int killAfterMicrosecondsMax = 20000;
    // A fresh random delay each round makes the kills land at different points of the writes.
    std::mt19937 random{std::random_device{}()};
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < addsPerChild; ++i) {
                addToOutbox(payloads[static_cast<std::size_t>(i) % payloads.size()]);
            }
            // _exit leaves the child without running the parent's atexit handlers or flushing its
            // copied stdio buffers.
            _exit(0);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, killAfterMicrosecondsMax)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }

    const std::vector<std::string> games = outboxGames();
    // Every listed game must read without error and equal one of the three payloads, never a part
    // of one.
    for (const std::string& game : games) {
        const FileText read = readOutboxGame(game);
        EXPECT_EQ(read.error, 0) << game;
        EXPECT_NE(std::find(payloads.begin(), payloads.end(), read.text), payloads.end()) << game;
    }
    // Anything else is a temporary the next adds sweep once it is old.
    if (std::filesystem::exists(outboxDirectoryName)) {
        for (const std::string& name : outboxEntries()) {
            // binary_search relies on outboxGames returning the names in ascending order. Any
            // other entry must be a dot-prefixed temporary.
            EXPECT_TRUE(name[0] == '.' || std::binary_search(games.begin(), games.end(), name))
                << name;
        }
    }
}

TEST_F(Outbox, TemporariesOfKilledAddsAreSweptOnceOld) {
    std::filesystem::create_directory(outboxDirectoryName);
    const char* old = "outbox/.00000000000000000001-0000000001-0000000001.crr.a1b2c3";
    const char* young = "outbox/.00000000000000000002-0000000001-0000000001.crr.d4e5f6";
    writeText(old, "cut short");
    writeText(young, "being written");
    // Backdating by strayTemporaryAgeSeconds plus a 60-second margin puts `old` past the sweep's
    // age, while `young` keeps its fresh time.
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() -
                                              std::chrono::seconds(strayTemporaryAgeSeconds + 60));
    // The sweep runs as part of an add, so this add removes `old` and leaves `young`.
    ASSERT_TRUE(addToOutbox("game"));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(young));
}

} // namespace
