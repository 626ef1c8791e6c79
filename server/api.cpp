// The scores server's API as plain functions over the store and the replay check.
#include "server/api.h"

#include "common/online_settings.h"
#include "game/rules/game.h"
#include "server/identity.h"
#include "server/verify.h"

namespace crv::scores {

namespace {

/// How long a client should wait before sending again when the store failed.
constexpr const char* storeRetrySeconds = "30";

// Writes the value compactly on one line, keeping non-ASCII text as raw UTF-8 rather than escaping
// it, since ensure_ascii is false.
std::string dumpJson(const nlohmann::json& value) {
    // Names are checked UTF-8 before they are stored; anything else is replaced, never thrown.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ApiResponse jsonResponse(int status, const nlohmann::json& value) {
    ApiResponse response;
    response.status = status;
    response.body = dumpJson(value);
    return response;
}

// Every store failure becomes a 503 whose reason ends with the store's own error text, plus a
// Retry-After of 30 seconds, so clients back off instead of resending at once.
ApiResponse storeFailed(const std::string& error) {
    ApiResponse response = refusal(503, "the scores database failed: " + error);
    response.headers.emplace_back("Retry-After", storeRetrySeconds);
    return response;
}

// The entry's address, shared by the Location header and the replay link: id 42 gives
// "/api/v1/games/42".
std::string gamePath(std::int64_t id) {
    return "/api/v1/games/" + std::to_string(id);
}

} // namespace

ApiResponse refusal(int status, const std::string& reason) {
    return jsonResponse(status, nlohmann::json{{"reason", reason}});
}

// The checks run in a fixed order and the first failure is returned, so a request missing both
// headers is told only about the name.
ApiResponse checkSubmitter(const Submission& submission) {
    if (!submission.hasName) {
        return refusal(400, "the header Corvanth-Name, the name to play under, is missing");
    }
    std::string why;
    if (!checkPlayerName(submission.name, why)) {
        return refusal(400, "Corvanth-Name: " + why);
    }
    if (!submission.hasKey) {
        return refusal(400, "the header Corvanth-Key, the player's key, is missing");
    }
    if (!isPlayerKey(submission.key)) {
        return refusal(400, "Corvanth-Key must be 32 lowercase hexadecimal digits");
    }
    // Status 0 is not an HTTP status but the sign that all checks passed; callers compare against
    // it and must never send this response.
    ApiResponse good;
    good.status = 0;
    return good;
}

// The submitter is checked here too, so a direct caller gets the same 400s; the HTTP route checks
// first only to refuse before taking a place in the verifier queue.
ApiResponse submitGame(ScoreStore& store, const Submission& submission, std::uint32_t maxTurns) {
    ApiResponse checked = checkSubmitter(submission);
    if (checked.status != 0) {
        return checked;
    }
    const Verdict verdict = verifyReplay(submission.replay, maxTurns);
    // Any nonzero verdict status is passed through as the HTTP status, with the verdict's reason
    // as the words.
    if (verdict.status != 0) {
        return refusal(verdict.status, verdict.reason);
    }
    NewGame game;
    game.name = submission.name;
    // The key goes into the new game only as its SHA-256 hex digest; no field of NewGame holds the
    // key itself.
    game.keyHash = sha256Hex(submission.key);
    game.mode = verdict.mode;
    game.score = verdict.score;
    game.date = submission.date;
    game.ending = verdict.ending;
    game.turns = verdict.turns;
    game.playfield = verdict.playfield;
    game.replayHash = sha256Hex(submission.replay);
    // Copied into an owned string because Submission holds only a view of the request body.
    game.replay = std::string(submission.replay);
    AddResult result;
    std::string error;
    if (!store.addGame(game, result, error)) {
        return storeFailed(error);
    }
    // NameTaken becomes a 409, AlreadyStored answers 200 with the earlier entry, and only Added
    // falls through to the 201.
    switch (result.outcome) {
    case AddOutcome::NameTaken:
        return refusal(409, "the name \"" + game.name +
                                "\" belongs to another player; choose another name");
    case AddOutcome::AlreadyStored:
        return jsonResponse(200, entryJson(result.entry));
    case AddOutcome::Added:
        break;
    }
    ApiResponse response = jsonResponse(201, entryJson(result.entry));
    response.headers.emplace_back("Location", gamePath(result.entry.id));
    return response;
}

ApiResponse readTableResponse(ScoreStore& store, const std::string& mode, const std::string* limit,
                              const std::string* offset) {
    std::int32_t modeValue = 1;
    // An unknown mode name is a 404, as if the table's address did not exist, rather than a 400.
    if (!parseModeName(mode, modeValue)) {
        return refusal(404, "no table \"" + mode + "\": the tables are swinging and static");
    }
    std::int64_t limitValue = defaultTableLimit;
    // An absent limit keeps defaultTableLimit; a given one must lie from 1 to maxTableLimit, so
    // "0" and "501" are both refused with 400.
    if (limit != nullptr && !parseCount(*limit, 1, maxTableLimit, limitValue)) {
        return refusal(400, "limit must be a number from 1 to " + std::to_string(maxTableLimit));
    }
    // Far beyond any table, and small enough that no sum with it overflows.
    constexpr std::int64_t maxOffset = 1'000'000'000'000;
    std::int64_t offsetValue = 0;
    if (offset != nullptr && !parseCount(*offset, 0, maxOffset, offsetValue)) {
        return refusal(400, "offset must be a number from 0 up");
    }
    std::vector<GameEntry> rows;
    std::int64_t total = 0;
    std::string error;
    if (!store.readTable(modeValue, limitValue, offsetValue, rows, total, error)) {
        return storeFailed(error);
    }
    nlohmann::json entries = nlohmann::json::array();
    for (const GameEntry& row : rows) {
        entries.push_back(entryJson(row));
    }
    // The limit and offset echoed are the ones used, defaults included, so a client can page on
    // from them.
    return jsonResponse(200, nlohmann::json{{"mode", modeName(modeValue)},
                                            {"total", total},
                                            {"limit", limitValue},
                                            {"offset", offsetValue},
                                            {"entries", entries}});
}

ApiResponse readGameResponse(ScoreStore& store, const std::string& id) {
    std::int64_t idValue = 0;
    GameEntry entry;
    bool found = false;
    std::string error;
    // A malformed id is a 404 with the same words as a missing or hidden game, so the three cases
    // cannot be told apart; "0" and ids of more than 18 digits fail parseCount and land here too.
    if (!parseCount(id, 1, INT64_MAX, idValue)) {
        return refusal(404, "no game " + id);
    }
    if (!store.readGame(idValue, entry, found, error)) {
        return storeFailed(error);
    }
    if (!found || entry.hidden) {
        return refusal(404, "no game " + id);
    }
    return jsonResponse(200, entryJson(entry));
}

ApiResponse readReplayResponse(ScoreStore& store, const std::string& id) {
    std::int64_t idValue = 0;
    ApiResponse response;
    bool hidden = false;
    bool found = false;
    std::string error;
    if (!parseCount(id, 1, INT64_MAX, idValue)) {
        return refusal(404, "no game " + id);
    }
    // The store writes the replay bytes straight into the body, and the status stays at the
    // default 200.
    if (!store.readReplay(idValue, response.body, hidden, found, error)) {
        return storeFailed(error);
    }
    if (!found || hidden) {
        return refusal(404, "no game " + id);
    }
    response.contentType = "application/octet-stream";
    // The id passed parseCount, so it is digits only, but it is used as written: "007" reads game
    // 7 yet names the file corvanth-007.crr.
    response.headers.emplace_back("Content-Disposition",
                                  "attachment; filename=\"corvanth-" + id + ".crr\"");
    return response;
}

nlohmann::json entryJson(const GameEntry& entry) {
    nlohmann::json rows = nlohmann::json::array();
    // A playfield of any other size gives an empty array rather than partial rows.
    if (entry.playfield.size() == static_cast<std::size_t>(cellCount)) {
        for (int row = 0; row < rowCount; ++row) {
            std::string line(columnCount, '0');
            for (int column = 0; column < columnCount; ++column) {
                // The stored playfield runs column by column, so row r of column c sits at c *
                // rowCount + r; this transposes it into one string per row, copying the characters
                // unchanged.
                line[column] = entry.playfield[column * rowCount + row];
            }
            rows.push_back(line);
        }
    }
    return nlohmann::json{{"id", entry.id},
                          {"name", entry.name},
                          {"mode", modeName(entry.mode)},
                          {"score", entry.score},
                          {"rank", entry.rank},
                          {"date", entry.date},
                          {"ending", entry.ending},
                          {"turns", entry.turns},
                          {"playfield", rows},
                          {"replay", gamePath(entry.id) + "/replay"}};
}

bool parseCount(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& value) {
    // At most 18 digits keeps parsed below 10^18, under INT64_MAX, so the accumulation cannot
    // overflow. No sign, space or plus is accepted, but leading zeros pass, so "0050" gives 50.
    if (text.empty() || text.size() > 18) {
        return false;
    }
    std::int64_t parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        parsed = parsed * 10 + (c - '0');
    }
    if (parsed < min || parsed > max) {
        return false;
    }
    // value is written only on success, so a caller's earlier value survives a refusal.
    value = parsed;
    return true;
}

std::string utcDate(std::time_t when) {
    std::tm parts{};
    // gmtime_r fills the caller's struct, so concurrent request threads do not share the static
    // buffer that plain gmtime uses.
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace crv::scores
