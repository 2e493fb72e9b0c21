// The PV analysis table: number conversion, column presence, cells and the file as written.
#include "core/document/Document.h"
#include "core/pv/PvAnalysis.h"
#include "core/pv/PvWorkbook.h"
#include "core/results/ResultDecoder.h"
#include "core/text/CodePage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// Group and label keys read as themselves, units as their plain names ("Unit_MOhm" → "MOhm").
class KeyTexts : public ResultTexts
{
public:
    // Strips the five letters of "Unit_" so that units read as "[V]" or "[%]". Any other key comes
    // back as its own Latin-1 text, which is where headers such as "Funct_UI  Uoc_stc [V]" come
    // from.
    QString text(const QByteArray &key) const override
    {
        const QString k = QString::fromLatin1(key);
        return k.startsWith(u"Unit_") ? k.mid(5) : k;
    }
};

// An I-U curve result (sub-function 5 on the wire is PV mode 4) with two curve points.
const char *kCurveLine = "F;66;5;0;40.1;38.2;9.1;8.7;33.5;2;3;4;5;6;7;8;9;10;PANEL-X;250;1;1;1;1;1;1;1;1;1;1;1;1;1;1;"
                         "2;1;0;0;0;2;10.5;20.5;8.1;7.9;11;21;8.2;8.0;85;162;0.09k;0.17k;";
// A result line without a curve. It fills other columns than the curve line does, and pvSubModeOf
// gives -1 for it.
const char *kLoopLine = "F;4;1;0;C16;16;0.4;80;0.35;650;0.3;0.1;900;700;1;";

// Only Type and Name are set; every other field keeps TStructItemData's defaults.
TStructItemData item(int type, const QString &name)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    return d;
}

// Root > Object "Roof" > String "S1" > two result nodes.
void buildDocument(Document &doc)
{
    StructureTree &tree = doc.structure.tree;
    StructureNode *root = tree.createRoot(item(0, QStringLiteral("Root")));
    StructureNode *object = tree.addChild(root, item(1, QStringLiteral("Roof")));
    // The point in "S1.2" turns into a comma in the written path cell, which reads "Roof\S1,2".
    StructureNode *string = tree.addChild(object, item(17, QStringLiteral("S1.2")));
    TStructItemData curve = item(23, QStringLiteral("IU"));
    curve.ProtVer = 3;
    // The date text after the prefix lands in the Date/Time column with its points written as
    // commas ("01,02,2026  10:00:00").
    curve.ResText = {QStringLiteral("X#PD01.02.2026  10:00:00")};
    curve.FP_Strings = {QString::fromLatin1(kCurveLine)};
    tree.addChild(string, curve);
    TStructItemData loop = item(23, QStringLiteral("Zs"));
    loop.ProtVer = 3;
    // No date line: the first display line is a result line.
    loop.ResText = {QStringLiteral("X#L1#K302: #K323#Cb#AR#K023")};
    loop.FP_Strings = {QString::fromLatin1(kLoopLine)};
    tree.addChild(string, loop);
    // These three fields make up the first header cell, joined by "?" as "70?KT 1470?12345678".
    doc.instrumentField(DocInstrument::TypeCode) = QStringLiteral("70");
    doc.instrumentField(DocInstrument::Model) = QStringLiteral("KT 1470");
    doc.instrumentField(DocInstrument::SerialNumber) = QStringLiteral("12345678");
}

// Because every cell ends with a TAB, the last element of the split is always empty.
QStringList cells(const QString &line) { return line.split(u'\t'); }

} // namespace

