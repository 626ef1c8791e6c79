// Qt's window system at start-up: a front end with no display says so in one line and exits 1.
#include "frontend/platform_start.h"

#include "common/build_facts.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace crv {

namespace {

/// One message Qt gave while connecting, with what its handler is told.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

struct PlatformStart {
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

PlatformStart platformStart;

bool environmentNames(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

/// What stopped Qt, in the words of the platform that tried: "could not connect to display :5".
QString refusalReason() {
    if (!environmentNames("DISPLAY") && !environmentNames("WAYLAND_DISPLAY") &&
        !environmentNames("QT_QPA_PLATFORM")) {
        return QStringLiteral("no display (none reached through DISPLAY or WAYLAND_DISPLAY)");
    }
    // The plugin loader's own lines only say that a platform failed; the platform says why.
    const HeldMessage* first = nullptr;
    for (const HeldMessage& message : platformStart.held) {
        if (message.type == QtFatalMsg) {
            continue;
        }
        if (first == nullptr) {
            first = &message;
        }
        if (message.category != "qt.qpa.plugin") {
            return message.text.trimmed();
        }
    }
    return first != nullptr ? first->text.trimmed() : QStringLiteral("no usable Qt platform");
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    platformStart.held.push_back({type, QByteArray(context.category), QByteArray(context.file),
                                  QByteArray(context.function), context.line, text});
    if (type != QtFatalMsg) {
        return;
    }
    // Qt would abort after its advice to reinstall; nothing has been read or written yet.
    std::fprintf(stderr, "%s: cannot open the main menu: %s\n", frontEndProgramName,
                 refusalReason().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(noDisplayStatus);
}

} // namespace

void beginPlatformStart() {
    platformStart.previous = qInstallMessageHandler(holdMessage);
}

void endPlatformStart() {
    qInstallMessageHandler(platformStart.previous);
    for (const HeldMessage& message : platformStart.held) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    platformStart.held.clear();
}

} // namespace crv
