// The front end by pad alone, through SDL's virtual pad: the whole flow, hot-plugging, B, the
// stick's dead zone and repeat, and the name's keys on the screen.
#include "common/game_result.h"
#include "common/replay.h"
#include "common/score_table.h"
#include "frontend/about_dialog.h"
#include "frontend/controls_dialog.h"
#include "frontend/front_end.h"
#include "frontend/high_scores_dialog.h"
#include "frontend/main_menu_dialog.h"
#include "frontend/name_entry_dialog.h"
#include "frontend/options_dialog.h"
#include "frontend/pad_navigation.h"
#include "frontend/replay_watch.h"
#include "frontend_test_support.h"
#include "tests/virtual_gamepad.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace crv;

namespace {

// Long enough for a loaded machine to let the front end read a press and act on it.
constexpr int stepTimeout = 10000; // milliseconds
constexpr int tapGap = 40;         // milliseconds between a step's taps

/// A pad of SDL's virtual joysticks with every button and axis of a game controller. The test
/// keeps SDL's joysticks running, so the pad stays plugged in while the front end closes and
/// opens SDL's game controller.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            qFatal("SDL's joysticks: %s", SDL_GetError());
        }
        plug();
    }
    ~VirtualPad() {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void plug() {
        const int index = attachVirtualGamepad();
        m_joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (m_joystick == nullptr) {
            qFatal("no virtual pad: %s", SDL_GetError());
        }
        m_id = SDL_JoystickInstanceID(m_joystick);
    }

    void unplug() {
        if (m_joystick == nullptr) {
            return;
        }
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == m_id) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
    }

    /// Whether the front end has opened the pad.
    bool opened() const { return SDL_GameControllerFromInstanceID(m_id) != nullptr; }

    /// A press and release that both reach SDL's queue, however soon the front end reads it.
    void tap(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(m_joystick, button, 1);
        SDL_PumpEvents();
        SDL_JoystickSetVirtualButton(m_joystick, button, 0);
        SDL_PumpEvents();
    }

    void stick(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
        SDL_PumpEvents();
    }

  private:
    SDL_Joystick* m_joystick = nullptr;
    SDL_JoystickID m_id = -1;
};

/// One step of a flow by pad: `act` (a tap, say) runs until `done` holds, at most `tries`
/// times; a step with no tries only waits.
struct Step {
    QString what;
    std::function<bool()> done;
    std::function<void()> act;
    int tries = 1;
};

/// Runs steps from a timer, so that they go on inside the dialogs' own event loops. A step
/// acts only once the front end has read everything the pad sent before, and a little after
/// its last tap. A step that does not come true in time ends the flow: every dialog is
/// cancelled from then on.
class PadScript {
  public:
    explicit PadScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
        m_since.start();
        m_lastAct.start();
    }

    /// After the flow: the steps that came true by its end pass too; empty when all passed,
    /// else the step where it stuck.
    QString outcome() {
        m_timer.stop();
        while (m_stuck.isEmpty() && m_next < m_steps.size() && m_steps[m_next].done()) {
            ++m_next;
        }
        if (m_stuck.isEmpty() && m_next < m_steps.size()) {
            m_stuck = m_steps[m_next].what;
        }
        return m_stuck;
    }

  private:
    void tick() {
        if (!m_stuck.isEmpty()) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            } else if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modal->reject();
            }
            return;
        }
        if (m_next == m_steps.size()) {
            return;
        }
        Step& step = m_steps[m_next];
        if (m_since.elapsed() > stepTimeout) {
            m_stuck = step.what;
        } else if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            return;
        } else if (step.done()) {
            ++m_next;
            m_acts = 0;
            m_since.restart();
        } else if (m_acts < step.tries && m_lastAct.elapsed() >= tapGap) {
            step.act();
            ++m_acts;
            m_lastAct.restart();
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_acts = 0;
    QElapsedTimer m_since;   // since the step began
    QElapsedTimer m_lastAct; // since the last tap, which the front end takes from its loop
    QTimer m_timer;
    QString m_stuck;
};

