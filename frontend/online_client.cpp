// The scores server's client: requests with a timeout and a size limit, answers checked field
// by field before anything of them is used.
#include "frontend/online_client.h"

#include "common/online_settings.h"
#include "common/replay_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace crv {

namespace {

/// The wait when a busy server names none, or none that is a number of seconds.
constexpr int defaultRetryAfterSeconds = 60;
/// A server asking for a longer wait is asked again after an hour all the same.
constexpr int retryAfterSecondsMax = 3600;
/// A shorter wait would let a server that answers "0" make the sender ask without pause.
constexpr int retryAfterSecondsMin = 1;
/// A reason the server gives is a sentence; a longer one is cut so a status line stays short.
constexpr int reasonCharsMax = 300;
/// JSON numbers are doubles: integers beyond 2^53 are not exact, so no id is taken past it.
constexpr double exactIntegerMax = 9007199254740992.0;

const QString notScoresServer =
    QStringLiteral("the server's answer is not what a scores server sends");

/// What came back for a request: a whole HTTP answer within its limit, or why there was none.
struct Answer {
    bool answered = false;
    int status = 0;
    QByteArray body;
    QByteArray retryAfter;
    QString problem; // when not answered, in words
};

/// The server's address as the player reads it in a message: host and port, or the address
/// itself when it is no URL.
QString hostOf(const QString& server) {
    const QUrl url(server);
    QString host = url.host();
    if (host.isEmpty()) {
        return server;
    }
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    return url.port() < 0 ? host : host + QLatin1Char(':') + QString::number(url.port());
}

QString unreachable(const QString& server, const QString& reason) {
    return QStringLiteral("Could not reach %1: %2").arg(hostOf(server), reason);
}

/// The API path `path` under the server's address, which may itself have a path.
QUrl apiUrl(const QString& server, const QString& path, const QString& query = {}) {
    QUrl url(server);
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    url.setPath(base + path);
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

/// Server text made one line of at most reasonCharsMax characters, shown as it is written.
QString plainLine(const QString& text) {
    QString line;
    for (const QChar c : text) {
        line += c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                        c == QChar::ParagraphSeparator
                    ? QLatin1Char(' ')
                    : c;
    }
    line = line.simplified();
    if (line.size() > reasonCharsMax) {
        line = line.left(reasonCharsMax) + QStringLiteral("...");
    }
    return line;
}

/// The {"reason": "..."} of a refusal; empty when the body holds none.
QString reasonOf(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue reason = document.object().value(QStringLiteral("reason"));
    return reason.isString() ? plainLine(reason.toString()) : QString();
}

bool integerField(const QJsonObject& object, const char* key, double min, double max,
                  std::int64_t& value) {
    const QJsonValue field = object.value(QLatin1String(key));
    if (!field.isDouble()) {
        return false;
    }
    const double number = field.toDouble();
    if (!(number >= min && number <= max) || std::floor(number) != number) {
        return false;
    }
    value = static_cast<std::int64_t>(number);
    return true;
}

bool textField(const QJsonObject& object, const char* key, QString& value) {
    const QJsonValue field = object.value(QLatin1String(key));
    if (!field.isString()) {
        return false;
    }
    value = field.toString();
    return true;
}

bool isModeName(const QString& mode) {
    return mode == QLatin1String("swinging") || mode == QLatin1String("static");
}

/// An entry with every field the client uses there and of its type; false for anything else.
bool parseEntry(const QJsonValue& value, OnlineEntry& entry) {
    if (!value.isObject()) {
        return false;
    }
    const QJsonObject object = value.toObject();
    std::int64_t score = 0;
    const bool good = integerField(object, "id", 1, exactIntegerMax, entry.id) &&
                      textField(object, "name", entry.name) &&
                      textField(object, "mode", entry.mode) && isModeName(entry.mode) &&
                      integerField(object, "score", INT32_MIN, INT32_MAX, score) &&
                      integerField(object, "rank", 1, exactIntegerMax, entry.rank) &&
                      textField(object, "date", entry.date);
    entry.score = static_cast<std::int32_t>(score);
    return good;
}

int retryAfterSeconds(const QByteArray& header) {
    bool number = false;
    const qint64 seconds = header.trimmed().toLongLong(&number);
    if (!number || seconds < 0) {
        return defaultRetryAfterSeconds;
    }
    return static_cast<int>(
        std::clamp<qint64>(seconds, retryAfterSecondsMin, retryAfterSecondsMax));
}

/// Whether the reply ended with an HTTP answer, as opposed to a failure of the connection: Qt
/// reports an error status as a content or server error and still gives its status and body.
bool isHttpAnswer(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

/// Sends `request` (a POST of `body` when `post`), aborting once more than `bytesMax` come
/// back or `timeoutMs` pass without a byte; `done` gets the answer, in `context`'s lifetime.
void fetch(QNetworkAccessManager* network, QObject* context, QNetworkRequest request, bool post,
           const QByteArray& body, qint64 bytesMax, int timeoutMs,
           std::function<void(const Answer&)> done) {
    request.setTransferTimeout(timeoutMs);
    // A redirect could lead to any address, past checkServerAddress: none is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = post ? network->post(request, body) : network->get(request);
    auto tooLarge = std::make_shared<bool>(false);
    const auto check = [reply, tooLarge, bytesMax](qint64 received, qint64 total) {
        if (!*tooLarge && (received > bytesMax || total > bytesMax)) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, check);
    QObject::connect(reply, &QIODevice::readyRead, reply,
                     [reply, check] { check(reply->bytesAvailable(), -1); });
    QObject::connect(
        reply, &QNetworkReply::finished, context,
        [reply, tooLarge, bytesMax, timeoutMs, done = std::move(done)] {
            reply->deleteLater();
            Answer answer;
            const QNetworkReply::NetworkError error = reply->error();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (*tooLarge) {
                answer.problem = QStringLiteral("its answer is longer than %1 bytes, more than a "
                                                "scores server sends")
                                     .arg(bytesMax);
            } else if (error == QNetworkReply::OperationCanceledError ||
                       error == QNetworkReply::TimeoutError) {
                // Nothing else cancels a request: the transfer timeout did.
                const int seconds = (timeoutMs + 999) / 1000;
                answer.problem = seconds == 1
                                     ? QStringLiteral("no answer within a second")
                                     : QStringLiteral("no answer within %1 seconds").arg(seconds);
            } else if (!isHttpAnswer(error) || !status.isValid() || status.toInt() <= 0) {
                answer.problem = plainLine(reply->errorString());
            } else {
                answer.answered = true;
                answer.status = status.toInt();
                answer.body = reply->readAll();
                answer.retryAfter = reply->rawHeader("Retry-After");
            }
            done(answer);
        });
}

/// The words for an answer that is not the one asked for, with the server's reason when it
/// gives one.
QString failedAnswer(const QString& server, const Answer& answer) {
    if (!answer.answered) {
        return unreachable(server, answer.problem);
    }
    const QString reason = reasonOf(answer.body);
    const QString status = QStringLiteral("it answered with status %1").arg(answer.status);
    return unreachable(server, reason.isEmpty() ? status : status + QStringLiteral(": ") + reason);
}

/// Calls `call` from the event loop, never before the caller returns, as every answer comes.
void later(QObject* context, std::function<void()> call) {
    QTimer::singleShot(0, context, std::move(call));
}

/// Whether the front end may talk to `server`; else the words for the player.
bool usableServer(const QString& server, QString& why) {
    std::string reason;
    if (checkServerAddress(server.toStdString(), reason)) {
        return true;
    }
    why =
        QStringLiteral("Cannot use the server %1: %2").arg(server, QString::fromStdString(reason));
    return false;
}

} // namespace

OnlineClient::OnlineClient(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

void OnlineClient::setTimeoutMs(int timeoutMs) {
    m_timeoutMs = timeoutMs;
}

void OnlineClient::sendGame(const QString& server, const QString& name, const QString& key,
                            const QByteArray& replay, std::function<void(const SendResult&)> done) {
    QString why;
    if (!usableServer(server, why)) {
        later(this, [why, done = std::move(done)] {
            SendResult result;
            result.message = why;
            done(result);
        });
        return;
    }
    QNetworkRequest request(apiUrl(server, QStringLiteral("/api/v1/games")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/octet-stream"));
    request.setRawHeader("Corvanth-Name", QUrl::toPercentEncoding(name));
    request.setRawHeader("Corvanth-Key", key.toUtf8());
    fetch(m_network, this, request, true, replay, onlineAnswerBytesMax, m_timeoutMs,
          [server, done = std::move(done)](const Answer& answer) {
              SendResult result;
              const int status = answer.status;
              if (!answer.answered) {
                  result.message = unreachable(server, answer.problem);
              } else if (status == 201 || status == 200) {
                  const QJsonDocument document = QJsonDocument::fromJson(answer.body);
                  if (parseEntry(document.object(), result.entry)) {
                      result.kind = status == 201 ? SendResult::Kind::Accepted
                                                  : SendResult::Kind::AlreadySent;
                  } else {
                      result.message = unreachable(server, notScoresServer);
                  }
              } else if (status == 400 || status == 413 || status == 422) {
                  // Refused is for good: the game is dropped. Only a scores server's refusal,
                  // with its reason, is taken as one; a stranger's error page keeps the game.
                  result.message = reasonOf(answer.body);
                  result.kind = result.message.isEmpty() ? SendResult::Kind::Unreachable
                                                         : SendResult::Kind::Refused;
                  if (result.message.isEmpty()) {
                      result.message = unreachable(server, notScoresServer);
                  }
              } else if (status == 409) {
                  result.kind = SendResult::Kind::NameTaken;
                  result.message = reasonOf(answer.body);
              } else if (status == 429 || status == 503) {
                  result.kind = SendResult::Kind::RetryLater;
                  result.message = reasonOf(answer.body);
                  result.retryAfterSeconds = retryAfterSeconds(answer.retryAfter);
              } else {
                  result.message = failedAnswer(server, answer);
              }
              done(result);
          });
}

void OnlineClient::readTable(const QString& server, const QString& mode, int limit,
                             std::function<void(const TableResult&)> done) {
    QString why;
    if (!isModeName(mode)) {
        why = QStringLiteral("There is no table \"%1\": the tables are swinging and static")
                  .arg(mode);
    }
    if (!why.isEmpty() || !usableServer(server, why)) {
        later(this, [why, done = std::move(done)] {
            TableResult result;
            result.message = why;
            done(result);
        });
        return;
    }
    const QNetworkRequest request(apiUrl(server, QStringLiteral("/api/v1/tables/") + mode,
                                         QStringLiteral("limit=%1").arg(limit)));
    fetch(m_network, this, request, false, {}, onlineAnswerBytesMax, m_timeoutMs,
          [server, done = std::move(done)](const Answer& answer) {
              TableResult result;
              if (!answer.answered || answer.status != 200) {
                  result.message = failedAnswer(server, answer);
                  done(result);
                  return;
              }
              const QJsonObject table = QJsonDocument::fromJson(answer.body).object();
              const QJsonValue entries = table.value(QStringLiteral("entries"));
              bool good = integerField(table, "total", 0, exactIntegerMax, result.total) &&
                          entries.isArray();
              for (const QJsonValue& value : entries.toArray()) {
                  OnlineEntry entry;
                  good = good && parseEntry(value, entry);
                  result.entries.push_back(entry);
              }
              result.ok = good;
              if (!good) {
                  result.entries.clear();
                  result.total = 0;
                  result.message = unreachable(server, notScoresServer);
              }
              done(result);
          });
}

void OnlineClient::readReplay(const QString& server, std::int64_t id,
                              std::function<void(const QByteArray&, const QString&)> done) {
    QString why;
    if (!usableServer(server, why)) {
        later(this, [why, done = std::move(done)] { done({}, why); });
        return;
    }
    const QNetworkRequest request(
        apiUrl(server, QStringLiteral("/api/v1/games/%1/replay").arg(id)));
    fetch(m_network, this, request, false, {}, static_cast<qint64>(replayFileBytesMax), m_timeoutMs,
          [server, done = std::move(done)](const Answer& answer) {
              if (answer.answered && answer.status == 200 && !answer.body.isEmpty()) {
                  done(answer.body, {});
              } else if (answer.answered && answer.status == 200) {
                  done({}, unreachable(server, notScoresServer));
              } else {
                  done({}, failedAnswer(server, answer));
              }
          });
}

} // namespace crv
