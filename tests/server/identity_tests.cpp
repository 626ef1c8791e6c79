// Names, keys and hashes as the scores server reads them from a request.
#include "server/identity.h"

#include "common/online_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Identity, NamesAreShortValidUtf8WithoutControls) {
    const struct {
        std::string name;
        bool good;
    } cases[] = {
        {"Bee", true},
        {"<script>alert(1)</script>", true}, // text, escaped where it is shown
        {"\"'&", true},
        {"\xe2\x80\xae"
         "eeB",
         true},                                                     // a right-to-left override
        {std::string(39, 'x'), true},                               // the longest
        {std::string(40, 'x'), false},                              // a byte too long
        {"\xf0\x9f\x90\x9d\xf0\x9f\x90\x9d\xf0\x9f\x90\x9d", true}, // emoji, 4 bytes each
        {"", false},
        {"   ", false},
        {"Bee\n", false},
        {"B\x7f", false},
        {"B\xc2\x85", false},         // a C1 control
        {"B\xc3", false},             // cut inside a character
        {"B\xc0\xaf", false},         // an overlong '/'
        {"B\xed\xa0\x80", false},     // a surrogate
        {"B\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"B\xff", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(crv::scores::checkPlayerName(c.name, why), c.good) << c.name;
        EXPECT_EQ(why.empty(), c.good) << c.name;
    }
}

TEST(Identity, KeysAre32LowercaseHexadecimalDigits) {
    EXPECT_TRUE(crv::isPlayerKey("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(crv::isPlayerKey("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(crv::isPlayerKey("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(crv::isPlayerKey("0123456789abcdef0123456789abcdeg"));
}

TEST(Identity, Sha256MatchesItsPublishedVectors) {
    EXPECT_EQ(crv::scores::sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(crv::scores::sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(crv::scores::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(crv::scores::sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace
