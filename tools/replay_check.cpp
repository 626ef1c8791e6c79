// crvsim --replay: a replay file played headless through the rules, its state printed.
#include "tools/replay_check.h"

#include "common/game_result.h"
#include "common/replay_files.h"
#include "data/assets.h"
#include "tools/simulator.h"

#include <ostream>
#include <vector>

namespace crv {

namespace {

/// The platform as a replay gives it, the cues and the window's end listed.
class ReplayCheckEffects final : public ReplayEffects {
  public:
    // soundCueFiles gives each cue its name, which is the word that dumpState prints in the events
    // line.
    void playSound(SoundCue cue) override { events.emplace_back(soundCueFiles[cue]); }
    // DESTROY is recorded first, and then the base class's own handling of the window's end still
    // runs.
    void destroyWindow() override {
        events.emplace_back("DESTROY");
        ReplayEffects::destroyWindow();
    }

    std::vector<std::string> events;
};

void printCannotCheck(std::ostream& err, const std::string& name, const std::string& reason) {
    err << "crvsim: cannot check \"" << name << "\": " << reason << '\n';
}

/// The record played and its claims checked, for simCheckReplay and simCheckReplayFile.
int checkRecord(const std::string& name, const ReplayRecord& record, std::uint32_t blockEvery,
                std::ostream& out, std::ostream& err) {
    // The record is played before any claim is checked, so out holds the state even for status 1
    // or a cut record.
    const ReplayRun run = playReplay(record, blockEvery, out);
    // out is flushed before anything is written to err, so the messages follow the state when both
    // streams go to one terminal.
    out.flush();
    // For example, 404 recorded turns with the window closed at turn 402 reports "the 2 turns
    // after it".
    if (run.turnsPlayed < record.turnCount) {
        err << "crvsim: \"" << name << "\": the game ended at turn " << run.turnsPlayed << "; the "
            << record.turnCount - run.turnsPlayed << " turns after it were not played\n";
    }
    // A cut record returns before the score comparison, since its claimed score belongs to turns
    // the file does not hold.
    if (record.cut) {
        err << "crvsim: \"" << name << "\" was cut after " << record.turnCount
            << " turns: the game went on unrecorded, so this is not its end\n";
        return 0;
    }
    const std::int32_t score = handBackScore(run.score);
    // The played score is compared as the integer handBackScore gives, the same type as
    // record.finalScore.
    if (score != record.finalScore) {
        err << "crvsim: \"" << name << "\" claims a final score of " << record.finalScore
            << ", but its turns give " << score << '\n';
        return 1;
    }
    return 0;
}

} // namespace

ReplayRun playReplay(const ReplayRecord& record, std::uint32_t blockEvery, std::ostream& out) {
    Game game;
    ReplayCheckEffects effects;
    const ReplayRun run =
        playReplayTurns(record, game, effects, [&](const Game& played, std::uint32_t turns) {
            // A block that would land on the last turn, or on the turn the window closed, is left
            // to the final block. That way it is not printed twice, and the first printing does
            // not empty the events list. For example, with 225 and 450 turns the headers are "turn
            // 225" and "final turn 450".
            const bool last = effects.windowClosed || turns == record.turnCount;
            if (blockEvery != 0 && !last && turns % blockEvery == 0) {
                out << "turn " << turns << '\n';
                dumpState(played, effects.events, out);
            }
        });
    // The header only appears with --turns, so plain output is a single block, just as dump prints
    // it.
    if (blockEvery != 0) {
        out << "final turn " << run.turnsPlayed << '\n';
    }
    // playReplayTurns played into game, so this is the state after the last turn it played.
    dumpState(game, effects.events, out);
    return run;
}

int simCheckReplay(const std::string& name, std::string_view content, std::uint32_t blockEvery,
                   std::ostream& out, std::ostream& err) {
    ReplayRecord record;
    std::string problem;
    // A record that does not decode prints nothing on out, only the reason on err.
    if (!decodeReplay(content, record, problem)) {
        printCannotCheck(err, name, problem);
        return 2;
    }
    return checkRecord(name, record, blockEvery, out, err);
}

int simCheckReplayFile(const std::string& name, std::uint32_t blockEvery, std::ostream& out,
                       std::ostream& err) {
    ReplayRecord record;
    std::string problem;
    if (!readReplayFile(name.c_str(), record, problem)) {
        printCannotCheck(err, name, problem);
        return 2;
    }
    return checkRecord(name, record, blockEvery, out, err);
}

} // namespace crv
