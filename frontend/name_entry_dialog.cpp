// "Highscore!": the score shown, the name typed or picked on the keys shown, taken on "OK".
#include "frontend/name_entry_dialog.h"

#include "common/score_table.h"
#include "frontend/name_field.h"
#include "frontend/on_screen_keyboard.h"

#include <QLineEdit>

namespace crv {

NameEntryDialog::NameEntryDialog(std::int32_t score, QWidget* parent) : QDialog(parent) {
    m_ui.setupUi(this);
    m_ui.scoreEdit->setText(QString::number(score));
    keepToNameRule(m_ui.nameEdit);
    // Room for a usual name at any font; longer ones scroll sideways.
    m_ui.nameEdit->setMinimumWidth(m_ui.nameEdit->fontMetrics().averageCharWidth() * 28);
    // The keys on the screen type into the name too; a pad moves over them.
    m_ui.keyboard->setTarget(m_ui.nameEdit);
    connect(m_ui.keyboard, &OnScreenKeyboard::done, this, &NameEntryDialog::accept);
    // The name has the focus and Return confirms it, as a keyboard player expects.
    m_ui.nameEdit->setFocus();
    connect(m_ui.okButton, &QPushButton::clicked, this, &NameEntryDialog::accept);
}

void NameEntryDialog::accept() {
    m_name = m_ui.nameEdit->text();
    if (m_name.isEmpty()) {
        m_name = QString::fromLatin1(noNameEntered);
    }
    QDialog::accept();
}

} // namespace crv
