#pragma once
// The instrument models the link knows: which reported model name selects which model key and
// protocol variant, the caption of each key, and which link families auto-find tries for a key.
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// The command syntax generation of a model.
enum ProtocolVariant : int {
    VariantUnknown = 0, // model not known yet (auto find)
    VariantFramed = 1,  // framed family B models
    VariantOldLines = 2,
    VariantNewLines = 3
};

enum class LinkFamily : char { A = 'A', B = 'E', C = 'C' };

inline constexpr const char *kAutoFindKey = "AutoFind";

struct ModelMatch
{
    QString key;      // model key; empty when the name is not in the table
    QString menuKey;  // the model menu item to check (empty: no menu item)
    int variant = VariantUnknown;
    QString label;    // what the port dialog shows after auto-find
    bool found() const { return !menuKey.isEmpty() || !key.isEmpty(); }
};

enum class MatchUse {
    AutoIdentify, // identification before a transfer
    AutoFind      // the port dialog's search
};

// Looks a reported model name up (exact match).
ModelMatch MatchReportedModel(const QString &modelName, MatchUse use);
// The display caption of a model key ("KT1440" -> "KT 1440"); empty for an unknown key.
QString ModelCaption(const QString &key);
// The protocol variant of a model key; VariantUnknown for "AutoFind" and unknown keys.
int ModelVariant(const QString &key);
// Whether auto-find tries the family for the checked model key.
bool FamilyTriedFor(LinkFamily family, const QString &checkedKey);
// The families auto-find tries for the checked model key, in the order A, B, C.
QList<LinkFamily> FamiliesFor(const QString &checkedKey);
// The link family a model key talks in; nothing for "AutoFind" and unknown keys ("D4471", with
// no menu item, talks family A).
std::optional<LinkFamily> FamilyOfModel(const QString &key);
// All model keys of the model menu in menu order (without "AutoFind").
QStringList AllModelKeys();

} // namespace dv
