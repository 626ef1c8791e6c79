// A replay played again through the rules, as the game played it: for crvsim's check and
// for the front end, which keeps a best game only when its turns give the score it claims.
#pragma once

#include "common/replay.h"
#include "game/rules/game.h"

#include <cstdint>
#include <functional>

namespace crv {

/// The platform as a replay gives it: the arrows held in the turn being played, the end of
/// the game noted; cues go unheard unless a derived class listens.
class ReplayEffects : public GameEffects {
  public:
    bool isKeyHeld(int virtualKey) override;
    void playSound(SoundCue cue) override;
    void destroyWindow() override;

    std::uint8_t held = 0;
    bool windowClosed = false;
};

/// How far a replay went when played.
struct ReplayRun {
    std::uint32_t turnsPlayed = 0;
    bool windowClosed = false; // the rules ended the game; the turns after it are not played
    float score = 0.0f;
};

/// Starts `game` from the record's start as the game program does and plays its turns, the
/// held arrows answered from each turn's bits, until the last turn or until the rules close
/// the window; `afterTurn`, if given, sees the game after each turn with the turns played.
ReplayRun playReplayTurns(const ReplayRecord& record, Game& game, ReplayEffects& effects,
                          const std::function<void(const Game&, std::uint32_t)>& afterTurn = {});

/// The score the record's turns play to, as the game would hand it back.
std::int32_t replayedScore(const ReplayRecord& record);

} // namespace crv
