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

// The options every command takes, before or after the command's name (up to "--").
struct GlobalOptions
{
    QString language;     // --language en|de|FILE; empty: the language the program is set to
    QString settings;     // --settings FILE: the program's settings from FILE
    bool decode = true;   // --no-decode: display lines as stored
    bool help = false;    // --help or -h before the command
    bool version = false; // --version anywhere
    QString command;      // the first word that is no option
    QStringList rest;     // the command's own arguments, in order
    QString problem;      // what is wrong with them (a usage error)
};
GlobalOptions parseGlobalOptions(const QStringList &args);

int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace dv::cli
