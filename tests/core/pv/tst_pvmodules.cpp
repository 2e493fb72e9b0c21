// The PV module list: the private database in each workbook format, the import checks and
// defaults, and the module line in both directions.
#include "core/pv/PvModule.h"
#include "core/pv/PvWorkbook.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {
// Joins the fixture name onto the pv folder under DV_TEST_DATA; the names are plain Latin-1
// literals.
QString fixture(const char *name) { return QStringLiteral(DV_TEST_DATA "/pv/") + QString::fromLatin1(name); }

// Returns the first module whose name matches, or nullptr; the pointer points into list, so it
// holds only while that list is unchanged, and callers verify it before use.
const TPV_Modul *byName(const QList<TPV_Modul> &list, const QString &name)
{
    for (const TPV_Modul &m : list)
        if (m.ModName() == name)
            return &m;
    return nullptr;
}
} // namespace

class TestPvModules : public QObject
{
    Q_OBJECT
private slots:
    // Each row feeds the same four-module sheet through another reader, chosen by the file's
    // suffix, so every format must give the same rows and the same import.
    void importEachFormat_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"modules.xls", "modules.xlsx", "modules.ods", "modules.csv"})
            QTest::newRow(f) << fixture(f);
    }
    void importEachFormat()
    {
        QFETCH(QString, file);
        const WorkbookRows rows = readWorkbookRows(file);
        QVERIFY2(rows.ok(), qPrintable(rows.error));
        QCOMPARE(rows.rows.size(), 5); // heading and four modules; the sheet's empty tail is dropped
        const PvDatabaseImport db = importPvDatabaseRows(rows.rows);
        // Pmax 2500 and the row without a name are dropped and reported.
        QVERIFY(db.outOfRange);
        // Four modules less the two dropped rows leaves two, found below by name rather than by
        // position.
        QCOMPARE(db.modules.size(), 2);

        const TPV_Modul *sun = byName(db.modules, QStringLiteral("SunPower 300"));
        QVERIFY(sun);
        // Fields come back formatted, not as typed: 300 gives 300.00, 2.9 gives 2.900000 and -0.38
        // gives -0.380, each field with its own count of decimals.
        QCOMPARE(sun->field(4), QStringLiteral("300.00"));
        QCOMPARE(sun->field(5), QStringLiteral("54.70"));
        QCOMPARE(sun->field(9), QStringLiteral("42.0")); // empty NOCT
        QCOMPARE(sun->field(10), QStringLiteral("2.900000"));
        QCOMPARE(sun->field(11), QStringLiteral("-0.177"));
        QCOMPARE(sun->field(12), QStringLiteral("-0.380"));
        QCOMPARE(sun->field(13), QStringLiteral("0.35"));
        QCOMPARE(sun->field(14), QStringLiteral("roof"));
        // ModLine keeps the sheet's values as written (54.7, -0.38, 2.9), not the formatted
        // fields, and ends with a semicolon.
        QCOMPARE(sun->ModLine, QStringLiteral("SunPower 300;Mono;black;300;54.7;5.49;64.9;5.87;2.9;-0.177;-0.38;0.35;roof;"));

        // A comma decimal reads as a point; defaults follow other columns.
        const TPV_Modul *comma = byName(db.modules, QStringLiteral("Comma"));
        QVERIFY(comma);
        QCOMPARE(comma->field(5), QStringLiteral("30.50"));
        QCOMPARE(comma->field(9), QStringLiteral("42.0"));      // 200 is out of range
        QCOMPARE(comma->field(10), QStringLiteral("2.100000")); // Isc × 0.5
        QCOMPARE(comma->field(11), QStringLiteral("-0.140"));   // Uoc × −0.0035
        QCOMPARE(comma->field(12), QStringLiteral("-0.440"));
        QCOMPARE(comma->field(13), QStringLiteral("0.50"));
    }

    void unreadableWorkbooks()
    {
        QTemporaryDir dir;
        const QString junk = dir.filePath(QStringLiteral("junk"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a workbook at all");
        f.close();
        // The same junk bytes go under each suffix, so each reader must reject content it cannot
        // parse and return no rows rather than partial ones.
        for (const char *suffix : {".xls", ".xlsx", ".ods"}) {
            const QString path = junk + QString::fromLatin1(suffix);
            // QFile::copy does not overwrite, so each suffix needs its own target name, which the
            // path built above gives.
            QVERIFY(QFile::copy(junk, path));
            const WorkbookRows rows = readWorkbookRows(path);
            QVERIFY2(!rows.ok(), suffix);
            QVERIFY(rows.rows.isEmpty());
        }
        // A path that does not exist fails the same way.
        QVERIFY(!readWorkbookRows(dir.filePath(QStringLiteral("missing.xls"))).ok());
    }

    // appendToInstrumentList copies from the database in order until the instrument list holds 20
    // and returns how many it added: 25 offered gives 20 (M0 to M19), and a second call on the
    // full list adds 0.
    void moveLeftStopsAtTwenty()
    {
        QList<TPV_Modul> database;
        for (int i = 0; i < 25; ++i) {
            TPV_Modul m;
            // Field 1 is what ModName returns, so it names each module.
            m.field(1) = QStringLiteral("M%1").arg(i);
            database.append(m);
        }
        QList<TPV_Modul> instrument;
        QCOMPARE(appendToInstrumentList(instrument, database), 20);
        QCOMPARE(instrument.size(), 20);
        QCOMPARE(instrument.last().ModName(), QStringLiteral("M19"));
        QCOMPARE(appendToInstrumentList(instrument, database), 0);
    }

    void moduleLineBothWays()
    {
        const PvDatabaseImport db = importPvDatabaseRows(readWorkbookRows(fixture("modules.csv")).rows);
        const TPV_Modul &sun = db.modules.first();
        // The line's order differs from the field numbers: field 4, then 12, field 9, field 5, and
        // field 8 before field 7, with field 10 written a thousandfold smaller, 2.900000 as
        // 0.002900.
        QCOMPARE(pvModuleLine(sun),
                 QStringLiteral("M;SunPower 300;300.00;12;42.0;54.70;5.49;5.87;64.90;0.002900;-0.177;-0.380;0.35;"));

        // Four characters after a '!' follow the line; the fields checked below come out the same
        // with them attached.
        const TPV_Modul back = parsePvModuleLine(pvModuleLine(sun) + QStringLiteral("!3F2A"));
        QCOMPARE(back.ModName(), QStringLiteral("SunPower 300"));
        QCOMPARE(back.field(4), QStringLiteral("300.00"));
        QCOMPARE(back.field(9), QStringLiteral("42.0"));
        QCOMPARE(back.field(5), QStringLiteral("54.70"));
        QCOMPARE(back.field(7), QStringLiteral("64.90"));
        QCOMPARE(back.field(8), QStringLiteral("5.87"));
        QCOMPARE(back.field(10), QStringLiteral("0.00290")); // the field without its last character
        QCOMPARE(back.field(13), QStringLiteral("0.35"));

        // An empty name field reads back as UNKNOWN.
        QCOMPARE(parsePvModuleLine(QStringLiteral("M;;100;12;45;;;;;;;;;!0000")).ModName(), QStringLiteral("UNKNOWN"));
    }
};

QTEST_GUILESS_MAIN(TestPvModules)
#include "tst_pvmodules.moc"
