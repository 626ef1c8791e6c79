// The online client and the outbox sender against the real crvscores on loopback, and against
// servers that answer junk, too much or nothing.
#include "common/online_settings.h"
#include "common/outbox.h"
#include "common/replay.h"
#include "common/replay_files.h"
#include "frontend/online_client.h"
#include "frontend/online_sender.h"
#include "frontend_test_support.h"
#include "tests/server/server_fixture.h"
#include "tests/server/server_process.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace crv;

namespace {

/// Long enough for a verified game on a loaded machine; a passing test never waits it out.
constexpr int answerWaitMs = 20000;
/// A test's short timeout, to meet a silent server in a moment.
constexpr int shortTimeoutMs = 300;
/// How long a test waits to be sure that nothing is sent.
constexpr int quietWaitMs = 400;

// Two different 32-digit hex player keys; takenNameKeepsTheGames first registers "Ada" with
// otherKey and then sends as "Ada" with aliceKey, so the server sees that name held by another
// key.
const QString aliceKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString otherKey = QStringLiteral("fedcba9876543210fedcba9876543210");

/// An entry as a scores server sends it, for the fake servers' good answers.
const QByteArray entryJson =
    R"({"id":7,"name":"Ada","mode":"swinging","score":100,"rank":3,"date":"2026-01-01T00:00:00Z"})";

// Builds a whole HTTP/1.1 response whose Content-Length comes from body.size(). Each extra header
// must end in "\r\n", because the headers go in just before the blank line. For example,
// httpAnswer("200 OK", "{}") gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection:
// close\r\n\r\n{}".
QByteArray httpAnswer(const QByteArray& statusLine, const QByteArray& body,
                      const QByteArray& headers = {}) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

/// A server on loopback that takes each request whole and answers it with the next of its
/// answers (the last one again and again), or never when it has none; it counts connections.
class FakeServer {
  public:
    // listen() is given no port, so the system picks a free one, which port() then reports.
    explicit FakeServer(QList<QByteArray> answers,
                        const QHostAddress& address = QHostAddress::LocalHost)
        : m_answers(std::move(answers)) {
        m_server.listen(address);
        // One newConnection signal can stand for several pending sockets, so the loop takes all of
        // them.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A connection is counted when it is accepted, before any request bytes arrive. So
                // even a client that only connects shows up in connections(), which is what the
                // no-request tests rely on.
                ++m_connections;
                // The buffer is shared through the lambda's capture, so bytes build up across
                // several readyRead signals, and each connection has its own buffer.
                auto request = std::make_shared<QByteArray>();
                // With the socket as the context object, the connection goes away when the socket
                // is deleted.
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, request] { take(socket, *request); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    int port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

  private:
    // Answers only once the head and the whole body it announces have arrived. With an empty
    // answer list it never writes, so the client can only time out.
    void take(QTcpSocket* socket, QByteArray& request) {
        request += socket->readAll();
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0 || m_answers.isEmpty()) {
            return;
        }
        qsizetype bodyBytes = 0;
        // The header name is matched without regard to case. mid(15) skips the 15 characters of
        // "content-length:", and trimmed() drops the trailing "\r". A request with no such header
        // counts as having no body.
        for (const QByteArray& line : request.left(headEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                bodyBytes = line.mid(15).trimmed().toLongLong();
            }
        }
        // The 4 is for the "\r\n\r\n" itself. For example, a head ending at offset 100 with
        // Content-Length 20 needs 124 bytes before it is answered.
        if (request.size() < headEnd + 4 + bodyBytes) {
            return;
        }
        request.clear();
        // m_answered counts over all connections, not per connection. With two answers, the first
        // request gets the first, the second gets the second, and every later request gets the
        // second again.
        const QByteArray answer =
            m_answered < m_answers.size() ? m_answers[m_answered] : m_answers.last();
        ++m_answered;
        socket->write(answer);
        // Closing after the write marks where the answer ends, which matters for answers that give
        // no Content-Length.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QByteArray> m_answers;
    int m_connections = 0;
    int m_answered = 0;
};

/// The real crvscores with its database in the working directory; `port` 0 for any.
std::unique_ptr<crvtest::ServerProcess> startServer(int port = 0) {
    // The database is a file in the current directory, which init() makes fresh for each test, so
    // every server started here begins empty.
    std::vector<std::string> arguments = {"--db", "sqlite:scores.sqlite", "--rate", "1000"};
    // --listen is added only for a given port, so serverDownKeepsGamesThenSendsThemInOrder can
    // bring the server back on the port it had before.
    if (port != 0) {
        arguments.insert(arguments.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
    }
    return std::make_unique<crvtest::ServerProcess>(CORVANTH_SCORES_PROGRAM, arguments,
                                                    "server.log");
}

QString addressOf(const crvtest::ServerProcess& server) {
    return QStringLiteral("http://127.0.0.1:%1").arg(server.port());
}

// Runs the event loop until the callback fires, for up to answerWaitMs. If it never fires, the
// Unreachable result with "no call" makes the test's comparisons fail instead of letting it hang.
SendResult sendAndWait(OnlineClient& client, const QString& server, const QString& name,
                       const QString& key, const QByteArray& replay) {
    std::optional<SendResult> result;
    client.sendGame(server, name, key, replay, [&result](const SendResult& r) { result = r; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, answerWaitMs);
    return result.value_or(SendResult{SendResult::Kind::Unreachable, {}, "no call", 0});
}

// Turns the callback into a return value in the same way as sendAndWait; "no call" again marks a
// callback that never came.
TableResult tableAndWait(OnlineClient& client, const QString& server, const QString& mode) {
    std::optional<TableResult> result;
    client.readTable(server, mode, 10, [&result](const TableResult& r) { result = r; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, answerWaitMs);
    return result.value_or(TableResult{false, {}, 0, "no call"});
}

/// The replay's bytes, or the message when there are none.
std::pair<QByteArray, QString> replayAndWait(OnlineClient& client, const QString& server,
                                             std::int64_t id) {
    // The pair holds the replay bytes and the message, exactly as the callback gave them.
    std::optional<std::pair<QByteArray, QString>> result;
    client.readReplay(server, id, [&result](const QByteArray& bytes, const QString& message) {
        result = {bytes, message};
    });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, answerWaitMs);
    return result.value_or(std::pair<QByteArray, QString>{{}, "no call"});
}

// Writes the settings that an OnlineSender then reads, so each test sets takePart, server, name
// and key before it creates the sender.
void writeSettings(bool takePart, const QString& server, const std::string& name = "Ada",
                   const QString& key = aliceKey) {
    OnlineSettings settings;
    settings.takePart = takePart;
    settings.server = server.toStdString();
    settings.name = name;
    settings.playerKey = key.toStdString();
    writeOnlineSettings(settings);
}

// Each seed stands for its own quit game. Tests read a replay back by entry id and compare it with
// quitGame(seed) to learn which game got which id.
QByteArray quitGame(std::uint32_t seed) {
    return QByteArray::fromStdString(crvtest::quitGameFile(seed));
}

/// What a sender said and sent, gathered from its signals.
struct SenderLog {
    // Records each signal as it comes, so lines, entries and takenNames keep the order in which
    // the sender reported.
    explicit SenderLog(OnlineSender& sender) {
        QObject::connect(&sender, &OnlineSender::statusChanged,
                         [this](const QString& line) { lines << line; });
        QObject::connect(&sender, &OnlineSender::entrySent,
                         [this](const OnlineEntry& entry) { entries.push_back(entry); });
        QObject::connect(&sender, &OnlineSender::nameTaken,
                         [this](const QString& name) { takenNames << name; });
    }
    QStringList lines;
    std::vector<OnlineEntry> entries;
    QStringList takenNames;
};

// Returns false if the sender is still sending after answerWaitMs, so QVERIFY(flushed(...)) fails
// instead of the test going on half-way.
bool flushed(OnlineSender& sender) {
    return QTest::qWaitFor([&sender] { return !sender.sending(); }, answerWaitMs);
}

} // namespace

// Registers the enum with Qt's meta-type system so that it can be held in a QVariant.
Q_DECLARE_METATYPE(SendResult::Kind)

class OnlineTests : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls init() and cleanup() around every test function and every data row, so each
    // starts with no settings, outbox, last-game file or database.
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    // A real game ranked, the same bytes again as good as accepted, the name (sent encoded)
    // back as it was typed, the table and the replay read back.
    void gameSentRankedAndReadBack() {
        auto server = startServer();
        QVERIFY(server->port() != 0);
        const QString url = addressOf(*server);
        const QByteArray finished = QByteArray::fromStdString(crvtest::finishedGameFile());
        // Angle brackets, an entity, a non-ASCII letter and a percent sign must all come back
        // exactly as they were typed.
        const QString name = QStringLiteral("Zoë <b>&amp;</b> 100%");
        OnlineClient client;

        const SendResult first = sendAndWait(client, url, name, aliceKey, finished);
        QCOMPARE(first.kind, SendResult::Kind::Accepted);
        // 2156 is the score of crvtest::finishedGameFile(), and the database is empty, so this
        // game is first.
        QCOMPARE(first.entry.rank, 1);
        QCOMPARE(first.entry.score, 2156);
        QCOMPARE(first.entry.name, name);
        QCOMPARE(first.entry.mode, QStringLiteral("swinging"));

        // A trailing slash still reaches the same server. The same bytes sent again give
        // AlreadySent with the id of the first entry.
        const SendResult again = sendAndWait(client, url + "/", name, aliceKey, finished);
        QCOMPARE(again.kind, SendResult::Kind::AlreadySent);
        QCOMPARE(again.entry.id, first.entry.id);

        const TableResult table = tableAndWait(client, url, QStringLiteral("swinging"));
        QVERIFY2(table.ok, qPrintable(table.message));
        QCOMPARE(table.total, 1);
        QCOMPARE(table.entries.size(), 1);
        QCOMPARE(table.entries[0].name, name);
        QVERIFY(tableAndWait(client, url, QStringLiteral("static")).entries.isEmpty());

        QCOMPARE(replayAndWait(client, url, first.entry.id).first, finished);
        // No entry has this id, so the server's 404 reason must show up in the message.
        const auto missing = replayAndWait(client, url, first.entry.id + 100);
        QVERIFY(missing.first.isEmpty());
        QVERIFY2(missing.second.contains(QStringLiteral("status 404: no game")),
                 qPrintable(missing.second));
    }

    // Oldest first; a refused game is said, dropped and never sent again; the others go.
    void senderSendsOldestFirstAndDropsRefused() {
        auto server = startServer();
        const QString url = addressOf(*server);
        writeSettings(true, url);
        // The finished game with its claimed final score raised by 100 claims 2256, while its
        // replay still gives 2156, so the server refuses it and names 2256.
        const std::string claimsMore = crvtest::changedReplay(
            crvtest::finishedGameFile(), {}, [](ReplayRecord& r) { r.finalScore += 100; });
        // The outbox order is quit game 1, the refused game, then quit game 2.
        QVERIFY(addToOutbox(quitGame(1).toStdString()));
        QVERIFY(addToOutbox(claimsMore));
        QVERIFY(addToOutbox(quitGame(2).toStdString()));

        OnlineSender sender;
        SenderLog log(sender);
        sender.flush();
        QVERIFY(flushed(sender));
        // The empty outbox shows that the refused game was dropped as well as the two that were
        // sent.
        QCOMPARE(outboxGames().size(), 0u);
        QCOMPARE(log.lines.size(), 3);
        QCOMPARE(log.lines[0], QStringLiteral("Sent: place 1 in swinging"));
        QVERIFY2(log.lines[1].startsWith("Refused by the server: ") &&
                     log.lines[1].contains("not the 2256 it claims"),
                 qPrintable(log.lines[1]));
        QVERIFY(log.lines[2].startsWith("Sent: place "));
        QCOMPARE(log.entries.size(), 2u);
        // Ids rising in the order the games were added show that the oldest was sent first.
        QVERIFY(log.entries[0].id < log.entries[1].id);
        OnlineClient client;
        QCOMPARE(replayAndWait(client, url, log.entries[0].id).first, quitGame(1));
        QCOMPARE(replayAndWait(client, url, log.entries[1].id).first, quitGame(2));
    }

    // The game just played joins the outbox and goes; a damaged one is said and not kept.
    void gameEndedSendsTheLastGame() {
        auto server = startServer();
        writeSettings(true, addressOf(*server));
        // lastGameReplayFileName is the file that gameEnded() reads to find the game just played.
        writeText(lastGameReplayFileName, QByteArray::fromStdString(crvtest::finishedGameFile()));
        OnlineSender sender;
        SenderLog log(sender);

        sender.gameEnded();
        QVERIFY(flushed(sender));
        // The same file is sent a second time. The server reports it as already there, and the
        // sender says "Sent" again with the same entry id.
        sender.gameEnded();
        QVERIFY(flushed(sender));
        QCOMPARE(log.lines,
                 QStringList({"Sent: place 1 in swinging", "Sent: place 1 in swinging"}));
        QCOMPARE(log.entries.size(), 2u);
        QCOMPARE(log.entries[1].id, log.entries[0].id);
        QCOMPARE(log.entries[0].score, 2156);

        // Bytes that do not parse as a replay. The message must name the file, and the outbox
        // stays empty.
        writeText(lastGameReplayFileName, "not a replay");
        sender.gameEnded();
        QVERIFY(flushed(sender));
        QCOMPARE(log.lines.size(), 3);
        QVERIFY2(log.lines[2].startsWith("The last game is not sent: \"lastgame.crr\": "),
                 qPrintable(log.lines[2]));
        QCOMPARE(outboxGames().size(), 0u);
    }

    // Another key's name: the games stay, the sender stops and says so.
    void takenNameKeepsTheGames() {
        auto server = startServer();
        const QString url = addressOf(*server);
        OnlineClient client;
        // The client sends directly, with no outbox, so "Ada" belongs to otherKey before the
        // sender runs.
        QCOMPARE(sendAndWait(client, url, "Ada", otherKey, quitGame(3)).kind,
                 SendResult::Kind::Accepted);
        writeSettings(true, url, "Ada", aliceKey);
        QVERIFY(addToOutbox(quitGame(4).toStdString()));
        QVERIFY(addToOutbox(quitGame(5).toStdString()));

        OnlineSender sender;
        SenderLog log(sender);
        sender.flush();
        QVERIFY(flushed(sender));
        // There is one line for two waiting games: the sender stops at the refused name and does
        // not try the second game.
        QCOMPARE(log.lines, QStringList({"The name Ada belongs to another player: choose another "
                                         "in Online scores"}));
        QCOMPARE(log.takenNames, QStringList({"Ada"}));
        QCOMPARE(outboxGames().size(), 2u);
        // The games stay in their order, the oldest still first.
        QCOMPARE(readOutboxGame(outboxGames()[0]).text, quitGame(4).toStdString());
    }

    // A server that is down keeps every game; started again on its port, the next flush sends
    // them all, in the order they were played.
    void serverDownKeepsGamesThenSendsThemInOrder() {
        auto server = startServer();
        const int port = server->port();
        QVERIFY(port != 0);
        // Starting and then stopping the server gives a port that is known to be free and closed;
        // 0 is the exit code the stop must return.
        QCOMPARE(server->stop(), 0);
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
        writeSettings(true, url);
        for (std::uint32_t seed : {6u, 7u, 8u}) {
            QVERIFY(addToOutbox(quitGame(seed).toStdString()));
        }

        OnlineSender sender;
        SenderLog log(sender);
        sender.flush();
        QVERIFY(flushed(sender));
        // There is a single line for three games, because the sender stops at the first
        // unreachable attempt.
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(
            log.lines[0].startsWith(QStringLiteral("Could not reach 127.0.0.1:%1: ").arg(port)) &&
                log.lines[0].endsWith("; the game is kept and sent later"),
            qPrintable(log.lines[0]));
        QCOMPARE(outboxGames().size(), 3u);

        // The server comes back on the old port with the same database file in the working
        // directory.
        server = startServer(port);
        QCOMPARE(server->port(), port);
        sender.flush();
        QVERIFY(flushed(sender));
        QCOMPARE(outboxGames().size(), 0u);
        QCOMPARE(log.entries.size(), 3u);
        OnlineClient client;
        const std::uint32_t seeds[] = {6u, 7u, 8u};
        for (std::size_t i = 0; i < 3; ++i) {
            // Each id is higher than the one before it, and each replay matches its seed, which
            // proves the games went in play order.
            QVERIFY(i == 0 || log.entries[i - 1].id < log.entries[i].id);
            QCOMPARE(replayAndWait(client, url, log.entries[i].id).first, quitGame(seeds[i]));
        }
    }

    // Whatever a server that is no scores server answers, the game is kept with a message.
    void hostileAnswersKeepTheGame_data() {
        // "answers" feeds FakeServer, and "said" is a piece the message must contain. The junk
        // row's empty string is contained in any message, so for that row only the prefix and the
        // length are checked.
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QString>("said");
        const QString stranger = QStringLiteral("not what a scores server sends");
        const QString tooLong = QStringLiteral("longer than 1048576 bytes");
        QTest::newRow("junk") << QList<QByteArray>{"SMTP ready, no HTTP here\r\n\r\n"} << QString();
        QTest::newRow("a web page")
            << QList<QByteArray>{httpAnswer("201 Created", "<html>hello</html>")} << stranger;
        // Here the id is sent as a string instead of a number.
        QTest::newRow("a field of another type")
            << QList<QByteArray>{httpAnswer(
                   "201 Created", QByteArray(entryJson).replace("\"id\":7", "\"id\":\"7\""))}
            << stranger;
        QTest::newRow("a field missing")
            << QList<QByteArray>{httpAnswer("200 OK", R"({"id":7,"name":"Ada"})")} << stranger;
        QTest::newRow("a refusal without a reason")
            << QList<QByteArray>{httpAnswer("422 Unprocessable", "<h1>no</h1>")} << stranger;
        // The redirect must not be followed; it only yields a message giving status 307.
        QTest::newRow("a redirect elsewhere")
            << QList<QByteArray>{httpAnswer("307 Temporary Redirect", "",
                                            "Location: http://192.0.2.1/api/v1/games\r\n")}
            << QStringLiteral("it answered with status 307");
        QTest::newRow("a server error")
            << QList<QByteArray>{httpAnswer("500 Internal Server Error", R"({"reason":"boom"})")}
            << QStringLiteral("it answered with status 500: boom");
        // The announced length of 100000000 is over the 1048576-byte limit, though only 65536
        // bytes follow. The expected message is the size limit, not a timeout.
        QTest::newRow("a huge body announced")
            << QList<QByteArray>{"HTTP/1.1 201 Created\r\nContent-Length: 100000000\r\n\r\n" +
                                 QByteArray(65536, 'x')}
            << tooLong;
        // 3 << 20 is 3145728 bytes with no Content-Length, ended only by the close, so it is over
        // the 1048576-byte limit.
        QTest::newRow("a huge body unannounced")
            << QList<QByteArray>{"HTTP/1.1 201 Created\r\nConnection: close\r\n\r\n" +
                                 QByteArray(3 << 20, 'x')}
            << tooLong;
        // An empty list means FakeServer never answers, so only the client's timeout ends the
        // request.
        QTest::newRow("nothing") << QList<QByteArray>{} << QStringLiteral("no answer within");
    }

    void hostileAnswersKeepTheGame() {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QString, said);
        FakeServer fake(answers);
        OnlineClient client;
        // 300 ms keeps the silent row short; the other rows are answered well before then.
        client.setTimeoutMs(shortTimeoutMs);
        const SendResult result = sendAndWait(client, fake.address(), "Ada", aliceKey, quitGame(9));
        QCOMPARE(result.kind, SendResult::Kind::Unreachable);
        QVERIFY2(result.message.startsWith(
                     QStringLiteral("Could not reach 127.0.0.1:%1: ").arg(fake.port())) &&
                     result.message.size() > 30 && result.message.contains(said),
                 qPrintable(result.message));

        // The same through the sender: the game stays.
        writeSettings(true, fake.address());
        QVERIFY(addToOutbox(quitGame(9).toStdString()));
        OnlineSender sender;
        // The sender's own client needs the short timeout too, or the silent row would wait out
        // the default.
        sender.client().setTimeoutMs(shortTimeoutMs);
        SenderLog log(sender);
        sender.flush();
        QVERIFY(flushed(sender));
        // The sender's one line is the client's message plus the keep-it suffix. Both go to the
        // same fake server, so the port in them matches.
        QCOMPARE(log.lines, QStringList({result.message + "; the game is kept and sent later"}));
        QCOMPARE(outboxGames().size(), 1u);
    }

