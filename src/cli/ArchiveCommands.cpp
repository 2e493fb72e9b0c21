#include "ArchiveCommands.h"
#include "CliCommands.h"
#include "CliOutput.h"

#include "archive/ArchiveIndex.h"
#include "archive/InspectionComparison.h"
#include "reports/ComparisonReport.h"
#include "results/ResultDecoder.h"
#include "settings/AppPaths.h"
#include "shell/EditionProfile.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cmath>

namespace dv::cli {

const char *const kArchiveHelp =
    "Usage: dorvane-cli archive index DIR... [--index FILE]\n"
    "       dorvane-cli archive search [--object TEXT] [--serial N] [--failed] [--since DATE]\n"
    "                                  [--until DATE] [--index FILE]\n"
    "The archive index lists the documents of the archive folders with every result's named\n"
    "quantities (the program keeps it up to date for the documents it opens, saves and downloads).\n"
    "index: reads the documents (.TSR) in the folders and their sub-folders into the index; only\n"
    "files whose size or time stamp changed are read again, documents that no longer exist leave the\n"
    "index. A damaged file is skipped and listed on stderr (status 2 when any was skipped).\n"
    "Prints \"Indexed: n\", \"Unchanged: n\", \"Removed: n\" and \"Skipped: n\".\n"
    "search: prints the documents found, one a line: path, TAB, first and last measurement date,\n"
    "TAB, model and serial number, TAB, Objects (\"; \"-separated), TAB, results and failed results.\n"
    "--object matches a part of an Object's name (case and blanks ignored), --serial the instrument's\n"
    "serial number, --failed documents with a failed result, --since/--until (YYYY-MM-DD) documents\n"
    "measured within the dates.\n"
    "--index: the index file (default: DORVANE_ARCHIVE_INDEX, else ArchiveIndex.sqlite in the\n"
    "program's data folder). The index is only an index: delete it and index again to rebuild it.\n";

const char *const kHistoryHelp =
    "Usage: dorvane-cli history FILE --item PATH [--quantity NAME] [--index FILE]\n"
    "Prints every result of the item PATH of the document FILE found in the archive index: the same\n"
    "Object and item path (names from the Object down, separated by \"/\"; case and blanks ignored).\n"
    "FILE is indexed first. One line per result, oldest first: date, TAB, status, TAB, document,\n"
    "TAB, the named quantities as NAME=VALUE (shown text). --quantity prints only that quantity:\n"
    "date, TAB, value in its base unit, TAB, unit, TAB, limit (empty when none), TAB, document.\n"
    "Status 2 when FILE cannot be read or has no item PATH.\n";

const char *const kCompareHelp =
    "Usage: dorvane-cli compare OLD NEW [--format text|csv|json] [-o OUT] [--pdf OUT.pdf]\n"
    "Compares two inspections of an installation item by item (matched by their paths, case and\n"
    "blanks ignored): each named quantity old -> new with its change, status changes, and the items\n"
    "only one of them has. Deteriorations are flagged by the rules of docs/comparison.md\n"
    "(insulation resistance halved or below its limit, loop impedance +20 % or the short-circuit\n"
    "current below its limit, RCD trip time +50 % or above its limit, continuity +50 %, PASS -> FAIL).\n"
    "Writes the comparison as text (default), CSV or JSON to OUT (default standard output);\n"
    "--pdf also prints it as a PDF report.\n"
    "Status 0 when nothing deteriorated, 7 when something did, 2 when a document cannot be read,\n"
    "3 when an output cannot be written.\n";

namespace {

// Result texts from the language the command runs in.
class LookupTexts : public ResultTexts
{
public:
    explicit LookupTexts(const ArchiveContext &c) : m_context(c) {}
    QString text(const QByteArray &key) const override { return m_context.text(key.constData()); }

private:
    const ArchiveContext &m_context;
};

void complainTo(QTextStream &err, const QString &where, const QString &message)
{
    err << "dorvane-cli: " << where << ": " << QString(message).replace(u'\n', u' ').simplified() << "\n";
}

int usage(QTextStream &err, const char *command, const QString &why, const char *help)
{
    complainTo(err, QString::fromLatin1(command), why);
    err << help;
    return Usage;
}

// Parses args (without the program name); false after a usage message.
bool parse(QCommandLineParser &parser, const QStringList &args)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    return parser.parse(QStringList{QStringLiteral("dorvane-cli")} + args);
}

const QCommandLineOption kIndexOption(QStringLiteral("index"), QStringLiteral("the index file"), QStringLiteral("FILE"));

QString indexFile(const QCommandLineParser &parser)
{
    if (parser.isSet(kIndexOption))
        return parser.value(kIndexOption);
    return ArchiveIndexPath(AppPaths::forApplication(QString::fromLatin1(EditionProfile::MainIniName)));
}

QString dateText(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("-");
}

void listSkipped(const IndexReport &r, QTextStream &err)
{
    for (const SkippedFile &s : r.skipped)
        complainTo(err, s.path, QStringLiteral("skipped: ") + s.problem);
}

int archiveIndex(const QStringList &folders, ArchiveIndex &index, QTextStream &out, QTextStream &err)
{
    for (const QString &f : folders) {
        if (!QFileInfo(f).isDir()) {
            complainTo(err, f, QStringLiteral("no such folder"));
            return BadInput;
        }
    }
    const IndexReport r = index.indexFolders(folders);
    listSkipped(r, err);
    if (!r.problem.isEmpty()) {
        complainTo(err, index.file(), r.problem);
        return CannotWrite;
    }
    out << "Indexed: " << r.indexed << "\nUnchanged: " << r.unchanged << "\nRemoved: " << r.removed
        << "\nSkipped: " << r.skipped.size() << "\n";
    return r.skipped.isEmpty() ? Ok : BadInput;
}

bool dateOption(const QCommandLineParser &parser, const QString &name, QDate *date, QString *problem)
{
    if (!parser.isSet(name))
        return true;
    *date = QDate::fromString(parser.value(name), Qt::ISODate);
    if (!date->isValid())
        *problem = QStringLiteral("--%1 takes a date as YYYY-MM-DD").arg(name);
    return date->isValid();
}

} // namespace

