/*
 * Owns the program's serial line and builds the transfer window, the GUI observer and the command
 * session on top of it. When DORVANE_LINK_LOG names a file that opens, the session talks through a
 * hex-logging wrapper around the serial line instead of the line itself, and line() hands out the
 * same choice. Port settings are applied through line(), and the baud rate this yields is passed
 * on to the session.
 */
#include "InstrumentLink.h"

#include "GuiLinkObserver.h"
#include "TransferWindow.h"
#include "core/app/AppContext.h"
#include "core/link/HexLogLine.h"
#include "core/serial/QtSerialLine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace dv {

InstrumentLink::InstrumentLink(AppContext &ctx, QWidget *mainWindow)
    : m_ctx(ctx), m_line(std::make_unique<QtSerialLine>())
{
    m_window = new TransferWindow(ctx, mainWindow);
    m_observer = std::make_unique<GuiLinkObserver>(m_window, mainWindow);
    SerialLine *line = m_line.get();
    const QString logPath = qEnvironmentVariable("DORVANE_LINK_LOG");
    if (!logPath.isEmpty()) {
        m_logFile = std::make_unique<QFile>(logPath);
        if (m_logFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            QFile *file = m_logFile.get();
            // Each log line is written as Latin-1 with a newline and flushed at once, so the file
            // is complete up to the last byte even if the program ends abruptly.
            m_logged = std::make_unique<HexLogLine>(*m_line, [file](const QString &l) {
                file->write(l.toLatin1() + '\n');
                file->flush();
            });
            // If the log file cannot be opened, the session quietly uses the plain serial line.
            line = m_logged.get();
            m_logFile->write("# " + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n');
        }
    }
    m_session = std::make_unique<LinkSession>(*line, m_clock, m_observer.get());
    m_session->setTexts(&ctx.texts());
    m_session->setProductName(QString::fromLatin1(EditionProfile::ProductName));
    const QStringList args = QCoreApplication::arguments();
    // Debug is on only when the first argument after the program name is exactly "debug".
    m_session->setDebug(args.size() > 1 && args.at(1) == QLatin1String("debug"));
    const QString device = qEnvironmentVariable("DORVANE_PORT");
    if (!device.isEmpty())
        addDevice(device);
}

InstrumentLink::~InstrumentLink()
{
    m_line->close();
}

// Returns the wrapper whenever logging is on, so port changes go through the same object the
// session uses.
SerialLine &InstrumentLink::line() { return m_logged ? *m_logged : static_cast<SerialLine &>(*m_line); }

void InstrumentLink::setModelMenu(std::function<QString()> checkedKey, std::function<void(const QString &, ProtocolVariant)> checkKey)
{
    m_observer->checkedKey = std::move(checkedKey);
    m_observer->checkKey = std::move(checkKey);
}

QString InstrumentLink::checkedModelKey() const { return m_observer->checkedModelKey(); }

void InstrumentLink::addDevice(const QString &path)
{
    m_ports.addDevice(path);
    // Remembered so that a later loadSettings selects this device again instead of the stored
    // choice.
    m_startDevice = m_ports.selectedPort();
    m_session->setCurrentBaud(m_ports.apply(line()));
}

QStringList InstrumentLink::systemPorts() { return QtSerialLine::systemPortNames(); }

void InstrumentLink::loadSettings()
{
    m_ports.rebuild(systemPorts());
    m_ports.load(m_ctx.settings());
    if (!m_startDevice.isEmpty())
        m_ports.selectName(m_startDevice);
    // The line is closed before the choice is applied to it.
    line().close();
    m_session->setCurrentBaud(m_ports.apply(line()));
}

void InstrumentLink::saveSettings()
{
    m_ports.save(m_ctx.settings());
    // From now on the stored choice wins over the start device in loadSettings.
    m_startDevice.clear();
    line().close();
    m_session->setCurrentBaud(m_ports.apply(line()));
}

} // namespace dv
