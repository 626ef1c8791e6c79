// The store written once over either database: opening by location, the numbered schema,
// claims, adds, tables and ranks, hiding, and reading every game in batches.
//
// Sections: mode names; the statements; opening a location; the store; migrations; adds;
// reads; hiding.
#include "server/store.h"

#include "server/store_sql.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

namespace crv::scores {

// ---- Mode names ----

const char* modeName(std::int32_t mode) {
    return mode == 0 ? "static" : "swinging";
}

bool parseModeName(const std::string& text, std::int32_t& mode) {
    if (text == "static" || text == "swinging") {
        mode = text == "static" ? 0 : 1;
        return true;
    }
    return false;
}

namespace {

using namespace statements;

// ---- The statements ----
// Tables: players (a name and the hash of the key that claimed it), games (every accepted
// game, hidden or not), best (each name's best game not hidden of each mode: the rows of the
// tables) and table_sizes (how many rows each mode's table has, kept beside best so that a
// table's total needs no count over a million rows).

constexpr const char* createVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY)";
constexpr const char* selectVersion = "SELECT coalesce(max(version), 0) FROM schema_version";
constexpr const char* insertVersion = "INSERT INTO schema_version (version) VALUES ($1)";

constexpr const char* commitTransaction = "COMMIT";
constexpr const char* rollbackTransaction = "ROLLBACK";

constexpr const char* selectByReplayHash = "SELECT id FROM games WHERE replay_hash = $1";

// The entry's columns in the order entryFromRow reads them, in both of these.
constexpr const char* selectEntry =
    "SELECT id, name, mode, score, received, hidden, ending, turns, playfield "
    "FROM games WHERE id = $1";
/// The page is cut from the index by rank alone, so that rows skipped by the offset are never
/// joined to their games.
constexpr const char* selectTableRows =
    "SELECT g.id, g.name, g.mode, g.score, g.received, g.hidden, g.ending, g.turns, "
    "g.playfield FROM (SELECT game_id, score FROM best WHERE mode = $1 "
    "ORDER BY score DESC, game_id LIMIT $2 OFFSET $3) b JOIN games g ON g.id = b.game_id "
    "ORDER BY b.score DESC, b.game_id";
constexpr const char* selectTableSize = "SELECT entries FROM table_sizes WHERE mode = $1";
/// The rows ahead of a game of score $2 and id $3: two ranges of the index on (mode, score
/// DESC, game_id), which one OR would make a scan of the whole mode. Counted from the index
/// alone; the game's own name's row, when it is ahead, is taken off afterwards.
constexpr const char* countRowsAhead =
    "SELECT (SELECT count(*) FROM best WHERE mode = $1 AND score > $2) + "
    "(SELECT count(*) FROM best WHERE mode = $1 AND score = $2 AND game_id < $3)";

constexpr const char* deleteBest = "DELETE FROM best WHERE mode = $1 AND name = $2";

constexpr const char* selectGameOwner = "SELECT name, mode FROM games WHERE id = $1";
constexpr const char* updateHidden = "UPDATE games SET hidden = $2 WHERE id = $1";
constexpr const char* selectReplay = "SELECT replay, hidden FROM games WHERE id = $1";
constexpr const char* selectGamesAfter =
    "SELECT id, name, mode, score, replay FROM games WHERE id > $1 ORDER BY id LIMIT $2";

/// Games read at a time by forEachGame: replays are kilobytes, so a hundred keep memory small
/// and the round trips few.
constexpr std::int64_t gamesPerBatch = 100;

std::int64_t integerOf(const std::string& value) {
    std::int64_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

GameEntry entryFromRow(const std::vector<std::string>& row) {
    GameEntry entry;
    entry.id = integerOf(row[0]);
    entry.name = row[1];
    entry.mode = static_cast<std::int32_t>(integerOf(row[2]));
    entry.score = static_cast<std::int32_t>(integerOf(row[3]));
    entry.date = row[4];
    entry.hidden = integerOf(row[5]) != 0;
    entry.ending = row[6];
    entry.turns = static_cast<std::uint32_t>(integerOf(row[7]));
    entry.playfield = row[8];
    return entry;
}

// ---- Opening a location ----

constexpr const char* sqlitePrefix = "sqlite:";
constexpr const char* postgresPrefixes[] = {"postgresql://", "postgres://"};

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

/// Makes the directories above `path` that are missing, each private to this user; the ones
/// there already are left as they are.
bool makeParentDirectories(const std::string& path, std::string& error) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string directory = path.substr(0, slash);
        if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the directory " + directory + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// ---- The store ----

/// A transaction rolled back unless committed, so that every early return leaves nothing
/// half done.
class Transaction {
  public:
    explicit Transaction(SqlConnection& db) : db_(db) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (open_) {
            SqlRows rows;
            std::string ignored;
            db_.run(rollbackTransaction, {}, rows, ignored);
        }
    }

    bool begin(const char* sql, std::string& error) {
        SqlRows rows;
        open_ = db_.run(sql, {}, rows, error);
        return open_;
    }

    /// A commit that failed (SQLite's can) is still rolled back.
    bool commit(std::string& error) {
        SqlRows rows;
        open_ = !db_.run(commitTransaction, {}, rows, error);
        return !open_;
    }

  private:
    SqlConnection& db_;
    bool open_ = false;
};

class SqlScoreStore final : public ScoreStore {
  public:
    SqlScoreStore(std::unique_ptr<SqlConnection> connection,
                  std::vector<std::unique_ptr<SqlConnection>> readConnections)
        : db_(std::move(connection)), readers_(readConnections.size()) {
        for (std::size_t i = 0; i < readers_.size(); ++i) {
            readers_[i].db = std::move(readConnections[i]);
        }
    }

