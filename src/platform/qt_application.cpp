// The application entry and the event pump for tests.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/application.h"
#include "platform/qt_host.h"

namespace lw {

namespace {
TWindow*& MainWindowRef() {
    static TWindow* main = nullptr;
    return main;
}
} // namespace

TWindow* MainWindow() {
    return MainWindowRef();
}

std::vector<std::string> ApplicationArguments() {
    std::vector<std::string> args;
    if (QCoreApplication::instance() == nullptr) return args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        args.push_back(QFile::encodeName(all[i]).toStdString()); // file names as bytes
    return args;
}

void SetApplicationIcon(const TBitmap& picture) {
    if (!EnsureWidgetApplication()) return;
    QApplication::setWindowIcon(
        picture.Empty() ? QIcon() : QIcon(QPixmap::fromImage(ImageOfBitmap(picture))));
}
void SetMainWindow(TWindow* window) {
    MainWindowRef() = window;
}

int RunApplication(int argc, char** argv,
                   const std::function<std::unique_ptr<TWindow>()>& factory) {
    std::unique_ptr<QApplication> owned;
    if (QCoreApplication::instance() == nullptr)
        owned = std::make_unique<QApplication>(argc, argv);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 1;
    QApplication::setApplicationName("Lindwell");
    // Ties the windows to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lindwell.Lindwell"));
    // The main window's close query ends the program, not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    int code = 1;
    {
        std::unique_ptr<TWindow> main = factory ? factory() : nullptr;
        if (main == nullptr) return 1;
        SetMainWindow(main.get());
        if (main->Create() && main->IsCreated()) code = QApplication::exec();
        SetMainWindow(nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

void ProcessPendingEvents() {
    if (QCoreApplication::instance() == nullptr) return;
    // Our own events are counted; Qt's (layouts, deferred deletes) are
    // flushed along with them.
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (CountedEventsPending() == 0) break;
    }
}

} // namespace lw
