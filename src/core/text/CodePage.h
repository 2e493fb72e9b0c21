#pragma once
// 8-bit Windows code pages. Documents and language files are stored as bytes; they are decoded
// only for display and encoded only when the user types new text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace dv {

enum class CodePage { Cp1250 = 1250, Cp1251 = 1251, Cp1252 = 1252 };

// Maps a number read from a file ("CodePage=1250") to a known code page; anything else is 1252.
CodePage codePageFromNumber(int number);

QString decodeCodePage(QByteArrayView bytes, CodePage cp = CodePage::Cp1252);
// Characters the code page cannot hold become '?'.
QByteArray encodeCodePage(QStringView text, CodePage cp = CodePage::Cp1252);
// The same, appended to out (no buffer of its own: the document writer's way).
void appendEncoded(QByteArray &out, QStringView text, CodePage cp = CodePage::Cp1252);

// Convenience for the common Windows-1252 case.
inline QString fromCp1252(const QByteArray &b) { return decodeCodePage(b, CodePage::Cp1252); }
inline QByteArray toCp1252(const QString &s) { return encodeCodePage(s, CodePage::Cp1252); }

} // namespace dv