    bool migrate(const std::vector<Migration>& migrations, std::string& error);

    bool addGame(const NewGame& game, AddResult& result, std::string& error) override;
    bool readTable(std::int32_t mode, std::int64_t limit, std::int64_t offset,
                   std::vector<GameEntry>& rows, std::int64_t& total, std::string& error) override;
    bool readGame(std::int64_t id, GameEntry& entry, bool& found, std::string& error) override;
    bool readReplay(std::int64_t id, std::string& bytes, bool& hidden, bool& found,
                    std::string& error) override;
    bool setHidden(std::int64_t id, bool hidden, bool& found, std::string& error) override;
    bool forEachGame(const std::function<bool(const StoredGame&)>& visit,
                     std::string& error) override;

  private:
    bool run(const char* sql, const std::vector<SqlParam>& params, SqlRows& rows,
             std::string& error) {
        return db_->run(sql, params, rows, error);
    }
    bool chooseBest(const std::string& name, std::int32_t mode, std::string& error);

    /// A connection for reading, held for the caller: a free one of the readers where there
    /// are any, so that no read waits for a write or for a long count (WAL and PostgreSQL let
    /// them all run at once); the writing one where there are none.
    struct Reading {
        std::unique_lock<std::mutex> lock;
        SqlConnection& db;
    };
    Reading reading() {
        if (readers_.empty()) {
            return {std::unique_lock<std::mutex>(mutex_), *db_};
        }
        for (Reader& reader : readers_) {
            std::unique_lock<std::mutex> lock(reader.mutex, std::try_to_lock);
            if (lock.owns_lock()) {
                return {std::move(lock), *reader.db};
            }
        }
        Reader& next = readers_[nextReader_++ % readers_.size()];
        return {std::unique_lock<std::mutex>(next.mutex), *next.db};
    }

    struct Reader {
        std::mutex mutex;
        std::unique_ptr<SqlConnection> db;
    };

