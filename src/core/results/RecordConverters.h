#pragma once
// The binary result records of the framed instruments become raw result lines here, so that
// decoding, display, storage and reports treat all instruments alike. The converters take the
// record bytes and nothing else.
#include <QByteArray>
#include <QString>

namespace dv {

// Where the high-voltage converter reports a group it had to skip ("Function Fail", "Unit Fail" …).
class ConverterMessages
{
public:
    virtual ~ConverterMessages() = default;
    virtual void converterMessage(const QString &text) = 0;
};

struct ConvertedRecord
{
    bool ok = false;
    QString line;            // "F;106;0;3;…;" — every field followed by ";"
    QByteArray titleKey;     // language key of the function title, e.g. "Funct_RCD-t"
    QByteArray titleExtraKey; // a further language text after a space ("text342" for the clamp earth test)
};

// High-voltage insulation testers (function codes 201-207). Header of 4 bytes, identifier, groups.
// A group that cannot be placed is reported through messages (may be null) and skipped.
ConvertedRecord ConvertHVRecord(const QByteArray &record, ConverterMessages *messages);

// Installation testers (function codes 101-127). Header of 6 bytes, identifier, groups.
// instrumentType is the identified instrument's type code ("20", "24", "25", "26"). Any group
// that the tables do not know makes the record fail; nothing is reported.
ConvertedRecord ConvertInstallRecord(const QByteArray &record, const QByteArray &instrumentType);

// 1 for a "fail" word of the instruments' languages, 0 for a "pass" word, -1 otherwise. The
// Russian words are compared as their code page 1251 bytes.
int PassFailWord(const QByteArray &text);
// "1.2.3" → "1", "2.1.3" → "2", anything else unchanged.
QString PhaseSequenceCode(const QString &text);
// Unit codes of the supply systems: 62 (TN/TT) → 1, 63 (IT) → 2, 64 (55 V) → 3, 65 (63 V) → 4; 0 otherwise.
int SystemTypeCode(int unitCode);

} // namespace dv
