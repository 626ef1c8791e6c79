// The name entry's keyboard on the screen: a grid of keys that types into a line edit.
#include "frontend/on_screen_keyboard.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cstring>

namespace crv {

namespace {

// The character keys, row by row, as capitals; a letter key types a small letter too. The
// marks are those names often hold.
const char* const characterRows[] = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ-_.'", "1234567890"};
constexpr int columns = 10;

// A key is two and a half lines of text high and wide: big enough to hit with the mouse and
// to read from a sofa, small enough for the dialog to stay the size of a dialog.
constexpr int keySideInHalfLines = 5;

/// The marks' keys by name, as a screen reader might say nothing for "." or "'"; letters and
/// digits name themselves.
struct MarkName {
    char mark;
    const char* name;
};

constexpr MarkName markNames[] = {
    {'-', "Hyphen"},
    {'_', "Underscore"},
    {'.', "Full stop"},
    {'\'', "Apostrophe"},
};

/// The keys of the last row: their text, object name, width in character keys, and what they
/// do for a screen reader.
struct FunctionKey {
    const char* text;
    const char* name;
    int span;
    const char* description;
};

constexpr FunctionKey functionKeys[] = {
    {"Shift", "shiftKey", 2, "Switches the next letter between capital and small"},
    {"Space", "spaceKey", 4, "Types a blank into the name"},
    {"Delete", "deleteKey", 2, "Deletes the character before the cursor in the name"},
    {"Done", "doneKey", 2, "Enters the name, as OK does"},
};

/// What a character key does, for a screen reader.
QString characterKeyDescription(QChar character) {
    if (character.isLetter()) {
        return QObject::tr("Types this letter into the name");
    }
    if (character.isDigit()) {
        return QObject::tr("Types this digit into the name");
    }
    return QObject::tr("Types this mark into the name");
}

} // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const int side = fontMetrics().height() * keySideInHalfLines / 2;

    int row = 0;
    for (const char* characters : characterRows) {
        for (int column = 0; column < int(std::strlen(characters)); ++column) {
            const QChar character = QLatin1Char(characters[column]);
            auto* key = new QPushButton(QString(character), this);
            key->setObjectName(QStringLiteral("key") + character);
            key->setFixedSize(side, side);
            key->setAccessibleDescription(characterKeyDescription(character));
            for (const MarkName& mark : markNames) {
                if (characters[column] == mark.mark) {
                    key->setAccessibleName(tr(mark.name));
                }
            }
            // Return stays the dialog's: it confirms the name wherever the focus is.
            key->setAutoDefault(false);
            key->installEventFilter(this);
            if (character.isLetter()) {
                m_letterKeys.append(key);
                connect(key, &QPushButton::clicked, this, [this, key] { type(key->text()); });
            } else {
                connect(key, &QPushButton::clicked, this, [this, character] { type(character); });
            }
            grid->addWidget(key, row, column);
        }
        ++row;
    }

    int column = 0;
    for (const FunctionKey& function : functionKeys) {
        auto* key = new QPushButton(tr(function.text), this);
        key->setObjectName(QLatin1String(function.name));
        key->setAccessibleDescription(tr(function.description));
        key->setFixedHeight(side);
        // As wide as the character keys it stands for, whatever width its text asks for.
        key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        key->setAutoDefault(false);
        key->installEventFilter(this);
        grid->addWidget(key, row, column, 1, function.span);
        column += function.span;
    }
    static_assert(2 + 4 + 2 + 2 == columns, "the last row is as wide as the others");

    m_shiftKey = findChild<QPushButton*>(QStringLiteral("shiftKey"));
    m_shiftKey->setCheckable(true);
    connect(m_shiftKey, &QPushButton::clicked, this, &OnScreenKeyboard::toggleShift);
    connect(findChild<QPushButton*>(QStringLiteral("spaceKey")), &QPushButton::clicked, this,
            [this] { type(QStringLiteral(" ")); });
    connect(findChild<QPushButton*>(QStringLiteral("deleteKey")), &QPushButton::clicked, this,
            &OnScreenKeyboard::deleteBack);
    connect(findChild<QPushButton*>(QStringLiteral("doneKey")), &QPushButton::clicked, this,
            &OnScreenKeyboard::done);
    showCase();
}

void OnScreenKeyboard::setTarget(QLineEdit* edit) {
    m_target = edit;
    // Typing on a real keyboard moves the cursor too, and the letters follow it.
    connect(edit, &QLineEdit::cursorPositionChanged, this, &OnScreenKeyboard::followName);
    followName();
}

void OnScreenKeyboard::type(const QString& text) {
    if (m_target == nullptr) {
        return;
    }
    // insert() runs the edit's validator, which keeps the name to what a score row holds.
    m_target->insert(text);
    followName();
}

void OnScreenKeyboard::deleteBack() {
    if (m_target == nullptr) {
        return;
    }
    m_target->backspace();
    followName();
}

void OnScreenKeyboard::toggleShift() {
    m_capitals = !m_capitals;
    showCase();
}

void OnScreenKeyboard::followName() {
    if (m_target != nullptr) {
        const int cursor = m_target->cursorPosition();
        m_capitals = cursor == 0 || m_target->text().at(cursor - 1).isSpace();
    }
    showCase();
}

void OnScreenKeyboard::showCase() {
    for (QPushButton* key : m_letterKeys) {
        key->setText(m_capitals ? key->text().toUpper() : key->text().toLower());
    }
    m_shiftKey->setChecked(m_capitals);
}

bool OnScreenKeyboard::eventFilter(QObject* watched, QEvent* event) {
    // Among forty keys alike, the style's thin focus frame is hard to find from a distance: the
    // focused key takes the selection's colours.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* key = static_cast<QWidget*>(watched);
        QPalette colors; // a role left unset here follows the dialog's palette
        if (event->type() == QEvent::FocusIn) {
            colors.setColor(QPalette::Button, palette().color(QPalette::Highlight));
            colors.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
        }
        key->setPalette(colors);
    }
    // Space and Return work the keys; other text goes to the name, which takes the focus.
    if (event->type() == QEvent::KeyPress && m_target != nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool worksKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                              key->key() == Qt::Key_Enter;
        if (!worksKey && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            m_target->setFocus(Qt::OtherFocusReason);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                           key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(m_target, &copy);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace crv
