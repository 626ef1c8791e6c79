// "Comfort" in the controls dialog: the cues' volume, the pause when the game's window is left
// and the colour aid, as "comfort.cfg" holds them.
#pragma once

#include "common/comfort.h"
#include "ui_comfort_group.h"

#include <QGroupBox>
#include <QVector>

namespace crv {

class ComfortGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit ComfortGroup(QWidget* parent = nullptr);

    void showComfort(const Comfort& comfort);
    /// The options as shown.
    Comfort comfort() const;

    /// The group's controls in tab order, for the dialog's own order.
    QVector<QWidget*> controls() const;

  private:
    void showVolume(int percent);

    Ui::ComfortGroup m_ui;
};

} // namespace crv
