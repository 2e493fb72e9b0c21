/*
 * Builds the connection doctor's report. checkPorts checks every port the system lists plus the
 * named ones, writes their facts and open result as lines, and keeps the port count and the
 * diagnoses of ports that failed to open. verdict and verdictLine read that state afterwards, so
 * checkPorts must run first. Before it runs, the count is zero and a search that found nothing
 * gets the no-ports reason. All wording comes from m_texts by key, with arguments put in by
 * PortDiagnosis::fill.
 */
#include "ConnectionDoctor.h"

#include "core/instrument/InstrumentTable.h"

#include <algorithm>

namespace dv {

namespace {

// A message of several lines, indented under its heading.
QStringList indented(const QString &text, const QString &indent)
{
    // Empty lines are left as they are, so blank lines get no trailing indent.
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
    // A named port the system does not list, such as a pseudo-terminal given by path, is added
    // with only its name. A port that is both listed and named appears once, with its listed
    // facts.
    for (const QString &p : given) {
        if (std::none_of(ports.begin(), ports.end(), [&](const PortCheck::Facts &f) { return f.port == p; }))
            ports << PortCheck::Facts{p, {}, {}, {}, {}, {}};
    }
    m_portCount = int(ports.size());
    // The count and the failures are reset on each call, so a second run does not carry over the
    // first run's diagnoses.
    m_closed.clear();
    const auto label = [this](const char *key, const QStringList &args = {}) {
        return PortDiagnosis::fill(m_texts(key), args);
    };
    QStringList lines;
    // With no port at all, the check of an empty name explains why, either as no adapter or as an
    // unknown cause.
    if (ports.isEmpty())
        lines << label("doctorNoPorts_60") << indented(PortCheck::check({}).text(m_texts), QStringLiteral("  "));
    for (const PortCheck::Facts &f : ports) {
        lines << label("doctorPort_60", {f.port});
        if (!f.description.isEmpty())
            lines << QStringLiteral("  ") + label("doctorDescription_60", {f.description});
        if (!f.manufacturer.isEmpty())
            lines << QStringLiteral("  ") + label("doctorManufacturer_60", {f.manufacturer});
        if (!f.vendorId.isEmpty() || !f.productId.isEmpty())
            lines << QStringLiteral("  ") + label("doctorUsb_60", {f.vendorId, f.productId});
        if (!f.serialNumber.isEmpty())
            lines << QStringLiteral("  ") + label("doctorSerialNumber_60", {f.serialNumber});
        const PortDiagnosis d = PortCheck::check(f.port, baud);
        // A port that opens is not kept in m_closed, so it never decides the verdict.
        if (d.opens()) {
            lines << QStringLiteral("  ") + label("doctorOpens_60");
            continue;
        }
        // The system's own reason ("Permission denied") after the verdict on the port.
        QString closed = QStringLiteral("  ") + label("doctorOpensNot_60");
        if (!d.systemError.isEmpty() && d.suffix().isEmpty())
            closed += QStringLiteral(" (%1)").arg(d.systemError);
        lines << closed << indented(d.text(m_texts), QStringLiteral("    "));
        // The ports the user named come first in the verdict.
        if (given.contains(f.port))
            m_closed.prepend(d);
        else
            m_closed << d;
    }
    return lines;
}

QString ConnectionDoctor::autoFindHeading(const QString &modelKey) const
{
    return PortDiagnosis::fill(m_texts("doctorAutoFind_60"), {modelKey});
}

QString ConnectionDoctor::verdictLine(const AutoFinder::Result &result) const
{
    return PortDiagnosis::fill(m_texts("doctorVerdict_60"), {verdict(result)});
}

QString ConnectionDoctor::verdict(const AutoFinder::Result &r) const
{
    QString v;
    if (r.found()) {
        // The name comes from the label, then the model key, and then the family lookup below.
        QString name = !r.label.isEmpty() ? r.label : r.modelKey;
        if (name.isEmpty()) {
            // A family that answers without identifying itself names its model when it has one.
            QStringList ofFamily;
            for (const QString &key : allModelKeys())
                if (familyOfModel(key) == r.family)
                    ofFamily << key;
            // The model's caption is used only when exactly one model key belongs to the family.
            // Zero or several give the generic wording.
            name = ofFamily.size() == 1 ? modelCaption(ofFamily.first()) : QStringLiteral("An instrument");
        }
        v = PortDiagnosis::fill(m_texts("msgDoctorFound_60"), {name, r.port, QString::number(r.baud)});
    } else if (m_portCount == 0) {
        v = PortCheck::check({}).text(m_texts);
    } else if (!m_closed.isEmpty()) {
        v = m_closed.first().text(m_texts);
    } else {
        v = m_texts("msgDoctorSilent_60");
    }
    // Newlines become spaces and simplified() collapses the runs, which keeps a multi-line
    // diagnosis on one line.
    v.replace(u'\n', u' ');
    return v.simplified();
}

} // namespace dv
