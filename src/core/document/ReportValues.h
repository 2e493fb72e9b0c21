#pragma once
// The value lists of the German report keys: each value is followed by ";" and the byte 0x14;
// the device table ends each row's last value with ";;" 0x14. Line breaks inside a value are
// stored as 0x11 (LF) and 0x12 (CR) so that a value stays on one line.
#include <QString>
#include <QStringList>

namespace dv {

QString EncodeLineBreaks(QString text);
QString DecodeLineBreaks(QString text);

// Splits at each ";" followed by 0x14 or ending the text; drops 0x00 and 0x14 from the values.
QStringList splitReportValues(const QString &text);
// The values of the device table, row by row (22 values to a row).
QList<QStringList> splitDeviceRows(const QString &text);

QString joinReportValues(const QStringList &values);
// One row of the device table: values joined, the last one followed by ";;" 0x14.
QString joinDeviceRow(const QStringList &values);

} // namespace dv
