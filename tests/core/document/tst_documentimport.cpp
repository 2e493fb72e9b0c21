// Imports: transfer logs (".PTS") converted into documents, and packages (".TSRX") extracted
// only when every entry stays inside the package's folder.
#include "TestSupport.h"
#include "core/document/Attachments.h"
#include "core/document/LogImport.h"
#include "core/document/PackageImport.h"
#include "core/document/ReadProblemText.h"

#include <QDirIterator>
#include <QtTest>

using namespace dv;

namespace {

// Renders the structure tree as one line per node, "ID Type Name", indented by two spaces per
// level, so a whole tree can be checked with one string comparison. For example, a level-2 node
// with ID 2, Type 2 and Name "DB 1" becomes "    2 2 DB 1".
QString outline(const Document &doc)
{
    QStringList out;
    // The expected outline in importLog lists each parent before its children, so walk must visit
    // nodes in that order for the comparison to hold.
    doc.structure.tree.walk([&out](StructureNode &n) {
        out << QString(n.level() * 2, u' ') + QStringLiteral("%1 %2 %3").arg(n.item.ID).arg(n.item.Type).arg(n.item.Name);
    });
    // The lines are joined with bare newlines and no trailing one, matching the expected literals.
    return out.join(u'\n');
}

// The conversion tests read this log fixture directly. importLog copies it to a temporary folder
// instead, so the import writes beside the copy and not into the test data.
const QString kLog = dvtest::testData("document/sample.PTS");

// A zip archive made entry by entry, so that a test can give an entry a wrong check sum, an
// encryption flag or a size it does not hold.
class ZipBuilder
{
public:
    // By default an entry is a well-formed stored entry, and each member changes exactly one thing
    // about it.
    struct Options
    {
        bool deflate = false;
        bool encrypted = false;
        bool wrongCrc = false;
        // -1 means the real data size is used. Any value >= 0 is written as it is, so 10 for 5000
        // bytes declares less than the entry expands to.
        qint64 declaredSize = -1; // the uncompressed size written into the headers
    };

    void add(const QByteArray &name, const QByteArray &data, const Options &o)
    {
        // Stored entries (method 0) keep their data unchanged.
        QByteArray packed = data;
        if (o.deflate) {
            // The 6 skipped bytes are the 4-byte length plus the 2-byte zlib header, and the 10
            // dropped in total include the 4-byte Adler-32 trailer. What remains is the raw
            // deflate stream that zip method 8 expects: 30 bytes in z give the 20 bytes from
            // offset 6.
            const QByteArray z = qCompress(data, 9); // 4 bytes of length, a zlib header and trailer
            packed = z.mid(6, z.size() - 10);
        }
        // The check sum covers the uncompressed data. XOR with a nonzero mask always changes the
        // value, so a reader must see a mismatch.
        const quint32 crc = crc32(data) ^ (o.wrongCrc ? 0x5A5A5A5Au : 0u);
        const quint32 size = o.declaredSize >= 0 ? quint32(o.declaredSize) : quint32(data.size());
        // Bit 0 of the general purpose flags marks the entry as encrypted, while the data itself
        // stays plain.
        const quint16 flags = o.encrypted ? 1 : 0;
        const quint16 method = o.deflate ? 8 : 0;
        // This is the offset of the entry's local header; the central directory records it so a
        // reader can find the entry.
        const quint32 offset = quint32(m_out.size());
        // Local file header: signature, version needed, flags, method, time and date, check sum,
        // compressed and uncompressed sizes, name length and extra length, followed by the name
        // and the data.
        le32(m_out, 0x04034b50);
        le16(m_out, 20);
        le16(m_out, flags);
        le16(m_out, method);
        le32(m_out, 0x5B8D6000); // a time and date
        le32(m_out, crc);
        le32(m_out, quint32(packed.size()));
        le32(m_out, size);
        le16(m_out, quint16(name.size()));
        le16(m_out, 0);
        m_out += name + packed;
        // The central directory record repeats the same fields and adds version made by, the
        // attribute fields and the local header offset. These records are collected separately and
        // appended after all entries in bytes().
        le32(m_central, 0x02014b50);
        le16(m_central, 20);
        le16(m_central, 20);
        le16(m_central, flags);
        le16(m_central, method);
        le32(m_central, 0x5B8D6000);
        le32(m_central, crc);
        le32(m_central, quint32(packed.size()));
        le32(m_central, size);
        le16(m_central, quint16(name.size()));
        le32(m_central, 0); // extra and comment lengths
        le32(m_central, 0); // disk, internal attributes
        le32(m_central, 0); // external attributes
        le32(m_central, offset);
        m_central += name;
        // Counted for the two entry totals in the end record.
        ++m_count;
    }
    // Shorthand for a well-formed stored entry.
    void add(const QByteArray &name, const QByteArray &data) { add(name, data, Options()); }