int archive(const QStringList &args, const ArchiveContext &context, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.addOptions({kIndexOption,
                       {QStringLiteral("object"), QStringLiteral("part of an Object's name"), QStringLiteral("TEXT")},
                       {QStringLiteral("serial"), QStringLiteral("serial number"), QStringLiteral("N")},
                       {QStringLiteral("failed"), QStringLiteral("with a failed result")},
                       {QStringLiteral("since"), QStringLiteral("from date"), QStringLiteral("DATE")},
                       {QStringLiteral("until"), QStringLiteral("to date"), QStringLiteral("DATE")}});
    if (!parse(parser, args))
        return usage(err, "archive", parser.errorText(), kArchiveHelp);
    QStringList words = parser.positionalArguments();
    const QString action = words.isEmpty() ? QString() : words.takeFirst();
    const bool searching = action == u"search";
    if (action != u"index" && !searching)
        return usage(err, "archive", action.isEmpty() ? QStringLiteral("index or search?") : QStringLiteral("unknown action ") + action,
                     kArchiveHelp);
    if (action == u"index" && words.isEmpty())
        return usage(err, "archive index", QStringLiteral("no folder given"), kArchiveHelp);
    if (searching && !words.isEmpty())
        return usage(err, "archive search", QStringLiteral("unexpected argument ") + words.first(), kArchiveHelp);
    const bool searchOptions = parser.isSet(QStringLiteral("object")) || parser.isSet(QStringLiteral("serial"))
                               || parser.isSet(QStringLiteral("failed")) || parser.isSet(QStringLiteral("since"))
                               || parser.isSet(QStringLiteral("until"));
    if (!searching && searchOptions)
        return usage(err, "archive index", QStringLiteral("search options belong to archive search"), kArchiveHelp);
    ArchiveSearch criteria;
    QString problem;
    if (!dateOption(parser, QStringLiteral("since"), &criteria.since, &problem)
        || !dateOption(parser, QStringLiteral("until"), &criteria.until, &problem))
        return usage(err, "archive search", problem, kArchiveHelp);

    LookupTexts texts(context);
    ArchiveIndex index(texts, context.text);
    if (!index.open(indexFile(parser))) {
        complainTo(err, QStringLiteral("archive"), index.problem());
        return CannotWrite;
    }
    if (!searching)
        return archiveIndex(words, index, out, err);
    criteria.object = parser.value(QStringLiteral("object"));
    criteria.serial = parser.value(QStringLiteral("serial"));
    criteria.failedOnly = parser.isSet(QStringLiteral("failed"));
    for (const ArchivedDocument &d : index.search(criteria)) {
        out << d.path << '\t' << dateText(d.firstDate) << " - " << dateText(d.lastDate) << '\t' << d.model << ' ' << d.serial
            << '\t' << d.objects.join(QStringLiteral("; ")) << '\t' << d.resultCount << " results, " << d.failedCount
            << " failed\n";
    }
    return Ok;
}

