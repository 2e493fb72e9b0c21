// The graph windows with a document that holds an insulation series, a step-voltage series and a
// PV curve: what each window draws, the table, the cursor read-outs, saving, and the main
// window's Draw Graph and Show Table. DV_SCREENSHOT_DIR keeps pictures of the windows.
#include "GuiTestSupport.h"
#include "PdfPages.h"
#include "charts/GraphPicture.h"
#include "core/document/DocumentReader.h"
#include "core/graphs/ItemGraphs.h"
#include "gui/graphs/MeasurementTableWindow.h"
#include "gui/graphs/PvGraphWindow.h"
#include "gui/graphs/TimeGraphWindow.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>
#include <QCategoryAxis>
#include <QImageReader>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

using namespace dv;

namespace {

// A decoder that gives no display lines for any result. Wrapped in a GraphingDecoder, it lets the
// fixture read the graph data without result text.
class NoLines : public ResultLineDecoder
{
public:
    QStringList displayLines(const QString &, int, bool *) override { return {}; }
};

// The items of the fixture by name, with their graph data.
struct Fixture
{
    // Read from graphs/graphs.TSR in the constructor. Fixture is a member of the test object, so
    // this happens before initTestCase.
    Document doc;
    // Points into doc's tree, so the pointers are valid only while doc lives unchanged. With
    // duplicate names, QHash::insert keeps the last item visited.
    QHash<QString, const TStructItemData *> items;
    Fixture()
    {
        ReadOptions options;
        // Every document read with these options gets a GraphingDecoder around NoLines.
        options.decoderFor = [](const Document &) { return std::make_unique<GraphingDecoder>(std::make_unique<NoLines>()); };
        readDocumentFile(dvtest::testData(QStringLiteral("graphs/graphs.TSR")), doc, options);
        doc.structure.tree.walk([this](StructureNode &n) { items.insert(n.item.Name, &n.item); });
    }
    // name must be an item of the fixture holding a time graph: items.value returns null for an
    // unknown name, and the result of timeGraphOf is dereferenced.
    const TGraphData &series(const char *name) const { return *timeGraphOf(*items.value(QString::fromLatin1(name))); }
    // Same rule as series, for the item named "PV curve" and its PV curve.
    const TGraphData_Solar &curve() const { return *pvCurveOf(*items.value(QStringLiteral("PV curve"))); }
};

// Does nothing unless DV_SCREENSHOT_DIR is set. QPixmap::save picks the format from the suffix of
// name.
void keepPicture(QWidget *w, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
        w->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + u'/' + name);
}

// Only the QLineSeries among the chart's series, kept in the chart's order.
QList<QLineSeries *> lineSeries(QChart *chart)
{
    QList<QLineSeries *> out;
    for (QAbstractSeries *s : chart->series())
        if (auto *l = qobject_cast<QLineSeries *>(s))
            out << l;
    return out;
}

// The chart's plot area in the panel's pixels.
QRectF plotInPanel(ChartPanel *panel)
{
    // The plot area is in chart coordinates. It is mapped to the scene, then to the view, then
    // into the panel, taking the bounding rectangle because a mapped rectangle is a polygon.
    QChart *chart = panel->chart();
    QChartView *view = panel->view();
    const QPolygonF scene = chart->mapToScene(chart->plotArea());
    const QPolygon inView = view->mapFromScene(scene);
    return QRectF(view->mapTo(panel, inView.boundingRect().topLeft()), QSizeF(inView.boundingRect().size()));
}

