// Gamepads through every dialog: pad presses become focus moves and Qt's own keys.
//
// Does: reads the pads from the event loop (PadReader) and acts on the open popup, else the
// modal dialog, else the active window, through the widget that has its focus:
// - D-pad or left stick: moves the focus to the nearest control that way (radio buttons are
//   passed over without ticking them, a table's buttons are reached inside it); a slider along
//   its axis, a list up and down and a spin box up and down take the arrow key instead (a list
//   at its end lets the focus move on); a popup takes the arrows. Held, it repeats.
// - A: Space to the focused control, so a button clicks (on release, as Space does), a check
//   box toggles, a radio button ticks and a combo box opens; Return in a popup; nothing in an
//   editable text field.
// - B: Escape, so a dialog cancels and a popup closes; in a window with a cancel control (the
//   main menu, whose Escape ends the program) it moves the focus there instead.
// - Start: the window's default button, wherever the focus is.
// - Back: the context menu of the focused control or its window (the main menu's About).
// - Shoulders: Backtab and Tab, Qt's own tab order.
// A dialog that binds pad buttons takes the presses first while it captures (PadCapture).
// Does not: type into text fields, act on windows that are disabled, or change how keyboard
// and mouse work; it sends synthetic events only.
#pragma once

#include "frontend/pad_reader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace crv {

/// A dialog that takes the pad's buttons itself for a while, to bind one: while `capturing`
/// holds, the stick does nothing and each press goes first to `take`, as SDL's
/// game-controller button; a press it takes does nothing else.
struct PadCapture {
    std::function<bool()> capturing;
    std::function<bool(int button)> take;
};

class PadNavigation : public QObject {
    Q_OBJECT

  public:
    /// Starts reading the pads; where SDL's game controller cannot start, the dialogs work as
    /// before and one line on standard error says so.
    explicit PadNavigation(QObject* parent = nullptr);
    ~PadNavigation() override;

    /// Whether the pads are being read now.
    bool reading() const { return m_reader.running(); }

    /// The pads open now.
    int openPads() const { return m_reader.openPads(); }

    void setCapture(PadCapture capture) { m_capture = std::move(capture); }

  private:
    friend void releasePads();
    friend class PadsReleased;

    void startReading();
    void stopReading();
    void poll();
    void deliverPending();
    void handle(const PadEvent& event);
    void repeatDirection();
    /// Moves the focus one step that way in the window the pad acts on; false when there is
    /// no such window, so a held direction does not repeat into the next one.
    bool moveTowards(PadInput direction);
    void pressAccept();
    void releaseAccept();
    void cancel();
    void pressDefaultButton();
    void openContextMenu();
    void tab(bool forward);

    PadReader m_reader;
    PadCapture m_capture;
    QTimer m_pollTimer;
    QTimer m_repeatTimer;
    /// Events read but not yet acted on: a press that opens a dialog runs its loop inside
    /// handle(), and the events read meanwhile are taken from here in order.
    std::deque<PadEvent> m_pending;
    std::optional<PadInput> m_heldDirection;
    /// Where A's press went, so its release goes there too.
    QPointer<QWidget> m_acceptTarget;
    int m_acceptKey = 0;
    int m_releasedForGames = 0; // PadsReleased alive
    bool m_releasedForGood = false;
};

/// "Play!": the running PadNavigation closes its pads for good, so the game started next
/// takes them at once. Without one, nothing happens.
void releasePads();

/// While one lives, the running PadNavigation (if any) has closed its pads and SDL's game
/// controller, so a game program started meanwhile takes them; they are opened again when
/// the last one goes.
class PadsReleased {
  public:
    PadsReleased();
    ~PadsReleased();
    PadsReleased(const PadsReleased&) = delete;
    PadsReleased& operator=(const PadsReleased&) = delete;

  private:
    QPointer<PadNavigation> m_navigation;
};

/// B in `window` moves the focus to `control` instead of cancelling the window.
void setPadCancelControl(QWidget* window, QWidget* control);

} // namespace crv
