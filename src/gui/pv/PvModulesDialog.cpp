/*
 * Shows two lists of PV modules side by side: the instrument's (m_instrument, capped at
 * kMaxInstrumentModules) and the private database read from a workbook (m_database). The list
 * widgets only display these QLists. Every action changes a QList first, and refresh() then
 * rebuilds both widgets from them, keeps the current rows where it can and updates the buttons.
 * Each showing clears the instrument list and reloads the database. receive() and send() move the
 * instrument list through the InstrumentLink's session for the checked model.
 */
#include "PvModulesDialog.h"

#include "core/app/AppContext.h"
#include "core/pv/PvModuleTransfer.h"
#include "core/pv/PvWorkbook.h"
#include "gui/link/InstrumentLink.h"
#include "gui/shell/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dv {

namespace {
// Settings key holding the database workbook the user chose.
QString settingDatabase() { return QStringLiteral("PVPrivateDB"); }
} // namespace

PvModulesDialog::PvModulesDialog(AppContext &ctx, InstrumentLink &link, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_link(link)
{
    setWindowTitle(ctx.text("frmInstrPVModuls_25"));
    m_instrumentList = new QListWidget(this);
    m_databaseList = new QListWidget(this);
    for (QListWidget *l : {m_instrumentList, m_databaseList}) {
        // Minimum size in font units: about 34 average characters wide and 16 lines high.
        l->setMinimumWidth(fontMetrics().averageCharWidth() * 34);
        l->setMinimumHeight(fontMetrics().height() * 16);
        // Both signals are used, because a change in a multiple selection need not move the
        // current row.
        connect(l, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
        connect(l, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    }
    // Several database rows can be selected, so moveLeft can copy them in one step; the instrument
    // list keeps single selection.
    m_databaseList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Pressing an item colours that list's frame as the active one.
    connect(m_instrumentList, &QListWidget::itemPressed, this, [this] { markActive(m_instrumentList); });
    connect(m_databaseList, &QListWidget::itemPressed, this, [this] { markActive(m_databaseList); });

    // Buttons show only an icon; the translated text goes into the tooltip.
    auto button = [this](QStyle::StandardPixmap icon, const char *key, void (PvModulesDialog::*slot)()) {
        auto *b = new QPushButton(style()->standardIcon(icon), QString(), this);
        b->setToolTip(m_ctx.text(key));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_left = button(QStyle::SP_ArrowLeft, "btnPVMoveLeft_25", &PvModulesDialog::moveLeft);
    m_up = button(QStyle::SP_ArrowUp, "btnPVMoveUp_25", &PvModulesDialog::moveUp);
    m_down = button(QStyle::SP_ArrowDown, "btnPVMoveDown_25", &PvModulesDialog::moveDown);
    m_delete = button(QStyle::SP_TrashIcon, "btnPVDelete_25", &PvModulesDialog::deleteModule);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *b : {m_left, m_up, m_down, m_delete})
        middle->addWidget(b);
    middle->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(ctx.text("labPVInstrument_25"), this), 0, 0);
    m_databaseLabel = new QLabel(this);
    m_databaseLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_databaseLabel, 0, 2);
    grid->addWidget(m_instrumentList, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_databaseList, 1, 2);
    auto *choose = new QPushButton(ctx.text("btnPVChooseDB_25"), this);
    connect(choose, &QPushButton::clicked, this, &PvModulesDialog::chooseDatabase);
    grid->addWidget(choose, 2, 2, Qt::AlignLeft);

    auto *buttons = new QDialogButtonBox(this);
    m_receive = buttons->addButton(ctx.text("btnReceive_10"), QDialogButtonBox::ActionRole);
    m_send = buttons->addButton(ctx.text("btnSend_8"), QDialogButtonBox::ActionRole);
    QPushButton *cancel = buttons->addButton(ctx.text("btnCancel_8"), QDialogButtonBox::RejectRole);
    connect(m_receive, &QPushButton::clicked, this, &PvModulesDialog::receive);
    connect(m_send, &QPushButton::clicked, this, &PvModulesDialog::send);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The database list starts as the active panel. refresh() fills the widgets from the
    // still-empty lists and sets the database label.
    markActive(m_databaseList);
    refresh();
}

QString PvModulesDialog::databasePath() const
{
    // The stored setting is read on every call, so a path written by chooseDatabase takes effect
    // at once; an empty setting falls back to the default workbook.
    const QString stored = m_ctx.settings().readString(settingDatabase());
    if (!stored.isEmpty())
        return stored;
    return QDir(m_ctx.paths().writableFile(QStringLiteral("PV"))).filePath(QStringLiteral("Privat DB.xls"));
}

void PvModulesDialog::loadDatabase()
{
    // Cleared first, so a missing or unreadable workbook leaves an empty database list. refresh()
    // runs before each message, so the list behind the message box already shows the result.
    m_database.clear();
    const QString path = databasePath();
    if (!QFileInfo::exists(path)) {
        refresh();
        informUser(this, QStringLiteral("Privat DB  does not exist!"));
        return;
    }
    const WorkbookRows rows = readWorkbookRows(path);
    if (!rows.ok()) {
        refresh();
        warnUser(this, QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), rows.error));
        return;
    }
    const PvDatabaseImport db = importPvDatabaseRows(rows.rows);
    m_database = db.modules;
    refresh();
    // Modules out of range are reported after loading; those returned in db.modules are still
    // listed.
    if (db.outOfRange)
        informUser(this, QStringLiteral("One or more modules contain out of range data!"));
}

