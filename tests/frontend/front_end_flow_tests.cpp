// The run of the front end: a handed-back game's dialogs come before the main menu.
#include "common/game_result.h"
#include "common/games_played.h"
#include "common/score_table.h"
#include "frontend/front_end.h"
#include "frontend/main_menu_dialog.h"
#include "frontend_test_support.h"
#include "tests/full_disk.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <string>
#include <vector>

using namespace crv;

// Lets std::vector<std::string> be a QTest data column and be read back by QFETCH, both of which
// need a registered metatype.
Q_DECLARE_METATYPE(std::vector<std::string>)

class FrontEndFlowTests : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls init before each test function and each data row, so every run starts in a new
    // empty directory; cleanup restores the old working directory before the temporary one goes.
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    // Each row gives the command line, the dialogs expected in order, the games expected in
    // nrgames.dat per mode, and the "place|name|score" row the tables must list, empty when no
    // score enters.
    void resultDialogsComeBeforeTheMenu_data() {
        QTest::addColumn<std::vector<std::string>>("arguments");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<int>("swingingGames");
        QTest::addColumn<int>("staticGames");
        QTest::addColumn<QString>("shownRow"); // the new row in the tables dialog
        const QStringList all{"NameEntryDialog", "HighScoresDialog", "MainMenuDialog"};
        const QStringList menu{"MainMenuDialog"};
        QTest::newRow("swinging score that enters")
            << handBackArguments(1, 12345) << all << 1 << 0 << "1|[No name entered]|12345";
        // The expected row puts this static score at place 15, so stored row 14 must hold the
        // empty name.
        QTest::newRow("static score that enters")
            << handBackArguments(0, 3001) << all << 0 << 1 << "15|[No name entered]|3001";
        // handBackArguments(1, -5): a token that starts with "-" is a result, not an option.
        QTest::newRow("negative score")
            << std::vector<std::string>{"corvanth", "1", "-1671559239"} << menu << 1 << 0 << "";
        // A tie with the last row does not enter: the game is counted, but only the main menu
        // shows.
        QTest::newRow("score equal to the last row")
            << handBackArguments(1, 3000) << menu << 1 << 0 << "";
        // A lone program path carries no result, so nothing is counted and no file may be written.
        QTest::newRow("started by hand")
            << std::vector<std::string>{"/usr/games/corvanth"} << menu << 0 << 0 << "";
    }
    void resultDialogsComeBeforeTheMenu() {
        QFETCH(std::vector<std::string>, arguments);
        QFETCH(QStringList, dialogs);
        QFETCH(int, swingingGames);
        QFETCH(int, staticGames);
        QFETCH(QString, shownRow);
        const bool swinging = swingingGames > 0;

        QStringList shownRows;
        QString shownCount;
        // The driver confirms the empty name, copies the played mode's rows and count, and rejects
        // every other dialog, the main menu included, after which runFrontEnd must return 0.
        ModalDriver driver([&](QWidget* modal) {
            const QString type = QString::fromLatin1(modal->metaObject()->className());
            if (type == "crv::NameEntryDialog") {
                // Nothing typed: the row is stored as "[No name entered]".
                modal->findChild<QPushButton*>("okButton")->click();
                return;
            }
            if (type == "crv::HighScoresDialog") {
                const auto* list =
                    modal->findChild<QTableWidget*>(swinging ? "swingingList" : "staticList");
                for (int i = 0; i < list->rowCount(); ++i) {
                    shownRows << list->item(i, 0)->text() + '|' + list->item(i, 1)->text() + '|' +
                                     list->item(i, 2)->text();
                }
                shownCount =
                    modal->findChild<QLineEdit*>(swinging ? "swingingCountEdit" : "staticCountEdit")
                        ->text();
            }
            static_cast<QDialog*>(modal)->reject();
        });
        QCOMPARE(runFrontEnd(arguments, QString{}), 0);
        QCOMPARE(driver.seen(), dialogs);

        // With neither count set no result was handed back, and the directory must hold no file at
        // all.
        if (swingingGames + staticGames == 0) {
            QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
            return;
        }
        const GamesPlayed games = readGamesPlayed();
        QCOMPARE(games.swingingGames, swingingGames);
        QCOMPARE(games.staticGames, staticGames);
        // A score that does not enter writes the games count but no score file.
        if (shownRow.isEmpty()) {
            QCOMPARE(QDir().entryList(QDir::Files), QStringList{"nrgames.dat"});
            return;
        }
        // The tables were read after the row was written, and show the new count.
        QVERIFY2(shownRows.contains(shownRow), qPrintable(shownRows.join(", ")));
        QCOMPARE(shownCount, QStringLiteral("1"));
        const ScoreTable table = readScoreTable(scoreFileName(swinging ? 1 : 0));
        // The place is the first field, for example 15 from "15|[No name entered]|3001", and
        // stored rows count from zero, so row 14 is checked.
        const int place = shownRow.section('|', 0, 0).toInt();
        QCOMPARE(QString::fromUtf8(table.rows[place - 1].name),
                 QStringLiteral("[No name entered]"));
    }

    // A directory named corvanth.cfg makes the settings save fail with "Is a directory", apart
    // from FullDisk.
    void failedSavesWarnThePlayerAtOnce() {
        QDir().mkdir(QStringLiteral("corvanth.cfg"));
        QStringList seen;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->windowTitle() + ": " + box->text();
                box->accept();
                return;
            }
            seen << QString::fromLatin1(modal->metaObject()->className()).remove("crv::");
            // Each button is clicked from the event loop, so the warning it raises reaches the
            // driver instead of waiting for this handler to return.
            const char* button = qobject_cast<MainMenuDialog*>(modal) ? "exitButton" : "okButton";
            QTimer::singleShot(0, modal->findChild<QPushButton*>(button), &QPushButton::click);
        });
        {
            // While this object lives, writes fail with "File too large" as the expected list
            // shows; the block ends it before the directory is checked.
            const FullDisk full;
            runFrontEnd(handBackArguments(1, 12345), QString{});
        }

        // Each failed save warns at once: the games count before the name is asked, the score
        // before the tables show, both score files after them, and the settings after the main
        // menu closes.
        const QStringList expected{
            "Save failed: Could not save \"nrgames.dat\": File too large",
            "NameEntryDialog",
            "Save failed: Could not save \"swing.scr\": File too large",
            "HighScoresDialog",
            "Save failed: Could not save \"swing.scr\": File too large",
            "Save failed: Could not save \"static.scr\": File too large",
            "MainMenuDialog",
            "Save failed: Could not save \"corvanth.cfg\": Is a directory",
        };
        QCOMPARE(seen, expected);
        // Hidden entries are listed too, so the failed saves may leave no file at all; the
        // corvanth.cfg directory is not a file.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

// main in frontend_tests.cpp runs the class through this factory, as the class is declared only in
// this file.
std::unique_ptr<QObject> makeFrontEndFlowTests() {
    return std::make_unique<FrontEndFlowTests>();
}

#include "front_end_flow_tests.moc"
