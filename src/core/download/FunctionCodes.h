#pragma once
// Older instruments number their measuring functions differently from the decoder; each "F" line
// of the record path is rewritten into the decoder's numbering by the instrument's type code
// before it is stored. The record's name comes from the (rewritten) function and sub-function.
#include <QByteArray>
#include <QString>
#include <functional>

namespace dv {

using TextOf = std::function<QString(const char *key)>;

// The "F" line in the decoder's numbering. instrCode: the identified type code (51, 86 ...).
QByteArray normaliseFunctionLine(QByteArray line, int instrCode);

// The name of a measurement by its function line's code and sub-code; empty when unknown.
QString measurementName(const QByteArray &functionLine, const TextOf &text);

// The name of an automatic test by the fourth field of an "A" line (1 to 4); empty otherwise.
QString autoTestName(const QByteArray &autoLine);

} // namespace dv
