#pragma once
// The instrument model menu: one entry per model the program knows, in menu order, followed by
// "Auto Find". The model key names the model to the link code; the registry string is what
// "InstrModel" stores; the protocol variant selects the command syntax.
#include <QString>
#include <span>

namespace dv {

struct InstrumentModel
{
    const char *caption;     // fixed caption of the menu entry (Auto Find takes a language text)
    const char *key;         // model key, also the menu entry's object name
    const char *registry;    // value stored as "InstrModel"
    int protocolVariant;     // 0 unknown (auto find), 1 framed, 2 older line, 3 newer line
    bool shownInEdition;
};

std::span<const InstrumentModel> instrumentModels();
const InstrumentModel &autoFindModel();
// The first model whose registry string equals the stored value; nullptr when none does.
const InstrumentModel *modelByRegistry(const QString &stored);
const InstrumentModel *modelByKey(const QString &key);
const InstrumentModel *modelByCaption(const QString &caption);

} // namespace dv
