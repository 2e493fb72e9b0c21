// The Structure Names and Installation Names dialogs as a user meets them, offscreen.
#include "GuiTestSupport.h"
#include "core/names/StructureNames.h"
#include "core/structure/ItemType.h"
#include "gui/names/InstallationNamesDialog.h"
#include "gui/names/StructNamesDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace dv;

namespace {

// The same file name is used to copy the built list into the program folder and to read that copy
// back.
const QString kNames = QStringLiteral("StructureNames.ini");

// A first start (German) with the shipped lists, settled as the program does at start-up.
struct NamesSetup
{
    NamesSetup()
    {
        // The shipped file is copied before the context is made, so the context and StructureNames
        // find it in the program folder. The ensure calls run before the loads, as at start-up.
        QFile::copy(dvtest::builtFile(kNames), pf.file(kNames));
        ctx = dvtest::makeContext(pf);
        names = std::make_unique<StructureNames>(*ctx);
        names->ensureDefaultNames();
        names->ensureCurrentNames();
        names->loadNameLists();
        names->loadCurrentNames();
    }
    // The file is read as raw bytes, so comparisons see its exact content, "\r\n" line endings
    // included.
    QByteArray file() const { return dvtest::readAll(pf.file(kNames)); }
    // Members are destroyed in reverse order of declaration. names goes before ctx, which it was
    // built from, and ctx before the folder.
    dvtest::ProgramFolder pf;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<StructureNames> names;
};

// Returns every item text of the box in index order.
QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void showActive(QWidget *w)
{
    w->show();
    // Activation is requested and awaited, so focus changes made by the tests reach the widgets
    // even offscreen.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Enters a box as a user does and types into it.
void typeInto(QComboBox *box, const QString &text)
{
    // MouseFocusReason imitates a click into the box. processEvents() delivers the focus change
    // before any typing, so the dialog has already taken the box as its active one.
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The old text is selected and deleted with a key press, so the dialog sees the clearing as an
    // edit.
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), text);
}

// Moves to a grid cell (which opens its editor) and types a new text.
void typeIntoCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    // Making the cell current opens its editor; processEvents() lets the editor appear and take
    // focus inside the viewport.
    grid->setCurrentCell(row, column);
    QApplication::processEvents();
    QWidget *editor = grid->viewport()->focusWidget();
    // If focus is still on the viewport itself, no editor opened and the slot fails here.
    QVERIFY(editor && editor != grid->viewport());
    auto *line = qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    // Selecting first makes the typed text replace the old cell text instead of being added to it.
    line->selectAll();
    QTest::keyClicks(line, text);
}

} // namespace

