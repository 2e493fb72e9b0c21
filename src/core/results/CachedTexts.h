#pragma once
// Language texts looked up once per key. The table parses every line of every row it draws or
// copies, and each "#K" code and symbol word is a lookup; the reader's result decoder looks up
// texts for every raw line of a document. The language file does not change while a table is
// shown or a document read (a new language applies at the next start).
#include "ResultDecoder.h"

#include <QHash>

namespace dv {

class CachedTexts : public ResultTexts
{
public:
    explicit CachedTexts(const ResultTexts &source) : m_source(source) {}
    QString text(const QByteArray &key) const override
    {
        auto it = m_cache.constFind(key);
        if (it == m_cache.cend())
            it = m_cache.insert(key, m_source.text(key));
        return *it;
    }

private:
    const ResultTexts &m_source;
    mutable QHash<QByteArray, QString> m_cache;
};

} // namespace dv