int history(const QStringList &args, const ArchiveContext &context, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.addOptions({kIndexOption, {QStringLiteral("item"), QStringLiteral("item path"), QStringLiteral("PATH")},
                       {QStringLiteral("quantity"), QStringLiteral("one quantity"), QStringLiteral("NAME")}});
    if (!parse(parser, args))
        return usage(err, "history", parser.errorText(), kHistoryHelp);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usage(err, "history", files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("more than one file given"),
                     kHistoryHelp);
    if (!parser.isSet(QStringLiteral("item")))
        return usage(err, "history", QStringLiteral("no item given (--item PATH)"), kHistoryHelp);
    const QString itemPath = parser.value(QStringLiteral("item"));
    const QString quantity = parser.value(QStringLiteral("quantity"));

    LookupTexts texts(context);
    DocumentFacts facts;
    QString problem;
    if (!readDocumentFacts(files.first(), texts, context.text, &facts, &problem)) {
        complainTo(err, files.first(), problem);
        return BadInput;
    }
    const QString key = itemPathKey(itemPath);
    const bool found = std::any_of(facts.results.begin(), facts.results.end(),
                                   [&](const ResultFact &r) { return itemPathKey(r.itemPath) == key; });
    if (!found) {
        complainTo(err, files.first(), QStringLiteral("no item \"%1\" with results").arg(itemPath));
        return BadInput;
    }
    ArchiveIndex index(texts, context.text);
    if (!index.open(indexFile(parser))) {
        complainTo(err, QStringLiteral("history"), index.problem());
        return CannotWrite;
    }
    const IndexReport r = index.indexFiles({files.first()});
    if (!r.problem.isEmpty()) {
        complainTo(err, index.file(), r.problem);
        return CannotWrite;
    }
    for (const HistoryEntry &e : index.history(itemPath)) {
        if (!quantity.isEmpty()) {
            for (const QuantityFact &q : e.quantities) {
                if (q.name != quantity)
                    continue;
                out << dateText(e.measuredAt) << '\t' << QString::number(q.value, 'g', 12) << '\t' << q.unit << '\t'
                    << (q.hasLimit() ? QString::number(q.limit, 'g', 12) : QString()) << '\t' << e.documentPath << "\n";
            }
            continue;
        }
        QStringList values;
        for (const QuantityFact &q : e.quantities)
            values << q.name + u'=' + QString::number(q.value, 'g', 12) + QStringLiteral(" (") + q.shown + u')';
        out << dateText(e.measuredAt) << '\t' << statusWord(e.status) << '\t' << e.documentPath << '\t' << values.join(u' ')
            << "\n";
    }
    return Ok;
}

int compare(const QStringList &args, const ArchiveContext &context, QTextStream &out, QTextStream &err)
{
    Q_UNUSED(out);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("format"), QStringLiteral("text, csv or json"), QStringLiteral("FORMAT"), QStringLiteral("text")},
                       {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("output file"), QStringLiteral("OUT"), QStringLiteral("-")},
                       {QStringLiteral("pdf"), QStringLiteral("PDF report"), QStringLiteral("OUT")}});
    if (!parse(parser, args))
        return usage(err, "compare", parser.errorText(), kCompareHelp);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return usage(err, "compare", QStringLiteral("two documents needed (OLD NEW)"), kCompareHelp);
    const QString format = parser.value(QStringLiteral("format"));
    if (format != u"text" && format != u"csv" && format != u"json")
        return usage(err, "compare", QStringLiteral("--format takes text, csv or json"), kCompareHelp);

    LookupTexts texts(context);
    DocumentFacts older, newer;
    for (auto [path, facts] : {std::pair{files[0], &older}, std::pair{files[1], &newer}}) {
        QString problem;
        if (!readDocumentFacts(path, texts, context.text, facts, &problem)) {
            complainTo(err, path, problem);
            return BadInput;
        }
    }
    const InspectionComparison c = compareInspections(older, newer);
    const QByteArray bytes = format == u"csv" ? comparisonCsv(c) : format == u"json" ? comparisonJson(c) : comparisonText(c);
    QString error;
    const OutputTarget target(parser.value(QStringLiteral("o")));
    if (!target.write(bytes, &error)) {
        complainTo(err, target.name(), error);
        return CannotWrite;
    }
    if (parser.isSet(QStringLiteral("pdf"))) {
        const OutputTarget pdf(parser.value(QStringLiteral("pdf")));
        const bool written = pdf.writeThrough(
            [&](const QString &path, QString *why) {
                return writeReportPdf(path, PageSetup{}, comparisonReport(c, context.text), context.text("cmpTitle_40"), why);
            },
            &error);
        if (!written) {
            complainTo(err, pdf.name(), error);
            return CannotWrite;
        }
    }
    return c.deterioratedCount() > 0 ? Deteriorated : Ok;
}

} // namespace dv::cli
