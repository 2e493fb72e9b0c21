/*
 * Runs one dorvane-cli invocation through a single table of command definitions. run() first
 * parses the global options, then finds the command from the first word, or from the first two
 * words for a kind such as "report pro". It then parses the remaining words against that command's
 * options and hands a Call to the command's run function. The same table supplies the usage text
 * and the per-command help, and drawingOf() repeats the lookup without running anything. Global
 * options count before or after the command, and a value given after it wins.
 */
#include "CliCommands.h"
#include "ArchiveCommands.h"
#include "CliOutput.h"
#include "CliTexts.h"
#include "DocumentCommands.h"
#include "ExportCommands.h"
#include "GraphCommands.h"
#include "LinkCommands.h"
#include "ProReportCommand.h"
#include "PvCommands.h"
#include "ReportCommands.h"
#include "UploadCommands.h"

#include <QCoreApplication>
#include <QFile>

namespace dv::cli {
namespace {

// Declared ahead because kHelpCommand points at it, while helpCommand reaches kCommands (through
// usageText), which in turn lists kHelpCommand.
int helpCommand(const Call &call);

const CommandDef kHelpCommand{
    .names = {"help"},
    .arguments = {"COMMAND", "KIND"},
    .summary = "this text, or what COMMAND does and its options",
    .description = "Without COMMAND: the commands and what they do. \"help report pro\" describes one kind of report.\n",
    .run = helpCommand,
};

// Every command, in the order the help lists them. A new command is one more entry here.
const CommandDef *const kCommands[] = {
    &kInfoCommand,     &kDumpCommand,          &kConvertCommand,   &kImportLogCommand,
    &kImportPackageCommand, &kExportCommand,   &kPvAnalyseCommand, &kPortsCommand,
    &kIdentifyCommand, &kAutofindCommand,      &kDoctorCommand,    &kReportCommand,
    &kProReportCommand, &kGraphCommand,        &kGraphTableCommand, &kDownloadCommand,
    &kUploadCommand,   &kInstrumentDataCommand, &kArchiveCommand,  &kHistoryCommand,
    &kCompareCommand,  &kHelpCommand,
};

// The exit statuses listed here have to agree with Exit and with the statuses in the command
// headers, such as Deteriorated = 7 for compare.
const char *const kUsageEnd =
    "\n"
    "--language: the language of the messages and reports (default: the program's language);\n"
    "--settings: the program's settings from FILE; --no-decode keeps a document's display lines as\n"
    "stored instead of building them from its raw result lines. These options may also follow the\n"
    "command; \"--\" ends the options (for a file whose name starts with \"-\"). -o - writes to\n"
    "standard output.\n"
    "Exit status: 0 done, 1 wrong usage, 2 input missing or damaged or no instrument answered,\n"
    "3 output not written; upload and instrument-data: 4 refused before sending, 5 instrument\n"
    "memory full, 6 transfer failed or incomplete; download: see 'dorvane-cli help download';\n"
    "compare: 7 something deteriorated.\n"
    "'dorvane-cli help COMMAND' or 'dorvane-cli COMMAND --help' describes one command;\n"
    "'dorvane-cli --version' prints the version.\n";

QString usageText()
{
    QString text = QStringLiteral("Usage: dorvane-cli [--language en|de|FILE] [--settings FILE] [--no-decode] COMMAND ...\n\n"
                                  "Commands:\n");
    for (const CommandDef *c : kCommands) {
        QString left = QStringLiteral("  ") + synopsisOf(*c);
        // Keeps the summaries in one column: a 10-character left part is padded to 22. A
        // 30-character left part ends its line instead, and its summary starts on the next line
        // after 22 spaces. Either way the summary begins one space after column 22.
        left = left.size() < 22 ? left.leftJustified(22) : left + u'\n' + QString(22, u' ');
        text += left + u' ' + c->summary + u'\n';
    }
    return text + QLatin1StringView(kUsageEnd);
}

// The command the words name: "report pro" before "report", a second name ("save") as the first.
const CommandDef *findCommand(const QString &word, const QStringList &rest)
{
    // For the words "report", "pro" and "x.tsr", kind is "report pro". That name is tried in a
    // first full pass, so it cannot be taken by "report". When the second word is a file name,
    // this pass simply finds nothing.
    const QString kind = rest.isEmpty() ? QString() : word + u' ' + rest.first();
    for (const CommandDef *c : kCommands)
        if (c->names.contains(kind))
            return c;
    // Any of a command's names matches, but only as a whole word, so a command's second name finds
    // it as well as its first.
    for (const CommandDef *c : kCommands)
        if (c->names.contains(word))
            return c;
    return nullptr;
}

// "help COMMAND": the command and its kinds ("report" and "report pro").
int help(const QString &word, QTextStream &out, QTextStream &err)
{
    QString text;
    // Gathers every command that has word among its names or whose name starts with word and a
    // space. "help report" therefore shows "report" and "report pro" in table order, separated by
    // a blank line.
    for (const CommandDef *c : kCommands)
        if (c->names.contains(word) || nameOf(*c).startsWith(word + u' '))
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + helpOf(*c);
    // For an unknown kind such as "report foo", help falls back to the first word. The recursion
    // ends because that word has no space.
    if (text.isEmpty() && word.contains(u' '))
        return help(word.section(u' ', 0, 0), out, err);
    if (text.isEmpty()) {
        complain(err, word, QStringLiteral("unknown command"));
        return Usage;
    }
    out << text;
    return Ok;
}

int helpCommand(const Call &call)
{
    if (call.arguments.isEmpty()) {
        call.out << usageText();
        return Ok;
    }
    // The arguments are joined with a space so that "help report pro" looks up the two-word name.
    return help(call.arguments.join(u' '), call.out, call.err);
}

int version(QTextStream &out)
{
    out << "dorvane-cli " << QCoreApplication::applicationVersion() << "\n";
    return Ok;
}

} // namespace

// Only the global options are parsed here, not the command's own. No words or an unknown command
// gives Drawing::Nothing.
Drawing drawingOf(const QStringList &args)
{
    QCommandLineParser global;
    parseGlobal(QStringList{QStringLiteral("dorvane-cli")} + args, global);
    const QStringList words = global.positionalArguments();
    const CommandDef *c = words.isEmpty() ? nullptr : findCommand(words.first(), words.mid(1));
    return c ? c->drawing : Drawing::Nothing;
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString program = QStringLiteral("dorvane-cli");
    QCommandLineParser global;
    const QString globalProblem = parseGlobal(QStringList{program} + args, global);
    QStringList words = global.positionalArguments();
    // --version is answered before a problem in the global options is reported.
    if (global.isSet(QStringLiteral("version")))
        return version(out);
    if (!globalProblem.isEmpty()) {
        err << program << ": " << globalProblem << "\n";
        return Usage;
    }
    // --help with no command prints the usage to standard output with status 0. No words at all
    // print the same text to standard error with status Usage.
    if (words.isEmpty() && global.isSet(QStringLiteral("help"))) {
        out << usageText();
        return Ok;
    }
    if (words.isEmpty()) {
        err << usageText();
        return Usage;
    }
    const QString word = words.takeFirst();
    const CommandDef *command = findCommand(word, words);
    if (!command) {
        complain(err, word, QStringLiteral("unknown command; 'dorvane-cli help' lists the commands"));
        return Usage;
    }
    // For a two-word command the second word was its kind, not an argument, so it is dropped
    // before the command's options are parsed.
    if (nameOf(*command).contains(u' '))
        words.removeFirst(); // the kind: "report pro"
    // QCommandLineParser treats the first element as the program name, which is why the program
    // name is put first.
    QCommandLineParser parser;
    const QString problem = parseCommand(*command, QStringList{program} + words, parser);
    if (parser.isSet(QStringLiteral("version")))
        return version(out);
    // Help comes before a parse problem, so a command followed by --help still prints its help
    // even when another option on the line is unknown.
    if (parser.isSet(QStringLiteral("help")) || global.isSet(QStringLiteral("help")))
        return help(nameOf(*command), out, err);
    if (!problem.isEmpty()) {
        complain(err, nameOf(*command), problem);
        return Usage;
    }
    // The global options after the command count as much as those before it.
    const auto globalValue = [&](const QString &name) {
        // A global option given after the command takes precedence over the same option given
        // before it.
        return parser.isSet(name) ? parser.value(name) : global.value(name);
    };
    const QString settings = globalValue(QStringLiteral("settings"));
    // The variable is set only when --settings is given, before Texts is built and the command
    // runs. Without the option, whatever the environment already holds stays.
    if (!settings.isEmpty())
        qputenv("DORVANE_SETTINGS", QFile::encodeName(settings));
    QString languageProblem;
    // A bad --language is a usage error, reported before the command does any work.
    const Texts texts(globalValue(QStringLiteral("language")), &languageProblem);
    if (!languageProblem.isEmpty()) {
        complain(err, QStringLiteral("--language"), languageProblem);
        return Usage;
    }
    // --no-decode in either position turns decoding off.
    const bool decode = !parser.isSet(QStringLiteral("no-decode")) && !global.isSet(QStringLiteral("no-decode"));
    return command->run(Call{*command, parser, parser.positionalArguments(), texts, decode, out, err});
}

} // namespace dv::cli
