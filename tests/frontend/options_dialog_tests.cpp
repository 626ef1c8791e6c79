// "Audio/Video options": what it shows, the presets, and what "OK" and "Cancel" leave on disk.
#include "frontend/options_dialog.h"
#include "frontend_test_support.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

using crv::OptionsDialog;

namespace {

// The place in this array matches the resolution value, the second value in the config file: 1
// ticks the 640 button and 3 ticks the 1024 button.
const char* const resolutionRadios[] = {"resolution512Radio", "resolution640Radio",
                                        "resolution800Radio", "resolution1024Radio",
                                        "resolution1280Radio"};
// This order is the order of the digits in detailBoxes. In the written file the five boxes are the
// 5th, 6th, 7th, 9th and 10th values, and gamma is the 8th.
const char* const detailChecks[] = {"texturedPlayfieldCheck", "texturedBlocksCheck",
                                    "bilinearFilteringCheck", "backgroundPictureCheck",
                                    "antialiasedLinesCheck"};

/// The place of the ticked resolution button, -1 when none is ticked.
int tickedResolution(const QWidget& dialog) {
    // -1 means no button is ticked and -2 means more than one, so any expected index from 0 to 4
    // fails against either.
    int ticked = -1;
    for (int i = 0; i < 5; ++i) {
        if (control<QRadioButton>(dialog, resolutionRadios[i])->isChecked()) {
            ticked = ticked == -1 ? i : -2; // -2: more than one, never right
        }
    }
    return ticked;
}

/// The five detail boxes as "10110", ticked first to last.
QString detailBoxes(const QWidget& dialog) {
    QString boxes;
    for (const char* name : detailChecks) {
        boxes += control<QCheckBox>(dialog, name)->isChecked() ? '1' : '0';
    }
    return boxes;
}

// The control is looked up as a QAbstractButton, so the same call clicks radios, check boxes and
// push buttons.
void click(const QWidget& dialog, const char* name) {
    QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

} // namespace

class OptionsDialogTests : public QObject {
    Q_OBJECT

  private slots:
    // Each test starts in an empty directory, so there is no config file unless the test writes
    // one.
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    // With no config file: sound on, 640 (index 1), windowed, the first two detail boxes ticked,
    // and gamma 6.
    void noFileShowsTheFrontEndDefaults() {
        OptionsDialog dialog;
        QVERIFY(control<QRadioButton>(dialog, "soundOnRadio")->isChecked());
        QCOMPARE(tickedResolution(dialog), 1);
        QVERIFY(!control<QCheckBox>(dialog, "fullscreenCheck")->isChecked());
        QCOMPARE(detailBoxes(dialog), QStringLiteral("11000"));
        QCOMPARE(control<QSlider>(dialog, "gammaSlider")->value(), 6);
    }