    std::mutex mutex_; // the writing connection's
    std::unique_ptr<SqlConnection> db_;
    std::vector<Reader> readers_;
    std::atomic<std::size_t> nextReader_{0};
};

/// One entry by id on `db`, with its rank.
bool readEntry(SqlConnection& db, std::int64_t id, GameEntry& entry, bool& found,
               std::string& error);

// ---- Migrations ----

bool SqlScoreStore::migrate(const std::vector<Migration>& migrations, std::string& error) {
    const SqlDialect& dialect = db_->dialect();
    const auto newest = static_cast<std::int64_t>(migrations.size());
    for (;;) {
        Transaction transaction(*db_);
        SqlRows rows;
        if (!transaction.begin(dialect.beginWrite, error) ||
            (dialect.lockSchema != nullptr && !run(dialect.lockSchema, {}, rows, error)) ||
            !run(createVersionTable, {}, rows, error) || !run(selectVersion, {}, rows, error)) {
            return false;
        }
        const std::int64_t version = rows.empty() ? 0 : integerOf(rows[0][0]);
        if (version > newest) {
            error = "the database's schema is version " + std::to_string(version) +
                    ", newer than this program's " + std::to_string(newest) +
                    ": run a newer crvscores on it";
            return false;
        }
        if (version == newest) {
            return transaction.commit(error);
        }
        for (const char* statement : migrations[static_cast<std::size_t>(version)]) {
            if (!run(statement, {}, rows, error)) {
                error = "schema version " + std::to_string(version + 1) + ": " + error;
                return false;
            }
        }
        if (!run(insertVersion, {sqlInteger(version + 1)}, rows, error) ||
            !transaction.commit(error)) {
            return false;
        }
    }
}

// ---- Adds ----

bool SqlScoreStore::addGame(const NewGame& game, AddResult& result, std::string& error) {
    AddOutcome outcome = AddOutcome::Added;
    std::int64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Transaction transaction(*db_);
        SqlRows rows;
        if (!transaction.begin(db_->dialect().beginWrite, error) ||
            !run(claimName, {sqlText(game.name), sqlText(game.keyHash), sqlText(game.date)}, rows,
                 error) ||
            !run(db_->dialect().lockPlayer, {sqlText(game.name)}, rows, error)) {
            return false;
        }
        if (rows.empty()) {
            error = "the player just claimed is missing";
            return false;
        }
        if (rows[0][0] != game.keyHash) {
            result = AddResult{AddOutcome::NameTaken, GameEntry{}};
            return true;
        }
        if (!run(insertGame,
                 {sqlText(game.name), sqlInteger(game.mode), sqlInteger(game.score),
                  sqlText(game.date), sqlText(game.ending), sqlInteger(game.turns),
                  sqlText(game.playfield), sqlText(game.replayHash), sqlBytes(game.replay)},
                 rows, error)) {
            return false;
        }
        if (rows.empty()) {
            // Stored before: that entry, and this transaction (a new claim with it) undone.
            outcome = AddOutcome::AlreadyStored;
            if (!run(selectByReplayHash, {sqlText(game.replayHash)}, rows, error)) {
                return false;
            }
            id = rows.empty() ? 0 : integerOf(rows[0][0]);
        } else {
            id = integerOf(rows[0][0]);
            if (!chooseBest(game.name, game.mode, error) || !transaction.commit(error)) {
                return false;
            }
        }
    }
    // Ranked after the commit: counting the rows ahead takes a while in a large table, and
    // neither the player's row, the database's write lock nor the writing connection is held
    // for it.
    GameEntry entry;
    bool found = false;
    Reading read = reading();
    Transaction snapshot(read.db);
    if (!snapshot.begin(read.db.dialect().beginRead, error) ||
        !readEntry(read.db, id, entry, found, error) || !snapshot.commit(error)) {
        return false;
    }
    if (!found) {
        error = "the game stored is missing";
        return false;
    }
    result = AddResult{outcome, entry};
    return true;
}

