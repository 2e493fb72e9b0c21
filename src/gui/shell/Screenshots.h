#pragma once
// Saves PNG pictures of the main window and of every dialog the program has, so that what a user
// sees can be looked at without clicking through the program (run under Xvfb, see the README).
#include <QString>

namespace dv {
class MainWindow;
// Returns the number of pictures written.
int saveScreenshots(MainWindow &window, const QString &dir);
}
