#include "FirmwareVariant.h"

namespace dv {

namespace {

enum class Form {
    Suffix,     // the code, the code + "x", + a digit 1..4, + a digit 1..4 and one more character
    CodeOrX,    // only the code itself or the code + "x"
    Exact       // only the code itself
};

struct VariantCode
{
    const char *code;
    const char *variant;
    Form form = Form::Suffix;
    bool mainOnly = false;
};

// Tried in this order; the first match wins.
constexpr VariantCode kCodes[] = {
    {"-E", "EU"},
    {"-R", "RUSIJA"},
    {"-D", "DORVANE"},
    {"-H", "HUNGARIAN"},
    {"-ESP", "ESP"},
    {"-AUS", "AUS"},
    {"-Aus", "Aus"},
    {"-OST", "AVSTRIJA"},
    {"-LUM", "LUMARD"},
    {"-BRE", "BRESKAL"},
    {"-RS2", "RASTNIK"},
    {"-RS3", "RASTNIK"},
    {"-RS", "RASTNIK"},
    {"-CH", "SVICA"},
    {"-SO", "SORANT"},
    {"-VE", "VELDA"},
    {"-IT", "OSTRAVEL"},
    {"-DE", "DE"},
    {"-MD", "MERIDANO"},
    {"-TV", "TAVELLON"},
    {"-NZ", "NEWZELAND"},
    {"-AU1", "NEWZELAND", Form::CodeOrX, true},
    {"UK  ", "QUENTAR", Form::Exact},
    {"UK ", "QUENTAR", Form::Exact},
    {"UKx  ", "QUENTAR", Form::Exact},
    {"-Q", "QUENTAR"},
    {"-UKE", "QUENTAR"},
    {"-UK", "QUENTAR"},
    {"-CALDRIS", "CALDRIS"},
    {"-FERNOLD", "FERNOLD"},
};

bool isVariantDigit(QChar c) { return c >= u'1' && c <= u'4'; }

bool matches(const QString &text, const VariantCode &entry)
{
    const QString code = QString::fromLatin1(entry.code);
    if (text.endsWith(code))
        return true;
    if (entry.form == Form::Exact)
        return false;
    if (text.endsWith(code + u'x'))
        return true;
    if (entry.form == Form::CodeOrX)
        return false;
    const qsizetype n = text.size();
    // code + digit
    if (n >= code.size() + 1 && isVariantDigit(text.at(n - 1)) && QStringView(text).left(n - 1).endsWith(code))
        return true;
    // code + digit + one more character
    if (n >= code.size() + 2 && isVariantDigit(text.at(n - 2)) && QStringView(text).left(n - 2).endsWith(code))
        return true;
    return false;
}

} // namespace

QString DeriveFirmwareVariant(const QString &versionText, VariantTarget target)
{
    for (const VariantCode &entry : kCodes) {
        if (entry.mainOnly && target != VariantTarget::Main)
            continue;
        if (matches(versionText, entry))
            return QString::fromLatin1(entry.variant);
    }
    return {};
}

} // namespace dv