    // Leaves the builder unchanged, so more entries can be added afterwards and bytes() called
    // again.
    QByteArray bytes() const
    {
        // The central directory follows directly after the last entry's data, so its offset is
        // m_out.size().
        QByteArray out = m_out + m_central;
        // End of central directory record: signature, two zero disk numbers, the entry count on
        // this disk and in total, the directory size and offset, and a zero comment length.
        le32(out, 0x06054b50);
        le32(out, 0);
        le16(out, quint16(m_count));
        le16(out, quint16(m_count));
        le32(out, quint32(m_central.size()));
        le32(out, quint32(m_out.size()));
        le16(out, 0);
        return out;
    }

private:
    // Little endian, low byte first: 0x1234 is written as 0x34 then 0x12.
    static void le16(QByteArray &b, quint16 v) { b += char(v & 0xFF), b += char(v >> 8); }
    static void le32(QByteArray &b, quint32 v) { le16(b, quint16(v & 0xFFFF)), le16(b, quint16(v >> 16)); }
    // Computes the CRC-32 used by zip bit by bit with the reflected polynomial. The value starts
    // at all ones and is inverted at the end, so an empty input gives 0.
    static quint32 crc32(const QByteArray &data)
    {
        quint32 c = 0xFFFFFFFFu;
        for (const char ch : data) {
            c ^= quint8(ch);
            // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise. The polynomial
            // is therefore XORed in only in that case, without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    }
    // Local headers and data, in the order entries were added.
    QByteArray m_out;
    // Central directory records, in the same order as m_out.
    QByteArray m_central;
    int m_count = 0;
};

// Every file and folder below root (hidden ones too) with its contents, to see that nothing
// changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // QMap keeps its keys sorted, so two snapshots compare equal whatever order the iterator
    // visited.
    QMap<QString, QByteArray> out;
    // Hidden is needed because attachment folders start with a dot, as in ".House.TSR_data".
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        // Folders get a marker instead of contents, so a folder that is created or removed, even
        // an empty one, also shows up as a difference.
        out.insert(rel, QFileInfo(path).isDir() ? QByteArray("<folder>") : dvtest::readAll(path));
    }
    return out;
}

// A folder holding a document House.TSR with two attachments and a neighbour Other.TSR.
void makeExistingDocuments(const QString &dir)
{
    // These are the same names the test packages use, so a package holding them would replace
    // these files. The contents differ from the package's, so any replacement is visible.
    QVERIFY(dvtest::writeFile(dir + "/House.TSR", "my house"));
    QVERIFY(QDir().mkpath(dir + "/.House.TSR_data"));
    QVERIFY(dvtest::writeFile(dir + "/.House.TSR_data/F_3_photo.jpg", "my photo"));
    QVERIFY(dvtest::writeFile(dir + "/.House.TSR_data/O_1_plan.pdf", "my plan"));
    QVERIFY(dvtest::writeFile(dir + "/Other.TSR", "my neighbour"));
}

QString copyToTemp(const QTemporaryDir &dir, const QString &fixture)
{
    // The import writes next to the copied package, inside the temporary folder.
    const QString target = dir.filePath(fixture);
    QFile::copy(dvtest::testData("document/" + fixture), target);
    return target;
}

} // namespace