class TestNamesDialogs : public QObject
{
    Q_OBJECT
private slots:
    void structNamesShowsThisEditionsRows()
    {
        NamesSetup s;
        StructNamesDialog dlg(*s.ctx, *s.names);
        showActive(&dlg);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Strukturnamen"));
        QCOMPARE(dlg.pages()->count(), 1);
        QCOMPARE(dlg.pages()->tabText(0), QStringLiteral("Installation"));
        // Floor, Room and Table have no box at all in this edition.
        for (int type : {ItemType::Floor, ItemType::Room, ItemType::Table})
            QVERIFY(!dlg.nameBox(type));
        for (int type : StructureNames::nameTypes()) {
            QComboBox *box = dlg.nameBox(type);
            // Types this edition has no box for are skipped. Every remaining type must have a box
            // tagged with its type, showing its list and current name.
            if (!StructureNames::editionHasBox(type))
                continue;
            QVERIFY(box);
            QCOMPARE(box->property("tag").toInt(), type);
            // Inverter, Panel and String have boxes, but those boxes stay hidden.
            const bool shown = type != ItemType::Inverter && type != ItemType::Panel && type != ItemType::String;
            QCOMPARE(box->isVisible(), shown);
            QCOMPARE(itemsOf(box), s.names->nameList(type));
            QCOMPARE(box->currentText(), s.names->currentName(type));
        }
        // The Object row stands above the pages.
        QVERIFY(!dlg.pages()->isAncestorOf(dlg.nameBox(ItemType::Object)));
        QVERIFY(dlg.pages()->isAncestorOf(dlg.nameBox(ItemType::Earthing)));
        QStringList captions;
        for (QLabel *l : dlg.findChildren<QLabel *>())
            if (l->isVisible())
                captions << l->text();
        QVERIFY(captions.contains(QStringLiteral("SICHERUNG :")));
        QVERIFY(captions.contains(QStringLiteral("ANSCHL. HPA :")));
        // Exactly 11 captions are visible, two of which are pinned by their text.
        QCOMPARE(captions.size(), 11);
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            if (auto *b = qobject_cast<QPushButton *>(w))
                QVERIFY2(!b->text().contains(QStringLiteral("**")), qPrintable(b->objectName()));
        }
        // Add Name starts disabled and is only enabled once text not yet in the list is typed.
        QVERIFY(!dlg.addNameButton()->isEnabled());
        QCOMPARE(itemsOf(dlg.nameBox(ItemType::Fuse)).first(), QStringLiteral("SICHERUNG"));
    }

    void addNameEnablingAndInsertion()
    {
        NamesSetup s;
        StructNamesDialog dlg(*s.ctx, *s.names);
        showActive(&dlg);
        QComboBox *fuse = dlg.nameBox(ItemType::Fuse);
        const QStringList before = itemsOf(fuse);
        QVERIFY(before.size() >= 2);
        typeInto(fuse, QStringLiteral("FUSE"));
        QCOMPARE(dlg.activeBox(), fuse);
        QVERIFY(!dlg.addNameButton()->isEnabled()); // already in the list
        typeInto(fuse, QStringLiteral("fuse"));
        // "fuse" differs from "FUSE" only in case and is refused as well.
        QVERIFY(!dlg.addNameButton()->isEnabled()); // the file could not keep both
        typeInto(fuse, QStringLiteral("UV 1 KELLER"));
        QVERIFY(dlg.addNameButton()->isEnabled());
        typeInto(fuse, QStringLiteral("A=B"));
        QVERIFY(!dlg.addNameButton()->isEnabled()); // cannot be written as a list entry
        typeInto(fuse, QStringLiteral("SI 12345678901234"));
        // Worked example: "SI 12345678901234" has 17 characters and is cut to 13, "SI 1234567890".
        QCOMPARE(fuse->currentText(), QStringLiteral("SI 1234567890")); // 13 characters
        QVERIFY(dlg.addNameButton()->isEnabled());
        QTest::mouseClick(dlg.addNameButton(), Qt::LeftButton);
        // An added name goes to the top of the list, before the old entries, and becomes the
        // current text.
        QCOMPARE(itemsOf(fuse), QStringList{QStringLiteral("SI 1234567890")} + before);
        QCOMPARE(fuse->currentText(), QStringLiteral("SI 1234567890"));
        QVERIFY(!dlg.addNameButton()->isEnabled());
        // Entering another box makes it the one "Add Name" acts on, and disables the button.
        typeInto(fuse, QStringLiteral("NEU"));
        QVERIFY(dlg.addNameButton()->isEnabled());
        // Moving focus by Tab changes the active box just as a click does.
        dlg.nameBox(ItemType::RCD)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QCOMPARE(dlg.activeBox(), dlg.nameBox(ItemType::RCD));
        QVERIFY(!dlg.addNameButton()->isEnabled());
    }

    void defaultNamesSetsEveryBoxText()
    {
        NamesSetup s;
        StructNamesDialog dlg(*s.ctx, *s.names);
        showActive(&dlg);
        // A name is added to Block first, to show that Default Names sets the texts but leaves the
        // lists as they are.
        typeInto(dlg.nameBox(ItemType::Block), QStringLiteral("UV"));
        QTest::mouseClick(dlg.addNameButton(), Qt::LeftButton);
        const QStringList blocks = itemsOf(dlg.nameBox(ItemType::Block));
        QTest::mouseClick(dlg.defaultNamesButton(), Qt::LeftButton);
        for (int type : StructureNames::nameTypes()) {
            if (QComboBox *box = dlg.nameBox(type))
                QCOMPARE(box->currentText(), s.names->defaultName(type));
        }
        QCOMPARE(dlg.nameBox(ItemType::Block)->currentText(), QStringLiteral("VERTEILER"));
        QCOMPARE(itemsOf(dlg.nameBox(ItemType::Block)), blocks);
        QVERIFY(!dlg.addNameButton()->isEnabled());
    }

    void okStoresListsAndCurrentNames()
    {
        NamesSetup s;
        // The FLOR section has no box in this edition. Its entries are changed on disk before the
        // dialog opens, and the save must write them back untouched.
        const QByteArray flor = "[FLOR]\r\nEG=\r\nOG=\r\n";
        {
            QByteArray f = s.file();
            QVERIFY(f.contains("[FLOR]\r\nETAGE=\r\nFLOOR=\r\n"));
            f.replace("[FLOR]\r\nETAGE=\r\nFLOOR=\r\n", flor);
            QVERIFY(dvtest::writeFile(s.pf.file(kNames), f));
        }
        StructNamesDialog dlg(*s.ctx, *s.names);
        showActive(&dlg);
        typeInto(dlg.nameBox(ItemType::Fuse), QStringLiteral("F-"));
        QTest::mouseClick(dlg.addNameButton(), Qt::LeftButton);
        typeInto(dlg.nameBox(ItemType::RCD), QStringLiteral("FI"));
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        QVERIFY(s.file().contains(flor));
        StructureNames stored(*s.ctx);
        stored.loadNameLists();
        stored.loadCurrentNames();
        QCOMPARE(stored.nameList(ItemType::Fuse), (QStringList{"F-", "SICHERUNG", "FUSE"}));
        QCOMPARE(stored.currentName(ItemType::Fuse), QStringLiteral("F-"));
        // A name that was typed but not added becomes the stored current name, while its list
        // keeps only "RCD".
        QCOMPARE(stored.currentName(ItemType::RCD), QStringLiteral("FI")); // typed, not added
        QCOMPARE(stored.nameList(ItemType::RCD), QStringList{"RCD"});
        // Block was not touched, so its stored current name is unchanged.
        QCOMPARE(stored.currentName(ItemType::Block), QStringLiteral("Verteiler"));
        QCOMPARE(s.names->currentName(ItemType::RCD), QStringLiteral("FI"));
    }

    void cancelStoresNothingButKeepsTheTypedNamesUntilShownAgain()
    {
        NamesSetup s;
        const QByteArray fileBefore = s.file();
        StructNamesDialog dlg(*s.ctx, *s.names);
        showActive(&dlg);
        typeInto(dlg.nameBox(ItemType::Fuse), QStringLiteral("F-"));
        QTest::mouseClick(dlg.addNameButton(), Qt::LeftButton);
        typeInto(dlg.nameBox(ItemType::Block), QStringLiteral("UV"));
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));

        QCOMPARE(s.file(), fileBefore);
        // Cancel leaves the file and the settings as they were. The StructureNames object still
        // holds the typed name and the added entry until the dialog is shown again.
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("BLOCK")), QStringLiteral("Verteiler"));
        // New items take their base names from what was typed.
        QCOMPARE(s.names->currentName(ItemType::Block), QStringLiteral("UV"));
        QCOMPARE(s.names->nameList(ItemType::Fuse).first(), QStringLiteral("F-"));
        // Showing the dialog again reloads the stored lists and names.
        showActive(&dlg);
        QCOMPARE(dlg.nameBox(ItemType::Block)->currentText(), QStringLiteral("Verteiler"));
        QCOMPARE(itemsOf(dlg.nameBox(ItemType::Fuse)), (QStringList{"SICHERUNG", "FUSE"}));
        QCOMPARE(s.names->currentName(ItemType::Block), QStringLiteral("Verteiler"));
    }

    void failedSaveIsReported()
    {
        NamesSetup s;
        dvtest::MessageRecorder messages;
        StructNamesDialog dlg(*s.ctx, *s.names);
        showActive(&dlg);
        QFile::remove(s.pf.file(kNames));
        // A folder standing where the file should be makes the write fail. OK then raises exactly
        // one message, and the FUSE setting keeps its value.
        QDir().mkpath(s.pf.file(kNames)); // a folder in the file's place
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(s.ctx->text("msgNamesNotSaved_35")));
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("FUSE")), QStringLiteral("Sicherung"));
    }

    void installationGridShape()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        InstallationNamesDialog dlg(*ctx);
        showActive(&dlg);
        QTableWidget *grid = dlg.grid();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Installationsnamen"));
        QCOMPARE(grid->rowCount(), 25);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->columnWidth(1), 178);
        QCOMPARE(grid->columnWidth(2), 178);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Betriebsmittel"));
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("R\u00E4ume"));
        for (int r = 0; r < 25; ++r) {
            QCOMPARE(grid->item(r, 0)->text(), QString::number(r + 1));
            // Column 0 holds the row number and can be neither selected nor edited. Column 1 is
            // editable only in its first 22 rows, while column 2 is editable in all 25.
            QVERIFY(!(grid->item(r, 0)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEditable)));
            QCOMPARE(bool(grid->item(r, 1)->flags() & Qt::ItemIsEditable), r < 22);
            QCOMPARE(bool(grid->item(r, 1)->flags() & Qt::ItemIsSelectable), r < 22);
            QVERIFY(grid->item(r, 2)->flags() & Qt::ItemIsEditable);
        }
        // A first start shows the names of the language file.
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Steckdosen"));
        // Language keys count from 1 and settings keys from 0. Row index 18 shows "Location_19",
        // row index 3 shows "Location_4", but the settings keys are "Connect_0" and "Location_24".
        QCOMPARE(grid->item(18, 2)->text(), ctx->text("Location_19"));
        QCOMPARE(grid->item(19, 2)->text(), QString());
        // Every row is visible without scrolling.
        QVERIFY(grid->visualItemRect(grid->item(24, 2)).bottom() <= grid->viewport()->height());
    }

    void installationLoadOriginalsOkAndCancel()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        InstallationNamesDialog dlg(*ctx);
        showActive(&dlg);
        QTableWidget *grid = dlg.grid();
        typeIntoCell(grid, 0, 1, QStringLiteral("Wallbox"));
        // Row index 21 is row 22, the last row in which column 1 can be edited.
        typeIntoCell(grid, 21, 1, QStringLiteral("PV-Anlage"));
        typeIntoCell(grid, 24, 2, QStringLiteral("Carport"));
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(ctx->settings().readString(QStringLiteral("Connect_0")), QStringLiteral("Wallbox"));
        QCOMPARE(ctx->settings().readString(QStringLiteral("Connect_21")), QStringLiteral("PV-Anlage"));
        QCOMPARE(ctx->settings().readString(QStringLiteral("Location_24")), QStringLiteral("Carport"));
        QCOMPARE(dlg.names().connection(0), QStringLiteral("Wallbox"));

        // "Load Originals" puts back rows 1 to 19 and leaves rows 20 to 25 as they show.
        showActive(&dlg);
        // Row index 19 is row 20, outside the rows Load Originals puts back, so "Sauna" stays.
        typeIntoCell(grid, 19, 2, QStringLiteral("Sauna"));
        QTest::mouseClick(dlg.loadOriginalsButton(), Qt::LeftButton);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Steckdosen"));
        QCOMPARE(grid->item(19, 2)->text(), QStringLiteral("Sauna"));
        QCOMPARE(grid->item(21, 1)->text(), QStringLiteral("PV-Anlage"));
        QCOMPARE(grid->item(24, 2)->text(), QStringLiteral("Carport"));

        // Cancel brings back what is stored, also in an editor that is still open.
        typeIntoCell(grid, 3, 2, QStringLiteral("Kueche 2"));
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Wallbox"));
        QCOMPARE(grid->item(19, 2)->text(), QString());
        QCOMPARE(grid->item(3, 2)->text(), ctx->text("Location_4"));
        // "Sauna" was typed after OK was clicked, so nothing was ever stored for row index 19.
        QCOMPARE(ctx->settings().readString(QStringLiteral("Location_19")), QString());

        // A new dialog (the next start) finds the stored names.
        InstallationNamesDialog next(*ctx);
        QCOMPARE(next.grid()->item(0, 1)->text(), QStringLiteral("Wallbox"));
        QCOMPARE(next.names().location(24), QStringLiteral("Carport"));
    }
};

QTEST_MAIN(TestNamesDialogs)
#include "tst_namesdialogs.moc"