/// Makes the name's best game of the mode among those not hidden its row of the table, or
/// takes the row away when there is none; the table's size follows.
bool SqlScoreStore::chooseBest(const std::string& name, std::int32_t mode, std::string& error) {
    SqlRows before;
    SqlRows candidate;
    SqlRows rows;
    if (!run(selectBest, {sqlInteger(mode), sqlText(name)}, before, error) ||
        !run(selectBestCandidate, {sqlText(name), sqlInteger(mode)}, candidate, error)) {
        return false;
    }
    if (candidate.empty()) {
        return before.empty() ||
               (run(deleteBest, {sqlInteger(mode), sqlText(name)}, rows, error) &&
                run(changeTableSize, {sqlInteger(mode), sqlInteger(-1)}, rows, error));
    }
    const std::int64_t id = integerOf(candidate[0][0]);
    const std::int64_t score = integerOf(candidate[0][1]);
    if (before.empty()) {
        return run(insertBest, {sqlInteger(mode), sqlText(name), sqlInteger(id), sqlInteger(score)},
                   rows, error) &&
               run(changeTableSize, {sqlInteger(mode), sqlInteger(1)}, rows, error);
    }
    return integerOf(before[0][0]) == id ||
           run(updateBest, {sqlInteger(mode), sqlText(name), sqlInteger(id), sqlInteger(score)},
               rows, error);
}

// ---- Reads ----

bool readEntry(SqlConnection& db, std::int64_t id, GameEntry& entry, bool& found,
               std::string& error) {
    SqlRows rows;
    if (!db.run(selectEntry, {sqlInteger(id)}, rows, error)) {
        return false;
    }
    found = !rows.empty();
    if (!found) {
        return true;
    }
    entry = entryFromRow(rows[0]);
    entry.rank = 0;
    if (entry.hidden) {
        return true;
    }
    SqlRows best;
    if (!db.run(countRowsAhead,
                {sqlInteger(entry.mode), sqlInteger(entry.score), sqlInteger(entry.id)}, rows,
                error) ||
        !db.run(selectBest, {sqlInteger(entry.mode), sqlText(entry.name)}, best, error)) {
        return false;
    }
    // A game that is not its name's best has that best ahead of it, among the rows counted.
    const bool ownRowAhead = !best.empty() && integerOf(best[0][0]) != entry.id;
    entry.rank = 1 + (rows.empty() ? 0 : integerOf(rows[0][0])) - (ownRowAhead ? 1 : 0);
    return true;
}

bool SqlScoreStore::readTable(std::int32_t mode, std::int64_t limit, std::int64_t offset,
                              std::vector<GameEntry>& rows, std::int64_t& total,
                              std::string& error) {
    // SQLite reads a negative limit as none at all.
    limit = std::max<std::int64_t>(limit, 0);
    offset = std::max<std::int64_t>(offset, 0);
    Reading read = reading();
    Transaction transaction(read.db);
    SqlRows found;
    SqlRows size;
    if (!transaction.begin(read.db.dialect().beginRead, error) ||
        !read.db.run(selectTableRows, {sqlInteger(mode), sqlInteger(limit), sqlInteger(offset)},
                     found, error) ||
        !read.db.run(selectTableSize, {sqlInteger(mode)}, size, error) ||
        !transaction.commit(error)) {
        return false;
    }
    rows.clear();
    for (const auto& row : found) {
        rows.push_back(entryFromRow(row));
        // One row per name, in the order of rank: the place is the rank.
        rows.back().rank = offset + static_cast<std::int64_t>(rows.size());
    }
    total = size.empty() ? 0 : integerOf(size[0][0]);
    return true;
}

bool SqlScoreStore::readGame(std::int64_t id, GameEntry& entry, bool& found, std::string& error) {
    Reading read = reading();
    Transaction transaction(read.db);
    return transaction.begin(read.db.dialect().beginRead, error) &&
           readEntry(read.db, id, entry, found, error) && transaction.commit(error);
}

bool SqlScoreStore::readReplay(std::int64_t id, std::string& bytes, bool& hidden, bool& found,
                               std::string& error) {
    Reading read = reading();
    SqlRows rows;
    if (!read.db.run(selectReplay, {sqlInteger(id)}, rows, error)) {
        return false;
    }
    found = !rows.empty();
    if (found) {
        bytes = std::move(rows[0][0]);
        hidden = integerOf(rows[0][1]) != 0;
    }
    return true;
}

