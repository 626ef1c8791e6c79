// The scores server's API as plain functions: a request's parts in, a response out, so that
// tests call them without a socket. The HTTP layer (http_server.h) maps routes onto them.
#pragma once

#include "server/store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace crv::scores {

/// The rows a table read gives when the client names no limit, and the most it may ask for.
constexpr std::int64_t defaultTableLimit = 50;
constexpr std::int64_t maxTableLimit = 500;

struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

/// A game sent to `POST /api/v1/games`: the replay file as the body, the name in
/// "Corvanth-Name" (percent-encoded UTF-8 as the client sends it, decoded by the HTTP layer as
/// it reads headers), the key in "Corvanth-Key".
struct Submission {
    std::string_view replay;
    bool hasName = false;
    std::string name;
    bool hasKey = false;
    std::string key;
    std::string date; // when it arrived, as utcDate gives it
};

/// An answer refusing a request: `status` with {"reason": reason}.
ApiResponse refusal(int status, const std::string& reason);

/// The name and key of a submission, checked; an empty response's status 0 when they are
/// good, else the 400 that says what is wrong. Cheap: done before a game is played.
ApiResponse checkSubmitter(const Submission& submission);

/// The whole submission: the submitter checked, the replay played (at most `maxTurns`
/// turns), the game stored. 201 with the entry, 200 with the entry stored before for the
/// same bytes, 400 for a bad name, key or file, 422 for a game that does not prove its score,
/// 409 for a name another key has, 503 when the store failed.
ApiResponse submitGame(ScoreStore& store, const Submission& submission, std::uint32_t maxTurns);

/// `GET /api/v1/tables/{mode}?limit=&offset=`: the mode's table, ranked.
ApiResponse readTableResponse(ScoreStore& store, const std::string& mode, const std::string* limit,
                              const std::string* offset);

/// `GET /api/v1/games/{id}`: one entry; 404 for none, or one that is hidden.
ApiResponse readGameResponse(ScoreStore& store, const std::string& id);

/// `GET /api/v1/games/{id}/replay`: its replay file, named for download.
ApiResponse readReplayResponse(ScoreStore& store, const std::string& id);

/// An entry as the API gives it: id, name, mode, score, rank, date, ending, turns, its
/// final playfield as 18 rows of 10 digits from the top (0 empty, 1 to 6 a colour) and its
/// replay's address.
nlohmann::json entryJson(const GameEntry& entry);

/// `text` as a decimal number within min..max; false for anything else.
bool parseCount(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& value);

/// UTC as ISO 8601 to the second: "2026-12-13T10:39:21Z".
std::string utcDate(std::time_t when);

} // namespace crv::scores
