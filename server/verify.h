// Whether a submitted replay proves its score: read by the one replay reader and played
// through the rules, turn by turn, as the game played it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace crv::scores {

/// The most turns a submitted replay may have: the two hours a game's record holds at a
/// thousand turns a second, beyond any game a person plays.
constexpr std::uint32_t defaultMaxTurns = 2u * 3600u * 1000u;

/// What playing a submitted replay proved.
struct Verdict {
    /// 0 when the replay proves its score; 400 for a file the replay reader refuses; 422 for a
    /// replay that does not prove the score it claims.
    int status = 0;
    std::string reason;     // words for a person: why it was refused, or "" when accepted
    std::int32_t mode = 1;  // 0 static, 1 swinging (any non-zero recorded mode)
    std::int32_t score = 0; // the score its turns play to, as the game hands it back
    std::string ending;     // "game over" or "quit": how the rules ended it
    std::uint32_t turns = 0;
    /// The final playfield: 180 characters '0' to '6', column after column, row 0 at the top;
    /// a cell marked for removal counts as its colour.
    std::string playfield;
};

/// Checks `bytes` as a replay file and plays it. Accepted only when the reader takes it, it
/// was recorded whole by these rules, has at most `maxTurns` turns, the rules end the game in
/// its last turn (a game over, or a quit confirmed with Y) and its turns give exactly the
/// final score it claims.
Verdict verifyReplay(std::string_view bytes, std::uint32_t maxTurns = defaultMaxTurns);

} // namespace crv::scores
