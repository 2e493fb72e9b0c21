/*
 * Turns the diagnosed reason a port failed to open into a message key, its arguments and an
 * optional suffix, which text() joins into one message.
 */
#include "PortDiagnosis.h"

namespace dv {

const char *PortDiagnosis::key() const
{
    switch (reason) {
    case Openable:
        return "msgPortOpens_60";
    case NoAdapter:
        return "msgNoSerialAdapter_60";
    case Vanished:
        return "msgPortVanished_60";
    case PermissionDenied:
        // The owner-based text takes other arguments than the group-based one; args() makes the
        // same split, so each key gets its own list.
        return group.isEmpty() ? "msgPortDeniedOwner_60" : "msgPortDenied_60";
    case Busy:
        return holder.isEmpty() ? "msgPortInUse_60" : "msgPortHeldBy_60";
    case Unknown:
        break;
    }
    return "msgNotAvailPort_35";
}

QStringList PortDiagnosis::args() const
{
    QStringList out;
    if (reason == NoAdapter || reason == Unknown)
        return out;
    out << port;
    if (reason == PermissionDenied && group.isEmpty())
        out << owner << user << devicePattern;
    else if (reason == PermissionDenied)
        out << group << user;
    else if (reason == Busy && !holder.isEmpty())
        out << holder << QString::number(holderPid);
    return out;
}

// Replaces "%n" for a single digit n from 1 to the number of args: "%1 busy" with ["COM3"] gives
// "COM3 busy"; "%0", "%9" without a ninth argument, and a lone "%" stay as written.
QString PortDiagnosis::fill(QString text, const QStringList &args)
{
    // One pass over the text: an argument that itself holds "%2" stays as it is.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int n = text.at(i + 1).digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString PortDiagnosis::suffix() const
{
    // Only an Unknown reason with a system error adds it in parentheses, since that key takes no
    // arguments.
    return reason == Unknown && !systemError.isEmpty() ? QStringLiteral(" (%1)").arg(systemError) : QString();
}

QString PortDiagnosis::text(const std::function<QString(const char *)> &lookup) const
{
    return fill(lookup(key()), args()) + suffix();
}

} // namespace dv
