#pragma once
// Draws the cells of the results table on any paint device: the window's grid ("Tabela") and
// the light report's page ("Printer") use the same code. A cell is drawn from the markup lines
// of its row (ResultsTable::GatherRowLines): colours, text runs in their fonts, symbol pictures
// scaled to the text height, and the small charts (harmonics, waveforms, PV curves, vector
// sketches). Sizes come from the text height of the fonts on the device, so the table looks the
// same at any screen scale and on paper.
#include "core/table/ResultsTable.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStringList>

#include <memory>

class QFontMetrics;
class QPainter;
class QPaintDevice;
class QSvgRenderer;

namespace dv {

class ResultTexts;

enum class CellMode { Tabela, Printer };

struct CellOptions
{
    CellMode mode = CellMode::Tabela;
    DetailLevel level = DetailLevel::Full;
    bool selected = false; // inside the selection of the focused grid (screen only)
    bool lastRow = false;  // the table's last row gets a line along its bottom edge
};

// The QFont of a run state ("Courier New" and "MS Sans Serif" fall back to a fixed and a sans
// font where they are not installed).
QFont markupFont(const TResultText &state);

// The symbol pictures (data/icons/symbols), drawn scaled to a height.
class SymbolPictures
{
public:
    static SymbolPictures &instance();
    // Width of the picture at height h; 0 for an unknown name.
    int widthAt(const QString &name, int h);
    void draw(QPainter &p, const QString &name, const QRectF &target);
    bool has(const QString &name);

private:
    QSvgRenderer *renderer(const QString &name);
    QHash<QString, std::shared_ptr<QSvgRenderer>> m_renderers;
};

// Text heights of fonts on a paint device, cached by font (the grid measures every line of the
// shown nodes once per build).
class DeviceLineMetrics : public LineMetrics
{
public:
    explicit DeviceLineMetrics(QPaintDevice *device) : m_device(device) {}
    int textHeight(const TResultText &state) const override;

private:
    QPaintDevice *m_device;
    mutable QHash<QString, int> m_heights;
    // The last font asked for: the lines of a table mostly share one.
    mutable QString m_lastFont;
    mutable int m_lastSize = -1, m_lastStyle = -1, m_lastHeight = -1;
};

class CellRenderer
{
public:
    explicit CellRenderer(const ResultTexts &texts) : m_texts(texts) {}

    // Draws one cell (column 0 or 1) of a table row from its markup lines.
    void renderCell(QPainter &p, const QRect &rect, int column, const QStringList &rowLines, const CellOptions &o) const;
    // Both cells of a row side by side, as the light report's detail band draws them: column 0
    // from rect's left edge to column1Left - 1, column 1 from column1Left - 1 to the right edge
    // (column1Left = band left + the width of column 0).
    void renderRow(QPainter &p, const QRect &rect, int column1Left, const QStringList &rowLines, const CellOptions &o) const;
    // The whole text left of the status word of a header row (the node's path), which the cell
    // may show shortened; empty for other rows.
    QString fullTitle(const QStringList &rowLines) const;
    // The title row of the screen grid: "No_3" centred over column 0, "Results_10" in column 1.
    void renderTitleCell(QPainter &p, const QRect &rect, int column) const;

private:
    void renderNumberCell(QPainter &p, const QRect &rect, const QStringList &rowLines, const CellOptions &o) const;
    void renderResultCell(QPainter &p, const QRect &rect, const QStringList &rowLines, const CellOptions &o) const;
    void drawChart(QPainter &p, const QRect &rect, const ParsedLine &line, int widestLastRun, const CellOptions &o) const;

    const ResultTexts &m_texts;
};

// A node's path ("Object / Board / Fuse") shortened to width: names are left out from the
// middle and replaced by one "…" ("Object / … / Fuse"); what still does not fit is elided in
// its middle.
QString elidePath(const QString &path, const QFontMetrics &fm, int width);

// The scale of a chart from its full-scale steps: the step above the largest value (for the
// PV charts the first step not below it); the first step when the value is beyond the last.
double chartScale(const QList<double> &steps, double max, bool pv);
// Numbers of chart data separated by ';' ('.' or ',' as decimal separator, '>' and '<'
// ignored; what does not read is 0).
QList<double> chartNumbers(const QString &data);

} // namespace dv