    // Reads as limited and as checked as sends.
    void hostileAnswersToReads() {
        // Entries that hold only an id must be rejected as a whole, leaving the list empty.
        FakeServer junkTable({httpAnswer("200 OK", R"({"total":1,"entries":[{"id":1}]})")});
        OnlineClient client;
        TableResult table = tableAndWait(client, junkTable.address(), "swinging");
        QVERIFY(!table.ok && table.entries.isEmpty());
        QVERIFY2(table.message.endsWith("not what a scores server sends"),
                 qPrintable(table.message));

        // 3 MiB of spaces with no Content-Length, ended by the close.
        FakeServer hugeTable(
            {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(3 << 20, ' ')});
        table = tableAndWait(client, hugeTable.address(), "swinging");
        QVERIFY2(!table.ok && table.message.contains("longer than 1048576 bytes"),
                 qPrintable(table.message));

        // Only a head is sent, announcing one byte more than replayFileBytesMax. The message
        // naming that limit shows the read was stopped on the header alone.
        FakeServer hugeReplay({"HTTP/1.1 200 OK\r\nContent-Length: " +
                               QByteArray::number(qint64(replayFileBytesMax) + 1) + "\r\n\r\n"});
        const auto replay = replayAndWait(client, hugeReplay.address(), 1);
        QVERIFY(replay.first.isEmpty());
        QVERIFY2(
            replay.second.contains(QStringLiteral("longer than %1 bytes").arg(replayFileBytesMax)),
            qPrintable(replay.second));

        // A mode that contains a path makes no request: the count stays at the one connection from
        // the first table read.
        const TableResult noTable = tableAndWait(client, junkTable.address(), "../games");
        QVERIFY(!noTable.ok);
        QCOMPARE(junkTable.connections(), 1);
    }

