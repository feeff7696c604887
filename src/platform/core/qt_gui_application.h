#pragma once
// The process's one Qt application object outside RunApplication.
#include <QGuiApplication>

namespace lw {

// Makes sure an application object exists; without windows a
// QGuiApplication (fonts, pictures and PDF files need no more). See
// platform/core/text_rasteriser.h.
bool EnsureGuiApplication();

// What EnsureGuiApplication makes when there is none. The window part
// (platform/qt_widget_application.cpp) sets a QApplication maker while the
// program starts, so a process that has windows gets the one its widgets
// need, whichever asks first.
using TApplicationMaker = QGuiApplication* (*)(int& argc, char** argv);
void SetApplicationMaker(TApplicationMaker maker);

} // namespace lw
