// "Highscores": reading, showing and writing back both tables.
#include "frontend/high_scores_dialog.h"

#include "common/games_played.h"
#include "common/replay.h"
#include "common/replay_files.h"
#include "frontend/online_scores_dialog.h"
#include "frontend/replay_watch.h"
#include "frontend/save_warning.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

#include <algorithm>
#include <iterator>
#include <utility>

namespace crv {

namespace {

struct ScoreColumn {
    const char* heading;
    Qt::Alignment alignment;
    int width; // pixels at the classic dialog font; widened when the text needs more
};

constexpr ScoreColumn scoreColumns[] = {
    {"Place", Qt::AlignRight, 48},
    {"Name", Qt::AlignLeft, 137},
    {"Score", Qt::AlignRight, 64},
};
constexpr int scoreColumnCount = int(std::size(scoreColumns));
constexpr int nameColumn = 1;
// A name column wider than this would push the dialog off small screens; longer names elide.
constexpr int maxNameColumnWidth = 2 * 137;

/// Draws cell text further from the cell's edges than the style does, so a right-aligned
/// place does not run into the left-aligned name beside it.
class ScoreCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        const QRect textRect = cell.rect.adjusted(margin(cell), 0, -margin(cell), 0);
        const bool selected = cell.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, int(cell.displayAlignment),
                          cell.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        return {cell.fontMetrics.horizontalAdvance(cell.text) + 2 * margin(cell),
                QStyledItemDelegate::sizeHint(option, index).height()};
    }

  private:
    static int margin(const QStyleOptionViewItem& cell) {
        return cell.fontMetrics.averageCharWidth() * 3 / 4;
    }
};

} // namespace

void fillScoreList(ScoreTable& table, ScoreTableWidget* list) {
    sortScoreTable(table);
    QVector<ScoreListRow> rows;
    for (int i = 0; i < scoreRowCount; ++i) {
        const ScoreRow& row = table.rows[i];
        rows.append(
            {QString::number(i + 1), QString::fromUtf8(row.name), QString::number(row.score), {}});
    }
    showScoreRows(list, rows, scoreRowCount);
}

void showScoreRows(ScoreTableWidget* list, const QVector<ScoreListRow>& rows, int shownRows) {
    list->setRowCount(0); // a new table: nothing selected, no current row
    list->setColumnCount(scoreColumnCount);
    list->setRowCount(int(rows.size()));
    if (!dynamic_cast<ScoreCellDelegate*>(list->itemDelegate())) {
        list->setItemDelegate(new ScoreCellDelegate(list));
    }
    for (int c = 0; c < scoreColumnCount; ++c) {
        auto* heading = new QTableWidgetItem(QString::fromLatin1(scoreColumns[c].heading));
        heading->setTextAlignment(scoreColumns[c].alignment | Qt::AlignVCenter);
        list->setHorizontalHeaderItem(c, heading);
    }

    for (int r = 0; r < rows.size(); ++r) {
        const ScoreListRow& row = rows[r];
        const QString texts[scoreColumnCount] = {row.place, row.name, row.score};
        for (int c = 0; c < scoreColumnCount; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            // Selectable, never editable: not even a screen reader's "set text" changes a score.
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            cell->setTextAlignment(scoreColumns[c].alignment | Qt::AlignVCenter);
            list->setItem(r, c, cell);
        }
        list->item(r, 0)->setData(Qt::UserRole, row.data);
        // Qt takes a tooltip that looks like markup as rich text, so a name is escaped and
        // wrapped as rich text with its blanks kept; the tooltip then shows exactly the name.
        const QString tip = row.name.toHtmlEscaped();
        list->item(r, nameColumn)
            ->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(tip));
        // The hidden row header still reaches a screen reader as the row's header: the place.
        list->setVerticalHeaderItem(r, new QTableWidgetItem(row.place));
    }

    // The classic widths, widened to the font so no heading, place or score is cut.
    // QTableView hides the size hints that its base class offers.
    const QAbstractItemView* view = list;
    QHeaderView* header = list->horizontalHeader();
    int listWidth = 2 * list->frameWidth();
    for (int c = 0; c < scoreColumnCount; ++c) {
        const int needed = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
        int width = std::max(scoreColumns[c].width, needed);
        if (c == nameColumn) {
            width = std::min(width, maxNameColumnWidth);
        }
        list->setColumnWidth(c, width);
        listWidth += width;
    }
    // The name takes whatever width the group box gives beyond that.
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(0);
    // More rows than shown scroll, and the scroll bar takes its width beside the columns.
    if (rows.size() > shownRows) {
        listWidth += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    }
    // Every row as high as the first needs, `shownRows` of them and all three columns showing
    // without scrolling; an empty list measures a row that it holds for a moment.
    if (rows.isEmpty()) {
        list->setRowCount(1);
        list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0")));
    }
    const int rowHeight = view->sizeHintForRow(0);
    if (rows.isEmpty()) {
        list->setRowCount(0);
    }
    list->verticalHeader()->setMinimumSectionSize(0);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    const int listHeight =
        2 * list->frameWidth() + header->sizeHint().height() + shownRows * rowHeight;
    list->setMinimumSize(listWidth, listHeight);
}

