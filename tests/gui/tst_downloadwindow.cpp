// Instrument, DownLoad from the main window against the simulated NV 310 of the demo: the
// instrument is identified (AutoFind), its results arrive in a new document window with the
// house's structure, the exchange file waits in "Results" and a copy is in the archive.
#include "MainWindowRig.h"
#include "gui/structure/DocumentWindow.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace dv;

class TestDownloadWindow : public QObject
{
    Q_OBJECT
private slots:
    void downloadOpensTheInstrumentsResults_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("measurements");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the demo house") << QStringList{} << 28 << QStringList{};
        // The German interface says it in German.
        QTest::newRow("a record dropped") << QStringList{"--ser2", "2"} << 27
                                          << QStringList{QString::fromUtf8("1 beschädigte Messungen erkannt!")};
    }
    void downloadOpensTheInstrumentsResults()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(int, measurements);
        QFETCH(QStringList, messages);
        dvtest::MainWindowRig rig;
        QVERIFY2(rig.startSimulator(QStringList{"--model", "NV310"} + simArgs), qPrintable(rig.simulatorProblem()));
        MainWindow &w = rig.window();
        rig.link().session().setTimeScale(0.3);
        rig.useBaud(5); // 115200, as Auto Find in the port dialog would choose
        QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("AutoFind"));

        DocumentWindow *doc = w.instrumentCommands().downloadResults();
        QVERIFY(doc);
        QCOMPARE(rig.messages.texts, messages);
        QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("NV310")); // identified on the way
        QCOMPARE(w.mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("DownLoad1[*]")); // "*" while modified
        QStringList names;
        int results = 0;
        doc->document().structure.tree.walk([&](StructureNode &n) {
            if (n.item.Type == 23 || n.item.Type == 24)
                ++results;
            else if (!n.isRoot())
                names << n.item.Name;
        });
        QCOMPARE(results, measurements);
        QVERIFY(names.contains(QStringLiteral("House Lindenweg 5")));
        QVERIFY(names.contains(QStringLiteral("F2 Kitchen sockets")));
        QCOMPARE(doc->document().instrumentField(DocInstrument::SerialNumber), QStringLiteral("23100417"));
        QCOMPARE(doc->temporaryResultFiles(), QStringList{rig.folder.file(QStringLiteral("Results/#DownLoad1#"))});
        QVERIFY(QFileInfo::exists(rig.folder.file(QStringLiteral("Results/#DownLoad1#"))));
        const QStringList archived = QDir(rig.folder.file(QStringLiteral("Downloads"))).entryList(QDir::Files);
        QCOMPARE(archived.size(), 1);
        QVERIFY(archived.first().endsWith(QStringLiteral(" NV310 23100417.TSR")));
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOTS")) {
            w.resize(1400, 900);
            w.show();
            doc->parentWidget()->showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grab().save(qEnvironmentVariable("DV_SCREENSHOTS") + QStringLiteral("/download.png"));
        }
    }
};

QTEST_MAIN(TestDownloadWindow)
#include "tst_downloadwindow.moc"
