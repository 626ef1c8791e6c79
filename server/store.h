// The scores server's storage: one small interface, an SQLite file or a PostgreSQL database.
//
// Does: the players' names with the hash of the key that claimed each, every accepted game with
// its replay's bytes, each name's best game of each mode (the tables), hiding an entry without
// deleting it; a numbered schema applied at opening; prepared statements only; every write in
// one transaction. Does not: check a replay (verify.h does) or know HTTP.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crv::scores {

/// The two modes as the API and the page name them: 0 "static", any other "swinging".
const char* modeName(std::int32_t mode);
/// "static" gives 0, "swinging" 1; false for anything else.
bool parseModeName(const std::string& text, std::int32_t& mode);

/// A stored game as the API and the page show it.
struct GameEntry {
    std::int64_t id = 0;
    std::string name;       // UTF-8, at most 39 bytes, no control characters
    std::int32_t mode = 1;  // 0 static, 1 swinging
    std::int32_t score = 0; // as the game handed it back
    /// Its place in its mode's table: 1 + the number of other names' best games that beat it
    /// (a higher score, or the same score earlier). For its name's best game that is the row
    /// it holds; for another game, the row it would hold. 0 for a hidden entry.
    std::int64_t rank = 0;
    std::string date; // when the server accepted it, UTC: "2026-12-13T10:39:21Z"
    bool hidden = false;
    std::string ending;      // how the rules ended it: "game over" or "quit"
    std::uint32_t turns = 0; // loop turns in its replay
    /// The final playfield: 180 characters '0' (empty) to '6' (a colour), column after column,
    /// row 0 at the top, as the rules store it.
    std::string playfield;
};

/// A game the server verified, to be stored.
struct NewGame {
    std::string name;
    std::string keyHash; // the player's key's SHA-256, 64 lowercase hexadecimal digits
    std::int32_t mode = 1;
    std::int32_t score = 0;
    std::string date;
    std::string ending;
    std::uint32_t turns = 0;
    std::string playfield;
    std::string replayHash; // the replay's SHA-256, 64 lowercase hexadecimal digits
    std::string replay;     // the file's bytes as submitted
};

enum class AddOutcome {
    Added,         // a new entry
    AlreadyStored, // these replay bytes were stored before: that entry
    NameTaken,     // the name belongs to another key: nothing stored
};

struct AddResult {
    AddOutcome outcome = AddOutcome::Added;
    GameEntry entry; // with its rank; empty for NameTaken
};

/// A stored game as `verify-all` plays it again.
struct StoredGame {
    std::int64_t id = 0;
    std::string name;
    std::int32_t mode = 1;
    std::int32_t score = 0;
    std::string replay;
};

/// Every call is safe from several threads at once. Each returns false, with the reason in
/// `error`, when the database failed it; "not found" is not a failure.
class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    /// In one transaction: the name is claimed for its key if nobody has it, refused when
    /// another key has it; a replay whose bytes are stored already gives that entry; otherwise
    /// the game is stored, and becomes its name's best of its mode when it beats that (a tie
    /// keeps the earlier game). Two servers on one database never store a name for two keys
    /// nor the same bytes twice.
    virtual bool addGame(const NewGame& game, AddResult& result, std::string& error) = 0;

    /// The best game of each name in the mode, hidden entries left out, ranked: the higher
    /// score first, of equal scores the earlier game. `rows` from rank `offset` + 1, at most
    /// `limit`; `total` the number of ranked rows in the whole table.
    virtual bool readTable(std::int32_t mode, std::int64_t limit, std::int64_t offset,
                           std::vector<GameEntry>& rows, std::int64_t& total,
                           std::string& error) = 0;

    /// One entry by id, with its rank.
    virtual bool readGame(std::int64_t id, GameEntry& entry, bool& found, std::string& error) = 0;

    /// The replay's bytes of an entry, hidden ones too, and whether it is hidden.
    virtual bool readReplay(std::int64_t id, std::string& bytes, bool& hidden, bool& found,
                            std::string& error) = 0;

    /// Takes an entry off the tables or puts it back; its name's best of its mode is chosen
    /// again among the entries not hidden.
    virtual bool setHidden(std::int64_t id, bool hidden, bool& found, std::string& error) = 0;

    /// Every stored game in the order of their ids, a few at a time so that a large database
    /// is never held in memory at once; stops early when `visit` returns false.
    virtual bool forEachGame(const std::function<bool(const StoredGame&)>& visit,
                             std::string& error) = 0;
};

/// Opens, creating where needed, the store `location` names: "sqlite:PATH" (its directories
/// made, mode 0700) or a PostgreSQL connection URI ("postgresql://..." or "postgres://...");
/// brings its schema to the newest version. Null, with the reason in `error`, when it cannot.
std::unique_ptr<ScoreStore> openScoreStore(const std::string& location, std::string& error);

} // namespace crv::scores
