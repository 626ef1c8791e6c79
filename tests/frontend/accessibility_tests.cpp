// Every dialog for a screen reader: each control that can take the focus has a name and a
// description, and the score tables read as tables, with their rows, columns and headings.
#include "frontend/about_dialog.h"
#include "frontend/controls_dialog.h"
#include "frontend/high_scores_dialog.h"
#include "frontend/main_menu_dialog.h"
#include "frontend/name_entry_dialog.h"
#include "frontend/online_scores_dialog.h"
#include "frontend/options_dialog.h"
#include "frontend/save_warning.h"
#include "frontend_test_support.h"

#include <QAccessible>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <vector>

using namespace crv;

namespace {

/// A score table a dialog shows, and the rows it holds there.
struct ShownTable {
    const char* name;
    int rows;
};

/// A dialog as the front end shows it, made in an empty working directory.
struct WalkedDialog {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    std::vector<ShownTable> tables;
};

const std::vector<WalkedDialog>& walkedDialogs() {
    static const std::vector<WalkedDialog> dialogs{
        {"main menu", [] { return std::make_unique<MainMenuDialog>(QString{}); }, {}},
        {"options", [] { return std::make_unique<OptionsDialog>(); }, {}},
        {"controls", [] { return std::make_unique<ControlsDialog>(); }, {}},
        {"high scores",
         [] { return std::make_unique<HighScoresDialog>(QString{}); },
         {{"swingingList", scoreRowCount}, {"staticList", scoreRowCount}}},
        {"name entry", [] { return std::make_unique<NameEntryDialog>(12345); }, {}},
        // No server set: both tables empty, their status shown in their place.
        {"online scores",
         [] { return std::make_unique<OnlineScoresDialog>(QString{}, QString{}); },
         {{"swingingList", 0}, {"staticList", 0}}},
        {"about", [] { return std::make_unique<AboutDialog>(); }, {}},
        {"warning box",
         [] {
             return newWarningBox(nullptr, QStringLiteral("Save failed"),
                                  QStringLiteral("Could not save \"swing.scr\": Disk full"));
         },
         {}},
    };
    return dialogs;
}

/// The headings of a score table's columns, first to last.
const QStringList scoreHeadings{"Place", "Name", "Score"};

} // namespace

class AccessibilityTests : public QObject {
    Q_OBJECT

  private slots:
    // As when a screen reader runs: Qt then keeps the interfaces up to date.
    void initTestCase() { QAccessible::setActive(true); }
    void cleanupTestCase() { QAccessible::setActive(false); }
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    void everyControlIsNamedAndDescribed_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(walkedDialogs().size()); ++i) {
            QTest::newRow(walkedDialogs()[i].name) << i;
        }
    }
    void everyControlIsNamedAndDescribed() {
        QFETCH(int, index);
        const WalkedDialog& walked = walkedDialogs()[index];
        const std::unique_ptr<QWidget> dialog = walked.make();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        // Hidden ones too: a status page or a disabled button is shown another time.
        QStringList unnamed;
        int walkedControls = 0;
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            ++walkedControls;
            const QString what = QStringLiteral("%1 (%2)").arg(
                widget->objectName(), QLatin1String(widget->metaObject()->className()));
            const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            if (face == nullptr) {
                unnamed << what + ": no accessible interface";
                continue;
            }
            if (face->text(QAccessible::Name).trimmed().isEmpty()) {
                unnamed << what + ": no name";
            }
            if (face->text(QAccessible::Description).trimmed().isEmpty()) {
                unnamed << what + ": no description";
            }
        }
        QVERIFY(walkedControls > 0);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));

        for (const ShownTable& shown : walked.tables) {
            QWidget* list = control<QWidget>(*dialog, shown.name);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
            QVERIFY(face != nullptr);
            QVERIFY2(face->role() == QAccessible::Table, shown.name);
            QAccessibleTableInterface* table = face->tableInterface();
            QVERIFY2(table != nullptr, shown.name);
            QCOMPARE(table->rowCount(), shown.rows);
            QCOMPARE(table->columnCount(), int(scoreHeadings.size()));
            // Each cell of the first row says its heading with its text, as a reader speaks it.
            for (int column = 0; shown.rows > 0 && column < scoreHeadings.size(); ++column) {
                QAccessibleInterface* cell = table->cellAt(0, column);
                QVERIFY(cell != nullptr && cell->tableCellInterface() != nullptr);
                // Qt makes the header cells for the caller and registers them nowhere: only its
                // cache may delete an interface, so they go through it.
                const QList<QAccessibleInterface*> headers =
                    cell->tableCellInterface()->columnHeaderCells();
                const QString heading =
                    headers.size() == 1 ? headers[0]->text(QAccessible::Name) : QString();
                for (QAccessibleInterface* header : headers) {
                    QAccessible::deleteAccessibleInterface(
                        QAccessible::registerAccessibleInterface(header));
                }
                QCOMPARE(headers.size(), 1);
                QCOMPARE(heading, scoreHeadings[column]);
            }
            if (shown.rows > 0) {
                QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Zelmorath"));
            }
        }
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

std::unique_ptr<QObject> makeAccessibilityTests() {
    return std::make_unique<AccessibilityTests>();
}

#include "accessibility_tests.moc"
