// A replay played again through the rules, as the game played it.
#include "common/replay_play.h"

#include "common/game_result.h"
#include "game/rules/start.h"
#include "game/rules/turn.h"

namespace crv {

bool ReplayEffects::isKeyHeld(int virtualKey) {
    // The current turn's recorded arrow bits answer the rules' held-key queries; held is set by
    // playReplayTurns before each turn.
    return (heldBitOf(virtualKey) & held) != 0;
}

void ReplayEffects::playSound(SoundCue) {}

void ReplayEffects::destroyWindow() {
    windowClosed = true;
}

ReplayRun playReplayTurns(const ReplayRecord& record, Game& game, ReplayEffects& effects,
                          const std::function<void(const Game&, std::uint32_t)>& afterTurn) {
    // Attached before startGame, so every platform call the rules make from the start on reaches
    // these effects.
    game.effects = &effects;
    startGame(game, {record.start.bestScore, record.start.soundOn, record.start.seed});

    ReplayRun run;
    std::size_t offset = 0;
    ReplayTurn turn;
    // destroyWindow is how the rules end the game, so the flag is checked before each turn and any
    // turns recorded after it are not played.
    while (!effects.windowClosed && nextReplayTurn(record, offset, turn)) {
        effects.held = turn.held;
        playTurn(game, turn.keys, turn.keyCount, turn.frameTime);
        ++run.turnsPlayed;
        if (afterTurn) {
            afterTurn(game, run.turnsPlayed);
        }
    }
    run.windowClosed = effects.windowClosed;
    run.score = game.score;
    return run;
}

std::int32_t replayedScore(const ReplayRecord& record) {
    Game game;
    ReplayEffects effects;
    // A fresh game and effects each call, and the float score goes through handBackScore so it
    // compares directly with finalScore.
    return handBackScore(playReplayTurns(record, game, effects).score);
}

} // namespace crv
