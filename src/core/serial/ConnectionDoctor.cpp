#include "ConnectionDoctor.h"

#include <algorithm>

namespace dv {

namespace {

// A message of several lines, indented under its heading.
QStringList indented(const QString &text, const QString &indent)
{
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (!l.isEmpty())
            l.prepend(indent);
    return lines;
}

} // namespace

QStringList ConnectionDoctor::checkPorts(const QStringList &given, int baud)
{
    QList<PortCheck::Facts> ports = PortCheck::listed();
    for (const QString &p : given) {
        if (std::none_of(ports.begin(), ports.end(), [&](const PortCheck::Facts &f) { return f.port == p; }))
            ports << PortCheck::Facts{p, {}, {}, {}, {}, {}};
    }
    m_portCount = int(ports.size());
    m_closed.clear();
    QStringList lines;
    if (ports.isEmpty())
        lines << QStringLiteral("Ports: none") << indented(PortCheck::check({}).text(m_texts), QStringLiteral("  "));
    for (const PortCheck::Facts &f : ports) {
        lines << QStringLiteral("Port ") + f.port;
        if (!f.description.isEmpty())
            lines << QStringLiteral("  Description: ") + f.description;
        if (!f.manufacturer.isEmpty())
            lines << QStringLiteral("  Manufacturer: ") + f.manufacturer;
        if (!f.vendorId.isEmpty() || !f.productId.isEmpty())
            lines << QStringLiteral("  USB vendor: %1, product: %2").arg(f.vendorId, f.productId);
        if (!f.serialNumber.isEmpty())
            lines << QStringLiteral("  Serial number: ") + f.serialNumber;
        const PortDiagnosis d = PortCheck::check(f.port, baud);
        if (d.opens()) {
            lines << QStringLiteral("  Opens: yes");
            continue;
        }
        lines << QStringLiteral("  Opens: no") << indented(d.text(m_texts), QStringLiteral("    "));
        // The ports the user named come first in the verdict.
        if (given.contains(f.port))
            m_closed.prepend(d);
        else
            m_closed << d;
    }
    return lines;
}

QString ConnectionDoctor::verdict(const AutoFinder::Result &r) const
{
    QString v;
    if (r.found()) {
        const QString name = !r.label.isEmpty() ? r.label : !r.modelKey.isEmpty() ? r.modelKey : QStringLiteral("An instrument");
        v = PortDiagnosis::fill(m_texts("msgDoctorFound_60"), {name, r.port, QString::number(r.baud)});
    } else if (m_portCount == 0) {
        v = PortCheck::check({}).text(m_texts);
    } else if (!m_closed.isEmpty()) {
        v = m_closed.first().text(m_texts);
    } else {
        v = m_texts("msgDoctorSilent_60");
    }
    v.replace(u'\n', u' ');
    return v.simplified();
}

} // namespace dv
