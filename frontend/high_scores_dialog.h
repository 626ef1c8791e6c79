// "Highscores": both tables side by side with the games played and the games to watch again;
// "OK" writes both tables.
#pragma once

#include "common/score_table.h"
#include "frontend/score_table_widget.h"
#include "ui_high_scores_dialog.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVector>

namespace crv {

class HighScoresDialog : public QDialog {
    Q_OBJECT

  public:
    /// Reads "nrgames.dat", "swing.scr" and "static.scr" afresh, and checks the replays kept;
    /// the watch buttons start crvmain from `gameDirectory`. `lastName`, the name last entered
    /// in "Highscore!" if the caller knows it, is offered in "Online scores" when it has none.
    explicit HighScoresDialog(const QString& gameDirectory, QWidget* parent = nullptr,
                              const QString& lastName = {});

    void accept() override;
    /// Ignored while a replay is being watched, so the dialog stays until the game is back.
    void done(int result) override;

  private:
    /// Enables the button only for a replay that can be watched, its tooltip saying which
    /// game it is or why there is none.
    void offerReplay(QPushButton* button, const char* fileName, const QString& noneText);
    void watch(const char* fileName);

    Ui::HighScoresDialog m_ui;
    QString m_gameDirectory;
    QString m_lastName;
    bool m_watching = false;
    ScoreTable m_swingingTable;
    ScoreTable m_staticTable;
    /// How each file read when the dialog opened; an unreadable one is never written over.
    FileStatus m_swingingRead;
    FileStatus m_staticRead;
};

/// Sorts the table in place and shows it in the list: place, name, score.
void fillScoreList(ScoreTable& table, ScoreTableWidget* list);

/// A row as a score list shows it, each cell plain text; `data` goes with the row, unshown.
struct ScoreListRow {
    QString place;
    QString name;
    QString score;
    QVariant data;
};

/// Shows `rows` in the list as "Highscores" does (place, name, score, the name column taking
/// the room left), sized to show `shownRows` rows; more rows scroll.
void showScoreRows(ScoreTableWidget* list, const QVector<ScoreListRow>& rows, int shownRows);

} // namespace crv