    // A busy server's wait: its Retry-After in seconds, else a minute, at most an hour.
    void busyServerNamesTheWait_data() {
        // The Retry-After value is taken in seconds. A missing header or a date gives 60, 86400 is
        // capped at 3600, and 0 is raised to 1.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("seconds");
        QTest::newRow("429 with 5")
            << httpAnswer("429 Too Many Requests", R"({"reason":"slow"})", "Retry-After: 5\r\n")
            << 5;
        QTest::newRow("503 with 7") << httpAnswer("503 Busy", "{}", "Retry-After: 7\r\n") << 7;
        QTest::newRow("none") << httpAnswer("429 Too Many Requests", "{}") << 60;
        QTest::newRow("a date") << httpAnswer("503 Busy", "{}",
                                              "Retry-After: Wed, 21 Oct 2015 07:28:00 GMT\r\n")
                                << 60;
        QTest::newRow("a day") << httpAnswer("503 Busy", "{}", "Retry-After: 86400\r\n") << 3600;
        QTest::newRow("zero") << httpAnswer("503 Busy", "{}", "Retry-After: 0\r\n") << 1;
    }

    void busyServerNamesTheWait() {
        QFETCH(QByteArray, answer);
        QFETCH(int, seconds);
        FakeServer fake({answer});
        OnlineClient client;
        const SendResult result = sendAndWait(client, fake.address(), "Ada", aliceKey, quitGame(9));
        // Status 429 and status 503 both come back as RetryLater, never as Unreachable.
        QCOMPARE(result.kind, SendResult::Kind::RetryLater);
        QCOMPARE(result.retryAfterSeconds, seconds);
    }

