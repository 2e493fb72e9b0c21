#pragma once
// The program's one link to an instrument: the serial line, the command layer on it, the chosen
// port and baud rate, and the transfer window. The main window creates it once and hands it to
// every transfer and to the port dialog.
#include "core/link/LinkClock.h"
#include "core/link/LinkSession.h"
#include "core/link/PortChoice.h"

#include <QObject>
#include <functional>
#include <memory>

class QFile;
class QWidget;

namespace dv {

class AppContext;
class GuiLinkObserver;
class QtSerialLine;
class TransferWindow;

class InstrumentLink
{
public:
    // mainWindow: parent of the transfer window and of the link's message boxes.
    InstrumentLink(AppContext &ctx, QWidget *mainWindow);
    ~InstrumentLink();

    AppContext &context() { return m_ctx; }
    SerialLine &line();
    LinkSession &session() { return *m_session; }
    PortChoice &ports() { return m_ports; }
    TransferWindow *transferWindow() { return m_window; }
    GuiLinkObserver &observer() { return *m_observer; }

    // The model menu of the main window: the checked key ("AutoFind"), and checking a model.
    void setModelMenu(std::function<QString()> checkedKey, std::function<void(const QString &, ProtocolVariant)> checkKey);
    QString checkedModelKey() const;

    // Environment: DORVANE_PORT names a device to offer and preselect (a simulator's
    // pseudo-terminal); DORVANE_LINK_LOG names a file that receives a hex log of every byte.

    // A device the system does not list (a pseudo-terminal, an unusual adapter), offered in the
    // port list and selected.
    void addDevice(const QString &path);
    // The system's ports as the port list shows them.
    static QStringList systemPorts();
    // Rebuilds the port list, loads the stored choice and sets it on the line. A device given at
    // start (DORVANE_PORT, addDevice) stays preselected until the user stores another choice.
    void loadSettings();
    // Stores the choice ("COMPort", "BaudRate") and sets it on the line.
    void saveSettings();

private:
    AppContext &m_ctx;
    std::unique_ptr<QtSerialLine> m_line;
    std::unique_ptr<QFile> m_logFile;
    std::unique_ptr<SerialLine> m_logged; // the line with the hex log, when switched on
    SteadyClock m_clock;
    TransferWindow *m_window = nullptr;
    std::unique_ptr<GuiLinkObserver> m_observer;
    std::unique_ptr<LinkSession> m_session;
    PortChoice m_ports;
    QString m_startDevice;
};

} // namespace dv
