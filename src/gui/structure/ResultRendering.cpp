#include "ResultRendering.h"

#include "document/Document.h"
#include "link/FirmwareVariant.h"
#include "results/DisplayLines.h"
#include "results/ResultDecoder.h"
#include "shell/AppContext.h"

#include <QApplication>
#include <QFontMetrics>

namespace dv {
namespace {
// Text widths in pixels of the application font; the results column is 70 average characters.
class FontTextWidth : public TextWidth
{
public:
    FontTextWidth() : m_metrics(QApplication::font()) {}
    int width(const QString &text) const override { return m_metrics.horizontalAdvance(text); }
    int available() const override { return 70 * m_metrics.averageCharWidth(); }

private:
    QFontMetrics m_metrics;
};

class RenderingDecoder : public ResultLineDecoder
{
public:
    RenderingDecoder(const TextLookup &lookup, const QString &variant)
        : m_texts(lookup), m_renderer(m_texts, m_width, variant)
    {
    }
    QStringList displayLines(const QString &rawLine, int protVer, bool *unknownFunction) override
    {
        return m_renderer.displayLines(rawLine, protVer, unknownFunction);
    }

private:
    LookupResultTexts m_texts;
    FontTextWidth m_width;
    ResultLineRenderer m_renderer;
};
} // namespace

std::unique_ptr<ResultLineDecoder> makeResultDecoder(const AppContext &ctx, const Document &doc)
{
    return std::make_unique<RenderingDecoder>(ctx.texts(),
                                              DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child));
}

} // namespace dv
