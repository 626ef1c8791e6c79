// "Online scores": the settings fields and their save, the world tables and watching their games.
#include "frontend/online_scores_dialog.h"

#include "frontend/high_scores_dialog.h"
#include "frontend/name_field.h"
#include "frontend/replay_watch.h"
#include "frontend/save_warning.h"

#include <QDir>
#include <QStackedWidget>
#include <QTemporaryFile>

#include <algorithm>

namespace crv {

namespace {

/// Rows shown without scrolling: as many as a local table, so both dialogs look alike.
constexpr int shownTableRows = 15;

/// Where a downloaded replay waits while the game shows it; removed when the game is back.
const QString replayTemplate = QStringLiteral("corvanth-online-XXXXXX.crr");

} // namespace

// Fills the fields from the saved online settings, taking `lastName` only when no name was saved,
// and starts loading both tables. The client has no Qt parent: the unique_ptr owns it, so the
// destructor decides when it goes.
OnlineScoresDialog::OnlineScoresDialog(const QString& gameDirectory, const QString& lastName,
                                       QWidget* parent)
    : QDialog(parent), m_gameDirectory(gameDirectory), m_settings(readOnlineSettings()),
      m_client(std::make_unique<OnlineClient>()) {
    m_ui.setupUi(this);
    // Each view ties a mode name, as the server's table path spells it, to its list, stack, status
    // label and watch button; `entries` stays empty and `loaded` false until showTable fills them.
    m_views[0] = {"swinging",
                  m_ui.swingingList,
                  m_ui.swingingStack,
                  m_ui.swingingStatusLabel,
                  m_ui.swingingWatchButton,
                  {},
                  false};
    m_views[1] = {"static",
                  m_ui.staticList,
                  m_ui.staticStack,
                  m_ui.staticStatusLabel,
                  m_ui.staticWatchButton,
                  {},
                  false};

    m_ui.takePartCheck->setChecked(m_settings.takePart);
    m_ui.serverEdit->setText(QString::fromStdString(m_settings.server));
    // This must come before setNameText, which expects the edit to already keep to the name rule.
    keepToNameRule(m_ui.nameEdit);
    setNameText(m_ui.nameEdit,
                m_settings.name.empty() ? lastName : QString::fromStdString(m_settings.name));
    // Room for a usual address and name at any font; longer ones scroll sideways.
    m_ui.serverEdit->setMinimumWidth(m_ui.serverEdit->fontMetrics().averageCharWidth() * 36);
    // The line keeps its height when empty, so the dialog does not jump when it fills.
    m_ui.playerLabel->setMinimumHeight(m_ui.playerLabel->fontMetrics().height());
    // Hidden until showMessage gets some text.
    m_ui.messageLabel->hide();

    for (ModeView& view : m_views) {
        showScoreRows(view.list, {}, shownTableRows);
        connect(view.list, &QTableWidget::itemSelectionChanged, this,
                &OnlineScoresDialog::updateWatchButtons);
        // `view` is captured by reference into m_views, a member, so it lives as long as the
        // dialog and its buttons.
        connect(view.watchButton, &QPushButton::clicked, this, [this, &view] { watch(view); });
    }
    // Side by side, the two tables look alike, and the status pages take the tables' room.
    const int listWidth =
        std::max(m_ui.swingingList->minimumWidth(), m_ui.staticList->minimumWidth());
    for (ModeView& view : m_views) {
        view.list->setMinimumWidth(listWidth);
        view.status->setMinimumWidth(listWidth);
    }

    connect(m_ui.reloadButton, &QPushButton::clicked, this, &OnlineScoresDialog::reload);
    connect(m_ui.nameEdit, &QLineEdit::textChanged, this, &OnlineScoresDialog::showPlayerLine);
    connect(m_ui.okButton, &QPushButton::clicked, this, &OnlineScoresDialog::accept);
    connect(m_ui.cancelButton, &QPushButton::clicked, this, &OnlineScoresDialog::reject);
    reload();
    m_ui.okButton->setFocus();
}

// The client owns the network manager and is the context of every reply and deferred call, so
// resetting it disconnects answers not yet delivered. m_closing covers any callback that still
// runs while the dialog is being torn down.
OnlineScoresDialog::~OnlineScoresDialog() {
    // Answers still on the way are dropped with the client, before any control goes.
    m_closing = true;
    m_client.reset();
}

void OnlineScoresDialog::reload() {
    // Every reload takes a new generation, and each callback keeps its own. If Reload is pressed
    // twice and the first answer arrives late, it carries 1 while m_generation is 2, so it is
    // dropped.
    const int generation = ++m_generation;
    // Entries are cleared before showPlayerLine, so the player line empties until new tables come.
    for (ModeView& view : m_views) {
        view.entries.clear();
        view.loaded = false;
        view.list->setRowCount(0);
    }
    showPlayerLine();
    updateWatchButtons();

    const QString server = m_ui.serverEdit->text().trimmed();
    // With no server set, nothing is requested and both tables show why.
    if (server.isEmpty()) {
        for (ModeView& view : m_views) {
            showStatus(view, tr("No scores server set: enter its address above to see the "
                                "world's best games."));
        }
        return;
    }
    std::string why;
    // The address is checked here as well, so neither request is sent and both pages give the same
    // reason.
    if (!checkServerAddress(server.toStdString(), why)) {
        for (ModeView& view : m_views) {
            showStatus(view, tr("The scores server's address cannot be used: %1.")
                                 .arg(QString::fromStdString(why)));
        }
        return;
    }
    for (ModeView& view : m_views) {
        showStatus(view, tr("Loading..."));
        // Both tables are requested at once; each answer updates only its own view, in whatever
        // order the answers arrive.
        m_client->readTable(server, QString::fromLatin1(view.mode), onlineTableRows,
                            [this, generation, &view](const TableResult& result) {
                                if (!m_closing && generation == m_generation) {
                                    showTable(view, result);
                                }
                            });
    }
}

// The status label sits on its own page of the stack, so showing it means switching to its parent
// widget.
void OnlineScoresDialog::showStatus(ModeView& view, const QString& text) {
    view.status->setText(text);
    view.stack->setCurrentWidget(view.status->parentWidget());
}

// A failed read leaves the earlier entries cleared by reload and shows the client's message. A
// table with no rows gets the status page rather than an empty list.
void OnlineScoresDialog::showTable(ModeView& view, const TableResult& result) {
    if (!result.ok) {
        showStatus(view, result.message);
        return;
    }
    view.entries = result.entries;
    view.loaded = true;
    if (view.entries.isEmpty()) {
        showStatus(view, tr("No games in this table yet."));
    } else {
        QVector<ScoreListRow> rows;
        for (const OnlineEntry& entry : view.entries) {
            // The row keeps the entry's id as its data; watch reads it back with Qt::UserRole from
            // the selected row.
            rows.append({QString::number(entry.rank), entry.name, QString::number(entry.score),
                         QVariant::fromValue<qint64>(entry.id)});
        }
        showScoreRows(view.list, rows, shownTableRows);
        view.stack->setCurrentWidget(view.list->parentWidget());
    }
    showPlayerLine();
    updateWatchButtons();
}

// Looks in each mode's loaded entries for the first one whose name equals the edit's text exactly.
// For example, "Ann" at rank 3 with 1200 in swinging gives "Your best: 1200, place 3 in swinging".
// An empty name shows nothing.
void OnlineScoresDialog::showPlayerLine() {
    const QString name = m_ui.nameEdit->text();
    QStringList places;
    for (const ModeView& view : m_views) {
        const auto found = std::find_if(view.entries.cbegin(), view.entries.cend(),
                                        [&name](const OnlineEntry& e) { return e.name == name; });
        if (!name.isEmpty() && found != view.entries.cend()) {
            places << tr("%1, place %2 in %3")
                          .arg(found->score)
                          .arg(found->rank)
                          .arg(QString::fromLatin1(view.mode));
        }
    }
    m_ui.playerLabel->setText(places.isEmpty() ? QString()
                                               : tr("Your best: %1").arg(places.join("; ")));
}

// A watch button is usable only while no replay is being fetched or shown and its list has a row
// selected.
void OnlineScoresDialog::updateWatchButtons() {
    for (ModeView& view : m_views) {
        view.watchButton->setEnabled(!m_downloading && !m_watching &&
                                     !view.list->selectionModel()->selectedRows().isEmpty());
    }
}

void OnlineScoresDialog::watch(const ModeView& view) {
    const QModelIndexList selected = view.list->selectionModel()->selectedRows();
    const QString server = m_ui.serverEdit->text().trimmed();
    // A second click while a fetch or a game is running does nothing.
    if (selected.isEmpty() || m_downloading || m_watching) {
        return;
    }
    const qint64 id = selected.first().data(Qt::UserRole).value<qint64>();
    m_downloading = true;
    updateWatchButtons();
    showMessage(tr("Fetching the game..."));
    m_client->readReplay(server, id, [this](const QByteArray& replay, const QString& problem) {
        // m_downloading is cleared before any early return, so the buttons come back whatever the
        // outcome.
        m_downloading = false;
        // A dialog closed while the game came starts no game behind the player's back.
        if (m_closing || !isVisible()) {
            return;
        }
        if (replay.isEmpty()) {
            showMessage(tr("The game could not be fetched: %1").arg(problem));
            updateWatchButtons();
            return;
        }
        // The file sits in the system's temp directory under the template's name. It is removed
        // when `file` is destroyed at the end of this lambda, which is after
        // watchReplayInGameProgram has returned.
        QTemporaryFile file(QDir(QDir::tempPath()).filePath(replayTemplate));
        // A short write counts as a failure, the same as a failed open or flush.
        if (!file.open() || file.write(replay) != replay.size() || !file.flush()) {
            showMessage(tr("The game could not be kept for watching: %1").arg(file.errorString()));
            updateWatchButtons();
            return;
        }
        file.close(); // a closed QTemporaryFile stays on disk until it is destroyed
        showMessage({});
        // While this is set, done() refuses to close the dialog, and no other replay can be
        // started.
        m_watching = true;
        updateWatchButtons();
        watchReplayInGameProgram(this, m_gameDirectory, file.fileName());
        m_watching = false;
        updateWatchButtons();
    });
}

void OnlineScoresDialog::showMessage(const QString& text) {
    m_ui.messageLabel->setText(text);
    m_ui.messageLabel->setVisible(!text.isEmpty());
}

void OnlineScoresDialog::done(int result) {
    // Closing with OK, Cancel or Escape is ignored while a replay runs.
    if (!m_watching) {
        QDialog::done(result);
    }
}

// The checks run in this order: a server is needed to take part, any address given must be usable
// even when not taking part, and a name is needed to take part. Each failure shows why, focuses
// the field and keeps the dialog open.
void OnlineScoresDialog::accept() {
    const bool takePart = m_ui.takePartCheck->isChecked();
    const QString server = m_ui.serverEdit->text().trimmed();
    const QString name = m_ui.nameEdit->text();
    if (takePart && server.isEmpty()) {
        showMessage(tr("Taking part needs the scores server's address."));
        m_ui.serverEdit->setFocus();
        return;
    }
    std::string why;
    if (!server.isEmpty() && !checkServerAddress(server.toStdString(), why)) {
        showMessage(
            tr("The scores server's address cannot be used: %1.").arg(QString::fromStdString(why)));
        m_ui.serverEdit->setFocus();
        return;
    }
    if (takePart && name.isEmpty()) {
        showMessage(tr("Taking part needs a name to play under."));
        m_ui.nameEdit->setFocus();
        return;
    }

    // Starting from the saved settings carries over what this dialog does not edit, such as an
    // existing player key.
    OnlineSettings settings = m_settings;
    settings.takePart = takePart;
    settings.server = server.toStdString();
    settings.name = name.toStdString();
    // The key is made once, the first time the player takes part, and kept from then on: it is
    // what claims the name on the server.
    if (takePart && !isPlayerKey(settings.playerKey)) {
        settings.playerKey = makePlayerKey();
        // An empty key means none could be made. Nothing is saved and the dialog stays open.
        if (settings.playerKey.empty()) {
            showMessage(tr("No player key could be made: the system gave no random numbers."));
            return;
        }
    }
    // A failed save is reported, but the dialog still closes as accepted.
    if (const FileStatus saved = writeOnlineSettings(settings); !saved) {
        warnSaveFailed(this, onlineSettingsFileName, saved);
    }
    QDialog::accept();
}

} // namespace crv