// Each test works in its own QTemporaryDir, which is removed when it goes out of scope.
class TestDocumentImport : public QObject
{
    Q_OBJECT

private slots:
    void convertLog()
    {
        // The name given here appears in the converted text as the Name of item 5001 below.
        const LogConversion c = ConvertLog(dvtest::readAll(kLog), "Result");
        // complete means the log was read to its end; logEndingEarly covers the false case.
        QVERIFY(c.complete);
        QCOMPARE(c.identification[0], QString("53"));
        QCOMPARE(c.identification[7], QString("Elektro Müller\nHauptstr. 1"));
        QCOMPARE(c.identification[8], QString("xy")); // control characters dropped
        QCOMPARE(c.identification[10], QString("01.02.2026"));
        const QString text = QString::fromLatin1(c.exchange);
        // The exchange text is Latin-1 with CRLF line ends. It starts with the version line and
        // the instrument and operator headers.
        QVERIFY(text.startsWith("Version: 7\r\n\r\n$InstrumentData%\r\n------\r\n\r\n$HeaderOperator%\r\n"));
        // Each item is a block of "Key: value" lines closed by a line of ten dashes followed by a
        // number.
        QVERIFY(text.contains("ID: 10000\r\nPID: 2\r\nBID: -1\r\nName: FUSE X\r\nType: 22\r\n----------2\r\n"));
        QVERIFY(text.contains("ID: 4\r\nPID: 2\r\nBID: 10000\r\nName: Weird\r\nType: 22\r\n----------3\r\n"));
        QVERIFY(text.contains("ID: 2\r\nPID: 1\r\nBID: -1\r\nName: DB 1\r\nType: 2\r\n"));
        // Measurement items carry their note and date lines as ResText and their values as
        // FP_String lines.
        QVERIFY(text.contains("ID: 5000\r\nPID: 2\r\nName: Steckdose Küche\r\nType: 23\r\n"
                              "ResText: X#PN#FBSteckdose Küche\r\nResText: D;13;12;2026;10;22;33\r\n"
                              "FP_String: F;101;1;0;0.12;ohm\r\nFP_String: F;24;0;1;AB;1;\r\n----------5000\r\n"));
        QVERIFY(text.contains("ID: 5001\r\nPID: 3\r\nName: Result\r\nType: 23\r\n"
                              "FP_String: F;22;0;0;AAAAAAAA;1;\r\nFP_String: F;22;0;0;BBBBB;2;\r\n"
                              "FP_String: F;22;0;0;CCCCCCCCCCCCCCCC;3;\r\n"
                              "FP_String: F;22;0;0;DDDDDDDDDDDDDDDDDDDDDDDDDDDDD;4;\r\n"
                              "FP_String: F;22;0;0;EEEEEEEEEEEEEEEE;5;\r\n----------5001\r\n"));
        // The last item's block closes the text, so nothing follows it.
        QVERIFY(text.endsWith("----------5001\r\n"));
    }

    void logEndingEarly()
    {
        QByteArray log = dvtest::readAll(kLog);
        // Cutting the log just before "S0003" keeps the earlier records but loses those of item
        // 5001.
        log.truncate(log.indexOf("S0003"));
        const LogConversion c = ConvertLog(log, "Result");
        QVERIFY(!c.complete);
        QVERIFY(c.exchange.contains("Name: Steckdose"));
        QVERIFY(!c.exchange.contains("ID: 5001"));
        // An empty log yields an incomplete conversion rather than a failure.
        QVERIFY(!ConvertLog(QByteArray(), "Result").complete);
    }

