// "Highscores" and "Highscore!": the tables and counts shown, what "OK" writes, the name taken.
#include "common/games_played.h"
#include "common/score_table.h"
#include "frontend/high_scores_dialog.h"
#include "frontend/name_entry_dialog.h"
#include "frontend/score_table_widget.h"
#include "frontend_test_support.h"

#include <QClipboard>
#include <QGlyphRun>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <cstring>

using namespace crv;

namespace {

/// A list's rows as "place|name|score".
QStringList rowsOf(const QTableWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->rowCount(); ++i) {
        rows << list->item(i, 0)->text() + '|' + list->item(i, 1)->text() + '|' +
                    list->item(i, 2)->text();
    }
    return rows;
}

QStringList freshRows() {
    QStringList rows;
    // Fifteen rows as a fresh table lists them: place i + 1, the name Zelmorath and 10000 - 500 *
    // i points, so place 1 holds 10000 and place 15 holds 10000 - 7000 = 3000.
    for (int i = 0; i < 15; ++i) {
        rows << QStringLiteral("%1|Zelmorath|%2").arg(i + 1).arg(10000 - 500 * i);
    }
    return rows;
}

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

/// How text reaches the name edit.
enum class Entry { typed, pasted, composed };

/// Types one key per character, as a keyboard gives an emoji in one key event;
/// QTest::keyClicks only types Latin-1.
void type(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, high surrogate
        // first, so both halves go out in one key event; for 😀 units is 2 and i moves past the
        // pair.
        const qsizetype units = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, units),
                            Qt::NoModifier);
        i += units;
    }
}

