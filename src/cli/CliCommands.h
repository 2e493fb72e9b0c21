#pragma once
// The commands of dorvane-cli. Each writes its normal output to out and its messages to err and
// returns the exit status.
#include <QStringList>
#include <QTextStream>

namespace dv::cli {

enum Exit {
    Ok = 0,
    Usage = 1,         // unknown command or missing argument
    BadInput = 2,      // the input file is missing, unreadable or damaged
    CannotWrite = 3,   // the output file could not be written
};

int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace dv::cli
