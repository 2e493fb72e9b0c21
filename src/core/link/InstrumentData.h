#pragma once
// The identified instrument: fourteen text fields in record order. One for the instrument last
// identified; each document keeps a copy (stored as numbered lines, without RawIdent).
#include <QString>
#include <array>

namespace dv {

struct InstrumentData
{
    enum Field {
        RawIdent = 0,     // raw framed identification payload (bytes as Latin-1), appended to
        InstrCode,        // instrument type code, decimal text ("51")
        InstrName,        // "Name:"
        ModelName,        // model name as the instrument reports it ("Model:")
        FirmwareVersion,  // "FW ver."
        HardwareVersion,  // "HW ver."
        SerialNumber,
        FirmData,         // firm data text (line breaks as "\n")
        UserData,         // user data text
        IdentLine6,       // sixth identification line, kept, not interpreted
        FirmwareVariant,  // derived from the version text
        DocVersion,       // "Doc. ver."
        CalibrationDate,  // "Cal. date"
        IdentLine12,      // twelfth identification line (structure upload)
        FieldCount
    };

    std::array<QString, FieldCount> fields;

    QString &operator[](Field f) { return fields[size_t(f)]; }
    const QString &operator[](Field f) const { return fields[size_t(f)]; }
    void clear() { fields.fill(QString()); }
    bool operator==(const InstrumentData &) const = default;
};

} // namespace dv
