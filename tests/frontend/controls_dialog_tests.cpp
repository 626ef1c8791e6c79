// "Controls": key places, the capture of a key or pad button, swaps, the comfort options,
// defaults, and the files.
#include "frontend/controls_dialog.h"
#include "frontend/options_dialog.h"
#include "frontend_test_support.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using crv::ControlsDialog;

// Lets the data columns below hold SDL scan codes and Comfort values, since QTest::addColumn and
// QFETCH need registered meta types.
Q_DECLARE_METATYPE(SDL_Scancode)
Q_DECLARE_METATYPE(crv::Comfort)

namespace {

/// X11's and Wayland's native scan code of a key: the kernel's evdev code + 8.
constexpr quint32 nativeOf(quint32 evdev) {
    // The left arrow's evdev code 105 gives 113, and the A place's 30 gives 38, as the data rows
    // below use them.
    return evdev + 8;
}

// Finds one of the dialog's key or button places by its object name. The name is an action, then
// "Place" and an index: 0 and 1 are the two key places, 2 is the pad button.
QPushButton* place(const QWidget& dialog, const char* name) {
    return control<QPushButton>(dialog, name);
}

/// A key press and release at the focus, with the native scan code a platform would give.
void pressKey(Qt::Key key, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers = {}) {
    // QVERIFY in this void helper returns from the helper only, so a missing focus widget fails
    // the test before any event is sent.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    // Built by hand because QTest::keyClick cannot carry a native scan code; the two zeros are the
    // native virtual key and native modifiers. The release follows so the widget sees a whole
    // keystroke.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, nativeScanCode, 0, 0);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, nativeScanCode, 0, 0);
    QApplication::sendEvent(target, &release);
}

/// Sets the comfort controls to `comfort` as a player would.
void setComfort(const QWidget& dialog, const crv::Comfort& comfort) {
    // Set through the widgets rather than the dialog, so their change signals run as they would
    // for a player. The slider's signal also updates the "volumeValueLabel" text.
    control<QSlider>(dialog, "volumeSlider")->setValue(comfort.volumePercent);
    control<QCheckBox>(dialog, "pauseCheck")->setChecked(comfort.pauseWhenAway);
    control<QCheckBox>(dialog, "colourAidCheck")->setChecked(comfort.colourAid);
}

// Expected texts come from the same crv::keyLabel as the dialog's, so no test spells a key's label
// out.
QString label(SDL_Scancode key) {
    return QString::fromStdString(crv::keyLabel(key));
}
// The pad button counterpart of the key label above, from crv::buttonLabel.
QString label(SDL_GameControllerButton button) {
    return QString::fromStdString(crv::buttonLabel(button));
}

/// A shown dialog with the focus on a place, whose capture has begun.
void startCapture(ControlsDialog& dialog, const char* name) {
    // The window must be active before key events reach it. The place takes the focus before the
    // click so that pressKey, which sends to the focus widget, hits the capturing place.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    place(dialog, name)->setFocus();
    QTest::mouseClick(place(dialog, name), Qt::LeftButton);
    QVERIFY(ControlsDialog::capturing());
}

} // namespace

// Drives the real ControlsDialog through keys, clicks and pad buttons, and checks both what it
// shows and what lands in controls.cfg and comfort.cfg. capturing() and takePadButton() are called
// on the class, not on a dialog.
class ControlsDialogTests : public QObject {
    Q_OBJECT

