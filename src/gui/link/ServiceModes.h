#pragma once
// The two service modes of the instrument data dialog, opened by words on the program's command
// line: the calibration lab (serial number and firm data editable and sent) and the calibration
// date (sent with the clock). The words and the check value of the serial number are settings of
// the build; they appear in no help text and no log.
#include <QStringList>

namespace dv {

struct ServiceModes
{
    bool calibrationLab = false;
    bool calibrationDate = false;
    bool any() const { return calibrationLab || calibrationDate; }

    // From the program's arguments without the program name: the lab word must come first,
    // the calibration date word first or second.
    static ServiceModes fromArguments(const QStringList &args);
    // Whether an argument is one of the service words (so that it is not opened as a document).
    static bool isServiceWord(const QString &arg);
    // The value the instruments combine with a serial number's check sum.
    static quint16 serialCheckMask();
};

} // namespace dv