void enter(QLineEdit* edit, Entry entry, const QString& text) {
    // Each way in reaches the edit by a different path: key events, the system clipboard (whose
    // text this replaces), or an input method's commit, so the dialog's byte limit is checked on
    // all three.
    switch (entry) {
    case Entry::typed:
        type(edit, text);
        break;
    case Entry::pasted:
        QGuiApplication::clipboard()->setText(text);
        edit->paste();
        break;
    case Entry::composed: {
        // An event with only a commit string inserts the text at the cursor, as an input method
        // does when it finishes composing.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class ScoreDialogsTests : public QObject {
    Q_OBJECT

  private slots:
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    // With no score or count files present, both lists show the fresh table and both counts read
    // 0; Escape rejects the dialog, and the directory is then checked to still hold no files, so
    // rejecting writes nothing.
    void noFilesShowTwoFreshTablesAndEscapeWritesNothing() {
        HighScoresDialog dialog(QString{});
        for (const char* name : {"swingingList", "staticList"}) {
            const QTableWidget* list = control<QTableWidget>(dialog, name);
            QCOMPARE(rowsOf(list), freshRows());
            QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("Place"));
            QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
            QCOMPARE(list->horizontalHeaderItem(2)->text(), QStringLiteral("Score"));
            // Alignment is tested with & because the flags may carry a vertical part besides the
            // horizontal one.
            QVERIFY(list->item(0, 0)->textAlignment() & Qt::AlignRight);
            QVERIFY(list->item(0, 1)->textAlignment() & Qt::AlignLeft);
            QVERIFY(list->item(0, 2)->textAlignment() & Qt::AlignRight);
        }
        QCOMPARE(control<QLineEdit>(dialog, "swingingCountEdit")->text(), QStringLiteral("0"));
        QCOMPARE(control<QLineEdit>(dialog, "staticCountEdit")->text(), QStringLiteral("0"));

        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
    }

    // Each table shows its fifteen rows without scrolling and keeps a list's keys: the row,
    // selected whole, moves up and down and to either end, Left and Right go from cell to cell
    // for a screen reader, Tab leaves the table, and no key edits a cell.
    void tablesShowEveryRowAndMoveAsAList() {
        HighScoresDialog dialog(QString{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* list = control<QTableWidget>(dialog, "swingingList");
        // A scroll maximum of 0 means there is no range to scroll, so every row fits in the view.
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
        // The score cell of place 15 lying wholly inside the viewport proves the last row is not
        // clipped.
        const QRect lastRow = list->visualRect(list->model()->index(scoreRowCount - 1, 2));
        QVERIFY(list->viewport()->rect().contains(lastRow));

        list->setFocus(Qt::TabFocusReason);
        // Each step is a key and the cell expected afterwards, starting from row 0, column 0: Down
        // reaches row 1, End row 14 in the same column, Right only changes the column, Home keeps
        // column 1, and F2, a usual edit key, must leave everything as it was.
        const struct {
            Qt::Key key;
            int row;
            int column;
        } steps[] = {
            {Qt::Key_Down, 1, 0}, {Qt::Key_End, 14, 0}, {Qt::Key_Up, 13, 0}, {Qt::Key_Right, 13, 1},
            {Qt::Key_Home, 0, 1}, {Qt::Key_Left, 0, 0}, {Qt::Key_F2, 0, 0},
        };
        for (const auto& step : steps) {
            QTest::keyClick(list, step.key);
            QCOMPARE(list->currentRow(), step.row);
            QCOMPARE(list->currentColumn(), step.column);
            // selectedRows lists only fully selected rows, so one entry at the step's row proves
            // the whole row, and only that row, is selected.
            const QModelIndexList selected = list->selectionModel()->selectedRows();
            QCOMPARE(selected.size(), 1);
            QCOMPARE(selected[0].row(), step.row);
            QCOMPARE(dialog.focusWidget(), list); // an editor would have taken the focus
        }
        const QRect name = list->visualRect(list->model()->index(0, 1));
        // A double click is another usual edit trigger; the focus staying on the list and the rows
        // keeping their text show that no editor opened.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, name.center());
        QCOMPARE(dialog.focusWidget(), list);
        QCOMPARE(rowsOf(list), freshRows());
        // Tab must take the focus out of the table instead of on to the next cell.
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(dialog.focusWidget() != list);
    }

    void okWritesBothTablesSorted() {
        ScoreTable swinging = freshScoreTable();
        // 9700 falls between 10000 and 9500, so once sorted this row is place 2 and 3500, formerly
        // place 14, drops to place 15.
        std::strcpy(swinging.rows[14].name, "Bea Two Words");
        swinging.rows[14].score = 9700; // belongs in place 2
        ScoreTable statics = freshScoreTable();
        std::strcpy(statics.rows[0].name, "Low");
        // Replacing place 1 with -250 lifts 9500 to place 1 and sends the negative score to the
        // bottom.
        statics.rows[0].score = -250; // the worst, and negative
        writeText("swing.scr", bytes(formatScoreTable(swinging)));
        writeText("static.scr", bytes(formatScoreTable(statics)));
        // The counts given here show up as 3 in the swinging edit and 5 in the static edit.
        writeText("nrgames.dat", bytes(formatGamesPlayed({3, 5})));

        HighScoresDialog dialog(QString{});
        const QStringList swingRows = rowsOf(control<QTableWidget>(dialog, "swingingList"));
        QCOMPARE(swingRows.at(1), QStringLiteral("2|Bea Two Words|9700"));
        QCOMPARE(swingRows.at(14), QStringLiteral("15|Zelmorath|3500"));
        const QStringList staticRows = rowsOf(control<QTableWidget>(dialog, "staticList"));
        QCOMPARE(staticRows.at(0), QStringLiteral("1|Zelmorath|9500"));
        QCOMPARE(staticRows.at(14), QStringLiteral("15|Low|-250"));
        QCOMPARE(control<QLineEdit>(dialog, "swingingCountEdit")->text(), QStringLiteral("3"));
        QCOMPARE(control<QLineEdit>(dialog, "staticCountEdit")->text(), QStringLiteral("5"));

        dialog.show();
        // Return presses the default OK; the files must then match the same tables sorted, so OK
        // writes them in order even though they were read unsorted.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        sortScoreTable(swinging);
        sortScoreTable(statics);
        QCOMPARE(readText("swing.scr"), bytes(formatScoreTable(swinging)));
        QCOMPARE(readText("static.scr"), bytes(formatScoreTable(statics)));
    }

    void okWithoutFilesCreatesTheFreshTables() {
        HighScoresDialog dialog(QString{});
        dialog.show();
        // OK with no files writes both fresh tables but creates no games-played file.
        QTest::mouseClick(control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        const QByteArray fresh = bytes(formatScoreTable(freshScoreTable()));
        QCOMPARE(readText("swing.scr"), fresh);
        QCOMPARE(readText("static.scr"), fresh);
        QVERIFY(!QFile::exists("nrgames.dat"));
    }

    void nameEntryShowsTheScoreAndTakesThirtyNineAsciiCharacters() {
        NameEntryDialog dialog(-42);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The score is shown as it is given, sign included.
        QCOMPARE(control<QLineEdit>(dialog, "scoreEdit")->text(), QStringLiteral("-42"));
        QLineEdit* name = control<QLineEdit>(dialog, "nameEdit");
        // The name edit has the focus from the start, so typing goes straight into it.
        QCOMPARE(QApplication::focusWidget(), name);
        // Only 39 of the 45 characters are kept, one byte each.
        QTest::keyClicks(QApplication::focusWidget(), QString(45, 'x'));
        QCOMPARE(name->text(), QString(39, 'x'));
    }

    // A score row holds 39 bytes of UTF-8 and no line break: the edit keeps what fits, whole
    // characters only, and shows exactly the name that "OK" gives.
    void nameEntryKeepsWhatTheScoreRowHolds_data() {
        const QString cjk = QStringLiteral("字");  // 3 bytes
        const QString emoji = QStringLiteral("😀"); // 4 bytes, a surrogate pair
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor"); // -1: at the end
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // 14 CJK characters make 42 bytes, over 39, so 13 (39 bytes) stay; in the rows that
        // follow, 37 x leave 2 bytes, too few for one 3-byte character, and "ab" leaves 37 bytes,
        // room for 12.
        QTest::newRow("CJK typed")
            << "" << -1 << Entry::typed << cjk.repeated(14) << cjk.repeated(13);
        QTest::newRow("CJK pasted")
            << "" << -1 << Entry::pasted << cjk.repeated(14) << cjk.repeated(13);
        QTest::newRow("CJK composed into a nearly full field")
            << QString(37, 'x') << -1 << Entry::composed << cjk.repeated(2) << QString(37, 'x');
        QTest::newRow("ASCII and CJK pasted")
            << "" << -1 << Entry::pasted << "ab" + cjk.repeated(14) << "ab" + cjk.repeated(12);
        // Of 35 free bytes, 11 CJK characters take 33 and a 12th would need 36, so 11 go in at the
        // cursor and "cd" stays after them.
        QTest::newRow("pasted into the middle, the rest kept")
            << "abcd" << 2 << Entry::pasted << cjk.repeated(14) << "ab" + cjk.repeated(11) + "cd";
        // Ten emoji are 40 bytes, so nine (36 bytes) stay; never half a surrogate pair.
        QTest::newRow("emoji typed")
            << "" << -1 << Entry::typed << emoji.repeated(10) << emoji.repeated(9);
        QTest::newRow("emoji pasted after ASCII")
            << "" << -1 << Entry::pasted << "abc" + emoji.repeated(10) << "abc" + emoji.repeated(9);
        // 36 bytes plus é (2 bytes) is 38, so é goes in and the 4-byte emoji does not.
        QTest::newRow("emoji pasted where only half of it fits")
            << QString(36, 'x') << -1 << Entry::pasted << QStringLiteral("é😀")
            << QString(36, 'x') + QStringLiteral("é");
        QTest::newRow("typed into a full field")
            << QString(39, 'x') << 10 << Entry::typed << QStringLiteral("y字😀") << QString(39, 'x');
        // Each line break, tab and carriage return becomes one blank, so \r\n gives two blanks.
        QTest::newRow("line breaks and tabs pasted")
            << "" << -1 << Entry::pasted << "Line1\nLine2\tX\rY"
            << "Line1 Line2 X Y";
        QTest::newRow("line break composed")
            << "A" << -1 << Entry::composed << QStringLiteral("\n字\r\n")
            << QStringLiteral("A 字  ");
        // Fifty blanks would be 50 bytes, so only 39 stay.
        QTest::newRow("long pasted text of blanks and breaks")
            << "" << -1 << Entry::pasted << QString(20, '\n') + QString(30, '\t')
            << QString(39, ' ');
    }
    void nameEntryKeepsWhatTheScoreRowHolds() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(Entry, entry);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        NameEntryDialog dialog(100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* edit = control<QLineEdit>(dialog, "nameEdit");
        QTest::keyClicks(edit, before);
        QCOMPARE(edit->text(), before);
        if (cursor >= 0) {
            edit->setCursorPosition(cursor);
        }

        enter(edit, entry, text);
        QCOMPARE(edit->text(), shown);
        // Further typing in a full field changes nothing either.
        if (shown.toUtf8().size() == NameEntryDialog::maxNameBytes) {
            QTest::keyClicks(edit, "z");
            QCOMPARE(edit->text(), shown);
        }
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        // The name returned is exactly the text the edit showed when OK was pressed.
        QCOMPARE(dialog.name(), shown);
    }

    void nameEntryGivesTheNameConfirmedWithOk_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::newRow("typed, OK") << "Ann Example" << true << "Ann Example";
        // An empty name confirmed with OK comes back as the placeholder, while Escape gives an
        // empty name whatever was typed.
        QTest::newRow("nothing, OK") << "" << true << "[No name entered]";
        QTest::newRow("typed, Escape") << "Ann" << false << "";
    }
    void nameEntryGivesTheNameConfirmedWithOk() {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        NameEntryDialog dialog(12345);
        dialog.show();
        QTest::keyClicks(control<QLineEdit>(dialog, "nameEdit"), typed);
        QTest::keyClick(&dialog, ok ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.name(), name);
    }

    // Chinese, Japanese and Korean names show in the name field and in the tables with glyphs
    // of a font that has them, never as the empty boxes of a missing glyph.
    void cjkNamesShowWithRealGlyphs() {
        const QString name = QStringLiteral("王小明 やまだ カナ 김민준");
        NameEntryDialog dialog(5000);
        ScoreTableWidget list;
        const struct {
            const char* where;
            QFont font;
        } places[] = {{"name field", control<QLineEdit>(dialog, "nameEdit")->font()},
                      {"table", list.font()}};
        for (const auto& place : places) {
            // Laying the text out in the widget's own font lets font fallback pick a font for each
            // script; a glyph index of 0 is a font's missing-glyph box.
            QTextLayout layout(name, place.font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            int glyphs = 0;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (const quint32 glyph : run.glyphIndexes()) {
                    QVERIFY2(glyph != 0, qPrintable(QStringLiteral("a missing glyph in the %1 (%2)")
                                                        .arg(QLatin1String(place.where),
                                                             run.rawFont().familyName())));
                    ++glyphs;
                }
            }
            // Every character here is one UTF-16 unit, blanks included, so one glyph per unit is
            // expected, which also catches characters that were dropped.
            QCOMPARE(glyphs, int(name.size()));
        }
    }

    // Qt reads a tooltip that looks like markup as rich text; a name must show as it is.
    void namesShowAsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("tags and entities") << "<b>bold</b> &amp; <i>x";
        QTest::newRow("comparisons") << "a<b && c>d \"q\" 'r'";
        QTest::newRow("blanks kept") << "two  blanks   three";
        QTest::newRow("placeholder") << "%1 %2";
        QTest::newRow("plain") << "Zelmorath";
    }
    void namesShowAsPlainText() {
        QFETCH(QString, name);
        ScoreTable table = freshScoreTable();
        setRowName(table.rows[0], name.toStdString());
        // 99999 is above every fresh score, so this name must end up in row 0 of the list.
        table.rows[0].score = 99999; // first after sorting
        ScoreTableWidget list;
        fillScoreList(table, &list);
        const QTableWidgetItem* cell = list.item(0, 1);
        QCOMPARE(cell->text(), name);
        const QString tip = cell->toolTip();
        // The tooltip must be taken as rich text, and reading it back through HTML must give the
        // name unchanged, so markup characters are escaped and runs of blanks survive instead of
        // collapsing.
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText(), name);
    }

  private:
    // A new WorkingDirectory is made before each test and destroyed after it, so no test sees
    // another test's files.
    std::unique_ptr<WorkingDirectory> m_dir;
};

// Hands the test object to the caller, who owns it.
std::unique_ptr<QObject> makeScoreDialogsTests() {
    return std::make_unique<ScoreDialogsTests>();
}

#include "score_dialogs_tests.moc"
