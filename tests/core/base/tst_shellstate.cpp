// The main window's state that needs no window: the model table, the recent-file list, the copy
// buffer and the text-code table.
#include "TestSupport.h"
#include "core/document/RecentFiles.h"
#include "core/i18n/TextCodeTable.h"
#include "core/i18n/TextLookup.h"
#include "core/instrument/InstrumentTable.h"
#include "core/settings/SettingsStore.h"
#include "core/table/ClipboardBuffer.h"

#include <QTest>

using namespace dv;

class TestShellState : public QObject
{
    Q_OBJECT
private slots:
    // Each row maps a string as stored in settings to a model key and protocol variant; no match
    // gives an empty key and -1.
    void modelTable_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("variant");
        QTest::newRow("NV 300B") << "NV300/300B" << "NV300B" << 1;
        QTest::newRow("NV 310") << "NV310" << "NV310" << 3;
        // The lookup matches the stored form with its dash, while the key has none.
        QTest::newRow("ZDR-44 keeps its dash") << "ZDR-44" << "ZDR44" << 1;
        QTest::newRow("auto find") << "AutoFind" << "AutoFind" << 0;
        // The lookup goes by the stored string only: NV300B is the key of the model stored as
        // NV300/300B and is not found.
        QTest::newRow("model key is not a registry string") << "NV300B" << "" << -1;
        QTest::newRow("unknown") << "XYZ" << "" << -1;
    }
    // A null model is mapped to an empty key and -1, so rows that expect no match compare in the
    // same columns.
    void modelTable()
    {
        QFETCH(QString, stored);
        QFETCH(QString, key);
        QFETCH(int, variant);
        const InstrumentModel *m = modelByRegistry(stored);
        QCOMPARE(m ? QString::fromLatin1(m->key) : QString(), key);
        QCOMPARE(m ? int(m->protocolVariant) : -1, variant);
    }

    void modelMenuShape()
    {
        const auto models = instrumentModels();
        // 51 models with AutoFind last, of which exactly these three are shown in this edition, in
        // this order.
        QCOMPARE(models.size(), size_t(51));
        QCOMPARE(QString::fromLatin1(models.back().key), QStringLiteral("AutoFind"));
        QStringList shown;
        for (const auto &m : models)
            if (m.shownInEdition)
                shown << QString::fromLatin1(m.caption);
        QCOMPARE(shown, (QStringList{"NV 300B", "NV 310", "Auto Find"}));
    }

    // add drops a file equal to the one added just before but keeps an earlier repeat, so A, A, B,
    // A leaves A, B, A. mostRecent counts from 1 and gives an empty string past the end.
    void recentFilesOrderAndStorage()
    {
        RecentFiles r;
        r.add("A");
        r.add("A"); // same file twice in a row: one entry
        r.add("B");
        r.add("A"); // A, B, A
        QCOMPARE(r.shownCount(), 3);
        QCOMPARE(r.mostRecent(1), QStringLiteral("A"));
        QCOMPARE(r.mostRecent(2), QStringLiteral("B"));
        QCOMPARE(r.mostRecent(3), QStringLiteral("A"));
        QCOMPARE(r.mostRecent(4), QString());

        QTemporaryDir dir;
        SettingsStore s("P", dir.filePath("s.conf"));
        RecentFiles empty;
        // An empty list writes no File_ keys at all, whereas the list of three also writes File_4
        // with an empty value.
        empty.save(s);
        QVERIFY(!s.contains("File_1")); // an empty list writes nothing
        r.save(s);
        QCOMPARE(s.readString("File_1"), QStringLiteral("A"));
        QCOMPARE(s.readString("File_2"), QStringLiteral("B"));
        QVERIFY(s.contains("File_4"));
        QCOMPARE(s.readString("File_4"), QString());
        RecentFiles back;
        // load reads back the three names without the empty slot.
        back.load(s);
        QCOMPARE(back.all(), (QStringList{"A", "B", "A"}));
    }

    // A long path keeps only its last folder and file name behind "...", using the path's own
    // separator; a path with no separator stays whole however long it is.
    void shortenedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "C:\\a\\b.TSR" << "C:\\a\\b.TSR";
        QTest::newRow("long windows") << "C:\\Users\\Electrician\\Plants\\Factory\\hall 3.TSR"
                                      << "...\\Factory\\hall 3.TSR";
        QTest::newRow("long posix") << "/home/electrician/plants/factory/hall 3.TSR"
                                    << ".../factory/hall 3.TSR";
        QTest::newRow("no separator") << "averyveryverylongfilename.TSR" << "averyveryverylongfilename.TSR";
    }
    void shortenedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(RecentFiles::shortened(path), shown);
    }

    void clipboardBufferEscapesAndStops()
    {
        ClipboardBuffer b;
        // Each 0xFF is doubled and the trailing NUL is held as 0xFF 0xFE: 4 bytes in, 6 held.
        QVERIFY(b.append(QByteArray("a\xFF" "b", 3) + QByteArray(1, '\0')));
        QCOMPARE(b.bytes(), QByteArray("a\xFF\xFF" "b\xFF\xFE", 6));
        b.clear();
        // 120000 bytes fit. The next 100 pass 120010, so only 11 are taken (size 120011) and
        // append returns false; after that, appends add nothing.
        QVERIFY(b.append(QByteArray(120000, 'x')));
        QVERIFY(!b.append(QByteArray(100, 'y'))); // more than 120010 held: stops, reports full
        QCOMPARE(b.size(), 120011);
        QVERIFY(!b.append("more"));
        QCOMPARE(b.size(), 120011);
    }

    void textCodeTableTakesTheBKeys()
    {
        QTemporaryDir dir;
        // Keys text0 to text601, with text20 in both a plain and a _B form.
        QVERIFY(dvtest::writeFile(dir.filePath("L.ini"), "[Language]\r\ntext0=zero\r\ntext20=plain\r\n"
                                                         "text20_B=bee\r\ntext600=last\r\ntext601=beyond\r\n"));
        TextLookup t(dir.filePath("L.ini"));
        TextCodeTable table;
        // Fills 601 rows, 0 to 600, preferring the _B form over the plain one; an absent key gives
        // "**", and 601 lies past the table, so text returns an empty string.
        table.fill(t);
        QCOMPARE(table.rowCount(), 601);
        QCOMPARE(table.text(0), QStringLiteral("zero"));
        QCOMPARE(table.text(20), QStringLiteral("bee"));
        QCOMPARE(table.text(22), QStringLiteral("**"));
        QCOMPARE(table.text(600), QStringLiteral("last"));
        QCOMPARE(table.text(601), QString());
    }
};

QTEST_GUILESS_MAIN(TestShellState)
#include "tst_shellstate.moc"
