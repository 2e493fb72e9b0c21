/*
 * Gives each link status a fixed lower-case English name, independent of any text lookup.
 */
#include "LinkStatus.h"

namespace dv {

const char *linkStatusName(LinkStatus s)
{
    switch (s) {
    case LinkStatus::Ok: return "ok";
    case LinkStatus::Timeout: return "time-out";
    case LinkStatus::ProtocolError: return "protocol error";
    case LinkStatus::InstrumentError: return "instrument error";
    case LinkStatus::Cancelled: return "cancelled";
    case LinkStatus::PortUnavailable: return "port unavailable";
    case LinkStatus::PortLost: return "port lost";
    }
    // Reached only by a value outside the listed enumerators, for example one cast from an
    // integer.
    return "?";
}

} // namespace dv
