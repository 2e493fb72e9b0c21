#include "DoctorCommand.h"
#include "LinkConsole.h"

#include "link/AutoFinder.h"
#include "link/PortChoice.h"
#include "serial/PortCheck.h"

#include <algorithm>

namespace dv::cli {
namespace {

// A message of several lines, indented under its heading.
QString indented(const QString &text, const QString &indent)
{
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        l = indent + l;
    return lines.join(u'\n');
}

void printFacts(const PortCheck::Facts &f, QTextStream &out)
{
    if (!f.description.isEmpty())
        out << "  Description: " << f.description << "\n";
    if (!f.manufacturer.isEmpty())
        out << "  Manufacturer: " << f.manufacturer << "\n";
    if (!f.vendorId.isEmpty() || !f.productId.isEmpty())
        out << "  USB vendor: " << f.vendorId << ", product: " << f.productId << "\n";
    if (!f.serialNumber.isEmpty())
        out << "  Serial number: " << f.serialNumber << "\n";
}

} // namespace

int doctor(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parseOptions(QStringLiteral("doctor"), args, 0, o, err))
        return 1;
    const auto text = [&texts](const char *key) { return texts.text(key); };
    const int baud = PortChoice::kBaudRates[qMax(0, o.baudIndex)];

    // The ports: those the system lists, then those given.
    QList<PortCheck::Facts> ports = PortCheck::listed();
    for (const QString &p : o.ports) {
        if (std::none_of(ports.begin(), ports.end(), [&](const PortCheck::Facts &f) { return f.port == p; }))
            ports << PortCheck::Facts{p, {}, {}, {}, {}, {}};
    }
    QList<PortDiagnosis> closed;
    if (ports.isEmpty()) {
        out << "Ports: none\n" << indented(PortCheck::check({}).text(text), QStringLiteral("  ")) << "\n";
    }
    for (const PortCheck::Facts &f : ports) {
        out << "Port " << f.port << "\n";
        printFacts(f, out);
        const PortDiagnosis d = PortCheck::check(f.port, baud);
        if (d.opens()) {
            out << "  Opens: yes\n";
        } else {
            out << "  Opens: no\n" << indented(d.text(text), QStringLiteral("    ")) << "\n";
            // The ports the user named come first in the verdict.
            if (o.ports.contains(f.port))
                closed.prepend(d);
            else
                closed << d;
        }
    }
    out.flush();

    out << "Auto Find (" << o.model << "):\n";
    out.flush();
    AutoFinder::Result r;
    if (!ports.isEmpty()) {
        Link link(texts, o.model, &out);
        PortChoice choice;
        choice.rebuild(QtSerialLine::systemPortNames());
        for (const QString &p : o.ports)
            choice.addDevice(p);
        if (!o.ports.isEmpty())
            choice.selectName(o.ports.first());
        choice.setBaudIndex(qMax(0, o.baudIndex));
        link.session.setCurrentBaud(choice.apply(link.line));
        AutoFinder finder(link.session, choice, [] { return QtSerialLine::systemPortNames(); });
        r = finder.run(o.model);
        if (r.status == LinkStatus::Cancelled)
            InterruptAsCancel::endAsInterrupted();
    }

    // The verdict: where it was found, else the most likely reason it was not.
    QString verdict;
    if (r.found()) {
        const QString name = !r.label.isEmpty() ? r.label : !r.modelKey.isEmpty() ? r.modelKey : QStringLiteral("An instrument");
        verdict = PortDiagnosis::fill(text("msgDoctorFound_60"), {name, r.port, QString::number(r.baud)});
    } else if (ports.isEmpty()) {
        verdict = PortCheck::check({}).text(text);
    } else if (!closed.isEmpty()) {
        verdict = closed.first().text(text);
    } else {
        verdict = text("msgDoctorSilent_60");
    }
    verdict.replace(QStringLiteral("\n    "), QStringLiteral(" ")); // the command line in a message
    verdict.replace(u'\n', u' ');
    out << "Verdict: " << verdict.simplified() << "\n";
    return r.found() ? 0 : 2;
}

} // namespace dv::cli
