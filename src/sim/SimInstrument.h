#pragma once
// A simulated instrument as described by an instrument file: its link family, the baud rate it
// talks at and what it answers when it is asked who it is.
//
// Instrument file (UTF-8 text; "#" starts a comment line; "Key=Value" lines in sections):
//
//   [Instrument]
//   Family=A            A: text lines ending in CR; B: framed binary; C: single characters
//   Variant=3           A: 2 for the older, 3 for the newer line protocol (numbers after ";")
//   Baud=115200         the rate the instrument talks at; other rates only reach it as noise
//   HardwareQuery=yes   B: whether the firmware answers "MHW" (older firmware does not)
//   BusyLines=0         A: "%" lines sent before acknowledging a wake-up ("MRD")
//   BusyIntervalMs=400  A: the time between two "%" lines
//   MeasureAfterUpload=no  A: after a structure upload, store results of several functions
//                       under the uploaded items (as if the electrician had measured)
//
//   [Identification]
//   Code=51             instrument type code
//   Name=...            instrument name
//   Model=NV 310        model name as the instrument reports it
//   Firmware=1.08-D2    firmware version text
//   Hardware=HW 2.0     hardware version text
//   Serial=12345678
//   FirmData=DORVANE_Musterstrasse 1     ("_" is a line break on the instrument's display)
//   UserData=...
//   Line6=...           sixth identification line
//   DocVersion=...      A only
//   CalDate=...         A only
//   Line12=...          A only
//
// Family A answers "MWH" with the lines "01." to "12." in the order Code, Name, Model, Firmware,
// Hardware, Line6, Serial, FirmData, UserData, DocVersion, CalDate, Line12 and a "SER" line.
// Family B answers "MWH" with a frame "SWH", length (2 bytes), Code, one spare byte, then Name,
// Model, Firmware, Serial, FirmData, UserData, Line6, each ended by a zero byte. Family C answers
// "t" with 362 bytes: two header bytes, then nine 40-byte fields (FirmData, Name, Firmware,
// Serial, ...), each ended by a zero byte and filled with 0xFF.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace dvsim {

struct SimInstrument
{
    char family = 'A';
    int variant = 3;
    int baud = 115200;
    bool hardwareQuery = true;
    int busyLines = 0;
    int busyIntervalMs = 400;
    bool measureAfterUpload = false; // "measures" on an uploaded structure when the upload ends
    int agePerDownload = 0;          // years the installation ages between two complete downloads
    QMap<QString, QString> ident; // Identification section

    QString value(const char *key) const { return ident.value(QString::fromLatin1(key)); }

    // Reads an instrument file; false with a reason in error.
    static bool parse(const QByteArray &text, SimInstrument &out, QString &error);
    static bool load(const QString &path, SimInstrument &out, QString &error);
    // The shipped example instruments, by model key ("NV310", "KT1610", ...).
    static QStringList exampleKeys();
    static bool example(const QString &key, SimInstrument &out);
};

} // namespace dvsim
