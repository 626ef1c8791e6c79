// A handed-back game: counting, entering, the dialogs' order and the files left behind.
#include "common/process_game_result.h"

#include "common/game_result.h"
#include "common/games_played.h"
#include "common/score_table.h"
#include "temp_dir_fixture.h"

#include "common/scramble.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace crv;

namespace {

// Each hook records a line in `calls`, so tests check which dialogs ran and in what order,
// alongside the files left in the directory.
class ProcessGameResult : public TempDirTest {
  protected:
    /// Runs the flow on the line the game would hand back, recording the dialogs.
    bool handBack(std::int32_t mode, std::int32_t score, const std::string& typedName = "Ann") {
        // formatGameResult builds the line the game hands back, which carries the mode and score.
        return process(formatGameResult(mode, score), typedName);
    }

    bool process(const std::string& line, const std::string& typedName = "Ann") {
        GameResultHooks hooks;
        // askName records the score it was asked about and answers with typedName.
        hooks.askName = [this, typedName](std::int32_t score) {
            calls.push_back("ask " + std::to_string(score));
            return typedName;
        };
        hooks.showScoreTables = [this] {
            // The tables see the new row: it is on disk before they open.
            calls.push_back("show, swing top " +
                            std::to_string(static_cast<int>(readBestScore(1))));
        };
        // saveFailed records saveFailureText's message, for example "Could not save
        // \"nrgames.dat\": Is a directory".
        hooks.saveFailed = [this](const char* fileName, FileStatus status) {
            calls.push_back(saveFailureText(fileName, status));
        };
        return processGameResult(line, hooks);
    }

