#pragma once
// The result decoder the document reader plugs in: each raw result line becomes the display
// lines the results table shows, with the texts of a language file, text widths of the caller's
// choice (a font in the program, fixed columns in the command-line tool) and the document's
// firmware variant.
#include "CachedTexts.h"
#include "DisplayLines.h"
#include "ResultDecoder.h"
#include "core/document/ResultLines.h"

#include <memory>

namespace dv {

class RenderingDecoder : public ResultLineDecoder
{
public:
    RenderingDecoder(const TextLookup &lookup, std::unique_ptr<TextWidth> width, const QString &firmwareVariant)
        : m_texts(lookup), m_cached(m_texts), m_width(std::move(width)), m_renderer(m_cached, *m_width, firmwareVariant)
    {
    }
    QStringList displayLines(const QString &rawLine, int protVer, bool *unknownFunction) override
    {
        return m_renderer.displayLines(rawLine, protVer, unknownFunction);
    }

private:
    LookupResultTexts m_texts;
    // A decoder serves one document's read: each text is looked up once (a lookup checks
    // whether the language file changed, far more than a table row costs).
    CachedTexts m_cached;
    std::unique_ptr<TextWidth> m_width;
    ResultLineRenderer m_renderer;
};

} // namespace dv