    void noteLineText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        // As the rows show, only lines starting with "X#PN" are notes. Codes such as "#L1", "#CR"
        // or "#H9" before the text are skipped, the text stops at the next code, and "##" stands
        // for one "#".
        QTest::newRow("plain") << "X#PNKitchen" << "Kitchen";
        QTest::newRow("codes before") << "X#PN#L1#CR#FB#H9Room 2#CbEnd" << "Room 2";
        QTest::newRow("symbol and text code") << "X#PN#S258#K123Hall" << "Hall";
        QTest::newRow("literal hash") << "X#PNNo ##5" << "No #5";
        // A line with any other prefix gives an empty string.
        QTest::newRow("not a note") << "X#PRKitchen" << "";
    }
    void noteLineText()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QCOMPARE(dv::noteLineText(line), text);
    }

    void importLog()
    {
        QTemporaryDir dir;
        const QString log = copyToTemp(dir, "sample.PTS");
        const QString results = dir.filePath("Results");
        Document doc;
        ReadOptions options;
        // The 1 becomes the number in the exchange file's name, "#Import1#". The "Results" folder
        // is created below the temporary folder.
        const ImportLogResult r = ImportLog(log, results, 1, doc, options, "Result");
        QCOMPARE(r.problem, ImportLogResult::None);
        QVERIFY(r.read.ok());
        QVERIFY(r.complete);
        QCOMPARE(r.exchangeFile, QDir(results).filePath("#Import1#"));
        QVERIFY(QFileInfo::exists(r.exchangeFile));
        // The document takes the log's path with a .TSR suffix but is not saved yet, hence hasFile
        // is false.
        QCOMPARE(doc.path, dir.filePath("sample.TSR"));
        QVERIFY(!doc.hasFile);
        QCOMPARE(doc.instrumentField(DocInstrument::SerialNumber), QString("12345678"));
        // Item 5001 has no parent in the log, so it is placed under "Items without a parent", the
        // first node below the root.
        QCOMPARE(outline(doc), QString("0 0 All items\n"
                                       "  -1 0 Items without a parent\n"
                                       "    5001 23 Result\n"
                                       "  1 1 OBJ 1\n"
                                       "    2 2 DB 1\n"
                                       "      10000 22 FUSE X\n"
                                       "      4 22 Weird\n"
                                       "      5000 23 Steckdose Küche"));
        // The date record became a date display line on reading.
        const StructureNode *m = doc.structure.tree.root()->child(1)->child(0)->child(2);
        // Child 1 of the root is OBJ 1, its child 0 is DB 1, and child 2 of that is the
        // measurement. Its second ResText was the raw date record in the exchange text.
        QCOMPARE(m->item.ResText.value(1), QString("X#PD13.12.2026  10:22:33"));
        // A second import with number 2 names its exchange file "#Import2#". The document it fills
        // is thrown away.
        QCOMPARE(ImportLog(log, results, 2, *std::make_unique<Document>(), options, "Result").exchangeFile,
                 QDir(results).filePath("#Import2#"));
    }

    void importLogFailures()
    {
        QTemporaryDir dir;
        Document doc;
        // A log that does not exist is reported as FileNotExist.
        QCOMPARE(ImportLog(dir.filePath("none.PTS"), dir.filePath("Results"), 1, doc, {}, "Result").problem,
                 ImportLogResult::FileNotExist);
        const QString log = copyToTemp(dir, "sample.PTS");
        // A plain file where the results folder must go makes creating that folder fail, which is
        // reported as WriteError.
        dvtest::writeFile(dir.filePath("Results"), "a file where the folder should be");
        QCOMPARE(ImportLog(log, dir.filePath("Results"), 1, doc, {}, "Result").problem, ImportLogResult::WriteError);
    }

    void packageExtracts()
    {
        QTemporaryDir dir;
        const QString package = copyToTemp(dir, "House.TSRX");
        // The callback answers each question about replacing an existing file; here every answer
        // is yes.
        const PackageImportResult r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::None);
        QCOMPARE(r.documentPath, dir.filePath("House.TSR"));
        // The extracted document is byte for byte the round-trip fixture.
        QCOMPARE(dvtest::readAll(r.documentPath), dvtest::readAll(dvtest::testData("document/roundtrip_v7.TSR")));
        const QString folder = attachmentFolderFor(r.documentPath);
        // ListAttachments filters by item ID, the number between the underscores of the file name;
        // item 2 has no attachments.
        QCOMPARE(ListAttachments(folder, 3), QStringList{"SICHERUNG1_3_photo.txt"});
        QCOMPARE(ListAttachments(folder, 1), QStringList{"OBJEKT1_1_plan.txt"});
        QCOMPARE(ListAttachments(folder, 2), QStringList{});
    }

    void packageAsksBeforeReplacing()
    {
        QTemporaryDir dir;
        const QString package = copyToTemp(dir, "House.TSRX");
        // Sets up an existing document plus an attachment that the package does not contain.
        dvtest::writeFile(dir.filePath("House.TSR"), "mine");
        const QString folder = attachmentFolderFor(dir.filePath("House.TSR"));
        QDir().mkpath(folder);
        dvtest::writeFile(folder + "/OLD_9_x.txt", "old");
        QString asked;
        // The callback receives the document's file name. Answering no leaves the existing
        // document untouched.
        PackageImportResult r = ImportPackage(package, [&asked](const QString &name) {
            asked = name;
            return false;
        });
        QCOMPARE(r.problem, PackageImportResult::Declined);
        QCOMPARE(asked, QString("House.TSR"));
        QCOMPARE(dvtest::readAll(dir.filePath("House.TSR")), QByteArray("mine"));
        // Answering yes replaces the document, and the old attachment OLD_9_x.txt goes with it.
        r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::None);
        QCOMPARE(attachmentFiles(folder), (QStringList{"OBJEKT1_1_plan.txt", "SICHERUNG1_3_photo.txt"}));
    }

    // A package renamed after it was made still opens the one document it holds.
    void renamedPackageOpensItsDocument()
    {
        QTemporaryDir dir;
        const QString house = copyToTemp(dir, "House.TSRX");
        const QString renamed = dir.filePath("Anders.TSRX");
        QVERIFY(QFile::rename(house, renamed));
        // The document's name comes from the entry inside the package, so it is House.TSR and not
        // Anders.TSR.
        const PackageImportResult r = ImportPackage(renamed, [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::None);
        QCOMPARE(r.documentPath, dir.filePath("House.TSR"));
        QVERIFY(QFileInfo(r.documentPath).isFile());
        QVERIFY(!QFileInfo::exists(dir.filePath("Anders.TSR")));
        QCOMPARE(attachmentFiles(attachmentFolderFor(r.documentPath)), (QStringList{"OBJEKT1_1_plan.txt", "SICHERUNG1_3_photo.txt"}));
    }

    void packageRefused_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("detail");
        // Trace: the entry sits in ".DotDot.TSR_data", and two levels up from there leads out of
        // "in" into the outer folder, where escaped.txt would appear.
        QTest::newRow("dot dot") << "DotDot.TSRX" << int(PackageImportResult::UnsafeEntry) << ".DotDot.TSR_data/../../escaped.txt";
        QTest::newRow("absolute") << "Absolute.TSRX" << int(PackageImportResult::UnsafeEntry) << "/tmp/dorvane-escaped.txt";
        // Here the entry is a symbolic link inside the attachment folder.
        QTest::newRow("link") << "Link.TSRX" << int(PackageImportResult::UnsafeEntry) << ".Link.TSR_data/out";
        QTest::newRow("not a zip") << "Broken.TSRX" << int(PackageImportResult::NotAnArchive) << "";
        QTest::newRow("no document inside") << "Empty.TSRX" << int(PackageImportResult::NoDocument) << "";
    }
    void packageRefused()
    {
        QFETCH(QString, fixture);
        QFETCH(int, problem);
        QFETCH(QString, detail);
        QTemporaryDir outer;
        // The package sits in a subfolder so that an escape one level up lands in outer, where the
        // test can check for it.
        QDir().mkpath(outer.filePath("in"));
        const QString package = outer.filePath("in/" + fixture);
        QVERIFY(QFile::copy(dvtest::testData("document/" + fixture), package));
        const PackageImportResult r = ImportPackage(package, [](const QString &) { return true; });
        QCOMPARE(int(r.problem), problem);
        // Rows without a detail leave r.detail unchecked.
        if (!detail.isEmpty())
            QCOMPARE(r.detail, detail);
        if (problem == PackageImportResult::UnsafeEntry) {
            // Nothing at all was extracted.
            QCOMPARE(QDir(outer.filePath("in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{fixture});
            QVERIFY(!QFileInfo::exists(outer.filePath("escaped.txt")));
            QVERIFY(!QFileInfo::exists("/tmp/dorvane-escaped.txt"));
        }
    }

    void packageLimits()
    {
        QTemporaryDir dir;
        const QString package = copyToTemp(dir, "House.TSRX");
        PackageLimits limits;
        limits.maxTotalBytes = 1000; // the document alone is larger
        // No callback is passed; no House.TSR exists in this folder to be replaced.
        QCOMPARE(ImportPackage(package, nullptr, limits).problem, PackageImportResult::TooLarge);
        limits = PackageLimits();
        // The package holds the document and two attachments, which is more than two entries.
        limits.maxEntries = 2;
        QCOMPARE(ImportPackage(package, nullptr, limits).problem, PackageImportResult::TooLarge);
        // Neither refusal wrote the document.
        QVERIFY(!QFileInfo::exists(dir.filePath("House.TSR")));
    }

    // A package that fails anywhere leaves every existing file as it was: the document, its
    // attachments and a neighbouring document the package would also have replaced.
    void failedPackageChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("lastEntry");
        QTest::addColumn<int>("how"); // 0 bad check sum, 1 encrypted, 2 larger than declared
        QTest::addColumn<int>("problem");
        // In each row the first three entries are sound and only the last is broken. Anything
        // written for the earlier entries must therefore be undone.
        QTest::newRow("bad check sum") << QByteArray(".House.TSR_data/X_2_bad.txt") << 0 << int(PackageImportResult::Damaged);
        QTest::newRow("encrypted") << QByteArray("notes.txt") << 1 << int(PackageImportResult::Encrypted);
        QTest::newRow("larger than declared") << QByteArray("big.txt") << 2 << int(PackageImportResult::SizeMismatch);
    }
    void failedPackageChangesNothing()
    {
        QFETCH(QByteArray, lastEntry);
        QFETCH(int, how);
        QFETCH(int, problem);
        QTemporaryDir dir;
        makeExistingDocuments(dir.path());
        ZipBuilder zip;
        zip.add("House.TSR", "their house");
        zip.add(".House.TSR_data/F_3_photo.jpg", "their photo");
        zip.add("Other.TSR", "their neighbour");
        ZipBuilder::Options o;
        // Only the check sum is wrong, and the data is stored without compression.
        o.wrongCrc = how == 0;
        o.encrypted = how == 1;
        // 5000 bytes are deflated but declared as 10, so the data expands past its declared size.
        o.deflate = how == 2;
        if (how == 2)
            o.declaredSize = 10;
        zip.add(lastEntry, QByteArray(how == 2 ? 5000 : 20, 'x'), o);
        QVERIFY(dvtest::writeFile(dir.filePath("House.TSRX"), zip.bytes()));
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        int asked = 0;
        const PackageImportResult r = ImportPackage(dir.filePath("House.TSRX"), [&asked](const QString &) {
            ++asked;
            return true;
        });
        QCOMPARE(int(r.problem), problem);
        // detail names the failing entry.
        QCOMPARE(r.detail, QString::fromLatin1(lastEntry));
        // Files, folders and contents are all as before, even though the package would have
        // replaced House.TSR, its photo and Other.TSR.
        QCOMPARE(snapshot(dir.path()), before);
        if (how == 1)
            QCOMPARE(asked, 0); // refused before anything was unpacked or asked
    }

    // Every existing file the package would replace is asked about, the document first; the
    // first no keeps everything.
    void packageAsksForEveryReplacedFile()
    {
        QTemporaryDir dir;
        makeExistingDocuments(dir.path());
        ZipBuilder zip;
        zip.add("House.TSR", "their house");
        zip.add(".House.TSR_data/F_3_photo.jpg", "their photo");
        zip.add("Other.TSR", "their neighbour");
        zip.add("sub/new.txt", "new");
        QVERIFY(dvtest::writeFile(dir.filePath("House.TSRX"), zip.bytes()));
        const QMap<QString, QByteArray> before = snapshot(dir.path());

        QStringList asked;
        PackageImportResult r = ImportPackage(dir.filePath("House.TSRX"), [&asked](const QString &name) {
            asked << name;
            // The answer is yes for the document and no for the neighbour. The photo is not asked
            // about, because the question about House.TSR covers its attachments.
            return name == u"House.TSR"; // keep the neighbour
        });
        QCOMPARE(r.problem, PackageImportResult::Declined);
        // detail names the file that was declined.
        QCOMPARE(r.detail, QString("Other.TSR"));
        QCOMPARE(asked, (QStringList{"House.TSR", "Other.TSR"}));
        // The no to the second question also undoes the yes to the first.
        QCOMPARE(snapshot(dir.path()), before);

        // The neighbour alone: a new document whose package would replace it.
        QVERIFY(QFile::remove(dir.filePath("House.TSR")));
        QVERIFY(DeleteFolder(dir.filePath(".House.TSR_data")));
        asked.clear();
        // With House.TSR gone, only Other.TSR would be replaced, so it is the only question asked.
        r = ImportPackage(dir.filePath("House.TSRX"), [&asked](const QString &name) {
            asked << name;
            return false;
        });
        QCOMPARE(r.problem, PackageImportResult::Declined);
        QCOMPARE(asked, QStringList{"Other.TSR"});
        // The no also leaves the new document unwritten.
        QVERIFY(!QFileInfo::exists(dir.filePath("House.TSR")));

        // Yes to all: everything is in place, the old attachments are gone with the old document.
        r = ImportPackage(dir.filePath("House.TSRX"), [](const QString &) { return true; });
        QCOMPARE(r.problem, PackageImportResult::None);
        QCOMPARE(dvtest::readAll(dir.filePath("House.TSR")), QByteArray("their house"));
        QCOMPARE(dvtest::readAll(dir.filePath("Other.TSR")), QByteArray("their neighbour"));
        QCOMPARE(dvtest::readAll(dir.filePath("sub/new.txt")), QByteArray("new"));
        // The old O_1_plan.pdf went with the replaced document; only the package's photo remains.
        QCOMPARE(attachmentFiles(dir.filePath(".House.TSR_data")), QStringList{"F_3_photo.jpg"});
        // No staging folder is left.
        QCOMPARE(QDir(dir.path()).entryList({".House.TSRX.import-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // Replacing an existing document's attachment files is covered by the question about the
    // document; a stray attachment folder without its document is asked about file by file.
    void strayAttachmentFolderIsAskedAbout()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(".House.TSR_data")));
        // No House.TSR exists here, so no question about a document covers this file.
        QVERIFY(dvtest::writeFile(dir.filePath(".House.TSR_data/O_1_plan.pdf"), "stray"));
        QVERIFY(QFile::copy(dvtest::testData("document/House.TSRX"), dir.filePath("House.TSRX")));
        QStringList asked;
        const PackageImportResult r = ImportPackage(dir.filePath("House.TSRX"), [&asked](const QString &name) {
            asked << name;
            return false;
        });
        QCOMPARE(r.problem, PackageImportResult::Declined);
        // The file is named by its path relative to the package's folder, even though the package
        // has no entry of that name.
        QCOMPARE(asked, QStringList{".House.TSR_data/O_1_plan.pdf"});
        QCOMPARE(dvtest::readAll(dir.filePath(".House.TSR_data/O_1_plan.pdf")), QByteArray("stray"));
    }

    // A failure while the files are moved into place puts back what was moved.
    void placementIsUndone()
    {
        QTemporaryDir dir;
        makeExistingDocuments(dir.path());
        ZipBuilder zip;
        zip.add("House.TSR", "their house");
        zip.add(".House.TSR_data/F_3_photo.jpg", "their photo");
        zip.add("Other.TSR", "their neighbour");
        zip.add("sub/deeper/new.txt", "new");
        QVERIFY(dvtest::writeFile(dir.filePath("House.TSRX"), zip.bytes()));
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        // steps ends up one more than the last step index the hook saw.
        int steps = 0;
        for (int stopAt = 0;; ++stopAt) {
            steps = 0;
            // The hook is called for each placement step with its index, and returning false fails
            // that step. stopAt 0 fails the first step, 1 the second, and so on, until a run
            // passes every step and succeeds.
            setPackagePlacementHook([&steps, stopAt](int step) {
                steps = step + 1;
                return step != stopAt;
            });
            const PackageImportResult r = ImportPackage(dir.filePath("House.TSRX"), [](const QString &) { return true; });
            // The hook is cleared after each run, so later imports and tests run without it.
            setPackagePlacementHook({});
            if (r.problem == PackageImportResult::None)
                break;
            QCOMPARE(r.problem, PackageImportResult::ExtractError);
            // Whichever step failed, everything moved up to that point must be put back.
            QVERIFY2(snapshot(dir.path()) == before, qPrintable(QString::number(stopAt)));
            // Bounds the loop in case placement never succeeds.
            QVERIFY(stopAt < 20);
        }
        // The successful run went through more than four steps, so several stop points were tried.
        QVERIFY(steps > 4);
        QCOMPARE(dvtest::readAll(dir.filePath("House.TSR")), QByteArray("their house"));
    }

    // Each refusal says what is wrong with the package, and nothing is written.
    void hostileEntries_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("kind"); // 0 plain, 1 a bomb, 2 unknown method
        QTest::addColumn<int>("problem");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("backslash") << QByteArray("..\\evil.txt") << 0 << int(PackageImportResult::BadName)
                                   << QByteArray("msgPackageBadName_35");
        QTest::newRow("control character") << QByteArray("a\x01b.txt") << 0 << int(PackageImportResult::BadName)
                                           << QByteArray("msgPackageBadName_35");
        QTest::newRow("long name") << QByteArray(300, 'n') << 0 << int(PackageImportResult::NameTooLong)
                                   << QByteArray("msgPackageNameTooLong_35");
        QTest::newRow("expands 1000 times") << QByteArray("bomb.bin") << 1 << int(PackageImportResult::ExpandsTooMuch)
                                            << QByteArray("msgPackageExpands_35");
    }
    void hostileEntries()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, kind);
        QFETCH(int, problem);
        QFETCH(QByteArray, key);
        QTemporaryDir dir;
        ZipBuilder zip;
        zip.add("House.TSR", "doc");
        ZipBuilder::Options o;
        o.deflate = kind == 1;
        // For kind 1, 16 << 20 = 16777216 zero bytes deflate to a tiny entry, which the importer
        // must refuse because it expands too much.
        zip.add(name, kind == 1 ? QByteArray(16 << 20, '\0') : QByteArray("x"), o);
        QVERIFY(dvtest::writeFile(dir.filePath("House.TSRX"), zip.bytes()));
        const PackageImportResult r = ImportPackage(dir.filePath("House.TSRX"), [](const QString &) { return true; });
        QCOMPARE(int(r.problem), problem);
        // Only the first character of the name is checked against the detail.
        QVERIFY(r.detail.startsWith(QString::fromLatin1(name.left(1)))); // names the entry
        // Only the package remains; even House.TSR, a well-formed first entry, is not written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"House.TSRX"});
        // The lookup returns the key followed by two placeholders, so the message begins with
        // whichever key was chosen for the problem.
        const QString message = packageProblemMessage(r, dir.filePath("House.TSRX"),
                                                      [](const char *k) -> QString { return QString::fromLatin1(k) + " %1 %2"; });
        QVERIFY2(message.startsWith(QString::fromLatin1(key)), qPrintable(message));
    }

    void packageDoesNotWriteThroughExistingLinks()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("pkg"));
        QDir().mkpath(dir.filePath("elsewhere"));
        const QString package = dir.filePath("pkg/House.TSRX");
        QVERIFY(QFile::copy(dvtest::testData("document/House.TSRX"), package));
        // The attachment folder is a link out of the package's folder.
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("pkg/.House.TSR_data")));
        const PackageImportResult r = ImportPackage(package, [](const QString &) { return true; });
        // Writing through the linked folder ends the import with ExtractError.
        QCOMPARE(r.problem, PackageImportResult::ExtractError);
        // Nothing reached the folder the link points to.
        QVERIFY(QDir(dir.filePath("elsewhere")).isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("pkg/House.TSR"))); // written before, removed again
    }
};

// Builds a main() with a QCoreApplication and no GUI, which runs every private slot in turn.
QTEST_GUILESS_MAIN(TestDocumentImport)
#include "tst_documentimport.moc"
