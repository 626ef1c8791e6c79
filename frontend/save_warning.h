// The front end's warnings: the box each one comes in, and the one for a failed save.
#pragma once

#include "common/file_io.h"

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace crv {

/// A warning box with "OK" over `parent`, not shown yet, its parts named and described for a
/// screen reader. Every warning the front end shows is one.
std::unique_ptr<QMessageBox> newWarningBox(QWidget* parent, const QString& title,
                                           const QString& text);

/// Names the file and the reason in a warning box over `parent`, and on standard error, so a
/// lost score or setting never passes for a saved one.
void warnSaveFailed(QWidget* parent, const char* fileName, FileStatus status);

} // namespace crv
