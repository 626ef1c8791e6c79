// Gamepads through every dialog: the pad's presses as focus moves and synthetic keys.
//
// Index: the window and the keys it is sent (padWindow, sendKey); the controls the focus stops
// at and the nearest one each way (isPadStop, nearestStop); PadNavigation's reading and
// handling; each button's act (moveTowards, pressAccept, cancel, pressDefaultButton, ...);
// releasing the pads for the game program.
#include "frontend/pad_navigation.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace crv {

namespace {

constexpr int pollInterval = 16;    // milliseconds: one frame at 60 Hz, shorter than any press
constexpr int repeatDelay = 400;    // milliseconds a direction is held before it repeats
constexpr int repeatInterval = 120; // milliseconds between repeats: about eight steps a second

// A control that lies that way counts this many times more for its distance along the way
// than for its distance across, so the pad keeps to a row or column of controls.
constexpr qint64 alongWeight = 13;
// A control that shares no row (or column) with the focused one is taken only when none does.
constexpr qint64 outOfLinePenalty = qint64(1) << 40;

const char* const cancelControlProperty = "crvPadCancelControl";

/// The PadNavigation that "Play!" and the replays ask to let go of the pads.
PadNavigation* runningNavigation = nullptr;

bool isHorizontal(PadInput direction) {
    return direction == PadInput::Left || direction == PadInput::Right;
}

int arrowKey(PadInput direction) {
    switch (direction) {
    case PadInput::Up:
        return Qt::Key_Up;
    case PadInput::Down:
        return Qt::Key_Down;
    case PadInput::Left:
        return Qt::Key_Left;
    default:
        return Qt::Key_Right;
    }
}

/// The window the pad acts on: an open popup, else the modal dialog, else the active window;
/// none while it is hidden or disabled (a replay being watched disables them all).
QWidget* padWindow() {
    QWidget* window = QApplication::activePopupWidget();
    if (window == nullptr) {
        window = QApplication::activeModalWidget();
    }
    if (window == nullptr) {
        window = QApplication::activeWindow();
    }
    if (window == nullptr || !window->isVisible() || !window->isEnabled()) {
        return nullptr;
    }
    // A window that lost the focus to another program shows no focus frame; pad input means
    // the player is here.
    if (window != QApplication::activePopupWidget() && !window->isActiveWindow()) {
        window->activateWindow();
    }
    return window;
}

bool isPopup(const QWidget* window) {
    return window == QApplication::activePopupWidget();
}

/// Where Qt sends a key typed into a popup.
QWidget* popupReceiver(QWidget* popup) {
    if (QWidget* grabber = QWidget::keyboardGrabber()) {
        return grabber;
    }
    QWidget* focus = popup->focusWidget();
    return focus != nullptr ? focus : popup;
}

/// Where a key typed into the window goes.
QWidget* keyReceiver(QWidget* window) {
    if (isPopup(window)) {
        return popupReceiver(window);
    }
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

void sendKeyRelease(QWidget* receiver, int key) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &release);
}

/// Presses and lets go of the key as a keyboard would; true when a widget took the press.
bool sendKey(QWidget* receiver, int key) {
    const QPointer<QWidget> alive(receiver);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
    if (alive) {
        sendKeyRelease(alive, key);
    }
    return press.isAccepted();
}

/// The control a focused widget belongs to: a spin box for its line edit.
QWidget* controlOf(QWidget* widget) {
    while (widget != nullptr && widget->parentWidget() != nullptr &&
           widget->parentWidget()->focusProxy() == widget) {
        widget = widget->parentWidget();
    }
    return widget;
}