    std::vector<std::string> calls;
};

// The fresh table's last row holds 3000, and an equal score lands below the rows it ties. 3000
// therefore does not enter, neither dialog runs, and only the counter file is written.
TEST_F(ProcessGameResult, ThreeThousandDoesNotEnterAFreshTableButIsCounted) {
    EXPECT_TRUE(handBack(1, 3000));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(entries(), std::vector<std::string>{"nrgames.dat"});
    const GamesPlayed games = readGamesPlayed();
    EXPECT_EQ(games.swingingGames, 1);
    EXPECT_EQ(games.staticGames, 0);
}

TEST_F(ProcessGameResult, ThreeThousandAndOneEntersAsTheLastRow) {
    EXPECT_TRUE(handBack(1, 3001));
    // The show hook reports the swing table's top row, which is 10000 in a fresh table.
    EXPECT_EQ(calls, (std::vector<std::string>{"ask 3001", "show, swing top 10000"}));
    EXPECT_EQ(entries(), (std::vector<std::string>{"nrgames.dat", "swing.scr"}));
    ScoreTable expected = freshScoreTable();
    // 3001 replaces row 14, the last of the fifteen.
    expected.rows[14].score = 3001;
    setRowName(expected.rows[14], "Ann");
    EXPECT_EQ(readText("swing.scr"), formatScoreTable(expected));
}

TEST_F(ProcessGameResult, TopScoreEntersFirstAndPushesTheOldLastRowOut) {
    // 12000 beats the fresh top of 10000, so it takes row 0 and every row shifts down one. The old
    // last row, 3000, drops out, leaving 3500 in row 14. A name with a space is stored whole.
    EXPECT_TRUE(handBack(0, 12000, "Two Words"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ask 12000", "show, swing top 10000"}));
    const ScoreTable table = readScoreTable("static.scr");
    EXPECT_EQ(table.rows[0].score, 12000);
    EXPECT_STREQ(table.rows[0].name, "Two Words");
    EXPECT_EQ(table.rows[1].score, 10000);
    EXPECT_EQ(table.rows[14].score, 3500);
    EXPECT_EQ(readGamesPlayed().staticGames, 1);
}

// The fresh row 6 holds 7000, so a new 7000 goes to row 7, just after it.
TEST_F(ProcessGameResult, EqualScoreLandsBelowTheRowsItTies) {
    EXPECT_TRUE(handBack(1, 7000, "tie"));
    const ScoreTable table = readScoreTable("swing.scr");
    EXPECT_STREQ(table.rows[6].name, "Zelmorath");
    EXPECT_EQ(table.rows[7].score, 7000);
    EXPECT_STREQ(table.rows[7].name, "tie");
}

TEST_F(ProcessGameResult, CountersGrowFromTheFileAndModeTwoIsSwinging) {
    // The counters start at 41 swinging and 9 static. Mode 2 makes 42 swinging, mode 0 makes 10
    // static, and the unknown mode 7 counts as swinging for 43.
    writeText("nrgames.dat", formatGamesPlayed({41, 9}));
    EXPECT_TRUE(handBack(2, 10));
    EXPECT_TRUE(handBack(0, 10));
    // substr(11) keeps what follows the 11-character "corvanth N " prefix, so the same score field
    // is handed back under mode 7.
    EXPECT_TRUE(process("corvanth 7 " + formatGameResult(0, 10).substr(11)));
    const GamesPlayed games = readGamesPlayed();
    EXPECT_EQ(games.swingingGames, 43);
    EXPECT_EQ(games.staticGames, 10);
    // A damaged counter restarts from 0, the other keeps counting.
    const std::string counters = formatGamesPlayed({0, 9});
    // The swinging field is replaced by "5", which does not read back as a stored counter. That
    // counter restarts, and after one game it is 1, while static stays 9.
    writeText("nrgames.dat", "5" + counters.substr(counters.find(' ')));
    EXPECT_TRUE(handBack(1, 10));
    EXPECT_EQ(readGamesPlayed().swingingGames, 1);
    EXPECT_EQ(readGamesPlayed().staticGames, 9);
}

TEST_F(ProcessGameResult, InvalidLinesTouchNothingAndShowNothing) {
    const std::string score = formatGameResult(1, 50000).substr(11);
    // These lines lack a score, lack a mode and score, add a trailing word, give a bare 12345 in
    // place of the handed-back score field, or pad the line with 1100 spaces.
    const std::string lines[] = {"corvanth", "corvanth 1", "corvanth 1 " + score + " x",
                                 "corvanth 1 12345",
                                 "corvanth 1 " + score + std::string(1100, ' ')};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        EXPECT_FALSE(process(line));
    }
    // Refused lines run no dialog and create no file, not even the counter.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(entries().empty());
}

TEST_F(ProcessGameResult, EmptyOrOverlongNamesAreStoredSafely) {
    // However the dialog was closed, an empty name must not shift the rows behind it.
    EXPECT_TRUE(handBack(1, 9999, ""));
    EXPECT_TRUE(handBack(1, 9998, "  "));
    EXPECT_TRUE(handBack(1, 9997, std::string(40, 'L')));
    const ScoreTable table = readScoreTable("swing.scr");
    // The three new scores, all above 9500, fill rows 1 to 3. The old 9500 row moves to row 4, and
    // 3000, 3500 and 4000 drop out, leaving 4500 last.
    EXPECT_STREQ(table.rows[1].name, "[No name entered]");
    EXPECT_STREQ(table.rows[2].name, "[No name entered]");
    EXPECT_EQ(std::string(table.rows[3].name), std::string(39, 'L'));
    EXPECT_EQ(table.rows[3].score, 9997);
    EXPECT_STREQ(table.rows[4].name, "Zelmorath");
    EXPECT_EQ(table.rows[4].score, 9500);
    EXPECT_EQ(table.rows[14].score, 4500);
}

TEST_F(ProcessGameResult, HugeFinalScoreIsStillCountedAndEntered) {
    // 5.0e9 lies beyond int32. handBackScore turns it into maxHandBackScore, which is still
    // counted and tops the table.
    EXPECT_TRUE(process(formatGameResult(1, handBackScore(5.0e9f))));
    EXPECT_EQ(readGamesPlayed().swingingGames, 1);
    const ScoreTable table = readScoreTable("swing.scr");
    EXPECT_EQ(table.rows[0].score, maxHandBackScore);
    EXPECT_STREQ(table.rows[0].name, "Ann");
}

TEST_F(ProcessGameResult, CorruptLastRowIsReplacedByAnyPositiveScore) {
    std::string text = formatScoreTable(freshScoreTable());
    // rfind starts at size - 2 to skip the final newline, so lastLine is where the last row
    // begins. This relies on the text ending in '\n'.
    const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    // The last row's score becomes 12345, which is out of order below 3500.
    text.replace(lastLine, text.find(' ', lastLine) - lastLine, "12345");
    writeText("static.scr", text);
    // A score of 1, below every valid row, still replaces the damaged row.
    EXPECT_TRUE(handBack(0, 1, "low"));
    const ScoreTable table = readScoreTable("static.scr");
    EXPECT_EQ(table.rows[13].score, 3500);
    EXPECT_EQ(table.rows[14].score, 1);
    EXPECT_STREQ(table.rows[14].name, "low");
}

TEST_F(ProcessGameResult, HooksMayBeLeftEmpty) {
    // With no hooks, no name is asked, so the placeholder name is stored.
    EXPECT_TRUE(processGameResult(formatGameResult(1, 20000), GameResultHooks{}));
    EXPECT_STREQ(readScoreTable("swing.scr").rows[0].name, "[No name entered]");
}

// countGame adds one to the mode's counter but stops at largestScrambled for its pair, so the
// stored value still parses.
TEST(CountGame, CountersStopAtTheLargestValueTheirScramblingStores) {
    struct Case {
        std::int32_t mode;
        GamesPlayed before;
        GamesPlayed after;
    };
    const Case cases[] = {
        {1, {917335, 5}, {917336, 5}}, {1, {917336, 5}, {917336, 5}}, {0, {5, 873314}, {5, 873315}},
        {0, {5, 873315}, {5, 873315}}, {2, {-3, 0}, {-2, 0}},
    };
    for (const Case& c : cases) {
        GamesPlayed games = c.before;
        countGame(games, c.mode);
        EXPECT_EQ(games.swingingGames, c.after.swingingGames);
        EXPECT_EQ(games.staticGames, c.after.staticGames);
        // The value stored must read back as itself, not as a counter that restarts at 0.
        const GamesPlayed again = parseGamesPlayed(formatGamesPlayed(games));
        EXPECT_EQ(again.swingingGames, games.swingingGames);
        EXPECT_EQ(again.staticGames, games.staticGames);
    }
    EXPECT_EQ(largestScrambled(swingingGamesPair), 917336);
    EXPECT_EQ(largestScrambled(staticGamesPair), 873315);
}

TEST_F(ProcessGameResult, DamagedOrUnsortedRowsAreReplacedBeforeBetterOnes) {
    // Row 5 damaged: a game of 2000 beats it, as "Highscores" shows it last.
    ScoreTable damaged = freshScoreTable();
    std::string text = formatScoreTable(damaged);
    std::size_t at = 0;
    // Skipping four newlines puts `at` at the fifth line, row index 4, whose fresh score is 8000.
    for (int row = 0; row < 4; ++row) {
        at = text.find('\n', at) + 1;
    }
    text.replace(at, text.find(' ', at) - at, "12345");
    writeText("swing.scr", text);
    // 2000 is below every valid row, yet it replaces the damaged row. 8500 and 7500 become
    // neighbours and 2000 lands last.
    EXPECT_TRUE(handBack(1, 2000, "Bo"));
    ScoreTable table = readScoreTable("swing.scr");
    EXPECT_EQ(table.rows[3].score, 8500);
    EXPECT_EQ(table.rows[4].score, 7500);
    EXPECT_EQ(table.rows[14].score, 2000);
    EXPECT_STREQ(table.rows[14].name, "Bo");

    // Unsorted: the worst row (3000, stored first) goes, the better one stored last stays.
    ScoreTable unsorted = freshScoreTable();
    // The swap stores 3000 in row 0 and 10000 in row 14.
    std::swap(unsorted.rows[0], unsorted.rows[14]);
    writeText("static.scr", formatScoreTable(unsorted));
    // 3100 beats only 3000, so that row goes. The result is sorted: 10000 first, 3500 in row 13
    // and 3100 last.
    EXPECT_TRUE(handBack(0, 3100, "Cy"));
    table = readScoreTable("static.scr");
    EXPECT_EQ(table.rows[0].score, 10000);
    EXPECT_EQ(table.rows[13].score, 3500);
    EXPECT_EQ(table.rows[14].score, 3100);
}

TEST_F(ProcessGameResult, UnreadableFilesAreLeftAloneAndThePlayerIsTold) {
    // A directory named nrgames.dat and a FIFO named swing.scr are neither of them regular files.
    std::filesystem::create_directory("nrgames.dat");
    ASSERT_EQ(mkfifo("swing.scr", 0644), 0);
    EXPECT_TRUE(handBack(1, 50000));
    // The counter's failure is reported first. The swing table cannot be read, so no name is asked
    // and no table is shown, and both files stay as they were.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Could not save \"nrgames.dat\": Is a directory",
                                        "Could not save \"swing.scr\": Not a regular file"}));
    EXPECT_TRUE(std::filesystem::is_directory("nrgames.dat"));
    EXPECT_TRUE(std::filesystem::is_fifo("swing.scr"));

    // The static table is readable: the game is entered there though it cannot be counted.
    calls.clear();
    // The fresh static table can be written, so the game enters there though the counter still
    // fails.
    EXPECT_TRUE(handBack(0, 50000));
    EXPECT_EQ(calls, (std::vector<std::string>{"Could not save \"nrgames.dat\": Is a directory",
                                               "ask 50000", "show, swing top 10000"}));
    EXPECT_EQ(readScoreTable("static.scr").rows[0].score, 50000);
}

