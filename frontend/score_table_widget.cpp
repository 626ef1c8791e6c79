// The score tables' look and keys.
#include "frontend/score_table_widget.h"

#include <QHeaderView>

#include <algorithm>

namespace crv {

ScoreTableWidget::ScoreTableWidget(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // Every row as high as the first, as a list's are; the height is set with the rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The headings only name the columns: a click selects nothing, a selection bolds none.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

QModelIndex ScoreTableWidget::moveCursor(CursorAction cursorAction,
                                         Qt::KeyboardModifiers modifiers) {
    // A table's own Home and End go along the row; these go to the first and last place.
    if (cursorAction == MoveHome || cursorAction == MoveEnd) {
        const int column = std::max(currentColumn(), 0);
        return model()->index(cursorAction == MoveHome ? 0 : rowCount() - 1, column);
    }
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

} // namespace crv
