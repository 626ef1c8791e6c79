// What the SQLite and PostgreSQL stores share: one connection's small interface, the few
// statements each database writes its own way, and the store written once over them.
//
// The store's logic (store.cpp) and its SQL are the same for both; a connection runs one
// statement with `$1`.. parameters and gives back its rows as bytes. Each database's file holds
// its connection, its dialect and its numbered schema.
#pragma once

#include "server/store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace crv::scores {

/// One statement parameter, borrowed for the call: a whole number, text, or bytes (a BLOB, a
/// bytea) that may hold any byte.
struct SqlParam {
    enum class Kind { Integer, Text, Bytes };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    const std::string* text = nullptr;
};

inline SqlParam sqlInteger(std::int64_t value) {
    return {SqlParam::Kind::Integer, value, nullptr};
}
inline SqlParam sqlText(const std::string& value) {
    return {SqlParam::Kind::Text, 0, &value};
}
inline SqlParam sqlBytes(const std::string& value) {
    return {SqlParam::Kind::Bytes, 0, &value};
}

/// A result's rows; each value as its bytes, whole numbers in decimal, NULL as "".
using SqlRows = std::vector<std::vector<std::string>>;

/// One version of the schema: its statements, run in one transaction.
using Migration = std::vector<const char*>;

/// The statements one database writes its own way.
struct SqlDialect {
    const char* beginWrite; // a transaction that will write
    const char* beginRead;  // a transaction that reads one snapshot
    /// Run first in each migration's transaction so that two servers starting at once on an
    /// empty database migrate one after the other; null where beginWrite already does that.
    const char* lockSchema;
    /// A player's key hash by name ($1), the row held against other writers until the end of
    /// the transaction.
    const char* lockPlayer;
    /// The schema: version n + 1 is migrations[n]; never change one that has shipped.
    std::vector<Migration> migrations;
};

/// The statements that write a game, its name and its name's best row, the same in both
/// databases; here rather than in the store alone so that a bulk load uses the very same.
namespace statements {
inline constexpr const char* claimName = "INSERT INTO players (name, key_hash, created) "
                                         "VALUES ($1, $2, $3) ON CONFLICT (name) DO NOTHING";
/// No row back when these replay bytes are stored already, even by a transaction that
/// committed while this one waited for it.
inline constexpr const char* insertGame =
    "INSERT INTO games (name, mode, score, received, ending, turns, playfield, replay_hash, "
    "replay) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
    "ON CONFLICT (replay_hash) DO NOTHING RETURNING id";
inline constexpr const char* selectBest = "SELECT game_id FROM best WHERE mode = $1 AND name = $2";
/// A tie keeps the earlier game.
inline constexpr const char* selectBestCandidate =
    "SELECT id, score FROM games WHERE name = $1 AND mode = $2 AND hidden = 0 "
    "ORDER BY score DESC, id LIMIT 1";
inline constexpr const char* insertBest =
    "INSERT INTO best (mode, name, game_id, score) VALUES ($1, $2, $3, $4)";
inline constexpr const char* updateBest =
    "UPDATE best SET game_id = $3, score = $4 WHERE mode = $1 AND name = $2";
inline constexpr const char* changeTableSize =
    "INSERT INTO table_sizes (mode, entries) VALUES ($1, $2) "
    "ON CONFLICT (mode) DO UPDATE SET entries = table_sizes.entries + excluded.entries";
} // namespace statements

/// One open connection. Not safe from several threads: the store serialises its calls.
class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    virtual const SqlDialect& dialect() const = 0;
    /// Runs one statement with parameters `$1`..; its rows in `rows`. False with the reason
    /// when the database failed it.
    virtual bool run(const char* sql, const std::vector<SqlParam>& params, SqlRows& rows,
                     std::string& error) = 0;
};

/// A connection to the SQLite file `path`, created if missing, in write-ahead-log mode.
std::unique_ptr<SqlConnection> connectSqlite(const std::string& path, std::string& error);
/// A connection to the PostgreSQL database a libpq URI names.
std::unique_ptr<SqlConnection> connectPostgres(const std::string& uri, std::string& error);
/// A connection to the store `location` names, as openScoreStore takes it; parent
/// directories of an SQLite file made (mode 0700).
std::unique_ptr<SqlConnection> connectSql(const std::string& location, std::string& error);

/// The store over `connection`, its schema first brought to the newest of `migrations`;
/// null with the reason when the database holds a newer version or a migration failed.
/// `readers`, where given, serve the reads, so that they never wait for a write.
std::unique_ptr<ScoreStore> openSqlStore(std::unique_ptr<SqlConnection> connection,
                                         const std::vector<Migration>& migrations,
                                         std::string& error,
                                         std::vector<std::unique_ptr<SqlConnection>> readers = {});

/// Connections for reading that openScoreStore opens beside the writing one: reads and the
/// rank an add counts run on them side by side.
constexpr int readConnections = 4;

} // namespace crv::scores