HighScoresDialog::HighScoresDialog(const QString& gameDirectory, QWidget* parent,
                                   const QString& lastName)
    : QDialog(parent), m_gameDirectory(gameDirectory), m_lastName(lastName) {
    m_ui.setupUi(this);
    connect(m_ui.okButton, &QPushButton::clicked, this, &HighScoresDialog::accept);
    connect(m_ui.swingingWatchButton, &QPushButton::clicked, this,
            [this] { watch(bestReplayFileName(1)); });
    connect(m_ui.staticWatchButton, &QPushButton::clicked, this,
            [this] { watch(bestReplayFileName(0)); });
    connect(m_ui.lastGameWatchButton, &QPushButton::clicked, this,
            [this] { watch(lastGameReplayFileName); });
    connect(m_ui.onlineButton, &QPushButton::clicked, this, [this] {
        OnlineScoresDialog dialog(m_gameDirectory, m_lastName, this);
        dialog.exec();
    });
    const QString noBest =
        tr("No best game kept yet: a game that reaches place 1 of this table is kept");
    offerReplay(m_ui.swingingWatchButton, bestReplayFileName(1), noBest);
    offerReplay(m_ui.staticWatchButton, bestReplayFileName(0), noBest);
    offerReplay(m_ui.lastGameWatchButton, lastGameReplayFileName, tr("No game recorded yet"));

    const GamesPlayed games = readGamesPlayed();
    m_ui.swingingCountEdit->setText(QString::number(games.swingingGames));
    m_ui.staticCountEdit->setText(QString::number(games.staticGames));

    m_swingingTable = readScoreTable(swingScoreFileName, &m_swingingRead);
    m_staticTable = readScoreTable(staticScoreFileName, &m_staticRead);
    fillScoreList(m_swingingTable, m_ui.swingingList);
    fillScoreList(m_staticTable, m_ui.staticList);
    // Side by side, the two tables look alike even when one holds a longer name.
    const int listWidth =
        std::max(m_ui.swingingList->minimumWidth(), m_ui.staticList->minimumWidth());
    m_ui.swingingList->setMinimumWidth(listWidth);
    m_ui.staticList->setMinimumWidth(listWidth);
    // The buttons of the bottom row alike, with room around the longest text.
    QPushButton* const bottomButtons[] = {m_ui.lastGameWatchButton, m_ui.onlineButton,
                                          m_ui.okButton};
    int buttonWidth = 0;
    for (const QPushButton* button : bottomButtons) {
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    }
    buttonWidth += 2 * fontMetrics().averageCharWidth();
    for (QPushButton* button : bottomButtons) {
        button->setMinimumWidth(buttonWidth);
    }
    // Enter closes the dialog; a list with the focus would show a focus frame on row 1.
    m_ui.okButton->setFocus();
}

void HighScoresDialog::offerReplay(QPushButton* button, const char* fileName,
                                   const QString& noneText) {
    const ReplayFileCheck check = checkOfferedReplayFile(fileName);
    const QString name = QString::fromLatin1(fileName);
    button->setEnabled(check.watchable);
    if (check.watchable) {
        button->setToolTip(tr("Shows the game of %1 points kept in \"%2\" in the game window")
                               .arg(check.finalScore)
                               .arg(name));
    } else if (check.missing) {
        button->setToolTip(noneText);
    } else {
        button->setToolTip(
            tr("\"%1\" cannot be watched: %2").arg(name, QString::fromStdString(check.problem)));
    }
}

void HighScoresDialog::watch(const char* fileName) {
    m_watching = true;
    watchReplayInGameProgram(this, m_gameDirectory, QString::fromLatin1(fileName));
    m_watching = false;
}

void HighScoresDialog::done(int result) {
    if (!m_watching) {
        QDialog::done(result);
    }
}

void HighScoresDialog::accept() {
    // Each file is written back sorted as it is now, so a row another front end entered while
    // this dialog was open stays; a file that could not be read is left as it is.
    for (const auto& [fileName, read] : {std::pair{swingScoreFileName, m_swingingRead},
                                         std::pair{staticScoreFileName, m_staticRead}}) {
        if (!read) {
            continue;
        }
        if (const FileStatus saved = updateScoreTable(fileName); !saved) {
            warnSaveFailed(this, fileName, saved);
        }
    }
    QDialog::accept();
}

} // namespace crv
