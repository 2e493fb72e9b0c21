#pragma once
// Display lines: the short marked-up lines ("X#PR#L1…") that the results table, the light report
// and the text export show for a result. Built here from the document's current result.
#include "ResultDecoder.h"

#include <QString>
#include <QStringList>

namespace dv {

// Measures text in the results table's font. The program's window measures with font metrics;
// the command-line tool and the tests use a fixed width per character.
class TextWidth
{
public:
    virtual ~TextWidth() = default;
    virtual int width(const QString &text) const = 0;
    // Room for a checklist or inspection text: the results column less a margin.
    virtual int available() const = 0;
};

class FixedTextWidth : public TextWidth
{
public:
    explicit FixedTextWidth(int columns = 70) : m_columns(columns) {}
    int width(const QString &text) const override { return int(text.size()); }
    int available() const override { return m_columns; }

private:
    int m_columns;
};

// Appends to node.displayLines the lines of doc.current, chosen by its function code; codes
// without a template add nothing. width lays out long checklist texts (FixedTextWidth when null).
void BuildDisplayLines(const ResultDocument &doc, ResultNode &node, const TextWidth *width = nullptr);

// The status suffix of a title line for a status byte ("#Cb#AR#K023" …); empty when none.
QString statusSuffix(int statusByte);

// Replaces a leading run of "#S272" placeholders by underscores and pads with spaces to width
// (four more when the text holds a "#S370" or "#S371" mark).
QString PadPlaceholder(const QString &text, int width);

// The mark symbol of a checklist item by the function code and the item's mark character.
QString ChecklistMark(int code, QChar mark);

// Splits text into lines no wider than width.available() (at spaces where possible).
QStringList layoutToWidth(const QString &text, const TextWidth &width);

// Appends text as display lines: the first laid-out line after prefix, each further line after the
// prefix with "#L1" turned into "#L2" and three spaces.
void WrapToWidth(const QString &prefix, const QString &text, QStringList &lines, const TextWidth &width);

// The language key that a "#K" text code stands for: "text" + n, for 20, 22 and 23 "text20_B" ….
QByteArray textCodeKey(int n);

// The number of level-1 lines (lines containing "#L1"): the result count of a node.
int levelOneLineCount(const QStringList &lines);

// What the document reader and the command-line tool call for one result node: decodes every raw
// line that begins with "F" in order and appends its display lines.
struct RenderedResults
{
    QStringList displayLines;   // built lines only (a node's stored date and note lines are not included)
    int resultCount = 0;        // level-1 lines among displayLines
    bool newFunction = false;   // a function, sub-function, status or field was not known
    TGraphData_SolarCurve solar;     // PV curve points of a function-66 result
};
// The same one raw line at a time, for a reader that walks a node's lines itself (the shape of
// the document reader's result-line seam). Keeps the current result and the curve points between
// calls; the firmware variant is the document's.
class ResultLineRenderer
{
public:
    ResultLineRenderer(const ResultTexts &texts, const TextWidth &width, const QString &firmwareVariant);
    // The display lines of one raw line; *unknownFunction (may be null) tells whether this line
    // met a function, sub-function, status or field that the tables do not know.
    QStringList displayLines(const QString &rawLine, int protVer, bool *unknownFunction);
    const TGraphData_SolarCurve &solar() const { return m_node.solar; }

private:
    ResultDocument m_doc;
    ResultNode m_node;
    const TextWidth &m_width;
};

RenderedResults renderResultLines(const QStringList &rawLines, int protVer, const QString &firmwareVariant,
                                  const ResultTexts &texts, const TextWidth &width);

} // namespace dv
