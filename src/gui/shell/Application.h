#pragma once
// Program entry: parses the command line, settles settings, folders and language, checks what
// the program cannot run without, and runs the main window.
namespace dv {
int runApplication(int argc, char **argv);
}
