// The report description "ExportForPDFPrint.txt", byte for byte, and reading it back.
#include "core/reports/PdfDescription.h"

#include <QtTest>

using namespace dv;

// The writer pdfDescriptionBytes, the reader parsePdfDescription and the check
// pdfDescriptionProblem are tested against each other: exact bytes for a known header, round trips
// for the header, the comments and table edge cases, and which byte sequences the check accepts.
class TestPdfDescription : public QObject
{
    Q_OBJECT
private:
    // Fills every header field; the umlauts, the ß and the © check that values are written as
    // UTF-8, and the empty TestSite2 checks that an empty value still gets its "key: " line.
    static PdfDescriptionHeader header(const QStringList &comments)
    {
        PdfDescriptionHeader h;
        h.titleCaption = "TEST REPORT";
        h.operatorCaption = "Operator:";
        h.operator1 = QString::fromUtf8("Jürgen Müller");
        h.operator2 = "Elektro GmbH";
        h.testSiteCaption = "Test site:";
        h.testSite1 = QString::fromUtf8("Straße 5");
        h.testSite2 = "";
        h.instrumentsCaption = "Instrument:";
        h.typeCaption = "Type:";
        h.typeValue = "NV 310";
        h.modelCaption = "Model:";
        h.modelValue = "MI 3100";
        h.serialCaption = "Serial No.:";
        h.serialValue = "12345678";
        h.producerCaption = "Producer:";
        h.producerValue = "DORVANE";
        h.dateCaption = "Date:";
        h.dateValue = "13.12.2026";
        h.commentCaption = "Comment:";
        h.comments = comments;
        h.footer = QString::fromUtf8("© Prüfdienst");
        h.pageCaption = "Page:";
        h.pageOfCaption = "Page %1 of %2";
        h.logoPath = "/logos/firm.png";
        return h;
    }

private slots:
    void bytesExactly()
    {
        // An empty first cell is written as a leading tab, as the third row shows.
        const QList<QStringList> rows{{"No.", "Results"},
                                      {"1 #EBA056", "Block / Fuse 1"},
                                      {"", "Z loop  0.45 Ohm"},
                                      {"2 #FFFFC8", "Block / Fuse 2      PASS"}};
        const QByteArray got = pdfDescriptionBytes(header({"first", QString::fromUtf8("zweite Zeile ä"), ""}), rows, true);
        // Header keys are matched byte for byte, spaces and underscores as given; comments become
        // Comment_value_1 onward right after the comment caption, an empty one included, then come
        // "===" and the tab-joined rows, with CRLF between rows but none after the last.
        const QByteArray expected =
            "Title_caption: TEST REPORT\r\n"
            "Operator_caption: Operator:\r\n"
            "Operator value_1: J\xC3\xBCrgen M\xC3\xBCller\r\n"
            "Operator value_2: Elektro GmbH\r\n"
            "TestSite_caption: Test site:\r\n"
            "TestSite value_1: Stra\xC3\x9F" "e 5\r\n"
            "TestSite_value_2: \r\n"
            "InstrumentsData_caption: Instrument:\r\n"
            "Type_caption: Type:\r\n"
            "Type_value: NV 310\r\n"
            "Model_caption: Model:\r\n"
            "Model_value: MI 3100\r\n"
            "SerialNo_caption: Serial No.:\r\n"
            "SerialNo_value: 12345678\r\n"
            "Producer_caption: Producer:\r\n"
            "Producer_value: DORVANE\r\n"
            "ReportCreatedOn_caption: Date:\r\n"
            "ReportCreatedOn_value: 13.12.2026\r\n"
            "Comment_caption: Comment:\r\n"
            "Comment_value_1: first\r\n"
            "Comment_value_2: zweite Zeile \xC3\xA4\r\n"
            "Comment_value_3: \r\n"
            "Footer_value: \xC2\xA9 Pr\xC3\xBC" "fdienst\r\n"
            "Page_caption: Page:\r\n"
            "PageOf_caption: Page %1 of %2\r\n"
            "Logo_value: /logos/firm.png\r\n"
            "===\r\n"
            "No.\tResults\r\n"
            "1 #EBA056\tBlock / Fuse 1\r\n"
            "\tZ loop  0.45 Ohm\r\n"
            "2 #FFFFC8\tBlock / Fuse 2      PASS";
        QCOMPARE(got, expected);
    }

