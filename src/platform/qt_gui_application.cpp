// The process's one QApplication for code that runs outside RunApplication
// (tests, lindwell-tool's text rendering).
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

#include "platform/application.h"

namespace lw {

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns about every window operation it does not do
// (raise, size hints, mouse grabs); those say nothing about our code. Nor
// does Qt's notice, outside a login session, that it falls back to a runtime
// folder of its own: a command-line run needs none.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("This plugin does not support")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
        return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

} // namespace

bool EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "lindwell";
    static char* argv[] = {name, nullptr};
    // Before the application: the runtime-folder notice comes while it starts.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        previousHandler = qInstallMessageHandler(QuietOffscreen);
    new QApplication(argc, argv); // lives until the process ends
    return true;
}

} // namespace lw
