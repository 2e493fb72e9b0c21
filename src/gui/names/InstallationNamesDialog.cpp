/*
 * Edits the stored installation names in a fixed 25-row grid. The constructor creates an item for
 * every cell, so fillGrid and takeGrid can use item() without null checks. The grid is copied into
 * m_names by takeGrid before it is saved or before the defaults are loaded, and it is refilled
 * from m_names by fillGrid. Because Cancel reloads what is stored, names() never holds unsaved
 * edits after the dialog closes.
 */
#include "InstallationNamesDialog.h"

#include "core/app/AppContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {
namespace {
constexpr int ConnectionColumn = 1;
constexpr int LocationColumn = 2;
} // namespace

InstallationNamesDialog::InstallationNamesDialog(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_names(ctx)
{
    setObjectName(QStringLiteral("frmInstallation"));
    setWindowTitle(ctx.text("Installation_20"));
    auto *layout = new QVBoxLayout(this);

    m_grid = new QTableWidget(Rows, 3, this);
    m_grid->setObjectName(QStringLiteral("sgInstallation"));
    m_grid->setHorizontalHeaderLabels({QString(), ctx.text("Connection_20"), ctx.text("Location_20")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Moving to a cell that can be edited starts editing it; typing replaces its text.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->setColumnWidth(ConnectionColumn, NameColumnWidth);
    m_grid->setColumnWidth(LocationColumn, NameColumnWidth);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The 6 pixels of padding above the font height are used both for the row size and for the
    // minimum height computed below.
    const int rowHeight = m_grid->fontMetrics().height() + 6;
    m_grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The number column is just wide enough for three digits plus 10 pixels.
    m_grid->setColumnWidth(0, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10);

    for (int r = 0; r < Rows; ++r) {
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        number->setFlags(Qt::ItemIsEnabled); // row numbers are neither selected nor edited
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(palette().button());
        m_grid->setItem(r, 0, number);
        auto *connection = new QTableWidgetItem;
        if (r >= InstallationNames::ConnectionRows) {
            connection->setFlags(Qt::ItemIsEnabled); // the report has 22 connection rows
            connection->setBackground(palette().window());
        }
        m_grid->setItem(r, ConnectionColumn, connection);
        m_grid->setItem(r, LocationColumn, new QTableWidgetItem);
    }
    // The width is fixed to the frame plus the three fixed-width columns, which, with the
    // horizontal scroll bar off, leaves no empty or hidden columns.
    int width = 2 * m_grid->frameWidth();
    for (int c = 0; c < 3; ++c)
        width += m_grid->columnWidth(c);
    m_grid->setFixedWidth(width);
    // The minimum height fits the header and all 25 rows, so the whole grid shows without
    // scrolling.
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->sizeHint().height() + Rows * rowHeight
                             + 2 * m_grid->frameWidth());
    layout->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_loadOriginals = new QPushButton(ctx.text("LoadOrig_20"), this);
    m_loadOriginals->setObjectName(QStringLiteral("btnLoadOrig"));
    // None of the buttons is an auto-default button, so Enter in a cell editor does not press OK
    // or any other button.
    m_loadOriginals->setAutoDefault(false);
    m_ok = new QPushButton(ctx.text("btnOK_8"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(ctx.text("btnCancel_8"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_loadOriginals);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    connect(m_loadOriginals, &QPushButton::clicked, this, &InstallationNamesDialog::loadOriginals);
    connect(m_ok, &QPushButton::clicked, this, &InstallationNamesDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &InstallationNamesDialog::reject);

    // The stored names are loaded before the first fill, so the grid opens with the saved state.
    m_names.reload();
    fillGrid();
}

// Copies the names into both name columns. Cells that cannot be edited still show their connection
// text.
void InstallationNamesDialog::fillGrid()
{
    for (int r = 0; r < Rows; ++r) {
        m_grid->item(r, ConnectionColumn)->setText(m_names.connection(r));
        m_grid->item(r, LocationColumn)->setText(m_names.location(r));
    }
}

void InstallationNamesDialog::takeGrid()
{
    // Leaving the current cell closes an open editor and keeps what it shows.
    m_grid->setCurrentIndex({});
    for (int r = 0; r < Rows; ++r) {
        m_names.setConnection(r, m_grid->item(r, ConnectionColumn)->text());
        m_names.setLocation(r, m_grid->item(r, LocationColumn)->text());
    }
}

void InstallationNamesDialog::loadOriginals()
{
    // The grid is taken first so that typed text in the rows loadDefaults leaves alone survives
    // the fillGrid that follows.
    takeGrid(); // rows 20 to 25 keep what they show
    m_names.loadDefaults();
    fillGrid();
}

void InstallationNamesDialog::accept()
{
    // The grid is copied into m_names before saving, so any edit not yet taken, including the one
    // in an open editor, is saved.
    takeGrid();
    m_names.save();
    QDialog::accept();
}

void InstallationNamesDialog::reject()
{
    m_grid->setCurrentIndex({}); // an open editor closes; its text is dropped below
    // Reloading from storage throws away every edit made since the last OK, and the grid is
    // refilled so a later show starts from the stored names.
    m_names.reload();
    fillGrid();
    QDialog::reject();
}

} // namespace dv
