#pragma once
// One structure document as it is kept in a ".TSR" file: the instrument it came from, the report
// header texts, the report comments and the structure tree. Texts are decoded from the file's
// code page without loss, and encoded with the same code page when written, so a document read
// and saved again keeps every byte of its names, results and report texts.
#include "core/structure/StructureDocument.h"
#include "core/text/FileStamp.h"

#include <QString>
#include <QStringList>

#include <array>

namespace dv {

// Numbered lines of "$InstrumentData%" (1 to 11).
namespace DocInstrument {
inline constexpr int TypeCode = 1;
inline constexpr int Name = 2;
inline constexpr int Model = 3;
inline constexpr int FirmwareVersion = 4;
inline constexpr int HardwareVersion = 5;
inline constexpr int IdentField6 = 6;
inline constexpr int SerialNumber = 7;
inline constexpr int FirmData = 8;
inline constexpr int UserData = 9;
inline constexpr int DocVersion = 10;
inline constexpr int CalibrationDate = 11;
inline constexpr int Count = 11;
} // namespace DocInstrument

// Numbered lines of "$HeaderOperator%" (1 to 7).
namespace DocHeader {
inline constexpr int Operator1 = 1;
inline constexpr int Operator2 = 2;
inline constexpr int Site1 = 3;
inline constexpr int Site2 = 4;
inline constexpr int Footer = 5;
inline constexpr int Operator3 = 6;
inline constexpr int Site3 = 7;
inline constexpr int Count = 7;
} // namespace DocHeader

// Numbered lines of "$HeaderInstrData%" (1 to 4).
namespace DocHeaderInstr {
inline constexpr int Name = 1;
inline constexpr int Model = 2;
inline constexpr int SerialNumber = 3;
inline constexpr int FirmData = 4;
inline constexpr int Count = 4;
} // namespace DocHeaderInstr

inline constexpr int kDefaultCodePage = 1252;

struct Document
{
    int version = 7;                 // the first version line read (1 for a file without one)
    int codePage = kDefaultCodePage; // number of the "CodePage" line; texts are decoded with it
    std::array<QString, DocInstrument::Count> instrument;
    std::array<QString, DocHeader::Count> header;
    std::array<QString, DocHeaderInstr::Count> headerInstrument;
    QStringList reportComments;
    std::array<QStringList, 4> reportCommentLists; // "$ReportComments_1%" .. "_4%"
    StructureDocument structure;

    QString path;        // empty for a new document
    bool hasFile = false; // set after an open or the first save
    FileStamp diskStamp;  // the file as this document last read or wrote it
    bool modified = false;
    bool newFunctionFound = false; // a result used a function the decoder does not know

    QString &instrumentField(int k) { return instrument[size_t(k - 1)]; }
    const QString &instrumentField(int k) const { return instrument[size_t(k - 1)]; }
    QString &headerField(int k) { return header[size_t(k - 1)]; }
    QString &headerInstrumentField(int k) { return headerInstrument[size_t(k - 1)]; }

    // The version text the document's firmware variant is derived from: the firmware version
    // for instrument type codes "20", "24", "25" and "26", the hardware version otherwise.
    QString firmwareVariantSource() const;
};

} // namespace dv
