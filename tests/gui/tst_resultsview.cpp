// The results table in a document window: the levels and "SUB Items" and their settings, copy
// through the Edit menu, File, Export against dorvane-cli export, and pictures of the table on
// screen and on a printed page (with DV_SCREENSHOT_DIR set).
#include "GuiTestSupport.h"
#include "core/structure/StructureTree.h"
#include "core/table/ClipBrdText.h"
#include "gui/results/ExportDialog.h"
#include "gui/results/ResultsGrid.h"
#include "gui/results/ResultsPanel.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"
#include "gui/structure/SettingsPanel.h"
#include "gui/structure/StructureTreeView.h"
#include "print/CellRenderer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace dv;

namespace {
const QString kFixture = QStringLiteral(DV_TEST_DATA "/table/families.TSR");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A paint device that keeps the texts drawn on it with their places, so a test can say where a
// word went without reading pixels.
class TextRecorder : public QPaintDevice
{
public:
    struct Piece
    {
        QString text;
        qreal left, right;
    };
    QList<Piece> pieces;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 4000;
        case PdmHeight: return 400;
        case PdmWidthMM: return 1058;
        case PdmHeightMM: return 106;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder &r) : m_r(r) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            m_r.pieces.append({item.text(), p.x(), p.x() + item.width()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder &m_r;
    };
    mutable Engine m_engine{*this};
};

StructureNode *find(DocumentWindow *d, const QString &name)
{
    const std::vector<StructureNode *> nodes = d->structure().tree.nodesInTreeOrder();
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const StructureNode *n) { return n->item.Name == name; });
    return it == nodes.end() ? nullptr : *it;
}
} // namespace

class TestResultsTable : public QObject
{
    Q_OBJECT
    // A program folder for the whole run; context, main window and message answers per test.
    dvtest::ProgramFolder m_pf;
    std::unique_ptr<dvtest::MessageRecorder> m_messages;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<MainWindow> m_main;

    DocumentWindow *open(int width = 1800)
    {
        m_main->resize(width, 1000);
        DocumentWindow *d = m_main->documentController().openDocument(kFixture);
        if (!d)
            return d;
        if (QWidget *sub = d->parentWidget()) {
            sub->showMaximized();
            // The panel lays inspection texts out once it has its size: the window fills the workspace.
            const QWidget *workspace = m_main->mdiArea()->viewport();
            if (!QTest::qWaitFor([&] { return sub->size() == workspace->size() && d->resultsPanel()->isVisible(); }))
                return nullptr; // the window never filled the workspace
        }
        d->resultsPanel()->rewrapInspections(); // not left to the timer on a busy machine
        return d;
    }

    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("DV_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            m_main->grab().save(dir + u'/' + name);
    }

private slots:
    void init()
    {
        m_messages = std::make_unique<dvtest::MessageRecorder>();
        m_ctx = dvtest::makeContext(m_pf);
        // Every test starts as a first start would: Full, with "SUB Items".
        m_ctx->settings().writeInt("FML_State", 0);
        m_ctx->settings().writeBool("SUB_State", true);
        m_main = std::make_unique<MainWindow>(*m_ctx);
        m_main->show();
    }
    void cleanup()
    {
        m_main.reset();
        m_ctx.reset();
        m_messages.reset();
        ExportDialog::presetAnswer(-1);
    }

    void levelsAndSubItemsAreRemembered()
    {
        DocumentWindow *d = open();
        QVERIFY(d);
        ResultsPanel *panel = d->resultsPanel();
        QCOMPARE(panel->level(), DetailLevel::Full);
        QCOMPARE(panel->table().shownNodeCount(), 7);
        const int full = panel->table().rowCount();
        panel->findChild<QAbstractButton *>("rbShowLow")->click();
        QCOMPARE(panel->level(), DetailLevel::Low);
        QVERIFY(panel->table().rowCount() < full);
        QCOMPARE(panel->table().rowCount(), 14); // seven nodes, header and one row each
        panel->findChild<QCheckBox *>("cbShowSUB")->click();
        QCOMPARE(panel->table().shownNodeCount(), 0); // the root holds no results of its own
        QCOMPARE(panel->grid()->rowCount(), 2);
        QCOMPARE(panel->grid()->rowHeight(1), 0);
        QCOMPARE(m_ctx->settings().readInt("FML_State"), 2);
        QCOMPARE(m_ctx->settings().readBool("SUB_State", true), false);
        // The next window starts as the last one was left.
        DocumentWindow *second = m_main->documentController().openDocument(kFixture);
        QCOMPARE(second->resultsPanel()->level(), DetailLevel::Low);
        QCOMPARE(second->resultsPanel()->showSub(), false);
    }

