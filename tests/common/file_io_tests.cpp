// Reading and replacing the shared files: nothing blocks, nothing is lost, nothing goes astray.
#include "common/file_io.h"

#include "common/games_played.h"
#include "common/program_start.h"
#include "common/score_table.h"
#include "common/settings.h"
#include "temp_dir_fixture.h"
#include "tests/full_disk.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace crv;

namespace {

// This keeps the permission, set-id and sticky bits. If stat fails, info stays zeroed and the
// result is 0, which no expectation here accepts.
mode_t modeOf(const char* name) {
    struct stat info {};
    stat(name, &info);
    return info.st_mode & 07777;
}

class ReplaceFile : public TempDirTest {};

// After a replace, only the target remains in the directory, so no temporary is left beside it.
TEST_F(ReplaceFile, WritesNewContentAndLeavesNoTemporary) {
    writeText("static.scr", "old");
    ASSERT_TRUE(replaceFile("static.scr", "new content\n"));
    EXPECT_EQ(readText("static.scr"), "new content\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"static.scr"});
}

// While FullDisk is alive, both a score table save and a settings save fail with EFBIG. The old
// file keeps its exact text and no temporary remains.
TEST_F(ReplaceFile, FailureHalfWayKeepsTheOldFile) {
    const std::string old = formatScoreTable(freshScoreTable());
    writeText("swing.scr", old);
    ScoreTable table = freshScoreTable();
    table.rows[0].score = 99999;
    FileStatus scoresWritten;
    FileStatus settingsWritten;
    {
        // The block ends FullDisk's lifetime before the checks, so readText below is not held back
        // by it.
        const FullDisk full;
        scoresWritten = writeScoreTable(table, "swing.scr");
        settingsWritten = saveSettings(frontEndDefaultSettings);
    }

    EXPECT_EQ(scoresWritten.error, EFBIG);
    EXPECT_EQ(settingsWritten.error, EFBIG);
    EXPECT_EQ(saveFailureText("swing.scr", scoresWritten),
              "Could not save \"swing.scr\": File too large");
    EXPECT_EQ(readText("swing.scr"), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"swing.scr"});
}

// A symlink and a directory sit at the names "file.tmp". Both saves must still succeed without
// writing through the link, and the link must stay where it is.
TEST_F(ReplaceFile, LinkAtTheOldTemporaryNameIsNeverFollowed) {
    writeText("nrgames.dat", formatGamesPlayed({3, 4}));
    writeText("victim", "keep me");
    std::filesystem::create_symlink("victim", "nrgames.dat.tmp");
    std::filesystem::create_directory("corvanth.cfg.tmp");

    EXPECT_TRUE(writeGamesPlayed({100, 100}));
    EXPECT_TRUE(saveSettings(frontEndDefaultSettings));
    EXPECT_EQ(readGamesPlayed().swingingGames, 100);
    EXPECT_EQ(readText("victim"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink("nrgames.dat.tmp"));
    // A path whose directory does not exist gives a false status.
    EXPECT_FALSE(replaceFile("no-such-dir/static.scr", "x"));
}

// Replacing through a symlink writes the new text to the link's target. The target keeps mode 0664
// even though umask 022 would give a new file 0644. Under root it also keeps owner and group
// nobody. The link stays a link.
TEST_F(ReplaceFile, LinkedFileStaysALinkAndKeepsItsPermissions) {
    std::filesystem::create_directory("shared");
    writeText("shared/swing.scr", "old\n");
    ASSERT_EQ(chmod("shared/swing.scr", 0664), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("shared/swing.scr", nobody, nobody), 0);
    }
    std::filesystem::create_symlink("shared/swing.scr", "swing.scr");
    const mode_t oldMask = umask(022);
    const FileStatus written = replaceFile("swing.scr", "new\n");
    umask(oldMask);

    ASSERT_TRUE(written) << describeFileError(written.error);
    EXPECT_TRUE(std::filesystem::is_symlink("swing.scr"));
    EXPECT_EQ(readText("shared/swing.scr"), "new\n");
    EXPECT_EQ(modeOf("shared/swing.scr"), 0664u);
    struct stat info {};
    ASSERT_EQ(stat("shared/swing.scr", &info), 0);
    if (geteuid() == 0) {
        EXPECT_EQ(info.st_uid, nobody);
        EXPECT_EQ(info.st_gid, nobody);
    }
    // Exactly one entry in "shared" means no temporary was left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("shared"),
                            std::filesystem::directory_iterator()),
              1);
}

