// The program's side of the inspection archive: two downloads of an installation the simulator
// ages in between show up in the item's history (a trend of two points with its limit) and in the
// comparison (the deterioration flagged); the archive folders are indexed in the background,
// skipping and listing a damaged file; the History command follows the selection; a renamed
// item is linked to its earlier name; a double click opens the document at the result; a shared
// server chosen in the Archive dialog, its state (offline with documents waiting) in the dialog
// and the status bar.
#include "MainWindowRig.h"
#include "PostgresServer.h"
#include "../core/archive/ArchiveFixtures.h"

#include "core/archive/ArchiveIndex.h"
#include "core/structure/StructureTree.h"
#include "core/table/TableExport.h"
#include "gui/archive/ArchiveFoldersDialog.h"
#include "gui/archive/ArchiveIndexer.h"
#include "gui/archive/CompareWindow.h"
#include "gui/archive/HistoryWindow.h"
#include "gui/link/InstrumentLink.h"
#include "gui/reports/ReportPreview.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRadioButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace dv;

namespace {

const QString kCircuit = QStringLiteral("House Lindenweg 5/Main board/F1 Lighting");

dvtest::FixtureDocument inspection(const QString &year, const QString &riso, const QString &z,
                                   const QString &circuit = QStringLiteral("F1 Lighting"))
{
    dvtest::FixtureDocument d;
    d.results << dvtest::FixtureResult{circuit, "D;13;12;" + year + ";10;00;00", {dvtest::isoLine(riso)}}
              << dvtest::FixtureResult{circuit, "D;13;12;" + year + ";10;02;00", {dvtest::loopLine(z, int(230 / z.toDouble()))}};
    return d;
}

// An item's row (its tip holds the whole path).
QTreeWidgetItem *rowOf(QTreeWidget *tree, const QString &path)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->toolTip(0) == path)
            return tree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *quantityRow(QTreeWidgetItem *item, const QString &name)
{
    for (int i = 0; item && i < item->childCount(); ++i)
        if (item->child(i)->toolTip(0) == name)
            return item->child(i);
    return nullptr;
}

} // namespace

class TestArchiveWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The index and the downloads archive belong to each test's program folder.
        qunsetenv("DORVANE_ARCHIVE_INDEX");
        qunsetenv("DORVANE_ARCHIVE_DIR");
    }

    void twoDownloadsOfAnAgingInstallation()
    {
        dvtest::MainWindowRig rig;
        QVERIFY2(rig.startSimulator({"--model", "NV310", "--age-per-download", "2"}), qPrintable(rig.simulatorProblem()));
        MainWindow &w = rig.window();
        rig.link().session().setTimeScale(0.3);
        rig.useBaud(5);
        QVERIFY(w.instrumentCommands().downloadResults());
        DocumentWindow *second = w.instrumentCommands().downloadResults();
        QVERIFY(second);
        QVERIFY(rig.messages.texts.isEmpty());
        // Both archive copies went into the index without anyone asking.
        QVERIFY(w.archiveIndexer()->waitUntilIdle(60000));

        const QString circuit = QStringLiteral("House Lindenweg 5/Main board/F1 Lighting ground floor");
        StructureNode *node = findItemByPath(second->structure().tree, circuit);
        QVERIFY(node && node->item.Name == u"F1 Lighting ground floor");
        second->selectNode(node);
        QAction *history = w.action(QStringLiteral("mmResultsHistory"));
        QVERIFY(history->isEnabled());
        history->trigger();
        HistoryWindow *h = w.historyWindow();
        QVERIFY(h->isVisible());
        QCOMPARE(h->itemPath(), circuit);
        QSet<QString> documents;
        for (const HistoryEntry &e : h->entries())
            documents.insert(e.documentPath);
        QCOMPARE(documents.size(), 2);
        QCOMPARE(h->table()->rowCount(), int(h->entries().size()));
        QVERIFY(h->quantityBox()->findData(QStringLiteral("ISO_Rln")) >= 0);
        h->chooseQuantity(QStringLiteral("ISO_Rln"));
        QVERIFY(h->trend());
        QCOMPARE(h->trend()->count(), 2);
        QVERIFY(h->trend()->at(0).x() < h->trend()->at(1).x());
        QVERIFY(h->trend()->at(1).y() < h->trend()->at(0).y()); // the insulation aged
        QVERIFY(h->limitLine());
        QCOMPARE(h->limitLine()->at(0).y(), h->limitLine()->at(1).y());

        // Compare with the older archive copy: it is the old side by its dates, whatever the order.
        const QString older = h->entries().first().documentPath;
        w.documentController().presetFileDialogAnswer(older);
        QAction *compare = w.action(QStringLiteral("mmFileCompare"));
        QVERIFY(compare->isEnabled());
        compare->trigger();
        CompareWindow *c = w.compareWindow();
        QVERIFY(c->isVisible());
        QCOMPARE(c->comparison().oldPath, older);
        QVERIFY(c->comparison().deterioratedCount() > 0);
        QTreeWidgetItem *row = rowOf(c->tree(), circuit);
        QVERIFY(row);
        // Below their one Object, items are named from the board down; the Object heads the summary.
        QCOMPARE(row->text(0), CompareWindow::deteriorationSign() + QStringLiteral(" Main board/F1 Lighting ground floor"));
        QVERIFY(c->findChild<QLabel *>(QStringLiteral("lblSummary"))->text().startsWith(QStringLiteral("House Lindenweg 5: ")));
        QTreeWidgetItem *iso = quantityRow(row, QStringLiteral("ISO_Rln"));
        QVERIFY(iso);
        QCOMPARE(iso->text(5), CompareWindow::deteriorationSign() + u' ' + rig.ctx->text("cmpRuleIsoHalved_40"));
        QCOMPARE(iso->foreground(5).color(), QColor(0xC0, 0x00, 0x00));
        c->swapSides();
        QCOMPARE(c->comparison().newPath, older);
        c->swapSides();

        // Export with the command line's formatters; the preview goes through the report engine.
        QString problem;
        QVERIFY2(c->exportTo(rig.folder.file(QStringLiteral("changes.csv")), &problem), qPrintable(problem));
        QVERIFY(dvtest::readAll(rig.folder.file(QStringLiteral("changes.csv"))).contains(",iso-halved"));
        QVERIFY(c->exportTo(rig.folder.file(QStringLiteral("changes.json")), &problem));
        QVERIFY(dvtest::readAll(rig.folder.file(QStringLiteral("changes.json"))).trimmed().startsWith('{'));
        QString previewTitle;
        setReportPreviewHook([&](const QString &title, const PageSetup &, const ReportBuilder &) { previewTitle = title; });
        c->preview();
        setReportPreviewHook(nullptr);
        QCOMPARE(previewTitle, rig.ctx->text("cmpTitle_40"));
    }

    void historyFollowsTheSelectionAndOpensResults()
    {
        QTemporaryDir dir;
        const QString older = dir.filePath(QStringLiteral("2022.TSR"));
        const QString newer = dir.filePath(QStringLiteral("2026.TSR"));
        QVERIFY(dvtest::writeDocument(older, inspection("2022", "400", "0.40")));
        // Renamed since: the same circuit under another name.
        QVERIFY(dvtest::writeDocument(newer, inspection("2026", "150", "0.55", QStringLiteral("F1 Lights hall"))));
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        w.resize(1200, 800);
        w.show();
        QAction *history = w.action(QStringLiteral("mmResultsHistory"));
        QVERIFY(!history->isEnabled());
        QVERIFY(!w.action(QStringLiteral("mmFileCompare"))->isEnabled());

        DocumentWindow *first = w.documentController().openDocument(older);
        QVERIFY(first);
        QVERIFY(w.action(QStringLiteral("mmFileCompare"))->isEnabled());
        first->selectNode(first->structure().tree.root());
        QVERIFY(!history->isEnabled()); // the root is no item
        first->selectNode(findItemByPath(first->structure().tree, kCircuit));
        QVERIFY(history->isEnabled());
        DocumentWindow *second = w.documentController().openDocument(newer);
        QVERIFY(second);
        second->selectNode(second->structure().tree.root());
        QVERIFY(!history->isEnabled());
        StructureNode *renamed = findItemByPath(second->structure().tree, QStringLiteral("House Lindenweg 5/Main board/F1 Lights hall"));
        // A result selected: the history is that of the circuit it belongs to.
        second->selectNode(renamed->child(0));
        QVERIFY(history->isEnabled());
        QVERIFY(w.archiveIndexer()->waitUntilIdle(30000));
        history->trigger();
        HistoryWindow *h = w.historyWindow();
        QCOMPARE(h->itemPath(), itemPath(renamed));
        QCOMPARE(h->entries().size(), 2);
        QVERIFY(h->sameItemCandidates().contains(kCircuit));
        QVERIFY(h->linkSameItem(kCircuit));
        QCOMPARE(h->entries().size(), 4);
        QCOMPARE(h->entries().first().itemPath, kCircuit);
        h->chooseQuantity(QStringLiteral("Z-LOOP_Z"));
        QCOMPARE(h->trend()->count(), 2);
        QVERIFY(!h->limitLine()); // the loop result has no limit of its own

        // A double click on the 2022 insulation row activates the open document at that result.
        const int docs = int(w.documents().size());
        h->table()->cellDoubleClicked(0, 0);
        QCOMPARE(int(w.documents().size()), docs);
        QCOMPARE(w.activeDocument(), first);
        QVERIFY(first->selectedNode());
        QCOMPARE(first->selectedNode()->item.ID, h->entries().first().nodeId);
        // A document not open is opened.
        w.mdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.documents().isEmpty());
        QTRY_VERIFY(!history->isEnabled());
        h->table()->cellDoubleClicked(int(h->entries().size()) - 1, 0);
        QVERIFY(w.activeDocument());
        QCOMPARE(QFileInfo(w.activeDocument()->documentPath()).fileName(), QStringLiteral("2026.TSR"));
        QCOMPARE(w.activeDocument()->selectedNode()->item.ID, h->entries().last().nodeId);
        QVERIFY(rig.messages.texts.isEmpty());
    }

    void foldersAreIndexedInTheBackground()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("docs/sub"));
        const QString docs = dir.filePath(QStringLiteral("docs"));
        for (int i = 0; i < 30; ++i)
            QVERIFY(dvtest::writeDocument(docs + QStringLiteral("/sub/%1.TSR").arg(1990 + i),
                                          inspection(QString::number(1990 + i), "300", "0.40")));
        QVERIFY(dvtest::writeFile(docs + QStringLiteral("/damaged.TSR"), "Version: 7\r\n$StructureItems%\r\nID: x1\r\nPID: -1\r\n"));
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        ArchiveFoldersDialog *d = w.archiveFoldersDialog();
        d->addFolder(docs);
        d->addFolder(docs + QStringLiteral("/")); // the same folder once
        QCOMPARE(d->folders(), QStringList{docs});
        QCOMPARE(archiveFolders(rig.ctx->settings()), QStringList{docs});

        // Cancelled at once: nothing more is read.
        d->indexNow();
        QVERIFY(d->isIndexing());
        d->cancelIndexing();
        QTRY_VERIFY_WITH_TIMEOUT(!d->isIndexing(), 30000);
        QVERIFY2(d->reportText().startsWith(rig.ctx->text("arcCancelled_30")), qPrintable(d->reportText()));

        // The scan returns at once; its progress reaches the window while it runs.
        QList<int> progress;
        int total = 0;
        connect(w.archiveIndexer(), &ArchiveIndexer::progress, this, [&](int, int done, int of) {
            progress << done;
            total = of;
        });
        d->indexNow();
        QVERIFY(d->isIndexing());
        QTRY_VERIFY_WITH_TIMEOUT(!d->isIndexing(), 60000);
        QVERIFY(progress.size() > 1);
        QCOMPARE(total, 31);
        QCOMPARE(progress.last(), 31);
        QCOMPARE(d->skippedList()->count(), 1);
        QCOMPARE(d->skippedList()->item(0)->data(Qt::UserRole).toString(),
                 QFileInfo(docs + QStringLiteral("/damaged.TSR")).absoluteFilePath());
        QVERIFY(d->reportText().contains(QStringLiteral("1"))); // one skipped
        QVERIFY(rig.messages.texts.isEmpty());
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOTS")) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            d->grab().save(qEnvironmentVariable("DV_SCREENSHOTS") + QStringLiteral("/archive-folders-after-scan.png"));
        }

        // A deleted document leaves the index at the next scan.
        LookupResultTexts texts(rig.ctx->texts());
        ArchiveIndex index(texts, [&](const char *k) { return rig.ctx->text(k); });
        QVERIFY(index.open(w.archiveIndexer()->indexFile()));
        QCOMPARE(index.search({}).size(), qsizetype(30));
        QVERIFY(QFile::remove(docs + QStringLiteral("/sub/1990.TSR")));
        d->indexNow();
        QTRY_VERIFY_WITH_TIMEOUT(!d->isIndexing(), 60000);
        QCOMPARE(index.search({}).size(), qsizetype(29));
        QCOMPARE(d->reportText(), rig.ctx->text("arcIndexReport_80").arg(0).arg(29).arg(1).arg(1));
    }

    void sharedServerChosenInTheDialog()
    {
        dvtest::PostgresServer server;
        QVERIFY2(server.running(), qPrintable(server.problem()));
        const QString db = server.createDatabase();
        QTemporaryDir dir;
        const QString docs = dir.filePath(QStringLiteral("docs"));
        QDir().mkpath(docs);
        QVERIFY(dvtest::writeDocument(docs + QStringLiteral("/2022.TSR"), inspection("2022", "400", "0.40")));
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(!w.findChild<QStatusBar *>()); // no status bar for an archive on this computer
        ArchiveFoldersDialog *d = w.archiveFoldersDialog();
        QCOMPARE(d->stateText(), rig.ctx->text("arcStateLocal_40"));

        // Incomplete fields are refused; complete ones are stored and connected to.
        d->findChild<QRadioButton *>(QStringLiteral("rbArchiveShared"))->setChecked(true);
        QVERIFY(!d->useArchive());
        QCOMPARE(d->stateText(), rig.ctx->text("arcServerIncomplete_60"));
        d->findChild<QLineEdit *>(QStringLiteral("edArchiveHost"))->setText(server.socketFolder());
        d->findChild<QSpinBox *>(QStringLiteral("sbArchivePort"))->setValue(server.port());
        d->findChild<QLineEdit *>(QStringLiteral("edArchiveDatabase"))->setText(db);
        d->findChild<QLineEdit *>(QStringLiteral("edArchiveUser"))->setText(dvtest::PostgresServer::superuser());
        QVERIFY(d->useArchive());
        ArchiveLocation stored;
        QVERIFY(archiveServer(rig.ctx->settings(), &stored));
        QCOMPARE(stored.text(), server.location(db));
        const QString shared = rig.ctx->text("arcStateShared_60").arg(server.location(db));
        QTRY_COMPARE_WITH_TIMEOUT(d->stateText(), shared, 30000);
        auto *bar = w.findChild<QLabel *>(QStringLiteral("lblArchiveStatus"));
        QVERIFY(bar);
        QCOMPARE(bar->text(), shared);

        d->addFolder(docs);
        d->indexNow();
        QTRY_VERIFY_WITH_TIMEOUT(!d->isIndexing(), 60000);
        QCOMPARE(d->reportText(), rig.ctx->text("arcIndexReport_80").arg(1).arg(0).arg(0).arg(0));

        // The server goes away: a download indexed meanwhile waits, and both places say so.
        QVERIFY(server.stop());
        QVERIFY(dvtest::writeDocument(docs + QStringLiteral("/2024.TSR"), inspection("2024", "180", "0.50")));
        w.indexInBackground(docs + QStringLiteral("/2024.TSR"));
        const QString offline = rig.ctx->text("arcStateOffline_80").arg(1);
        QTRY_COMPARE_WITH_TIMEOUT(d->stateText(), offline, 30000);
        QCOMPARE(bar->text(), offline);

        // Back again: "Use" connects at once and sends the queue.
        QVERIFY(server.start());
        QVERIFY(d->useArchive());
        QTRY_COMPARE_WITH_TIMEOUT(d->stateText(), shared, 30000);
        LookupResultTexts texts(rig.ctx->texts());
        ArchiveIndex index(texts, [&](const char *k) { return rig.ctx->text(k); });
        QVERIFY(index.open(stored, dir.filePath(QStringLiteral("check.sqlite"))));
        QCOMPARE(index.search({}).size(), qsizetype(2));
        QVERIFY(rig.messages.texts.isEmpty());
    }
};

QTEST_MAIN(TestArchiveWindows)
#include "tst_archivewindows.moc"
