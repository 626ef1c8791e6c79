// Whether a submitted replay proves its score: read and played through the rules.
#include "server/verify.h"

#include "common/game_result.h"
#include "common/replay.h"
#include "common/replay_play.h"
#include "game/rules/game.h"

#include <cstdlib>

namespace crv::scores {

namespace {

// Only status and reason are set; the other fields keep their defaults (mode 1, score 0, empty
// ending and playfield), which a refused verdict's caller is not meant to use.
Verdict refused(int status, std::string reason) {
    Verdict verdict;
    verdict.status = status;
    verdict.reason = std::move(reason);
    return verdict;
}

// Takes each cell's absolute value, so a cell holding the negative of a colour reads as that
// colour (-3 gives '3'); 0 and any value above colorCount give '0'.
std::string finalPlayfield(const Playfield& playfield) {
    std::string cells(cellCount, '0');
    for (int i = 0; i < cellCount; ++i) {
        const int value = std::abs(playfield.cells[i]);
        cells[i] = static_cast<char>('0' + (value <= colorCount ? value : 0));
    }
    return cells;
}

} // namespace

Verdict verifyReplay(std::string_view bytes, std::uint32_t maxTurns) {
    // The head first: a replay refused for its length or its rules costs no unpacking.
    ReplayHead head;
    std::string error;
    // Only the head is decoded here, so the rules revision, the cut flag and the turn count are
    // checked before the whole replay is unpacked.
    if (!decodeReplayHead(bytes, bytes.size(), head, error)) {
        return refused(400, "not a replay Corvanth can read: " + error);
    }
    if (head.start.rulesRevision != rulesRevision) {
        return refused(422, "recorded by another version of the rules (revision " +
                                std::to_string(head.start.rulesRevision) +
                                "); this server plays revision " + std::to_string(rulesRevision));
    }
    if (head.cut) {
        return refused(422, "its record was cut short before the game ended");
    }
    if (head.turnCount > maxTurns) {
        return refused(422, "it has " + std::to_string(head.turnCount) + " turns, more than the " +
                                std::to_string(maxTurns) + " this server plays");
    }
    ReplayRecord record;
    if (!decodeReplay(bytes, record, error)) {
        return refused(400, "not a replay Corvanth can read: " + error);
    }

    Game game;
    ReplayEffects effects;
    bool gameOverSeen = false;
    // The callback runs after each played turn and latches the flag, so a game over seen on any
    // turn marks the ending as "game over", even if later turns clear the state.
    const ReplayRun run =
        playReplayTurns(record, game, effects, [&gameOverSeen](const Game& played, std::uint32_t) {
            gameOverSeen = gameOverSeen || (played.gameState & GameOver) != 0;
        });
    if (!run.windowClosed) {
        return refused(422, "the game has not ended: its turns stop while it is still played");
    }
    // Playing stops once the window closes, so fewer turns played than recorded means the record
    // holds turns after that point.
    if (run.turnsPlayed != record.turnCount) {
        return refused(422, "turns follow the end of the game");
    }
    const std::int32_t score = handBackScore(run.score);
    if (score != record.finalScore) {
        return refused(422, "its turns play to a score of " + std::to_string(score) + ", not the " +
                                std::to_string(record.finalScore) + " it claims");
    }
    Verdict verdict;
    // Any non-zero recorded mode becomes 1, as in 0 static and 2 swinging.
    verdict.mode = record.start.gameMode != 0 ? 1 : 0;
    verdict.score = score;
    verdict.ending = gameOverSeen ? "game over" : "quit";
    verdict.turns = record.turnCount;
    verdict.playfield = finalPlayfield(game.playfield);
    return verdict;
}

} // namespace crv::scores
