#include "ResultRendering.h"

#include "core/app/AppContext.h"
#include "core/document/Document.h"
#include "core/graphs/ItemGraphs.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/RenderingDecoder.h"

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

} // namespace

std::unique_ptr<ResultLineDecoder> makeResultDecoder(const AppContext &ctx, const Document &doc)
{
    // Graph data are rebuilt with the display lines.
    return std::make_unique<GraphingDecoder>(std::make_unique<RenderingDecoder>(
        ctx.texts(), std::make_unique<FontTextWidth>(),
        DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child)));
}

} // namespace dv
