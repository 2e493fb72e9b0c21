#pragma once
// How a step of the link ended. Time-outs, protocol errors and cancel are told apart, so that a
// retry can retry only what is worth retrying and a cancel never shows an error box.
namespace dv {

enum class LinkStatus {
    Ok,
    Timeout,         // the instrument stayed silent within the time limit
    ProtocolError,   // an answer came, but not the expected one (wrong tag, garbled, no "SER")
    InstrumentError, // the instrument answered with a result code other than success
    Cancelled,       // the user pressed Cancel
    PortUnavailable, // the port could not be opened
    PortLost         // the port vanished or the instrument hung up during the transfer
};

inline bool isOk(LinkStatus s) { return s == LinkStatus::Ok; }
// Worth another try: the instrument may answer the next request.
inline bool isRetryable(LinkStatus s) { return s == LinkStatus::Timeout || s == LinkStatus::ProtocolError; }

} // namespace dv
