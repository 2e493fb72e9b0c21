#pragma once
// The model names instruments report in their identification, and the model each one stands
// for. Several names may stand for one model; a name's model, menu item and variant come from
// the instrument table.
#include "InstrumentTable.h"

#include <QString>
#include <span>

namespace dv {

struct ModelMatch
{
    QString key;      // model key; empty when the name is not in the table
    QString menuKey;  // the model menu item to check (empty: no menu item)
    ProtocolVariant variant = ProtocolVariant::Unknown;
    QString label;    // what the port dialog shows after auto-find
    bool found() const { return !menuKey.isEmpty() || !key.isEmpty(); }
};

enum class MatchUse {
    AutoIdentify, // identification before a transfer
    AutoFind,     // the port dialog's search
    Transfer      // a transfer's check that the instrument answering is the chosen model
};

// Where a name is recognised, one bit per MatchUse.
enum ReportedNameUse : unsigned char {
    NameIdentify = 1u << 0, // identification before a transfer
    NameSearch = 1u << 1,   // the port dialog's search
    NameCheck = 1u << 2,    // the check that the instrument answering a transfer is the chosen model
    NameEverywhere = NameIdentify | NameSearch | NameCheck,
};

struct ReportedModelName
{
    const char *name;            // as the instrument reports it
    const char *key;             // row of the instrument table
    const char *label = nullptr; // port dialog label after auto-find; nullptr: the menu caption
    unsigned char uses = NameEverywhere;
};

// Every reported name, each once.
std::span<const ReportedModelName> reportedModelNames();
// Looks a reported model name up (exact match).
ModelMatch matchReportedModel(const QString &modelName, MatchUse use);

} // namespace dv