// Green curve pixels (the resistance line) above, below or right of the plot area, or with
// inside set, in it.
int greenOutsidePlot(const QImage &picture, const QRectF &plot, bool inside = false)
{
    // RGB32 gives pixel() a plain RGB value whatever format the picture arrived in.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    // Growing the plot by 3 pixels on each side keeps edge pixels of the curve's line from
    // counting as outside.
    const QRectF area = plot.adjusted(-3, -3, 3, 3);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // With inside false, pixels in the grown area or to its left are skipped. With inside
            // true, only pixels in the grown area count.
            if (inside != area.contains(x, y) || (!inside && x < area.left()))
                continue; // left of the plot stands the green axis title
            const QRgb c = img.pixel(x, y);
            // A pixel counts as green when its green channel is above 90 and red and blue are
            // below 90. So (0,128,0) counts, and grey (128,128,128) does not.
            if (qGreen(c) > 90 && qRed(c) < 90 && qBlue(c) < 90)
                ++n;
        }
    return n;
}

// Zooms the chart into the rectangle of values (time, resistance) given.
void zoomTo(QChart *chart, QLineSeries *series, QPointF from, QPointF to)
{
    // Converts value pairs to chart positions through the series' axes. Going from (100, 5) to
    // (300, 1.2), the higher resistance lies higher on screen, so normalized() is needed to get a
    // rectangle with positive size.
    const QPointF a = chart->mapToPosition(from, series);
    const QPointF b = chart->mapToPosition(to, series);
    chart->zoomIn(QRectF(a, b).normalized());
}

} // namespace