TEST_F(ProcessGameResult, FailedWritesInAReadOnlyDirectoryAreReported) {
    // Mode 0555 lets nothing new be created in the directory.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const bool told = passesAsPlainUser([this] {
        handBack(1, 50000);
        // The counter fails before the name is asked. The table fails after the name and before
        // the show, and the show still runs.
        return calls == std::vector<std::string>{
                            "Could not save \"nrgames.dat\": Permission denied", "ask 50000",
                            "Could not save \"swing.scr\": Permission denied",
                            "show, swing top 10000"};
    });
    // Write permission is restored before the results are checked.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    EXPECT_TRUE(told);
    // An empty directory means that no temporary or lock file was left.
    EXPECT_TRUE(entries().empty());
}

TEST_F(ProcessGameResult, TwoFrontEndsAtOnceLoseNoCountAndNoRow) {
    constexpr int perProcess = 12;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        if (children[child] == 0) {
            for (int i = 0; i < perProcess; ++i) {
                GameResultHooks hooks;
                // The player takes a moment to type, with no lock held.
                hooks.askName = [child, i](std::int32_t) {
                    std::this_thread::sleep_for(std::chrono::milliseconds((i * 7 + child) % 5));
                    return std::string(1, static_cast<char>('A' + child)) + std::to_string(i);
                };
                // Child 0 scores 20000 + 100i and child 1 one more, so all 24 scores are distinct
                // and above the fresh top.
                processGameResult(formatGameResult(1, 20000 + 100 * i + child), hooks);
            }
            _exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(readGamesPlayed().swingingGames, 2 * perProcess);
    std::vector<std::int32_t> entered;
    for (int i = 0; i < perProcess; ++i) {
        entered.push_back(20000 + 100 * i);
        entered.push_back(20000 + 100 * i + 1);
    }
    // Sorted largest first, the first scoreRowCount entries are exactly the rows the table must
    // hold, and every fresh row is gone.
    std::sort(entered.rbegin(), entered.rend());
    const ScoreTable table = readScoreTable("swing.scr");
    for (int k = 0; k < scoreRowCount; ++k) {
        EXPECT_EQ(table.rows[k].score, entered[k]) << "row " << k;
    }
    // No lock file or temporary remains beside the two data files.
    EXPECT_EQ(entries(), (std::vector<std::string>{"nrgames.dat", "swing.scr"}));
}

// Two front ends whose saves meet: one is held just before it replaces a file, with its lock
// taken, while the other runs the whole flow.
namespace held {

// The pipes are made before the fork so the child inherits them. The child writes readyPipe and
// then blocks reading goPipe until the parent writes.
int readyPipe[2];
int goPipe[2];
// This is the file name at which the hook blocks once; nullptr never blocks.
const char* pauseAt = nullptr;

// pauseOnce runs as the before-replace hook. On the first matching name it clears pauseAt so that
// later replaces pass, signals ready, and waits for go.
void pauseOnce(const char* fileName) {
    if (pauseAt != nullptr && std::strcmp(fileName, pauseAt) == 0) {
        pauseAt = nullptr;
        char byte = 1;
        [[maybe_unused]] ssize_t done = write(readyPipe[1], &byte, 1);
        done = read(goPipe[0], &byte, 1);
    }
}

} // namespace held

/// Starts a front end handing back `score` as `name` in `directory`, as an unprivileged user
/// when the tests run as root, so that permission bits apply to it.
pid_t startFrontEnd(const std::string& directory, std::int32_t score, const char* name,
                    const char* pauseAt) {
    const pid_t pid = fork();
    if (pid == 0) {
        // setgid comes before setuid because after the uid is dropped the group can no longer be
        // changed. Exit codes 2 and 3 mark setup failures, distinct from 1, a failed save.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(2);
        }
        if (chdir(directory.c_str()) != 0) {
            _exit(3);
        }
        held::pauseAt = pauseAt;
        setBeforeReplaceHook(held::pauseOnce);
        GameResultHooks hooks;
        hooks.askName = [name](std::int32_t) { return std::string(name); };
        bool saved = true;
        // Any failed save flips `saved`, so the exit status reports it.
        hooks.saveFailed = [&saved](const char*, FileStatus) { saved = false; };
        processGameResult(formatGameResult(1, score), hooks);
        _exit(saved ? 0 : 1);
    }
    return pid;
}

