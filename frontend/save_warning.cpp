// The warning box, and the failed-save warning: a box and a line on standard error.
#include "frontend/save_warning.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace crv {

std::unique_ptr<QMessageBox> newWarningBox(QWidget* parent, const QString& title,
                                           const QString& text) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAccessibleName(title);
    box->setAccessibleDescription(text);
    box->button(QMessageBox::Ok)->setAccessibleDescription(QObject::tr("Closes the warning"));
    // The text's label takes the focus when clicked, to select from; the icon's has no text.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            label->setAccessibleDescription(QObject::tr("What went wrong"));
        }
    }
    return box;
}

void warnSaveFailed(QWidget* parent, const char* fileName, FileStatus status) {
    const std::string text = saveFailureText(fileName, status);
    printProblem(text);
    newWarningBox(parent, QStringLiteral("Save failed"), QString::fromStdString(text))->exec();
}

} // namespace crv
