// The outbox sent game by game: each answer decides whether the game goes, stays, or waits.
#include "frontend/online_sender.h"

#include "common/outbox.h"
#include "common/replay.h"
#include "common/replay_files.h"
#include "common/score_table.h"

#include <QTimer>

#include <cerrno>

namespace crv {

namespace {

/// Whether the server could take `name`: a server refuses a bad name as it refuses a bad game,
/// and a refused game is dropped, so a bad name must never reach it.
bool isSendableName(const std::string& name) {
    // The name goes to a QString and back; if the round trip changes it, the name holds bytes that
    // are not valid UTF-8, and the comparison below refuses it.
    const QString text = QString::fromStdString(name);
    // A name of nameFieldSize bytes or more is refused, and so is one that is empty or only
    // blanks.
    if (name.size() >= static_cast<std::size_t>(nameFieldSize) || text.trimmed().isEmpty() ||
        text.toStdString() != name) {
        return false;
    }
    // Any control character, tab or newline included, makes the name unsendable.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

bool takesPart(const OnlineSettings& settings) {
    // Both are needed: the flag alone, or a server named while not taking part, sends nothing.
    return settings.takePart && !settings.server.empty();
}

QString gameKeptLine(const QString& why) {
    return why + QStringLiteral("; the game is kept and sent later");
}

} // namespace

OnlineSender::OnlineSender(QObject* parent) : QObject(parent) {}

void OnlineSender::gameEnded() {
    // The settings are checked before the outbox is touched, so a game played while not taking
    // part is never kept.
    if (!takesPart(readOnlineSettings())) {
        return;
    }
    const ReplayFile replay = readReplayFile(lastGameReplayFileName);
    if (!replay.decoded) {
        emit statusChanged(QStringLiteral("The last game is not sent: \"%1\": %2")
                               .arg(QString::fromLatin1(lastGameReplayFileName),
                                    QString::fromStdString(replay.problem)));
    } else if (const FileStatus added = addToOutbox(replay.bytes); !added) {
        emit statusChanged(QStringLiteral("The last game is not sent: it could not be kept: %1")
                               .arg(QString::fromStdString(describeFileError(added.error))));
    }
    // The flush runs even when this game could not be added, so the games already waiting still
    // go.
    flush();
}

void OnlineSender::flush() {
    if (m_sending) {
        return;
    }
    // The settings are read afresh at each flush, so a name chosen since the last run is used.
    // They then stay fixed for the whole run, retries included.
    m_settings = readOnlineSettings();
    if (!takesPart(m_settings)) {
        return;
    }
    // The name and key are checked before any request, because a refused game is dropped from the
    // outbox.
    if (!isSendableName(m_settings.name) || !isPlayerKey(m_settings.playerKey)) {
        emit statusChanged(
            QStringLiteral("Choose a name in Online scores; the games are kept and sent then"));
        return;
    }
    m_sending = true;
    // The set is emptied on each flush, so a game that could not be read last time is tried again.
    m_tried.clear();
    sendNext();
}

void OnlineSender::stop(const QString& line) {
    m_sending = false;
    if (!line.isEmpty()) {
        emit statusChanged(line);
    }
}

void OnlineSender::sendNext() {
    QString game;
    FileText replay;
    // Each call walks the whole listing and takes the first game that is not yet tried and reads
    // without error.
    for (const std::string& waiting : outboxGames()) {
        if (m_tried.contains(QString::fromStdString(waiting))) {
            continue;
        }
        replay = readOutboxGame(waiting);
        if (replay.error == 0) {
            game = QString::fromStdString(waiting);
            break;
        }
        // Another front end may have sent it meanwhile; anything else is left for a person.
        m_tried.insert(QString::fromStdString(waiting));
        if (!replay.missing()) {
            emit statusChanged(QStringLiteral("A waiting game in \"%1\" cannot be read: %2")
                                   .arg(QString::fromLatin1(outboxDirectoryName),
                                        QString::fromStdString(describeFileError(replay.error))));
        }
    }
    // With no readable game left, the run ends quietly, and sending() turns false.
    if (game.isEmpty()) {
        stop({});
        return;
    }
    m_client.sendGame(
        QString::fromStdString(m_settings.server), QString::fromStdString(m_settings.name),
        QString::fromStdString(m_settings.playerKey), QByteArray::fromStdString(replay.text),
        [this, game](const SendResult& result) {
            switch (result.kind) {
            case SendResult::Kind::Accepted:
            case SendResult::Kind::AlreadySent:
            case SendResult::Kind::Refused: {
                // These three answers settle the game: it leaves the outbox, and the next game is
                // sent at once.
                const FileStatus removed = removeFromOutbox(game.toStdString());
                // ENOENT counts as removed, since the file is already gone.
                if (!removed && removed.error != ENOENT) {
                    // Kept, it would be sent again at once, and again: stop instead.
                    stop(QStringLiteral("A sent game could not be taken out of \"%1\": %2")
                             .arg(QString::fromLatin1(outboxDirectoryName),
                                  QString::fromStdString(describeFileError(removed.error))));
                    return;
                }
                if (result.kind == SendResult::Kind::Refused) {
                    emit statusChanged(QStringLiteral("Refused by the server: ") + result.message);
                } else {
                    emit statusChanged(QStringLiteral("Sent: place %1 in %2")
                                           .arg(result.entry.rank)
                                           .arg(result.entry.mode));
                    emit entrySent(result.entry);
                }
                sendNext();
                return;
            }
            case SendResult::Kind::NameTaken: {
                // The game stays in the outbox and is sent once another name is chosen.
                const QString name = QString::fromStdString(m_settings.name);
                stop(QStringLiteral("The name %1 belongs to another player: choose another in "
                                    "Online scores")
                         .arg(name));
                emit nameTaken(name);
                return;
            }
            case SendResult::Kind::RetryLater:
                emit statusChanged(
                    QStringLiteral("The server is busy; the game is sent again in %1 seconds")
                        .arg(result.retryAfterSeconds));
                // For example, 30 seconds waits 30000 ms. m_sending stays true meanwhile, so flush
                // changes nothing. The new call scans again and picks the same game first.
                QTimer::singleShot(result.retryAfterSeconds * 1000, this, [this] { sendNext(); });
                return;
            case SendResult::Kind::Unreachable:
                // The run stops and the game stays in the outbox for the next flush.
                stop(gameKeptLine(result.message));
                return;
            }
        });
}

} // namespace crv