void PvModulesDialog::setInstrumentModules(const QList<TPV_Modul> &modules)
{
    // Modules beyond the cap are dropped: with a cap of 20, 25 received modules keep the first 20.
    m_instrument = modules.mid(0, kMaxInstrumentModules);
    refresh();
}

void PvModulesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The instrument list starts empty on each showing until it is received again; the current
    // rows go to the first entry, or none when a list is empty.
    m_instrument.clear();
    loadDatabase();
    m_instrumentList->setCurrentRow(m_instrument.isEmpty() ? -1 : 0);
    m_databaseList->setCurrentRow(m_database.isEmpty() ? -1 : 0);
    m_instrumentList->scrollToTop();
    m_databaseList->scrollToTop();
}

void PvModulesDialog::refresh()
{
    // The current row is saved before clear(), which resets it, and is then clamped to the new
    // last row: row 4 in a list now 3 long becomes row 2. For an empty list, size - 1 gives -1,
    // meaning no current row.
    const int instrumentRow = m_instrumentList->currentRow();
    m_instrumentList->clear();
    for (const TPV_Modul &m : std::as_const(m_instrument))
        m_instrumentList->addItem(m.ModName());
    m_instrumentList->setCurrentRow(qMin(instrumentRow, int(m_instrument.size()) - 1));
    const int databaseRow = m_databaseList->currentRow();
    m_databaseList->clear();
    for (const TPV_Modul &m : std::as_const(m_database))
        m_databaseList->addItem(m.ModName());
    m_databaseList->setCurrentRow(qMin(databaseRow, int(m_database.size()) - 1));
    m_databaseLabel->setText(m_ctx.text("labPVDatabase_25") + QStringLiteral(": ")
                             + QFileInfo(databasePath()).fileName());
    m_databaseLabel->setToolTip(QDir::toNativeSeparators(databasePath()));
    updateButtons();
}

void PvModulesDialog::updateButtons()
{
    // With 3 modules and row 2 current, Delete and Up are on and Down is off. Left depends on room
    // in the instrument list and a non-empty database, not on the database selection.
    const int row = m_instrumentList->currentRow();
    const int n = int(m_instrument.size());
    m_delete->setEnabled(row >= 0 && row < n);
    m_up->setEnabled(row > 0 && row < n);
    m_down->setEnabled(row >= 0 && row < n - 1);
    m_left->setEnabled(n < kMaxInstrumentModules && !m_database.isEmpty());
}