    void noCommentsGiveOnlyTheCaption()
    {
        const QByteArray got = pdfDescriptionBytes(header({}), {{"No.", "Results"}}, true);
        // With no comments the footer line follows the comment caption directly.
        QVERIFY(got.contains("Comment_caption: Comment:\r\nFooter_value: "));
        QVERIFY(!got.contains("Comment_value_"));
        QVERIFY(got.endsWith("===\r\nNo.\tResults"));
    }

    void noResultShownGivesAnEmptyFile()
    {
        // The last argument false yields an empty file whatever header and rows are given, and the
        // check accepts that as no result shown.
        QVERIFY(pdfDescriptionBytes(header({"x"}), {{"No.", "Results"}}, false).isEmpty());
    }

    void readsBack()
    {
        const QList<QStringList> rows{{"No.", "Results"}, {"1 #F0D575", "Path"}, {"", "line"}};
        const PdfDescription d = parsePdfDescription(pdfDescriptionBytes(header({"a", "b"}), rows, true));
        QCOMPARE(d.value("Operator value_1"), QString::fromUtf8("Jürgen Müller"));
        QCOMPARE(d.value("TestSite_value_2"), QString());
        QCOMPARE(d.value("Page_caption"), QString("Page:"));
        QCOMPARE(d.comments, (QStringList{"a", "b"}));
        // Cells round-trip exactly, including the empty first cell of the last row.
        QCOMPARE(d.tableRows, rows);
    }

    // What a description holds reads back the same after the writer wrote it again, also at the
    // edges of the table (the fuzz target checks this for any accepted description).
    void tableEdgesReadBack_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("no rows") << QList<QStringList>{};
        // These two rows and "no rows" must give bytes the reader tells apart, since each must
        // come back as it went in.
        QTest::newRow("one empty row") << QList<QStringList>{{""}};
        QTest::newRow("empty last row") << QList<QStringList>{{"No.", "Results"}, {""}};
        // Each cell's CR sits just before a tab or the row's CRLF, so line splitting must leave it
        // in the cell for the rows to compare equal.
        QTest::newRow("carriage return in a cell") << QList<QStringList>{{"a\r", "b\r"}, {"c"}};
        // The last row has no line end, so here the CR is the file's last byte.
        QTest::newRow("carriage return ending the last row") << QList<QStringList>{{"a"}, {"c\r"}};
    }
    void tableEdgesReadBack()
    {
        QFETCH(QList<QStringList>, rows);
        const QByteArray bytes = pdfDescriptionBytes(header({}), rows, true);
        QVERIFY(pdfDescriptionProblem(bytes).isEmpty());
        QCOMPARE(parsePdfDescription(bytes).tableRows, rows);
    }

    void problems_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        // Empty bytes are accepted, matching the writer's output when no result is shown, and
        // LF-only line ends are accepted as well.
        QTest::newRow("empty: no result shown") << QByteArray() << true;
        QTest::newRow("ends at the separator") << QByteArray("Title_caption: T\r\n===") << true;
        QTest::newRow("line feeds only") << QByteArray("Title_caption: T\n===\nNo.") << true;
        QTest::newRow("no title line") << QByteArray("Page_caption: P\r\n===\r\n") << false;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFTitle_caption: T\r\n===\r\n") << false;
        // The explicit length of 24 keeps the NUL; a plain literal would end the array at it.
        QTest::newRow("NUL byte") << QByteArray("Title_caption: T\0\r\n===\r\n", 24) << false;
        QTest::newRow("Latin-1") << QByteArray("Title_caption: M\xFCller\r\n===\r\n") << false;
        // "==" is not the separator, so a file without a "===" line is refused.
        QTest::newRow("no separator") << QByteArray("Title_caption: T\r\n==\r\nNo.") << false;
    }
    void problems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QCOMPARE(pdfDescriptionProblem(bytes).isEmpty(), accepted);
    }

    void colourSuffix_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("group") << "12 #EBA056" << "12" << "#EBA056";
        QTest::newRow("other") << "3 #FFFFC8" << "3" << "#FFFFC8";
        QTest::newRow("none") << "3" << "3" << "";
        // Only a suffix shaped like those in the table rows splits off; "Z #1" stays whole with no
        // colour, so a "#" in ordinary text is not taken for one.
        QTest::newRow("text with hash") << "Z #1" << "Z #1" << "";
    }
    void colourSuffix()
    {
        QFETCH(QString, cell);
        const auto [text, colour] = splitColourSuffix(cell);
        QTEST(text, "text");
        QTEST(colour, "colour");
    }
};

QTEST_MAIN(TestPdfDescription)
#include "tst_pdfdescription.moc"
