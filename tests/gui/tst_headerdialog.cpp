// The report header dialog as a user meets it, offscreen: limits, fit checks while typing and on
// OK, defaults, Cancel, the logo and the document's modified flag.
#include "GuiTestSupport.h"
#include "core/document/Document.h"
#include "core/reports/ReportHeader.h"
#include "gui/reports/HeaderDialog.h"
#include "print/LightReport.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace dv;

namespace {

// Holds one offscreen dialog with what it needs. Members are built in declaration order, so the
// program folder exists before the context is made from it, and the context and message recorder
// exist before the dialog that uses them. They are destroyed in reverse, so the dialog goes first.
struct Setup
{
    // The context comes from the program folder, and the dialog takes the context by reference.
    // That is why ctx must stay declared after pf and before dialog.
    Setup() : ctx(dvtest::makeContext(pf)), dialog(*ctx)
    {
        // Showing the dialog makes its child widgets report isVisible(). editLimits relies on this
        // to tell offered fields from hidden ones.
        dialog.show();
    }
    // Finds a line edit by object name. It returns null when no child has that name, and only
    // editLimits checks for this before using the result.
    QLineEdit *edit(const char *name) { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // The comments memo is the plain-text edit named memComments.
    QPlainTextEdit *comments() { return dialog.findChild<QPlainTextEdit *>(QStringLiteral("memComments")); }

    dvtest::ProgramFolder pf;
    std::unique_ptr<AppContext> ctx;
    dvtest::MessageRecorder messages;
    HeaderDialog dialog;
};

// A comment line as wide as the report allows while typing, in characters of the report font.
int charsThatFit(double share)
{
    // Grows a run of 'M' one character at a time for as long as the summary band accepts the
    // longer string at the given share. The result is the longest such run, or 0 if even one 'M'
    // does not fit.
    QString s;
    while (lightReportFits(LightBand::Summary, s + u'M', share))
        s += u'M';
    return int(s.size());
}

} // namespace

class TestHeaderDialog : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs an edit's object name with the text length that edit accepts: 36 for the
    // first lines and 45 for the second.
    void editLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("max");
        QTest::newRow("operator 1") << "edtOperator1" << 36;
        QTest::newRow("operator 2") << "edtOperator2" << 45;
        QTest::newRow("test site 1") << "edtTestSite1" << 36;
        QTest::newRow("test site 2") << "edtTestSite2" << 45;
    }
    // Types 60 characters, more than either cap, so the stored text length shows the edit's own
    // limit. For example, edtOperator2 keeps 45 of the 60.
    void editLimits()
    {
        QFETCH(QString, name);
        QFETCH(int, max);
        Setup s;
        QLineEdit *e = s.edit(name.toLatin1().constData());
        QVERIFY(e && e->isVisible());
        QTest::keyClicks(e, QString(60, u'x'));
        QCOMPARE(e->text().size(), max);
        // The third lines are not offered in this edition.
        QVERIFY(!s.edit("edtOperator3")->isVisible());
        QVERIFY(!s.edit("edtTestSite3")->isVisible());
    }

    // With no document, prepare fills the header texts from the last-used settings and leaves the
    // instrument fields (type and serial number) empty.
    void noDocumentShowsLastUsedTexts()
    {
        Setup s;
        ReportHeaderTexts last;
        last[HeaderText::Operator1] = QStringLiteral("Last operator");
        last[HeaderText::Footer] = QStringLiteral("Last footer");
        // Written to the settings before prepare so that prepare has something to read.
        saveLastUsedHeader(s.ctx->settings(), last);
        s.dialog.prepare(nullptr);
        QCOMPARE(s.edit("edtOperator1")->text(), QStringLiteral("Last operator"));
        QCOMPARE(s.edit("edtFooter")->text(), QStringLiteral("Last footer"));
        QCOMPARE(s.edit("edtType")->text(), QString());
        QCOMPARE(s.edit("edtSerNo")->text(), QString());
    }

    // A document's header texts, instrument name and serial number, and comments are shown as they
    // are. Each comment becomes one memo line, and the report date starts at today.
    void documentTextsAndInstrument()
    {
        Setup s;
        Document doc;
        doc.header[0] = QStringLiteral("Op");
        // The header array is indexed by the DocHeader value minus one, so Footer lands at Footer
        // - 1.
        doc.header[DocHeader::Footer - 1] = QStringLiteral("Foot");
        doc.reportComments = {QStringLiteral("one"), QStringLiteral("two")};
        doc.instrumentField(DocInstrument::Name) = QStringLiteral("NV 310");
        doc.instrumentField(DocInstrument::SerialNumber) = QStringLiteral("12345678");
        s.dialog.prepare(&doc);
        QCOMPARE(s.edit("edtOperator1")->text(), QStringLiteral("Op"));
        QCOMPARE(s.edit("edtFooter")->text(), QStringLiteral("Foot"));
        QCOMPARE(s.edit("edtType")->text(), QStringLiteral("NV 310"));
        QCOMPARE(s.edit("edtSerNo")->text(), QStringLiteral("12345678"));
        QCOMPARE(s.comments()->toPlainText(), QStringLiteral("one\ntwo"));
        QCOMPARE(s.dialog.reportDate(), QDate::currentDate());
    }

    void fourteenCommentLinesAndNoMore()
    {
        Setup s;
        Document doc;
        s.dialog.prepare(&doc);
        QPlainTextEdit *memo = s.comments();
        memo->setFocus();
        for (int i = 1; i <= 14; ++i) {
            QTest::keyClicks(memo, QStringLiteral("line %1").arg(i));
            if (i < 14)
                QTest::keyClick(memo, Qt::Key_Return);
        }
        QCOMPARE(commentLines(memo->toPlainText()).size(), 14);
        QCOMPARE(s.dialog.beepCount(), 0);
        QTest::keyClick(memo, Qt::Key_Return); // a fifteenth line
        QCOMPARE(commentLines(memo->toPlainText()).size(), 14);
        QCOMPARE(s.dialog.beepCount(), 1);
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral("line 14")));
    }

    void commentLineWiderThanThePageIsRefused()
    {
        Setup s;
        Document doc;
        s.dialog.prepare(&doc);
        QPlainTextEdit *memo = s.comments();
        // Uses the same fit test and typing share as the dialog, so fit is exactly the widest line
        // allowed. Requiring more than 40 keeps the test from passing on a trivially narrow width.
        const int fit = charsThatFit(HeaderLimits::kCommentWhileTyping);
        QVERIFY(fit > 40);
        QTest::keyClicks(memo, QString(fit, u'M'));
        QCOMPARE(s.dialog.beepCount(), 0);
        // Both extra characters are refused one by one, so the beep count goes from 0 to 2 and the
        // memo keeps exactly fit characters.
        QTest::keyClicks(memo, QStringLiteral("MM"));
        QCOMPARE(memo->toPlainText(), QString(fit, u'M'));
        QCOMPARE(s.dialog.beepCount(), 2);
        QCOMPARE(memo->textCursor().position(), fit); // the caret stays where it was
    }

    void footerIsCutWhileTyping()
    {
        Setup s;
        Document doc;
        s.dialog.prepare(&doc);
        QLineEdit *footer = s.edit("edtFooter");
        // 200 wide characters overflow the footer. The dialog keeps the longest prefix that fits,
        // so the text fits while one more 'W' would not, and the caret sits at the end.
        QTest::keyClicks(footer, QString(200, u'W'));
        QVERIFY(s.dialog.beepCount() > 0);
        QVERIFY(lightReportFits(LightBand::Footer, footer->text(), HeaderLimits::kFooterWhileTyping));
        QVERIFY(!lightReportFits(LightBand::Footer, footer->text() + u'W', HeaderLimits::kFooterWhileTyping));
        QCOMPARE(footer->cursorPosition(), footer->text().size());
        QVERIFY(doc.modified); // editing the footer of an open document marks it
    }

    // OK accepts the dialog, copies the header slots and comments into the document, marks it
    // modified, and stores the header texts in the settings under their field keys. No message is
    // shown.
    void okCopiesIntoTheDocumentAndTheSettings()
    {
        Setup s;
        Document doc;
        s.dialog.prepare(&doc);
        QTest::keyClicks(s.edit("edtOperator1"), QStringLiteral("Anna"));
        QTest::keyClicks(s.edit("edtTestSite2"), QStringLiteral("Hall 2"));
        QTest::keyClicks(s.comments(), QStringLiteral("checked"));
        s.dialog.confirm();
        QCOMPARE(s.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(doc.header[DocHeader::Operator1 - 1], QStringLiteral("Anna"));
        QCOMPARE(doc.header[DocHeader::Site2 - 1], QStringLiteral("Hall 2"));
        QCOMPARE(doc.reportComments, QStringList{QStringLiteral("checked")});
        QVERIFY(doc.modified);
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("Operator1")), QStringLiteral("Anna"));
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("TestSite2")), QStringLiteral("Hall 2"));
        QVERIFY(s.messages.texts.isEmpty());
    }

    // Confirming texts identical to the document's leaves the modified flag untouched.
    void okWithoutEditsLeavesTheDocumentUnmodified()
    {
        Setup s;
        Document doc;
        doc.header[0] = QStringLiteral("Op");
        s.dialog.prepare(&doc);
        s.dialog.confirm();
        QVERIFY(!doc.modified);
    }

    // A too-long footer, a too-long comment, or both each map to their own message key.
    void tooLongTextsFromTheDocumentAreReported_data()
    {
        QTest::addColumn<bool>("longFooter");
        QTest::addColumn<bool>("longComment");
        QTest::addColumn<QString>("key");
        QTest::newRow("footer") << true << false << "msgFooterLong_35";
        QTest::newRow("comments") << false << true << "msgComentLong_35";
        QTest::newRow("both") << true << true << "msgFotComLong_35";
    }
    void tooLongTextsFromTheDocumentAreReported()
    {
        QFETCH(bool, longFooter);
        QFETCH(bool, longComment);
        QFETCH(QString, key);
        Setup s;
        Document doc;
        doc.header[DocHeader::Operator1 - 1] = QStringLiteral("Op");
        if (longFooter)
            doc.header[DocHeader::Footer - 1] = QString(120, u'W');
        if (longComment)
            doc.reportComments = {QStringLiteral("fine"), QString(120, u'W')};
        s.dialog.prepare(&doc);
        s.dialog.confirm();
        // Exactly one message is shown, and it is the context's text for the row's key.
        QCOMPARE(s.messages.texts, QStringList{s.ctx->text(key)});
        // When OK is refused, nothing is stored: Operator1 never reaches the settings.
        QVERIFY(!s.ctx->settings().contains(QStringLiteral("Operator1"))); // nothing stored
    }

    // Cancel leaves the document as it was. Preparing again shows its original operator and its
    // empty comments, not the typed draft.
    void cancelRestoresTheDocumentsTexts()
    {
        Setup s;
        Document doc;
        doc.header[0] = QStringLiteral("Op");
        s.dialog.prepare(&doc);
        QTest::keyClicks(s.edit("edtOperator1"), QStringLiteral(" changed"));
        QTest::keyClicks(s.comments(), QStringLiteral("draft"));
        s.dialog.cancel();
        QCOMPARE(doc.header[0], QStringLiteral("Op"));
        s.dialog.prepare(&doc);
        QCOMPARE(s.edit("edtOperator1")->text(), QStringLiteral("Op"));
        QCOMPARE(s.comments()->toPlainText(), QString());
    }

    // Defaults are kept apart from the last-used texts. saveDefaults stores each header field
    // under its key with a "Def" suffix, and loadDefaults puts them back and clears the comments.
    void defaults()
    {
        Setup s;
        Document doc;
        doc.header[0] = QStringLiteral("Op");
        doc.reportComments = {QStringLiteral("c")};
        s.dialog.prepare(&doc);
        // Nothing stored: the texts stay, the comments go.
        s.dialog.loadDefaults();
        QCOMPARE(s.edit("edtOperator1")->text(), QStringLiteral("Op"));
        QCOMPARE(s.comments()->toPlainText(), QString());
        s.edit("edtTestSite1")->setText(QStringLiteral("Default site"));
        s.dialog.saveDefaults();
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("TestSite1Def")), QStringLiteral("Default site"));
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("Operator1Def")), QStringLiteral("Op"));
        s.edit("edtTestSite1")->clear();
        s.dialog.loadDefaults();
        QCOMPARE(s.edit("edtTestSite1")->text(), QStringLiteral("Default site"));
    }

    // insertLogo loads the picture, stores its path under LogoImage, shows it in the imLogo label
    // and emits logoChanged. A file that is not a picture is rejected and leaves the previous
    // logo.
    void logo()
    {
        Setup s;
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString png = s.pf.file(QStringLiteral("logo.png"));
        QVERIFY(image.save(png));
        QSignalSpy changed(&s.dialog, &HeaderDialog::logoChanged);
        QVERIFY(s.dialog.insertLogo(png));
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("LogoImage")), png);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!s.dialog.findChild<QLabel *>(QStringLiteral("imLogo"))->pixmap().isNull());
        // The settings file exists but is not an image, so insertLogo returns false and logoPath
        // stays at the PNG.
        QVERIFY(!s.dialog.insertLogo(s.pf.settingsFile())); // not a picture: nothing changes
        QCOMPARE(s.dialog.logoPath(), png);
        // A new dialog (the next start) finds it again.
        HeaderDialog again(*s.ctx);
        QCOMPARE(again.logoPath(), png);
        QVERIFY(!again.logo().isNull());
        // clearLogo empties both the picture and the stored path.
        s.dialog.clearLogo();
        QVERIFY(s.dialog.logo().isNull());
        QCOMPARE(s.ctx->settings().readString(QStringLiteral("LogoImage")), QString());
        // A stored path whose file is gone is ignored.
        s.ctx->settings().writeString(QStringLiteral("LogoImage"), s.pf.file(QStringLiteral("gone.png")));
        HeaderDialog third(*s.ctx);
        QVERIFY(third.logo().isNull());
    }

    void screenshot()
    {
        // Under Xvfb, DV_SCREENSHOT_DIR gets a picture of the dialog to look at.
        const QString dir = qEnvironmentVariable("DV_SCREENSHOT_DIR");
        // Without the variable, this case is skipped rather than failed.
        if (dir.isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        Setup s;
        Document doc;
        // Seven header slots; the last two are left empty.
        doc.header = {QStringLiteral("Anna Berger"), QStringLiteral("Elektro Berger GmbH"), QStringLiteral("Wohnanlage Lindenhof"),
                      QStringLiteral("Haus B, Verteilung 1"), QStringLiteral("Prüfung nach DIN VDE 0100-600"), {}, {}};
        doc.reportComments = {QStringLiteral("Alle Stromkreise geprüft."), QStringLiteral("RCD Küche erneuert.")};
        doc.instrumentField(DocInstrument::Name) = QStringLiteral("NV 310");
        doc.instrumentField(DocInstrument::Model) = QStringLiteral("MI 3100");
        doc.instrumentField(DocInstrument::SerialNumber) = QStringLiteral("12345678");
        doc.instrumentField(DocInstrument::FirmData) = QStringLiteral("DORVANE");
        s.dialog.prepare(&doc);
        QTest::qWait(100); // for the picture only: lets the dialog's layout and painting settle
        // grab() renders the dialog into a pixmap, which is saved into the chosen folder.
        QVERIFY(s.dialog.grab().save(dir + QStringLiteral("/header-dialog.png")));
    }
};

// QTEST_MAIN supplies main, creates the application object and runs each private slot as a test
// case.
QTEST_MAIN(TestHeaderDialog)
#include "tst_headerdialog.moc"
