#pragma once
// The report header of a document as the header dialog edits it: operator and test-site lines,
// the page footer and the comments; the limits they must keep, and the last-used and default
// texts kept in the settings key. Comments live only in the document, never in the settings.
#include <QString>
#include <QStringList>

#include <array>

namespace dv {

struct Document;
class SettingsStore;

// The seven header texts in the order of the settings values.
enum class HeaderText { Operator1, Operator2, Operator3, TestSite1, TestSite2, TestSite3, Footer };
inline constexpr int kHeaderTextCount = 7;

struct ReportHeaderTexts
{
    std::array<QString, kHeaderTextCount> texts;
    QString &operator[](HeaderText t) { return texts[size_t(t)]; }
    const QString &operator[](HeaderText t) const { return texts[size_t(t)]; }
    friend bool operator==(const ReportHeaderTexts &, const ReportHeaderTexts &) = default;
};

namespace HeaderLimits {
// Characters per operator and test-site line (the first line is printed larger).
int maxLength(HeaderText t); // 0 for the footer, whose limit is its printed width
inline constexpr int kMaxCommentLines = 14;
// Shares of the light report's band widths a text may take.
inline constexpr double kFooterWhileTyping = 0.80;
inline constexpr double kFooterOnConfirm = 0.90;
inline constexpr double kCommentWhileTyping = 0.85;
inline constexpr double kCommentOnConfirm = 0.90;
} // namespace HeaderLimits

// The settings value names: "Operator1" … "Footer", and the defaults "Operator1Def" … "FooterDef".
QString headerSettingName(HeaderText t, bool isDefault);

// The header texts of a document and back (the document's header lines 1 to 7).
ReportHeaderTexts headerTextsOf(const Document &doc);
void setHeaderTexts(Document &doc, const ReportHeaderTexts &texts);

ReportHeaderTexts loadLastUsedHeader(const SettingsStore &settings);
void saveLastUsedHeader(SettingsStore &settings, const ReportHeaderTexts &texts);
// Replaces only the texts whose default exists in the settings.
void loadDefaultHeader(const SettingsStore &settings, ReportHeaderTexts &texts);
void saveDefaultHeader(SettingsStore &settings, const ReportHeaderTexts &texts);

// The lines of a comment text: a text ending in a line break has one more (empty) line; an
// empty text has none.
QStringList commentLines(const QString &text);

// The instrument shown in the header: type (name), model, serial number and producer (firm
// data); the header's own copy where it has one, else the document's instrument data.
struct HeaderInstrument
{
    QString type, model, serialNumber, producer;
};
HeaderInstrument headerInstrumentOf(const Document &doc);

} // namespace dv
