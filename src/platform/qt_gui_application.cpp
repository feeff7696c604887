// The process's one QApplication for code that runs outside RunApplication
// (tests, lindwell-tool's text rendering).
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

#include "platform/application.h"

namespace lw {

bool EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "lindwell";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
    return true;
}

} // namespace lw
