// A score table as both scores dialogs show it: a table to a screen reader, a list to the eye.
#pragma once

#include <QTableWidget>

namespace crv {

/// Rows selected whole, no grid, no row numbers, nothing editable; the keys move as in a list
/// (Tab leaves the table, Home and End go to the first and last row), and Left and Right go
/// from cell to cell, so a screen reader reads a row cell by cell with its heading.
class ScoreTableWidget : public QTableWidget {
    Q_OBJECT

  public:
    explicit ScoreTableWidget(QWidget* parent = nullptr);

  protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};

} // namespace crv