class TestPvAnalysis : public QObject
{
    Q_OBJECT
private slots:
    // A prefix written on the value wins over the unit's prefix ("3m" with kA gives 0.003).
    // Otherwise the unit's leading prefix scales the value, "<" and ">" stay in front, and text
    // without a number comes back unchanged.
    void baseUnitNumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inline k") << "2.5k" << "Ohm" << "2500";
        QTest::newRow("less than, unit M") << "<0.1" << "M" << "<100000";
        QTest::newRow("unit prefix k") << "2.5" << "kOhm" << "2500";
        QTest::newRow("inline replaces unit") << "3m" << "kA" << "0.003";
        QTest::newRow("comma decimal") << "1,25" << "V" << "1.25";
        QTest::newRow("greater than, G") << ">1.2" << "G" << ">1200000000";
        // The expected text is in exponent form: 15e-6 is written as "1.5e-05".
        QTest::newRow("micro") << "15u" << "A" << "1.5e-05";
        QTest::newRow("negative keeps its sign") << "-0.3" << "kW" << "-300";
        QTest::newRow("empty") << "" << "k" << "";
        QTest::newRow("no number kept") << "----" << "V" << "----";
    }
    void baseUnitNumber()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        QCOMPARE(ToBaseUnitNumber(value, unit), expected);
    }

    void currentVoltageTable()
    {
        Document doc;
        buildDocument(doc);
        KeyTexts texts;
        const PvAnalysisTable t = buildAnalysisTable(doc, texts, QString(), PvAnalysisMode::CurrentVoltage);
        QVERIFY(t.hasResultNode);
        QCOMPARE(t.dataLines, 2);
        // The table bytes are CP1252, so they are decoded before being split into lines.
        const QString text = fromCp1252(t.bytes);
        QVERIFY(text.endsWith(QLatin1String("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4); // header, two data lines, nothing after the last line end
        const QStringList header = cells(lines[0]);
        QCOMPARE(header[0], QStringLiteral("70?KT 1470?12345678"));
        QCOMPARE(header[1], QStringLiteral("Date/Time"));
        QCOMPARE(header.last(), QString()); // every cell, the last included, ends with a TAB
        // Forced in this mode although no line has a value for them.
        for (const char *h : {"Funct_PANEL  Ustc [V]", "Funct_INVERT  Inv_efi [%]", "Funct_ENV  Irr [W/m2]",
                              "Module  NOCT [°C]", "Mod.Ser.", "Mod.Par.", "Funct_UoIsc  Uoc_stc [V]"})
            QVERIFY2(header.contains(QString::fromUtf8(h)), h);
        // Not forced, and no line fills them.
        QVERIFY(!header.contains(QStringLiteral("Funct_POWER  P [W]")));
        QVERIFY(!header.contains(QStringLiteral("Funct_VOLT  Uln [V]")));
        // The header keeps its points.
        QVERIFY(lines[0].contains(QLatin1String("(U1 ... Un)")) == false);

        const QStringList curve = cells(lines[1]);
        const QStringList loop = cells(lines[2]);
        QCOMPARE(curve[0], QStringLiteral("Roof\\S1,2"));
        QCOMPARE(curve[1], QStringLiteral("01,02,2026  10:00:00"));
        QCOMPARE(loop[1], QString()); // no display markup in the date column
        // Columns are looked up by their header text because their positions depend on which
        // columns the mode forces and which ones the data fills.
        auto at = [&](const QString &h) { return int(header.indexOf(h)); };
        const int uoc = at(QStringLiteral("Funct_UI  Uoc_stc [V]"));
        QVERIFY(uoc > 1);
        // Curve values use a comma decimal (40.1 → "40,1"), and the loop row leaves the curve
        // columns empty.
        QCOMPARE(curve[uoc], QStringLiteral("40,1"));
        QCOMPARE(loop[uoc], QString());
        QCOMPARE(curve[at(QStringLiteral("Module  Name "))], QStringLiteral("PANEL-X"));
        QCOMPARE(curve[at(QStringLiteral("Mod.Ser."))], QStringLiteral("2"));
        // A point list is a single cell with each point followed by "?". The power points 0.09k
        // and 0.17k become 90 and 170 in base units.
        QCOMPARE(curve[at(QStringLiteral("Funct_UI  Graph U [V]"))], QStringLiteral("10,5?20,5?"));
        QCOMPARE(curve[at(QStringLiteral("Funct_UI  Graph Pstc [W]"))], QStringLiteral("90?170?"));
        // The loop result fills loop columns, the curve result leaves them empty.
        int loopColumns = 0;
        // The loop starts at 2 to skip the path and date columns.
        for (int i = 2; i < header.size(); ++i) {
            if (header[i].startsWith(QLatin1String("Funct_Z")) && !loop[i].isEmpty()) {
                ++loopColumns;
                QCOMPARE(curve[i], QString());
            }
        }
        QVERIFY(loopColumns > 0);
    }

    // Panel mode forces a different set of columns than CurrentVoltage: power, energy, harmonics
    // and scope columns appear, and the panel Ustc column does not.
    void panelForcesPowerColumns()
    {
        Document doc;
        buildDocument(doc);
        KeyTexts texts;
        const PvAnalysisTable t = buildAnalysisTable(doc, texts, QString(), PvAnalysisMode::Panel);
        // Only the header is needed, so the text is cut at its first CRLF.
        const QStringList header = cells(fromCp1252(t.bytes).section(QStringLiteral("\r\n"), 0, 0));
        for (const char *h : {"Funct_POWER  P [W]", "Funct_ENERGY  Time", "Funct_HARMONICS  THD_U [%]",
                              "Funct_SCOPE  (U1 ... Un) [V]"})
            QVERIFY2(header.contains(QString::fromUtf8(h)), h);
        QVERIFY(!header.contains(QStringLiteral("Funct_PANEL  Ustc [V]")));
        // The curve line still fills its curve columns.
        QVERIFY(header.contains(QStringLiteral("Funct_UI  Graph U [V]")));
    }

    // With no result node the table bytes are empty, and writing them still succeeds with a
    // zero-byte file. Writing into a folder that does not exist fails and fills the error text.
    void noResultNodeWritesEmptyFile()
    {
        Document doc;
        doc.structure.tree.createRoot(item(0, QStringLiteral("Root")));
        KeyTexts texts;
        const PvAnalysisTable t = buildAnalysisTable(doc, texts, QString(), PvAnalysisMode::Panel);
        QVERIFY(!t.hasResultNode);
        QVERIFY(t.bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Panel_Analyse.txt"));
        QString error;
        QVERIFY(WriteAnalysisTable(path, t, &error));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(!WriteAnalysisTable(dir.filePath(QStringLiteral("missing/x.txt")), t, &error));
        QVERIFY(!error.isEmpty());
    }

    // A comma decimal with at most one prefix letter counts as a number. A "<" mark, a
    // "?"-separated point list, plain text and a number followed by a unit word do not.
    void workbookNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "40,1" << true << 40.1;
        QTest::newRow("giga") << "4,4G" << true << 4.4e9;
        QTest::newRow("nano") << "0,8n" << true << 8e-10;
        QTest::newRow("kilo") << "2k" << true << 2000.0;
        QTest::newRow("milli") << "0,35m" << true << 0.00035;
        QTest::newRow("negative") << "-0,130" << true << -0.13;
        QTest::newRow("below") << "<0,1" << false << 0.0;
        QTest::newRow("sub-values") << "10,5?20,5?" << false << 0.0;
        QTest::newRow("text") << "PANEL-X" << false << 0.0;
        QTest::newRow("unit word") << "12 Ohm" << false << 0.0;
    }
    void workbookNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(bool, number);
        QFETCH(double, value);
        double v = 0;
        QCOMPARE(analysisCellNumber(cell, &v), number);
        // The tolerance is relative, 1e-12 times the expected value and at least 1e-12, because
        // the rows range from 8e-10 to 4.4e9.
        if (number)
            QVERIFY2(qAbs(v - value) <= 1e-12 * std::max(1.0, qAbs(value)), qPrintable(QString::number(v, 'g', 17)));
    }

    // Writes the CurrentVoltage table as .xlsx and reads it back. Cells that analysisCellNumber
    // accepts are stored as numbers, while the path cell stays text.
    void workbookHoldsNumbers()
    {
        Document doc;
        buildDocument(doc);
        KeyTexts texts;
        const PvAnalysisTable t = buildAnalysisTable(doc, texts, QString(), PvAnalysisMode::CurrentVoltage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IV_Analyse.xlsx"));
        QString error;
        QVERIFY2(writeAnalysisWorkbook(path, t, &error), qPrintable(error));
        const WorkbookRows back = readWorkbookRows(path);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.rows.size(), 3);
        const QStringList header = back.rows[0];
        QCOMPARE(header[1], QStringLiteral("Date/Time"));
        const int uoc = int(header.indexOf(QStringLiteral("Funct_UI  Uoc_stc [V]")));
        QVERIFY(uoc > 1);
        QCOMPARE(back.rows[1][uoc], QStringLiteral("40.1")); // a number again, not "40,1"
        QCOMPARE(back.rows[1][0], QStringLiteral("Roof\\S1,2"));
        // The date is a date cell: days since 30 December 1899 and the time of day.
        const double serial = QDate(1899, 12, 30).daysTo(QDate(2026, 2, 1)) + 10.0 / 24;
        // 10:00 adds 10/24 ≈ 0.41667 of a day to the day count, and the tolerance covers
        // floating-point rounding.
        QVERIFY2(qAbs(back.rows[1][1].toDouble() - serial) < 1e-6, qPrintable(back.rows[1][1]));
        // The loop node has no date line, so its date cell is empty; value(1) also gives an empty
        // string for a shorter row.
        QCOMPARE(back.rows[2].value(1), QString());
        // After a successful write, no ".part" file may remain beside the workbook.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".IV_Analyse.xlsx.part"))));
    }

    // The sub-mode comes from the node's first result line: the curve line gives PV mode 4, and
    // both a non-PV line and an empty list give -1.
    void subModeOfFirstLine()
    {
        KeyTexts texts;
        TStructItemData d = item(23, QStringLiteral("IU"));
        d.ProtVer = 3;
        d.FP_Strings = {QString::fromLatin1(kCurveLine)};
        QCOMPARE(pvSubModeOf(d, texts, QString()), 4);
        d.FP_Strings = {QString::fromLatin1(kLoopLine)};
        QCOMPARE(pvSubModeOf(d, texts, QString()), -1);
        d.FP_Strings.clear();
        QCOMPARE(pvSubModeOf(d, texts, QString()), -1);
    }
};

QTEST_GUILESS_MAIN(TestPvAnalysis)
#include "tst_pvanalysis.moc"
