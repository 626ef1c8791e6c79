// The store's PostgreSQL connection through libpq, and its schema.
//
// Does: parameterised statements only (PQexecParams: text parameters, replays as binary
// bytea), UTF-8 on the wire, a player's row locked (SELECT ... FOR UPDATE) so that servers
// sharing the database add one game of a name at a time, migrations behind an advisory lock,
// and one fresh connection when the old one is found broken outside a transaction (the
// server restarted, a proxy dropped it). Does not: guard the connection between threads (the
// store's mutex does), pool connections, or retry a statement inside a transaction.
#include "server/store_sql.h"

#include <libpq-fe.h>

#include <string>

namespace crv::scores {

namespace {

/// A connection attempt gives up after this long, so that an unreachable server fails the
/// start (or the request) rather than holding the store for the system's minutes.
constexpr const char* connectTimeoutSeconds = "10";

/// bytea's type in PostgreSQL's catalogue, fixed since its first release.
constexpr Oid byteaType = 17;

const SqlDialect postgresDialect = {
    "BEGIN",
    "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY",
    // The lock that serialises migrations between servers: "crvscore" in ASCII.
    "SELECT pg_advisory_xact_lock(7165920195061445221)",
    "SELECT key_hash FROM players WHERE name = $1 FOR UPDATE",
    {
        // Version 1. The index by rank includes name, so counting the other names ahead
        // reads the index alone.
        {
            "CREATE TABLE players (name TEXT NOT NULL PRIMARY KEY, key_hash TEXT NOT NULL, "
            "created TEXT NOT NULL)",
            "CREATE TABLE games (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
            "name TEXT NOT NULL REFERENCES players (name), mode INTEGER NOT NULL, "
            "score INTEGER NOT NULL, received TEXT NOT NULL, ending TEXT NOT NULL, "
            "turns BIGINT NOT NULL, playfield TEXT NOT NULL, replay_hash TEXT NOT NULL UNIQUE, "
            "replay BYTEA NOT NULL, hidden SMALLINT NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)))",
            "CREATE INDEX games_by_name ON games (name, mode, score DESC, id)",
            "CREATE TABLE best (mode INTEGER NOT NULL, "
            "name TEXT NOT NULL REFERENCES players (name), "
            "game_id BIGINT NOT NULL REFERENCES games (id), score INTEGER NOT NULL, "
            "PRIMARY KEY (mode, name))",
            "CREATE INDEX best_by_rank ON best (mode, score DESC, game_id) INCLUDE (name)",
            "CREATE TABLE table_sizes (mode INTEGER PRIMARY KEY, entries BIGINT NOT NULL)",
        },
    },
};

std::string messageOf(const char* text) {
    std::string message = text != nullptr ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return "PostgreSQL: " + message;
}

class PostgresConnection final : public SqlConnection {
  public:
    explicit PostgresConnection(PGconn* connection) : connection_(connection) {}
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;
    ~PostgresConnection() override { PQfinish(connection_); }

    const SqlDialect& dialect() const override { return postgresDialect; }

    bool run(const char* sql, const std::vector<SqlParam>& params, SqlRows& rows,
             std::string& error) override {
        rows.clear();
        // Inside a transaction a new connection would run the rest outside it: only between
        // transactions is one made.
        const bool mayReconnect = !inTransaction_;
        if (mayReconnect && PQstatus(connection_) != CONNECTION_OK) {
            PQreset(connection_);
        }
        PGresult* result = execute(sql, params);
        if (!succeeded(result) && mayReconnect && PQstatus(connection_) == CONNECTION_BAD) {
            PQclear(result);
            PQreset(connection_);
            result = execute(sql, params);
        }
        const PGTransactionStatusType status = PQtransactionStatus(connection_);
        inTransaction_ = status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
        if (!succeeded(result)) {
            error = messageOf(result != nullptr ? PQresultErrorMessage(result)
                                                : PQerrorMessage(connection_));
            PQclear(result);
            return false;
        }
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        rows.resize(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            for (int column = 0; column < columns; ++column) {
                rows[row].push_back(valueOf(result, row, column));
            }
        }
        PQclear(result);
        return true;
    }

  private:
    PGresult* execute(const char* sql, const std::vector<SqlParam>& params) {
        std::vector<std::string> numbers;
        numbers.reserve(params.size()); // the values below point into it
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const SqlParam& param : params) {
            if (param.kind == SqlParam::Kind::Integer) {
                numbers.push_back(std::to_string(param.integer));
                values.push_back(numbers.back().c_str());
            } else {
                values.push_back(param.text->c_str());
            }
            lengths.push_back(
                param.kind == SqlParam::Kind::Bytes ? static_cast<int>(param.text->size()) : 0);
            formats.push_back(param.kind == SqlParam::Kind::Bytes ? 1 : 0);
        }
        return PQexecParams(connection_, sql, static_cast<int>(params.size()), nullptr,
                            values.data(), lengths.data(), formats.data(), 0);
    }

    static bool succeeded(PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        return result != nullptr && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK);
    }

    static std::string valueOf(PGresult* result, int row, int column) {
        if (PQgetisnull(result, row, column) != 0) {
            return {};
        }
        const char* text = PQgetvalue(result, row, column);
        if (PQftype(result, column) != byteaType) {
            return std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column)));
        }
        std::size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        std::string value =
            bytes != nullptr ? std::string(reinterpret_cast<char*>(bytes), size) : std::string();
        PQfreemem(bytes);
        return value;
    }

    PGconn* connection_;
    bool inTransaction_ = false;
};

} // namespace

std::unique_ptr<SqlConnection> connectPostgres(const std::string& uri, std::string& error) {
    // Later keywords override what the URI says: UTF-8 always, whatever the client's locale.
    const char* keywords[] = {"connect_timeout", "dbname", "client_encoding",
                              "fallback_application_name", nullptr};
    const char* values[] = {connectTimeoutSeconds, uri.c_str(), "UTF8", "crvscores", nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 1);
    if (connection == nullptr) {
        error = "PostgreSQL: out of memory";
        return nullptr;
    }
    auto wrapped = std::make_unique<PostgresConnection>(connection);
    if (PQstatus(connection) != CONNECTION_OK) {
        error = messageOf(PQerrorMessage(connection));
        return nullptr;
    }
    // "already exists, skipping" and the like need no one's attention.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    const char* encoding = PQparameterStatus(connection, "server_encoding");
    const std::string serverEncoding = encoding != nullptr ? encoding : "";
    if (serverEncoding != "UTF8" && serverEncoding != "SQL_ASCII") {
        error = "PostgreSQL: the database's encoding is " + serverEncoding +
                "; names need UTF8 (CREATE DATABASE ... ENCODING 'UTF8')";
        return nullptr;
    }
    return wrapped;
}

} // namespace crv::scores
