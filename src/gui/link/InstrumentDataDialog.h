#pragma once
// Instrument, Instrument data (TfrmInstrData): what the connected instrument reports about
// itself, and Send, which sets its clock and writes its user data (in the service modes also the
// serial number, the firm data and the calibration date).
#include "ServiceModes.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dv {

class InstrumentLink;

class InstrumentDataDialog : public QDialog
{
    Q_OBJECT
public:
    // refresh: the main window's command states, run before and after each transfer.
    InstrumentDataDialog(InstrumentLink &link, ServiceModes modes, std::function<void()> refresh, QWidget *parent = nullptr);

    // The buttons' work, callable from tests.
    void receive();
    void send();
    void increment();

    QPlainTextEdit *instrumentMemo() const { return m_instrument; }
    QLineEdit *serialEdit() const { return m_serial; }
    QPlainTextEdit *firmDataMemo() const { return m_firmData; }
    QPlainTextEdit *userDataMemo() const { return m_userData; }
    QDateEdit *calibrationDateEdit() const { return m_calDate; }
    QPushButton *sendButton() const { return m_btnSend; }
    QPushButton *receiveButton() const { return m_btnReceive; }
    QPushButton *incrementButton() const { return m_btnIncrement; }
    QLabel *sentLabel() const { return m_sent; } // what the last Send wrote

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows the instrument data the link holds now.
    void fillFromInstrument();
    void setButtonsBusy(bool busy, bool sendWasEnabled);
    void applySendRule();

    InstrumentLink &m_link;
    ServiceModes m_modes;
    std::function<void()> m_refresh;
    QPlainTextEdit *m_instrument = nullptr;
    QLineEdit *m_serial = nullptr;
    QPlainTextEdit *m_firmData = nullptr;
    QPlainTextEdit *m_userData = nullptr;
    QLabel *m_labCalDate = nullptr;
    QDateEdit *m_calDate = nullptr;
    QPushButton *m_btnSend = nullptr;
    QPushButton *m_btnReceive = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnIncrement = nullptr;
    QLabel *m_sent = nullptr;
};

} // namespace dv
