/*
 * Rewrites the function code of an "F;" line into the decoder's numbering, with one rule set for
 * each group of instrument type codes, and turns codes into display names. Several groups put a 5
 * in front of a one-digit code and then apply the shared remapping of some 5x codes to 61 to 64;
 * others map single codes directly. measurementName reads the code and sub-code fields of the
 * rewritten line, and autoTestName reads the fourth field of an "A" line. The helpers work on raw
 * byte positions, where index 2 is the first code character after "F;".
 */
#include "FunctionCodes.h"

#include <QList>
#include <cctype>

namespace dv {

namespace {

// Characters are counted from 1 in the whole line, as the instruments' documentation counts
// them: "F;13;..." has the code "13" at 3 and 4.
bool codeIs(const QByteArray &l, const char *code)
{
    // This is a prefix test, so "13" also matches "F;130;". That is why some callers add the ";"
    // to the code they test for.
    return l.mid(2, qsizetype(qstrlen(code))) == code;
}
bool oneDigitCode(const QByteArray &l)
{
    // True for a single digit followed by ";", e.g. "F;6;2;".
    return l.size() >= 4 && std::isdigit(uchar(l[2])) && l[3] == ';';
}
char subDigit(const QByteArray &l)
{
    // Index 5 is the first sub-code character only when the code has two digits: "F;56;3;" gives
    // '3', but "F;510;" gives ';'.
    return l.size() >= 6 ? l[5] : '\0';
}
void setCode(QByteArray &l, int oldLength, const char *code)
{
    // Replaces the oldLength characters of the code that start at index 2 with the new code, which
    // may be shorter or longer.
    l.replace(2, oldLength, code);
}
void prefixFive(QByteArray &l)
{
    // "F;6;2;" becomes "F;56;2;".
    l.insert(2, '5');
}

// Runs after prefixFive. 56 with sub-code 2, 3, 4 or 7 becomes 61, 59 becomes 63, 56 with sub-code
// 5 or 6 becomes 62, and 510 becomes 64. Example: "F;10;2;" is prefixed to "F;510;2;", then its
// three code characters are replaced to give "F;64;2;".
void commonRules(QByteArray &l)
{
    const char sub = subDigit(l);
    if (codeIs(l, "56") && (sub == '2' || sub == '3' || sub == '4' || sub == '7')) {
        setCode(l, 2, "61");
        return;
    }
    if (codeIs(l, "59"))
        setCode(l, 2, "63");
    if (codeIs(l, "56") && (sub == '5' || sub == '6'))
        setCode(l, 2, "62");
    if (codeIs(l, "510"))
        setCode(l, 3, "64");
}

} // namespace

// A line that does not start with "F;", or is shorter than 4 characters, comes back unchanged, as
// does any line from a type code that no branch below lists.
QByteArray normaliseFunctionLine(QByteArray l, int instrCode)
{
    if (!l.startsWith("F;") || l.size() < 4)
        return l;
    if (instrCode >= 51 && instrCode <= 54) {
        prefixFive(l);
        commonRules(l);
    } else if (instrCode == 55) {
        // Type 55: 13 becomes 71 and 12 becomes 72. Otherwise a code starting with '7' gets a '3'
        // inserted after that digit, so "F;7;" becomes "F;73;".
        if (codeIs(l, "13"))
            setCode(l, 2, "71");
        else if (codeIs(l, "12"))
            setCode(l, 2, "72");
        else if (l[2] == '7')
            l.insert(3, '3');
    } else if (instrCode == 70 || instrCode == 72 || instrCode == 73) {
        // Types 70, 72 and 73 map codes 11 to 14 directly. Every other code gets the 5 prefix and
        // the shared rules.
        if (codeIs(l, "11"))
            setCode(l, 2, "65");
        else if (codeIs(l, "12"))
            setCode(l, 2, "66");
        else if (codeIs(l, "13"))
            setCode(l, 2, "68");
        else if (codeIs(l, "14"))
            setCode(l, 2, "69");
        else {
            prefixFive(l);
            commonRules(l);
        }
    } else if (instrCode == 75) {
        // Type 75: 13 becomes 67, and any other code whose first digit is 1 to 8 gets the 5 prefix
        // without the shared rules.
        if (codeIs(l, "13"))
            setCode(l, 2, "67");
        else if (l[2] >= '1' && l[2] <= '8')
            prefixFive(l);
    } else if ((instrCode >= 80 && instrCode <= 83) || instrCode == 85 || instrCode == 86) {
        // The sub-code is taken from the line before any rewrite. Because this is one else-if
        // chain, a prefixed one-digit code is not remapped further; the 56, 59 and 10 branches
        // only catch lines that already carry those codes.
        const char sub = subDigit(l);
        if (oneDigitCode(l) && l[2] != '0')
            prefixFive(l);
        else if (codeIs(l, "11;"))
            setCode(l, 2, "65");
        else if (codeIs(l, "13;"))
            setCode(l, 2, "68");
        else if (codeIs(l, "14;"))
            setCode(l, 2, "69");
        else if (codeIs(l, "16;"))
            setCode(l, 2, "113");
        else if (codeIs(l, "56") && (sub == '2' || sub == '3' || sub == '4' || sub == '7'))
            setCode(l, 2, "61");
        else if (codeIs(l, "56") && (sub == '5' || sub == '6'))
            setCode(l, 2, "62");
        else if (codeIs(l, "59"))
            setCode(l, 2, "63");
        else if (codeIs(l, "10"))
            setCode(l, 2, "64");
        // For 113 and 116 lines, the fourth field is renumbered: 1 becomes 5, 2 becomes 1, 3
        // becomes 2, and other values are kept. Example: "F;16;2;3;" becomes "F;113;2;3;" and then
        // "F;113;2;2;".
        if (codeIs(l, "113") || codeIs(l, "116")) {
            QList<QByteArray> f = l.split(';');
            if (f.size() > 3) {
                if (f[3] == "1")
                    f[3] = "5";
                else if (f[3] == "2")
                    f[3] = "1";
                else if (f[3] == "3")
                    f[3] = "2";
                l = f.join(';');
            }
        }
    } else if (instrCode == 62) {
        // Type 62: only the single digit is replaced, so "F;1;" becomes "F;81;" and "F;2;" becomes
        // "F;80;".
        if (oneDigitCode(l) && l[2] == '1')
            setCode(l, 1, "81");
        else if (oneDigitCode(l) && l[2] == '2')
            setCode(l, 1, "80");
    }
    return l;
}

// A line needs at least three fields and a numeric code; otherwise the name is empty. When the
// sub-code does not parse, in and within are false. Codes that depend on the sub-code then yield
// an empty name, while codes that do not (e.g. 55, which falls back to the R-ISO text) are still
// named. Example: "F;52;17;" lies within 16 to 21 and gives text304 + " dU".
QString measurementName(const QByteArray &line, const TextOf &text)
{
    const QList<QByteArray> f = line.split(';');
    if (f.size() < 3)
        return {};
    bool ok = false;
    const int code = f[1].trimmed().toInt(&ok);
    if (!ok)
        return {};
    const int sub = f[2].trimmed().toInt(&ok);
    const bool hasSub = ok;
    auto in = [&](std::initializer_list<int> values) {
        if (!hasSub)
            return false;
        for (int v : values)
            if (v == sub)
                return true;
        return false;
    };
    auto within = [&](int a, int b) { return hasSub && sub >= a && sub <= b; };
    switch (code) {
    case 40:
        return in({1}) ? QStringLiteral("Rpe") : in({2}) ? QStringLiteral("Rpe (rcd)") : QString();
    case 41: return text("text528");
    case 43: return text("text316");
    case 51:
    case 81: return text("Funct_VOLT");
    case 52:
        if (in({0}) || within(10, 15))
            return text("text304");
        if (in({1}) || within(16, 21))
            return text("text304") + QStringLiteral(" dU");
        return {};
    case 53:
        if (in({1}) || within(10, 12))
            return text("text305");
        if (in({2}) || within(13, 15))
            return text("Funct_ZsRCD");
        return {};
    case 54:
        if (in({1}) || within(13, 15))
            return text("Funct_RCD-t");
        if (in({2}) || within(16, 18))
            return text("Funct_RCD-I");
        if (in({3}) || within(19, 21))
            return text("Funct_RCD-Auto");
        if (in({4}) || within(10, 12))
            return text("Funct_RCD-Uc");
        return {};
    case 55:
        if (in({5}))
            return text("Funct_ISO_PV");
        if (in({6}))
            return QStringLiteral("ROC+");
        if (in({7}))
            return QStringLiteral("ROC-");
        if (in({18}))
            return QStringLiteral("ROC");
        return text("Funct_R-ISO");
    case 56:
        return in({0}) ? text("Funct_CONT") : in({1}) ? text("Funct_R-LowOhm") : QString();
    case 57: return text("text308");
    case 58: return text("text309");
    case 61:
    case 62: return text("Funct_CONT");
    case 63: return text("text525");
    case 64: return text("Funct_SOCKET");
    case 65:
        return in({1}) ? text("Funct_POWER") : in({2}) ? text("Funct_ENERGY") : in({3}) ? text("Funct_HARMONICS")
             : in({6}) ? text("Funct_SCOPE") : QString();
    case 66:
        return in({1}) ? text("Funct_PANEL") : in({2}) ? text("Funct_UoIsc") : in({3}) ? text("Funct_INVERT")
             : in({4}) ? text("Funct_ENV") : in({5}) ? text("Funct_UI") : QString();
    case 67:
        if (in({1}))
            return text("Funct_UIf") + QStringLiteral("  2 ") + text("Phase_15");
        if (in({2}))
            return text("Funct_UIf") + QStringLiteral("  3 ") + text("Phase_15");
        return {};
    case 68: return text("Funct_ISFL");
    case 69: return text("Funct_IMD-CHECK");
    case 71: return text("Funct_CONTVOLT");
    case 72: return text("Funct_STEPVOLT");
    case 73: return in({3, 4}) ? text("Funct_EARTH") : QString();
    case 80: return text("Funct_RESIST");
    case 113: return text("text313");
    case 116: return text("Funct_DIAGN-TEST");
    case 201: return text("Funct_VOLTAGE") + QStringLiteral(" TRMS");
    case 202: return text("Funct_INSUL-RES");
    case 204: return text("Funct_DIAGN-TEST");
    case 206: return text("Funct_STEP-VOLT");
    case 207: return text("Funct_WITH-VOLT");
    default: return {};
    }
}

QString autoTestName(const QByteArray &autoLine)
{
    // Field index 3 of "A;n;x;1" is 1, which gives "AUTO TT". A missing or non-numeric field reads
    // as 0 and gives an empty name.
    switch (autoLine.split(';').value(3).trimmed().toInt()) {
    case 1: return QStringLiteral("AUTO TT");
    case 2: return QStringLiteral("AUTO TN (rcd)");
    case 3: return QStringLiteral("AUTO TN");
    case 4: return QStringLiteral("AUTO IT");
    default: return {};
    }
}

} // namespace dv
