// The report engine: where bands land on pages, and that the pages reach a PDF.
#include "PdfPages.h"
#include "print/BandReport.h"

#include <QtTest>

using namespace dv;

namespace {

// A setup with round numbers: a body of 100 mm height from y = 10.
PageSetup testSetup()
{
    // The right-hand margin argument of 297 - 110 = 187 is the bottom margin, so on the 297 mm A4
    // page the body ends at y = 110.
    PageSetup s;
    s.margins = QMarginsF(10, 10, 10, 297 - 110);
    return s;
}

Band band(double h, bool startsPage = false)
{
    // Only the height and the forced break are set here; keepWithNext and paint keep their
    // defaults unless a test sets them afterwards.
    Band b;
    b.height = h;
    b.startsPage = startsPage;
    return b;
}

} // namespace

class TestBandReport : public QObject
{
    Q_OBJECT
private slots:
    void setupIsA4Portrait()
    {
        const PageSetup s;
        QCOMPARE(s.paperSize(), QSizeF(210, 297));
        // The default margins follow from this rectangle: 15 mm at each side (210 - 180 = 30) and
        // 10 mm at top and bottom (297 - 277 = 20).
        QCOMPARE(s.body(), QRectF(15, 10, 180, 277));
    }

    void pagination_data()
    {
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<QList<bool>>("breaks");
        QTest::addColumn<double>("summary");
        QTest::addColumn<QStringList>("expected"); // details, then the summary when set
        // Page header 10, title 20 (first page), column header 5, footers 5 + 5: the first
        // page has 55 mm for details (from y = 45 to 100), later pages 75 mm (from y = 25).
        QTest::newRow("fits") << QList<double>{20, 30} << QList<bool>{false, false} << 0.0
                              << QStringList{"1:45", "1:65"};
        // The 20 mm band ends at 65, and 65 + 36 = 101 passes the footers at 100, so the second
        // band opens page 2 at 25.
        QTest::newRow("overflow") << QList<double>{20, 36} << QList<bool>{false, false} << 0.0
                                  << QStringList{"1:45", "2:25"};
        // A band of height 0 takes no place and adds no entry, so the 30 mm band still lands at
        // 65.
        QTest::newRow("zero height left out") << QList<double>{20, 0, 30} << QList<bool>{false, false, false} << 0.0
                                              << QStringList{"1:45", "1:65"};
        // The first forced break falls at the top of page 1 already and makes no empty page; only
        // the second one starts a new page.
        QTest::newRow("forced break") << QList<double>{10, 10} << QList<bool>{true, true} << 0.0
                                      << QStringList{"1:45", "2:25"};
        // The 200 mm band exceeds even the 75 mm of later pages; it still gets page 2 to itself,
        // and the band after it goes to page 3.
        QTest::newRow("too tall for any page") << QList<double>{10, 200, 10} << QList<bool>{false, false, false} << 0.0
                                               << QStringList{"1:45", "2:25", "3:25"};
        // The heading would fit at 65 to 85, but with the next row it would reach 105, so both
        // move: heading at 25, row at 45.
        QTest::newRow("heading kept with its row") << QList<double>{20, 20, 20} << QList<bool>{false, false, false}
                                                   << 0.0 << QStringList{"1:45", "2:25", "2:45"};
        QTest::newRow("summary fits") << QList<double>{20} << QList<bool>{false} << 30.0
                                      << QStringList{"1:45", "1:65"};
        // The detail ends at 85, and 85 + 30 = 115 is past 100, so the summary starts page 2.
        QTest::newRow("summary moves on") << QList<double>{40} << QList<bool>{false} << 30.0
                                          << QStringList{"1:45", "2:25"};
        QTest::newRow("summary alone") << QList<double>{} << QList<bool>{} << 30.0 << QStringList{"1:45"};
    }
    void pagination()
    {
        QFETCH(QList<double>, heights);
        QFETCH(QList<bool>, breaks);
        QFETCH(double, summary);
        QFETCH(QStringList, expected);
        // A measuring canvas only lays out and draws nothing.
        ReportCanvas canvas = ReportCanvas::measuring();
        BandLayout layout(canvas, testSetup());
        layout.setPageHeader(band(10));
        layout.setTitle(band(20));
        layout.setColumnHeader(band(5));
        layout.addPageFooter(band(5));
        layout.addPageFooter(band(5));
        // 100 mm of body minus page header 10, title 20, column header 5 and footers 10 leaves 55;
        // without the title on later pages it is 75.
        QCOMPARE(layout.detailHeight(true), 55.0);
        QCOMPARE(layout.detailHeight(false), 75.0);
        for (qsizetype i = 0; i < heights.size(); ++i) {
            Band b = band(heights[i], breaks[i]);
            // In the "heading" case the second band is a heading: it fits at 65, but not with the next.
            b.keepWithNext = QByteArray(QTest::currentDataTag()).startsWith("heading") && i == 1;
            layout.addDetail(b);
        }
        if (summary > 0)
            layout.setSummary(band(summary));
        // Details and the summary are what lies between the column header and the footers.
        QStringList got;
        const auto pages = layout.paginate();
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const auto &pl : pages[p])
                if (pl.rect.top() >= (p == 0 ? 45 : 25) && pl.rect.top() < 100)
                    got << QStringLiteral("%1:%2").arg(p + 1).arg(pl.rect.top());
        QCOMPARE(got, expected);
    }

    void footersAtBottomOnEveryPage()
    {
        ReportCanvas canvas = ReportCanvas::measuring();
        BandLayout layout(canvas, testSetup());
        layout.setPageHeader(band(10));
        layout.addPageFooter(band(4));
        layout.addPageFooter(band(6));
        // The header ends at 20 and the footers start at 100, leaving 80 mm; two 60 mm details
        // never fit together, so each one gets a page.
        for (int i = 0; i < 3; ++i)
            layout.addDetail(band(60));
        const auto pages = layout.paginate();
        QCOMPARE(pages.size(), 3);
        for (const auto &page : pages) {
            QCOMPARE(page.first().rect.top(), 10.0);      // page header
            QCOMPARE(page.at(page.size() - 2).rect.top(), 100.0); // first footer
            QCOMPARE(page.last().rect.bottom(), 110.0);    // last footer ends at the margin
        }
    }

    void pdfHasPagesWithInk()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bands.pdf"));
        QList<int> numbers;
        // numbers is cleared on entry, so if the builder runs more than once, only the footer
        // paints of the last run are counted.
        const ReportBuilder build = [&](BandLayout &layout) {
            numbers.clear();
            const QFont font(QStringLiteral("Liberation Sans"), 12);
            const double h = layout.canvas().lineHeight(font) * 1.5;
            Band header;
            header.height = h;
            header.background = QColor(0xE0, 0xE0, 0xE0);
            header.paint = [font](const BandPaint &p) {
                p.canvas.drawText(p.rect, Qt::AlignCenter, QStringLiteral("Engine test"), font);
            };
            layout.setPageHeader(header);
            Band footer;
            footer.height = h;
            footer.paint = [font, &numbers](const BandPaint &p) {
                numbers << p.page;
                p.canvas.drawText(p.rect, Qt::AlignRight | Qt::AlignVCenter,
                                  QStringLiteral("%1 / %2").arg(p.page).arg(p.pageCount), font);
            };
            layout.addPageFooter(footer);
            // 120 rows of 1.5 lines each are meant to overflow one page; the test checks this
            // below.
            for (int i = 0; i < 120; ++i) {
                Band row;
                row.height = h;
                row.paint = [font, i](const BandPaint &p) {
                    p.canvas.drawText(p.rect.topLeft(), QStringLiteral("Row %1").arg(i + 1), font);
                    p.canvas.drawLine(p.rect.bottomLeft(), p.rect.bottomRight());
                };
                layout.addDetail(row);
            }
        };
        QString error;
        QVERIFY2(writeReportPdf(pdf, PageSetup(), build, QStringLiteral("test"), &error), qPrintable(error));
        const int pages = dvtest::pdfPageCount(pdf);
        QVERIFY(pages > 1);
        // The footer records its page once per paint, so this count shows it was painted on every
        // page.
        QCOMPARE(numbers.size(), pages);
        const QList<QImage> images = dvtest::pdfPages(pdf);
        QCOMPARE(images.size(), pages);
        // Each rendered page must be at least 0.5 % ink, so a page that came out blank fails.
        for (const QImage &img : images)
            QVERIFY(dvtest::inkShare(img) > 0.005);
    }

    void unwritablePathReportsAnError()
    {
        QString error;
        // The builder adds no bands; the failure must come only from the path, and it must be
        // reported through error.
        QVERIFY(!writeReportPdf(QStringLiteral("/nonexistent-folder/x.pdf"), PageSetup(),
                                [](BandLayout &) {}, {}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestBandReport)
#include "tst_bandreport.moc"
