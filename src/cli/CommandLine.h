#pragma once
// The command line of dorvane-cli. Every command is defined once, in a CommandDef beside the code
// that runs it: its names, its arguments, its options and the text that describes it. The same
// definition parses the command's words (Qt's QCommandLineParser) and prints its help
// ("dorvane-cli help COMMAND", "COMMAND --help", "COMMAND -h").
//
// Rules every command follows: options may stand before, between and after the arguments; "--"
// ends the options (a file named "-x.TSR" follows it); the options of every command (--language,
// --settings, --no-decode, --help, --version) are taken before and after the command's name; an
// option the command does not know is named ("unknown option --bogus").
#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <QTextStream>

namespace dv::cli {

class Texts;
struct Call;

struct OptionDef
{
    enum Flags { Once = 0, Required = 1, Repeatable = 2 };
    QStringList names{}; // {"o", "output"}: -o and --output
    QString value{};     // the value's name in the help; empty for an option without a value
    QString help{};      // one line
    int flags = Once;   // given once at most unless Repeatable
};

// What a command draws with: reports need fonts, charts need widgets; the others neither.
enum class Drawing { Nothing, Fonts, Widgets };

struct CommandDef
{
    QStringList names{};      // {"convert", "save"}: the second is another name; "report pro": a kind
    QStringList arguments{};  // the arguments without a name, in order
    int required = 0;         // how many of them must be given
    QList<OptionDef> options{};
    QString summary{};        // the command's line in the list of commands
    QString description{};    // the help below the usage line
    int (*run)(const Call &) = nullptr;
    Drawing drawing = Drawing::Nothing;
};

// A command as it was called: its options and arguments, the texts of the language asked for and
// where output and messages go.
struct Call
{
    const CommandDef &command;
    const QCommandLineParser &options;
    QStringList arguments;
    const Texts &texts;
    bool decode;        // display lines are built from the raw result lines (no --no-decode)
    QTextStream &out;
    QTextStream &err;

    bool isSet(const QString &option) const { return options.isSet(option); }
    QString value(const QString &option) const { return options.value(option); }
    // "dorvane-cli: COMMAND: why" on stderr; returns the status of a wrong usage.
    int usage(const QString &why) const;
};

// The options every command takes.
QList<OptionDef> globalOptions();

// Sets the parser up for the command (its options and the global ones) and parses words
// (words[0] is the program); returns what is wrong with them, empty when nothing.
QString parseCommand(const CommandDef &command, const QStringList &words, QCommandLineParser &parser);
// Parses the global options before the command; the command and its words end up as the
// positional arguments. Returns what is wrong, empty when nothing.
QString parseGlobal(const QStringList &words, QCommandLineParser &parser);

// The command's name as called ("report pro").
inline QString nameOf(const CommandDef &command) { return command.names.first(); }
// "Usage: dorvane-cli NAME ARGUMENTS OPTIONS", the description and the options, one per line.
QString helpOf(const CommandDef &command);
// "NAME ARGUMENTS -o OUT" (the required options only), for the list of commands.
QString synopsisOf(const CommandDef &command);

} // namespace dv::cli
