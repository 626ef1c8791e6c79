// Shared files far longer than their formats: damaged, never read whole, never overwritten.
#include "common/file_io.h"
#include "common/game_result.h"
#include "common/games_played.h"
#include "common/process_game_result.h"
#include "common/score_table.h"
#include "common/settings.h"
#include "temp_dir_fixture.h"

#include <cstdint>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace crv;

namespace {

class SizeLimit : public TempDirTest {};

/// Its size and its first bytes, enough to see that a file is as it was.
std::string fingerprint(const char* name, std::size_t headBytes) {
    struct stat info {};
    stat(name, &info);
    const FileText start = readFile(name, headBytes);
    return std::to_string(info.st_size) + ":" + start.text;
}

TEST_F(SizeLimit, AFileFarLongerThanItsFormatReadsAsDamagedAndIsKept) {
    // Sparse, so it costs no disk; it starts with good values that a reader of the first
    // bytes would take.
    constexpr off_t oversized = off_t{1} << 26;
    ScoreTable table = freshScoreTable();
    table.rows[0].score = 50000;
    const std::string settingsText = "0\n4\n0\n1\n0\n0\n1\n12\n1\n1";
    const std::string tableText = formatScoreTable(table);
    const std::string gamesText = formatGamesPlayed({7, 8});

    /// A valid game result counted in "nrgames.dat": how its save went.
    const auto countGameOf = [] {
        FileStatus counted;
        GameResultHooks hooks;
        hooks.saveFailed = [&](const char* fileName, FileStatus status) {
            if (std::string(fileName) == gamesPlayedFileName) {
                counted = status;
            }
        };
        processGameResult(formatGameResult(1, 100), hooks);
        return counted;
    };

    struct Case {
        const char* reader;
        const char* fileName;
        const std::string& text;
        std::size_t limit;
        bool givesStatus;
        // Whether the reader took its defaults, and the status it gave, if it gives one.
        std::function<bool(FileStatus&)> readsDefaults;
        std::function<FileStatus()> save; // a later save of the same file, if any
    };
    const Case cases[] = {
        {"options dialog", settingsFileName, settingsText, settingsFileBytesMax, true,
         [](FileStatus& s) {
             return formatSettings(loadSettings(&s)) == formatSettings(frontEndDefaultSettings);
         },
         [] { return saveSettings(frontEndDefaultSettings); }},
        {"main menu", settingsFileName, settingsText, settingsFileBytesMax, false,
         [](FileStatus&) { return loadMenuGameMode() == 1; }, [] { return saveGameMode(0); }},
        {"game start", settingsFileName, settingsText, settingsFileBytesMax, false,
         [](FileStatus&) { return readGameSettings().screenWidth == 512; }, nullptr},
        {"score table", swingScoreFileName, tableText, scoreFileBytesMax, true,
         [](FileStatus& s) {
             return formatScoreTable(readScoreTable(swingScoreFileName, &s)) ==
                    formatScoreTable(freshScoreTable());
         },
         [] { return updateScoreTable(swingScoreFileName); }},
        {"game's best score", swingScoreFileName, tableText, scoreFileBytesMax, false,
         [](FileStatus&) { return readBestScore(1) == 10000.0f; }, nullptr},
        {"games played", gamesPlayedFileName, gamesText, gamesPlayedFileBytesMax, true,
         [](FileStatus& s) {
             const GamesPlayed games = readGamesPlayed(&s);
             return games.swingingGames == 0 && games.staticGames == 0;
         },
         countGameOf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        writeText(c.fileName, c.text);
        ASSERT_EQ(truncate(c.fileName, oversized), 0);
        const std::string before = fingerprint(c.fileName, c.text.size());

        FileStatus status;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(c.readsDefaults(status));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("common_tests: Could not read \"") + c.fileName +
                      "\": Far larger than such a file can be\n");
        if (c.givesStatus) {
            EXPECT_EQ(status.error, fileTooLarge);
        }
        if (c.save) {
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(c.save().error, fileTooLarge);
            ::testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(fingerprint(c.fileName, c.text.size()), before);

        // A file that just fits is read as any other, however it is padded.
        writeText(c.fileName, c.text + std::string(c.limit - c.text.size(), '\n'));
        status = {};
        EXPECT_FALSE(c.readsDefaults(status));
        EXPECT_TRUE(status.ok());
        std::remove(c.fileName);
        std::remove(gamesPlayedFileName); // the count's save may have made it
    }
}

} // namespace
