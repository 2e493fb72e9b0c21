/*
 * Parses one display line of "#" markup into styled runs. A Parser walks the line once and keeps a
 * running font state that the codes change. Plain characters gather into text, which becomes a run
 * with the current state whenever a code or the end of the line closes it. "#K" recurses into
 * language texts up to a fixed depth, and "#S" adds a symbol run. parseLineFormat does the same
 * walk with no line, keeping only the kind, the level and the final state.
 */
#include "DisplayMarkup.h"

#include "SymbolTable.h"
#include "core/results/DisplayLines.h"
#include "core/results/ResultDecoder.h"

namespace dv {
namespace {
// A language text may itself hold "#K" codes; a text that names itself must not loop.
constexpr int kMaxTextDepth = 4;

class Parser
{
public:
    // line null: only the font state, the kind and the level are followed (no runs are made).
    Parser(const ResultTexts &texts, ParsedLine *line)
        : m_texts(texts), m_line(line)
    {
    }

    // Characters below 32 and 255 are dropped from the text. Every '#' first closes the text so
    // far, so a run ends at each code even when the code changes nothing, and a lone '#' at the
    // end stops parsing.
    void parse(const QString &line, ParseMode mode, int depth)
    {
        const int n = int(line.size());
        int i = 1; // producers write "X" first; it is not part of the text
        while (i < n) {
            const QChar c = line.at(i);
            if (c != u'#') {
                if (m_line && c.unicode() > 31 && c.unicode() != 255)
                    m_text += c;
                ++i;
                continue;
            }
            closeText();
            if (i + 1 >= n)
                break;
            const QChar code = line.at(i + 1);
            i += 2;
            switch (code.unicode()) {
            case u'#':
                if (m_line)
                    m_text += u'#';
                break;
            case u'A': case u'C': case u'F': case u'H': case u'L': case u'P':
                if (i < n)
                    apply(code, line.at(i));
                // Example: "#Hx" keeps the size but still consumes 'x'. A code at the very end
                // steps i past n, which ends the loop.
                ++i; // the argument is consumed whatever it is
                break;
            case u'K': {
                bool ok = false;
                // Exactly three characters are taken, so "#K23a" fails toInt and inserts nothing,
                // yet "23a" is consumed. A nested text gets an 'X' in front because parse skips
                // the first character, and it is parsed in Write mode whatever the outer mode.
                const int k = line.mid(i, 3).toInt(&ok);
                i += 3;
                if (ok && k >= 0 && k <= 600 && depth < kMaxTextDepth)
                    parse(QLatin1Char('X') + m_texts.text(textCodeKey(k)), ParseMode::Write, depth + 1);
                break;
            }
            case u'S': {
                bool ok = false;
                const int s = line.mid(i, 3).toInt(&ok);
                i += 3;
                // Without a line, as in format-only parsing, symbols are skipped because they only
                // add runs.
                if (ok && m_line)
                    symbol(s, mode);
                break;
            }
            default:
                break; // an unknown code letter is dropped; what follows is text
            }
        }
    }

    void finish()
    {
        closeText();
        if (m_line) {
            m_line->state = m_state;
            m_line->kind = m_kind;
            m_line->level = m_level;
            m_line->levelSet = m_levelSet;
        }
    }

    LineFormat format() const { return LineFormat{m_kind, m_level, m_levelSet, m_state}; }

private:
    void apply(QChar code, QChar arg)
    {
        switch (code.unicode()) {
        case u'A':
            if (arg == u'L')
                m_state.Alignment = AlignLeft;
            else if (arg == u'R')
                m_state.Alignment = AlignRight;
            else if (arg == u'C')
                m_state.Alignment = AlignCentre;
            break;
        case u'C':
            if (arg == u'B')
                m_state.Colour = MarkupColour::Blue;
            else if (arg == u'G')
                m_state.Colour = MarkupColour::Green;
            else if (arg == u'R')
                m_state.Colour = MarkupColour::Red;
            else if (arg == u'b')
                m_state.Colour = MarkupColour::Black;
            break;
        case u'F':
            if (arg == u'B')
                m_state.Style |= StyleBold;
            else if (arg == u'I')
                m_state.Style |= StyleItalic;
            else if (arg == u'U')
                m_state.Style |= StyleUnderline;
            break;
        case u'H':
            if (arg >= u'5' && arg <= u'9')
                m_state.Size = arg.unicode() - u'0';
            else if (arg >= u'A' && arg <= u'F')
                m_state.Size = 10 + arg.unicode() - u'A';
            break;
        case u'L':
            if (arg >= u'1' && arg <= u'3')
            {
                m_level = arg.unicode() - u'0';
                m_levelSet = true;
            }
            break;
        case u'P':
            if (isLineKind(arg))
                m_kind = arg;
            break;
        default:
            break;
        }
    }

    void symbol(int code, ParseMode mode)
    {
        const SymbolInfo *s = symbolInfo(code);
        if (!s)
            return;
        TResultText r = m_state;
        // In ClipBrd mode the symbol becomes words. For drawing it becomes a character with its
        // charset and possibly a font name, or else a picture name.
        if (mode == ParseMode::ClipBrd) {
            r.Text = symbolClipText(*s, m_texts);
        } else if (s->character) {
            r.Text = QChar(s->character);
            r.Charset = s->charset;
            if (s->fontName)
                r.FontName = QString::fromLatin1(s->fontName);
        } else {
            r.Image = QString::fromLatin1(s->image);
        }
        addRun(r);
    }

    void closeText()
    {
        if (m_text.isEmpty())
            return;
        TResultText r = m_state;
        r.Text = m_text;
        m_text.clear();
        addRun(r);
    }

    void addRun(const TResultText &r)
    {
        // Runs beyond kMaxRuns are discarded, while the font state and the parsing still go on.
        if (m_line->runCount < kMaxRuns)
            m_line->runs[size_t(m_line->runCount++)] = r;
    }

    const ResultTexts &m_texts;
    ParsedLine *m_line;
    TResultText m_state;
    QString m_text;
    // A default QChar stays null until a valid "#P" code sets it, and that null is what a line
    // without a kind reports.
    QChar m_kind;
    int m_level = 1;
    bool m_levelSet = false;
};
} // namespace

bool isLineKind(QChar c)
{
    static const QString kinds = QStringLiteral("CDGIKLMNQRSUVWY");
    return kinds.contains(c);
}

ParsedLine ParseLine(const QString &line, ParseMode mode, const ResultTexts &texts)
{
    ParsedLine out;
    Parser p(texts, &out);
    p.parse(line, mode, 0);
    p.finish();
    return out;
}

LineFormat parseLineFormat(const QString &line, const ResultTexts &texts)
{
    Parser p(texts, nullptr);
    p.parse(line, ParseMode::Write, 0);
    return p.format();
}

ParsedLine parseReadable(const QString &line, const ResultTexts &texts)
{
    ParsedLine p = ParseLine(line, ParseMode::Write, texts);
    for (int i = 0; i < p.runCount; ++i) {
        TResultText &r = p.runs[size_t(i)];
        if (r.Image.isEmpty())
            continue;
        const SymbolInfo *s = symbolByImage(r.Image);
        // A picture that matches no known symbol becomes an empty run rather than being removed.
        r.Text = s ? symbolClipText(*s, texts) : QString();
        r.Image.clear();
    }
    return p;
}

QString plainText(const QString &line, const ResultTexts &texts)
{
    const ParsedLine p = parseReadable(line, texts);
    QString out;
    for (int i = 0; i < p.runCount; ++i)
        out += p.run(i).Text;
    return out;
}

} // namespace dv