    // Sound off, full screen and gamma 3 in the file: no preset may touch sound or gamma.
    void presetSetsResolutionAndDetailOnly_data() {
        // "button" is the preset to click; "resolution" and "boxes" are what it must tick;
        // "written" is the whole file after OK.
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QByteArray>("written");
        // In every row the 3rd value (sound, 0) and the 8th (gamma, 3) keep what the file had. The
        // 4th (full screen) becomes 0 even though the file had 1.
        QTest::newRow("Low") << QByteArray("lowButton") << 0 << "00000"
                             << QByteArray("0\n0\n0\n0\n0\n0\n0\n3\n0\n0");
        QTest::newRow("Medium") << QByteArray("mediumButton") << 1 << "11000"
                                << QByteArray("0\n1\n0\n0\n1\n1\n0\n3\n0\n0");
        QTest::newRow("High") << QByteArray("highButton") << 3 << "11111"
                              << QByteArray("0\n3\n0\n0\n1\n1\n1\n3\n1\n1");
    }
    void presetSetsResolutionAndDetailOnly() {
        QFETCH(QByteArray, button);
        QFETCH(int, resolution);
        QFETCH(QString, boxes);
        QFETCH(QByteArray, written);
        // The starting file has resolution 4 (1280), sound off, full screen on and gamma 3, so any
        // preset that touched sound or gamma would show.
        writeText("corvanth.cfg", "0\n4\n0\n1\n0\n1\n0\n3\n1\n0");

        OptionsDialog dialog;
        dialog.show();
        click(dialog, button.constData());
        QCOMPARE(tickedResolution(dialog), resolution);
        QCOMPARE(detailBoxes(dialog), boxes);
        QVERIFY(!control<QCheckBox>(dialog, "fullscreenCheck")->isChecked());
        QVERIFY(control<QRadioButton>(dialog, "soundOffRadio")->isChecked());
        QCOMPARE(control<QSlider>(dialog, "gammaSlider")->value(), 3);

        click(dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK writes the ten values one per line, whatever the layout of the file that was read.
        QCOMPARE(readText("corvanth.cfg"), written);
    }

    void presetShowsTheHeldSoundChoiceAgain() {
        OptionsDialog dialog;
        dialog.show();
        // The ticked sound button changes, but the value read at opening stays the one a preset
        // shows.
        click(dialog, "soundOffRadio");
        QVERIFY(control<QRadioButton>(dialog, "soundOffRadio")->isChecked());
        click(dialog, "mediumButton");
        // With no file the sound read at opening is on, so the Medium preset ticks "on" again and
        // undoes the click.
        QVERIFY(control<QRadioButton>(dialog, "soundOnRadio")->isChecked());
    }

    void cancelLeavesTheFileAsItWas_data() {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<bool>("escape");
        // Values on one line with spaces, a CRLF and a comment line. Cancel and Escape must leave
        // these bytes exactly as they are.
        const QByteArray odd("0 4 0 1 1 0 1 12 1 1\r\n# kept as it is\n");
        QTest::newRow("no file, Cancel") << std::optional<QByteArray>() << false;
        QTest::newRow("no file, Escape") << std::optional<QByteArray>() << true;
        QTest::newRow("file, Cancel") << std::optional<QByteArray>(odd) << false;
        QTest::newRow("file, Escape") << std::optional<QByteArray>(odd) << true;
    }
    void cancelLeavesTheFileAsItWas() {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(bool, escape);
        if (file) {
            writeText("corvanth.cfg", *file);
        }

        OptionsDialog dialog;
        dialog.show();
        // Changes a preset, the sound and gamma, so that a wrong write on Cancel would show in the
        // file.
        click(dialog, "highButton");
        click(dialog, "soundOffRadio");
        control<QSlider>(dialog, "gammaSlider")->setValue(0);
        if (escape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            click(dialog, "cancelButton");
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // readText is compared as an optional, so a missing file has to stay missing.
        QCOMPARE(readText("corvanth.cfg"), file);
        // No other file, such as a temporary one, may be left in the directory.
        QCOMPARE(QDir().entryList(QDir::Files), file ? QStringList{"corvanth.cfg"} : QStringList{});
    }

    // The mode goes out as read at open; the slider's keyboard ends are 0 and 12.
    void okWritesTheShownValues_data() {
        // sliderKey is sent to the gamma slider; Home takes it to 0 and End to 12.
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<int>("sliderKey"); // 0: the slider is left alone
        QTest::addColumn<QByteArray>("written");
        // The defaults written out, with gamma 0 and 1 as the first value.
        QTest::newRow("no file, far left") << std::optional<QByteArray>() << int(Qt::Key_Home)
                                           << QByteArray("1\n1\n1\n0\n1\n1\n0\n0\n0\n0");
        QTest::newRow("static mode, far right")
            << std::optional<QByteArray>("0 2 0 1 0 0 1 6 1 1") << int(Qt::Key_End)
            << QByteArray("0\n2\n0\n1\n0\n0\n1\n12\n1\n1");
        // A first value of 2 is written back unchanged, as is every other value when no control is
        // touched.
        QTest::newRow("mode 2 carried through")
            << std::optional<QByteArray>("2\n0\n1\n0\n1\n1\n0\n6\n0\n0") << 0
            << QByteArray("2\n0\n1\n0\n1\n1\n0\n6\n0\n0");
    }
    void okWritesTheShownValues() {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(int, sliderKey);
        QFETCH(QByteArray, written);
        if (file) {
            writeText("corvanth.cfg", *file);
        }

        OptionsDialog dialog;
        dialog.show();
        if (sliderKey != 0) {
            QTest::keyClick(control<QSlider>(dialog, "gammaSlider"), Qt::Key(sliderKey));
        }
        // Enter is "OK", the default button.
        QTest::keyClick(&dialog, Qt::Key_Return);
        // Return reaching the dialog triggers OK, which closes it with Accepted and writes the
        // file.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(readText("corvanth.cfg"), written);
    }

    // A stray index ticks no button; "OK" then stores -1 for the resolution and 2 for the sound.
    void strayValuesTickNoButton_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written");
        // Resolution 7 and sound 5 tick no button, so OK writes -1 and 2, while gamma 6 stays.
        QTest::newRow("resolution 7, sound 5")
            << QByteArray("1 7 5 0 1 1 0 6 0 0") << QByteArray("1\n-1\n2\n0\n1\n1\n0\n6\n0\n0");
        // The smallest int for resolution, sound and gamma gives -1, 2 and 0: gamma is held at the
        // slider's lower end.
        QTest::newRow("most negative values")
            << QByteArray("1 -2147483648 -2147483648 0 1 1 0 -2147483648 0 0")
            << QByteArray("1\n-1\n2\n0\n1\n1\n0\n0\n0\n0");
    }
    void strayValuesTickNoButton() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);
        writeText("corvanth.cfg", file);

        OptionsDialog dialog;
        // Checked before show(), so the state comes from reading the file and not from focus or
        // clicks.
        QCOMPARE(tickedResolution(dialog), -1);
        QVERIFY(!control<QRadioButton>(dialog, "soundOnRadio")->isChecked());
        QVERIFY(!control<QRadioButton>(dialog, "soundOffRadio")->isChecked());
        dialog.show();
        click(dialog, "okButton");
        QCOMPARE(readText("corvanth.cfg"), written);
    }

