/*
 * Edits the serial link's port and baud rate by mirroring the link's PortChoice in an editable
 * combo box and a radio group. The dialog can also run an AutoFinder search or a ConnectionDoctor
 * check. syncFromChoice copies the choice into the widgets under m_syncing; syncToChoice and
 * takeTypedDevice copy the widgets back, and both ignore the signals that the refill raises. A
 * search runs synchronously inside search(). During it, m_finder points to the finder on the
 * stack, which blocks another search, port rebuilding and OK, and turns Cancel or closing into a
 * cancel request. Trace lines from the link observer fill the details memo and the progress line.
 */
#include "ComPortDialog.h"

#include "GuiLinkObserver.h"
#include "InstrumentLink.h"
#include "core/app/AppContext.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/AutoFinder.h"
#include "core/serial/ConnectionDoctor.h"
#include "gui/shell/MessageBoxes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace dv {

// The signal goes out before the base popup opens, so a connected slot can refill the items that
// the popup then shows.
void PortComboBox::showPopup()
{
    Q_EMIT aboutToDropDown();
    QComboBox::showPopup();
}

ComPortDialog::ComPortDialog(InstrumentLink &link, QWidget *parent) : QDialog(parent), m_link(link)
{
    AppContext &ctx = link.context();
    setObjectName(QStringLiteral("frmCOMPort"));
    setWindowTitle(ctx.text("frmCOMPort_35"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    m_portGroup = new QGroupBox(u' ' + ctx.text("rgComPort_10") + u' ', this);
    m_portGroup->setObjectName(QStringLiteral("rgComPort"));
    auto *portLayout = new QVBoxLayout(m_portGroup);
    m_ports = new PortComboBox(m_portGroup);
    m_ports->setObjectName(QStringLiteral("cbCOMPort"));
    m_ports->setEditable(true);
    // With NoInsert, a typed name never becomes an item by itself. takeTypedDevice stores it in
    // PortChoice, and syncFromChoice rebuilds the items from there.
    m_ports->setInsertPolicy(QComboBox::NoInsert);
    m_ports->setToolTip(ctx.text("labComPortHint_30"));
    // The list is rebuilt from the system's ports when a search starts; its width does not follow
    // the entries, so the dialog keeps one size.
    m_ports->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ports->setMinimumContentsLength(18);
    m_ports->setMinimumWidth(220);
    portLayout->addWidget(m_ports);
    // Each drop-down re-reads the system's ports, so the list shows what is present at the moment
    // it opens.
    connect(m_ports, &PortComboBox::aboutToDropDown, this, [this] { enumeratePorts(); });
    // editingFinished fires on Return or when the edit loses focus, which is when a typed port
    // name is committed.
    connect(m_ports->lineEdit(), &QLineEdit::editingFinished, this, [this] { takeTypedDevice(); });
    // activated fires only for a user's choice, not for the setCurrentIndex calls in
    // syncFromChoice.
    connect(m_ports, &QComboBox::activated, this, [this] { syncToChoice(); });

    m_baudGroup = new QGroupBox(u' ' + ctx.text("rgBaudRate_15") + u' ', this);
    m_baudGroup->setObjectName(QStringLiteral("rgBaudRate"));
    auto *baudLayout = new QVBoxLayout(m_baudGroup);
    m_bauds = new QButtonGroup(this);
    // Button ids equal indexes into PortChoice::kBaudRates, so checkedId is directly the baud
    // index given to setBaudIndex.
    for (int i = 0; i < PortChoice::kBaudCount; ++i) {
        auto *rb = new QRadioButton(QString::number(PortChoice::kBaudRates[i]), m_baudGroup);
        baudLayout->addWidget(rb);
        m_bauds->addButton(rb, i);
    }
    connect(m_bauds, &QButtonGroup::idClicked, this, [this] { syncToChoice(); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_portGroup, 1, Qt::AlignTop);
    top->addWidget(m_baudGroup);
    layout->addLayout(top);

    auto *modelRow = new QHBoxLayout;
    auto *modelCaption = new QLabel(ctx.text("InstrModel_25"), this);
    modelCaption->setObjectName(QStringLiteral("lbInstrModelCaption"));
    m_model = new QLabel(this);
    m_model->setObjectName(QStringLiteral("lbInstrModel"));
    modelRow->addWidget(modelCaption);
    modelRow->addWidget(m_model, 1);
    layout->addLayout(modelRow);

    m_searchingLabel = new QLabel(ctx.text("AutoFinding_50"), this);
    m_searchingLabel->setObjectName(QStringLiteral("AutoFinding"));
    // The search shows what it tries in this line; it keeps its room while hidden and never
    // widens the dialog, so the dialog keeps one size.
    QSizePolicy searching(QSizePolicy::Ignored, QSizePolicy::Fixed);
    searching.setRetainSizeWhenHidden(true);
    m_searchingLabel->setSizePolicy(searching);
    // The label is two lines tall: the searching caption, then the port, rate and family line from
    // showSearchStep.
    m_searchingLabel->setMinimumHeight(2 * m_searchingLabel->fontMetrics().lineSpacing());
    m_searchingLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_searchingLabel->hide();
    layout->addWidget(m_searchingLabel);

    auto *buttons = new QHBoxLayout;
    m_autoFind = new QPushButton(ctx.text("btnAutoFind_12"), this);
    m_autoFind->setObjectName(QStringLiteral("btnAutoFind"));
    m_check = new QPushButton(ctx.text("btnCheck_12"), this);
    m_check->setObjectName(QStringLiteral("btnCheck"));
    m_details = new QPushButton(ctx.text("btnDetails_12"), this);
    m_details->setObjectName(QStringLiteral("btnDetails"));
    m_details->setCheckable(true);
    m_ok = new QPushButton(ctx.text("btnOK_8"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(ctx.text("btnCancel_8"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // This second Cancel button replaces m_cancel during a search (see setSearching) and only asks
    // the finder to stop.
    m_cancelAF = new QPushButton(ctx.text("btnCancel_8"), this);
    m_cancelAF->setObjectName(QStringLiteral("btnCancelAF"));
    m_cancelAF->hide();
    buttons->addWidget(m_autoFind);
    buttons->addWidget(m_check);
    buttons->addWidget(m_details);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_cancelAF);
    layout->addLayout(buttons);

    // The search's trace: every open, probe and examined answer, for finding out why an
    // instrument is not found.
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setMinimumHeight(160);
    m_memo->hide();
    layout->addWidget(m_memo);

    connect(m_ok, &QPushButton::clicked, this, &ComPortDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &ComPortDialog::reject);
    connect(m_autoFind, &QPushButton::clicked, this, [this] { autoFind(); });
    connect(m_check, &QPushButton::clicked, this, [this] { check(); });
    // A click here is delivered only while the running search lets events through. requestCancel
    // only asks; the search ends when run returns in search().
    connect(m_cancelAF, &QPushButton::clicked, this, [this] {
        if (m_finder)
            m_finder->requestCancel();
    });
    connect(m_details, &QPushButton::toggled, this, [this](bool on) {
        m_memo->setVisible(on);
        // adjustSize changes the height for the memo. The width stays, because showEvent fixed it.
        adjustSize();
    });

    // The stored settings are loaded before the first sync, so the widgets start with the saved
    // port and rate.
    m_link.loadSettings();
    syncFromChoice();
    showCheckedModel();
}

ComPortDialog::~ComPortDialog() = default;

void ComPortDialog::enumeratePorts()
{
    // The finder works on the same PortChoice, so the list is not rebuilt under it.
    if (m_finder)
        return;
    // A typed name is stored first, so it survives the replacement of the combo's items in
    // syncFromChoice.
    takeTypedDevice();
    m_link.ports().rebuild(InstrumentLink::systemPorts());
    syncFromChoice();
}

void ComPortDialog::takeTypedDevice()
{
    // Clearing and refilling the combo in syncFromChoice changes its edit text. Without this
    // check, that change would be taken as typing.
    if (m_syncing)
        return;
    const QString typed = m_ports->currentText().trimmed();
    // Empty text, or text equal to the selected port (typing "COM3" while COM3 is selected),
    // leaves the choice as it is.
    if (typed.isEmpty() || typed == m_link.ports().selectedPort())
        return;
    // A name already in the list is selected. Any other name is added as a device.
    if (m_link.ports().entries().contains(typed))
        m_link.ports().selectName(typed);
    else
        m_link.ports().addDevice(typed);
    syncFromChoice();
}

void ComPortDialog::syncFromChoice()
{
    m_syncing = true;
    const PortChoice &c = m_link.ports();
    m_ports->clear();
    m_ports->addItems(c.entries());
    // With no selection (-1), the edit line is also emptied, so no stale name stays visible.
    m_ports->setCurrentIndex(c.selected());
    if (c.selected() < 0)
        m_ports->setEditText(QString());
    // A baud index without a button, such as -1, leaves the previous radio checked.
    if (auto *b = m_bauds->button(c.baudIndex()))
        b->setChecked(true);
    m_syncing = false;
}

void ComPortDialog::syncToChoice()
{
    if (m_syncing)
        return;
    // currentIndex is -1 when typed text matches no item. The callers run takeTypedDevice first,
    // so a typed name is an item by then.
    m_link.ports().select(m_ports->currentIndex());
    // With no radio checked (-1), the stored baud index stays.
    if (m_bauds->checkedId() >= 0)
        m_link.ports().setBaudIndex(m_bauds->checkedId());
}

void ComPortDialog::showCheckedModel()
{
    // The model menu's caption, in every language and also after a search checked the model.
    const QString key = m_link.checkedModelKey();
    // The auto-find key shows its own translated caption. Any other key shows its model caption.
    m_model->setText(key == QLatin1String(kAutoFindKey) ? m_link.context().text("mmInstrModelAutoFind_15") : modelCaption(key));
}

void ComPortDialog::showEvent(QShowEvent *event)
{
    m_searchingLabel->hide();
    // While a search runs, the choice it is changing is not overwritten by the stored settings.
    if (!m_finder)
        m_link.loadSettings();
    syncFromChoice();
    showCheckedModel();
    QDialog::showEvent(event);
    // One width from the first showing on: what a search puts into the dialog (the rebuilt port
    // list, the tried port and rate, the trace) never widens it.
    if (minimumWidth() != maximumWidth())
        setFixedWidth(std::max(width(), sizeHint().width()));
}

void ComPortDialog::accept()
{
    // OK during a search does nothing. The OK button is also disabled then, but accept can be
    // reached in other ways, such as the Return key.
    if (m_finder)
        return;
    // The typed name goes into the choice, then the widget state, and only then is the choice
    // saved.
    takeTypedDevice();
    syncToChoice();
    m_link.saveSettings();
    QDialog::accept();
}

void ComPortDialog::reject()
{
    // While searching, closing the dialog stops the search first.
    if (m_finder) {
        // The dialog stays open, and search() restores the widgets once the finder returns.
        m_finder->requestCancel();
        return;
    }
    QDialog::reject();
}

void ComPortDialog::showSearchStep(const QString &traceLine)
{
    // Each try opens the line and logs "COM:3 / BR:9600   SUCCESS_2A": the last letter is the
    // link family. Port and baud rate are read from the line itself.
    static const QRegularExpression opened(QStringLiteral("^COM:.*_\\d+([ABC])$"));
    const QRegularExpressionMatch m = opened.match(traceLine);
    if (!m.hasMatch())
        return;
    AppContext &ctx = m_link.context();
    m_searchingLabel->setText(ctx.text("AutoFinding_50") + u'\n' + ctx.text("rgComPort_10").trimmed() + QStringLiteral(": ")
                              + m_link.line().portName() + QStringLiteral("   ") + ctx.text("rgBaudRate_15").trimmed()
                              + QStringLiteral(": ") + QString::number(m_link.session().currentBaud())
                              + QStringLiteral("   ") + ctx.text("AutoFindFamily_25") + QStringLiteral(": ") + m.captured(1));
}

void ComPortDialog::setSearching(bool on)
{
    // Reset to the bare caption when a search starts, so the last step of the previous search is
    // not shown.
    if (on)
        m_searchingLabel->setText(m_link.context().text("AutoFinding_50"));
    m_searchingLabel->setVisible(on);
    m_ports->setEnabled(!on);
    m_portGroup->setEnabled(!on);
    m_baudGroup->setEnabled(!on);
    m_ok->setEnabled(!on);
    m_autoFind->setEnabled(!on);
    m_check->setEnabled(!on);
    // The two Cancel buttons swap: during a search only the one that requests cancellation is
    // visible.
    m_cancel->setVisible(!on);
    m_cancelAF->setVisible(on);
}

QString ComPortDialog::selectedPort() const { return m_ports->currentText(); }

int ComPortDialog::selectedBaudIndex() const { return m_bauds->checkedId(); }

QString ComPortDialog::modelText() const { return m_model->text(); }

QString ComPortDialog::traceText() const { return m_memo->toPlainText(); }

bool ComPortDialog::autoFind()
{
    // Refuses while a search or another transfer runs, and returns false just as when nothing is
    // found.
    if (m_finder || m_link.session().transferRunning())
        return false;
    // The memo is cleared so the trace holds only this search.
    m_memo->clear();
    return search().found();
}

QString ComPortDialog::check()
{
    if (m_finder || m_link.session().transferRunning())
        return {};
    // The typed name and the widget state are committed first, so the doctor checks what the
    // dialog shows.
    takeTypedDevice();
    syncToChoice();
    AppContext &ctx = m_link.context();
    ConnectionDoctor doctor([&ctx](const char *key) { return ctx.text(key); });
    // The selected port goes first, before the added devices. removeDuplicates keeps the first
    // occurrence, so a selected port that is also an added device is listed once, at the front.
    QStringList given = m_link.ports().addedDevices();
    if (!selectedPort().isEmpty())
        given.prepend(selectedPort());
    given.removeDuplicates();
    m_memo->clear();
    m_memo->appendPlainText(doctor.checkPorts(given, m_link.ports().baud()).join(u'\n'));
    // Checking the details button shows the memo through its toggled slot.
    m_details->setChecked(true);
    AutoFinder::Result result;
    // The search runs only when the doctor found at least one port. Otherwise result stays
    // default-constructed, and the verdict rests on the port report alone.
    if (doctor.anyPort()) {
        m_memo->appendPlainText(doctor.autoFindHeading(m_link.checkedModelKey()));
        result = search();
    }
    const QString verdict = doctor.verdict(result);
    m_memo->appendPlainText(doctor.verdictLine(result));
    // Without any port, the verdict also appears in a message box. Otherwise it is in the memo and
    // the return value only.
    if (!doctor.anyPort())
        informUser(this, verdict);
    return verdict;
}

AutoFinder::Result ComPortDialog::search()
{
    // The guard lives until the function returns, so it spans the search and the restoring of the
    // widgets.
    TransferGuard guard(m_link.session());
    takeTypedDevice();
    syncToChoice();
    setSearching(true);
    GuiLinkObserver &obs = m_link.observer();
    // The hooks capture this dialog. They are cleared after run, so the observer does not call
    // into the dialog after the search.
    obs.traceSink = [this](const QString &line) {
        m_memo->appendPlainText(line);
        showSearchStep(line);
    };
    // The search's result box stands alone: the "searching" line goes first.
    obs.beforeMessage = [this] { m_searchingLabel->hide(); };
    // The finder lives on this stack frame. m_finder points to it only until run returns and is
    // reset right after.
    AutoFinder finder(m_link.session(), m_link.ports(), [] { return InstrumentLink::systemPorts(); });
    m_finder = &finder;
    // Lets the disabled widgets and the searching line repaint before run blocks this thread.
    QApplication::processEvents();
    const AutoFinder::Result result = finder.run(m_link.checkedModelKey());
    m_finder = nullptr;
    obs.traceSink = nullptr;
    obs.beforeMessage = nullptr;
    // The search may have changed the port choice and the checked model, so both are shown again
    // before the widgets are re-enabled.
    syncFromChoice();
    showCheckedModel();
    setSearching(false);
    return result;
}

} // namespace dv
