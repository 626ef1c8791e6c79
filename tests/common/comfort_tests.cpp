// "comfort.cfg": its lenient reading, its text and the file on disk.
#include "common/comfort.h"

#include "temp_dir_fixture.h"

#include <sys/stat.h>

#include <string>

using namespace crv;

namespace {

TEST(ComfortText, GoodLinesSetTheirOptionsAndOthersAreSkippedWithAComplaint) {
    struct Case {
        std::string text;
        Comfort expected;
        std::string complaints;
    } cases[] = {
        {"", {}, ""},
        {"volume = 35\npause_when_away = no\ncolour_aid = yes\n", {35, false, true}, ""},
        {"# mine\n\n  volume=0\t\r\ncolour_aid   =   yes", {0, true, true}, ""},
        {"volume = 100\nvolume = 20\n", {}, "line 2: volume is named again; ignored"},
        {"volume = 101\nvolume = -1\nvolume = 5%\nvolume =\n",
         {},
         "line 1: \"101\" is no value of volume (0 to 100); ignored\n"
         "line 2: volume is named again; ignored\n"
         "line 3: volume is named again; ignored\n"
         "line 4: volume is named again; ignored"},
        {"colour_aid = 1\nsharpness = 3\npause_when_away\n",
         {},
         "line 1: \"1\" is no value of colour_aid (yes or no); ignored\n"
         "line 2: unknown option \"sharpness\"; ignored\n"
         "line 3: no \"=\" after pause_when_away; ignored"},
        {"volume = 050\n", {50, true, false}, ""},
        {"volume = 0050\n", {}, "line 1: \"0050\" is no value of volume (0 to 100); ignored"},
    };
    // The third case shows that a "#" line, a blank line, spaces, a tab, a carriage return and a
    // missing final newline all pass without complaint.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string complaints;
        EXPECT_EQ(parseComfort(c.text, &complaints), c.expected);
        EXPECT_EQ(complaints, c.complaints);
    }
}

TEST(ComfortText, FormatReadsBackAndKeepsTheVolumeInRange) {
    for (const Comfort comfort : {Comfort{}, Comfort{0, false, true}, Comfort{64, true, false}}) {
        std::string complaints;
        EXPECT_EQ(parseComfort(formatComfort(comfort), &complaints), comfort);
        EXPECT_EQ(complaints, "");
    }
    EXPECT_EQ(formatComfort({}), "volume = 100\npause_when_away = yes\ncolour_aid = no\n");
    // Reading back -3 as 0 shows that formatComfort itself brings the volume into range, because a
    // refused value would read back as the default 100. For 250, the result 100 would be the same
    // either way.
    EXPECT_EQ(parseComfort(formatComfort({250, true, false})).volumePercent, 100);
    EXPECT_EQ(parseComfort(formatComfort({-3, true, false})).volumePercent, 0);
}

class ComfortDiskTest : public TempDirTest {};

// A written file reads back unchanged. Then each bad state of comfort.cfg must make readComfort
// give the defaults and write one line to standard error.
TEST_F(ComfortDiskTest, WrittenOptionsReadBackAndABadFileGivesTheDefaults) {
    const Comfort mine{40, false, true};
    ASSERT_TRUE(writeComfort(mine));
    EXPECT_EQ(readComfort(), mine);

    struct Case {
        const char* name;
        void (*setUp)();
        const char* said; // what standard error ends with
    } cases[] = {
        {"missing", [] {}, ""},
        {"a FIFO", [] { mkfifo(comfortFileName, 0600); },
         ": Could not read \"comfort.cfg\": Not a regular file\n"},
        {"far too large",
         [] { writeText(comfortFileName, std::string(comfortFileBytesMax + 1, '#')); },
         ": Could not read \"comfort.cfg\": Far larger than such a file can be\n"},
        {"a bad line", [] { writeText(comfortFileName, "volume = loud\n"); },
         ": comfort.cfg: line 1: \"loud\" is no value of volume (0 to 100); ignored\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This clears the previous case's file or FIFO, so each setUp starts from a missing file.
        std::filesystem::remove_all(comfortFileName);
        c.setUp();
        ::testing::internal::CaptureStderr();
        // In the FIFO case this call must return rather than wait for a writer.
        EXPECT_EQ(readComfort(), Comfort{});
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string end = c.said;
        // Only the end of the message is compared. What comes before the first ": " is not pinned
        // by this test.
        EXPECT_TRUE(said.size() >= end.size() &&
                    said.compare(said.size() - end.size(), std::string::npos, end) == 0)
            << said;
        // The only newline may be the last character, so each case says at most one line, and the
        // missing file says nothing.
        EXPECT_EQ(said.find('\n'), said.empty() ? std::string::npos : said.size() - 1) << said;
    }
}

} // namespace
