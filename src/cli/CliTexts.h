#pragma once
// The texts of dorvane-cli: the language file --language names (en, de or a file), else the one
// of the language the program is set to, with the tool's built-in English texts for keys that a
// language file lacks, so that a message is never just "**".
#include "core/i18n/TextLookup.h"

#include <QString>
#include <functional>

namespace dv::cli {

class Texts
{
public:
    // language: "en", "de", a language file, or empty for the language the program is set to
    // (its settings; English when it was never started). problem tells why a language given
    // explicitly cannot be used.
    Texts(const QString &language, QString *problem);

    const TextLookup &lookup() const { return m_lookup; }
    QString text(const char *key) const;
    // text() as a function, for the core's code that takes one.
    std::function<QString(const char *)> byKey() const
    {
        return [this](const char *key) { return text(key); };
    }

private:
    TextLookup m_lookup;
};

} // namespace dv::cli
