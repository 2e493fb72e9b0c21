#pragma once
// Why a serial port cannot be opened, in words a user can act on: the user lacks the group that
// owns the device (with the command that adds them), another program holds the port (its name
// and process ID where the system tells), the device is gone (the plug was pulled), or the
// system recognises no serial adapter at all. The serial line finds the reason
// (dvcore_serial's PortCheck); the link and the command line show it.
#include <QString>
#include <QStringList>

#include <functional>

namespace dv {

struct PortDiagnosis
{
    enum Reason {
        Unknown,          // the open failed for another reason (systemError says which)
        Openable,         // the port opens
        NoAdapter,        // no port at all: the system recognises no serial adapter
        Vanished,         // the device file is gone: the plug was pulled
        PermissionDenied, // the user is not in the group that owns the device (group), or no
                          // group may use it (owner, devicePattern)
        Busy              // another program holds the port
    };
    Reason reason = Unknown;
    QString port;
    QString group;       // PermissionDenied: the group that owns and may use the device;
                         // empty when only its owner may (a device of root's group, mode 0600)
    QString owner;       // PermissionDenied without group: the user that owns the device
    QString devicePattern; // PermissionDenied without group: the device's name for a udev rule
    QString user;        // PermissionDenied: the user running this program
    QString holder;      // Busy: the program that holds the port, empty when unknown
    qint64 holderPid = 0; // Busy: its process ID, 0 when unknown
    QString systemError; // what the system said

    bool opens() const { return reason == Openable; }
    // The language key of the message and its arguments (%1, %2, ... in the text).
    const char *key() const;
    QStringList args() const;
    // What follows the message: the system's own words when the reason is not known.
    QString suffix() const;
    // The message with its arguments put in, from a lookup of language keys.
    QString text(const std::function<QString(const char *)> &lookup) const;
    // The message's text with its arguments put in.
    static QString fill(QString text, const QStringList &args);
};

} // namespace dv
