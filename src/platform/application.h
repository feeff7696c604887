#pragma once
// Starting the program and the GUI application object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace lw {

// Makes sure a QApplication exists (widgets and fonts both need one): when
// there is no application object, creates one, on the "offscreen" platform
// unless QT_QPA_PLATFORM names another; it lives until the process ends.
// False when it cannot be had (another kind of Qt application object exists).
// On the offscreen platform its warnings about the window operations it
// lacks ("This plugin does not support raise()") are dropped.
// (Also declared by platform/core/text_rasteriser.h; the one definition is
// in platform/core/qt_gui_application.cpp, which makes a QApplication
// wherever the window part is linked.)
bool EnsureGuiApplication();
// EnsureGuiApplication for the window part, which needs a QApplication:
// false when another kind of application object exists.
bool EnsureWidgetApplication();

// Creates the application object, then the main window from `factory`
// (which must not call Create), creates it and runs the event loop until the
// main window closes through its close query (CanClose). Returns the exit
// code. The main window object is destroyed before the function returns.
int RunApplication(int argc, char** argv, const std::function<std::unique_ptr<TWindow>()>& factory);

// The program's arguments after its name, without the options Qt took for
// itself (-platform, -display, ...); empty without an application object.
std::vector<std::string> ApplicationArguments();

// The icon of every window that has none of its own (through the display
// colour table at the time of the call).
void SetApplicationIcon(const TBitmap& picture);

// The window whose closing ends RunApplication (null outside it). Tests may
// set one to check that closing it ends the loop.
TWindow* MainWindow();
void SetMainWindow(TWindow* window);

// Processes pending events (paints, posted messages, timers that are due)
// until none is left; for tests and for long operations that keep the
// screen alive. Returns at once inside no event loop too.
void ProcessPendingEvents();

} // namespace lw
