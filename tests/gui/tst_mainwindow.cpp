// The main window as a user meets it on a first start: menus, toolbars, the model menu, new
// structures in document windows, the Window menu and leaving the program.
#include "GuiTestSupport.h"
#include "MainWindowRig.h"
#include "core/instrument/InstrumentTable.h"
#include "core/structure/ItemType.h"
#include "gui/link/ComPortDialog.h"
#include "gui/link/InstrumentLink.h"
#include "gui/shell/AboutDialog.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/PrinterCheck.h"
#include "gui/shell/QtTranslations.h"
#include "gui/structure/DocumentWindow.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace dv;

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // A fresh main window is checked in turn for its title, for entries that exist but are hidden,
    // for entries that are shown, for two hidden toolbars, for the tags on add buttons, for
    // missing-text markers and for the size of the text-code table.
    void everyEntryExistsAndOnlyThisEditionsAreShown()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        QCOMPARE(w.windowTitle(), QStringLiteral("DORVANE PC-Win NV 310"));
        // Hidden entries exist but are not shown.
        for (const char *hidden : {"mmFileImport", "mmFilePVAnalyse", "mmInstrPVModuls", "mmStructRedefineAll",
                                   "mmStructAddAllMainPrCond", "mmStrAddFloor", "mmStrAddCont_E_AN", "mmHelpIndex",
                                   "mmConfigOptions", "mmConfigToolbars", "tbnInverter", "tbnPVAnalyse", "KT1410"}) {
            // The existence check comes first, so an absent action fails with its name and the
            // next line never dereferences null.
            QVERIFY2(w.action(QString::fromLatin1(hidden)), hidden);
            QVERIFY2(!w.action(QString::fromLatin1(hidden))->isVisible(), hidden);
        }
        for (const char *shown : {"mmStrAddObject", "mmStrAddEarthing", "mmStructName", "mmStructInstall",
                                  "NV300B", "NV310", "AutoFind", "tbnMoveUpDn"})
            QVERIFY2(w.action(QString::fromLatin1(shown))->isVisible(), shown);
        QVERIFY(!w.toolBar("tbToolBarGen")->isVisible());
        QVERIFY(!w.toolBar("tbToolBar_AN")->isVisible());
        // Add buttons carry their type as tag.
        QCOMPARE(w.action("tbnConnection")->data().toInt(), ItemType::Connection);
        // The move button's tag is compared as a literal number, not through ItemType.
        QCOMPARE(w.action("tbnMoveUpDn")->data().toInt(), 209);
        // No text is missing from the language file, hidden entries included.
        for (QAction *a : w.findChildren<QAction *>()) {
            // "**" in a text or tooltip is what a missing language entry shows as. Every action is
            // scanned, hidden ones included, and the object name is reported on failure.
            QVERIFY2(!a->text().contains(QStringLiteral("**")), qPrintable(a->objectName()));
            QVERIFY2(!a->toolTip().contains(QStringLiteral("**")), qPrintable(a->objectName()));
        }
        QCOMPARE(w.textCodes().rowCount(), 601);
    }

    void showAllFunctionsRevealsWhatTheEditionHides()
    {
        dvtest::ProgramFolder pf;
        // The list of entries the switch reveals comes from the window class itself, so the test
        // follows any change to that list.
        const QStringList revealed = MainWindow::showAllFunctionsEntries();
        const QStringList neverShown{"mmStrAddObject_AN", "mmStructInst_AN", "mmStrAddFloor", "mmStrAddCont_E_AN"};
        {
            auto ctx = dvtest::makeContext(pf);
            MainWindow w(*ctx);
            w.documentController().newStructure();
            QAction *showAll = w.action("mmConfigShowAll");
            QVERIFY(showAll->isVisible() && showAll->isCheckable() && !showAll->isChecked());
            for (const QString &n : revealed)
                QVERIFY2(!w.action(n)->isVisible(), qPrintable(n));
            showAll->trigger();
            // Triggering the switch writes ShowAllFunctions to the settings immediately, not only
            // on exit.
            QVERIFY(ctx->settings().readBool("ShowAllFunctions"));
            for (const QString &n : revealed + QStringList{"mmFileShowTable", "tbnPVAnalyse", "mmConfigToolbars"})
                QVERIFY2(w.action(n)->isVisible(), qPrintable(n));
            for (const QString &n : neverShown)
                QVERIFY2(!w.action(n)->isVisible(), qPrintable(n));
            // Even with all functions shown, the two extra toolbars stay hidden.
            QVERIFY(w.toolBar("tbToolBar_AN")->isHidden());
            QVERIFY(w.toolBar("tbToolBarGen")->isHidden());
            // Every command the switch reveals is carried out by something.
            for (const QString &n : revealed)
                if (auto *c = qobject_cast<CommandAction *>(w.action(n)); c && !n.contains(u"Sep"))
                    QVERIFY2(c->isWired(), qPrintable(n));
            showAll->trigger();
            for (const QString &n : revealed)
                QVERIFY2(!w.action(n)->isVisible(), qPrintable(n));
            // A third trigger leaves the switch on. An odd number of toggles is what makes the
            // next start find it checked.
            showAll->trigger(); // on for the next start
        }
        // A new context and window over the same folder act as the next start. Revealed entries
        // are shown again, while never-shown ones such as mmStrAddFloor stay hidden.
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        QVERIFY(w.action("mmConfigShowAll")->isChecked());
        QVERIFY(w.action("mmFilePVAnalyse")->isVisible());
        QVERIFY(!w.action("mmStrAddFloor")->isVisible());
    }

    void theToolbarMenuOffersWhatTheEditionShows()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        w.show();
        // createPopupMenu() hands ownership of the menu to the caller, so unique_ptr deletes it at
        // the end of the slot.
        std::unique_ptr<QMenu> menu(w.createPopupMenu());
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        // The middle entry is compared with a literal and the other two with language texts. Every
        // entry is checked, so each of those toolbars starts out shown.
        QCOMPARE(texts, (QStringList{ctx->text("mmStandard_15"), QStringLiteral("Instalation"), ctx->text("mmReport_15")}));
        for (QAction *a : menu->actions())
            QVERIFY(a->isChecked());
    }

    void qtsOwnTextsFollowTheLanguage()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf); // a first start is German
        QObject owner;
        // The translators live as children of owner for the rest of the slot. If Qt's German
        // catalogues cannot be installed, the slot is skipped rather than failed.
        if (!installQtTranslations(*ctx, &owner))
            QSKIP("Qt's German translations are not installed");
        // NativeText uses the translated modifier name, so "Strg" proves Qt's own translations are
        // active.
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText), QStringLiteral("Strg+N"));
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The '&' mnemonic markers are stripped before comparing, since translations may place
        // them anywhere.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Ja"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Abbrechen"));
    }

    void longFileNamesAreShortenedInTheMenus()
    {
        dvtest::ProgramFolder pf;
        // Worked example: the folder part alone has 150 'x' characters. The menu entry must keep
        // the "end.TSR" ending, contain an ellipsis (U+2026) and stay under 100 characters.
        const QString longName = QStringLiteral("/home/electrician/plants/") + QString(150, u'x') + QStringLiteral("/end.TSR");
        {
            SettingsStore s("P", pf.settingsFile());
            s.writeString("File_1", longName);
        }
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        // aboutToShow is emitted by hand because the recent entries are only refreshed then.
        // Without it the action would still carry its initial text.
        emit w.menu("mmFile")->aboutToShow();
        const QString text = w.action("mmFile_1")->text();
        QVERIFY(text.endsWith(QStringLiteral("end.TSR")));
        QVERIFY(text.contains(QChar(0x2026)));
        QVERIFY(text.size() < 100);
    }

    void modelMenuRemembersTheChoice()
    {
        dvtest::ProgramFolder pf;
        {
            auto ctx = dvtest::makeContext(pf);
            MainWindow w(*ctx);
            QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("AutoFind"));
            QCOMPARE(w.instrumentCommands().protocolVariant(), ProtocolVariant::Unknown);
            w.action("NV300B")->trigger();
            QCOMPARE(w.instrumentCommands().protocolVariant(), ProtocolVariant::Framed);
            // Choosing NV300B stores "NV300/300B", which is a stored form different from the
            // action's key.
            QCOMPARE(ctx->settings().readString("InstrModel"), QStringLiteral("NV300/300B"));
            w.action("NV310")->trigger();
            QCOMPARE(w.instrumentCommands().protocolVariant(), ProtocolVariant::NewLines);
            QCOMPARE(ctx->settings().readString("InstrModel"), QStringLiteral("NV310"));
        }
        {
            auto ctx = dvtest::makeContext(pf);
            MainWindow w(*ctx);
            QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("NV310"));
            QCOMPARE(w.instrumentCommands().protocolVariant(), ProtocolVariant::NewLines);
            w.action("AutoFind")->trigger();
            QCOMPARE(ctx->settings().readString("InstrModel"), QStringLiteral("AutoFind"));
            QCOMPARE(w.instrumentCommands().protocolVariant(), ProtocolVariant::Unknown);
            ctx->settings().writeString("InstrModel", "NV300B"); // a model key, not a stored value
        }
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        // Because "NV300B" is a key rather than a stored value, it is not recognised at start. The
        // model menu falls back to Auto Find.
        QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("AutoFind"));
    }

    void newStructuresAndTheWindowMenu()
    {
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        w.resize(1200, 800);
        w.show();
        DocumentWindow *a = w.documentController().newStructure();
        DocumentWindow *b = w.documentController().newStructure();
        // "[*]" is Qt's placeholder for the modified mark; it stays invisible while the document
        // is unmodified. New structures are numbered from 1 in the order they are created.
        QCOMPARE(a->parentWidget()->windowTitle(), QStringLiteral("Neue Struktur1[*]"));
        QCOMPARE(b->parentWidget()->windowTitle(), QStringLiteral("Neue Struktur2[*]"));
        // One product name and the active document in the frame's title.
        QCOMPARE(w.windowTitle(), QStringLiteral("DORVANE PC-Win NV 310 \u2014 Neue Struktur2"));
        // Maximised, the document window puts its own name into the frame's title: still once each.
        b->parentWidget()->showMaximized();
        // Counting the product name catches the case where maximising would put it into the title
        // twice.
        QCOMPARE(w.windowTitle().count(QStringLiteral("DORVANE")), 1);
        QVERIFY2(w.windowTitle().contains(QStringLiteral("Neue Struktur2")), qPrintable(w.windowTitle()));
        b->parentWidget()->showNormal();
        QCOMPARE(w.windowTitle(), QStringLiteral("DORVANE PC-Win NV 310 \u2014 Neue Struktur2"));
        for (DocumentWindow *d : {a, b}) {
            // Each new structure has a Root with exactly one child, an Object, and no file behind
            // it.
            const StructureNode *root = d->structure().tree.root();
            QVERIFY(root);
            QCOMPARE(root->item.Type, ItemType::Root);
            QCOMPARE(root->childCount(), 1);
            QCOMPARE(root->child(0)->item.Type, ItemType::Object);
            QVERIFY(!d->hasFile());
        }
        emit w.menu("mmWindow")->aboutToShow();
        // File_1 stays hidden here. The document list starts at File_2 with the active document,
        // checked, followed by the others.
        QVERIFY(!w.action("File_1")->isVisible());
        QCOMPARE(w.action("File_2")->text(), QStringLiteral("Neue Struktur2")); // the active one first
        QVERIFY(w.action("File_2")->isChecked());
        QCOMPARE(w.action("File_3")->text(), QStringLiteral("Neue Struktur1"));
        // Triggering a Window menu entry makes that document the active one.
        w.action("File_3")->trigger();
        QCOMPARE(w.activeDocument(), a);

        // Tiling: side by side, then one above the other.
        w.action("mmWindowTileVert")->trigger();
        QCOMPARE(a->parentWidget()->height(), b->parentWidget()->height());
        QVERIFY(a->parentWidget()->x() != b->parentWidget()->x());
        w.action("mmWindowTileHorz")->trigger();
        QCOMPARE(a->parentWidget()->width(), b->parentWidget()->width());
        QVERIFY(a->parentWidget()->y() != b->parentWidget()->y());

        // The PRO report commands need an Object; both documents have one. (Without a handler a
        // command stays off, so one stands in for the report window here.)
        connect(w.action("tbnCreateRep"), &QAction::triggered, &w, [] {});
        // Enablement is only recomputed here, so the connection above must come before this call
        // for the check to see it.
        w.updateMainControls();
        QVERIFY(w.action("tbnCreateRep")->isEnabled());

        // Thirteen documents: the Window menu lists twelve.
        for (int i = 0; i < 11; ++i)
            w.documentController().newStructure();
        emit w.menu("mmWindow")->aboutToShow();
        for (int i = 2; i <= 13; ++i)
            QVERIFY(w.action(QStringLiteral("File_%1").arg(i))->isVisible());
        QCOMPARE(w.documents().size(), 13);
    }

    // Ten documents in a small main window: each window's frame lies inside the workspace, the
    // cascade keeps its step and starts again at the top left; a reopened document too.
    void documentWindowsStayInsideTheWorkspace()
    {
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        w.resize(1024, 700);
        w.show();
        // Waiting for exposure gives the MDI area its final size before any subwindow is placed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *area = w.findChild<QMdiArea *>();
        QList<QPoint> corners;
        for (int i = 0; i < 10; ++i) {
            QWidget *sub = w.documentController().newStructure()->parentWidget();
            // A failure reports which window broke the rule and where its frame lay.
            QVERIFY2(area->viewport()->rect().contains(sub->geometry()),
                     qPrintable(QStringLiteral("window %1 at %2,%3").arg(i + 1).arg(sub->x()).arg(sub->y())));
            corners << sub->pos();
        }
        QCOMPARE(corners.first(), QPoint(0, 0));
        QVERIFY(corners.at(1).x() > 0); // still a cascade
        // Some window after the first is back at 0,0, so the cascade wraps instead of running off
        // the workspace.
        QVERIFY(corners.mid(1).contains(QPoint(0, 0))); // started again
        // A document opened after others were closed is placed by the same rule.
        const QString path = rig.folder.path() + QStringLiteral("/kept.TSR");
        DocumentWindow *last = w.documents().constLast();
        // The document is stored before its window is closed, so it can be reopened from that
        // path.
        QVERIFY(w.documentController().storeDocument(last, path));
        last->parentWidget()->close();
        // The document leaves the list only after the event loop runs, so the count is polled
        // until it reaches 9.
        QTRY_COMPARE(w.documents().size(), 9);
        QWidget *again = w.documentController().openDocument(path)->parentWidget();
        QVERIFY(area->viewport()->rect().contains(again->geometry()));
    }

    void theModifiedMarkLeavesTheTitleOnSave()
    {
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        w.show();
        DocumentWindow *d = w.documentController().newStructure();
        // Adding a Block under the Object marks the document modified, which puts "*" after its
        // name in the frame's title.
        d->selectNode(d->structure().tree.root()->child(0));
        d->addItem(ItemType::Block);
        QCOMPARE(w.windowTitle(), QStringLiteral("DORVANE PC-Win NV 310 \u2014 Neue Struktur1*"));
        QVERIFY(w.documentController().storeDocument(d, rig.folder.path() + QStringLiteral("/Pr\u00fcfung.TSR")));
        // After storing, the title shows the file name, umlaut kept, and the modified mark is
        // gone.
        QCOMPARE(w.windowTitle(), QStringLiteral("DORVANE PC-Win NV 310 \u2014 Pr\u00fcfung.TSR"));
    }

    void closingANewStructureAsksOnce()
    {
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        w.show();
        DocumentWindow *d = w.documentController().newStructure();
        // Cancel keeps the window.
        rig.messages.answers = {QMessageBox::Cancel};
        // close() returns false when the save question is cancelled, and the document stays open.
        QVERIFY(!d->parentWidget()->close());
        QCOMPARE(w.documents().size(), 1);
        // The question is the language text followed by the document's name in doubled single
        // quotes.
        QVERIFY(rig.messages.texts.last().startsWith(rig.ctx->text("msgWantSaveFile_50") + QStringLiteral("      ''Neue Struktur1''")));
        // No discards it without asking about changes.
        rig.messages.texts.clear();
        rig.messages.answers = {QMessageBox::No};
        d->setModified(true);
        QVERIFY(d->parentWidget()->close());
        // With No as the answer, one question is all there is, even though the document was marked
        // modified.
        QCOMPARE(rig.messages.texts.size(), 1);
        // The window is removed later in the event loop, so the count is polled.
        QTRY_COMPARE(w.documents().size(), 0);
    }

    void exitAsksOnceAndKeepsWhatTheUserKeeps()
    {
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        w.show();
        w.documentController().newStructure();
        w.documentController().newStructure();
        w.action("NV310")->trigger();
        // InstrModel is removed here so that a value found later can only have been written when
        // the program was left.
        rig.ctx->settings().remove("InstrModel");

        rig.messages.answers = {QMessageBox::No}; // "quit?" No
        QVERIFY(!w.close());
        QCOMPARE(w.documents().size(), 2);

        // Yes to quitting, then Cancel on the first document's save question, stops the close. No
        // setting is written while documents stay open.
        rig.messages.answers = {QMessageBox::Yes, QMessageBox::Cancel}; // quit, then keep the first document
        QVERIFY(!w.close());
        QCOMPARE(w.documents().size(), 2);
        QVERIFY(!rig.ctx->settings().contains("InstrModel")); // nothing stored while documents stay

        rig.messages.texts.clear();
        // One quit question plus one No for each of the two documents makes three messages. Only
        // then is the model stored.
        rig.messages.answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::No};
        QVERIFY(w.close());
        QCOMPARE(rig.messages.texts.size(), 3);
        QCOMPARE(rig.messages.texts.first(), rig.ctx->text("msgTerminate_35"));
        QCOMPARE(rig.ctx->settings().readString("InstrModel"), QStringLiteral("NV310"));
    }

    void recentFilesInTheFileMenu()
    {
        dvtest::ProgramFolder pf;
        {
            SettingsStore s("P", pf.settingsFile());
            s.writeString("File_1", "C:\\Users\\Electrician\\Plants\\Factory\\hall 3.TSR");
            s.writeString("File_2", "C:\\a.TSR");
        }
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        emit w.menu("mmFile")->aboutToShow();
        // The long path keeps just "...\" plus its last folder and file name, while the short path
        // is shown whole. Each entry is prefixed with "&" and its number as a mnemonic.
        QCOMPARE(w.action("mmFile_1")->text(), QStringLiteral("&1: ...\\Factory\\hall 3.TSR"));
        QCOMPARE(w.action("mmFile_2")->text(), QStringLiteral("&2: C:\\a.TSR"));
        QVERIFY(!w.action("mmFile_3")->isVisible());
        // The separator before the recent files shows because at least one recent entry exists.
        QVERIFY(w.action("mmFileSepRecent")->isVisible());
        // No document: the document commands are off.
        QVERIFY(!w.action("mmFileSave")->isEnabled());
        QVERIFY(!w.action("tbnSave")->isEnabled());
    }

    void aboutLinksReportFailure()
    {
        dvtest::MainWindowRig rig;
        MainWindow &w = rig.window();
        AboutDialog *about = w.aboutDialog();
        QCOMPARE(about->windowTitle(), rig.ctx->text("frmAbout_20"));
        QStringList opened;
        // The opener replaces the real one, so nothing is launched. Returning false makes the
        // dialog take its failure path.
        about->setUrlOpener([&opened](const QString &url) {
            opened << url;
            return false;
        });
        about->openLink(about->mailLabel(), QStringLiteral("mailto:") + QString::fromLatin1(AboutDialog::kSupportMail));
        QCOMPARE(opened, QStringList{QStringLiteral("mailto:support@dorvane.example")});
        // The failure text joins the link and an error code with "\r".
        QCOMPARE(rig.messages.texts, QStringList{QStringLiteral("Can not open mailto:support@dorvane.example\rError Code: 0")});
        // After the failed attempt the mail label carries the colour value #800000.
        QVERIFY(about->mailLabel()->text().contains(QStringLiteral("#800000")));
    }

    void autoFindFromTheMenuChecksTheModel()
    {
        // The demo: a simulated NV 310 offered on the command line, found by Auto Find.
        dvtest::MainWindowRig rig;
        QVERIFY2(rig.startSimulator({QStringLiteral("--model"), QStringLiteral("NV310")}), qPrintable(rig.simulatorProblem()));
        MainWindow &w = rig.window();
        // The time scale is set before autoFind() runs, so every probe uses it.
        rig.link().session().setTimeScale(0.2);
        ComPortDialog *dlg = w.instrumentCommands().comPortDialog();
        dlg->show();
        QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("AutoFind"));
        // A successful Auto Find selects the simulator's port. It switches the checked model from
        // AutoFind to NV310, sets the NewLines protocol and stores the model.
        QVERIFY(dlg->autoFind());
        QCOMPARE(dlg->selectedPort(), rig.simulatorPath());
        QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("NV310"));
        QCOMPARE(w.instrumentCommands().protocolVariant(), ProtocolVariant::NewLines);
        QCOMPARE(rig.ctx->settings().readString("InstrModel"), QStringLiteral("NV310"));
        QVERIFY(rig.messages.texts.last().contains(rig.simulatorPath())); // the success box names port and baud
    }

    void withoutPrintersTheProgramEnds()
    {
        dvtest::MessageRecorder messages;
        QVERIFY(checkPrinters(availablePrinters())); // the PDF output always counts
        // An empty printer list makes checkPrinters() return false and raises exactly one message.
        QVERIFY(!checkPrinters({}));
        QCOMPARE(messages.texts, QStringList{"No printer installed. Application will be terminated!"});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
