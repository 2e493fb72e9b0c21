#pragma once
// The instrument descriptor table: one row per model the program knows, the model menu's rows
// first in menu order with "Auto Find" last, then the models without a menu item. Every place
// that asks what a model is or can do reads this table; the small lookups below are the only
// way to it.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace dv {

// The command syntax generation of a model.
enum class ProtocolVariant : int {
    Unknown = 0,  // model not known yet (auto find)
    Framed = 1,   // framed family B models
    OldLines = 2, // line models that end every field with CR
    NewLines = 3  // line models that separate fields with ";"
};

// The line family a model talks in; the value is the family's handshake code.
enum class LinkFamily : char { A = 'A', B = 'E', C = 'C' };

// The conversation the result download holds with a model.
enum class DownloadPath { None, Record, Structure, Framed, SingleChar };

// How a model takes a document's structure.
enum class UploadDialect {
    None,         // the model takes no structure: nothing happens
    Framed,       // framed models cannot take one: "msgConnectError_35"
    IdentifyOnly, // connected and identified, nothing sent
    Older,        // "MAS\r" and five lines per object
    Numbered      // "MAS;" n1 ";" n2 ... per item
};

// The instrument data dialog's Send button when the model is checked.
enum class DataSend { Unchanged, Enabled, Disabled };

// What the program does differently for a model, one bit each.
enum ModelCapability : unsigned {
    SendFromMenu = 1u << 0,   // Instrument, Send Structure is enabled while it is checked
    SendFromButton = 1u << 1, // the toolbar's Send button is enabled while it is checked
    PvModules = 1u << 2,      // keeps a PV module list (Instrument, PV Moduls)
    SlowLines = 1u << 3,      // its long result lines trickle in: a silence limit and the second gauge
    PointLines = 1u << 4,     // its curve lines carry a point count that drives the second gauge
    HardwareQuery = 1u << 5,  // framed firmware 1.1 and later answers "MHW" after identification
    NameLoop = 1u << 6,       // the record download reads the names of its locations
    PlainNodes = 1u << 7,     // the record download writes its measurement nodes without functions
    HighVoltage = 1u << 8,    // framed records asked with "MRG", all under one top node
};

struct InstrumentModel
{
    const char *caption;             // fixed caption of the menu entry (Auto Find takes a language text)
    const char *key;                 // model key, also the menu entry's object name
    const char *registry;            // value stored as "InstrModel"; nullptr: no menu item
    ProtocolVariant protocolVariant;
    std::optional<LinkFamily> family; // nothing for Auto Find, which tries every family
    DownloadPath download;
    UploadDialect upload;
    DataSend dataSend;
    unsigned capabilities;           // ModelCapability bits
    bool shownInEdition;             // this edition shows the menu entry

    bool can(ModelCapability c) const { return (capabilities & c) != 0; }
    bool inMenu() const { return registry != nullptr; }
};

inline constexpr const char *kAutoFindKey = "AutoFind";

// Every row of the table.
std::span<const InstrumentModel> instrumentTable();
// The model menu in menu order, "Auto Find" last.
std::span<const InstrumentModel> instrumentModels();
const InstrumentModel &autoFindModel();
// The first menu entry whose registry string equals the stored value; nullptr when none does.
const InstrumentModel *modelByRegistry(const QString &stored);
// The row of a model key (also "AutoFind" and the keys without menu item); nullptr when unknown.
const InstrumentModel *modelByKey(const QString &key);

// The display caption of a model key ("KT1440" -> "KT 1440"); empty for an unknown key.
QString modelCaption(const QString &key);
// The protocol variant of a model key; Unknown for "AutoFind" and unknown keys.
ProtocolVariant modelVariant(const QString &key);
// Whether auto-find tries the family for the checked menu entry ("AutoFind" tries all).
bool familyTriedFor(LinkFamily family, const QString &checkedKey);
// The families auto-find tries for the checked menu entry, in the order A, B, C.
QList<LinkFamily> familiesFor(const QString &checkedKey);
// The link family a model key talks in; nothing for "AutoFind" and unknown keys ("D4471", with
// no menu item, talks family A).
std::optional<LinkFamily> familyOfModel(const QString &key);
// All model keys of the model menu in menu order (without "AutoFind").
QStringList allModelKeys();
// Whether the model of the key has the capability; false for unknown keys.
bool modelCan(const QString &key, ModelCapability capability);

} // namespace dv