    // Each radio group is one tab stop, its ticked button: Space on the first focus changes
    // nothing, and Tab and Shift+Tab enter a group at whatever button is ticked.
    void focusEntersEachRadioGroupAtItsTickedButton_data() {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<QByteArray>("sound");      // the sound button with the first focus
        QTest::addColumn<QByteArray>("resolution"); // the resolution button Tab reaches
        // The file has sound off and resolution 3, so the first focus lands on "off" and Tab lands
        // on 1024.
        QTest::newRow("sound off, 1024x768")
            << std::optional<QByteArray>("1\n3\n0\n0\n1\n1\n0\n6\n0\n0")
            << QByteArray("soundOffRadio") << QByteArray("resolution1024Radio");
        QTest::newRow("no file") << std::optional<QByteArray>() << QByteArray("soundOnRadio")
                                 << QByteArray("resolution640Radio");
        // When no button in a group is ticked, focus enters the group at its first button.
        QTest::newRow("none ticked, the first buttons")
            << std::optional<QByteArray>("1 7 5 0 1 1 0 6 0 0") << QByteArray("soundOnRadio")
            << QByteArray("resolution512Radio");
    }
    void focusEntersEachRadioGroupAtItsTickedButton() {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(QByteArray, sound);
        QFETCH(QByteArray, resolution);
        if (file) {
            writeText("corvanth.cfg", *file);
        }
        OptionsDialog dialog;
        // The ticked state is read before show(). Space is tried only when a sound button is
        // ticked, because on an unticked radio Space would tick it.
        const bool soundOn = control<QRadioButton>(dialog, "soundOnRadio")->isChecked();
        const bool soundOff = control<QRadioButton>(dialog, "soundOffRadio")->isChecked();
        dialog.show();
        // Waits until the window is active, so the focus widget has been set before it is
        // compared.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, sound.constData()));
        if (soundOn || soundOff) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCOMPARE(control<QRadioButton>(dialog, "soundOnRadio")->isChecked(), soundOn);
            QCOMPARE(control<QRadioButton>(dialog, "soundOffRadio")->isChecked(), soundOff);
        }

        // The tab order is sound group, full screen, resolution group, first detail box. Three
        // Backtabs retrace it to the sound group.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, "fullscreenCheck"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, resolution.constData()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, "texturedPlayfieldCheck"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, sound.constData()));
    }

    void tabFollowsTheTickedButton() {
        // Sound off and resolution 1024, so the arrow keys below start from known buttons.
        writeText("corvanth.cfg", "1\n3\n0\n0\n1\n1\n0\n6\n0\n0");
        OptionsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget* fullscreen = control<QWidget>(dialog, "fullscreenCheck");
        // Focuses full screen and then presses Tab or Backtab. The widget reached is the entry
        // point of the neighbouring group, which must follow whatever is ticked now.
        const auto tabFrom = [](QWidget* widget, Qt::Key key) {
            widget->setFocus();
            QTest::keyClick(widget, key);
            return QApplication::focusWidget();
        };

        // The arrows still move within the group, ticking as they go.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // Up from "off" moves to "on" and ticks it, and Backtab then enters the group there.
        QVERIFY(control<QRadioButton>(dialog, "soundOnRadio")->isChecked());
        QCOMPARE(tabFrom(fullscreen, Qt::Key_Backtab), control<QWidget>(dialog, "soundOnRadio"));
        QCOMPARE(tabFrom(fullscreen, Qt::Key_Tab), control<QWidget>(dialog, "resolution1024Radio"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Down from 1024 ticks 1280, index 4.
        QCOMPARE(tickedResolution(dialog), 4);
        QCOMPARE(tabFrom(fullscreen, Qt::Key_Tab), control<QWidget>(dialog, "resolution1280Radio"));

        click(dialog, "resolution640Radio");
        // A mouse click moves the group's tab entry point just as the arrow keys do.
        QCOMPARE(tabFrom(fullscreen, Qt::Key_Tab), control<QWidget>(dialog, "resolution640Radio"));
        // A preset ticks buttons anew, the held sound choice (off) among them.
        click(dialog, "highButton");
        // High ticks 1024 again and puts sound back to off, the value read at opening, and both
        // groups' entry points follow.
        QCOMPARE(tabFrom(fullscreen, Qt::Key_Tab), control<QWidget>(dialog, "resolution1024Radio"));
        QCOMPARE(tabFrom(fullscreen, Qt::Key_Backtab), control<QWidget>(dialog, "soundOffRadio"));
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

// Returns a new OptionsDialogTests each time, so nothing carries over between the objects it
// returns.
std::unique_ptr<QObject> makeOptionsDialogTests() {
    return std::make_unique<OptionsDialogTests>();
}

#include "options_dialog_tests.moc"