template <typename T> T* modal() {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    return dialog != nullptr && dialog->isVisible() && dialog->isEnabled() ? dialog : nullptr;
}

/// The object name of the focused control of the modal dialog.
QString focusName() {
    const QWidget* window = QApplication::activeModalWidget();
    const QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
    return focus != nullptr ? focus->objectName() : QString();
}

/// The D-pad button towards `target` from the modal dialog's focus: up or down while the
/// two are not in one row, else left or right.
SDL_GameControllerButton towards(const QWidget* target) {
    const QWidget* window = target->window();
    const QWidget* focus = window->focusWidget();
    if (focus == nullptr) {
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    }
    const QPoint from = focus->mapTo(window, focus->rect().center());
    const QPoint to = target->mapTo(window, target->rect().center());
    if (std::abs(to.y() - from.y()) > focus->height() / 2) {
        return to.y() > from.y() ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
    }
    return to.x() > from.x() ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
}

/// Steps over the D-pad to the modal dialog's control of that name.
Step goTo(VirtualPad& pad, const QString& name) {
    const auto target = [name] {
        QWidget* window = QApplication::activeModalWidget();
        return window != nullptr ? window->findChild<QWidget*>(name) : nullptr;
    };
    return {"go to " + name, [name] { return focusName() == name; },
            [&pad, target] {
                if (QWidget* widget = target()) {
                    pad.tap(towards(widget));
                }
            },
            20};
}

Step press(VirtualPad& pad, SDL_GameControllerButton button, const QString& what,
           std::function<bool()> done) {
    return {what, std::move(done), [&pad, button] { pad.tap(button); }};
}

/// Types `text` on the name entry's keys on the screen: over to each key, then A.
void typeOnKeys(std::vector<Step>& steps, VirtualPad& pad, const QString& text) {
    QString typed;
    for (const QChar character : text) {
        const QString key = character == ' '    ? QStringLiteral("spaceKey")
                            : character == '\b' ? QStringLiteral("deleteKey")
                                                : "key" + QString(character.toUpper());
        steps.push_back(goTo(pad, key));
        if (character == '\b') {
            typed.chop(1);
        } else {
            typed += character;
        }
        steps.push_back(press(pad, SDL_CONTROLLER_BUTTON_A, "type " + key, [typed] {
            const auto* dialog = modal<NameEntryDialog>();
            return dialog != nullptr && dialog->findChild<QLineEdit*>("nameEdit")->text() == typed;
        }));
    }
}

/// A stand-in for the game that notes its arguments; shown a replay, it waits until the test
/// lets it go.
void writeFakeGame(const QString& directory) {
    const QString path = gameProgramPath(directory);
    writeText(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > crvmain.ran\n"
                    "[ \"$1\" = --replay ] || exit 0\n"
                    "i=0\nwhile [ ! -e crvmain.go ] && [ $i -lt 500 ]; do\n"
                    "  sleep 0.02; i=$((i + 1))\ndone\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

/// A replay that "Highscores" offers to watch.
QByteArray shortReplay() {
    ReplayRecord record;
    reserveReplay(record, ReplayStart{12345u, 0, 1, 10000.0f}, 256);
    ReplayTurn turn;
    turn.frameTime = 1.0f;
    recordTurn(record, turn);
    record.finalScore = 900;
    return QByteArray::fromStdString(encodeReplay(record));
}

/// A plain dialog of buttons one above the other, for the stick.
class ButtonColumn : public QDialog {
  public:
    explicit ButtonColumn(int count) {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < count; ++i) {
            auto* button = new QPushButton(QString::number(i), this);
            button->setObjectName(QString::number(i));
            layout->addWidget(button);
        }
    }
    int focusIndex() const { return focusWidget() ? focusWidget()->objectName().toInt() : -1; }
};

} // namespace

