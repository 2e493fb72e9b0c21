/*
 * Shows and edits the data held in an instrument: a fixed-font summary, the serial number, a
 * calibration date and two free-text memos. Receive and Send each take a TransferGuard on the link
 * session and disable the buttons. They then run the transfer synchronously and refill or report.
 * ServiceModes decides what is editable, visible and sent: calibrationLab unlocks the summary,
 * serial and firm data, and calibrationDate shows the date picker and sends its date. The optional
 * refresh callback runs before and after each transfer.
 */
#include "InstrumentDataDialog.h"

#include "InstrumentLink.h"
#include "core/app/AppContext.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/InstrumentDataTransfer.h"

#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <memory>

namespace dv {

namespace {

// Upper limit on characters that may be typed into the firm-data and user-data memos.
constexpr int kMemoLimit = 37;
// Agrees with the validator's 0 to 8 digits.
constexpr int kSerialLength = 8;

// The labels are padded to one width, so the values line up in the fixed-font summary. Their order
// matches the values array in memoText.
const char *const kMemoLabels[] = {"Name:      ", "Model:     ", "FW ver.:   ", "HW ver.:   ", "Doc. ver.: ", "Cal. date: "};

QString memoText(const InstrumentData &d)
{
    const QString values[] = {d[InstrumentData::InstrName], d[InstrumentData::ModelName],
                              d[InstrumentData::FirmwareVersion], d[InstrumentData::HardwareVersion],
                              d[InstrumentData::DocVersion], d[InstrumentData::CalibrationDate]};
    QStringList lines;
    for (int i = 0; i < 6; ++i)
        lines << QString::fromLatin1(kMemoLabels[i]) + values[i];
    return lines.join(u'\n');
}

// A memo that holds at most limit characters; typing beyond it is dropped.
void limitMemo(QPlainTextEdit *memo, int limit)
{
    // The connection uses the memo as context, so it ends together with the memo.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString text = memo->toPlainText();
        if (text.size() <= limit)
            return;
        // The blocker keeps setPlainText from re-entering this slot. Pasting 40 characters with a
        // limit of 37 keeps the first 37, and the cursor moves to the end.
        const QSignalBlocker block(memo);
        memo->setPlainText(text.left(limit));
        memo->moveCursor(QTextCursor::End);
    });
}

} // namespace

