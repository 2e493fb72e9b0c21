/*
 * Moves the seven report header texts between three places: a Document's header lines, the
 * last-used settings values and the default settings values. The value name for each text comes
 * from its position in HeaderText, with "Def" added for defaults. The document line for each text
 * comes from a parallel table. commentLines splits a comment into lines after turning CRLF into
 * LF. headerInstrumentOf prefers the header's own instrument strings and falls back to the
 * document's instrument data field by field.
 */
#include "ReportHeader.h"

#include "core/document/Document.h"
#include "core/settings/SettingsStore.h"

namespace dv {
namespace {
// Indexed by int(HeaderText), so this order must follow the enum exactly, as must kDocumentLine
// below.
const char *const kSettingNames[kHeaderTextCount] = {"Operator1", "Operator2", "Operator3", "TestSite1",
                                                     "TestSite2", "TestSite3", "Footer"};
// Where each header text sits among the document's header lines.
const int kDocumentLine[kHeaderTextCount] = {DocHeader::Operator1, DocHeader::Operator2, DocHeader::Operator3,
                                             DocHeader::Site1,     DocHeader::Site2,     DocHeader::Site3,
                                             DocHeader::Footer};
} // namespace

// Operator1 and TestSite1 allow 36 characters, the footer returns 0, and every other text allows
// 45; for example, Operator2 gives 45.
int HeaderLimits::maxLength(HeaderText t)
{
    switch (t) {
    case HeaderText::Operator1:
    case HeaderText::TestSite1: return 36;
    case HeaderText::Footer: return 0;
    default: return 45;
    }
}

QString headerSettingName(HeaderText t, bool isDefault)
{
    QString name = QString::fromLatin1(kSettingNames[int(t)]);
    if (isDefault)
        name += QLatin1String("Def");
    return name;
}

ReportHeaderTexts headerTextsOf(const Document &doc)
{
    ReportHeaderTexts t;
    for (int i = 0; i < kHeaderTextCount; ++i)
        t.texts[size_t(i)] = doc.header[size_t(kDocumentLine[i] - 1)];
    return t;
}

void setHeaderTexts(Document &doc, const ReportHeaderTexts &texts)
{
    for (int i = 0; i < kHeaderTextCount; ++i)
        doc.header[size_t(kDocumentLine[i] - 1)] = texts.texts[size_t(i)];
}

ReportHeaderTexts loadLastUsedHeader(const SettingsStore &settings)
{
    ReportHeaderTexts t;
    for (int i = 0; i < kHeaderTextCount; ++i)
        t.texts[size_t(i)] = settings.readString(headerSettingName(HeaderText(i), false));
    return t;
}

void saveLastUsedHeader(SettingsStore &settings, const ReportHeaderTexts &texts)
{
    for (int i = 0; i < kHeaderTextCount; ++i)
        settings.writeString(headerSettingName(HeaderText(i), false), texts.texts[size_t(i)]);
}

void loadDefaultHeader(const SettingsStore &settings, ReportHeaderTexts &texts)
{
    for (int i = 0; i < kHeaderTextCount; ++i) {
        const QString name = headerSettingName(HeaderText(i), true);
        // A text whose default value is absent keeps what the caller passed in, so callers fill
        // texts before calling this.
        if (settings.contains(name))
            texts.texts[size_t(i)] = settings.readString(name);
    }
}

void saveDefaultHeader(SettingsStore &settings, const ReportHeaderTexts &texts)
{
    for (int i = 0; i < kHeaderTextCount; ++i)
        settings.writeString(headerSettingName(HeaderText(i), true), texts.texts[size_t(i)]);
}

QStringList commentLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    // Without this step "a\r\nb" would split into "a\r" and "b"; a lone "\r" is left as it is.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.split(u'\n');
}

HeaderInstrument headerInstrumentOf(const Document &doc)
{
    auto pick = [&](int headerLine, int instrumentLine) {
        const QString &h = doc.headerInstrument[size_t(headerLine - 1)];
        // Header instrument lines also count from 1; an empty header copy falls back to that field
        // of the document's instrument data.
        return h.isEmpty() ? doc.instrumentField(instrumentLine) : h;
    };
    return {pick(DocHeaderInstr::Name, DocInstrument::Name), pick(DocHeaderInstr::Model, DocInstrument::Model),
            pick(DocHeaderInstr::SerialNumber, DocInstrument::SerialNumber),
            pick(DocHeaderInstr::FirmData, DocInstrument::FirmData)};
}

} // namespace dv
