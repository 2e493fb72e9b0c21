// The connection and location names of the German report: defaults from the language file,
// stored as "Connect_0".."Connect_21" and "Location_0".."Location_24".
#include "TestSupport.h"
#include "core/app/AppContext.h"
#include "core/names/InstallationNames.h"

#include <QTest>

using namespace dv;

namespace {
// Builds a context over the test folder with the main ini and a settings store named "P".
// resolveLanguage must run before any names are read, because the default names come from the
// language file.
std::unique_ptr<AppContext> makeContext(const dvtest::ProgramFolder &pf)
{
    auto ctx = std::make_unique<AppContext>(AppPaths(pf.path(), QStringLiteral("DOR_PC-Win_NV_300_Main.ini")),
                                            std::make_unique<SettingsStore>(QStringLiteral("P"), pf.settingsFile()));
    ctx->resolveLanguage(); // a first start: German
    return ctx;
}
} // namespace

class TestInstallationNames : public QObject
{
    Q_OBJECT
private slots:
    void defaultsFillRowsOneToNineteen()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf);
        InstallationNames names(*ctx);
        // A fresh folder has no stored Connect_/Location_ keys, so loadStored reports false and
        // the rows stay as they were.
        QVERIFY(!names.loadStored());
        names.setConnection(19, QStringLiteral("Sauna"));
        names.setLocation(24, QStringLiteral("Carport"));
        names.setConnection(0, QStringLiteral("typed"));
        // loadDefaults overwrites every row below DefaultRows, so the "typed" entry in row 0 is
        // replaced. Rows past that point, such as connection 19 and location 24, keep what was
        // set.
        names.loadDefaults();
        QCOMPARE(names.connection(0), QStringLiteral("Steckdosen"));
        QCOMPARE(names.location(3), QStringLiteral("K\u00FCche"));
        for (int r = 0; r < InstallationNames::DefaultRows; ++r) {
            QVERIFY(!names.connection(r).isEmpty() && !names.connection(r).contains(QStringLiteral("**")));
            QVERIFY(!names.location(r).isEmpty() && !names.location(r).contains(QStringLiteral("**")));
        }
        QCOMPARE(names.connection(19), QStringLiteral("Sauna"));
        QCOMPARE(names.location(24), QStringLiteral("Carport"));
        // Row 20 was never set and lies past the default rows, so it stays empty.
        QCOMPARE(names.connection(20), QString());
        // Outside the columns: nothing is kept.
        names.setConnection(22, QStringLiteral("x"));
        // Connections have rows 0..21 and locations rows 0..24. Index 22, index 25 and index -1
        // are all outside those ranges, so the setters drop them.
        names.setLocation(25, QStringLiteral("x"));
        names.setLocation(-1, QStringLiteral("x"));
        QCOMPARE(names.connection(22), QString());
        QCOMPARE(names.location(25), QString());
    }

    void storedNamesRoundTrip()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf);
        {
            InstallationNames names(*ctx);
            // Nothing is stored yet, so reload falls back to the defaults. That is why Connect_0
            // below holds "Steckdosen".
            names.reload();
            names.setConnection(21, QStringLiteral("Wallbox"));
            names.setLocation(24, QStringLiteral("Carport"));
            names.setLocation(0, QString());
            names.save();
        }
        SettingsStore &s = ctx->settings();
        QCOMPARE(s.readString(QStringLiteral("Connect_0")), QStringLiteral("Steckdosen"));
        QCOMPARE(s.readString(QStringLiteral("Connect_21")), QStringLiteral("Wallbox"));
        // Only connection rows 0..21 are written, so there is no Connect_22 key.
        QVERIFY(!s.contains(QStringLiteral("Connect_22")));
        QCOMPARE(s.readString(QStringLiteral("Location_24")), QStringLiteral("Carport"));
        // An emptied row is still written as a key. On load this keeps it empty instead of letting
        // the default come back.
        QVERIFY(s.contains(QStringLiteral("Location_0")));

        InstallationNames again(*ctx);
        // Once the keys exist, loadStored finds them and returns true.
        QVERIFY(again.loadStored());
        QCOMPARE(again.connection(21), QStringLiteral("Wallbox"));
        QCOMPARE(again.location(0), QString()); // an emptied row stays empty
        QCOMPARE(again.location(1), QStringLiteral("Wohnzimmer"));

        // Edits that are not saved go when the stored names are read again.
        again.setConnection(0, QStringLiteral("Edited"));
        // Row 22 is past the default rows; it should be empty again after the reload.
        again.setLocation(22, QStringLiteral("Edited"));
        // reload reads the store again, which discards both unsaved edits.
        again.reload();
        QCOMPARE(again.connection(0), QStringLiteral("Steckdosen"));
        QCOMPARE(again.location(22), QString());
    }

    void reloadWithoutStoredNamesShowsTheDefaults()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf);
        InstallationNames names(*ctx);
        names.setLocation(22, QStringLiteral("Edited"));
        names.setConnection(0, QStringLiteral("Edited"));
        // With nothing stored, reload acts like loadDefaults plus clearing. Row 0 gets its default
        // back, and location 22, which has no default, is cleared.
        names.reload();
        QCOMPARE(names.connection(0), QStringLiteral("Steckdosen"));
        QCOMPARE(names.location(22), QString());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs every private slot as a test, so no GUI
// is needed.
QTEST_GUILESS_MAIN(TestInstallationNames)
#include "tst_installationnames.moc"