InstrumentDataDialog::InstrumentDataDialog(InstrumentLink &link, ServiceModes modes, std::function<void()> refresh, QWidget *parent)
    : QDialog(parent), m_link(link), m_modes(modes), m_refresh(std::move(refresh))
{
    AppContext &ctx = link.context();
    setObjectName(QStringLiteral("frmInstrData"));
    setWindowTitle(ctx.text("frmInstrData_25"));
    setModal(true);

    auto *grid = new QGridLayout;
    auto label = [&](const char *key, const char *name) {
        auto *l = new QLabel(ctx.text(key), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    m_instrument = new QPlainTextEdit(this);
    m_instrument->setObjectName(QStringLiteral("memInstrument"));
    // The summary is editable only in calibration lab mode.
    m_instrument->setReadOnly(!m_modes.calibrationLab);
    m_instrument->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_instrument->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Seven lines tall: the six summary lines plus one spare.
    m_instrument->setMinimumSize(360, m_instrument->fontMetrics().lineSpacing() * 7 + 12);
    grid->addWidget(label("labInstrument_25", "labInstrument"), 0, 0, Qt::AlignTop);
    grid->addWidget(m_instrument, 0, 1, 1, 2);

    m_serial = new QLineEdit(this);
    m_serial->setObjectName(QStringLiteral("edtSerialNum"));
    m_serial->setMaxLength(kSerialLength);
    // Digits only: any other key leaves the text as it was.
    m_serial->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), m_serial));
    m_serial->setReadOnly(!m_modes.calibrationLab);
    m_btnIncrement = new QPushButton(ctx.text("btnIncrement_25"), this);
    m_btnIncrement->setObjectName(QStringLiteral("btnIncrement"));
    m_btnIncrement->setVisible(m_modes.calibrationLab);
    connect(m_btnIncrement, &QPushButton::clicked, this, &InstrumentDataDialog::increment);
    grid->addWidget(label("labSerialNum_25", "labSerialNum"), 1, 0);
    grid->addWidget(m_serial, 1, 1);
    grid->addWidget(m_btnIncrement, 1, 2);

    m_labCalDate = label("labCalDate_25", "labCalDate");
    // Starts at today. fillFromInstrument may replace it with the instrument's date.
    m_calDate = new QDateEdit(QDate::currentDate(), this);
    m_calDate->setObjectName(QStringLiteral("edtCalDate"));
    m_calDate->setCalendarPopup(true);
    m_calDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_labCalDate->setVisible(m_modes.calibrationDate);
    m_calDate->setVisible(m_modes.calibrationDate);
    grid->addWidget(m_labCalDate, 2, 0);
    grid->addWidget(m_calDate, 2, 1);

    // The two free-text memos are three lines tall.
    const int memoHeight = m_instrument->fontMetrics().lineSpacing() * 3 + 12;
    m_firmData = new QPlainTextEdit(this);
    m_firmData->setObjectName(QStringLiteral("memFirmData"));
    m_firmData->setReadOnly(!m_modes.calibrationLab);
    m_firmData->setFixedHeight(memoHeight);
    limitMemo(m_firmData, kMemoLimit);
    grid->addWidget(label("labFirmData_25", "labFirmData"), 3, 0, Qt::AlignTop);
    grid->addWidget(m_firmData, 3, 1, 1, 2);

    m_userData = new QPlainTextEdit(this);
    m_userData->setObjectName(QStringLiteral("memUserData"));
    m_userData->setFixedHeight(memoHeight);
    limitMemo(m_userData, kMemoLimit);
    grid->addWidget(label("labUserData_25", "labUserData"), 4, 0, Qt::AlignTop);
    grid->addWidget(m_userData, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    m_btnSend = new QPushButton(ctx.text("btnSend_8"), this);
    m_btnSend->setObjectName(QStringLiteral("btnSend"));
    m_btnReceive = new QPushButton(ctx.text("btnReceive_10"), this);
    m_btnReceive->setObjectName(QStringLiteral("btnReceive"));
    m_btnCancel = new QPushButton(ctx.text("btnCancel_8"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // What the last Send wrote, in a line of its own left of the buttons (no box to click away).
    m_sent = new QLabel(this);
    m_sent->setObjectName(QStringLiteral("labSent"));
    m_sent->setWordWrap(true);
    buttons->addWidget(m_sent, 1);
    buttons->addWidget(m_btnSend);
    buttons->addWidget(m_btnReceive);
    buttons->addWidget(m_btnCancel);
    connect(m_btnSend, &QPushButton::clicked, this, &InstrumentDataDialog::send);
    connect(m_btnReceive, &QPushButton::clicked, this, &InstrumentDataDialog::receive);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // An empty InstrumentData gives the six labels with empty values until showEvent fills them
    // from the session.
    m_instrument->setPlainText(memoText(InstrumentData{}));
}

void InstrumentDataDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing refills from the session's current data, so unsent edits from an earlier
    // showing are dropped.
    fillFromInstrument();
    applySendRule();
    m_serial->setFocus();
    m_serial->setCursorPosition(0);
}

void InstrumentDataDialog::applySendRule()
{
    // An unknown model, or one whose rule is Unchanged, leaves Send enabled or disabled as it
    // already was.
    const InstrumentModel *model = modelByKey(m_link.checkedModelKey());
    if (model && model->dataSend != DataSend::Unchanged)
        m_btnSend->setEnabled(model->dataSend == DataSend::Enabled);
}

void InstrumentDataDialog::fillFromInstrument()
{
    const InstrumentData &d = m_link.session().instrument();
    m_instrument->setPlainText(memoText(d));
    m_serial->setText(d[InstrumentData::SerialNumber]);
    m_serial->setCursorPosition(0);
    m_serial->deselect();
    // What the instrument holds is shown whole; the limit is for what the user types.
    const QSignalBlocker firmBlock(m_firmData);
    const QSignalBlocker userBlock(m_userData);
    m_firmData->setPlainText(d[InstrumentData::FirmData]);
    m_userData->setPlainText(d[InstrumentData::UserData]);
    // The instrument's date is taken only when it parses as dd.MM.yyyy and the date mode is off.
    // In date mode, the picker keeps the date it has.
    const QDate cal = QDate::fromString(d[InstrumentData::CalibrationDate], QStringLiteral("dd.MM.yyyy"));
    if (cal.isValid() && !m_modes.calibrationDate)
        m_calDate->setDate(cal);
}

void InstrumentDataDialog::setButtonsBusy(bool busy, bool sendWasEnabled)
{
    // sendWasEnabled keeps Send disabled after a transfer if it was disabled before, for example
    // by applySendRule.
    m_btnSend->setEnabled(!busy && sendWasEnabled);
    m_btnReceive->setEnabled(!busy);
    m_btnCancel->setEnabled(!busy);
}

void InstrumentDataDialog::receive()
{
    auto guard = std::make_unique<TransferGuard>(m_link.session());
    // If the guard reports not ok, the receive does nothing and the buttons stay as they are.
    if (!guard->ok())
        return;
    // Read before the buttons are disabled, so the original Send state can be restored afterwards.
    const bool sendEnabled = m_btnSend->isEnabled();
    setButtonsBusy(true, sendEnabled);
    if (m_refresh)
        m_refresh();
    // The fields are cleared before the transfer, so a failed receive leaves them empty instead of
    // showing the previous values.
    m_instrument->setPlainText(memoText(InstrumentData{}));
    m_serial->clear();
    m_firmData->clear();
    m_userData->clear();
    QString key;
    const LinkStatus status = receiveInstrumentData(m_link.session(), key);
    // The fields are refilled only when the receive succeeded.
    if (isOk(status))
        fillFromInstrument();
    // The guard is released before the buttons come back and the refresh runs.
    guard.reset();
    setButtonsBusy(false, sendEnabled);
    if (m_refresh)
        m_refresh();
}

void InstrumentDataDialog::send()
{
    auto guard = std::make_unique<TransferGuard>(m_link.session());
    if (!guard->ok())
        return;
    const bool sendEnabled = m_btnSend->isEnabled();
    setButtonsBusy(true, sendEnabled);
    if (m_refresh)
        m_refresh();
    InstrumentDataToSend data;
    data.clock = QDateTime::currentDateTime();
    // Outside the service modes the firm data go back as received ("DORVANE" when there are
    // none); the calibration lab sends what was typed; the calibration date mode leaves them.
    if (m_modes.calibrationLab) {
        data.serialNumber = m_serial->text();
        data.serialCheckMask = ServiceModes::serialCheckMask();
        data.firmData = m_firmData->toPlainText();
    } else if (!m_modes.calibrationDate) {
        data.firmData = m_firmData->toPlainText();
        data.firmDataDefault = true;
    }
    data.userData = m_userData->toPlainText();
    // The picked date is combined with the current time of day.
    if (m_modes.calibrationDate)
        data.calibrationDate = QDateTime(m_calDate->date(), QTime::currentTime());
    m_sent->clear();
    QList<InstrumentDataStep> written;
    // The returned status is not used. The dialog reports only the steps listed in written.
    sendInstrumentData(m_link.session(), data, &written);
    QStringList names;
    for (InstrumentDataStep step : std::as_const(written))
        names << m_link.context().text(instrumentDataStepKey(step)).trimmed().remove(QRegularExpression(QStringLiteral(":$")));
    // When nothing was written, the label stays empty, because it was cleared before the send.
    if (!names.isEmpty())
        m_sent->setText(m_link.context().text("labDataWritten_35").trimmed() + u' ' + names.join(QStringLiteral(", ")));
    guard.reset();
    setButtonsBusy(false, sendEnabled);
    if (m_refresh)
        m_refresh();
}

void InstrumentDataDialog::increment()
{
    // Only callable through the Increment button, which is visible only in calibration lab mode.
    m_serial->setText(incrementSerialNumber(m_serial->text()));
}

} // namespace dv
