// The process's one application object for code that runs outside
// RunApplication (tests, lindwell-tool's text rendering and PDF files).
#include "platform/core/qt_gui_application.h"

#include <QByteArray>
#include <QCoreApplication>

namespace lw {

namespace {

QtMessageHandler previousHandler = nullptr;

QGuiApplication* MakeGuiApplication(int& argc, char** argv) {
    return new QGuiApplication(argc, argv);
}

TApplicationMaker applicationMaker = MakeGuiApplication;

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

void SetApplicationMaker(TApplicationMaker maker) {
    applicationMaker = maker;
}

bool EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "lindwell";
    static char* argv[] = {name, nullptr};
    // Before the application: the runtime-folder notice comes while it starts.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        previousHandler = qInstallMessageHandler(QuietOffscreen);
    applicationMaker(argc, argv); // lives until the process ends
    return true;
}

} // namespace lw
