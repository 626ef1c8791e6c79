// Games for the scores server's tests: real games played through the rules and recorded as the
// game program records them, whole or changed.
#pragma once

#include "../tools/recorded_game.h"
#include "common/replay.h"
#include "game/rules/game.h"

#include <functional>
#include <memory>
#include <string>

namespace crvtest {

/// A game the scripted player plays to its game over (seed 8: 2,972 turns, score 2156), as
/// the replay file the game would write.
inline std::string finishedGameFile(std::uint32_t seed = 8, std::int32_t mode = 1) {
    auto recorded = std::make_unique<RecordedGame>();
    startRecordedGame(*recorded, {seed, mode, 1, 10000.0f}, 1 << 20);
    playPlayersGame(*recorded, seed, 6000, 900);
    return crv::encodeReplay(recorded->record);
}

/// A short game ended at once by Escape and Y, as a quick game to send many of: `seed` makes
/// each one's bytes its own.
/// With `held` the arrows held through its turns (Down scores as the piece falls) and
/// `frameTime` each turn's.
inline std::string quitGameFile(std::uint32_t seed, std::int32_t mode = 1, int turns = 20,
                                std::uint8_t held = 0, float frameTime = 1.0f) {
    auto recorded = std::make_unique<RecordedGame>();
    startRecordedGame(*recorded, {seed, mode, 1, 10000.0f},
                      static_cast<std::size_t>(turns) * crv::replayTurnBytes + (1 << 16));
    for (int i = 0; i < turns; ++i) {
        crv::ReplayTurn turn = keyTurn({}, frameTime);
        turn.held = held;
        playAndRecord(*recorded, turn);
    }
    playAndRecord(*recorded, keyTurn({crv::KeyEscape}));
    playAndRecord(*recorded, keyTurn({crv::KeyY}));
    for (int i = 0; i < 10 && !recorded->effects.windowClosed; ++i) {
        playAndRecord(*recorded, keyTurn({}));
    }
    return crv::encodeReplay(recorded->record);
}

/// The replay `file` with its turns copied through `change` (turn index, turn) and its head
/// through `changeHead`, written again.
inline std::string changedReplay(const std::string& file,
                                 const std::function<void(std::uint32_t, crv::ReplayTurn&)>& change,
                                 const std::function<void(crv::ReplayRecord&)>& changeHead = {}) {
    crv::ReplayRecord original;
    std::string error;
    if (!crv::decodeReplay(file, original, error)) {
        return {};
    }
    crv::ReplayRecord changed;
    crv::reserveReplay(changed, original.start, original.used + 4096);
    std::size_t offset = 0;
    crv::ReplayTurn turn;
    for (std::uint32_t i = 0; crv::nextReplayTurn(original, offset, turn); ++i) {
        if (change) {
            change(i, turn);
        }
        crv::recordTurn(changed, turn);
    }
    changed.finalScore = original.finalScore;
    changed.cut = original.cut;
    if (changeHead) {
        changeHead(changed);
    }
    return crv::encodeReplay(changed);
}

/// The replay `file` cut to its first `turns` turns, as a game still being played.
inline std::string firstTurnsOf(const std::string& file, std::uint32_t turns) {
    return changedReplay(file, {}, [turns](crv::ReplayRecord& r) {
        std::size_t offset = 0;
        crv::ReplayTurn turn;
        for (std::uint32_t i = 0; i < turns && crv::nextReplayTurn(r, offset, turn); ++i) {
        }
        r.used = offset;
        r.turnCount = turns;
    });
}

} // namespace crvtest