/// A field the pad cannot type into; A leaves it alone.
bool isTextField(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

/// Whether the pad's focus stops at the widget: what Tab reaches, and also a radio button
/// that Tab skips (a group's unticked ones), since the pad moves without ticking; not a
/// read-only field, which only shows.
bool isPadStop(const QWidget* widget, const QWidget* window) {
    if (widget == window || widget->window() != window || !widget->isVisible() ||
        !widget->isEnabled()) {
        return false;
    }
    if (widget->parentWidget() != nullptr && widget->parentWidget()->focusProxy() == widget) {
        return false; // its control is the stop
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit && edit->isReadOnly()) {
        return false;
    }
    if (qobject_cast<const QRadioButton*>(widget) != nullptr) {
        return widget->focusPolicy() != Qt::NoFocus;
    }
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

/// Whether the control takes the arrow key itself: a slider along its axis, a list's rows,
/// a spin box's steps, a tab bar's tabs. Radio buttons do not: arrows would tick them.
bool usesDirection(const QWidget* control, PadInput direction) {
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(control)) {
        return (slider->orientation() == Qt::Horizontal) == isHorizontal(direction);
    }
    if (qobject_cast<const QAbstractItemView*>(control) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(control) != nullptr) {
        return !isHorizontal(direction);
    }
    if (qobject_cast<const QTabBar*>(control) != nullptr) {
        return isHorizontal(direction);
    }
    return false;
}

/// Whether a stop holds stops of its own (a table with buttons in its cells): the pad goes to
/// what it holds, which it could not reach from the stop around them.
bool holdsStops(const QWidget* widget, const QWidget* window) {
    for (const QWidget* child : widget->findChildren<QWidget*>()) {
        if (isPadStop(child, window)) {
            return true;
        }
    }
    return false;
}

QRect rectIn(const QWidget* widget, const QWidget* window) {
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

/// The stop nearest to `from` that way: the one the least far along the way, and of those the
/// one the least far across, preferring those in line with it; none when nothing lies that way.
QWidget* nearestStop(QWidget* window, const QWidget* from, PadInput direction) {
    const QRect source = rectIn(from, window);
    QWidget* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget == from || !isPadStop(widget, window) || holdsStops(widget, window)) {
            continue;
        }
        const QRect target = rectIn(widget, window);
        int along = 0;
        int across = 0;
        int overlap = 0;
        bool ahead = false;
        switch (direction) {
        case PadInput::Up:
            ahead = target.center().y() < source.center().y() && target.top() < source.top();
            along = source.top() - target.bottom();
            break;
        case PadInput::Down:
            ahead = target.center().y() > source.center().y() && target.bottom() > source.bottom();
            along = target.top() - source.bottom();
            break;
        case PadInput::Left:
            ahead = target.center().x() < source.center().x() && target.left() < source.left();
            along = source.left() - target.right();
            break;
        default:
            ahead = target.center().x() > source.center().x() && target.right() > source.right();
            along = target.left() - source.right();
            break;
        }
        if (!ahead) {
            continue;
        }
        if (isHorizontal(direction)) {
            across = std::abs(target.center().y() - source.center().y());
            overlap =
                std::min(target.bottom(), source.bottom()) - std::max(target.top(), source.top());
        } else {
            across = std::abs(target.center().x() - source.center().x());
            overlap =
                std::min(target.right(), source.right()) - std::max(target.left(), source.left());
        }
        along = std::max(along, 0);
        const qint64 score = (overlap >= 0 ? 0 : outOfLinePenalty) + alongWeight * along * along +
                             qint64(across) * across;
        if (score < best) {
            best = score;
            nearest = widget;
        }
    }
    return nearest;
}