    // The sender waits as asked, then goes on.
    void senderWaitsForABusyServer() {
        // The first request gets 503 with a one-second wait and the second gets 201. entryJson
        // carries rank 3, hence "place 3".
        FakeServer fake({httpAnswer("503 Busy", "{}", "Retry-After: 1\r\n"),
                         httpAnswer("201 Created", entryJson)});
        writeSettings(true, fake.address());
        QVERIFY(addToOutbox(quitGame(9).toStdString()));
        OnlineSender sender;
        SenderLog log(sender);
        sender.flush();
        // At 400 ms the sender is still inside the one-second wait, and the game is still in the
        // outbox.
        QTest::qWait(quietWaitMs);
        QVERIFY(sender.sending());
        QCOMPARE(outboxGames().size(), 1u);
        QVERIFY(flushed(sender));
        QCOMPARE(log.lines, QStringList({"The server is busy; the game is sent again in 1 seconds",
                                         "Sent: place 3 in swinging"}));
        QCOMPARE(outboxGames().size(), 0u);
        // One connection per attempt: the busy answer and then the accepted one.
        QCOMPARE(fake.connections(), 2);
    }

    // An address the front end may not use gets no request, whatever listens there.
    void refusedAddressesMakeNoRequest_data() {
        // The %1 is filled with the fake server's port, so only the address rule can be what stops
        // a request.
        QTest::addColumn<QString>("address"); // %1: the listening port
        QTest::newRow("http to another host") << QStringLiteral("http://192.0.2.1:%1");
        QTest::newRow("http to any address") << QStringLiteral("http://0.0.0.0:%1");
        QTest::newRow("another scheme") << QStringLiteral("ftp://127.0.0.1:%1");
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:%1");
    }