    void selectingAnItemShowsItsResults()
    {
        DocumentWindow *d = open();
        d->selectNode(find(d, QString::fromLatin1("F1 K\xfc" "che")));
        const ResultsTable &t = d->resultsPanel()->table();
        QCOMPARE(t.shownNodeCount(), 1);
        QCOMPARE(t.rowCount(), 3);
        // The fuse's insulation test failed: its header says so.
        QVERIFY(t.GatherRowLines(1, d->resultsPanel()->texts()).at(2).endsWith(m_ctx->text("text20_B")));
    }

    // The table's menu comes with the first right-click, also while the tree has the focus, and
    // with every one after.
    void firstRightClickShowsTheMenu()
    {
        DocumentWindow *d = open();
        ResultsGrid *grid = d->resultsPanel()->grid();
        d->tree()->setFocus();
        QApplication::processEvents();
        const QPoint inRow(grid->columnWidth(0) + 40, grid->rowHeight(0) + grid->rowHeight(1) / 2);
        for (int click = 1; click <= 3; ++click) {
            QString shown;
            // Kept fixed: the menu runs its own loop, and closing it at once leaves the focus unsettled.
            QTimer::singleShot(50, this, [&shown] {
                if (QWidget *popup = QApplication::activePopupWidget()) {
                    shown = popup->objectName();
                    popup->close();
                }
            });
            // Through the window, as the system delivers it, so the context menu event is made.
            QTest::mouseClick(grid->window()->windowHandle(), Qt::RightButton, {}, grid->viewport()->mapTo(grid->window(), inRow));
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 1000);
            QCOMPARE(shown, QStringLiteral("pmTable"));
            QVERIFY(grid->hasFocus());
            d->tree()->setFocus(); // back to the tree, as when the user goes on editing there
            QApplication::processEvents();
        }
    }

    void copyThroughTheEditMenu()
    {
        DocumentWindow *d = open();
        ResultsPanel *panel = d->resultsPanel();
        d->tree()->setFocus();
        QVERIFY(!m_main->action("mmEditCopy")->isEnabled());
        panel->grid()->setFocus();
        QVERIFY(m_main->action("mmEditCopy")->isEnabled());
        panel->grid()->setSelection(1, 0, 1, 1);
        m_main->action("mmEditCopy")->trigger();
        const QString header = QApplication::clipboard()->text();
        QVERIFY(header.startsWith(QStringLiteral("1\t") + QString::fromLatin1("Haus M\xfcller")));
        QCOMPARE(header.count(QStringLiteral("\r\n")), 1);
        QCOMPARE(m_main->clipboardBuffer().bytes(), header.toUtf8());
        m_main->action("mmEditSelectAll")->trigger();
        QCOMPARE(panel->grid()->selection(), QRect(QPoint(0, 1), QPoint(1, panel->table().rowCount())));
        m_main->action("mmEditCopy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 CopyCells(panel->table(), 1, panel->table().rowCount(), 0, 1, panel->texts()));
    }

    void exportMatchesTheCommandLine_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("sub");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("lineEnd");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::newRow("root, defaults") << "" << 0 << true << 0 << 0 << 0 << QStringList{};
        QTest::newRow("medium, semicolon, LF")
            << "" << 1 << true << 1 << 2 << 0 << QStringList{"--level", "medium", "--delimiter", "semicolon", "--eol", "lf"};
        QTest::newRow("low, CR") << "" << 2 << true << 0 << 1 << 0 << QStringList{"--level", "low", "--eol", "cr"};
        QTest::newRow("block without sub-items")
            << "Verteiler UV1" << 0 << false << 0 << 0 << 0 << QStringList{"--item", QString::fromLatin1("Haus M\xfcller/Verteiler UV1"), "--no-sub"};
        QTest::newRow("csv") << "" << 0 << true << 0 << 0 << 1 << QStringList{"--format", "csv"};
        QTest::newRow("json, medium") << "PV Dach" << 1 << true << 0 << 0 << 2
                                      << QStringList{"--format", "json", "--level", "medium", "--item", QString::fromLatin1("Haus M\xfcller/PV Dach")};
    }
    // The window is wide enough that no inspection text needs a second line, neither in the
    // table nor at the command line's 200 characters.
    void exportMatchesTheCommandLine()
    {
        QFETCH(QString, item);
        QFETCH(int, level);
        QFETCH(bool, sub);
        QFETCH(int, delimiter);
        QFETCH(int, lineEnd);
        QFETCH(int, format);
        QFETCH(QStringList, cliArgs);
        DocumentWindow *d = open();
        ResultsPanel *panel = d->resultsPanel();
        if (!item.isEmpty())
            d->selectNode(find(d, item));
        panel->setLevel(DetailLevel(level));
        panel->setShowSub(sub);
        ExportDialog::setChoices(delimiter, lineEnd, ExportFormat(format));
        ExportDialog::presetAnswer(1);
        const QString ours = m_pf.file("ours.out"), theirs = m_pf.file("theirs.out");
        m_main->documentController().presetFileDialogAnswer(ours);
        m_main->action("mmFileExport")->trigger();
        QVERIFY(m_messages->texts.isEmpty());

        QProcess cli;
        cli.start(QStringLiteral(DV_BIN_DIR "/dorvane-cli"),
                  QStringList{"--language", m_ctx->texts().languageFile(), "export", kFixture, "--wrap", "200"} + cliArgs
                      + QStringList{"-o", theirs});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray a = readAll(ours), b = readAll(theirs);
        QVERIFY(!a.isEmpty());
        QCOMPARE(a, b);
    }

    void exportNeedsTheTable()
    {
        DocumentWindow *d = open();
        d->resultsPanel()->hide();
        m_main->updateMainControls();
        QVERIFY(!m_main->action("mmFileExport")->isEnabled());
        d->resultsPanel()->show();
        m_main->updateMainControls();
        QVERIFY(m_main->action("mmFileExport")->isEnabled());
        // Cancel in the options dialog writes nothing.
        ExportDialog::presetAnswer(0);
        m_main->documentController().presetFileDialogAnswer(m_pf.file("never.txt"));
        m_main->action("mmFileExport")->trigger();
        QVERIFY(!QFile::exists(m_pf.file("never.txt")));
        QVERIFY2(m_messages->texts.isEmpty(), qPrintable(m_messages->texts.join(u'|')));
    }

    void chartScales_data()
    {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("pv");
        QTest::addColumn<double>("scale");
        const QList<double> volts{50, 100, 150, 200, 250, 400, 750, 1000, 1250, 1500, 2000};
        const QList<double> pvAmps{1, 5, 10, 15, 20, 25};
        QTest::newRow("exactly 50 V") << volts << 50.0 << false << 100.0;
        QTest::newRow("49.9 V") << volts << 49.9 << false << 50.0;
        QTest::newRow("beyond the last step") << volts << 2500.0 << false << 50.0;
        QTest::newRow("PV 5 A") << pvAmps << 5.0 << true << 5.0;
        QTest::newRow("PV 5.1 A") << pvAmps << 5.1 << true << 10.0;
        QTest::newRow("PV above 25 A") << pvAmps << 26.0 << true << 1.0;
    }
    void chartScales()
    {
        QFETCH(QList<double>, steps);
        QFETCH(double, max);
        QFETCH(bool, pv);
        QFETCH(double, scale);
        QCOMPARE(chartScale(steps, max, pv), scale);
    }

    // A status word keeps its place at the right of a header or result line, a gap before it;
    // the text left of it is shortened (a path in its middle) instead of running into it.
    void rightAlignedRunsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fits");      // the left text at the width the test gives it
        QTest::addColumn<int>("spare");         // character widths beyond what "fits" needs
        const QString path = QStringLiteral("X#PVObjekt1 / Verteiler1 / Steckdosen Flur#Cb#ARPASS");
        QTest::newRow("wide header") << path << "Objekt1 / Verteiler1 / Steckdosen Flur" << 1;
        QTest::newRow("narrow header") << path << QString::fromUtf8("Objekt1 / \u2026 / Steckdosen Flur") << 1;
        QTest::newRow("narrower header") << path << QString() << -8;
        QTest::newRow("result line") << QStringLiteral("X#PR#L1RCD-Ausl\u00f6sezeit bei 5 x I\u0394n#Cb#AROK") << QString() << -6;
    }
    void rightAlignedRunsKeepTheirPlace()
    {
        QFETCH(QString, line);
        QFETCH(QString, fits);
        QFETCH(int, spare);
        TextRecorder device;
        const QFontMetrics fm(markupFont(TResultText()), &device);
        const int u = fm.horizontalAdvance(u'H');
        const QString status = line.endsWith(u"PASS") ? QStringLiteral("PASS") : QStringLiteral("OK");
        const QString widest = fits.isEmpty() ? QStringLiteral("Objekt1 / \u2026 / Steckdosen Flur") : fits;
        // Cell: 1.5 widths before the text, 2 between it and the status word, 3 after.
        const int width = fm.horizontalAdvance(widest) + fm.horizontalAdvance(status) + qRound(6.5 * u) + spare * u;
        const QRect cell(10, 0, width, 40);
        const LookupResultTexts texts(m_ctx->texts());
        CellRenderer renderer(texts);
        {
            QPainter p(&device);
            renderer.renderCell(p, cell, 1, {QStringLiteral("X#PC4"), line}, CellOptions());
        }
        QCOMPARE(device.pieces.size(), 2);
        const TextRecorder::Piece left = device.pieces.at(0), word = device.pieces.at(1);
        QCOMPARE(word.text, status);
        QCOMPARE(qRound(word.right), cell.right() - 3 * u);      // against the right limit, as ever
        QVERIFY2(left.right <= word.left - 2 * u + 0.5, qPrintable(left.text)); // never into it
        if (!fits.isEmpty())
            QCOMPARE(left.text, fits);
        else
            QVERIFY(left.text.contains(QChar(0x2026)));
    }

    void headerTipShowsTheWholePath()
    {
        DocumentWindow *d = open(900);
        ResultsGrid *grid = d->resultsPanel()->grid();
        const ResultsTable &t = d->resultsPanel()->table();
        QVERIFY(t.rowCount() > 2);
        const QString header = grid->toolTipAt(grid->cellRect(1, 1).center());
        QVERIFY(!header.isEmpty());
        QVERIFY(t.GatherRowLines(1, d->resultsPanel()->texts()).at(2).contains(header));
        QVERIFY(grid->toolTipAt(grid->cellRect(1, 0).center()).isEmpty()); // the number cell
        QVERIFY(grid->toolTipAt(grid->cellRect(2, 1).center()).isEmpty()); // a result row
    }

    // A result node's name is read-only in the name box and shown whole, not cut to the
    // length typed names have.
    void aResultNameShowsWhole()
    {
        DocumentWindow *d = open();
        StructureNode *result = nullptr;
        d->structure().tree.walk([&](StructureNode &n) {
            if (!result && (n.item.Type == 23 || n.item.Type == 24))
                result = &n;
        });
        QVERIFY(result);
        result->item.Name = QStringLiteral("Insulation resistance L1-N 500 V");
        d->selectNode(result);
        QComboBox *box = d->settingsPanel()->nameBox();
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->currentText(), result->item.Name);
    }

    void chartNumbersReadBothSeparators()
    {
        QCOMPARE(chartNumbers("1,5;>2.5;x;-3;"), (QList<double>{1.5, 2.5, 0, -3}));
    }

    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
            QSKIP("DV_SCREENSHOT_DIR not set");
        // The fixed waits here only let the layout timers and the painting settle before a
        // picture is taken; nothing is checked after them.
        DocumentWindow *d = open(1500);
        ResultsPanel *panel = d->resultsPanel();
        for (auto [level, name] : {std::pair{DetailLevel::Full, "table-full.png"}, std::pair{DetailLevel::Medium, "table-medium.png"},
                                   std::pair{DetailLevel::Low, "table-low.png"}}) {
            panel->setLevel(level);
            QTest::qWait(50);
            shot(QString::fromLatin1(name));
        }
        panel->setLevel(DetailLevel::Full);
        for (const char *item : {"RCD tests", "PV Dach", "Inspection"}) {
            d->selectNode(find(d, QString::fromLatin1(item)));
            QTest::qWait(250);
            shot(QStringLiteral("table-%1.png").arg(QString::fromLatin1(item).split(u' ').first().toLower()));
        }
        d->selectNode(find(d, QStringLiteral("RCD tests")));
        QTest::qWait(250);
        panel->grid()->setFocus();
        panel->grid()->setSelection(1, 0, 1, 1);
        QTest::qWait(50);
        shot(QStringLiteral("table-selection.png"));
        // A closer look at the symbols: the grid's corner, twice as large.
        const QImage corner = panel->grid()->grab(QRect(0, 0, 480, 330)).toImage();
        corner.scaled(corner.size() * 2).save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/table-symbols-zoom.png"));

        // A narrow window lays the inspection texts out again to its width.
        const int linesBefore = find(d, QStringLiteral("Inspection"))->item.ResText.size();
        m_main->resize(1000, 1000);
        d->selectNode(find(d, QStringLiteral("Inspection")));
        QTRY_VERIFY_WITH_TIMEOUT(find(d, QStringLiteral("Inspection"))->item.ResText.size() > linesBefore, 5000);
        shot(QStringLiteral("table-narrow.png"));
        m_main->resize(1500, 1000);
        QTest::qWait(400);

        // Two documents side by side: narrow tables whose header rows shorten their paths; then
        // ten documents in the cascade.
        m_main->resize(1280, 800);
        DocumentWindow *second = m_main->documentController().openDocument(kFixture);
        m_main->action("mmWindowTileVert")->trigger();
        QTest::qWait(400);
        shot(QStringLiteral("documents-tiled.png"));
        for (int i = 0; i < 8; ++i)
            m_main->documentController().newStructure();
        QTest::qWait(300);
        shot(QStringLiteral("documents-ten.png"));
        second->parentWidget()->close();
        m_main->resize(1500, 1000);
        QTest::qWait(200);

        // The rows as the light report prints them: one band per row on A4.
        d->selectNode(d->structure().tree.root());
        QPdfWriter pdf(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/table-printed.pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        QPainter p(&pdf);
        const ResultsTable &t = panel->table();
        DeviceLineMetrics metrics(&pdf);
        const std::vector<int> heights = t.BuildGrid(metrics, panel->texts());
        CellRenderer renderer(panel->texts());
        const QFontMetrics fm(markupFont(TResultText()), &pdf);
        const int w0 = std::max(fm.horizontalAdvance(panel->texts().text("No_3")),
                                fm.horizontalAdvance(QString::number(t.shownNodeCount())))
            + 2 * fm.horizontalAdvance(u'H');
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution()).translated(-pdf.pageLayout().paintRectPixels(pdf.resolution()).topLeft());
        int y = 0;
        for (int row = 1; row <= t.rowCount(); ++row) {
            const int h = heights[size_t(row)];
            if (y + h > page.height()) {
                pdf.newPage();
                y = 0;
            }
            CellOptions o;
            o.mode = CellMode::Printer;
            o.level = t.level();
            o.lastRow = row == t.rowCount();
            renderer.renderRow(p, QRect(0, y, page.width(), h), w0, t.GatherRowLines(row, panel->texts()), o);
            y += h;
        }
    }
};

QTEST_MAIN(TestResultsTable)
#include "tst_resultsview.moc"
