// The store's SQLite connection: one file in write-ahead-log mode, and its schema.
//
// Does: WAL (readers never wait for the writer), synchronous=NORMAL (safe with WAL: a crash
// loses at most the last commits, never the file), foreign keys, a busy timeout for the
// write lock another process holds, every write transaction taking that lock at its start
// (BEGIN IMMEDIATE), each statement prepared once and kept. Does not: guard the connection
// between threads (the store's mutex does) or work on a network file system (WAL needs
// shared memory; opening fails there).
#include "server/store_sql.h"

#include <sqlite3.h>

#include <cctype>
#include <unordered_map>

namespace crv::scores {

namespace {

/// How long a write waits for another process's write transaction: an add takes a few
/// milliseconds, so five seconds is a long queue and not yet a stuck one.
constexpr int busyTimeoutMilliseconds = 5000;
/// The pause between attempts at what the busy timeout does not cover.
constexpr int busyRetryMilliseconds = 10;

const SqlDialect sqliteDialect = {
    "BEGIN IMMEDIATE",
    "BEGIN",
    nullptr, // BEGIN IMMEDIATE holds the only write lock
    "SELECT key_hash FROM players WHERE name = $1",
    {
        // Version 1. best has no rowid, so its index by rank holds its key (mode, name) and
        // counting the other names ahead reads the index alone.
        {
            "CREATE TABLE players (name TEXT NOT NULL PRIMARY KEY, key_hash TEXT NOT NULL, "
            "created TEXT NOT NULL)",
            "CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "name TEXT NOT NULL REFERENCES players (name), mode INTEGER NOT NULL, "
            "score INTEGER NOT NULL, received TEXT NOT NULL, ending TEXT NOT NULL, "
            "turns INTEGER NOT NULL, playfield TEXT NOT NULL, replay_hash TEXT NOT NULL UNIQUE, "
            "replay BLOB NOT NULL, hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)))",
            "CREATE INDEX games_by_name ON games (name, mode, score DESC, id)",
            "CREATE TABLE best (mode INTEGER NOT NULL, "
            "name TEXT NOT NULL REFERENCES players (name), "
            "game_id INTEGER NOT NULL REFERENCES games (id), score INTEGER NOT NULL, "
            "PRIMARY KEY (mode, name)) WITHOUT ROWID",
            "CREATE INDEX best_by_rank ON best (mode, score DESC, game_id)",
            "CREATE TABLE table_sizes (mode INTEGER PRIMARY KEY, entries INTEGER NOT NULL)",
        },
    },
};

/// SQLite numbers its parameters `?1`; the shared statements say `$1` as PostgreSQL does.
std::string sqliteParameters(const char* sql) {
    std::string text = sql;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '$' && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0) {
            text[i] = '?';
        }
    }
    return text;
}

class SqliteConnection final : public SqlConnection {
  public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() override {
        for (auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(db_);
    }

    const SqlDialect& dialect() const override { return sqliteDialect; }

    /// Whether the last statement that failed found the file locked by another connection.
    bool failedBusy() const { return (lastFailure_ & 0xff) == SQLITE_BUSY; }

    bool run(const char* sql, const std::vector<SqlParam>& params, SqlRows& rows,
             std::string& error) override {
        rows.clear();
        sqlite3_stmt* statement = prepared(sql, error);
        if (statement == nullptr) {
            return false;
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            const SqlParam& param = params[i];
            const int index = static_cast<int>(i) + 1;
            int status = SQLITE_OK;
            if (param.kind == SqlParam::Kind::Integer) {
                status = sqlite3_bind_int64(statement, index, param.integer);
            } else if (param.kind == SqlParam::Kind::Text) {
                status = sqlite3_bind_text64(statement, index, param.text->data(),
                                             param.text->size(), SQLITE_STATIC, SQLITE_UTF8);
            } else {
                status = sqlite3_bind_blob64(statement, index, param.text->data(),
                                             param.text->size(), SQLITE_STATIC);
            }
            if (status != SQLITE_OK) {
                return failed(statement, error);
            }
        }
        for (;;) {
            const int status = sqlite3_step(statement);
            if (status == SQLITE_DONE) {
                break;
            }
            if (status != SQLITE_ROW) {
                return failed(statement, error);
            }
            std::vector<std::string>& row = rows.emplace_back();
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column) {
                // Text and blobs as they are stored, whole numbers in decimal.
                const auto* bytes =
                    static_cast<const char*>(sqlite3_column_blob(statement, column));
                const int size = sqlite3_column_bytes(statement, column);
                row.emplace_back(bytes != nullptr ? std::string(bytes, size) : std::string());
            }
        }
        // Reset at once: a statement left stepped would keep its read snapshot open.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return true;
    }

  private:
    sqlite3_stmt* prepared(const char* sql, std::string& error) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) {
            return found->second;
        }
        const std::string text = sqliteParameters(sql);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()) + 1,
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            error = std::string("SQLite: ") + sqlite3_errmsg(db_);
            return nullptr;
        }
        statements_.emplace(sql, statement);
        return statement;
    }

    bool failed(sqlite3_stmt* statement, std::string& error) {
        error = std::string("SQLite: ") + sqlite3_errmsg(db_);
        lastFailure_ = sqlite3_extended_errcode(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return false;
    }

    sqlite3* db_;
    int lastFailure_ = SQLITE_OK;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

} // namespace

std::unique_ptr<SqlConnection> connectSqlite(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int status =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto connection = std::make_unique<SqliteConnection>(db);
    if (status != SQLITE_OK) {
        error = "SQLite: cannot open " + path + ": " +
                (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(status));
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Before the first statement: switching to WAL waits for other connections too.
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    SqlRows rows;
    // The switch to WAL does not wait on the busy timeout: while another connection opens
    // the same new file (two servers starting at once) it is tried again.
    for (int waited = 0; !connection->run("PRAGMA journal_mode = WAL", {}, rows, error);
         waited += busyRetryMilliseconds) {
        if (!connection->failedBusy() || waited >= busyTimeoutMilliseconds) {
            return nullptr;
        }
        sqlite3_sleep(busyRetryMilliseconds);
    }
    if (rows.empty() || rows[0][0] != "wal") {
        error = "SQLite: " + path + " cannot use a write-ahead log (its journal stays \"" +
                (rows.empty() ? std::string() : rows[0][0]) + "\")";
        return nullptr;
    }
    if (!connection->run("PRAGMA synchronous = NORMAL", {}, rows, error) ||
        !connection->run("PRAGMA foreign_keys = ON", {}, rows, error)) {
        return nullptr;
    }
    return connection;
}

} // namespace crv::scores
