// Any bytes as the instrument's side of a result download, on each of the four paths end to
// end: the conversation, the exchange file built from what arrived, and that file read back as
// the program reads a document.
//
// Input: one byte choosing the instrument (and with it the path), then the instrument's answers
// (tests/fuzz/ScriptedLink.h). Checked:
// - every wait ends (the scripted line lets no real time pass);
// - a download that started gives a file that reads back without a problem, whose items are the
//   items of the download, each with its name and type (no value breaks a line of the file),
//   whose instrument section holds the identified instrument, and with one result item for each
//   result the download counts as received.
#include "ScriptedLink.h"

#include "core/document/Document.h"
#include "core/document/DocumentReader.h"
#include "core/download/Download.h"
#include "core/structure/ItemType.h"
#include "core/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The simulator's instruments: two of the record path, the structure path, two of the framed
// path (an installation and a high-voltage tester) and the single-character path.
const char *const kModels[] = {"NV310", "KT1470", "KT1440", "NV300B", "KT1610", "WF3300"};

struct Item
{
    int type = -1;
    QString name;
    friend bool operator<(const Item &a, const Item &b) { return std::tie(a.type, a.name) < std::tie(b.type, b.name); }
    friend bool operator==(const Item &a, const Item &b) = default;
};

// A text as it comes back from the file: written as Latin-1 bytes on one line (a line feed
// becomes a blank, as the document writer keeps any value to its line), read as Windows-1252.
QString asReadBack(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    return dv::decodeCodePage(text.toLatin1(), dv::CodePage::Cp1252);
}

// The items the download describes, as the reader keeps them: result items without any result
// line are not created.
QList<Item> describedItems(const QStringList &lines, int *results)
{
    QList<Item> items;
    Item item;
    int fp = 0, res = 0;
    bool any = false;
    auto close = [&] {
        if (any && !(dv::isMeasurementType(item.type) && fp == 0 && res == 0)) {
            items << item;
            if (dv::isMeasurementType(item.type))
                ++*results;
        }
        item = {};
        fp = res = 0;
        any = false;
    };
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("----------"))) {
            close();
            continue;
        }
        any = true;
        if (line.startsWith(QLatin1String("Name: ")))
            item.name = asReadBack(line.mid(6));
        else if (line.startsWith(QLatin1String("Type: ")))
            item.type = line.mid(6).toInt();
        else if (line.startsWith(QLatin1String("FP_String: ")))
            ++fp;
        else if (line.startsWith(QLatin1String("ResText: ")))
            ++res;
    }
    close();
    return items;
}

const QString kSubstitute = QStringLiteral("(items without a parent \u2603)"); // no file text reads as this

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString key = QString::fromLatin1(kModels[data[0] % std::size(kModels)]);
    dvfuzz::ScriptedLine line(dvfuzz::splitAnswers(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))));
    dvfuzz::RunningClock clock;
    dvfuzz::KeepingObserver observer(key);
    dv::LinkSession session(line, clock, &observer);
    session.setTimeScale(0.05);
    session.setProtocolVariant(dv::modelVariant(key));
    dv::DownloadContext ctx{session, [](const char *k) { return QString::fromLatin1(k); }};
    const dv::DownloadOutcome out = dv::runDownload(ctx);
    DV_FUZZ_CHECK(out.path == dv::pathOfModel(key), "the model's path ran");
    if (!out.started)
        return 0;
    DV_FUZZ_CHECK(out.received >= 0 && out.dropped >= 0, "counts are not negative");

    // The exchange file, read back from a file as the program reads it. Written without
    // writeExchangeFile, whose safe save syncs to the disk and would make every input wait for it.
    const QString path = QDir(scratch().path()).filePath(QStringLiteral("#DownLoad1#"));
    {
        const QByteArray bytes = dv::exchangeFileBytes(out);
        QFile f(path);
        DV_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                      "the exchange file is written");
    }
    dv::Document doc;
    dv::ReadOptions options;
    options.unknownCaption = kSubstitute;
    const dv::ReadResult read = dv::readDocumentFile(path, doc, options);
    if (!read.ok())
        fprintf(stderr, "problem %d in line %d: %s\n", int(read.problem), read.line, qPrintable(read.lineText));
    DV_FUZZ_CHECK(read.ok(), "the exchange file reads back without a problem");

    int described = 0;
    QList<Item> expected = describedItems(out.itemLines, &described);
    QList<Item> got;
    int results = 0;
    doc.structure.tree.walk([&](dv::StructureNode &n) {
        if (n.isRoot() || (n.parent() && n.parent()->isRoot() && n.item.Name == kSubstitute))
            return;
        got << Item{n.item.Type, n.item.Name};
        if (dv::isMeasurementType(n.item.Type))
            ++results;
    });
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    if (got != expected) {
        for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i) {
            const Item g = got.value(i), e = expected.value(i);
            if (!(g == e)) {
                fprintf(stderr, "item %lld: read %d \"%s\", described %d \"%s\" (%lld read, %lld described)\n", qlonglong(i), g.type,
                        qPrintable(g.name), e.type, qPrintable(e.name), qlonglong(got.size()), qlonglong(expected.size()));
                break;
            }
        }
    }
    DV_FUZZ_CHECK(got == expected, "the file holds the download's items with their names and types");
    // On the structure path the instrument's own objects may have result types too.
    if (out.path != dv::DownloadPath::Structure)
        DV_FUZZ_CHECK(results == out.received, "one result item for each result received");
    else
        DV_FUZZ_CHECK(results >= out.received, "a result item for each result received");

    const dv::InstrumentData::Field fields[dv::DocInstrument::Count] = {
        dv::InstrumentData::InstrCode,       dv::InstrumentData::InstrName,       dv::InstrumentData::ModelName,
        dv::InstrumentData::FirmwareVersion, dv::InstrumentData::HardwareVersion, dv::InstrumentData::IdentLine6,
        dv::InstrumentData::SerialNumber,    dv::InstrumentData::FirmData,        dv::InstrumentData::UserData,
        dv::InstrumentData::DocVersion,      dv::InstrumentData::CalibrationDate,
    };
    for (int k = 0; k < dv::DocInstrument::Count; ++k) {
        // Written on one line: line feeds become blanks, as the document writer keeps any value.
        QString value = out.instrument[fields[k]];
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        value.replace(u'\n', u' ');
        const QString back = dv::decodeCodePage(dv::encodeCodePage(value, dv::CodePage::Cp1252), dv::CodePage::Cp1252);
        DV_FUZZ_CHECK(doc.instrument[size_t(k)] == back, "the instrument section holds the identified instrument");
    }
    return 0;
}
