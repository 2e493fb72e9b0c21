#include "DoctorCommand.h"
#include "LinkConsole.h"

#include "link/AutoFinder.h"
#include "link/PortChoice.h"
#include "serial/ConnectionDoctor.h"

namespace dv::cli {

int doctor(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parseOptions(QStringLiteral("doctor"), args, 0, o, err))
        return 1;
    ConnectionDoctor doc([&texts](const char *key) { return texts.text(key); });
    for (const QString &line : doc.checkPorts(o.ports, PortChoice::kBaudRates[qMax(0, o.baudIndex)]))
        out << line << "\n";
    out << "Auto Find (" << o.model << "):\n";
    out.flush();
    AutoFinder::Result r;
    if (doc.anyPort()) {
        // The search's trace goes to stdout as it happens.
        Link link(texts, o.model, &out);
        PortChoice choice = searchChoice(o);
        link.session.setCurrentBaud(choice.apply(link.line));
        InterruptAsCancel interrupt;
        AutoFinder finder(link.session, choice, [] { return QtSerialLine::systemPortNames(); });
        r = finder.run(o.model);
        if (InterruptAsCancel::signal() != 0)
            InterruptAsCancel::endAsInterrupted();
    }
    out << "Verdict: " << doc.verdict(r) << "\n";
    return r.found() ? 0 : 2;
}

} // namespace dv::cli
