#pragma once
// The commands of dorvane-cli: one table of their definitions (CommandLine.h), the list of
// commands and the help, and run(), which finds the command, parses its words and runs it.
#include "CommandLine.h"

#include <QStringList>
#include <QTextStream>

namespace dv::cli {

enum Exit {
    Ok = 0,
    Usage = 1,         // unknown command, option or missing argument
    BadInput = 2,      // the input file is missing, unreadable or damaged
    CannotWrite = 3,   // the output file could not be written
};

// What the command the words name draws with (the kind of application it needs).
Drawing drawingOf(const QStringList &args);

// Runs the command the words name (args without the program); returns the exit status.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace dv::cli
