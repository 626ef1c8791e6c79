// A keyboard on the screen for typing a name with a pad (or the mouse): letters, digits, a
// few marks, Shift, Space, Delete and Done, each a push button the pad's focus moves over.
#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace crv {

class OnScreenKeyboard : public QWidget {
    Q_OBJECT

  public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);

    /// The keys type into `edit` at its cursor, through its validator, so its rules hold
    /// (a full name takes nothing more); Delete takes the character before the cursor. A key
    /// typed on a real keyboard while a key here has the focus goes to `edit` too.
    void setTarget(QLineEdit* edit);

  signals:
    /// "Done" was pressed.
    void done();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void type(const QString& text);
    void deleteBack();
    void toggleShift();
    /// Capitals at the start of the name and after a blank, small letters after anything
    /// else, as a phone's keyboard does; Shift turns them round until the next key.
    void followName();
    void showCase();

    QPointer<QLineEdit> m_target;
    QVector<QPushButton*> m_letterKeys;
    QPushButton* m_shiftKey = nullptr;
    bool m_capitals = true;
};

} // namespace crv