bool SqlScoreStore::forEachGame(const std::function<bool(const StoredGame&)>& visit,
                                std::string& error) {
    std::int64_t last = 0;
    for (;;) {
        SqlRows rows;
        {
            // Not held while visiting: the other threads go on, and `visit` may use the store.
            Reading read = reading();
            if (!read.db.run(selectGamesAfter, {sqlInteger(last), sqlInteger(gamesPerBatch)}, rows,
                             error)) {
                return false;
            }
        }
        for (auto& row : rows) {
            StoredGame game;
            game.id = integerOf(row[0]);
            game.name = std::move(row[1]);
            game.mode = static_cast<std::int32_t>(integerOf(row[2]));
            game.score = static_cast<std::int32_t>(integerOf(row[3]));
            game.replay = std::move(row[4]);
            last = game.id;
            if (!visit(game)) {
                return true;
            }
        }
        if (static_cast<std::int64_t>(rows.size()) < gamesPerBatch) {
            return true;
        }
    }
}

// ---- Hiding ----

bool SqlScoreStore::setHidden(std::int64_t id, bool hidden, bool& found, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    Transaction transaction(*db_);
    SqlRows owner;
    SqlRows rows;
    if (!transaction.begin(db_->dialect().beginWrite, error) ||
        !run(selectGameOwner, {sqlInteger(id)}, owner, error)) {
        return false;
    }
    found = !owner.empty();
    if (!found) {
        return true;
    }
    const std::string& name = owner[0][0];
    const auto mode = static_cast<std::int32_t>(integerOf(owner[0][1]));
    // The player's row first, as an add takes it, so that the two never choose a best at once.
    return run(db_->dialect().lockPlayer, {sqlText(name)}, rows, error) &&
           run(updateHidden, {sqlInteger(id), sqlInteger(hidden ? 1 : 0)}, rows, error) &&
           chooseBest(name, mode, error) && transaction.commit(error);
}

} // namespace

std::unique_ptr<SqlConnection> connectSql(const std::string& location, std::string& error) {
    if (startsWith(location, sqlitePrefix)) {
        const std::string path = location.substr(std::strlen(sqlitePrefix));
        if (path.empty()) {
            error = "\"sqlite:\" names no file: give \"sqlite:PATH\"";
            return nullptr;
        }
        if (!makeParentDirectories(path, error)) {
            return nullptr;
        }
        return connectSqlite(path, error);
    }
    for (const char* prefix : postgresPrefixes) {
        if (startsWith(location, prefix)) {
            return connectPostgres(location, error);
        }
    }
    // The location itself is not repeated: a mistyped URI may hold a password.
    error = "the store is neither \"sqlite:PATH\" nor a PostgreSQL URI (\"postgresql://...\" "
            "or \"postgres://...\")";
    return nullptr;
}

std::unique_ptr<ScoreStore> openSqlStore(std::unique_ptr<SqlConnection> connection,
                                         const std::vector<Migration>& migrations,
                                         std::string& error,
                                         std::vector<std::unique_ptr<SqlConnection>> readers) {
    auto store = std::make_unique<SqlScoreStore>(std::move(connection), std::move(readers));
    if (!store->migrate(migrations, error)) {
        return nullptr;
    }
    return store;
}

std::unique_ptr<ScoreStore> openScoreStore(const std::string& location, std::string& error) {
    std::unique_ptr<SqlConnection> connection = connectSql(location, error);
    if (!connection) {
        return nullptr;
    }
    std::vector<std::unique_ptr<SqlConnection>> readers;
    for (int i = 0; i < readConnections; ++i) {
        readers.push_back(connectSql(location, error));
        if (!readers.back()) {
            return nullptr;
        }
    }
    const std::vector<Migration>& migrations = connection->dialect().migrations;
    return openSqlStore(std::move(connection), migrations, error, std::move(readers));
}

} // namespace crv::scores
