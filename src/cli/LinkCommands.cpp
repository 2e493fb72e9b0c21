/*
 * Implements ports, identify and autofind on top of the Link from LinkConsole, which bundles the
 * serial line, the link session and a console observer. identify either lets the session find the
 * model or wakes one instrument of the model's link family, reads its identification and closes
 * the link. autofind hands a PortChoice to AutoFinder. Both print one "Field: value" line per
 * result, report failures through complain and return 0 when found, 1 on a usage error and 2
 * otherwise.
 */
#include "LinkCommands.h"
#include "CliOutput.h"
#include "LinkConsole.h"

#include "core/download/Download.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/AutoFinder.h"
#include "core/link/LinkSession.h"
#include "core/link/PortChoice.h"
#include "core/serial/QtSerialLine.h"

#include <algorithm>
#include "core/app/EditionProfile.h"

namespace dv::cli {
namespace {

// Newlines of a multi-line field as "\n", so that every field stays on one line.
QString oneLine(QString value)
{
    // Backslashes are doubled first, so a real backslash-n in the data prints as "\\n" and stays
    // distinct from an escaped line break.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    // Carriage returns are dropped, so a CR LF pair ends up as a single "\n".
    value.remove(u'\r');
    return value;
}

// Pairs an identification field with the label printed before its value.
struct FieldLabel
{
    InstrumentData::Field field;
    const char *label;
};

// The printed fields in this order; the firmware variant follows the model key at the end.
constexpr FieldLabel kFields[] = {
    {InstrumentData::InstrCode, "Type code"},      {InstrumentData::InstrName, "Name"},
    {InstrumentData::ModelName, "Model"},          {InstrumentData::FirmwareVersion, "Firmware"},
    {InstrumentData::HardwareVersion, "Hardware"}, {InstrumentData::SerialNumber, "Serial number"},
    {InstrumentData::FirmData, "Firm data"},       {InstrumentData::UserData, "User data"},
    {InstrumentData::IdentLine6, "Line 6"},        {InstrumentData::DocVersion, "Doc. ver."},
    {InstrumentData::CalibrationDate, "Cal. date"}, {InstrumentData::IdentLine12, "Line 12"},
};

} // namespace

// The model key comes from the caller, not from d. The firmware variant is printed without oneLine
// escaping.
void printInstrument(const InstrumentData &d, const QString &key, QTextStream &out)
{
    for (const FieldLabel &f : kFields)
        out << f.label << ": " << oneLine(d[f.field]) << "\n";
    out << "Model key: " << key << "\n";
    out << "Firmware variant: " << d[InstrumentData::FirmwareVariant] << "\n";
}

namespace {

int ports(const Call &call)
{
    PortChoice choice;
    // The entries come out in the PortChoice's own order, which is the order the port list uses;
    // the command always returns 0, even with no ports.
    choice.rebuild(QtSerialLine::systemPortNames());
    for (const QString &port : choice.entries())
        call.out << port << "\n";
    return 0;
}

int identify(const Call &call)
{
    Options o;
    if (!readLinkOptions(call, o))
        return 1;
    const Texts &texts = call.texts;
    // Only the first --port is used, at the chosen baud rate. An unset baud index of -1 maps
    // through qMax to the first rate in the table.
    const QString port = o.ports.first();
    Link link(texts, o.model, nullptr);
    link.line.setPortName(port);
    const int baud = PortChoice::kBaudRates[qMax(0, o.baudIndex)];
    link.line.setBaudRate(baud);
    link.session.setCurrentBaud(baud);

    QString key = o.model;
    LinkStatus status = LinkStatus::Ok;
    // With the auto-find key, currentModelKey both finds the family and replaces key with the
    // model that answered.
    if (key == QLatin1String(kAutoFindKey)) {
        // As before a transfer: whichever family answers is identified, then the link is closed.
        status = link.session.currentModelKey(key);
    } else {
        // A key with no listed family falls back to family A.
        const LinkFamily family = familiesFor(key).value(0, LinkFamily::A);
        status = link.session.connectInstrument(family);
        if (isOk(status)) {
            // Family C instruments tell about themselves only in their instrument data block.
            if (family == LinkFamily::A)
                status = link.session.identifyByLines();
            else if (family == LinkFamily::B)
                status = link.session.identifyFramed(true);
            else
                status = link.session.identifySingleChar();
            // The link is closed before the model check, so it ends whether or not the answering
            // instrument is the expected one.
            link.session.closeLink(family);
            // An instrument answered, but not the one the model names: say which.
            const QString name = link.session.instrument()[InstrumentData::ModelName];
            // A blank model name is not treated as a mismatch. A mismatch lets the session report
            // the other instrument, then forces a failure status so the command returns 2.
            if (isOk(status) && !name.trimmed().isEmpty() && !modelBelongsToKey(name, key)) {
                link.session.informOtherInstrument(status);
                status = LinkStatus::ProtocolError;
            }
        }
    }
    if (!isOk(status)) {
        complainOfFailure(call.err, port, status, link.line, link.observer, texts);
        return 2;
    }
    printInstrument(link.session.instrument(), key, call.out);
    return 0;
}

int autofind(const Call &call)
{
    Options o;
    if (!readLinkOptions(call, o))
        return 1;
    const Texts &texts = call.texts;
    QTextStream &out = call.out;
    QTextStream &err = call.err;
    // --verbose sends the observer's trace to standard error; otherwise it is not traced.
    Link link(texts, o.model, call.isSet(QStringLiteral("verbose")) ? &err : nullptr);
    // The search starts on the first port given, else on the first port of the list.
    PortChoice choice = searchChoice(o);
    if (choice.entries().isEmpty())
        return complain(err, "autofind", "the system lists no serial port; give a device with --port"), 2;
    // apply puts the selected port and baud rate on the line and returns the rate, which the
    // session must also know.
    link.session.setCurrentBaud(choice.apply(link.line));

    // The lambda lets the finder list the system ports again while it searches.
    AutoFinder finder(link.session, choice, [] { return QtSerialLine::systemPortNames(); });
    const AutoFinder::Result r = finder.run(o.model);
    if (!r.found()) {
        complain(err, "autofind", failureText(r.status, link.observer, texts));
        return 2;
    }
    out << "Port: " << r.port << "\n";
    out << "Baud: " << r.baud << "\n";
    out << "Family: " << QChar(r.family == LinkFamily::A ? u'A' : r.family == LinkFamily::B ? u'B' : u'C') << "\n";
    out << "Model key: " << r.modelKey << "\n";
    out << "Model: " << r.label << "\n";
    return 0;
}

} // namespace

// Takes no options or arguments; it only lists ports.
const CommandDef kPortsCommand{
    .names = {"ports"},
    .summary = "the serial ports of the system, as the port list shows them",
    .description = "Prints the serial ports the system lists, one per line, sorted as the port list shows them.\n"
                   "Pseudo-terminals are not listed; give them to identify or autofind with --port.\n",
    .run = ports,
};

// identify requires --port, while autofind lets it repeat to add several devices to the search.
const CommandDef kIdentifyCommand{
    .names = {"identify"},
    .options = linkOptions(OptionDef::Required),
    .summary = "identify the instrument on a port",
    .description =
        "Opens the port at the baud rate, wakes the instrument of the model's link family, reads its\n"
        "identification and ends the link. AutoFind identifies whichever instrument answers. Prints one\n"
        "\"Field: value\" line per field: Type code, Name, Model, Firmware, Hardware, Serial number,\n"
        "Firm data, User data, Line 6, Doc. ver., Cal. date, Line 12, Model key and Firmware variant\n"
        "(line breaks in a value as \\n). Status 2 when no instrument answered.\n",
    .run = identify,
};

const CommandDef kAutofindCommand{
    .names = {"autofind"},
    .options = linkOptions(OptionDef::Repeatable) + QList<OptionDef>{{{"verbose"}, {}, "the search trace on stderr"}},
    .summary = "search for the instrument",
    .description =
        "Searches as the port dialog's Auto Find does: first the first port given (else the first\n"
        "system port) at the baud rate (default 4800), then every port and baud rate. Ports given with\n"
        "--port are searched besides the system's. Prints \"Port: \", \"Baud: \", \"Family: \",\n"
        "\"Model key: \" and \"Model: \" lines. Status 0 found, 2 not found.\n",
    .run = autofind,
};

} // namespace dv::cli
