/*
 * Runs the command-line commands archive, history and compare, and defines their options and help.
 * archive and history open an ArchiveIndex through openArchive, which picks the location, asks for
 * a password when needed and sends any offline queue. They then print tab-separated lines to the
 * call's out stream, with complaints on err. compare instead reads two documents, compares them
 * and writes text, CSV or JSON, plus an optional PDF report. The run functions return the statuses
 * Ok, BadInput, CannotWrite and Deteriorated.
 */
#include "ArchiveCommands.h"
#include "CliCommands.h"
#include "CliOutput.h"
#include "CliTexts.h"

#include "core/app/EditionProfile.h"
#include "core/archive/ArchiveIndex.h"
#include "core/archive/InspectionComparison.h"
#include "core/results/ResultDecoder.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsStore.h"
#include "print/ComparisonReport.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace dv::cli {

namespace {

// Result texts from the language the command runs in.
class LookupTexts : public ResultTexts
{
public:
    // Holds a reference, so the Texts must outlive this object; each command keeps both in the
    // same scope.
    explicit LookupTexts(const Texts &texts) : m_texts(texts) {}
    // Looks up by the key's raw bytes through constData.
    QString text(const QByteArray &key) const override { return m_texts.text(key.constData()); }

private:
    const Texts &m_texts;
};

// Forwards its arguments to complain unchanged.
void complainTo(QTextStream &err, const QString &where, const QString &message)
{
    complain(err, where, message);
}

// Shared by archive and history, so both find the same index file.
const OptionDef kIndexOption{{"index"}, "FILE", "the index file (default: DORVANE_ARCHIVE_INDEX, else the program's)"};

const OptionDef kArchiveOption{{"archive"}, "LOCATION",
                               "the shared archive: postgresql://user@host:port/database[?sslmode=MODE] (default: the "
                               "program's setting, else the index file); never a password"};

// --index when given; otherwise a path built from the application paths. openArchive calls it more
// than once, and each call gives the same path.
QString indexFile(const Call &call)
{
    if (call.isSet(QStringLiteral("index")))
        return call.value(QStringLiteral("index"));
    return archiveIndexPath(AppPaths::forApplication(QString::fromLatin1(EditionProfile::MainIniName)));
}

// Asks for the password on the terminal without showing what is typed; empty when standard
// input is no terminal.
QString askPassword(QTextStream &err, const ArchiveLocation &where)
{
    // Without a terminal it asks nothing. The empty result makes openArchive give up instead of
    // retrying.
    if (!isatty(STDIN_FILENO))
        return {};
    // A location without a user name shows a placeholder instead of an empty name.
    err << "Password for " << (where.user.isEmpty() ? QStringLiteral("(login name)") : where.user) << " on " << where.host << ": ";
    err.flush();
    termios shown{};
    // When the terminal settings cannot be read, echo is left on and the password is read as
    // typed.
    const bool quiet = tcgetattr(STDIN_FILENO, &shown) == 0;
    if (quiet) {
        termios hidden = shown;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH drops pending input before echo is turned off, so earlier keystrokes do not
        // end up in the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::string line;
    std::getline(std::cin, line);
    // Echo comes back whether or not a line was read.
    if (quiet)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    // The typed Enter was not echoed, so a newline ends the prompt line.
    err << "\n";
    err.flush();
    return QString::fromStdString(line);
}

// Opens the archive the call names: --archive, else the program's setting "ArchiveServer", else
// the index file. A server that wants a password gets it from libpq (PGPASSWORD, ~/.pgpass) or
// from the terminal. An unreachable server is said once; a queue left from earlier is sent when
// the server answers. False when it cannot be opened (said on stderr).
bool openArchive(const Call &call, ArchiveIndex &index, const QString &command)
{
    QString text = call.value(QStringLiteral("archive"));
    if (!call.isSet(QStringLiteral("archive")))
        text = SettingsStore(QString::fromLatin1(EditionProfile::ProductName)).readString(QStringLiteral("ArchiveServer"));
    // Starts as the SQLite index file; a non-blank archive text replaces it only when it parses.
    ArchiveLocation where = ArchiveLocation::sqliteFile(indexFile(call));
    QString problem;
    // A blank or whitespace-only setting means the index file, not a parse error.
    if (!text.trimmed().isEmpty() && !ArchiveLocation::parse(text, &where, &problem)) {
        complainTo(call.err, command, problem);
        return false;
    }
    // The index file goes along with a server location too, as the place documents go while the
    // server cannot be reached.
    bool opened = index.open(where, indexFile(call));
    if (!opened && index.needsPassword()) {
        const QString password = askPassword(call.err, where);
        // An empty answer (no terminal, or just Enter) gets no second attempt.
        if (!password.isEmpty())
            opened = index.open(where, indexFile(call), password);
    }
    if (!opened) {
        complainTo(call.err, command, index.problem());
        return false;
    }
    // Being offline is not a failure: the warning is printed and the archive stays open for local
    // indexing.
    if (index.isOffline()) {
        complainTo(call.err, command,
                   QStringLiteral("the archive server cannot be reached (%1); documents are indexed on this computer and "
                                  "queued for it (%2 waiting)").arg(index.offlineReason().simplified()).arg(index.waitingCount()));
    } else if (index.waitingCount() > 0) {
        // The queue is sent only when the server answered; the count is printed only when
        // something went.
        const int sent = index.sendQueue();
        if (sent > 0)
            call.err << "dorvane-cli: " << command << ": sent " << sent << " queued documents to the archive server\n";
    }
    return true;
}

int archiveStatus(ArchiveIndex &index, QTextStream &out)
{
    // State reads "this computer" for a local index, else offline, read-only or connected, in that
    // order of precedence.
    out << "Archive: " << index.file() << "\nEngine: " << (index.isShared() ? "PostgreSQL" : "SQLite") << "\nState: "
        << (!index.isShared() ? "this computer" : index.isOffline() ? "offline" : index.isReadOnly() ? "read-only archive" : "connected")
        << "\nWaiting: " << index.waitingCount() << "\n";
    return Ok;
}

QString dateText(const QDateTime &at)
{
    // An invalid date prints as "-", so the tab-separated columns keep their places.
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("-");
}

void listSkipped(const IndexReport &r, QTextStream &err)
{
    for (const SkippedFile &s : r.skipped)
        complainTo(err, s.path, QStringLiteral("skipped: ") + s.problem);
}

int archiveIndex(const QStringList &folders, ArchiveIndex &index, QTextStream &out, QTextStream &err)
{
    // Every folder is checked before any indexing, so one missing folder means nothing is indexed.
    for (const QString &f : folders) {
        if (!QFileInfo(f).isDir()) {
            complainTo(err, f, QStringLiteral("no such folder"));
            return BadInput;
        }
    }
    const IndexReport r = index.indexFolders(folders);
    // Skipped files are listed even when the run then fails.
    listSkipped(r, err);
    if (!r.problem.isEmpty()) {
        complainTo(err, index.file(), r.problem);
        return CannotWrite;
    }
    // A read-only archive is not an error: nothing is indexed and the status is Ok.
    if (r.readOnly) {
        out << "Read-only archive: nothing indexed\n";
        return Ok;
    }
    out << "Indexed: " << r.indexed << "\nUnchanged: " << r.unchanged << "\nRemoved: " << r.removed
        << "\nSkipped: " << r.skipped.size() << "\n";
    if (index.isShared())
        out << "Queued: " << r.queued << "\nWaiting: " << index.waitingCount() << "\n";
    // Any skipped file turns an otherwise complete run into BadInput.
    return r.skipped.isEmpty() ? Ok : BadInput;
}

bool dateOption(const Call &call, const QString &name, QDate *date, QString *problem)
{
    // An absent option leaves the date untouched and succeeds.
    if (!call.isSet(name))
        return true;
    *date = QDate::fromString(call.value(name), Qt::ISODate);
    // A value that is not an ISO date gives an invalid date, and the problem text names the
    // option.
    if (!date->isValid())
        *problem = QStringLiteral("--%1 takes a date as YYYY-MM-DD").arg(name);
    return date->isValid();
}

int archive(const Call &call)
{
    QStringList words = call.arguments;
    // takeFirst needs at least one word; kArchiveCommand declares one argument as required.
    const QString action = words.takeFirst();
    const bool searching = action == u"search";
    const bool status = action == u"status";
    if (action != u"index" && !searching && !status)
        return call.usage(QStringLiteral("index, search or status, not ") + action);
    if (action == u"index" && words.isEmpty())
        return call.usage(QStringLiteral("give DIR"));
    if ((searching || status) && !words.isEmpty())
        return call.usage(QStringLiteral("unexpected argument ") + words.first());
    // Any search option outside search is a usage error rather than being ignored.
    const bool searchOptions = call.isSet(QStringLiteral("object")) || call.isSet(QStringLiteral("serial"))
                               || call.isSet(QStringLiteral("failed")) || call.isSet(QStringLiteral("since"))
                               || call.isSet(QStringLiteral("until"));
    if (!searching && searchOptions)
        return call.usage(QStringLiteral("search options belong to archive search"));
    ArchiveSearch criteria;
    QString problem;
    // Dates are checked before the archive is opened, so bad input fails without touching the
    // index or the server.
    if (!dateOption(call, QStringLiteral("since"), &criteria.since, &problem)
        || !dateOption(call, QStringLiteral("until"), &criteria.until, &problem))
        return call.usage(problem);

    LookupTexts texts(call.texts);
    ArchiveIndex index(texts, call.texts.byKey());
    // Failing to open has already been reported on stderr; the status is CannotWrite.
    if (!openArchive(call, index, QStringLiteral("archive")))
        return CannotWrite;
    if (status)
        return archiveStatus(index, call.out);
    if (!searching)
        return archiveIndex(words, index, call.out, call.err);
    criteria.object = call.value(QStringLiteral("object"));
    criteria.serial = call.value(QStringLiteral("serial"));
    criteria.failedOnly = call.isSet(QStringLiteral("failed"));
    // One line per document: path, date span, model and serial, Objects, then result and failure
    // counts.
    for (const ArchivedDocument &d : index.search(criteria)) {
        call.out << d.path << '\t' << dateText(d.firstDate) << " - " << dateText(d.lastDate) << '\t' << d.model << ' ' << d.serial
                 << '\t' << d.objects.join(QStringLiteral("; ")) << '\t' << d.resultCount << " results, " << d.failedCount
                 << " failed\n";
    }
    return Ok;
}

int history(const Call &call)
{
    const QStringList &files = call.arguments;
    const QString itemPath = call.value(QStringLiteral("item"));
    const QString quantity = call.value(QStringLiteral("quantity"));
    QTextStream &out = call.out;
    QTextStream &err = call.err;
    const auto text = call.texts.byKey();

    LookupTexts texts(call.texts);
    DocumentFacts facts;
    QString problem;
    // Only the first argument is read, which the command's single FILE argument provides.
    if (!readDocumentFacts(files.first(), texts, text, &facts, &problem)) {
        complainTo(err, files.first(), problem);
        return BadInput;
    }
    // Paths are compared through itemPathKey on both sides, so the check matches the way the
    // option's help says names are compared.
    const QString key = itemPathKey(itemPath);
    const bool found = std::any_of(facts.results.begin(), facts.results.end(),
                                   [&](const ResultFact &r) { return itemPathKey(r.itemPath) == key; });
    // The document must have the item before the archive is opened, so a wrong path fails without
    // a connection.
    if (!found) {
        complainTo(err, files.first(), QStringLiteral("no item \"%1\" with results").arg(itemPath));
        return BadInput;
    }
    ArchiveIndex index(texts, text);
    if (!openArchive(call, index, QStringLiteral("history")))
        return CannotWrite;
    // FILE is indexed first, so its own results are part of the history printed below.
    const IndexReport r = index.indexFiles({files.first()});
    if (!r.problem.isEmpty()) {
        complainTo(err, index.file(), r.problem);
        return CannotWrite;
    }
    // A read-only archive only warns; the history still prints from what the archive already
    // holds.
    if (r.readOnly)
        complainTo(err, QStringLiteral("history"), QStringLiteral("read-only archive: %1 is not indexed").arg(files.first()));
    for (const HistoryEntry &e : index.history(itemPath)) {
        // With --quantity, each matching quantity gets a line: date, value to 12 significant
        // digits, unit, limit (empty when none) and document.
        if (!quantity.isEmpty()) {
            for (const QuantityFact &q : e.quantities) {
                if (q.name != quantity)
                    continue;
                out << dateText(e.measuredAt) << '\t' << QString::number(q.value, 'g', 12) << '\t' << q.unit << '\t'
                    << (q.hasLimit() ? QString::number(q.limit, 'g', 12) : QString()) << '\t' << e.documentPath << "\n";
            }
            continue;
        }
        // Without --quantity, each entry gets one line with all its quantities as NAME=VALUE
        // (shown text).
        QStringList values;
        for (const QuantityFact &q : e.quantities)
            values << q.name + u'=' + QString::number(q.value, 'g', 12) + QStringLiteral(" (") + q.shown + u')';
        out << dateText(e.measuredAt) << '\t' << statusWord(e.status) << '\t' << e.documentPath << '\t' << values.join(u' ')
            << "\n";
    }
    return Ok;
}

int compare(const Call &call)
{
    const QStringList &files = call.arguments;
    // Without --format the comparison is plain text; anything other than the three forms is a
    // usage error.
    const QString format = call.isSet(QStringLiteral("format")) ? call.value(QStringLiteral("format")) : QStringLiteral("text");
    if (format != u"text" && format != u"csv" && format != u"json")
        return call.usage(QStringLiteral("--format takes text, csv or json"));
    QTextStream &err = call.err;
    const auto text = call.texts.byKey();

    LookupTexts texts(call.texts);
    DocumentFacts older, newer;
    // Binds each path to the facts it fills, so one loop reads both; either unreadable document
    // stops with BadInput.
    for (auto [path, facts] : {std::pair{files[0], &older}, std::pair{files[1], &newer}}) {
        QString problem;
        if (!readDocumentFacts(path, texts, text, facts, &problem)) {
            complainTo(err, path, problem);
            return BadInput;
        }
    }
    const InspectionComparison c = compareInspections(older, newer);
    const QByteArray bytes = format == u"csv" ? comparisonCsv(c) : format == u"json" ? comparisonJson(c) : comparisonText(c);
    QString error;
    // "-" stands for standard output when -o is not given.
    const OutputTarget target(call.isSet(QStringLiteral("o")) ? call.value(QStringLiteral("o")) : QStringLiteral("-"));
    if (!target.write(bytes, &error)) {
        complainTo(err, target.name(), error);
        return CannotWrite;
    }
    if (call.isSet(QStringLiteral("pdf"))) {
        const OutputTarget pdf(call.value(QStringLiteral("pdf")));
        // writeThrough hands the writer a path to write to, and reports through error when it
        // fails.
        const bool written = pdf.writeThrough(
            [&](const QString &path, QString *why) {
                return writeReportPdf(path, PageSetup{}, comparisonReport(c, text), text("cmpTitle_40"), why);
            },
            &error);
        if (!written) {
            complainTo(err, pdf.name(), error);
            return CannotWrite;
        }
    }
    // Deteriorated when the comparison found any deterioration; the report has been written either
    // way.
    return c.deterioratedCount() > 0 ? Deteriorated : Ok;
}

} // namespace

// The archive command: its first argument selects index, search or status, and the search-only
// options are rejected for the others by archive.
const CommandDef kArchiveCommand{
    .names = {"archive"},
    .arguments = {"index|search|status", "DIR..."},
    .required = 1,
    .options = {
        kIndexOption,
        kArchiveOption,
        {{"object"}, "TEXT", "search: a part of an Object's name (case and blanks ignored)"},
        {{"serial"}, "N", "search: the instrument's serial number"},
        {{"failed"}, {}, "search: documents with a failed result"},
        {{"since"}, "YYYY-MM-DD", "search: measured on or after the date"},
        {{"until"}, "YYYY-MM-DD", "search: measured on or before the date"},
    },
    .summary = "the archive index of inspections: fill it, search it",
    .description =
        "The archive index lists the documents of the archive folders with every result's named\n"
        "quantities (the program keeps it up to date for the documents it opens, saves and downloads).\n"
        "index DIR...: reads the documents (.TSR) in the folders and their sub-folders into the index;\n"
        "only files whose size or time stamp changed are read again, documents that no longer exist\n"
        "leave the index. A damaged file is skipped and listed on stderr (status 2 when any was\n"
        "skipped). Prints \"Indexed: n\", \"Unchanged: n\", \"Removed: n\" and \"Skipped: n\".\n"
        "search: prints the documents found, one a line: path, TAB, first and last measurement date,\n"
        "TAB, model and serial number, TAB, Objects (\"; \"-separated), TAB, results and failed results.\n"
        "status: prints \"Archive: \" (file or connection), \"Engine: \" (SQLite or PostgreSQL), \"State: \"\n"
        "(this computer, connected, offline or read-only archive) and \"Waiting: n\" (documents queued here\n"
        "while the server could not be reached).\n"
        "The index is only an index: delete it and index again to rebuild it.\n"
        "A shared archive (--archive postgresql://user@host:port/database, or the program's setting) is a\n"
        "PostgreSQL database several computers index into. Its password comes from PGPASSWORD or\n"
        "~/.pgpass, or is asked for on the terminal; never give it in the connection text. When the server\n"
        "cannot be reached, documents are indexed into the index file (--index) and queued; the queue is\n"
        "sent by the next command that reaches the server. index then also prints \"Queued: n\" and\n"
        "\"Waiting: n\"; a role that may only read prints \"Read-only archive: nothing indexed\".\n",
    .run = archive,
};

// The history command: --item is required, and the archive options are the same as archive's.
const CommandDef kHistoryCommand{
    .names = {"history"},
    .arguments = {"FILE"},
    .required = 1,
    .options = {
        {{"item"}, "PATH", "names from the Object down, \"/\" between (case and blanks ignored)", OptionDef::Required},
        {{"quantity"}, "NAME", "only this quantity: date, value in its base unit, unit, limit, document"},
        kIndexOption,
        kArchiveOption,
    },
    .summary = "every earlier result of an item",
    .description =
        "Prints every result of the item PATH of the document FILE found in the archive index: the\n"
        "same Object and item path, or a name the program linked to it (History, Same item as).\n"
        "FILE is indexed first. One line per result, oldest first: date,\n"
        "TAB, status, TAB, document, TAB, the named quantities as NAME=VALUE (shown text).\n"
        "Status 2 when FILE cannot be read or has no item PATH.\n",
    .run = history,
};

// The compare command takes exactly two documents, older first, as compare reads them.
const CommandDef kCompareCommand{
    .names = {"compare"},
    .arguments = {"OLD", "NEW"},
    .required = 2,
    .options = {
        {{"format"}, "text|csv|json", "the comparison's form (default text)"},
        {{"o", "output"}, "OUT", "where the comparison goes (default: standard output)"},
        {{"pdf"}, "OUT.pdf", "also print it as a PDF report"},
    },
    .summary = "two inspections side by side",
    .description =
        "Compares two inspections of an installation item by item (matched by their paths, case and\n"
        "blanks ignored): each named quantity old -> new with its change, status changes, and the items\n"
        "only one of them has. Deteriorations are flagged by the rules of docs/comparison.md\n"
        "(insulation resistance halved or below its limit, loop impedance +20 % or the short-circuit\n"
        "current below its limit, RCD trip time +50 % or above its limit, continuity +50 %, PASS -> FAIL).\n"
        "Status 0 when nothing deteriorated, 7 when something did, 2 when a document cannot be read,\n"
        "3 when an output cannot be written.\n",
    .run = compare,
    .drawing = Drawing::Fonts,
};

} // namespace dv::cli
