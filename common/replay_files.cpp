// Reading replay files, checking the ones offered to watch and keeping the best game of a mode.
#include "common/replay_files.h"

#include "common/replay_play.h"

#include <utility>

namespace crv {

namespace {

// The messages need only the two kinds of playfield: any non-zero mode is swinging, as
// bestReplayFileName also treats it.
const char* modeWord(std::int32_t gameMode) {
    return gameMode != 0 ? "swinging" : "static";
}

// Gives a fully read file the same shape checkOfferedReplayFile gives a head, so keepBestReplay
// tests one set of fields. A missing file reads "there is none" instead of the system's words, and
// mode and score stay 0 unless the record decoded.
ReplayFileCheck checkOf(const ReplayFile& file) {
    ReplayFileCheck check;
    check.watchable = file.decoded;
    check.missing = file.missing;
    check.problem = file.missing ? "there is none" : file.problem;
    if (file.decoded) {
        check.gameMode = file.record.start.gameMode;
        check.finalScore = file.record.finalScore;
    }
    return check;
}

} // namespace

ReplayFile readReplayFile(const char* fileName) {
    ReplayFile replay;
    // One byte past the limit is asked for, so an overlong file shows as too large instead of
    // being cut short and then refused by the decoder as damaged.
    FileText file = readFile(fileName, replayFileBytesMax + 1);
    if (file.error != 0) {
        replay.missing = file.missing();
        replay.problem = describeFileError(file.error);
        return replay;
    }
    if (file.text.size() > replayFileBytesMax) {
        replay.problem = "too large for a replay";
        return replay;
    }
    replay.decoded = decodeReplay(file.text, replay.record, replay.problem);
    if (replay.decoded) {
        // The bytes are kept only on success, so keepBestReplay can copy exactly the content that
        // decoded instead of encoding the record again.
        replay.bytes = std::move(file.text);
    }
    return replay;
}

bool readReplayFile(const char* fileName, ReplayRecord& record, std::string& problem) {
    ReplayFile replay = readReplayFile(fileName);
    if (!replay.decoded) {
        problem = std::move(replay.problem);
        return false;
    }
    // The record is moved into only after a full decode, so a failure leaves the caller's record
    // as it was.
    record = std::move(replay.record);
    return true;
}

ReplayFileCheck checkOfferedReplayFile(const char* fileName) {
    ReplayFileCheck check;
    const FileText file = readFile(fileName, replayHeadBytesMax);
    if (file.error != 0) {
        check.missing = file.missing();
        check.problem = check.missing ? "there is none" : describeFileError(file.error);
        return check;
    }
    // Only the head's bytes were read, so the whole file's length comes from file.size, not from
    // the text's length; the same size goes to decodeReplayHead.
    if (file.size > replayFileBytesMax) {
        check.problem = "too large for a replay";
        return check;
    }
    ReplayHead head;
    check.watchable = decodeReplayHead(file.text, file.size, head, check.problem);
    if (check.watchable) {
        check.gameMode = head.start.gameMode;
        check.finalScore = head.finalScore;
    }
    return check;
}

FileStatus keepBestReplay(std::int32_t gameMode, std::int32_t score) {
    const char* bestName = bestReplayFileName(gameMode);
    // The checks run cheapest first: decode, mode, claimed score, cut flag, and only then every
    // turn played again through the rules. Only the first reason found is reported.
    const ReplayFile lastFile = readReplayFile(lastGameReplayFileName);
    const ReplayFileCheck last = checkOf(lastFile);
    std::string why;
    if (!last.watchable) {
        why = last.problem;
    } else if ((last.gameMode != 0) != (gameMode != 0)) {
        why = std::string("it holds a ") + modeWord(last.gameMode) + " game";
    } else if (last.finalScore != score) {
        why = "it holds a game of " + std::to_string(last.finalScore) + " points, not " +
              std::to_string(score);
    } else if (lastFile.record.cut) {
        // A cut record stops before the game ended, so its turns cannot be expected to reach the
        // final score.
        why = "it was cut before the game ended, so its score cannot be checked";
    } else if (const std::int32_t played = replayedScore(lastFile.record); played != score) {
        why =
            "its turns play to " + std::to_string(played) + " points, not " + std::to_string(score);
    }
    if (!why.empty()) {
        printProblem(std::string("Not keeping \"") + lastGameReplayFileName + "\" as the best " +
                     modeWord(gameMode) + " game: " + why);
        // A refusal shows only on standard error; the caller gets the default status, not a write
        // failure.
        return {};
    }
    // The original bytes are written, so the best replay is identical to "lastgame.crr".
    return replaceFile(bestName, lastFile.bytes);
}

} // namespace crv