/// The first stop in the window's tab order.
QWidget* firstStop(QWidget* window) {
    for (QWidget* widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (isPadStop(widget, window)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

PadNavigation::PadNavigation(QObject* parent) : QObject(parent) {
    m_pollTimer.setInterval(pollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &PadNavigation::poll);
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, &PadNavigation::repeatDirection);
    if (runningNavigation == nullptr) {
        runningNavigation = this;
    }
    startReading();
}

PadNavigation::~PadNavigation() {
    stopReading();
    if (runningNavigation == this) {
        runningNavigation = nullptr;
    }
}

void PadNavigation::startReading() {
    if (m_reader.start()) {
        m_pollTimer.start();
    }
}

void PadNavigation::stopReading() {
    m_pollTimer.stop();
    m_repeatTimer.stop();
    m_reader.stop();
    m_pending.clear();
    m_heldDirection.reset();
    m_acceptTarget = nullptr;
}

void PadNavigation::poll() {
    std::vector<PadEvent> events;
    m_reader.poll(events);
    if (events.empty()) {
        return;
    }
    m_pending.insert(m_pending.end(), events.begin(), events.end());
    // Acted on from the event loop, not from the timer: a press that opens a dialog runs the
    // dialog's loop inside the handler, and Qt does not fire a timer again while its own
    // handler runs, so the pads would go dead in that dialog.
    QMetaObject::invokeMethod(this, &PadNavigation::deliverPending, Qt::QueuedConnection);
}

void PadNavigation::deliverPending() {
    while (!m_pending.empty()) {
        const PadEvent event = m_pending.front();
        m_pending.pop_front();
        handle(event);
    }
}

void PadNavigation::handle(const PadEvent& event) {
    if (m_capture.capturing && m_capture.capturing()) {
        // Nothing moves while a button is awaited, a direction held from before included.
        m_heldDirection.reset();
        m_repeatTimer.stop();
        if (event.button == noPadButton) {
            return; // the stick binds nothing
        }
        if (event.pressed && m_capture.take && m_capture.take(event.button)) {
            return;
        }
    }
    switch (event.input) {
    case PadInput::Up:
    case PadInput::Down:
    case PadInput::Left:
    case PadInput::Right:
        if (event.pressed) {
            m_heldDirection = event.input;
            m_repeatTimer.stop();
            if (moveTowards(event.input)) {
                m_repeatTimer.start(repeatDelay);
            }
        } else if (m_heldDirection == event.input) {
            m_heldDirection.reset();
            m_repeatTimer.stop();
        }
        break;
    case PadInput::Accept:
        if (event.pressed) {
            pressAccept();
        } else {
            releaseAccept();
        }
        break;
    case PadInput::Cancel:
        if (event.pressed) {
            cancel();
        }
        break;
    case PadInput::Start:
        if (event.pressed) {
            pressDefaultButton();
        }
        break;
    case PadInput::Menu:
        if (event.pressed) {
            openContextMenu();
        }
        break;
    case PadInput::PreviousControl:
    case PadInput::NextControl:
        if (event.pressed) {
            tab(event.input == PadInput::NextControl);
        }
        break;
    case PadInput::Other:
        break;
    }
}

void PadNavigation::repeatDirection() {
    if (m_heldDirection && moveTowards(*m_heldDirection)) {
        m_repeatTimer.start(repeatInterval);
    }
}

bool PadNavigation::moveTowards(PadInput direction) {
    QWidget* window = padWindow();
    if (window == nullptr) {
        return false;
    }
    if (isPopup(window)) {
        sendKey(popupReceiver(window), arrowKey(direction));
        return true;
    }
    QWidget* focus = window->focusWidget();
    if (focus == nullptr || !focus->isVisible()) {
        if (QWidget* first = firstStop(window)) {
            first->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    if (usesDirection(controlOf(focus), direction) &&
        (sendKey(focus, arrowKey(direction)) || window->focusWidget() != focus)) {
        return true;
    }
    if (QWidget* next = nearestStop(window, controlOf(focus), direction)) {
        const bool back = direction == PadInput::Up || direction == PadInput::Left;
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    return true;
}

void PadNavigation::pressAccept() {
    releaseAccept();
    QWidget* window = padWindow();
    if (window == nullptr) {
        return;
    }
    QWidget* receiver = keyReceiver(window);
    int key = Qt::Key_Space; // a button clicks, a box toggles, a radio ticks, a combo opens
    if (isPopup(window)) {
        key = Qt::Key_Return; // a menu's item or a combo's entry is taken
    } else if (receiver == window || isTextField(controlOf(receiver))) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    m_acceptTarget = receiver;
    m_acceptKey = key;
    QCoreApplication::sendEvent(receiver, &press);
}

void PadNavigation::releaseAccept() {
    // A button clicks when Space is let go, as long as it kept the focus.
    if (QWidget* receiver = m_acceptTarget) {
        m_acceptTarget = nullptr;
        sendKeyRelease(receiver, m_acceptKey);
    }
}

void PadNavigation::cancel() {
    QWidget* window = padWindow();
    if (window == nullptr) {
        return;
    }
    const QVariant cancelControl = window->property(cancelControlProperty);
    if (!isPopup(window) && cancelControl.isValid()) {
        QWidget* control = cancelControl.value<QPointer<QWidget>>();
        if (control != nullptr && isPadStop(control, window)) {
            control->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    sendKey(keyReceiver(window), Qt::Key_Escape);
}

void PadNavigation::pressDefaultButton() {
    QWidget* window = padWindow();
    if (window == nullptr || isPopup(window)) {
        return;
    }
    // A focused push button stands in as the default while it has the focus (Qt's
    // autoDefault); with the focus away for a moment, the window's own default is back.
    const QPointer<QWidget> focus = window->focusWidget();
    auto* focusedButton = qobject_cast<QPushButton*>(focus.data());
    const bool standsIn = focusedButton != nullptr && focusedButton->autoDefault() &&
                          focusedButton->isDefault() && focusedButton->hasFocus();
    if (standsIn) {
        focusedButton->clearFocus();
    }
    QPushButton* defaultButton = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() == window && button->isDefault() && button->isVisible() &&
            button->isEnabled()) {
            defaultButton = button;
            break;
        }
    }
    if (standsIn && focus != nullptr) {
        focus->setFocus(Qt::OtherFocusReason);
    }
    if (defaultButton != nullptr) {
        defaultButton->click();
    }
}

void PadNavigation::openContextMenu() {
    QWidget* window = padWindow();
    if (window == nullptr || isPopup(window)) {
        return;
    }
    QWidget* receiver = keyReceiver(window);
    const QPoint at = receiver->rect().center();
    // Qt hands the event on to the parents, up to the window, until one shows a menu.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at));
    QCoreApplication::sendEvent(receiver, &event);
}

void PadNavigation::tab(bool forward) {
    QWidget* window = padWindow();
    if (window == nullptr || isPopup(window)) {
        return;
    }
    sendKey(keyReceiver(window), forward ? Qt::Key_Tab : Qt::Key_Backtab);
}

void releasePads() {
    if (runningNavigation != nullptr) {
        runningNavigation->m_releasedForGood = true;
        runningNavigation->stopReading();
    }
}

PadsReleased::PadsReleased() : m_navigation(runningNavigation) {
    if (m_navigation != nullptr && m_navigation->m_releasedForGames++ == 0) {
        m_navigation->stopReading();
    }
}

PadsReleased::~PadsReleased() {
    if (m_navigation != nullptr && --m_navigation->m_releasedForGames == 0 &&
        !m_navigation->m_releasedForGood) {
        m_navigation->startReading();
    }
}

void setPadCancelControl(QWidget* window, QWidget* control) {
    window->setProperty(cancelControlProperty, QVariant::fromValue(QPointer<QWidget>(control)));
}

} // namespace crv
