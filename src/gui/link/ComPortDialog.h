#pragma once
// Config, Serial Port: the port and baud rate of the instrument link, "Auto Find", which
// searches ports, baud rates and link families for the instrument, and "Check", the connection
// doctor (each port and why it does not open, the search, a verdict). OK stores the choice; Cancel
// stores nothing (the line keeps what the last search set on it).
#include <QComboBox>
#include <QDialog>

#include "core/link/AutoFinder.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dv {

class InstrumentLink;

// The port list rebuilds itself each time it drops down.
class PortComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
Q_SIGNALS:
    void aboutToDropDown();
};

class ComPortDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ComPortDialog(InstrumentLink &link, QWidget *parent = nullptr);
    ~ComPortDialog() override;

    // Runs the search as the Auto Find button does; true when an instrument was found.
    bool autoFind();
    // The Check button: the port report, the search and a verdict, in the details below;
    // returns the verdict.
    QString check();
    bool searching() const { return m_finder != nullptr; }
    // What the port list and the baud group show.
    QString selectedPort() const;
    int selectedBaudIndex() const;
    QString modelText() const;
    QString traceText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void accept() override;
    void reject() override;

private:
    void enumeratePorts();
    void syncFromChoice();
    void syncToChoice();
    void showCheckedModel();
    void setSearching(bool on);
    // The progress line: which port, baud rate and link family the search tries now.
    void showSearchStep(const QString &traceLine);
    void takeTypedDevice();
    AutoFinder::Result search();

    InstrumentLink &m_link;
    PortComboBox *m_ports = nullptr;
    QGroupBox *m_portGroup = nullptr;
    QGroupBox *m_baudGroup = nullptr;
    QButtonGroup *m_bauds = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_searchingLabel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_cancelAF = nullptr;
    QPushButton *m_autoFind = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_details = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    AutoFinder *m_finder = nullptr;
    bool m_syncing = false;
};

} // namespace dv
