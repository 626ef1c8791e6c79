// "Online scores": what "OK" and "Cancel" leave in "online.cfg", the player's key, the addresses
// refused, and the world tables of a real crvscores on loopback, read, watched and missed.
#include "../server/server_fixture.h"
#include "../server/server_process.h"
#include "common/online_settings.h"
#include "frontend/high_scores_dialog.h"
#include "frontend/online_scores_dialog.h"
#include "frontend/replay_watch.h"
#include "frontend_test_support.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>

using namespace crv;

namespace {

/// A list's rows as "place|name|score".
QStringList rowsOf(const QWidget& dialog, const char* name) {
    // control stops the run when the table is missing, so a renamed table fails at once instead of
    // giving an empty list.
    const QTableWidget* list = control<QTableWidget>(dialog, name);
    QStringList rows;
    for (int i = 0; i < list->rowCount(); ++i) {
        // Columns 0, 1 and 2 are joined with "|", giving rows such as "1|<b>Brannoc</b>|2156" in
        // the server test.
        rows << list->item(i, 0)->text() + '|' + list->item(i, 1)->text() + '|' +
                    list->item(i, 2)->text();
    }
    return rows;
}

/// What a mode's group shows instead of its table, or "" while the table shows.
QString statusOf(const QWidget& dialog, const QString& mode) {
    // Controls are found by mode prefix: for "swinging", "swingingStack" and
    // "swingingStatusLabel".
    const auto* stack = control<QStackedWidget>(dialog, qPrintable(mode + "Stack"));
    const auto* status = control<QLabel>(dialog, qPrintable(mode + "StatusLabel"));
    // The label counts as shown only when the stack's current page contains it; while the table
    // page is current the result is empty.
    return stack->currentWidget()->isAncestorOf(status) ? status->text() : QString();
}

/// The player's lines as the dialog shows them.
QString messageOf(const QWidget& dialog) {
    const auto* label = control<QLabel>(dialog, "messageLabel");
    // isVisibleTo asks about the dialog's own layout, so the check holds even when the dialog
    // itself was never shown.
    return label->isVisibleTo(&dialog) ? label->text() : QString();
}

// Sent as the Corvanth-Key header with each game posted to the server, so all three games carry
// one key.
const char* const playerKeyA = "0123456789abcdef0123456789abcdef";

/// Saves a screenshot of `dialog` as NAME.png in $CORVANTH_SCREENSHOTS, when it is set.
void screenshot(QWidget& dialog, const char* name) {
    const QString directory = qEnvironmentVariable("CORVANTH_SCREENSHOTS");
    if (!directory.isEmpty()) {
        dialog.grab().save(QDir(directory).filePath(QString::fromLatin1(name) + ".png"));
    }
}

/// A stand-in for the game that copies the replay it is given to "watched.crr" in the working
/// directory and notes its arguments.
void writeCopyingGame(const QString& directory) {
    const QString path = gameProgramPath(directory);
    // The script writes each argument on its own line to crvmain.ran and copies its second
    // argument, which the test expects to be the replay path after "--replay".
    writeText(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > crvmain.ran\ncp \"$2\" watched.crr\n");
    // The owner's execute bit is added so the dialog can start the script as the game.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace

class OnlineScoresDialogTests : public QObject {
    Q_OBJECT

  private slots:
    // Each test, the server one included, runs in a new empty directory that holds online.cfg and
    // the server's files.
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    void okWritesTheFieldsAndCancelLeavesTheFile() {
        // No file: nothing ticked, no server, the last name entered offered, cut to 39 bytes.
        {
            // The first argument is left empty here; the server test passes the game directory
            // there. The 45-character last name must come back cut to 39.
            OnlineScoresDialog dialog({}, QString(45, 'x'));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Online scores"));
            QVERIFY(!control<QCheckBox>(dialog, "takePartCheck")->isChecked());
            const auto* server = control<QLineEdit>(dialog, "serverEdit");
            QCOMPARE(server->text(), QString());
            QCOMPARE(server->placeholderText(), QStringLiteral("https://scores.example.org"));
            QCOMPARE(control<QLineEdit>(dialog, "nameEdit")->text(), QString(39, 'x'));
            // With no server address the swinging group shows a status line in place of its table.
            QVERIFY(statusOf(dialog, "swinging").startsWith("No scores server set: "));
            // Every control the player reaches must carry an accessible name; a failure prints the
            // control's name.
            for (const char* name : {"takePartCheck", "serverEdit", "nameEdit", "reloadButton",
                                     "swingingList", "staticList", "swingingWatchButton",
                                     "staticWatchButton", "okButton", "cancelButton"}) {
                QVERIFY2(!control<QWidget>(dialog, name)->accessibleName().isEmpty(), name);
            }

            control<QCheckBox>(dialog, "takePartCheck")->setChecked(true);
            // The surrounding spaces are dropped on save, as the stored server below shows.
            control<QLineEdit>(dialog, "serverEdit")->setText(" http://127.0.0.1:9 ");
            // The non-ASCII letter is stored as UTF-8, the escaped bytes checked below.
            control<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Zelmörath"));
            control<QPushButton>(dialog, "okButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        const OnlineSettings saved = readOnlineSettings();
        QVERIFY(saved.takePart);
        QCOMPARE(saved.server, std::string("http://127.0.0.1:9"));
        QCOMPARE(saved.name, std::string("Zelm\xc3\xb6rath"));
        // Ticking take part and pressing OK also stores a player key.
        QVERIFY(isPlayerKey(saved.playerKey));
        // The saved bytes are kept to prove later that Cancel wrote nothing.
        const std::optional<QByteArray> file = readText("online.cfg");

        // The file's name wins over the last one entered; Cancel leaves every byte.
        {
            // The file already holds a name, so the "Other" passed in is not offered.
            OnlineScoresDialog dialog({}, QStringLiteral("Other"));
            QVERIFY(control<QCheckBox>(dialog, "takePartCheck")->isChecked());
            QCOMPARE(control<QLineEdit>(dialog, "serverEdit")->text(),
                     QStringLiteral("http://127.0.0.1:9"));
            QCOMPARE(control<QLineEdit>(dialog, "nameEdit")->text(), QStringLiteral("Zelmörath"));
            control<QCheckBox>(dialog, "takePartCheck")->setChecked(false);
            control<QLineEdit>(dialog, "serverEdit")->clear();
            control<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Changed"));
            control<QPushButton>(dialog, "cancelButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(readText("online.cfg"), file);
    }

    void highscoresOpensItModallyWithTheLastName() {
        // Its third argument is the last name entered, which the online dialog must offer.
        HighScoresDialog highScores(QString{}, nullptr, QStringLiteral("Zelmorath"));
        highScores.show();
        QString name;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* online = qobject_cast<OnlineScoresDialog*>(modal)) {
                name = control<QLineEdit>(*online, "nameEdit")->text();
                online->reject();
            }
        });
        // Clicked from the event loop, as the opened dialog blocks in its own loop until the
        // driver rejects it.
        QTimer::singleShot(0, control<QPushButton>(highScores, "onlineButton"),
                           &QPushButton::click);
        QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), QStringList{"OnlineScoresDialog"}, 5000);
        QCOMPARE(name, QStringLiteral("Zelmorath"));
        QVERIFY(highScores.isVisible());
    }

    void theKeyIsMadeOnceWhenTakingPartIsSwitchedOn() {
        // Each call builds a dialog that reads the current online.cfg and saves it with OK.
        const auto okWith = [](bool takePart) {
            OnlineScoresDialog dialog({}, QStringLiteral("Zelmorath"));
            control<QCheckBox>(dialog, "takePartCheck")->setChecked(takePart);
            control<QLineEdit>(dialog, "serverEdit")->setText("https://scores.example.org");
            control<QPushButton>(dialog, "okButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        };
        okWith(false);
        QCOMPARE(readOnlineSettings().playerKey, std::string());
        okWith(true);
        const std::string key = readOnlineSettings().playerKey;
        QVERIFY(isPlayerKey(key));
        okWith(false);
        okWith(true);
        // Switching take part off and on again keeps the first key rather than making another.
        QCOMPARE(readOnlineSettings().playerKey, key);
    }

    void refusedAtOk_data() {
        QTest::addColumn<bool>("takePart");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("http to another host")
            << false << "http://scores.example.org"
            << "Zelmorath"
            << "The scores server's address cannot be used: only https://";
        QTest::newRow("taking part without a server")
            << true << ""
            << "Zelmorath"
            << "Taking part needs the scores server's address.";
        QTest::newRow("taking part without a name") << true << "https://scores.example.org"
                                                    << ""
                                                    << "Taking part needs a name";
    }
    void refusedAtOk() {
        QFETCH(bool, takePart);
        QFETCH(QString, server);
        QFETCH(QString, name);
        QFETCH(QString, message);
        OnlineScoresDialog dialog({}, {});
        // Shown so that isVisible below tells whether OK closed it.
        dialog.show();
        control<QCheckBox>(dialog, "takePartCheck")->setChecked(takePart);
        control<QLineEdit>(dialog, "serverEdit")->setText(server);
        control<QLineEdit>(dialog, "nameEdit")->setText(name);
        control<QPushButton>(dialog, "okButton")->click();
        QVERIFY(dialog.isVisible());
        QVERIFY2(messageOf(dialog).startsWith(message), qPrintable(messageOf(dialog)));
        // A refused OK writes no settings file at all.
        QVERIFY(!QFile::exists("online.cfg"));
    }

    void tablesOfARealServerAndTheServerStopped() {
        // The server keeps its sqlite database and log in the test's working directory, removed
        // with it at cleanup.
        crvtest::ServerProcess server(CORVANTH_SCORES_PROGRAM,
                                      {"--db", "sqlite:" + m_dir->path().toStdString() + "/s.db"},
                                      m_dir->path().toStdString() + "/server.log");
        // A port of 0 means the server did not come up; its output is shown in the failure.
        QVERIFY2(server.port() != 0, server.output().c_str());
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.port());

        // A name that looks like markup shows as the characters it is.
        const QString hostile = QStringLiteral("<b>Brannoc</b>");
        const std::string finished = crvtest::finishedGameFile(); // swinging, 2156 points
        // The two quit games later show up one in the swinging and one in the static table.
        const struct {
            QString name;
            std::string replay;
        } games[] = {
            {hostile, finished},
            {QStringLiteral("Zelmorath"), crvtest::quitGameFile(5, 1)},
            {QStringLiteral("Zelmorath"), crvtest::quitGameFile(6, 0)},
        };
        QStringList scores;
        httplib::Client client = server.client();
        for (const auto& game : games) {
            // Names travel percent-encoded in a header, so the markup and any non-ASCII go as
            // plain ASCII.
            const auto sent =
                client.Post("/api/v1/games",
                            {{"Corvanth-Name", QUrl::toPercentEncoding(game.name).toStdString()},
                             {"Corvanth-Key", playerKeyA}},
                            game.replay, "application/octet-stream");
            QVERIFY(sent);
            // 201 is the expected created status; any other prints the body.
            QVERIFY2(sent->status == 201, sent->body.c_str());
            const QJsonObject entry =
                QJsonDocument::fromJson(QByteArray::fromStdString(sent->body)).object();
            // The server's reply gives each score, as the quit games' scores are not fixed here;
            // they are compared with the rows below.
            scores << QString::number(entry.value("score").toInt());
        }
        QCOMPARE(scores[0], QStringLiteral("2156"));

        OnlineSettings settings;
        settings.server = address.toStdString();
        settings.name = "Zelmorath";
        // The dialog reads the address and name from online.cfg; take part is not set here.
        QVERIFY(writeOnlineSettings(settings));
        QTemporaryDir gameDirectory;
        // The copying script is placed in its own directory, which the dialog is given as the
        // game's.
        writeCopyingGame(gameDirectory.path());
        {
            OnlineScoresDialog dialog(gameDirectory.path(), {});
            dialog.show();
            // The tables load asynchronously: straight after show the status still reads
            // "Loading...".
            QCOMPARE(statusOf(dialog, "swinging"), QStringLiteral("Loading..."));
            // Both groups must leave their status page within 10 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(statusOf(dialog, "swinging").isEmpty() &&
                                         statusOf(dialog, "static").isEmpty(),
                                     10000);
            // The hostile name comes back unchanged as text, and the finished game's higher score
            // takes place 1.
            QCOMPARE(rowsOf(dialog, "swingingList"),
                     (QStringList{"1|" + hostile + "|2156", "2|Zelmorath|" + scores[1]}));
            QCOMPARE(rowsOf(dialog, "staticList"), QStringList{"1|Zelmorath|" + scores[2]});
            // The player's line gives the configured name's best in each mode with its place.
            QCOMPARE(control<QLabel>(dialog, "playerLabel")->text(),
                     QStringLiteral("Your best: %1, place 2 in swinging; %2, place 1 in static")
                         .arg(scores[1], scores[2]));
            screenshot(dialog, "online_scores_loaded");

            // Watching: the game gets the downloaded replay, removed once the game is back.
            auto* watch = control<QPushButton>(dialog, "swingingWatchButton");
            QVERIFY(!watch->isEnabled());
            auto* list = control<QTableWidget>(dialog, "swingingList");
            list->setCurrentCell(0, 0);
            QVERIFY(watch->isEnabled());
            watch->click();
            // The button is awaited as well as the copy, since the test expects it enabled again
            // only once the game is back.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists("watched.crr") && watch->isEnabled(), 10000);
            QCOMPARE(readText("watched.crr"), QByteArray::fromStdString(finished));
            const QStringList arguments = QString::fromUtf8(*readText("crvmain.ran")).split('\n');
            // crvmain.ran holds one argument per line, the first "--replay" and the second the
            // replay path.
            QCOMPARE(arguments[0], QStringLiteral("--replay"));
            // The downloaded replay's file is gone once the game has returned.
            QVERIFY(!QFile::exists(arguments[1]));
            QCOMPARE(messageOf(dialog), QString());

            // The server gone, "Reload" says so at once in place of the tables.
            QCOMPARE(server.stop(), 0);
            control<QPushButton>(dialog, "reloadButton")->click();
            QTRY_VERIFY_WITH_TIMEOUT(
                statusOf(dialog, "swinging").startsWith("Could not reach 127.0.0.1"), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(
                statusOf(dialog, "static").startsWith("Could not reach 127.0.0.1"), 5000);
            // Without tables the player's line is cleared and nothing can be watched.
            QCOMPARE(control<QLabel>(dialog, "playerLabel")->text(), QString());
            QVERIFY(!watch->isEnabled());
        }

        // Opened with the server stopped: the dialog shows at once, the line comes quickly.
        QElapsedTimer opening;
        opening.start();
        OnlineScoresDialog dialog(gameDirectory.path(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Showing must take under a second, so the unreachable server may not hold up opening.
        QVERIFY(opening.elapsed() < 1000);
        // The failure lines must then arrive within 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            statusOf(dialog, "swinging").startsWith("Could not reach 127.0.0.1"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(dialog, "static").startsWith("Could not reach 127.0.0.1"),
                                 3000);
        screenshot(dialog, "online_scores_unreachable");
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

// Lets main in frontend_tests.cpp run the class, which is declared only here.
std::unique_ptr<QObject> makeOnlineScoresDialogTests() {
    return std::make_unique<OnlineScoresDialogTests>();
}

#include "online_scores_dialog_tests.moc"
