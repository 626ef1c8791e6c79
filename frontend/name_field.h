// A line edit kept to a score row's name: at most 39 bytes of UTF-8, no line breaks or tabs.
#pragma once

#include <QString>

class QLineEdit;

namespace crv {

/// From now on, text typed, pasted or composed into `edit` is cleaned and cut to fit
/// `NameEntryDialog::maxNameBytes`; text already there stays.
void keepToNameRule(QLineEdit* edit);

/// Sets `edit`'s text to `name` cleaned and cut as if it had been pasted into an empty edit;
/// `edit` must have been given keepToNameRule.
void setNameText(QLineEdit* edit, const QString& name);

} // namespace crv
