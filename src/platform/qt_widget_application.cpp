// The application object of a process with windows: a QApplication.
#include <QApplication>

#include "platform/application.h"
#include "platform/core/qt_gui_application.h"

namespace lw {

namespace {

QGuiApplication* MakeWidgetApplication(int& argc, char** argv) {
    return new QApplication(argc, argv);
}

// Every window, dialog and host calls EnsureWidgetApplication, so this file
// is linked wherever windows are, and the maker is set before main runs.
[[maybe_unused]] const bool widgetMakerSet = (SetApplicationMaker(MakeWidgetApplication), true);

} // namespace

bool EnsureWidgetApplication() {
    return EnsureGuiApplication() &&
           qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace lw