    void refusedAddressesMakeNoRequest() {
        QFETCH(QString, address);
        // Listening on every IPv4 address means a request to any of these addresses that did get
        // through would be counted.
        FakeServer fake({httpAnswer("201 Created", entryJson)}, QHostAddress::AnyIPv4);
        const QString url = address.arg(fake.port());
        OnlineClient client;
        const SendResult sent = sendAndWait(client, url, "Ada", aliceKey, quitGame(9));
        QCOMPARE(sent.kind, SendResult::Kind::Unreachable);
        QVERIFY2(sent.message.startsWith("Cannot use the server " + url + ": "),
                 qPrintable(sent.message));
        QVERIFY(!tableAndWait(client, url, "swinging").ok);
        QVERIFY(replayAndWait(client, url, 1).first.isEmpty());
        // Waits 100 ms so that any stray connection would have been accepted before the count is
        // read.
        QTest::qWait(quietWaitMs / 4);
        QCOMPARE(fake.connections(), 0);
    }

    // Not taking part, or no server: no request and no file; no usable name: no request.
    void notTakingPartMakesNoRequest_data() {
        // "waiting" is how many games the outbox holds afterwards, and "lines" is what the sender
        // must have said.
        QTest::addColumn<bool>("takePart");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QStringList>("lines");
        const QStringList chooseName = {
            "Choose a name in Online scores; the games are kept and sent then",
            "Choose a name in Online scores; the games are kept and sent then"};
        // When the sender is off or has no server, the outbox keeps only the game added by hand:
        // the last game joins it only when there is somewhere to send it.
        QTest::newRow("off") << false << true << "Ada" << 1 << QStringList();
        QTest::newRow("no server") << true << false << "Ada" << 1 << QStringList();
        // An empty name or one with a tab adds the last game to the outbox but sends nothing.
        // There is one line for gameEnded() and one for flush().
        QTest::newRow("no name") << true << true << "" << 2 << chooseName;
        QTest::newRow("a control in the name") << true << true << "A\tda" << 2 << chooseName;
    }

    void notTakingPartMakesNoRequest() {
        QFETCH(bool, takePart);
        QFETCH(bool, server);
        QFETCH(QString, name);
        QFETCH(int, waiting);
        QFETCH(QStringList, lines);
        FakeServer fake({httpAnswer("201 Created", entryJson)});
        // An empty QString stands for no server in the settings.
        writeSettings(takePart, server ? fake.address() : QString(), name.toStdString());
        writeText(lastGameReplayFileName, quitGame(9));
        QVERIFY(addToOutbox(quitGame(10).toStdString()));

        OnlineSender sender;
        SenderLog log(sender);
        sender.gameEnded();
        sender.flush();
        QTest::qWait(quietWaitMs);
        QCOMPARE(fake.connections(), 0);
        QCOMPARE(int(outboxGames().size()), waiting);
        QCOMPARE(log.lines, lines);
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

// Returns a new OnlineTests each time, so nothing carries over between the objects it returns.
std::unique_ptr<QObject> makeOnlineTests() {
    return std::make_unique<OnlineTests>();
}

#include "online_tests.moc"
