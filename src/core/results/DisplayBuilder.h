#pragma once
// The small vocabulary the display templates are written in (internal to the results module).
#include "DisplayLines.h"

namespace dv {

class DisplayBuilder
{
public:
    DisplayBuilder(const ResultDocument &doc, ResultNode &node, const TextWidth &width)
        : doc(doc), node(node), width(width) {}

    const ResultDocument &doc;
    ResultNode &node;
    const TextWidth &width;
    const TFunct *r = nullptr; // the sub-record of the current function
    int code = 0;

    QString tx(const char *key) const { return doc.texts.text(QByteArray(key)); }
    QString tx(const QByteArray &key) const { return doc.texts.text(key); }
    void add(const QString &line) { node.displayLines.append(line); }
    std::uint8_t b(int i) const { return r->state[i & 3]; }
    QString v(int n) const { return r->V(n).shown(); }
    const QString &val(int n) const { return r->V(n).value; }
    const QString &t(int n) const { return r->T(n); }
    bool has(int n) const { return !r->V(n).value.isEmpty(); }
    bool variantIs(std::initializer_list<const char *> names) const;

    // "X#PR#L1" + text + status suffix (status < 0: none).
    void title(const QString &text, int status = -1) { add(QStringLiteral("X#PR#L1") + text + (status < 0 ? QString() : statusSuffix(status))); }
    // prefix + label + value n (always added).
    void line(const char *prefix, const QString &label, int n) { add(QLatin1String(prefix) + label + v(n)); }
    // The same, left out when the value text is empty.
    void lineIf(const char *prefix, const QString &label, int n) { if (has(n)) line(prefix, label, n); }
    void l2(const QString &label, int n) { line("X#PR#L2", label, n); }
    void l3(const QString &label, int n) { line("X#PR#L3", label, n); }
    void l2If(const QString &label, int n) { lineIf("X#PR#L2", label, n); }
    void l3If(const QString &label, int n) { lineIf("X#PR#L3", label, n); }
    // Limit line: "X#PL#L3" + [text559] + ": " + value, not for "-" (nor, when asked, for "#S272#S272#S272").
    void limit(int n, bool notPlaceholder = false);
    // System line: "X#PR#L3" + [System_7] + " " + the system type's text; only for a byte not 0.
    void system(int sysByte);
    QString systemText(int sysByte) const;
    void date(int dateText, int timeText) { add(QStringLiteral("X#PD") + t(dateText) + QStringLiteral("  ") + t(timeText)); }

    // Template families; each returns false when it has no template for the code.
    bool textProtocol();
    bool highVoltage();
    bool power();
    bool solar();
    bool uif();
    bool binaryFamily();
    bool olderCodes();
    bool checklist();
};

// " L1/PE" … for the RCD sub-functions 4–15; the conductor pairs of the insulation tests 10–23.
QString rcdPhase(int s);
QString isoPair(int s);
// " L1/N" … " L2/L3" for the line sub-functions 3–8 (and 10–15 of code 52).
QString linePair(int s);

} // namespace dv
