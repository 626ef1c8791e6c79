// "Online scores": taking part or not, the scores server and the name, written to "online.cfg"
// on "OK" only; both modes' world tables, read without blocking, and their games to watch.
#pragma once

#include "common/online_settings.h"
#include "frontend/online_client.h"
#include "frontend/score_table_widget.h"
#include "ui_online_scores_dialog.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class QStackedWidget;

namespace crv {

/// The rows of each world table read: the server's first page, more than a player scrolls.
constexpr int onlineTableRows = 50;

class OnlineScoresDialog : public QDialog {
    Q_OBJECT

  public:
    /// Reads "online.cfg" and, when it names a server, starts reading both tables. The name
    /// shown is the file's, or `lastName` (the last one entered in "Highscore!") when the file
    /// has none; the watch buttons start crvmain from `gameDirectory`.
    OnlineScoresDialog(const QString& gameDirectory, const QString& lastName,
                       QWidget* parent = nullptr);
    ~OnlineScoresDialog() override;

    void accept() override;
    /// Ignored while a replay is being watched, so the dialog stays until the game is back.
    void done(int result) override;

  private:
    /// A mode's table and the controls that show it.
    struct ModeView {
        const char* mode = ""; // as the server names it
        ScoreTableWidget* list = nullptr;
        QStackedWidget* stack = nullptr;
        QLabel* status = nullptr;
        QPushButton* watchButton = nullptr;
        QVector<OnlineEntry> entries;
        bool loaded = false;
    };

    /// Reads both tables afresh from the address in the edit; answers to earlier reads are
    /// dropped.
    void reload();
    void showStatus(ModeView& view, const QString& text);
    void showTable(ModeView& view, const TableResult& result);
    /// The player's best and place in each table that holds their name.
    void showPlayerLine();
    void updateWatchButtons();
    void watch(const ModeView& view);
    /// Shows a refusal or a problem under the tables; an empty text hides the line.
    void showMessage(const QString& text);

    Ui::OnlineScoresDialog m_ui;
    QString m_gameDirectory;
    /// As read at open; "OK" writes it back with the fields changed.
    OnlineSettings m_settings;
    ModeView m_views[2];
    /// Counts the reads started, so an answer to a read superseded by "Reload" is dropped.
    int m_generation = 0;
    bool m_downloading = false;
    /// Set when the dialog is going, so no answer touches it.
    bool m_closing = false;
    bool m_watching = false;
    /// Last, so it goes first: no answer arrives while the dialog is half destroyed.
    std::unique_ptr<OnlineClient> m_client;
};

} // namespace crv