class PadNavigationTests : public QObject {
    Q_OBJECT

  private slots:
    void init() { m_dir = std::make_unique<WorkingDirectory>(); }
    void cleanup() { m_dir.reset(); }

    // Main menu, options and back, the game type, "Play!"; then the game's hand-back: the name
    // on the keys on the screen, "Highscores" with a game watched, About, and "Exit". Not one
    // key or mouse event is sent.
    void wholeFlowByPadAlone() {
        VirtualPad pad;
        QTemporaryDir gameDirectory;
        writeFakeGame(gameDirectory.path());
        const auto menuFocus = [](const char* name) {
            return [name] { return modal<MainMenuDialog>() != nullptr && focusName() == name; };
        };

        std::vector<Step> menuSteps{
            {"the menu with the pad open",
             [&] { return pad.opened() && menuFocus("playButton")(); }, nullptr, 0},
            press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, "up", menuFocus("highScoresButton")),
            press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, "up again", menuFocus("optionsButton")),
            press(pad, SDL_CONTROLLER_BUTTON_A, "open the options",
                  [] { return modal<OptionsDialog>() != nullptr; }),
            press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right to full screen",
                  [] { return focusName() == "fullscreenCheck"; }),
            press(pad, SDL_CONTROLLER_BUTTON_A, "tick full screen",
                  [] {
                      return modal<OptionsDialog>()
                          ->findChild<QCheckBox*>("fullscreenCheck")
                          ->isChecked();
                  }),
            press(pad, SDL_CONTROLLER_BUTTON_B, "cancel the options", menuFocus("optionsButton")),
            press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, "up to the game type",
                  menuFocus("gameTypeButton")),
            press(pad, SDL_CONTROLLER_BUTTON_A, "static playfield",
                  [] {
                      const auto* menu = modal<MainMenuDialog>();
                      return menu != nullptr && menu->gameMode() == 0;
                  }),
            press(pad, SDL_CONTROLLER_BUTTON_START, "Play!",
                  [] { return QApplication::activeModalWidget() == nullptr; }),
        };
        PadScript menu(std::move(menuSteps));
        QCOMPARE(runFrontEnd({"corvanth"}, gameDirectory.path()), 0);
        QCOMPARE(menu.outcome(), QString());
        // The options were cancelled: the file holds the menu's mode alone, from "Play!".
        QCOMPARE(readText("corvanth.cfg"), QByteArray("0\n1\n1\n0\n1\n1\n0\n6\n0\n0"));
        // Started without arguments.
        QTRY_COMPARE_WITH_TIMEOUT(readText("crvmain.ran"), QByteArray("\n"), 10000);
        QFile::remove("crvmain.ran");

        // The game hands back a static score for row 1, and its replay.
        writeText("lastgame.crr", shortReplay());
        std::vector<Step> resultSteps{
            {"the name entry with the pad open",
             [&] { return pad.opened() && modal<NameEntryDialog>() && focusName() == "nameEdit"; },
             nullptr, 0},
        };
        typeOnKeys(resultSteps, pad, QStringLiteral("Jo 7\b8"));
        const auto tablesFocus = [](const char* name) {
            return [name] { return modal<HighScoresDialog>() != nullptr && focusName() == name; };
        };
        QString shownName;
        for (Step step : {
                 goTo(pad, "doneKey"),
                 press(
                     pad, SDL_CONTROLLER_BUTTON_A, "done",
                     [&] {
                         const auto* tables = modal<HighScoresDialog>();
                         if (tables != nullptr) {
                             shownName =
                                 tables->findChild<QTableWidget*>("staticList")->item(0, 1)->text();
                         }
                         return tables != nullptr;
                     }),
                 // A score table takes up and down for its rows, and is left sideways and by
                 // the shoulder buttons, as a list is.
                 goTo(pad, "swingingList"),
                 press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down a row",
                       [] {
                           const auto* tables = modal<HighScoresDialog>();
                           const auto* list =
                               tables ? tables->findChild<QTableWidget*>("swingingList") : nullptr;
                           return list != nullptr && focusName() == "swingingList" &&
                                  list->currentRow() == 1;
                       }),
                 press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "on to the static table",
                       tablesFocus("staticList")),
                 press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "on past its watch button",
                       tablesFocus("lastGameWatchButton")),
                 goTo(pad, "lastGameWatchButton"),
                 press(pad, SDL_CONTROLLER_BUTTON_A, "watch the last game",
                       [] { return readText("crvmain.ran").has_value(); }),
                 {"the pads let go while the game shows it",
                  [] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0; }, nullptr, 0},
                 {"the game back, the pad open again",
                  [&] { return pad.opened() && tablesFocus("lastGameWatchButton")(); },
                  [] { writeText("crvmain.go", ""); }},
                 // Start is "OK", the default, even with another button focused.
                 press(pad, SDL_CONTROLLER_BUTTON_START, "OK", menuFocus("playButton")),
                 press(pad, SDL_CONTROLLER_BUTTON_BACK, "the menu's own menu",
                       [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }),
                 press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "About in it",
                       [] {
                           const auto* popup =
                               qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           return popup != nullptr && popup->activeAction() != nullptr;
                       }),
                 press(pad, SDL_CONTROLLER_BUTTON_A, "About",
                       [] { return modal<AboutDialog>() != nullptr; }),
                 press(pad, SDL_CONTROLLER_BUTTON_B, "leave About", menuFocus("playButton")),
                 // B in the menu goes to "Exit" instead of ending the program unasked.
                 press(pad, SDL_CONTROLLER_BUTTON_B, "to Exit", menuFocus("exitButton")),
                 press(pad, SDL_CONTROLLER_BUTTON_A, "Exit",
                       [] { return QApplication::activeModalWidget() == nullptr; }),
             }) {
            resultSteps.push_back(std::move(step));
        }
        PadScript result(std::move(resultSteps));
        QCOMPARE(runFrontEnd(handBackArguments(0, 12345), gameDirectory.path()), 0);
        QCOMPARE(result.outcome(), QString());

        QCOMPARE(shownName, QStringLiteral("Jo 8"));
        QCOMPARE(QString::fromUtf8(readScoreTable(staticScoreFileName).rows[0].name),
                 QStringLiteral("Jo 8"));
        QCOMPARE(readText("crvmain.ran"), QByteArray("--replay\nlastgame.crr\n"));
        // "OK" wrote both tables (Escape would have written none), and "Exit" the settings.
        QVERIFY(QFile::exists("swing.scr"));
        QCOMPARE(readText("corvanth.cfg"), QByteArray("0\n1\n1\n0\n1\n1\n0\n6\n0\n0"));
    }

    // Pads plugged in while the front end runs are opened, and pulled ones closed.
    void padsArePluggedInAndPulledOut() {
        const PadNavigation navigation;
        QVERIFY(navigation.reading());
        QTest::qWait(50);
        const int before = navigation.openPads(); // a real pad on the test machine counts too
        {
            VirtualPad first;
            QTRY_COMPARE(navigation.openPads(), before + 1);
            VirtualPad second;
            QTRY_COMPARE(navigation.openPads(), before + 2);
            QVERIFY(second.opened());
        }
        QTRY_COMPARE(navigation.openPads(), before);
    }

    // "Play!" lets go of the pads, and of SDL's game controller, so the game takes them.
    void playLetsGoOfThePads() {
        VirtualPad pad;
        const PadNavigation navigation;
        QTemporaryDir emptyDirectory;
        MainMenuDialog menu(emptyDirectory.path());
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QTRY_VERIFY(pad.opened());
        pad.tap(SDL_CONTROLLER_BUTTON_START);
        QTRY_VERIFY(!menu.isVisible());
        QCOMPARE(menu.result(), int(QDialog::Accepted));
        QVERIFY(!navigation.reading());
        QVERIFY(!pad.opened());
        QCOMPARE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    }

    // B cancels each dialog as Escape does, except the main menu, where it goes to "Exit".
    void bCancelsTheDialog_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("closes");
        QTest::newRow("options") << "options" << true;
        QTest::newRow("high scores") << "high scores" << true;
        QTest::newRow("about") << "about" << true;
        QTest::newRow("name entry") << "name entry" << true;
        QTest::newRow("main menu") << "main menu" << false;
    }
    void bCancelsTheDialog() {
        QFETCH(QString, dialog);
        QFETCH(bool, closes);
        VirtualPad pad;
        const PadNavigation navigation;
        std::unique_ptr<QDialog> shown;
        if (dialog == "options") {
            shown = std::make_unique<OptionsDialog>();
        } else if (dialog == "high scores") {
            shown = std::make_unique<HighScoresDialog>(QString{});
        } else if (dialog == "about") {
            shown = std::make_unique<AboutDialog>();
        } else if (dialog == "name entry") {
            shown = std::make_unique<NameEntryDialog>(100);
        } else {
            shown = std::make_unique<MainMenuDialog>(QString{});
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QTRY_VERIFY(pad.opened());
        pad.tap(SDL_CONTROLLER_BUTTON_B);
        if (closes) {
            QTRY_VERIFY(!shown->isVisible());
            QCOMPARE(shown->result(), int(QDialog::Rejected));
        } else {
            QTRY_COMPARE(shown->focusWidget()->objectName(), QStringLiteral("exitButton"));
            QVERIFY(shown->isVisible());
        }
        // Nothing written: every one of them cancels without saving.
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
    }

    // A slider takes left and right as its steps, and up and down move on from it, either way.
    void sliderStepsSidewaysAndLetsTheFocusOnUpAndDown_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("step");
        QTest::newRow("volume in Controls") << "controls"
                                            << "volumeSlider" << 50 << 5;
        QTest::newRow("gamma in the options") << "options"
                                              << "gammaSlider" << 6 << 1;
    }
    void sliderStepsSidewaysAndLetsTheFocusOnUpAndDown() {
        QFETCH(QString, dialog);
        QFETCH(QString, slider);
        QFETCH(int, start);
        QFETCH(int, step);
        writeText("comfort.cfg", "volume = 50\n"); // midway, with room both ways
        VirtualPad pad;
        const PadNavigation navigation;
        std::unique_ptr<QDialog> shown;
        if (dialog == "controls") {
            shown = std::make_unique<ControlsDialog>();
        } else {
            shown = std::make_unique<OptionsDialog>();
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QTRY_VERIFY(pad.opened());
        auto* bar = shown->findChild<QSlider*>(slider);
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->value(), start);

        for (const auto& [button, value] :
             {std::pair{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, start + step},
              std::pair{SDL_CONTROLLER_BUTTON_DPAD_LEFT, start},
              std::pair{SDL_CONTROLLER_BUTTON_DPAD_LEFT, start - step}}) {
            bar->setFocus();
            pad.tap(button);
            QTRY_COMPARE(bar->value(), value);
            QCOMPARE(shown->focusWidget(), bar);
        }
        for (const SDL_GameControllerButton button :
             {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
            bar->setFocus();
            pad.tap(button);
            QTRY_VERIFY(shown->focusWidget() != bar);
            QCOMPARE(bar->value(), start - step);
        }
    }

    // The stick: a push inside the dead zone does nothing; beyond it, one step at once, and
    // held, a step after a pause, then steps at a steady pace until it is let go.
    void stickStepsAndRepeats() {
        VirtualPad pad;
        const PadNavigation navigation;
        ButtonColumn column(30);
        column.show();
        QVERIFY(QTest::qWaitForWindowActive(&column));
        QTRY_VERIFY(pad.opened());
        column.findChild<QPushButton*>("0")->setFocus();

        pad.stick(SDL_CONTROLLER_AXIS_LEFTY, 32767 / 5);
        QTest::qWait(200);
        QCOMPARE(column.focusIndex(), 0);

        QElapsedTimer held;
        held.start();
        pad.stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
        std::vector<qint64> steps; // when the focus moved, since the push
        int index = 0;
        while (held.elapsed() < 1000) {
            QTest::qWait(5);
            if (column.focusIndex() != index) {
                index = column.focusIndex();
                steps.push_back(held.elapsed());
            }
        }
        pad.stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
        QVERIFY2(steps.size() >= 3, qPrintable(QString::number(steps.size())));
        QVERIFY(steps[0] < 350);
        QVERIFY2(steps[1] - steps[0] >= 350, qPrintable(QString::number(steps[1] - steps[0])));
        for (std::size_t i = 2; i < steps.size(); ++i) {
            QVERIFY2(steps[i] - steps[i - 1] >= 100,
                     qPrintable(QString::number(steps[i] - steps[i - 1])));
        }
        // A repeat may still come before the front end reads that the stick is back.
        QTRY_VERIFY(!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
        QTest::qWait(tapGap);
        const int stopped = column.focusIndex();
        QTest::qWait(400);
        QCOMPARE(column.focusIndex(), stopped);
    }

    // While a dialog captures a button to bind, the presses go to it and nothing moves.
    void captureTakesThePresses() {
        VirtualPad pad;
        PadNavigation navigation;
        bool capturing = true;
        std::vector<int> taken;
        navigation.setCapture({[&] { return capturing; },
                               [&](int button) {
                                   taken.push_back(button);
                                   return true;
                               }});
        ButtonColumn column(3);
        int clicks = 0;
        connect(column.findChild<QPushButton*>("0"), &QPushButton::clicked, [&] { ++clicks; });
        column.show();
        QVERIFY(QTest::qWaitForWindowActive(&column));
        QTRY_VERIFY(pad.opened());
        column.findChild<QPushButton*>("0")->setFocus();

        pad.tap(SDL_CONTROLLER_BUTTON_A);
        pad.tap(SDL_CONTROLLER_BUTTON_Y);
        pad.stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
        pad.stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
        QTRY_COMPARE(taken, (std::vector<int>{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_Y}));
        QTest::qWait(100);
        QCOMPARE(clicks, 0);
        QCOMPARE(column.focusIndex(), 0);

        capturing = false;
        pad.tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(column.focusIndex(), 1);
        QCOMPARE(taken.size(), std::size_t(2));
    }

    // The keys on the screen keep to the name's rule, and the keyboard works as before: the
    // name has the focus, a key typed while a key on the screen has it goes to the name, and
    // Return confirms the name wherever the focus is.
    void keysOnTheScreenKeepTheNameRule() {
        NameEntryDialog dialog(100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* edit = control<QLineEdit>(dialog, "nameEdit");
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QString(37, 'x'));
        control<QPushButton>(dialog, "spaceKey")->click();
        control<QPushButton>(dialog, "keyA")->click(); // a capital after a blank
        control<QPushButton>(dialog, "keyB")->click(); // no room left
        QCOMPARE(edit->text(), QString(37, 'x') + " A");
        control<QPushButton>(dialog, "deleteKey")->click();
        control<QPushButton>(dialog, "shiftKey")->click();
        control<QPushButton>(dialog, "keyC")->click(); // Shift turns the capital round
        QCOMPARE(edit->text(), QString(37, 'x') + " c");

        control<QPushButton>(dialog, "deleteKey")->click();
        control<QPushButton>(dialog, "key7")->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "y");
        QCOMPARE(edit->text(), QString(37, 'x') + " y");
        control<QPushButton>(dialog, "doneKey")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.name(), QString(37, 'x') + " y");
    }

  private:
    std::unique_ptr<WorkingDirectory> m_dir;
};

std::unique_ptr<QObject> makePadNavigationTests() {
    return std::make_unique<PadNavigationTests>();
}

#include "pad_navigation_tests.moc"
