// The front end's side of the scores server: sending a finished game, reading the world's
// tables and fetching a replay, over QtNetwork, never blocking a dialog.
//
// Does: only https:// addresses, or http:// to this machine (checkServerAddress); a timeout
// on every request; a reply over its size limit, or one that is not what the API says,
// refused with a message and never shown raw. Does not: decide what to do with an answer
// (the outbox sender and the "Online scores" dialog do), or store anything.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class QNetworkAccessManager;

namespace crv {

/// How long a request may take before the player is told the server did not answer.
constexpr int onlineRequestTimeoutMs = 10000;
/// The largest JSON answer read: a table of 500 rows takes far less.
constexpr std::int64_t onlineAnswerBytesMax = 1 << 20;

/// An entry as the server lists it.
struct OnlineEntry {
    std::int64_t id = 0;
    QString name;
    QString mode; // "swinging" or "static"
    std::int32_t score = 0;
    std::int64_t rank = 0;
    QString date;
};

/// What became of a game sent.
struct SendResult {
    enum class Kind {
        Accepted,    // 201: stored and ranked
        AlreadySent, // 200: these bytes were stored before; as good as accepted
        Refused,     // 400, 413, 422: never to be sent again
        NameTaken,   // 409: the name belongs to another player's key
        RetryLater,  // 429, 503: send again after `retryAfterSeconds`
        Unreachable, // no answer, a timeout, a server error, an answer not as the API says
    };
    Kind kind = Kind::Unreachable;
    OnlineEntry entry;         // Accepted, AlreadySent
    QString message;           // for the player: the server's reason, or what went wrong
    int retryAfterSeconds = 0; // RetryLater
};

/// A table read, or why there is none.
struct TableResult {
    bool ok = false;
    QVector<OnlineEntry> entries;
    std::int64_t total = 0;
    QString message; // when not ok: "Could not reach HOST: REASON" or what was wrong
};

class OnlineClient : public QObject {
    Q_OBJECT

  public:
    explicit OnlineClient(QObject* parent = nullptr);

    /// The time a request may pass without a byte moving (onlineRequestTimeoutMs unless set);
    /// tests shorten it to meet a silent server quickly.
    void setTimeoutMs(int timeoutMs);

    /// Sends a replay file's bytes under `name` and `key` to `server`'s POST /api/v1/games;
    /// `done` is called once, later, from the event loop.
    void sendGame(const QString& server, const QString& name, const QString& key,
                  const QByteArray& replay, std::function<void(const SendResult&)> done);

    /// Reads a mode's table ("swinging" or "static"), its first `limit` rows.
    void readTable(const QString& server, const QString& mode, int limit,
                   std::function<void(const TableResult&)> done);

    /// Fetches an entry's replay; `done` gets its bytes, or an empty array and the reason.
    void readReplay(const QString& server, std::int64_t id,
                    std::function<void(const QByteArray&, const QString&)> done);

  private:
    QNetworkAccessManager* m_network;
    int m_timeoutMs = onlineRequestTimeoutMs;
};

} // namespace crv
