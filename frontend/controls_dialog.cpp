// "Controls": the table of places, the capture of a key or pad button, and the save.
//
// Sections: the rows' labels; key places (native scan code or Qt::Key to SDL scancode); the
// dialog.
#include "frontend/controls_dialog.h"

#include "frontend/save_warning.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QTableWidgetItem>

#include <iterator>

namespace crv {

namespace {

// ---- The rows' labels ----------------------------------------------------------------------

/// The player's name of each action, in the order of Action.
const char* const actionLabels[] = {
    "Slide left",         "Slide right", "Turn",  "Speed up the fall", "Pause",
    "Quit (asks first)",  "Frame rate",  "Sound", "Full screen",       "Yes (quit question)",
    "No (quit question)",
};
static_assert(std::size(actionLabels) == actionCount, "one label per action");

/// The columns' names as a screen reader says them with a place.
const char* const placeNames[] = {"key 1", "key 2", "pad button"};

/// What a place does, for a screen reader; its name says its action, place and binding.
const char* const keyPlaceDescription =
    "Choose it, then press the key this place is to hold; Escape cancels";
const char* const buttonPlaceDescription =
    "Choose it, then press the pad button this place is to hold; Escape cancels";

const char* const captureKeyText = "Press a key or button...";
const char* const captureButtonText = "Press a pad button...";
const char* const emptyPlaceText = "(none)";

// ---- Key places ----------------------------------------------------------------------------

/// X11 and Wayland report a key's Linux evdev code plus this as Qt's native scan code.
constexpr quint32 evdevOffset = 8;

struct EvdevKey {
    quint32 evdev; // the kernel's KEY_* code
    SDL_Scancode scancode;
};

/// The keys of a standard keyboard (US, ISO, JIS and Korean), by the kernel's codes.
constexpr EvdevKey evdevKeys[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},
    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},
    {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {85, SDL_SCANCODE_LANG5},          // Zenkaku/Hankaku
    {86, SDL_SCANCODE_NONUSBACKSLASH}, // the ISO key beside the left Shift
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {89, SDL_SCANCODE_INTERNATIONAL1}, // Ro
    {90, SDL_SCANCODE_LANG3},          // Katakana
    {91, SDL_SCANCODE_LANG4},          // Hiragana
    {92, SDL_SCANCODE_INTERNATIONAL4}, // Henkan
    {93, SDL_SCANCODE_INTERNATIONAL2}, // Katakana/Hiragana
    {94, SDL_SCANCODE_INTERNATIONAL5}, // Muhenkan
    {96, SDL_SCANCODE_KP_ENTER},
    {97, SDL_SCANCODE_RCTRL},
    {98, SDL_SCANCODE_KP_DIVIDE},
    {99, SDL_SCANCODE_PRINTSCREEN},
    {100, SDL_SCANCODE_RALT},
    {102, SDL_SCANCODE_HOME},
    {103, SDL_SCANCODE_UP},
    {104, SDL_SCANCODE_PAGEUP},
    {105, SDL_SCANCODE_LEFT},
    {106, SDL_SCANCODE_RIGHT},
    {107, SDL_SCANCODE_END},
    {108, SDL_SCANCODE_DOWN},
    {109, SDL_SCANCODE_PAGEDOWN},
    {110, SDL_SCANCODE_INSERT},
    {111, SDL_SCANCODE_DELETE},
    {117, SDL_SCANCODE_KP_EQUALS},
    {119, SDL_SCANCODE_PAUSE},
    {121, SDL_SCANCODE_KP_COMMA},
    {122, SDL_SCANCODE_LANG1},          // Hangul
    {123, SDL_SCANCODE_LANG2},          // Hanja
    {124, SDL_SCANCODE_INTERNATIONAL3}, // Yen
    {125, SDL_SCANCODE_LGUI},
    {126, SDL_SCANCODE_RGUI},
    {127, SDL_SCANCODE_APPLICATION}, // the menu key
    {183, SDL_SCANCODE_F13},
    {184, SDL_SCANCODE_F14},
    {185, SDL_SCANCODE_F15},
    {186, SDL_SCANCODE_F16},
    {187, SDL_SCANCODE_F17},
    {188, SDL_SCANCODE_F18},
    {189, SDL_SCANCODE_F19},
    {190, SDL_SCANCODE_F20},
    {191, SDL_SCANCODE_F21},
    {192, SDL_SCANCODE_F22},
    {193, SDL_SCANCODE_F23},
    {194, SDL_SCANCODE_F24},
};

SDL_Scancode scancodeOfNativeCode(quint32 native) {
    for (const EvdevKey& key : evdevKeys) {
        if (key.evdev + evdevOffset == native) {
            return key.scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

struct QtKey {
    int key;
    SDL_Scancode scancode;
};

/// The keys beside letters, digits and F-keys that every layout prints alike.
constexpr QtKey qtKeys[] = {
    {Qt::Key_Escape, SDL_SCANCODE_ESCAPE},
    {Qt::Key_Tab, SDL_SCANCODE_TAB},
    {Qt::Key_Backtab, SDL_SCANCODE_TAB},
    {Qt::Key_Backspace, SDL_SCANCODE_BACKSPACE},
    {Qt::Key_Return, SDL_SCANCODE_RETURN},
    {Qt::Key_Enter, SDL_SCANCODE_KP_ENTER},
    {Qt::Key_Space, SDL_SCANCODE_SPACE},
    {Qt::Key_Insert, SDL_SCANCODE_INSERT},
    {Qt::Key_Delete, SDL_SCANCODE_DELETE},
    {Qt::Key_Pause, SDL_SCANCODE_PAUSE},
    {Qt::Key_Print, SDL_SCANCODE_PRINTSCREEN},
    {Qt::Key_Home, SDL_SCANCODE_HOME},
    {Qt::Key_End, SDL_SCANCODE_END},
    {Qt::Key_Left, SDL_SCANCODE_LEFT},
    {Qt::Key_Up, SDL_SCANCODE_UP},
    {Qt::Key_Right, SDL_SCANCODE_RIGHT},
    {Qt::Key_Down, SDL_SCANCODE_DOWN},
    {Qt::Key_PageUp, SDL_SCANCODE_PAGEUP},
    {Qt::Key_PageDown, SDL_SCANCODE_PAGEDOWN},
    {Qt::Key_Shift, SDL_SCANCODE_LSHIFT},
    {Qt::Key_Control, SDL_SCANCODE_LCTRL},
    {Qt::Key_Alt, SDL_SCANCODE_LALT},
    {Qt::Key_CapsLock, SDL_SCANCODE_CAPSLOCK},
    {Qt::Key_NumLock, SDL_SCANCODE_NUMLOCKCLEAR},
    {Qt::Key_Menu, SDL_SCANCODE_APPLICATION},
};

/// The keypad's keys, which Qt marks with Qt::KeypadModifier; NumLock off gives the arrows.
constexpr QtKey qtKeypadKeys[] = {
    {Qt::Key_Insert, SDL_SCANCODE_KP_0},      {Qt::Key_End, SDL_SCANCODE_KP_1},
    {Qt::Key_Down, SDL_SCANCODE_KP_2},        {Qt::Key_PageDown, SDL_SCANCODE_KP_3},
    {Qt::Key_Left, SDL_SCANCODE_KP_4},        {Qt::Key_Clear, SDL_SCANCODE_KP_5},
    {Qt::Key_Right, SDL_SCANCODE_KP_6},       {Qt::Key_Home, SDL_SCANCODE_KP_7},
    {Qt::Key_Up, SDL_SCANCODE_KP_8},          {Qt::Key_PageUp, SDL_SCANCODE_KP_9},
    {Qt::Key_Delete, SDL_SCANCODE_KP_PERIOD}, {Qt::Key_Period, SDL_SCANCODE_KP_PERIOD},
    {Qt::Key_Enter, SDL_SCANCODE_KP_ENTER},   {Qt::Key_Plus, SDL_SCANCODE_KP_PLUS},
    {Qt::Key_Minus, SDL_SCANCODE_KP_MINUS},   {Qt::Key_Asterisk, SDL_SCANCODE_KP_MULTIPLY},
    {Qt::Key_Slash, SDL_SCANCODE_KP_DIVIDE},
};

SDL_Scancode scancodeOfQtKey(int key, bool keypad) {
    if (keypad && key >= Qt::Key_1 && key <= Qt::Key_9) {
        return SDL_Scancode(SDL_SCANCODE_KP_1 + (key - Qt::Key_1));
    }
    if (keypad && key == Qt::Key_0) {
        return SDL_SCANCODE_KP_0;
    }
    if (keypad) {
        for (const QtKey& entry : qtKeypadKeys) {
            if (entry.key == key) {
                return entry.scancode;
            }
        }
    }
    // SDL and Qt both number the letters from A and the F-keys from F1 without gaps; SDL puts
    // 0 after 9, as the keyboard does.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return SDL_Scancode(SDL_SCANCODE_A + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        return SDL_Scancode(SDL_SCANCODE_1 + (key - Qt::Key_1));
    }
    if (key == Qt::Key_0) {
        return SDL_SCANCODE_0;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return SDL_Scancode(SDL_SCANCODE_F1 + (key - Qt::Key_F1));
    }
    for (const QtKey& entry : qtKeys) {
        if (entry.key == key) {
            return entry.scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

/// Whether "controls.cfg" can hold the key: it names keys by SDL's names, and SDL has none
/// for a few (the ISO key beside the left Shift, the Japanese and Korean keys).
bool fileCanHold(SDL_Scancode key) {
    Bindings trial = defaultBindings();
    bindKey(trial, Action::Left, 0, key);
    return parseBindings(formatBindings(trial))[Action::Left].keys[0] == key;
}

/// The dialog capturing now, for the pad reader; at most one, as dialogs are modal.
ControlsDialog* capturingDialog = nullptr;

QString placeText(const Bindings& bindings, int row, int place) {
    const ActionBinding& binding = bindings.actions[row];
    if (place < keysPerAction) {
        const SDL_Scancode key = binding.keys[place];
        return key == SDL_SCANCODE_UNKNOWN ? QObject::tr(emptyPlaceText)
                                           : QString::fromStdString(keyLabel(key));
    }
    return binding.button == SDL_CONTROLLER_BUTTON_INVALID
               ? QObject::tr(emptyPlaceText)
               : QString::fromStdString(buttonLabel(binding.button));
}

/// The rows whose bindings differ, but `row`, by their labels.
QStringList otherChangedRows(const Bindings& before, const Bindings& after, int row) {
    QStringList rows;
    for (int other = 0; other < actionCount; ++other) {
        const ActionBinding& was = before.actions[other];
        const ActionBinding& is = after.actions[other];
        bool changed = was.button != is.button;
        for (int slot = 0; slot < keysPerAction; ++slot) {
            changed = changed || was.keys[slot] != is.keys[slot];
        }
        if (other != row && changed) {
            rows << QStringLiteral("\"%1\"").arg(QObject::tr(actionLabels[other]));
        }
    }
    return rows;
}

} // namespace

SDL_Scancode scancodeOfKeyPress(const QKeyEvent& event) {
    const SDL_Scancode native = scancodeOfNativeCode(event.nativeScanCode());
    if (native != SDL_SCANCODE_UNKNOWN) {
        return native;
    }
    return scancodeOfQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

// ---- The dialog ----------------------------------------------------------------------------

namespace {

/// Starts SDL's video, on a desktop's display only, so keyLabel names keys as the player's
/// layout prints them; true when it started it. SDL opens its own connection and no window.
bool startLayoutSource() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        return false;
    }
    // SDL's video would otherwise keep the screen saver off while the dialog is open.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

ControlsDialog::ControlsDialog(QWidget* parent)
    : QDialog(parent), m_bindings(readBindings()), m_layoutFromSdl(startLayoutSource()) {
    m_ui.setupUi(this);
    m_ui.comfortGroup->showComfort(readComfort());

    QTableWidget* table = m_ui.bindingsTable;
    table->setRowCount(actionCount);
    QStringList rowLabels;
    for (const char* label : actionLabels) {
        rowLabels << tr(label);
    }
    table->setVerticalHeaderLabels(rowLabels);

    QWidget* previous = nullptr;
    for (int row = 0; row < actionCount; ++row) {
        for (int place = 0; place < placesPerRow; ++place) {
            auto* button = new QPushButton(table);
            button->setObjectName(QStringLiteral("%1Place%2")
                                      .arg(QLatin1String(actionName(static_cast<Action>(row))),
                                           QString::number(place)));
            button->setAccessibleDescription(
                tr(place == buttonPlace ? buttonPlaceDescription : keyPlaceDescription));
            // The cell's item carries the place's text for a screen reader's table reading;
            // the button over it is what the eye and the keyboard meet.
            table->setItem(row, place, new QTableWidgetItem);
            table->setCellWidget(row, place, button);
            connect(button, &QPushButton::clicked, this,
                    [this, row, place] { startCapture(row, place); });
            m_places[row][place] = button;
            if (previous) {
                setTabOrder(previous, button);
            }
            previous = button;
        }
    }
    for (QWidget* comfortControl : m_ui.comfortGroup->controls()) {
        setTabOrder(previous, comfortControl);
        previous = comfortControl;
    }
    setTabOrder(previous, m_ui.restoreButton);
    setTabOrder(m_ui.restoreButton, m_ui.okButton);
    setTabOrder(m_ui.okButton, m_ui.cancelButton);

    // Every place as wide and high as its capture text needs, so a capture moves nothing.
    QPushButton* probe = m_places[0][0];
    probe->setText(tr(captureKeyText));
    const QSize placeSize = probe->sizeHint();
    // A little air beside the capture text, which the style's margins alone leave touching.
    const int placeWidth = placeSize.width() + 2 * probe->fontMetrics().averageCharWidth();
    for (int place = 0; place < placesPerRow; ++place) {
        table->horizontalHeader()->setSectionResizeMode(place, QHeaderView::Fixed);
        table->horizontalHeader()->resizeSection(place, placeWidth);
    }
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(
        qMax(placeSize.height(), table->verticalHeader()->minimumSectionSize()));

    m_ui.noteLabel->setText(
        tr("Escape cancels a capture, so it cannot be chosen here; \"Restore defaults\" gives "
           "it back to Quit.\nA capture with nothing pressed ends by itself after %1 seconds.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(captureTimeout).count()));
    m_ui.statusLabel->setWordWrap(true);
    m_ui.statusLabel->setMinimumHeight(2 * m_ui.statusLabel->fontMetrics().lineSpacing());

    connect(m_ui.restoreButton, &QPushButton::clicked, this, &ControlsDialog::restoreDefaults);
    connect(m_ui.okButton, &QPushButton::clicked, this, &ControlsDialog::accept);
    connect(m_ui.cancelButton, &QPushButton::clicked, this, &ControlsDialog::reject);

    m_captureTimer.setSingleShot(true);
    m_captureTimer.setInterval(captureTimeout);
    connect(&m_captureTimer, &QTimer::timeout, this,
            [this] { endCapture(tr("Nothing was pressed: the place keeps what it held.")); });

    showBindings();
    m_places[0][0]->setFocus();
}

ControlsDialog::~ControlsDialog() {
    if (capturingDialog == this) {
        capturingDialog = nullptr;
    }
    if (m_layoutFromSdl) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool ControlsDialog::capturing() {
    return capturingDialog != nullptr;
}

bool ControlsDialog::takePadButton(SDL_GameControllerButton button) {
    if (!capturingDialog || button <= SDL_CONTROLLER_BUTTON_INVALID ||
        button >= SDL_CONTROLLER_BUTTON_MAX) {
        return false;
    }
    capturingDialog->takeButton(button);
    return true;
}

void ControlsDialog::setCaptureTimeout(std::chrono::milliseconds timeout) {
    m_captureTimer.setInterval(timeout);
}

void ControlsDialog::startCapture(int row, int place) {
    endCapture(QString());
    m_captureRow = row;
    m_capturePlace = place;
    capturingDialog = this;
    // On the application, so that Tab, Return and shortcuts reach the capture before the
    // focus chain, the buttons and the dialog do.
    qApp->installEventFilter(this);
    m_captureTimer.start();
    QPushButton* button = m_places[row][place];
    button->setText(tr(place == buttonPlace ? captureButtonText : captureKeyText));
    button->setAccessibleName(
        QStringLiteral("%1, %2: %3")
            .arg(tr(actionLabels[row]), tr(placeNames[place]), button->text()));
    m_ui.statusLabel->clear();
}

void ControlsDialog::endCapture(const QString& status) {
    if (m_captureRow < 0) {
        return;
    }
    m_captureTimer.stop();
    qApp->removeEventFilter(this);
    capturingDialog = nullptr;
    m_captureRow = -1;
    showBindings();
    m_ui.statusLabel->setText(status);
}

bool ControlsDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (m_captureRow < 0 || (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
                             type != QEvent::ShortcutOverride)) {
        return QDialog::eventFilter(watched, event);
    }
    // Only keys meant for this dialog's widgets: a message box over it keeps its own.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) {
        return QDialog::eventFilter(watched, event);
    }
    // An accepted override keeps the key from any shortcut; it then comes as a key press.
    event->accept();
    if (type == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->isAutoRepeat()) {
            return true;
        }
        if (press->key() == Qt::Key_Escape) {
            endCapture(tr("Cancelled: the place keeps what it held."));
        } else {
            takeKey(scancodeOfKeyPress(*press));
        }
    }
    return true;
}

void ControlsDialog::takeKey(SDL_Scancode key) {
    if (m_capturePlace == buttonPlace) {
        m_ui.statusLabel->setText(tr("This place takes a pad button; Escape cancels."));
        return;
    }
    if (key == SDL_SCANCODE_UNKNOWN || !fileCanHold(key)) {
        m_ui.statusLabel->setText(tr("That key cannot be chosen; press another."));
        return;
    }
    const int row = m_captureRow;
    const Bindings before = m_bindings;
    bindKey(m_bindings, static_cast<Action>(row), m_capturePlace, key);
    endCapture(QString());
    noteOtherChanges(before, row, QString::fromStdString(keyLabel(key)));
}

void ControlsDialog::takeButton(SDL_GameControllerButton button) {
    const int row = m_captureRow;
    const Bindings before = m_bindings;
    bindButton(m_bindings, static_cast<Action>(row), button);
    endCapture(QString());
    noteOtherChanges(before, row, QString::fromStdString(buttonLabel(button)));
}

void ControlsDialog::noteOtherChanges(const Bindings& before, int row, const QString& taken) {
    const QStringList others = otherChangedRows(before, m_bindings, row);
    if (!others.isEmpty()) {
        m_ui.statusLabel->setText(tr("%1 moved here from %2, which took this place's old binding.")
                                      .arg(taken, others.join(tr(" and "))));
    }
}

void ControlsDialog::showBindings() {
    for (int row = 0; row < actionCount; ++row) {
        for (int place = 0; place < placesPerRow; ++place) {
            const QString text = placeText(m_bindings, row, place);
            QPushButton* button = m_places[row][place];
            button->setText(text);
            button->setAccessibleName(QStringLiteral("%1, %2: %3")
                                          .arg(tr(actionLabels[row]), tr(placeNames[place]), text));
            m_ui.bindingsTable->item(row, place)->setData(Qt::AccessibleTextRole, text);
        }
    }
}

void ControlsDialog::restoreDefaults() {
    endCapture(QString());
    m_bindings = defaultBindings();
    showBindings();
    m_ui.comfortGroup->showComfort(Comfort{});
    m_ui.statusLabel->setText(tr("Every action has its default keys and button again, and the "
                                 "comfort options their defaults."));
}

Comfort ControlsDialog::comfort() const {
    return m_ui.comfortGroup->comfort();
}

void ControlsDialog::accept() {
    endCapture(QString());
    if (const FileStatus saved = writeBindings(m_bindings); !saved) {
        warnSaveFailed(this, controlsFileName, saved);
    }
    if (const FileStatus saved = writeComfort(comfort()); !saved) {
        warnSaveFailed(this, comfortFileName, saved);
    }
    QDialog::accept();
}

void ControlsDialog::reject() {
    endCapture(QString());
    QDialog::reject();
}

} // namespace crv
