/*
 * Builds a fixed-size, read-only grid of four columns and kMeasurementTableRows rows, fills it
 * from graph data through FillMeasurementTable, and prints it by painting the grid scaled to the
 * page width. The grid and window sizes are computed from the column widths and the 24-pixel row
 * height rather than laid out. Both scrollbars are off, so those sizes must leave room for every
 * row and column.
 */
#include "MeasurementTableWindow.h"

#include "charts/GraphCharts.h"
#include "charts/GraphPicture.h"
#include "core/app/AppContext.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Column widths in pixels; their sum, 650, sets the grid's fixed width and, with a margin, the
// window's.
constexpr int kColumnWidths[4] = {50, 200, 200, 200};

} // namespace

MeasurementTableWindow::MeasurementTableWindow(const AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("MeasurementTableWindow"));
    setWindowTitle(ctx.text("frmTableCapt_25"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu *table = menus->addMenu(ctx.text("tmTable_15"));
    QAction *print = table->addAction(ctx.text("gmGraphPrint_15"));
    print->setObjectName(QStringLiteral("tmTablePrint"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &MeasurementTableWindow::askPrint);
    QAction *close = table->addAction(ctx.text("gmGraphClose_15"));
    close->setObjectName(QStringLiteral("tmTableClose"));
    connect(close, &QAction::triggered, this, &QDialog::close);

    m_grid = new QTableWidget(kMeasurementTableRows, 4, this);
    m_grid->setObjectName(QStringLiteral("sgTable_Graph"));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->horizontalHeader()->setFixedHeight(24);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setShowGrid(true);
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        m_grid->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    // Height is one 24-pixel row per table row plus one for the header, so n rows give 24 × (n +
    // 1) plus the frame on both sides.
    m_grid->setFixedSize(width + 2 * m_grid->frameWidth(), 24 * (kMeasurementTableRows + 1) + 2 * m_grid->frameWidth());
    layout->addWidget(m_grid);
    // The layout margins of 6 on each side take 12 of the added width and height; the menu bar's
    // own height is added on top.
    setFixedSize(width + 25, m_grid->height() + 12 + menus->sizeHint().height());
}

void MeasurementTableWindow::fillMeasurementTable(const TGraphData &g)
{
    // The result is kept, so table() returns the same texts the grid shows; the lambda lets the
    // formatter look up localised texts through the context.
    m_table = FillMeasurementTable(g, GraphResultTexts([this](const QByteArray &k) { return m_ctx.text(k); }));
    m_grid->setHorizontalHeaderLabels(m_table.header);
    // Rows past kMeasurementTableRows are not shown, since the grid has exactly that many.
    for (int r = 0; r < m_table.rows.size() && r < kMeasurementTableRows; ++r)
        for (int c = 0; c < 4; ++c) {
            auto *cell = new QTableWidgetItem(m_table.rows[r].value(c));
            m_grid->setItem(r, c, cell);
        }
}

void MeasurementTableWindow::printTo(QPrinter &printer)
{
    // The window's picture, as wide as the page allows.
    QPainter p(&printer);
    const QRectF page(QPointF(0, 0), QSizeF(printer.width(), printer.height()));
    // Scale from window width to page width; the grid's height is multiplied by the same factor to
    // keep its proportions, e.g. a 675-pixel window on a 1350-unit page gives k = 2 and a
    // 312-pixel grid 624 units tall.
    const double k = page.width() / width();
    paintStacked(p, {m_grid}, QRectF(page.topLeft(), QSizeF(page.width(), m_grid->height() * k)));
}

void MeasurementTableWindow::askPrint()
{
    // A screen-resolution printer keeps page units close to widget pixels, so the scaling in
    // printTo stays in proportion.
    QPrinter printer(QPrinter::ScreenResolution); // see savePicture
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

} // namespace dv