// With umask 027, a new file gets 0640, which is 0666 with the group write bit and all other bits
// masked off.
TEST_F(ReplaceFile, NewFileTakesTheUmask) {
    const mode_t oldMask = umask(027);
    ASSERT_TRUE(replaceFile("static.scr", "x"));
    umask(oldMask);
    EXPECT_EQ(modeOf("static.scr"), 0640u);
}

// Only root can hand a link to another user. A link owned by nobody is refused with EACCES, and
// its target keeps its text.
TEST_F(ReplaceFile, SomeoneElsesLinkIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a link another user owns";
    }
    writeText("victim", "keep me");
    std::filesystem::create_symlink("victim", "swing.scr");
    ASSERT_EQ(lchown("swing.scr", nobody, nobody), 0);
    EXPECT_EQ(replaceFile("swing.scr", "x").error, EACCES);
    EXPECT_EQ(readText("victim"), "keep me");
}

TEST_F(ReplaceFile, NoLinkIsFollowedInADirectoryOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a directory to another user and to be the player";
    }
    // One below nobody gives a uid that differs from nobody's.
    constexpr uid_t owner = nobody - 1; // the shared directory's owner, not the player
    // The temporary directory is opened to 0755 so a user other than root can reach the files
    // inside it.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // The player's own file, which the directory's owner aims the player's save at.
    std::filesystem::create_directory("player");
    writeText("player/notes", "keep me");
    std::filesystem::create_directory("shared");
    std::filesystem::create_symlink("../player/notes", "shared/swing.scr");
    for (const char* path : {"player", "player/notes"}) {
        ASSERT_EQ(chown(path, nobody, nobody), 0);
    }
    // "shared" belongs to the other uid and is writable by anyone. Its swing.scr link, owned by
    // that uid too, points at notes owned by nobody.
    ASSERT_EQ(chown("shared", owner, owner), 0);
    ASSERT_EQ(chmod("shared", 0777), 0);
    ASSERT_EQ(lchown("shared/swing.scr", owner, owner), 0);

    // Both a plain replace and a score table update through that link must give EACCES, and the
    // notes must keep their text.
    EXPECT_TRUE(passesAsPlainUser([] {
        return replaceFile("shared/swing.scr", "x").error == EACCES &&
               updateScoreTable("shared/swing.scr").error == EACCES;
    }));
    EXPECT_EQ(readText("player/notes"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink("shared/swing.scr"));
}

