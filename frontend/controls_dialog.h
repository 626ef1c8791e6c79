// "Controls": each action's two keys and pad button, changed by a press, and the comfort options;
// written on "OK" only.
#pragma once

#include "common/comfort.h"
#include "common/controls/bindings.h"
#include "ui_controls_dialog.h"

#include <QDialog>
#include <QTimer>

#include <chrono>

class QKeyEvent;
class QPushButton;

namespace crv {

/// How long a capture waits for a key or button before it ends by itself: time enough to find
/// a key, and a player who put the pad down is never left in a capture.
constexpr std::chrono::milliseconds captureTimeout{5000};

/// The SDL scancode of a key press's physical place. Its native scan code, the Linux evdev
/// code + 8 on X11 and Wayland, decides where it names a key of a standard keyboard; else (0
/// on Qt's offscreen platform) its Qt::Key does, read as on a US layout. SDL_SCANCODE_UNKNOWN
/// for a key neither knows.
SDL_Scancode scancodeOfKeyPress(const QKeyEvent& event);

class ControlsDialog : public QDialog {
    Q_OBJECT

  public:
    /// Loads "controls.cfg" (readBindings) and "comfort.cfg" (readComfort).
    explicit ControlsDialog(QWidget* parent = nullptr);
    ~ControlsDialog() override;

    /// Writes the shown bindings and comfort options; each failed save is said in a "Save
    /// failed" box.
    void accept() override;
    void reject() override;

    /// For the front end's pad reader: whether a controls dialog is capturing now. While it
    /// is, the reader makes no navigation of its own: a stick pushed would otherwise arrive as
    /// an arrow key and be bound.
    static bool capturing();

    /// For the front end's pad reader, with every pad button pressed: hands the button to the
    /// running capture, which binds it to that action and shows it. True when a capture took
    /// it; the reader then does nothing else with that press.
    static bool takePadButton(SDL_GameControllerButton button);

    /// How long a capture waits from now on; captureTimeout unless a test shortens it.
    void setCaptureTimeout(std::chrono::milliseconds timeout);

    /// The bindings as shown.
    const Bindings& bindings() const { return m_bindings; }

    /// The comfort options as shown.
    Comfort comfort() const;

  protected:
    /// While capturing: takes the dialog's key presses before any button or shortcut does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// A row's places: its two keys, then its pad button.
    static constexpr int placesPerRow = keysPerAction + 1;
    static constexpr int buttonPlace = keysPerAction;

    void startCapture(int row, int place);
    /// Ends a running capture, its place showing its binding again, with `status` below.
    void endCapture(const QString& status);
    void takeKey(SDL_Scancode key);
    void takeButton(SDL_GameControllerButton button);
    /// Shows every place's binding, in its button and for a screen reader.
    void showBindings();
    /// Says below the table which rows other than `row` gave `taken` up since `before`.
    void noteOtherChanges(const Bindings& before, int row, const QString& taken);
    /// Every binding and comfort option as it is by default; nothing is written.
    void restoreDefaults();

    Ui::ControlsDialog m_ui;
    Bindings m_bindings;
    QPushButton* m_places[actionCount][placesPerRow] = {};
    int m_captureRow = -1; // -1 while no capture runs
    int m_capturePlace = 0;
    QTimer m_captureTimer;
    // SDL's video, started while the dialog is open only to learn the keyboard's layout.
    bool m_layoutFromSdl = false;
};

} // namespace crv
