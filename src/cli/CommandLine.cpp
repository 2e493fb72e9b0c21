/*
 * Turns CommandDef and OptionDef tables into QCommandLineParser setups, error lines and help
 * texts. parseGlobal and parseCommand both go through parseWith, which registers the options,
 * parses the words and turns Qt's failures into short messages that name the option as it was
 * written. parseCommand then checks the number of arguments and the required options. helpOf and
 * synopsisOf build their text from the same tokens, so help and parsing follow one definition. The
 * parser passed in keeps the parsed state, so it must be parsed before its options or positional
 * arguments are read.
 */
#include "CommandLine.h"
#include "CliCommands.h"
#include "CliOutput.h"

#include <algorithm>

namespace dv::cli {
namespace {

// Help lines wrap at this width. The usage line's later lines start under the first word after the
// command's name.
constexpr qsizetype kLineWidth = 80;
// An option's help starts at this column. A left part longer than two columns less gets a line of
// its own.
constexpr qsizetype kOptionColumn = 26;

// One-letter names take one dash, longer ones two: "o" gives "-o", "output" gives "--output".
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// "-o OUT", "[--item PATH]", "[--port P]...".
QString token(const OptionDef &o)
{
    QString t = dashed(o.names.first());
    if (!o.value.isEmpty())
        t += u' ' + o.value;
    // An option that is not Required is bracketed, and Repeatable adds "..." after the brackets:
    // {"port"} with value "P" and Repeatable gives "[--port P]...".
    if (!(o.flags & OptionDef::Required))
        t = u'[' + t + u']';
    if (o.flags & OptionDef::Repeatable)
        t += QStringLiteral("...");
    return t;
}

QStringList argumentTokens(const CommandDef &c)
{
    QStringList tokens;
    // Arguments past the required count are bracketed: convert's {"IN", "OUT"} with required 1
    // gives "IN [OUT]".
    for (qsizetype i = 0; i < c.arguments.size(); ++i)
        tokens << (i < c.required ? c.arguments[i] : u'[' + c.arguments[i] + u']');
    return tokens;
}

const OptionDef *findOption(const QList<OptionDef> &defs, const QString &given)
{
    // Leading dashes and any "=value" are stripped before matching every alias. So "--output=x"
    // and "-o" both find {"o", "output"}. Null when nothing matches.
    QString name = given;
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    name = name.section(u'=', 0, 0);
    const auto it = std::find_if(defs.begin(), defs.end(), [&](const OptionDef &o) { return o.names.contains(name); });
    return it == defs.end() ? nullptr : &*it;
}

// The unknown option as it was written ("-x", "--bogus", "-bogus"), without a value after "=".
QString asGiven(const QString &name, const QStringList &words)
{
    // Starts after the program's name and stops at "--", because later words are arguments.
    // Returns the first word whose part before "=" is the name with one or two dashes.
    for (qsizetype i = 1; i < words.size() && words[i] != u"--"; ++i) {
        const QString option = words[i].section(u'=', 0, 0);
        if (option == u'-' + name || option == QStringLiteral("--") + name)
            return option;
    }
    return dashed(name);
}

QString parseWith(const QList<OptionDef> &defs, const QStringList &words, QCommandLineParser &parser)
{
    // A long name may follow a single dash, so "-bogus" is one unknown option, not the letters b,
    // o, g, u, s.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionDef &o : defs)
        parser.addOption(QCommandLineOption(o.names, o.help, o.value));
    const bool ok = parser.parse(words);
    // Unknown options are reported before any other failure, and only the first one is named.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option ") + asGiven(parser.unknownOptionNames().first(), words);
    if (!ok) {
        // Qt names the option whose value is missing (or that takes none) between quotes.
        const QString text = parser.errorText();
        const qsizetype from = text.indexOf(u'\'');
        const qsizetype to = text.lastIndexOf(u'\'');
        if (from < 0 || to <= from)
            return text;
        const QString option = text.mid(from + 1, to - from - 1);
        const OptionDef *def = findOption(defs, option);
        // An option defined without a value name takes none, so the failure was a value given to
        // it. Any other option, or one not found, was missing its value.
        return option + (def && def->value.isEmpty() ? QStringLiteral(" takes no value") : QStringLiteral(" needs a value"));
    }
    // optionNames lists each occurrence, so "-o a --output b" counts twice against one definition.
    // Flags and Repeatable options may repeat.
    const QStringList given = parser.optionNames();
    for (const OptionDef &o : defs) {
        if (o.value.isEmpty() || (o.flags & OptionDef::Repeatable))
            continue;
        const auto times = std::count_if(given.begin(), given.end(), [&](const QString &n) { return o.names.contains(n); });
        if (times > 1)
            return dashed(o.names.first()) + QStringLiteral(" given more than once");
    }
    return {};
}

// Words joined into lines of at most kLineWidth characters, the later ones indented.
QString wrapped(const QString &first, const QStringList &words, qsizetype indent)
{
    QString text = first;
    qsizetype lineStart = 0;
    for (const QString &w : words) {
        // A break happens only when the word would pass the width and the line already holds more
        // than the indent, so a continuation line is not broken again before it carries a word.
        // indent - 1 blanks plus the blank before the word put the word at column indent.
        if (text.size() - lineStart + 1 + w.size() > kLineWidth && text.size() - lineStart > indent) {
            text += u'\n';
            lineStart = text.size();
            text += QString(indent - 1, u' ');
        }
        text += u' ' + w;
    }
    return text;
}

} // namespace

int Call::usage(const QString &why) const
{
    complain(err, nameOf(command), why);
    return Usage;
}

QList<OptionDef> globalOptions()
{
    return {
        {{"language"}, "en|de|FILE", "the language of messages and reports (default: the program's)"},
        {{"settings"}, "FILE", "the program's settings from FILE"},
        {{"no-decode"}, {}, "display lines as stored, not built from the raw result lines"},
        {{"h", "help"}, {}, "describe the command"},
        {{"version"}, {}, "print the version"},
    };
}

QString parseGlobal(const QStringList &words, QCommandLineParser &parser)
{
    // Everything from the first positional word, the command's name, onward stays positional, so
    // the command's own options are not reported as unknown here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    return parseWith(globalOptions(), words, parser);
}

QString parseCommand(const CommandDef &command, const QStringList &words, QCommandLineParser &parser)
{
    // The global options are added to the command's own, so --language or --help is also accepted
    // after the command's name.
    const QString problem = parseWith(globalOptions() + command.options, words, parser);
    if (!problem.isEmpty())
        return problem;
    const QStringList args = parser.positionalArguments();
    // Only the missing required names are listed: with {"IN", "OUT"}, required 2 and nothing
    // given, this returns "give IN and OUT".
    if (args.size() < command.required)
        return QStringLiteral("give ") + command.arguments.mid(args.size(), command.required - args.size()).join(QStringLiteral(" and "));
    // A last argument named "NAME..." takes any number of them.
    const bool variadic = !command.arguments.isEmpty() && command.arguments.last().endsWith(QLatin1String("..."));
    // Only the first surplus argument is named. A last argument ending in "..." takes every extra
    // one.
    if (args.size() > command.arguments.size() && !variadic)
        return QStringLiteral("unexpected argument ") + args.at(command.arguments.size());
    for (const OptionDef &o : command.options)
        if ((o.flags & OptionDef::Required) && !parser.isSet(o.names.first()))
            return QStringLiteral("give ") + token(o);
    return {};
}

QString helpOf(const CommandDef &command)
{
    const QString start = QStringLiteral("Usage: dorvane-cli ") + nameOf(command);
    QStringList words = argumentTokens(command);
    for (const OptionDef &o : command.options)
        words << token(o);
    // The indent is the start's length plus one. With "Usage: dorvane-cli dump" (23 characters),
    // later lines put their words at column 24, under the first argument.
    QString text = wrapped(start, words, start.size() + 1) + u'\n' + command.description;
    if (!command.options.isEmpty())
        text += QStringLiteral("Options:\n");
    for (const OptionDef &o : command.options) {
        QStringList names;
        for (const QString &n : o.names)
            names << dashed(n);
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!o.value.isEmpty())
            left += u' ' + o.value;
        // "  -o, --output OUT" has 18 characters and is padded to column 26. A left part longer
        // than 24 gets its help on the next line, after 26 blanks.
        if (left.size() > kOptionColumn - 2)
            left += u'\n' + QString(kOptionColumn, u' ');
        else
            left = left.leftJustified(kOptionColumn);
        text += left + o.help + u'\n';
    }
    text += QStringLiteral("Every command also takes --language en|de|FILE, --settings FILE, --no-decode, --help and\n"
                           "--version; \"--\" ends the options.\n");
    return text;
}

QString synopsisOf(const CommandDef &command)
{
    // Only required options appear, as in "import-log LOG.PTS -o OUT.TSR".
    QStringList words{nameOf(command)};
    words << argumentTokens(command);
    for (const OptionDef &o : command.options)
        if (o.flags & OptionDef::Required)
            words << token(o);
    return words.join(u' ');
}

} // namespace dv::cli
