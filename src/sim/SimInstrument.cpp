/*
 * Reads instrument files into SimInstrument. parse walks the text line by line, tracking the
 * current section, and stops at the first line it cannot place, with an error naming that line's
 * number. load parses a file from disk. exampleKeys and example list and load the .ini files in
 * the built-in resource directory, registering that resource first.
 */
#include "SimInstrument.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// Q_INIT_RESOURCE has to be used outside any namespace, so this helper stays outside dvsim.
static void initSimResources() { Q_INIT_RESOURCE(instruments); }

namespace dvsim {

bool SimInstrument::parse(const QByteArray &text, SimInstrument &out, QString &error)
{
    // Keys missing from the file keep the defaults of a fresh SimInstrument rather than values
    // from an earlier parse.
    out = SimInstrument();
    QString section;
    int lineNo = 0;
    for (const QByteArray &raw : text.split('\n')) {
        // Blank and comment lines are counted too, so error numbers match the file's own line
        // numbers.
        ++lineNo;
        // trimmed() also drops the carriage return left by CRLF line ends.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A key=value line before any section header has an empty section and fails as an
            // unknown section.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Rejects both a line without "=" and one with an empty key such as "=5".
        if (eq <= 0) {
            error = QStringLiteral("line %1: expected Key=Value").arg(lineNo);
            return false;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("Instrument")) {
            bool ok = true;
            if (key == QLatin1String("Family")) {
                // The letter is case-insensitive: "b" is stored as 'B'.
                if (value.size() != 1 || !QStringLiteral("ABC").contains(value.at(0).toUpper())) {
                    error = QStringLiteral("line %1: Family must be A, B or C").arg(lineNo);
                    return false;
                }
                out.family = char(value.at(0).toUpper().toLatin1());
            } else if (key == QLatin1String("Variant")) {
                out.variant = value.toInt(&ok);
            } else if (key == QLatin1String("Baud")) {
                out.baud = value.toInt(&ok);
            } else if (key == QLatin1String("HardwareQuery")) {
                // Only "yes" in any case and "1" mean true. "true", "no" or any other text mean
                // false, without an error.
                out.hardwareQuery = value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
            } else if (key == QLatin1String("BusyLines")) {
                out.busyLines = value.toInt(&ok);
            } else if (key == QLatin1String("BusyIntervalMs")) {
                out.busyIntervalMs = value.toInt(&ok);
            } else if (key == QLatin1String("MeasureAfterUpload")) {
                out.measureAfterUpload = value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
            } else {
                error = QStringLiteral("line %1: unknown key %2").arg(lineNo).arg(key);
                return false;
            }
            if (!ok) {
                error = QStringLiteral("line %1: %2 must be a number").arg(lineNo).arg(key);
                return false;
            }
        } else if (section == QLatin1String("Identification")) {
            // Any key is accepted here, and a repeated key replaces the earlier value.
            out.ident.insert(key, value);
        } else {
            error = QStringLiteral("line %1: unknown section %2").arg(lineNo).arg(section);
            return false;
        }
    }
    return true;
}

bool SimInstrument::load(const QString &path, SimInstrument &out, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    return parse(f.readAll(), out, error);
}

QStringList SimInstrument::exampleKeys()
{
    initSimResources();
    QStringList keys;
    for (const QString &name : QDir(QStringLiteral(":/sim/instruments")).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
        keys << name.chopped(4);
    return keys;
}

bool SimInstrument::example(const QString &key, SimInstrument &out)
{
    initSimResources();
    QString error;
    // The error text is discarded: an unknown key just returns false.
    return load(QStringLiteral(":/sim/instruments/") + key + QStringLiteral(".ini"), out, error);
}

} // namespace dvsim
