#pragma once
// The display-line markup: a line is "X" followed by text with "#" codes ("#PR" line kind, "#L2"
// level, "#CR" colour, "#AR" alignment, "#FB" style, "#H9" size, "#K023" a language text, "#S258"
// a symbol, "##" a literal "#"). ParseLine cuts a line into at most twenty runs, each with the
// font state in effect when its text ended; the screen, the printer and the text rows all draw
// from the same runs.
#include <QChar>
#include <QString>

#include <array>

namespace dv {

class ResultTexts;

// How a line is parsed: for drawing (symbols become characters or pictures) or for text rows
// (symbols become their words).
enum class ParseMode { Write, ClipBrd };

// Colours as 0xRRGGBB.
namespace MarkupColour {
inline constexpr quint32 Black = 0x000000;
inline constexpr quint32 Blue = 0x0000FF;
inline constexpr quint32 Green = 0x008000;
inline constexpr quint32 Red = 0xFF0000;
} // namespace MarkupColour

enum MarkupStyle { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4 };
enum MarkupAlign { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
// Character sets of a run: 1 the font's own, 161 Greek (the symbol characters are stored as
// Unicode, so the set only tells that a run came from a symbol).
inline constexpr int kDefaultCharset = 1;
inline constexpr int kGreekCharset = 161;

// One text run as drawn (TResultText): a text or a picture with its font state.
struct TResultText
{
    QString Text;
    QString Image; // picture name ("imPass"); empty: none
    quint32 Colour = MarkupColour::Black;
    int Charset = kDefaultCharset;
    QString FontName = QStringLiteral("Courier New");
    int Style = 0;
    int Size = 10;
    int Alignment = AlignLeft;

    bool isEmpty() const { return Text.isEmpty() && Image.isEmpty(); }
};

inline constexpr int kMaxRuns = 20;

// A parsed line: its runs, its kind ('\0' when none), its level and the font state at its end
// (result lines are drawn in the size in effect at the end of the line).
struct ParsedLine
{
    std::array<TResultText, kMaxRuns> runs;
    int runCount = 0;
    QChar kind;
    int level = 1;
    bool levelSet = false; // the line says its level ("#L1" …)
    TResultText state;

    const TResultText &run(int i) const { return runs[size_t(i)]; }
    QString firstText() const { return runCount > 0 ? runs[0].Text : QString(); }
};

// Parses one display line. texts resolves "#K" codes ("text" + n; "text20_B", "text22_B",
// "text23_B") and, in ClipBrd mode, the words of some symbols.
ParsedLine ParseLine(const QString &line, ParseMode mode, const ResultTexts &texts);

// What ParseLine tells of a line's layout without its runs: its kind, its level and the font state
// at its end (the row heights of the results table need no more, and building the runs of every
// line of a large document cost more than the rest of the table).
struct LineFormat
{
    QChar kind;
    int level = 1;
    bool levelSet = false;
    TResultText state;
};
LineFormat parseLineFormat(const QString &line, const ResultTexts &texts);

// The kind letters a "#P" code accepts.
bool isLineKind(QChar c);

// A line parsed for drawing whose picture runs are replaced by the pictures' words: symbols read
// as Unicode characters where a character is drawn; for readers outside the program (JSON).
ParsedLine parseReadable(const QString &line, const ResultTexts &texts);
// Its runs joined.
QString plainText(const QString &line, const ResultTexts &texts);

} // namespace dv
