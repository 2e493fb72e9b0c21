// dorvane-cli doctor: the connection doctor. Lists each port with what the system says about it
// and whether it opens (and why not), runs Auto Find with its trace, and ends with a one-line
// verdict: where the instrument was found, or the most likely reason it was not.
#include "LinkCommands.h"
#include "LinkConsole.h"

#include "core/link/AutoFinder.h"
#include "core/link/PortChoice.h"
#include "core/serial/ConnectionDoctor.h"

namespace dv::cli {
namespace {

int doctor(const Call &call)
{
    Options o;
    if (!readLinkOptions(call, o))
        return 1;
    QTextStream &out = call.out;
    ConnectionDoctor doc(call.texts.byKey());
    for (const QString &line : doc.checkPorts(o.ports, PortChoice::kBaudRates[qMax(0, o.baudIndex)]))
        out << line << "\n";
    out << doc.autoFindHeading(o.model) << "\n";
    out.flush();
    AutoFinder::Result r;
    if (doc.anyPort()) {
        // The search's trace goes to stdout as it happens.
        Link link(call.texts, o.model, &out);
        PortChoice choice = searchChoice(o);
        link.session.setCurrentBaud(choice.apply(link.line));
        InterruptAsCancel interrupt;
        AutoFinder finder(link.session, choice, [] { return QtSerialLine::systemPortNames(); });
        r = finder.run(o.model);
        if (InterruptAsCancel::signal() != 0)
            InterruptAsCancel::endAsInterrupted();
    }
    out << doc.verdictLine(r) << "\n";
    return r.found() ? 0 : 2;
}

} // namespace

const CommandDef kDoctorCommand{
    .names = {"doctor"},
    .options = linkOptions(OptionDef::Repeatable),
    .summary = "check the ports and search, with a verdict",
    .description =
        "The connection doctor. Prints each port the system lists and each port given with --port:\n"
        "its description, USB vendor and product and serial number, whether it opens and, when not,\n"
        "why (no permission, in use by another program, unplugged). Then runs Auto Find with its\n"
        "trace and ends with a line \"Verdict: \" saying where the instrument was found or the most\n"
        "likely reason it was not. Status 0 found, 2 not found.\n",
    .run = doctor,
};

} // namespace dv::cli
