#pragma once
// What the instrument says about itself (name, model, versions, serial number, calibration
// date, firm and user data) and what the program writes into it: the clock, the firm and user
// data, and in the service modes the serial number and the calibration date.
#include "InstrumentData.h"
#include "LinkStatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace dv {

class LinkSession;

// Reads the instrument of the checked model (identified first when it is "AutoFind") into the
// session's instrument data: the identification of the line and framed families, the "t" block
// of the single-character family. key: the model key used.
LinkStatus receiveInstrumentData(LinkSession &session, QString &key);

// What Send writes; steps left empty are skipped.
struct InstrumentDataToSend
{
    std::optional<QDateTime> clock;           // "MDT": the instrument's date and time
    std::optional<QString> firmData;          // "MWF"; line breaks become CR
    bool firmDataDefault = false;             // an empty firm data text is sent as "DORVANE"
    std::optional<QString> serialNumber;      // "MWN" (calibration lab)
    std::optional<QString> userData;          // "MWU"; line breaks become CR
    std::optional<QDateTime> calibrationDate; // "MCD" (calibration date mode)
    quint16 serialCheckMask = 0;              // the instruments' fixed value for "MWN"
};

// The steps of Send, in the order they are written.
enum class InstrumentDataStep { Clock, SerialNumber, FirmData, UserData, CalibrationDate };
// The language key naming a step (the dialog's label of its field).
const char *instrumentDataStepKey(InstrumentDataStep step);

// Writes the steps in the order clock, serial number, firm data, user data, calibration date to
// the instrument of the checked model. Only the line family takes them: a framed model gets
// "msgConnectError_35", others nothing (ProtocolError). A failed step ends the sequence with
// one message: "msgSendError_35", the step's name and the instrument's result code
// ("Error: #5") when it sent one. written: the steps the instrument took.
LinkStatus sendInstrumentData(LinkSession &session, const InstrumentDataToSend &data,
                              QList<InstrumentDataStep> *written = nullptr);

// --- The pieces, for the dialog and the tests ----------------------------------------------
// The six lines of "MDT" and "MCD": year, month, day, hour, minute, second, each in hex + CR.
QByteArray dateTimeLines(const QDateTime &when);
// A text command's payload: the 16-bit sum of the text's bytes (xor mask), low byte, high byte,
// then the text and a 0 byte.
QByteArray summedText(const QByteArray &text, quint16 mask = 0);
// A text as the instrument takes it: Windows-1252 (the instruments' code page: "€" is 0x80),
// line feeds as CR.
QByteArray instrumentText(const QString &text);
// "Increment (+1)" of the serial number: leading zeros stay, the length stays at most 8.
QString incrementSerialNumber(const QString &serial);

} // namespace dv