/// Gives the file to the user the front ends run as.
void giveToPlayer(const char* path) {
    // Only root changes owners; otherwise the test already runs as the user the front ends use.
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path, nobody, nobody), 0) << path;
    }
}

TEST_F(ProcessGameResult, FrontEndsMeetingInTheirLockLoseNoCountAndNoRow) {
    struct Case {
        const char* name;
        bool linkedTables; // else one working directory of mode 0311
        const char* heldAt;
    };
    const Case cases[] = {
        {"count, directory that cannot be read", false, "nrgames.dat"},
        {"row, directory that cannot be read", false, "swing.scr"},
        {"row, one table linked from two working directories", true, "swing.scr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is reopened and the previous case's files are cleared.
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        for (const std::string& name : entries()) {
            std::filesystem::remove_all(name);
        }
        std::string first = dir.string();
        std::string second = first;
        std::string table = "swing.scr";
        if (c.linkedTables) {
            // w1 and w2 each get swing.scr as a symlink to ../shared/swing.scr. The two front ends
            // work in different directories, so the lock must guard the shared table, not each
            // link.
            for (const char* name : {"w1", "w2", "shared"}) {
                std::filesystem::create_directory(name);
                giveToPlayer(name);
                const std::string link = std::string(name) + "/swing.scr";
                if (name[0] == 'w') {
                    std::filesystem::create_symlink("../shared/swing.scr", link);
                    giveToPlayer(link.c_str());
                }
            }
            first = (dir / "w1").string();
            second = (dir / "w2").string();
            table = "shared/swing.scr";
        } else {
            // In mode 0311 the owner may create files and enter the directory but cannot list it.
            giveToPlayer(dir.c_str());
            ASSERT_EQ(chmod(dir.c_str(), 0311), 0);
        }

        ASSERT_EQ(pipe(held::readyPipe), 0);
        ASSERT_EQ(pipe(held::goPipe), 0);
        const pid_t holder = startFrontEnd(first, 20000, "Ann", c.heldAt);
        char byte = 0;
        pollfd ready{held::readyPipe[0], POLLIN, 0};
        // The holder must reach heldAt with its lock taken within 10 s.
        ASSERT_EQ(poll(&ready, 1, 10000), 1) << "the first front end never reached its save";
        ASSERT_EQ(read(held::readyPipe[0], &byte, 1), 1);
        const pid_t other = startFrontEnd(second, 30000, "Bee", nullptr);
        // The second must wait for the first's lock; given a second, an unlocked one is done.
        int otherStatus = -1;
        // The parent polls up to 100 times, 10 ms apart. If the other front end exits meanwhile,
        // its status is kept and it is not waited for again.
        for (int i = 0; i < 100 && waitpid(other, &otherStatus, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A byte on goPipe releases the holder.
        ASSERT_EQ(write(held::goPipe[1], &byte, 1), 1);
        int holderStatus = -1;
        waitpid(holder, &holderStatus, 0);
        // The other front end is still running, so it is waited for now that the lock is free.
        if (otherStatus == -1) {
            waitpid(other, &otherStatus, 0);
        }
        for (int* end : {held::readyPipe, held::goPipe}) {
            close(end[0]);
            close(end[1]);
        }
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(holderStatus, 0);
        EXPECT_EQ(otherStatus, 0);

        if (c.linkedTables) {
            // Each working directory has its own counter, so each holds 1.
            for (const char* counts : {"w1/nrgames.dat", "w2/nrgames.dat"}) {
                EXPECT_EQ(parseGamesPlayed(readText(counts).value_or("")).swingingGames, 1);
            }
        } else {
            EXPECT_EQ(readGamesPlayed().swingingGames, 2);
        }
        const ScoreTable rows = readScoreTable(table.c_str());
        // Bee's 30000 above Ann's 20000 shows that the held replace kept the row written while it
        // waited.
        EXPECT_STREQ(rows.rows[0].name, "Bee");
        EXPECT_EQ(rows.rows[0].score, 30000);
        EXPECT_STREQ(rows.rows[1].name, "Ann");
        EXPECT_EQ(rows.rows[1].score, 20000);
        // Neither the lock's file nor a temporary is left.
        const std::vector<std::string> left =
            c.linkedTables ? std::vector<std::string>{"shared", "w1", "w2"}
                           : std::vector<std::string>{"nrgames.dat", "swing.scr"};
        EXPECT_EQ(entries(), left);
        if (c.linkedTables) {
            // shared holds only the table: no lock file or temporary stays beside it.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator("shared"),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}

} // namespace
