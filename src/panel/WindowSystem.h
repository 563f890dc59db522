#pragma once
// The application object, built where a display may be missing.

#include <QApplication>
#include <memory>

// Builds the application for the command line (Qt takes its own options out of it).
// When no display can be opened (Qt's platform start fails, which it treats as fatal),
// prints one line saying so on standard error and ends the process with status 1. Qt's
// other messages while the application is built are passed on once it stands.
std::unique_ptr<QApplication> OpenWindowSystem(int& argc, char** argv);

// The line printed when no display can be opened, naming what the environment pointed
// at: DISPLAY, else WAYLAND_DISPLAY, else that neither is set.
QString NoDisplayLine();
