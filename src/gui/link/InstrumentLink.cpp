#include "InstrumentLink.h"

#include "GuiLinkObserver.h"
#include "TransferWindow.h"
#include "serial/QtSerialLine.h"
#include "shell/AppContext.h"

#include <QCoreApplication>

namespace dv {

InstrumentLink::InstrumentLink(AppContext &ctx, QWidget *mainWindow)
    : m_ctx(ctx), m_line(std::make_unique<QtSerialLine>())
{
    m_window = new TransferWindow(ctx, mainWindow);
    m_observer = std::make_unique<GuiLinkObserver>(m_window, mainWindow);
    m_session = std::make_unique<LinkSession>(*m_line, m_clock, m_observer.get());
    m_session->setTexts(&ctx.texts());
    m_session->setProductName(QString::fromLatin1(EditionProfile::ProductName));
    const QStringList args = QCoreApplication::arguments();
    m_session->setDebug(args.size() > 1 && args.at(1) == QLatin1String("debug"));
}

InstrumentLink::~InstrumentLink()
{
    m_line->close();
}

SerialLine &InstrumentLink::line() { return *m_line; }

void InstrumentLink::setModelMenu(std::function<QString()> checkedKey, std::function<void(const QString &, int)> checkKey)
{
    m_observer->checkedKey = std::move(checkedKey);
    m_observer->checkKey = std::move(checkKey);
}

QString InstrumentLink::checkedModelKey() const { return m_observer->checkedModelKey(); }

void InstrumentLink::addDevice(const QString &path)
{
    m_ports.addDevice(path);
    m_session->setCurrentBaud(m_ports.apply(*m_line));
}

QStringList InstrumentLink::systemPorts() { return QtSerialLine::systemPortNames(); }

void InstrumentLink::loadSettings()
{
    const QString added = m_ports.selectedPort();
    m_ports.rebuild(systemPorts());
    m_ports.load(m_ctx.settings());
    // A device passed on the command line wins over the stored choice.
    if (!added.isEmpty() && m_ports.addedDevices().contains(added))
        m_ports.selectName(added);
    m_session->setCurrentBaud(m_ports.apply(*m_line));
}

} // namespace dv