void PvModulesDialog::markActive(QListWidget *active)
{
    // The list being worked in has its frame coloured, as the active panel.
    for (QListWidget *l : {m_instrumentList, m_databaseList}) {
        // Both lists get a 2-pixel border so that switching panels does not shift their contents;
        // only the active one is coloured.
        l->setStyleSheet(l == active ? QStringLiteral("QListWidget { border: 2px solid palette(highlight); }")
                                     : QStringLiteral("QListWidget { border: 2px solid transparent; }"));
    }
}

void PvModulesDialog::moveLeft()
{
    // Selected rows are taken, or the current row when nothing is selected. They are sorted so the
    // modules arrive in database order, whatever order they were selected in.
    QList<int> rows;
    for (const QListWidgetItem *item : m_databaseList->selectedItems())
        rows << m_databaseList->row(item);
    if (rows.isEmpty() && m_databaseList->currentRow() >= 0)
        rows << m_databaseList->currentRow();
    std::sort(rows.begin(), rows.end());
    QList<TPV_Modul> chosen;
    for (int r : std::as_const(rows))
        chosen << m_database.value(r);
    // When nothing is appended, the lists and selection stay as they were.
    if (appendToInstrumentList(m_instrument, chosen) == 0)
        return;
    refresh();
    m_instrumentList->setCurrentRow(int(m_instrument.size()) - 1); // the selection follows the last one
}

void PvModulesDialog::deleteModule()
{
    const int row = m_instrumentList->currentRow();
    // The guards match the button states, so a direct call with no valid row does nothing.
    if (row < 0 || row >= m_instrument.size())
        return;
    m_instrument.removeAt(row);
    refresh();
}

void PvModulesDialog::moveUp()
{
    const int row = m_instrumentList->currentRow();
    if (row <= 0 || row >= m_instrument.size())
        return;
    // After refresh() the selection follows the moved module.
    m_instrument.swapItemsAt(row, row - 1);
    refresh();
    m_instrumentList->setCurrentRow(row - 1);
}

void PvModulesDialog::moveDown()
{
    const int row = m_instrumentList->currentRow();
    // size() - 1 leaves out the last row, which can't move down.
    if (row < 0 || row >= m_instrument.size() - 1)
        return;
    m_instrument.swapItemsAt(row, row + 1);
    refresh();
    m_instrumentList->setCurrentRow(row + 1);
}

void PvModulesDialog::receive()
{
    // Only for models that keep PV modules. Both transfer buttons are off during the call so a
    // second transfer can't start. A failed receive leaves the current list as it was.
    const QString key = m_link.checkedModelKey();
    if (!keepsPvModules(key))
        return;
    m_receive->setEnabled(false);
    m_send->setEnabled(false);
    const PvModuleReceive r = receivePvModules(m_link.session(), key);
    if (isOk(r.status))
        setInstrumentModules(r.modules);
    m_receive->setEnabled(true);
    m_send->setEnabled(true);
}

void PvModulesDialog::send()
{
    const QString key = m_link.checkedModelKey();
    if (!keepsPvModules(key))
        return;
    m_receive->setEnabled(false);
    m_send->setEnabled(false);
    // The result of the send is not examined here.
    sendPvModules(m_link.session(), key, m_instrument);
    m_receive->setEnabled(true);
    m_send->setEnabled(true);
}

void PvModulesDialog::chooseDatabase()
{
    // Opens in the folder of the current database. Cancelling returns an empty path, which leaves
    // the setting as it was; otherwise the new path is stored before loadDatabase reads it.
    const QString path = QFileDialog::getOpenFileName(
        this, m_ctx.text("btnPVChooseDB_25"), QFileInfo(databasePath()).path(),
        QStringLiteral("Workbooks (*.xls *.xlsx *.ods *.csv)"));
    if (path.isEmpty())
        return;
    m_ctx.settings().writeString(settingDatabase(), path);
    loadDatabase();
}

} // namespace dv
