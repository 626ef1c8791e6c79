// Sends the outbox's games to the scores server in the background, oldest first, one at a
// time, while the front end's dialogs run the event loop.
//
// Does: nothing at all, no request and no file, unless "online.cfg" says the player takes
// part and names a server; keeps every game whose fate is not settled (no answer, a taken
// name, a busy server) and drops it once stored or refused for good. Does not: show anything
// itself (its signals carry the lines), or choose the name and key.
#pragma once

#include "common/online_settings.h"
#include "frontend/online_client.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace crv {

class OnlineSender : public QObject {
    Q_OBJECT

  public:
    explicit OnlineSender(QObject* parent = nullptr);

    /// After the local result of a game was processed: a copy of "lastgame.crr" joins the
    /// outbox and the outbox is sent.
    void gameEnded();

    /// Sends the waiting games, oldest first; stops at a game that cannot go now and leaves
    /// it for the next start or game. A call while a send runs or waits changes nothing.
    void flush();

    /// Whether a send runs or waits for the time a busy server asked for.
    bool sending() const { return m_sending; }

    /// The client, so that tests can shorten its timeout.
    OnlineClient& client() { return m_client; }

  signals:
    /// One line for the player on what became of a game.
    void statusChanged(const QString& line);
    /// A game stored by the server, or found stored before.
    void entrySent(const crv::OnlineEntry& entry);
    /// The name in the settings belongs to another player's key: the player has to choose
    /// another before any game is sent.
    void nameTaken(const QString& name);

  private:
    void sendNext();
    void stop(const QString& line);

    OnlineClient m_client;
    OnlineSettings m_settings;
    QSet<QString> m_tried; // games this flush could not read, so that it goes on past them
    bool m_sending = false;
};

} // namespace crv