// Each fixture has three flags. "old" sets the times two strayTemporaryAgeSeconds back, "foreign"
// gives the file to nobody, and "removed" says whether prepareSharedFiles must delete it. The kept
// names show the pattern: a dot, a shared file's name, a dot and six lowercase hex digits. Five or
// seven digits, capitals, no leading dot or an unknown base name are kept, and so are recent or
// foreign files.
TEST_F(ReplaceFile, StartRemovesOnlyThisUsersOldTemporariesOfSharedFiles) {
    struct Fixture {
        const char* name;
        bool old;
        bool foreign;
        bool removed;
    };
    const Fixture files[] = {
        {".swing.scr.a1b2c3", true, false, true},         // a killed save's
        {".nrgames.dat.00ff00", true, false, true},       // another shared file's
        {".lastgame.crr.abcdef", true, false, true},      // the game's replay
        {".online.cfg.fedcba", true, false, true},        // the player's key
        {".comfort.cfg.0a0b0c", true, false, true},       // the comfort options
        {".controls.cfg.d0d0d0", true, false, true},      // the keys and buttons
        {"shared/.static.scr.123456", true, false, true}, // beside the file a link points at
        {".swing.scr.0f0f0f", false, false, false},       // a save that may still run
        {".corvanth.cfg.123abc", true, true, false},      // another user's
        {".swing.scr.12345", true, false, false},         // not the writer's pattern
        {".swing.scr.a1b2c3d", true, false, false},       {".swing.scr.ABCDEF", true, false, false},
        {".notes.txt.a1b2c3", true, false, false}, // not a shared file's
        {"swing.scr.a1b2c3", true, false, false},
    };
    std::filesystem::create_directory("shared");
    writeText("shared/static.scr", "rows\n");
    // The static.scr link makes the target's directory "shared" a place where its temporaries are
    // also cleared.
    std::filesystem::create_symlink("shared/static.scr", "static.scr");
    const timespec now{time(nullptr), 0};
    for (const Fixture& file : files) {
        if (file.foreign && geteuid() != 0) {
            continue; // no other user to give it to
        }
        writeText(file.name, "partial");
        // A fresh file gets age now, and an old one now minus twice strayTemporaryAgeSeconds. The
        // doubling keeps it clearly past the threshold.
        const timespec age{now.tv_sec - (file.old ? 2 : 0) * strayTemporaryAgeSeconds, 0};
        const timespec times[2] = {age, age};
        // The call sets access and modification times to the same age. A flag of 0 follows links,
        // but each name here is a regular file.
        ASSERT_EQ(utimensat(AT_FDCWD, file.name, times, 0), 0);
        if (file.foreign) {
            ASSERT_EQ(chown(file.name, nobody, nobody), 0);
        }
    }
    // A directory or link of that name is no temporary.
    std::filesystem::create_directory(".static.scr.aaaaaa");
    std::filesystem::create_symlink("shared/static.scr", ".static.scr.bbbbbb");

    const auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    prepareSharedFiles();
    EXPECT_EQ(std::signal(SIGXFSZ, oldHandler), SIG_IGN);

    for (const Fixture& file : files) {
        if (file.foreign && geteuid() != 0) {
            continue;
        }
        EXPECT_EQ(std::filesystem::exists(file.name), !file.removed) << file.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(".static.scr.aaaaaa"));
    EXPECT_TRUE(std::filesystem::is_symlink(".static.scr.bbbbbb"));
    EXPECT_EQ(readText("shared/static.scr"), "rows\n");
}

// A directory gives EISDIR. A FIFO and a link to a device give notRegularFile. Both reading and
// replacing refuse with the same error, and the FIFO is left in place.
TEST_F(ReplaceFile, SpecialFilesAreUnreadableAtOnceAndNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void()> make;
        int error;
    };
    const Case cases[] = {
        {"corvanth.cfg", [] { std::filesystem::create_directory("corvanth.cfg"); }, EISDIR},
        {"swing.scr", [] { ASSERT_EQ(mkfifo("swing.scr", 0644), 0); }, notRegularFile},
        {"nrgames.dat", [] { std::filesystem::create_symlink("/dev/null", "nrgames.dat"); },
         notRegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // A blocking open of the FIFO would hang here for good.
        const FileText file = readFile(c.name);
        EXPECT_TRUE(file.unreadable());
        EXPECT_EQ(file.error, c.error);
        EXPECT_EQ(replaceFile(c.name, "x").error, c.error);
    }
    EXPECT_TRUE(std::filesystem::is_fifo("swing.scr"));
    EXPECT_EQ(describeFileError(notRegularFile), "Not a regular file");
    // A missing file counts as missing, which is kept apart from unreadable.
    EXPECT_TRUE(readFile("missing.scr").missing());
}

TEST_F(ReplaceFile, FileThatCannotBeReadIsNeitherReadNorReplaced) {
    // A file the player cannot read may still hold their rows: it is not "missing".
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    writeText("swing.scr", "secret rows\n");
    ASSERT_EQ(chmod("swing.scr", 0222), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("swing.scr", nobody, nobody), 0);
    }
    // Reading, reading as a score table and replacing must all give EACCES. Restoring 0644
    // afterwards shows that the rows are intact.
    EXPECT_TRUE(passesAsPlainUser([] {
        FileStatus read;
        readScoreTable("swing.scr", &read);
        return readFile("swing.scr").error == EACCES && read.error == EACCES &&
               replaceFile("swing.scr", "x").error == EACCES;
    }));
    ASSERT_EQ(chmod("swing.scr", 0644), 0);
    EXPECT_EQ(readText("swing.scr"), "secret rows\n");
}