  private slots:
    // Each test function, and each data row, starts in a fresh, empty working directory, so no
    // config file lingers from an earlier case. cancelLeavesTheFileAsItWas counts on that when it
    // lists the files.
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    // The physical place wins where the platform gives it: an AZERTY keyboard's A place
    // prints Q and is still A's place.
    void keyPressGivesItsPlace_data() {
        // Qt key, native scan code (0 for none), whether the keypad modifier is set, and the SDL
        // scan code expected.
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("native");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<SDL_Scancode>("scancode");
        // Native 113, from evdev 105, names the left arrow's place whatever the Qt key says.
        QTest::newRow("left arrow by place")
            << int(Qt::Key_Left) << nativeOf(105) << false << SDL_SCANCODE_LEFT;
        QTest::newRow("AZERTY's Q at A's place")
            << int(Qt::Key_Q) << nativeOf(30) << false << SDL_SCANCODE_A;
        QTest::newRow("ISO key beside Shift")
            << int(Qt::Key_Less) << nativeOf(86) << false << SDL_SCANCODE_NONUSBACKSLASH;
        QTest::newRow("keypad 4 by place")
            << int(Qt::Key_Left) << nativeOf(75) << true << SDL_SCANCODE_KP_4;
        // 999 maps to no known place, so the Qt key B decides.
        QTest::newRow("unknown place: by Qt key")
            << int(Qt::Key_B) << quint32(999) << false << SDL_SCANCODE_B;
        QTest::newRow("no place: letter") << int(Qt::Key_J) << 0u << false << SDL_SCANCODE_J;
        QTest::newRow("no place: digit 0") << int(Qt::Key_0) << 0u << false << SDL_SCANCODE_0;
        QTest::newRow("no place: F11") << int(Qt::Key_F11) << 0u << false << SDL_SCANCODE_F11;
        // With no place given, the keypad modifier turns Qt's Left into keypad 4, the key that
        // carries that arrow.
        QTest::newRow("no place: keypad arrow")
            << int(Qt::Key_Left) << 0u << true << SDL_SCANCODE_KP_4;
        QTest::newRow("no place: keypad digit")
            << int(Qt::Key_7) << 0u << true << SDL_SCANCODE_KP_7;
        QTest::newRow("no place: Escape")
            << int(Qt::Key_Escape) << 0u << false << SDL_SCANCODE_ESCAPE;
        // No native code and a Qt key outside the Latin letters leave nothing to map, so the
        // result is SDL_SCANCODE_UNKNOWN.
        QTest::newRow("no place: a letter beyond Latin")
            << int(Qt::Key_Eacute) << 0u << false << SDL_SCANCODE_UNKNOWN;
    }
    void keyPressGivesItsPlace() {
        QFETCH(int, key);
        QFETCH(quint32, native);
        QFETCH(bool, keypad);
        QFETCH(SDL_Scancode, scancode);
        // The keypad flag becomes Qt::KeypadModifier; scancodeOfKeyPress sees only this event,
        // with no widget or focus involved.
        const QKeyEvent event(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier,
                              native, 0, 0);
        QCOMPARE(crv::scancodeOfKeyPress(event), scancode);
    }