// One context and one fixture serve every test; each test builds its own window on them and checks
// what it draws, reads out or saves.
class TestGraphWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The context is made here, from m_pf. The fixture already exists as a member.
        m_ctx = dvtest::makeContext(m_pf);
        // Fails early if the fixture file gave no item named Insulation.
        QVERIFY(m_fixture.items.contains(QStringLiteral("Insulation")));
    }

    void insulationGraph()
    {
        TimeGraphWindow w(*m_ctx);
        w.drawTimeGraph(m_fixture.series("Insulation"), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), m_ctx->text("frmGraphCapt_25"));
        QCOMPARE(w.panel()->titleLabel()->text(), m_ctx->text("Funct_INSUL-RES"));
        QChart *chart = w.panel()->chart();
        QVERIFY(!chart->legend()->isVisible());
        // The insulation series has 41 resistance points and no voltage series, which is why the
        // legend is hidden.
        QCOMPARE(w.current().resistance->count(), 41);
        QVERIFY(!w.current().voltage);
        auto *left = qobject_cast<QLogValueAxis *>(chart->axes(Qt::Vertical).value(0));
        QVERIFY(left);
        QCOMPARE(left->titleText(), m_ctx->text("LeftAxis_15") + QStringLiteral("  [G Ohm]"));
        QCOMPARE(left->max(), 11.0); // 1.05 × 10 GOhm
        auto *time = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(time);
        QCOMPARE(time->categoriesLabels().first(), QStringLiteral("00:00:00"));
        QCOMPARE(time->categoriesLabels().last(), QStringLiteral("00:10:00"));
        QVERIFY(w.statusText(3).startsWith(m_ctx->text("MeasStart_35") + QStringLiteral("  13.12.2026")));
        w.showValuesAt(31);
        QCOMPARE(w.statusText(0), QStringLiteral(" T: 00:00:30"));
        QCOMPARE(w.statusText(1), QStringLiteral(" R: 1.8 GOhm"));
        QCOMPARE(w.statusText(2), QStringLiteral(" U: 1002 V"));
        keepPicture(&w, QStringLiteral("graph-insulation.png"));

        // Auto Range fits the left axis to the data. Restore Range brings back the maximum
        // computed first.
        w.action(QStringLiteral("gmAutoRange"))->trigger();
        left = qobject_cast<QLogValueAxis *>(w.panel()->chart()->axes(Qt::Vertical).value(0));
        QCOMPARE(left->max(), 5.0); // round(4.4 × 1.06)
        w.action(QStringLiteral("gmRestoreRange"))->trigger();
        left = qobject_cast<QLogValueAxis *>(w.panel()->chart()->axes(Qt::Vertical).value(0));
        QCOMPARE(left->max(), 11.0);
        for (QAction *a : w.findChildren<QAction *>())
            QVERIFY2(!a->text().contains(QStringLiteral("**")), qPrintable(a->objectName()));
    }

    void stepVoltageGraph()
    {
        TimeGraphWindow w(*m_ctx);
        w.drawTimeGraph(m_fixture.series("Step voltage"), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QChart *chart = w.panel()->chart();
        QCOMPARE(w.panel()->titleLabel()->text(), m_ctx->text("Funct_STEP-VOLT"));
        // Unlike insulation, the step-voltage graph has a voltage series, a legend and a second
        // vertical axis.
        QVERIFY(chart->legend()->isVisible());
        QVERIFY(w.current().voltage);
        QCOMPARE(w.current().voltage->count(), 61);
        QCOMPARE(chart->axes(Qt::Vertical).size(), 2);
        // The two overflowed samples and the one after them are drawn in red.
        int red = 0;
        // Adds up the points of every line series drawn with a red pen.
        for (QLineSeries *s : lineSeries(chart))
            if (s->pen().color() == QColor(Qt::red))
                red += s->count();
        QCOMPARE(red, 4);
        // At half the test time the over-range level is 0.6 of 5e10 Ω.
        QCOMPARE(w.current().plan.resistance[30].v, 30.0);
        keepPicture(&w, QStringLiteral("graph-stepvoltage.png"));
    }

    void savesPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("png") << "g.png" << QByteArray("\x89PNG");
        // The upper-case suffix checks that saveAs picks the format whatever the case of the
        // suffix.
        QTest::newRow("svg") << "g.SVG" << QByteArray("<?xml");
        QTest::newRow("pdf") << "g.pdf" << QByteArray("%PDF");
    }
    void savesPictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        TimeGraphWindow w(*m_ctx);
        w.drawTimeGraph(m_fixture.series("Insulation"), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        QString error;
        // On failure saveAs returns false and writes the reason to error.
        QVERIFY2(w.saveAs(dir.filePath(name), &error), qPrintable(error));
        QVERIFY(dvtest::readAll(dir.filePath(name)).startsWith(head));
        if (head.startsWith("\x89PNG")) {
            // Twice the chart's size, for sharp pictures on large screens.
            QCOMPARE(QImageReader(dir.filePath(name)).size(), w.panel()->size() * 2);
        }
    }

    // A zoomed graph saved as a drawing keeps its curves inside the plot, as the PNG does.
    void zoomedPicturesClipToThePlot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("svg") << "zoomed.svg";
        QTest::newRow("pdf") << "zoomed.pdf";
    }
    void zoomedPicturesClipToThePlot()
    {
        QFETCH(QString, name);
        TimeGraphWindow w(*m_ctx);
        w.drawTimeGraph(m_fixture.series("Insulation"), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QChart *chart = w.panel()->chart();
        // Zooms to 100–300 s and 1.2–5 on the resistance axis.
        zoomTo(chart, w.current().resistance, QPointF(100, 5), QPointF(300, 1.2));
        // Measured after the zoom, in the panel's pixels, the same frame the picture below uses.
        const QRectF plot = plotInPanel(w.panel());
        const int before = w.current().resistance->count();
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QString error;
        QVERIFY2(w.saveAs(path, &error), qPrintable(error));
        QCOMPARE(w.current().resistance->count(), before); // the window's curve is as it was
        // Sized like the panel so the plot rectangle's coordinates apply to it.
        QImage picture(w.panel()->size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (name.endsWith(u"svg")) {
            QSvgRenderer svg(path);
            QVERIFY(svg.isValid());
            QPainter p(&picture);
            svg.render(&p, QRectF(QPointF(0, 0), QSizeF(picture.size())));
        } else {
            // Rasterizes the PDF at 96 dpi. The single page is then scaled to the panel's size.
            const QList<QImage> pages = dvtest::pdfPages(path, 96);
            QCOMPARE(pages.size(), 1);
            picture = pages.first().scaled(picture.size());
        }
        QVERIFY(greenOutsidePlot(picture, plot, true) > 100); // the curve is drawn
        // Nothing green may lie above, below or right of the plot; the axis title to its left is
        // excluded.
        QCOMPARE(greenOutsidePlot(picture, plot), 0);
    }

    // At any zoom the time labels keep apart and every axis shows at least three values.
    void zoomedAxesStayReadable()
    {
        TimeGraphWindow w(*m_ctx);
        w.drawTimeGraph(m_fixture.series("Insulation"), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QChart *chart = w.panel()->chart();
        zoomTo(chart, w.current().resistance, QPointF(290, 5), QPointF(600, 2));
        auto *time = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        auto *left = qobject_cast<QLogValueAxis *>(chart->axes(Qt::Vertical).value(0));
        QVERIFY(time && left);
        // After zooming to 2–5, the left axis stays within 1.9–5.1.
        QVERIFY(left->min() >= 1.9 && left->max() <= 5.1);
        // Finds the x pixel of each time label inside the axis range and needs at least three,
        // each further apart than one label's width plus 2. It then counts the integer powers of
        // the log axis base between min and max. With base 2 on 1.9–5.1 that is floor(2.35) −
        // ceil(0.93) + 1 = 2, too few.
        auto check = [&] {
            QApplication::processEvents();
            const QRectF plot = chart->plotArea();
            QList<double> at;
            for (const QString &label : time->categoriesLabels()) {
                // A category label's end value is the time it marks.
                const double t = time->endValue(label);
                // The 1e-6 tolerance keeps labels lying exactly on the axis ends.
                if (t >= time->min() - 1e-6 && t <= time->max() + 1e-6)
                    at << plot.left() + (t - time->min()) / (time->max() - time->min()) * plot.width();
            }
            QVERIFY2(at.size() >= 3, qPrintable(QString::number(at.size())));
            const double labelWidth = QFontMetricsF(time->labelsFont()).horizontalAdvance(QStringLiteral("00:00:00"));
            for (qsizetype i = 1; i < at.size(); ++i)
                QVERIFY2(at[i] - at[i - 1] > labelWidth + 2, qPrintable(time->categoriesLabels().join(u' ')));
            const double b = left->base();
            // The 1e-9 margins keep an exact power at min or max from being lost to rounding.
            const int labels = int(std::floor(std::log(left->max()) / std::log(b) + 1e-9)
                                   - std::ceil(std::log(left->min()) / std::log(b) - 1e-9)) + 1;
            QVERIFY2(labels >= 3, qPrintable(QStringLiteral("%1 labels, base %2").arg(labels).arg(b)));
        };
        check();
        // Narrower still: a few seconds.
        zoomTo(chart, w.current().resistance, QPointF(400, 4), QPointF(401, 3));
        check();
        QVERIFY(time->max() - time->min() >= 3 - 1e-9);
        keepPicture(&w, QStringLiteral("graph-zoomed.png"));
    }

    void saveErrorsKeepTheOldFile()
    {
        TimeGraphWindow w(*m_ctx);
        w.drawTimeGraph(m_fixture.series("Insulation"), false);
        QTemporaryDir dir;
        QString error;
        // The .bmp suffix is refused, and no file is left behind.
        QVERIFY(!w.saveAs(dir.filePath(QStringLiteral("g.bmp")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("g.bmp"))));
        error.clear();
        // A missing folder makes the save fail with a reason.
        QVERIFY(!w.saveAs(dir.filePath(QStringLiteral("missing/g.png")), &error));
        QVERIFY(!error.isEmpty());
    }

    void measurementTable()
    {
        MeasurementTableWindow w(*m_ctx);
        w.fillMeasurementTable(m_fixture.series("Insulation"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), m_ctx->text("frmTableCapt_25"));
        QTableWidget *grid = w.grid();
        // 12 rows for the insulation series, the first at 00:00:15 and the last at 00:10:00.
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("    ") + m_ctx->text("LeftAxis_15"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("   1"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("    00:00:15"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("    1.51  GOhm"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("    1.001  kV"));
        QCOMPARE(grid->item(11, 1)->text(), QStringLiteral("    00:10:00"));
        // 675 pixels: 50 + 3 × 200 + 25.
        QCOMPARE(w.width(), 50 + 200 + 200 + 200 + 25);
        keepPicture(&w, QStringLiteral("table-insulation.png"));
    }

    void pvGraph()
    {
        PvGraphWindow w(*m_ctx);
        w.drawPvGraph(m_fixture.curve());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Both panels draw a measured and an STC series of 9 points each, with a legend.
        for (ChartPanel *p : {w.iuPanel(), w.puPanel()}) {
            const QList<QLineSeries *> series = lineSeries(p->chart());
            QCOMPARE(series.size(), 2);
            for (QLineSeries *s : series)
                QCOMPARE(s->count(), 9);
            QVERIFY(p->chart()->legend()->isVisible());
        }
        QCOMPARE(w.iuPanel()->titleLabel()->text(),
                 m_ctx->text("Funct_CURRENT") + " - " + m_ctx->text("Funct_VOLTAGE") + "  ( stc + meas )");
        auto *iuLeft = qobject_cast<QValueAxis *>(w.iuPanel()->chart()->axes(Qt::Vertical).value(0));
        QCOMPARE(iuLeft->max(), 10.0);
        auto *u = qobject_cast<QValueAxis *>(w.iuPanel()->chart()->axes(Qt::Horizontal).value(0));
        QCOMPARE(u->max(), 50.0);
        // Checks both charts, for the measured curve and the STC curve; with intact data no
        // corruption label shows.
        for (int c = 0; c < 2; ++c)
            for (bool stc : {false, true})
                QVERIFY(!w.corruptLabel(c, stc)->isVisible());
        // The cursor: values of the nearest measured point and its stc twin.
        w.trackValue(0, QPointF(19, 5));
        QCOMPARE(w.statusText(0, 0), QStringLiteral(" I_meas:  8.8 A"));
        QCOMPARE(w.statusText(0, 1), QStringLiteral(" U_meas:  20 V"));
        QCOMPARE(w.statusText(0, 4), QStringLiteral(" U_stc:  20.6 V"));
        keepPicture(&w, QStringLiteral("graph-pv-cursor.png"));
        // Left of the first point and outside the axes: no cursor, the labels reset.
        w.trackValue(0, QPointF(-1, 5));
        QCOMPARE(w.statusText(0, 0), QStringLiteral(" I_meas:  "));
        QCOMPARE(w.statusText(1, 0), QStringLiteral(" P_meas:  "));
        keepPicture(&w, QStringLiteral("graph-pv.png"));
        QTemporaryDir dir;
        QString error;
        // The panels are stacked in the saved picture at twice their size: the height is 2 × (IU
        // height + PU height).
        QVERIFY2(w.saveAs(dir.filePath(QStringLiteral("pv.png")), &error), qPrintable(error));
        const QSize size = QImageReader(dir.filePath(QStringLiteral("pv.png"))).size();
        QCOMPARE(size.height(), 2 * (w.iuPanel()->height() + w.puPanel()->height()));
    }

    void pvBrokenCurve()
    {
        // A copy, so the shared fixture stays intact for the other tests.
        TGraphData_Solar g = m_fixture.curve();
        // Point values are held as text; "1200" is put into point 3's measured voltage.
        g.Points[3].U_meas.value = QStringLiteral("1200");
        for (const char *q : {"U", "I", "P", "Ustc", "Istc", "Pstc"})
            PickPvAxisRange(g, QString::fromLatin1(q));
        PvGraphWindow w(*m_ctx);
        w.drawPvGraph(g);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel *label = w.corruptLabel(0, false);
        // The measured curve is flagged on both charts, the STC curve is not, and the second
        // series of the IU chart is drawn empty.
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Imeas or Umeas  ") + m_ctx->text("msgDataCorrupt_35"));
        QVERIFY(w.corruptLabel(1, false)->isVisible());
        QVERIFY(!w.corruptLabel(0, true)->isVisible());
        QCOMPARE(lineSeries(w.iuPanel()->chart()).at(1)->count(), 0);
        keepPicture(&w, QStringLiteral("graph-pv-broken.png"));
    }

    // Draw Graph and Show Table follow the selected item, as the main window enables them.
    void mainWindowCommands()
    {
        dvtest::MessageRecorder messages;
        // Built on the shared context, so it reads the same texts as the windows above.
        MainWindow main(*m_ctx);
        // As Show All Functions does: this edition hides the commands, and a hidden command is
        // disabled.
        for (const char *name : {"tbnGraph", "mmFileDrawGraph", "tbnTableGr", "mmFileShowTable"})
            main.action(QString::fromLatin1(name))->setVisible(true);
        DocumentWindow *doc = main.documentController().openDocument(dvtest::testData(QStringLiteral("graphs/graphs.TSR")));
        QVERIFY(doc);
        // Selects every node with that name, then refreshes the commands explicitly, since
        // enabling is computed in updateMainControls.
        auto select = [&](const char *name) {
            doc->structure().tree.walk([&](StructureNode &n) {
                if (n.item.Name == QLatin1String(name))
                    doc->selectNode(&n);
            });
            main.updateMainControls();
        };
        select("Insulation");
        QVERIFY(main.action(QStringLiteral("mmFileDrawGraph"))->isEnabled());
        QVERIFY(main.action(QStringLiteral("mmFileShowTable"))->isEnabled());
        main.action(QStringLiteral("tbnGraph"))->trigger();
        QVERIFY(main.reportCommands().timeGraphWindow()->isVisible());
        // Draw Graph shows the selected item's 41-point insulation series.
        QCOMPARE(main.reportCommands().timeGraphWindow()->current().resistance->count(), 41);
        main.reportCommands().timeGraphWindow()->close();
        main.action(QStringLiteral("mmFileShowTable"))->trigger();
        QVERIFY(main.reportCommands().measurementTableWindow()->isVisible());
        main.reportCommands().measurementTableWindow()->close();

        select("Step voltage");
        QVERIFY(main.action(QStringLiteral("tbnGraph"))->isEnabled());
        // The step-voltage item allows a graph but no table.
        QVERIFY(!main.action(QStringLiteral("tbnTableGr"))->isEnabled());

        select("PV curve");
        QVERIFY(main.action(QStringLiteral("mmFileDrawGraph"))->isEnabled());
        // The PV curve allows Draw Graph but not Show Table; Draw Graph opens the PV window.
        QVERIFY(!main.action(QStringLiteral("mmFileShowTable"))->isEnabled());
        main.action(QStringLiteral("mmFileDrawGraph"))->trigger();
        QVERIFY(main.reportCommands().pvGraphWindow()->isVisible());
        main.reportCommands().pvGraphWindow()->close();

        select("No curve");
        // An item without graph data leaves both commands off.
        QVERIFY(!main.action(QStringLiteral("mmFileDrawGraph"))->isEnabled());
        QVERIFY(!main.action(QStringLiteral("mmFileShowTable"))->isEnabled());
        // None of these steps raised a message.
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(u"|")));
    }

private:
    // Declared before m_ctx and m_fixture, so it is built before both of them.
    dvtest::ProgramFolder m_pf;
    std::unique_ptr<AppContext> m_ctx;
    Fixture m_fixture;
};

QTEST_MAIN(TestGraphWindows)
#include "tst_graphwindows.moc"