// A child replaces the file forever, switching between the two texts, until it is killed after 0
// to 2999 microseconds. Each of the 60 rounds must then find one whole text, never a mix or an
// empty file. The fixed seed makes the delays repeatable.
TEST_F(ReplaceFile, KilledSaveLeavesTheOldOrTheNewContent) {
    const std::string contents[] = {formatScoreTable(freshScoreTable()),
                                    std::string(20000, 'x') + '\n'};
    writeText("swing.scr", contents[0]);
    std::mt19937 random(12345);
    for (int round = 0; round < 60; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 1;; ++i) {
                replaceFile("swing.scr", contents[i % 2]);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const auto text = readText("swing.scr");
        ASSERT_TRUE(text == contents[0] || text == contents[1]) << "round " << round;
    }
}

TEST_F(ReplaceFile, TwoFrontEndsSavingAtOnceNeverTearAFile) {
    // Each process writes its own full contents; any mix of the two is a torn file.
    const Settings settings[] = {{1, 4, 1, 1, 1, 1, 1, 12, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    // The 39-letter name makes the two score tables' texts differ.
    ScoreTable tables[] = {freshScoreTable(), freshScoreTable()};
    setRowName(tables[1].rows[0], std::string(39, 'W'));
    const GamesPlayed counts[] = {{123456, 654321}, {7, 8}};
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        if (children[child] == 0) {
            for (int round = 0; round < 150; ++round) {
                const bool saved = saveSettings(settings[child]) &&
                                   writeScoreTable(tables[child], "swing.scr") &&
                                   writeGamesPlayed(counts[child]);
                if (!saved) {
                    _exit(1);
                }
            }
            _exit(0);
        }
    }
    // A file that is not there yet, shown by nullopt, passes. Otherwise it must match one child's
    // full text exactly.
    auto oneOf = [](const std::optional<std::string>& text, const std::string& a,
                    const std::string& b) { return !text || *text == a || *text == b; };
    int running = 2;
    // -1 marks a child that has not been reaped yet, so it is waited on only once.
    int statuses[2] = {-1, -1};
    int reads = 0;
    std::string torn;
    // Reading goes on until both children exit or a torn file is seen.
    while (running > 0 && torn.empty()) {
        if (!oneOf(readText("corvanth.cfg"), formatSettings(settings[0]),
                   formatSettings(settings[1]))) {
            torn = "corvanth.cfg";
        } else if (!oneOf(readText("swing.scr"), formatScoreTable(tables[0]),
                          formatScoreTable(tables[1]))) {
            torn = "swing.scr";
        } else if (!oneOf(readText("nrgames.dat"), formatGamesPlayed(counts[0]),
                          formatGamesPlayed(counts[1]))) {
            torn = "nrgames.dat";
        }
        ++reads;
        for (int child = 0; child < 2; ++child) {
            // WNOHANG polls without blocking, so the reads go on while the children save.
            if (statuses[child] == -1 && waitpid(children[child], &statuses[child], WNOHANG) > 0) {
                --running;
            }
        }
    }
    ASSERT_EQ(torn, "");
    for (const int status : statuses) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // More than 10 reads makes sure the checks overlapped the saves.
    EXPECT_GT(reads, 10);
    // Only the three saved files remain, with no temporaries or lock files.
    EXPECT_EQ(entries(), (std::vector<std::string>{"corvanth.cfg", "nrgames.dat", "swing.scr"}));
}

TEST_F(ReplaceFile, SecondHolderOfTheSaveLockWaitsThenTimesOut) {
    // The lock is held in an optional so reset() can release it partway through the test.
    std::optional<SaveLock> first(std::in_place, std::initializer_list<const char*>{"swing.scr"});
    EXPECT_TRUE(first->status());
    // Another file of the same directory shares its lock.
    const SaveLock second({"nrgames.dat"}, 50);
    EXPECT_EQ(second.status().error, lockTimedOut);
    first.reset();
    // Once the first lock is released, a lock over both names is granted within the same wait.
    const SaveLock third({"nrgames.dat", "swing.scr"}, 50);
    EXPECT_TRUE(third.status());
}

} // namespace