    // Tab and Return are taken as keys to bind, not as the dialog's, while a capture runs.
    void captureTakesTheNextKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("native");
        QTest::addColumn<SDL_Scancode>("scancode");
        QTest::newRow("by native scan code") << int(Qt::Key_J) << nativeOf(36) << SDL_SCANCODE_J;
        QTest::newRow("by Qt key") << int(Qt::Key_K) << 0u << SDL_SCANCODE_K;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << nativeOf(15) << SDL_SCANCODE_TAB;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0u << SDL_SCANCODE_RETURN;
    }
    void captureTakesTheNextKey() {
        QFETCH(int, key);
        QFETCH(quint32, native);
        QFETCH(SDL_Scancode, scancode);
        ControlsDialog dialog;
        // Captures into Left's second key place, index 1, while leftPlace0 keeps its default.
        startCapture(dialog, "leftPlace1");
        QCOMPARE(place(dialog, "leftPlace1")->text(), QStringLiteral("Press a key or button..."));

        // Tab and Return rows show these keys are bound rather than acted on: the dialog stays
        // open and the focus stays on the place.
        pressKey(Qt::Key(key), native);
        QVERIFY(!ControlsDialog::capturing());
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), place(dialog, "leftPlace1"));
        // The place index is the keys array index, so leftPlace1 writes keys[1]; the accessible
        // name below counts from one, as "key 2".
        QCOMPARE(dialog.bindings()[crv::Action::Left].keys[1], scancode);
        QCOMPARE(place(dialog, "leftPlace1")->text(), label(scancode));
        QCOMPARE(place(dialog, "leftPlace1")->accessibleName(),
                 QStringLiteral("Slide left, key 2: ") + label(scancode));
        QCOMPARE(place(dialog, "leftPlace0")->text(), label(SDL_SCANCODE_LEFT));
    }

    // A key with no place SDL knows, or none the file can name, leaves the capture waiting.
    void keyTheFileCannotHoldIsRefused_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("native");
        QTest::newRow("ISO key beside Shift") << int(Qt::Key_Less) << nativeOf(86);
        QTest::newRow("a letter beyond Latin") << int(Qt::Key_Eacute) << 0u;
    }
    void keyTheFileCannotHoldIsRefused() {
        QFETCH(int, key);
        QFETCH(quint32, native);
        ControlsDialog dialog;
        // The first key is refused, yet the capture goes on, so the next key can still land in the
        // same place.
        startCapture(dialog, "soundPlace0");
        pressKey(Qt::Key(key), native);
        QVERIFY(ControlsDialog::capturing());
        QCOMPARE(control<QLabel>(dialog, "statusLabel")->text(),
                 QStringLiteral("That key cannot be chosen; press another."));
        // M at evdev 50, native 58, is a key the file can name, so it is taken and ends the
        // capture.
        pressKey(Qt::Key_M, nativeOf(50));
        QVERIFY(!ControlsDialog::capturing());
        QCOMPARE(place(dialog, "soundPlace0")->text(), label(SDL_SCANCODE_M));
    }

    // Escape ends the capture, not the dialog; nothing pressed ends it too. Either way the
    // place keeps its key and later keys are no longer taken.
    void captureEndsWithoutBinding_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("time out") << false;
    }
    void captureEndsWithoutBinding() {
        QFETCH(bool, escape);
        ControlsDialog dialog;
        // A 20 ms timeout lets the time-out row end quickly; QTRY_VERIFY polls until the capture
        // stops.
        dialog.setCaptureTimeout(std::chrono::milliseconds(20));
        startCapture(dialog, "quitPlace0");
        if (escape) {
            pressKey(Qt::Key_Escape, nativeOf(1));
            QVERIFY(!ControlsDialog::capturing());
        } else {
            QTRY_VERIFY(!ControlsDialog::capturing());
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(place(dialog, "quitPlace0")->text(), label(SDL_SCANCODE_ESCAPE));
        // False here shows no capture is running to take the button. The J press that follows must
        // change nothing, so the bindings still equal the defaults.
        QVERIFY(!ControlsDialog::takePadButton(SDL_CONTROLLER_BUTTON_X));
        pressKey(Qt::Key_J, nativeOf(36));
        QCOMPARE(crv::formatBindings(dialog.bindings()),
                 crv::formatBindings(crv::defaultBindings()));

        // With no capture running, Escape is the dialog's again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape now closes the dialog as a rejection.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // By default Turn has Up and the pad's A, which Yes shares: Yes never meets a move.
    void takenBindingIsSwappedVisibly_data() {
        QTest::addColumn<QByteArray>("capture");
        QTest::addColumn<bool>("padButton");
        // Seven texts in this order: leftPlace0, 1 and 2, turnPlace0, 1 and 2, then yesPlace2.
        QTest::addColumn<QStringList>("shown"); // leftPlace*, then turnPlace*, then yesPlace2
        const QString none = QStringLiteral("(none)");
        // Up moves to Left's first place and Left's old key goes to Turn's first place. Turn keeps
        // pad A, which Yes still holds as well.
        QTest::newRow("key Up to Left's first place")
            << QByteArray("leftPlace0") << false
            << QStringList{
                   label(SDL_SCANCODE_UP),        none, label(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   label(SDL_SCANCODE_LEFT),      none, label(SDL_CONTROLLER_BUTTON_A),
                   label(SDL_CONTROLLER_BUTTON_A)};
        // Left's button becomes A, and Turn takes Left's old DPAD_LEFT. Yes keeps A, since sharing
        // a button with Yes is no clash.
        QTest::newRow("pad A to Left's button")
            << QByteArray("leftPlace2") << true
            << QStringList{
                   label(SDL_SCANCODE_LEFT),      none, label(SDL_CONTROLLER_BUTTON_A),
                   label(SDL_SCANCODE_UP),        none, label(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   label(SDL_CONTROLLER_BUTTON_A)};
        // A pad button pressed while a key place captures goes to that action's button place, so
        // the result matches the row above.
        QTest::newRow("pad A while a key place captures")
            << QByteArray("leftPlace1") << true
            << QStringList{
                   label(SDL_SCANCODE_LEFT),      none, label(SDL_CONTROLLER_BUTTON_A),
                   label(SDL_SCANCODE_UP),        none, label(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   label(SDL_CONTROLLER_BUTTON_A)};
    }
    void takenBindingIsSwappedVisibly() {
        QFETCH(QByteArray, capture);
        QFETCH(bool, padButton);
        QFETCH(QStringList, shown);
        ControlsDialog dialog;
        startCapture(dialog, capture.constData());
        if (padButton) {
            // True means the running capture took the button.
            QVERIFY(ControlsDialog::takePadButton(SDL_CONTROLLER_BUTTON_A));
        } else {
            // Up, evdev 103, by its native place.
            pressKey(Qt::Key_Up, nativeOf(103));
        }

        QStringList texts;
        for (const char* name : {"leftPlace0", "leftPlace1", "leftPlace2", "turnPlace0",
                                 "turnPlace1", "turnPlace2", "yesPlace2"}) {
            texts << place(dialog, name)->text();
        }
        QCOMPARE(texts, shown);
        // The status line names the action that lost its binding in the swap.
        QVERIFY(control<QLabel>(dialog, "statusLabel")->text().contains(QStringLiteral("Turn")));
    }

    // Tab and the arrows (which a pad's D-pad may send) go from place to place and on through
    // the comfort options to the dialog's buttons; Return there is "OK" as ever.
    void keysMoveThroughThePlaces() {
        ControlsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Presses a key at the focus widget and returns the name of the widget that holds the
        // focus after it.
        const auto after = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            return QApplication::focusWidget()->objectName();
        };
        QCOMPARE(QApplication::focusWidget(), place(dialog, "leftPlace0"));
        QCOMPARE(after(Qt::Key_Tab), QStringLiteral("leftPlace1"));
        // Down keeps the column and moves to the next action's row, from leftPlace1 to
        // rightPlace1; Right moves along the row.
        QCOMPARE(after(Qt::Key_Down), QStringLiteral("rightPlace1"));
        QCOMPARE(after(Qt::Key_Right), QStringLiteral("rightPlace2"));
        // Jumps to noPlace2, from which Tab leaves the places.
        place(dialog, "noPlace2")->setFocus();
        QCOMPARE(after(Qt::Key_Tab), QStringLiteral("volumeSlider"));
        QCOMPARE(after(Qt::Key_Tab), QStringLiteral("pauseCheck"));
        QCOMPARE(after(Qt::Key_Tab), QStringLiteral("colourAidCheck"));
        QCOMPARE(after(Qt::Key_Tab), QStringLiteral("restoreButton"));
        QCOMPARE(after(Qt::Key_Tab), QStringLiteral("okButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void restoreDefaultsShowsThemAll() {
        // Both files differ from the defaults, so the restore has visible work to do.
        writeText("controls.cfg", "left = J, K, pad:x\nquit = Q\n");
        writeText("comfort.cfg", "volume = 20\npause_when_away = no\ncolour_aid = yes\n");
        ControlsDialog dialog;
        QCOMPARE(place(dialog, "leftPlace1")->text(), label(SDL_SCANCODE_K));
        QCOMPARE(dialog.comfort(), (crv::Comfort{20, false, true}));
        startCapture(dialog, "turnPlace0");
        // Restoring while a capture runs also ends the capture.
        QTest::mouseClick(control<QPushButton>(dialog, "restoreButton"), Qt::LeftButton);
        QVERIFY(!ControlsDialog::capturing());
        QCOMPARE(crv::formatBindings(dialog.bindings()),
                 crv::formatBindings(crv::defaultBindings()));
        QCOMPARE(place(dialog, "leftPlace0")->text(), label(SDL_SCANCODE_LEFT));
        QCOMPARE(place(dialog, "leftPlace2")->text(), label(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        QCOMPARE(place(dialog, "quitPlace0")->text(), label(SDL_SCANCODE_ESCAPE));
        QCOMPARE(place(dialog, "turnPlace0")->text(), label(SDL_SCANCODE_UP));
        QCOMPARE(dialog.comfort(), crv::Comfort{});
        QCOMPARE(control<QLabel>(dialog, "volumeValueLabel")->text(), QStringLiteral("100 %"));
        // Restoring changes only what the dialog shows: both files stay byte for byte as written,
        // since nothing is saved before OK.
        QCOMPARE(readText("controls.cfg"), QByteArray("left = J, K, pad:x\nquit = Q\n"));
        QCOMPARE(readText("comfort.cfg"),
                 QByteArray("volume = 20\npause_when_away = no\ncolour_aid = yes\n"));
    }

    // What the file holds is shown, a damaged line as its default; the slider's value is
    // shown beside it as it moves.
    void comfortShowsTheFile_data() {
        // An empty optional means the test writes no comfort.cfg at all.
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<crv::Comfort>("shown");
        QTest::newRow("no file") << std::optional<QByteArray>() << crv::Comfort{};
        QTest::newRow("all set") << std::optional<QByteArray>(
                                        "volume = 35\npause_when_away = no\ncolour_aid = yes\n")
                                 << crv::Comfort{35, false, true};
        // 250 is out of range, so volume shows its default of 100, and the later "volume = 0" line
        // does not replace it, as this row expects.
        QTest::newRow("damaged volume, silence")
            << std::optional<QByteArray>("volume = 250\npause_when_away = yes\nvolume = 0\n")
            << crv::Comfort{100, true, false};
        // Zero is a valid volume, so silence is kept rather than defaulted.
        QTest::newRow("silent") << std::optional<QByteArray>("volume = 0\n")
                                << crv::Comfort{0, true, false};
    }
    void comfortShowsTheFile() {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(crv::Comfort, shown);
        if (file) {
            writeText("comfort.cfg", *file);
        }
        ControlsDialog dialog;
        QCOMPARE(dialog.comfort(), shown);
        QCOMPARE(control<QSlider>(dialog, "volumeSlider")->value(), shown.volumePercent);
        QCOMPARE(control<QLabel>(dialog, "volumeValueLabel")->text(),
                 QStringLiteral("%1 %").arg(shown.volumePercent));
        control<QSlider>(dialog, "volumeSlider")->setValue(45);
        QCOMPARE(control<QLabel>(dialog, "volumeValueLabel")->text(), QStringLiteral("45 %"));
    }

    void okWritesWhatReadingGivesBack() {
        ControlsDialog dialog;
        // Space at evdev 57 goes to Pause's second key, then the pad's Y goes to Fps's button
        // place.
        startCapture(dialog, "pausePlace1");
        pressKey(Qt::Key_Space, nativeOf(57));
        startCapture(dialog, "fpsPlace2");
        QVERIFY(ControlsDialog::takePadButton(SDL_CONTROLLER_BUTTON_Y));
        const crv::Comfort comfort{5, false, true};
        setComfort(dialog, comfort);
        const crv::Bindings shown = dialog.bindings();
        // Enter is "OK", the default button, once no capture runs.
        control<QPushButton>(dialog, "okButton")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // What was shown must read back the same, so formatting and reading the bindings
        // round-trip.
        QCOMPARE(crv::formatBindings(crv::readBindings()), crv::formatBindings(shown));
        const crv::Bindings read = crv::readBindings();
        QCOMPARE(read[crv::Action::Pause].keys[1], SDL_SCANCODE_SPACE);
        QCOMPARE(read[crv::Action::Fps].button, SDL_CONTROLLER_BUTTON_Y);
        QCOMPARE(crv::readComfort(), comfort);
        // comfort.cfg holds exactly what formatComfort gives for the chosen values.
        QCOMPARE(readText("comfort.cfg"), QByteArray::fromStdString(crv::formatComfort(comfort)));
    }

    void cancelLeavesTheFileAsItWas_data() {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<bool>("escape");
        // A comment line, a CRLF ending and an unknown "fly" key, all of which must survive a
        // cancel byte for byte.
        const QByteArray odd("# mine\r\nleft = J\nfly = X\n");
        QTest::newRow("no file, Cancel") << std::optional<QByteArray>() << false;
        QTest::newRow("no file, Escape") << std::optional<QByteArray>() << true;
        QTest::newRow("file, Cancel") << std::optional<QByteArray>(odd) << false;
        QTest::newRow("file, Escape") << std::optional<QByteArray>(odd) << true;
    }
    void cancelLeavesTheFileAsItWas() {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(bool, escape);
        const QByteArray oddComfort("# mine\r\nvolume = 70\nloud = yes\n");
        if (file) {
            writeText("controls.cfg", *file);
            writeText("comfort.cfg", oddComfort);
        }
        ControlsDialog dialog;
        // Every kind of change is made first, including a restore, and a capture is still running
        // when the dialog is dismissed.
        setComfort(dialog, {10, false, true});
        startCapture(dialog, "downPlace0");
        pressKey(Qt::Key_S, nativeOf(31));
        QTest::mouseClick(control<QPushButton>(dialog, "restoreButton"), Qt::LeftButton);
        startCapture(dialog, "noPlace1");
        if (escape) {
            // The first Escape ends the capture, the second the dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        QVERIFY(!ControlsDialog::capturing());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // readText gives an empty optional when no file exists, so the no-file rows expect none to
        // be made.
        QCOMPARE(readText("controls.cfg"), file);
        QCOMPARE(readText("comfort.cfg"), file ? std::optional(oddComfort) : std::nullopt);
        // Hidden files are listed too, so no leftover of any kind may appear in the directory.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
                 file ? QStringList({"comfort.cfg", "controls.cfg"}) : QStringList{});
    }

    // Each file that cannot be written is said; the other is written all the same.
    void failedSaveWarnsThePlayer_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("written");
        QTest::newRow("controls.cfg") << "controls.cfg"
                                      << "comfort.cfg";
        QTest::newRow("comfort.cfg") << "comfort.cfg"
                                     << "controls.cfg";
    }
    void failedSaveWarnsThePlayer() {
        QFETCH(QString, failing);
        QFETCH(QString, written);
        // A directory with the file's name makes its save fail with "Is a directory".
        QDir().mkdir(failing);
        QStringList seen;
        // Accepts each message box that opens and records its title and text, so the check below
        // can expect exactly one warning.
        ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            seen << box->windowTitle() + ": " + box->text();
            box->accept();
        });
        ControlsDialog dialog;
        dialog.show();
        QTest::mouseClick(control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        QCOMPARE(seen,
                 QStringList{"Save failed: Could not save \"" + failing + "\": Is a directory"});
        // The dialog still closes after a failed save, and the other file is written.
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFileInfo(written).isFile());
    }

    void optionsOpensIt() {
        crv::OptionsDialog options;
        options.show();
        // Rejects whatever modal opens; the driver's seen list records which dialogs appeared.
        ModalDriver driver([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        QTest::mouseClick(control<QPushButton>(options, "controlsButton"), Qt::LeftButton);
        // The Controls button opened a ControlsDialog and nothing else, and rejecting it leaves
        // Options open.
        QCOMPARE(driver.seen(), QStringList{"ControlsDialog"});
        QVERIFY(options.isVisible());
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

// Returns a fresh instance as a plain QObject, so the caller needs no view of this class, which is
// declared only in this file.
std::unique_ptr<QObject> makeControlsDialogTests() {
    return std::make_unique<ControlsDialogTests>();
}

#include "controls_dialog_tests.moc"
