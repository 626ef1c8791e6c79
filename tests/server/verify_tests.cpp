// The scores server's check of a submitted game: only a whole replay whose turns, played by
// these rules, end the game at exactly the score it claims is accepted.
#include "server/verify.h"

#include "game/rules/turn.h"
#include "server_fixture.h"

#include <gtest/gtest.h>

namespace {

using crv::scores::verifyReplay;

// A replay played to its end is accepted with status 0 and reports its score, mode, ending, turn
// count and final playfield; a quit game is accepted too.
TEST(VerifyReplay, AGamePlayedToItsEndProvesItsScoreModeAndEnding) {
    const std::string finished = crvtest::finishedGameFile();
    const crv::scores::Verdict verdict = verifyReplay(finished);
    ASSERT_EQ(verdict.status, 0) << verdict.reason;
    EXPECT_EQ(verdict.score, 2156);
    EXPECT_EQ(verdict.mode, 1);
    EXPECT_EQ(verdict.ending, "game over");
    EXPECT_EQ(verdict.turns, 2972u);
    ASSERT_EQ(verdict.playfield.size(), 180u);
    // Every one of the 180 cells must be a digit from 0 to 6.
    EXPECT_EQ(verdict.playfield.find_first_not_of("0123456"), std::string::npos);
    // At least one cell is not '0', so the reported field is not blank.
    EXPECT_NE(verdict.playfield.find_first_not_of('0'), std::string::npos);

    const crv::scores::Verdict quit = verifyReplay(crvtest::quitGameFile(3, 0));
    ASSERT_EQ(quit.status, 0) << quit.reason;
    EXPECT_EQ(quit.ending, "quit");
    EXPECT_EQ(quit.mode, 0);
}

// Each case changes the accepted game in one way, or hands over an unreadable file. Readable
// replays that prove nothing get 422; files that cannot be read get 400.
TEST(VerifyReplay, EveryChangeOrUnfinishedGameIsRefusedWithTheReason) {
    const std::string finished = crvtest::finishedGameFile();
    // changed edits each turn, given its index and the turn.
    const auto changed = [&finished](auto change) {
        return crvtest::changedReplay(finished, change);
    };
    // changedHead passes no turn change and edits the whole record instead.
    const auto changedHead = [&finished](auto change) {
        return crvtest::changedReplay(finished, {}, change);
    };
    const struct {
        const char* what;
        std::string file;
        std::uint32_t maxTurns;
        int status;
        const char* reason; // the start of it; a changed game may end early or late, or not
    } cases[] = {
        {"a claimed score one more", changedHead([](crv::ReplayRecord& r) { ++r.finalScore; }),
         crv::scores::defaultMaxTurns, 422, "its turns play to a score of 2156, not the 2157"},
        {"Down held a second longer", changed([](std::uint32_t i, crv::ReplayTurn& t) {
             // Turns 200 to 259, sixty turns, gain Down.
             if (i >= 200 && i < 260) {
                 t.held |= crv::HeldDown;
             }
         }),
         crv::scores::defaultMaxTurns, 422, ""},
        {"a key changed", changed([](std::uint32_t i, crv::ReplayTurn& t) {
             if (i == 40) {
                 // Appends a Left press to turn 40's keys and raises its count.
                 t.keys[t.keyCount++] = crv::KeyLeft;
             }
         }),
         crv::scores::defaultMaxTurns, 422, ""},
        {"one frame time changed", changed([](std::uint32_t i, crv::ReplayTurn& t) {
             if (i == 300) {
                 // Only turn 300's frame time moves, by 7.
                 t.frameTime += 7.0f;
             }
         }),
         crv::scores::defaultMaxTurns, 422, ""},
        {"the game not ended", crvtest::firstTurnsOf(finished, 1000), crv::scores::defaultMaxTurns,
         422, "the game has not ended"},
        {"turns after the end",
         changedHead([](crv::ReplayRecord& r) { crv::recordTurn(r, crvtest::keyTurn({})); }),
         crv::scores::defaultMaxTurns, 422, "turns follow the end of the game"},
        {"a record cut short", changedHead([](crv::ReplayRecord& r) { r.cut = true; }),
         crv::scores::defaultMaxTurns, 422, "its record was cut short"},
        {"other rules",
         changedHead([](crv::ReplayRecord& r) { r.start.rulesRevision = crv::rulesRevision + 1; }),
         crv::scores::defaultMaxTurns, 422, "recorded by another version of the rules"},
        {"more turns than the server plays", finished, 2000, 422,
         "it has 2972 turns, more than the 2000"},
        {"a file cut in half", finished.substr(0, finished.size() / 2),
         crv::scores::defaultMaxTurns, 400, "not a replay Corvanth can read: truncated"},
        {"a foreign file", "\x89PNG\r\n\x1a\n and more", crv::scores::defaultMaxTurns, 400,
         "not a replay Corvanth can read: not a Corvanth replay"},
        {"nothing", "", crv::scores::defaultMaxTurns, 400, "not a replay Corvanth can read"},
    };
    // The "more turns" case passes a limit of 2000, below the game's 2972 turns, so it is refused
    // before any other check shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the "nothing" case may be empty. A builder that returned an empty file would
        // otherwise be refused as unreadable, not for the change its case names.
        ASSERT_FALSE(c.file.empty() && std::string(c.what) != "nothing");
        const crv::scores::Verdict verdict = verifyReplay(c.file, c.maxTurns);
        EXPECT_EQ(verdict.status, c.status);
        // rfind at position 0 tests that the reason starts with the expected text. The empty
        // prefix always matches, so those cases check only the status.
        EXPECT_EQ(verdict.reason.rfind(c.reason, 0), 0u) << verdict.reason;
    }
}

} // namespace
