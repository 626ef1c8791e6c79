// "online.cfg": its lenient reading, its text, the file on disk, the player's key and the
// check of a server's address.
#include "common/online_settings.h"

#include "temp_dir_fixture.h"

#include <string>

using namespace crv;

namespace {

// The key is 32 lowercase hex digits, the form isPlayerKey accepts.
constexpr char key[] = "0123456789abcdef0123456789abcdef";

// The four fields are compared one by one, so a failure names the field that differs.
void expectSettings(const OnlineSettings& got, const OnlineSettings& want) {
    EXPECT_EQ(got.takePart, want.takePart);
    EXPECT_EQ(got.server, want.server);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.playerKey, want.playerKey);
}

// The count passed to parseOnlineSettings holds the number of refused lines. A repeated key counts
// as damaged and the first value stays. A refused line does not claim its key. take_part takes
// only "0" or "1" with no spaces. Keys must be lowercase and 32 digits. Control characters in a
// name or server are refused. "#" lines, lines with no "=" and lines with an empty key are
// damaged, unlike in comfort.cfg.
TEST(OnlineSettingsText, GoodLinesSetTheirFieldsAndDamagedOnesAreCounted) {
    const std::string good = std::string("take_part=1\nserver=https://scores.example/x\n"
                                         "name=Ana Lüthi\nplayer_key=") +
                             key + "\n";
    const OnlineSettings full{true, "https://scores.example/x", "Ana Lüthi", key};
    // 39 bytes of "a" then a two-byte "é" that would end at byte 41: cut before it.
    const std::string longName = std::string(38, 'a') + "\xc3\xa9" + "bcd";
    struct Case {
        std::string text;
        int damaged;
        OnlineSettings expected;
    } cases[] = {
        {good, 0, full},
        {"", 0, {}},
        {"take_part=0\nserver=\nname=\nplayer_key=\n", 0, {}},
        {good + "colour=blue\n", 1, full},
        {"take_part=yes\ntake_part=2\ntake_part= 1\n", 3, {}},
        {"player_key=0123456789ABCDEF0123456789ABCDEF\nplayer_key=abc\n", 2, {}},
        {"name=a\tb\nname=a\x7f\nname=a\xc2\x85z\nserver=https://a\rb\n", 4, {}},
        {"no equals sign\n=1\n#take_part=1\n", 3, {}},
        {"take_part=1\ntake_part=0\nname=first\nname=second\n", 2, {true, "", "first", ""}},
        // A bad line does not hold its key: a good one after it still counts.
        {"take_part=x\ntake_part=1", 1, {true, "", "", ""}},
        {"name=" + longName + "\n", 0, {false, "", std::string(38, 'a'), ""}},
        {"name=" + std::string(39, 'b') + "c\nserver=ftp://any text goes",
         0,
         {false, "ftp://any text goes", std::string(39, 'b'), ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int damaged = -1;
        expectSettings(parseOnlineSettings(c.text, &damaged), c.expected);
        EXPECT_EQ(damaged, c.damaged);
    }
}

// The four lines are always written in the same order. Both full and default settings read back
// unchanged with no damage.
TEST(OnlineSettingsText, FormatReadsBackAndNeverWritesALineOfItsOwn) {
    const OnlineSettings full{true, "http://127.0.0.1:8080", "Zoë", key};
    EXPECT_EQ(formatOnlineSettings(full), std::string("take_part=1\nserver=http://127.0.0.1:8080\n"
                                                      "name=Zoë\nplayer_key=") +
                                              key + "\n");
    for (const OnlineSettings& settings : {full, OnlineSettings{}}) {
        int damaged = -1;
        expectSettings(parseOnlineSettings(formatOnlineSettings(settings), &damaged), settings);
        EXPECT_EQ(damaged, 0);
    }
    // Values the reader would refuse go out empty instead of as lines of their own.
    const OnlineSettings smuggling{false, "https://a\ntake_part=1",
                                   "x\nplayer_key=" + std::string(key), "not a key"};
    int damaged = -1;
    expectSettings(parseOnlineSettings(formatOnlineSettings(smuggling), &damaged), {});
    EXPECT_EQ(damaged, 0);
}

class OnlineSettingsFile : public TempDirTest {};

// A missing file gives the defaults silently. A save leaves only online.cfg, with no temporary.
TEST_F(OnlineSettingsFile, WrittenAndReadBackThroughTheFile) {
    ::testing::internal::CaptureStderr();
    expectSettings(readOnlineSettings(), {});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    const OnlineSettings settings{true, "https://scores.example", "Kai", key};
    ASSERT_TRUE(writeOnlineSettings(settings));
    expectSettings(readOnlineSettings(), settings);
    EXPECT_EQ(entries(), std::vector<std::string>{"online.cfg"});
}

TEST_F(OnlineSettingsFile, DamagedLinesAreSkippedWithOneLine) {
    // The first take_part is kept. "bogus" and the repeat are the 2 damaged lines, reported in a
    // single line on standard error.
    writeText("online.cfg", "take_part=1\nbogus\ntake_part=0\n");
    ::testing::internal::CaptureStderr();
    expectSettings(readOnlineSettings(), {true, "", "", ""});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Skipped 2 damaged lines of \"online.cfg\""), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(OnlineSettingsFile, AFileOverTheLimitIsDamagedAndKept) {
    // The key line plus onlineSettingsBytesMax newlines goes past the limit, so the whole file is
    // refused.
    const std::string longFile =
        std::string("player_key=") + key + "\n" + std::string(onlineSettingsBytesMax, '\n');
    writeText("online.cfg", longFile);
    ::testing::internal::CaptureStderr();
    expectSettings(readOnlineSettings(), {});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not read \"online.cfg\""), std::string::npos) << err;
    // Neither a read nor a save replaces it: the key in it is the player's to recover.
    EXPECT_EQ(writeOnlineSettings({true, "https://a", "b", key}).error, fileTooLarge);
    EXPECT_EQ(readText("online.cfg"), longFile);
}

// Two calls must give different keys. Lengths 31 and 33, and a non-hex letter, are refused.
TEST(OnlinePlayerKey, ThirtyTwoLowercaseHexDigitsAndNewEachTime) {
    const std::string first = makePlayerKey();
    const std::string second = makePlayerKey();
    EXPECT_TRUE(isPlayerKey(first)) << first;
    EXPECT_TRUE(isPlayerKey(second)) << second;
    EXPECT_NE(first, second);
    EXPECT_FALSE(isPlayerKey(std::string(31, 'a')));
    EXPECT_FALSE(isPlayerKey(std::string(33, 'a')));
    EXPECT_FALSE(isPlayerKey(std::string(31, 'a') + "g"));
}

// checkServerAddress returns whether the address is allowed and leaves the reason in why, which
// stays empty on success. The scheme's case does not matter. https may go anywhere. http may go
// only to 127.x.x.x, localhost or [::1], so suffixed names and a leading-zero octet are refused. A
// user name, an empty host, spaces, a port outside 1 to 65535 or empty, a query or fragment, and
// an underscore in the host are each refused with their own reason.
TEST(OnlineServerAddress, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    struct Case {
        const char* address;
        bool ok;
        const char* why;
    } cases[] = {
        {"https://scores.example", true, ""},
        {"HTTPS://scores.example:8443/corvanth/", true, ""},
        {"https://[2001:db8::1]:443/x", true, ""},
        {"http://127.0.0.1", true, ""},
        {"http://127.3.2.1:8080/scores", true, ""},
        {"http://localhost:8080", true, ""},
        {"http://LocalHost/", true, ""},
        {"http://[::1]:8080/", true, ""},
        {"", false, "no address given"},
        {"http://scores.example", false, "only https:// addresses, or http:// to this machine"},
        {"http://128.0.0.1", false, "only https:// addresses, or http:// to this machine"},
        {"http://127.0.0.1.evil.example", false,
         "only https:// addresses, or http:// to this machine"},
        {"http://localhost.evil.example", false,
         "only https:// addresses, or http:// to this machine"},
        {"http://0127.0.0.1", false, "only https:// addresses, or http:// to this machine"},
        {"ftp://scores.example", false, "only https:// addresses, or http:// to this machine"},
        {"scores.example", false, "only https:// addresses, or http:// to this machine"},
        {"https://user:pw@scores.example", false, "no user name or password in the address"},
        {"http://localhost@scores.example", false, "no user name or password in the address"},
        {"https://", false, "the address names no server"},
        {"https://:443/x", false, "the address names no server"},
        {"https://scores example", false, "the address holds a space or a control character"},
        {"https://scores.example/\n", false, "the address holds a space or a control character"},
        {"https://scores.example:0", false, "the port must be a number from 1 to 65535"},
        {"https://scores.example:65536", false, "the port must be a number from 1 to 65535"},
        {"https://scores.example:", false, "the port must be a number from 1 to 65535"},
        {"https://scores.example/?q", false, "the address ends at its path, with no ? or # part"},
        {"https://sc_ores.example", false, "\"sc_ores.example\" is not a server's name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string why;
        EXPECT_EQ(checkServerAddress(c.address, why), c.ok);
        EXPECT_EQ(why, c.why);
    }
}

} // namespace
