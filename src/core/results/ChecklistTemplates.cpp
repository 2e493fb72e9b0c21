// Display templates of the checklists and visual inspections (16, 22-24, 30-32, 36-39) and of the
// older earthing, insulation, polarity, connection and fault-loop codes 17-21, whose long texts
// are wrapped to the width of the results column.
#include "CodeMap.h"
#include "DisplayBuilder.h"

namespace dv {
namespace {

// Three "#S272" codes in a row; case 21 shows this when no protective device is given, and
// PadPlaceholder turns such a leading run into "___".
const QString kPh = QStringLiteral("#S272#S272#S272");
const QString kColon = QStringLiteral(": ");
// Inclusive range test; mode and kind bytes are checked with it before they index the static name
// tables below.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Checklist codes: title, item key prefix and the first item number of each part ("1" … "8").
struct Checklist
{
    int code;
    const char *titleLine;  // "X#PR#FB#L1#K522", or nullptr: "X#PR#FB#L1" + [titleKey]
    const char *titleKey;
    const char *keyPrefix;
    // Item number at which each part begins, in part order: part n starts at the (n-1)th entry, so
    // a part with no entry, or a part text that is not a plain number, starts at item 1.
    std::initializer_list<int> partStarts;
};
// Example: code 30 with part "3" starts at item 15, so the third mark of its line is drawn with
// the text of key "Visual_02_17".
const Checklist kChecklists[] = {
    {22, "X#PR#FB#L1#K522", nullptr, "VisualFS_", {1, 9, 14, 30, 59}},
    {23, "X#PR#FB#L1#K523", nullptr, "VisualDS_", {1, 8, 11, 19, 48}},
    {24, "X#PR#FB#L1#K524", nullptr, "VisualFI_", {1}},
    {30, "X#PR#FB#L1#K530", nullptr, "Visual_02_", {1, 8, 15, 18, 20, 31, 36, 41}},
    {31, "X#PR#FB#L1#K531", nullptr, "Visual_73_", {1, 8, 13, 15, 26, 31, 36}},
    {32, "X#PR#FB#L1#K532", nullptr, "Visual_75_", {1, 8, 12, 14, 22, 25, 30}},
    {36, nullptr, "Funct_Visual_DCR", "Visual_DCR_", {1, 8, 11, 20, 49}},
    {37, nullptr, "Funct_Visual_DPR", "Visual_DPR_", {1, 35, 64}},
    {38, nullptr, "Funct_Visual_ICR", "Visual_ICR_", {1, 9, 14, 30, 59}},
    {39, nullptr, "Funct_Visual_IPR", "Visual_IPR_", {1, 48, 93}},
};

// The line prefix a checklist item's format code asks for.
QString itemPrefix(int code, const QString &format)
{
    // Codes 36-39 carry their format before a '~', so everything after its first character is
    // compared whole, which lets a two-digit selector such as "10" match; any selector not listed
    // gives the bare "X#PR".
    if (code >= 36) {
        const QString sel = format.mid(1);
        if (sel == QLatin1String("3") || sel == QLatin1String("4")) return QStringLiteral("X#PR#FB#L1");
        if (sel == QLatin1String("7")) return QStringLiteral("X#PR#H9#FB#L1");
        if (sel == QLatin1String("8")) return QStringLiteral("X#PR#H9#L1");
        if (sel == QLatin1String("10")) return QStringLiteral("X#PR#FB#FU#L1");
        return QStringLiteral("X#PR");
    }
    // Codes 22-32 use only the second character of their three-character format; a shorter format
    // gives a null selector and so the bare prefix.
    const QChar sel = format.size() > 1 ? format[1] : QChar();
    // Only checklists reach here, so this separates the inspections 22-24 from 30-32: '6' adds #FU
    // only for inspections, and '8' puts items of 30-32 on level two instead of one.
    const bool inspection = code <= 24;
    if (sel == u'4') return QStringLiteral("X#PR#FB#L1");
    if (sel == u'6' && inspection) return QStringLiteral("X#PR#FB#FU#L1");
    if (sel == u'7') return QStringLiteral("X#PR#H9#FB#L1");
    if (sel == u'8') return inspection ? QStringLiteral("X#PR#H9#L1") : QStringLiteral("X#PR#H9#L2");
    return QStringLiteral("X#PR");
}

// Inspection groups of code 16: the marks text and the keys of its items.
struct Group { int text; const char *key; int first, last; };
// Indexed by the group byte: entries 0-5 and 6-11 cover the first and second halves of the same
// six groups, so text index g % 6 + 1 and title key "#K55" + g % 6 name the same group.
const Group kGroups[12] = {
    {1, "Visual_E", 1, 8},   {2, "Visual_EE", 1, 7}, {3, "Visual_WS", 1, 7}, {4, "Visual_SB", 1, 7},
    {5, "Visual_CM", 1, 6},  {6, "Visual_G", 1, 5},  {1, "Visual_E", 9, 17}, {2, "Visual_EE", 8, 15},
    {3, "Visual_WS", 8, 14}, {4, "Visual_SB", 8, 14}, {5, "Visual_CM", 7, 13}, {6, "Visual_G", 6, 10},
};

} // namespace

bool DisplayBuilder::checklist()
{
    switch (code) {
    case 16: {
        // Example: group 8 is titled "#K316: #K552", takes its marks from text 3 and draws items
        // Visual_WS8 to Visual_WS14.
        const int g = b(0);
        title(QStringLiteral("#K316: #K55%1").arg(g % 6), b(1));
        // Group bytes past the table still get their title but no items, which keeps kGroups
        // indexed in bounds.
        if (g > 11)
            return true;
        const Group &grp = kGroups[g];
        const QString &marks = t(grp.text);
        for (int n = grp.first; n <= grp.last; ++n) {
            const int i = n - grp.first;
            // The i-th mark character belongs to the i-th item; a marks text shorter than the
            // group leaves the remaining items unmarked, each then starting with a lone space.
            const QString mark = i < marks.size() ? ChecklistMark(16, marks[i]) : QString();
            WrapToWidth(QStringLiteral("X#PR#L2"), mark + u' ' + tx(QByteArray(grp.key) + QByteArray::number(n)),
                        node.displayLines, width);
        }
        return true;
    }
    case 17: {
        // Mode byte 0-4 selects the title word; modes 1-4 all show the three resistances, then the
        // limit (1, 3) or the protective-device block (2, 4) follows.
        const int m = b(0);
        static const char *const modes[] = {"#K555", "#K556", "#K557", "#K558", "#K557-Fast"};
        title(QStringLiteral("#K317: ") + (in(m, 0, 4) ? QString::fromLatin1(modes[m]) : QString()), b(1));
        if (m == 1 || m == 3 || m == 2 || m == 4) {
            l2(QStringLiteral("R: "), 1);
            l3(QStringLiteral("R+: "), 2);
            l3(QStringLiteral("R-: "), 3);
        }
        if (m == 1 || m == 3) {
            if (val(4) != QLatin1String("-"))
                line("X#PL#L3", tx("text559") + kColon, 4);
        } else if (m == 2 || m == 4) {
            // The device block appears only when a device text was decoded; "Fuse" is shown as the
            // language's text585.
            if (!t(6).isEmpty()) {
                add(QStringLiteral("X#PL#L3") + tx("text561") + kColon
                    + (t(6) == QLatin1String("Fuse") ? tx("text585") : t(6)));
                add(QStringLiteral("X#PL#L3") + tx("text562") + kColon);
                line("X#PL#L3", QStringLiteral("  ") + tx("text563") + kColon, 7);
                line("X#PL#L3", QStringLiteral("  ") + tx("text564") + kColon, 8);
                line("X#PL#L3", QStringLiteral("  Re_lim: "), 9);
            }
        } else if (m == 0) {
            // Mode 0 chooses its resistance lines from value 5: "7" shows only R, "200" shows R,
            // R+ and R-, and any other text shows none of them.
            if (val(5) == QLatin1String("7"))
                l2(QStringLiteral("R: "), 1);
            if (val(5) == QLatin1String("200")) {
                l2(QStringLiteral("R: "), 1);
                l3(QStringLiteral("R+: "), 2);
                l3(QStringLiteral("R-: "), 3);
            }
            if (val(5) != QLatin1String("-"))
                line("X#PL#L3", tx("text560") + kColon, 5);
            if (val(4) != QLatin1String("-"))
                line("X#PL#L3", tx("text559") + kColon, 4);
        }
        // b() masks its index with & 3, so state bytes 0-3 are the only ones these templates can
        // read.
        system(b(2));
        return true;
    }
    case 18: {
        // Mode byte 3 picks the title word; the pair byte 2 adds a conductor-pair key only in mode
        // 0.
        const int m = b(3), k = b(2);
        QString head = QStringLiteral("#K318: ");
        if (m == 0) head += QStringLiteral("#K555");
        if (m == 1) head += QStringLiteral("#K576");
        if (m == 2) head += QStringLiteral("#K577");
        static const char *const pairs[] = {"  #K320", "  #K321", "  #K322", "  #K323", "  #K343", "  #K344"};
        if (m == 0 && in(k, 0, 5))
            head += QString::fromLatin1(pairs[k]);
        title(head, b(0));
        auto iso = [&](const char *label, int rv, int uv) {
            add(QStringLiteral("X#PR#L2") + QLatin1String(label) + v(rv) + QStringLiteral("  Um: ") + v(uv));
        };
        if (m == 1) {
            iso("R: ", 7, 15);
        } else if (m == 2) {
            iso("Rlpe: ", 5, 13);
            iso("Rnpe: ", 6, 14);
        } else if (m == 0) {
            // Pair byte k chooses the rows: 0, 1 and 2 show one each (Rln, Rlpe, Rnpe), 3 all
            // three, 4 Rlpe and Rnpe, 5 Rln and Rlpe.
            if (k == 0 || k == 3 || k == 5) iso("Rln: ", 1, 11);
            if (k == 1 || k == 3 || k == 4 || k == 5) iso("Rlpe: ", 5, 13);
            if (k == 2 || k == 3 || k == 4) iso("Rnpe: ", 6, 14);
            line("X#PL#L3", QStringLiteral("Uiso: "), 19);
        }
        if (val(20) != QLatin1String("-"))
            line("X#PL#L3", tx("text559") + kColon, 20);
        system(b(1));
        return true;
    }
    case 19: {
        const int m = b(0);
        static const char *const keys[] = {"text565", "text566", "text567", "text568", "text569", "text570", "text571"};
        const QString what = in(m, 0, 6) ? tx(keys[m]) : QString();
        // The title is laid out to the column width; only its first line carries the status.
        const QStringList laid = layoutToWidth(QStringLiteral("#K319: ") + what, width);
        // Continuation lines of the laid-out title get as many spaces as text319 has characters
        // and go on level two without a status.
        const QString indent(tx("text319").size(), u' ');
        for (int i = 0; i < laid.size(); ++i) {
            if (i == 0)
                title(laid[0], b(2));
            else
                add(QStringLiteral("X#PR#L2") + indent + laid[i]);
        }
        if (in(m, 0, 3)) {
            static const char *const phase[] = {"", "ln", "lpe", "npe"};
            // A phase code above 3 falls back to the empty suffix, so the label reads just "R: ".
            const int pc = r->phaseCode <= 3 ? r->phaseCode : 0;
            l2(QStringLiteral("R") + QLatin1String(phase[pc]) + kColon, 1);
        } else if (in(m, 4, 6)) {
            l2(QStringLiteral("U: "), 2);
        }
        system(b(1));
        return true;
    }
    case 20: {
        const int m = b(0);
        static const char *const modes[] = {"#K572", "#K573", "#K574", "#K575", "General", "Switch ON", "Switch OFF"};
        // Modes 0-3 are titled with #K520 and all others with #K549; a mode past 6 keeps that
        // title with no mode word.
        title((m <= 3 ? QStringLiteral("#K520: ") : QStringLiteral("#K549: ")) + (in(m, 0, 6) ? QString::fromLatin1(modes[m]) : QString()), b(2));
        if (in(m, 0, 3)) {
            static const char *const phase[] = {"", "ln", "lpe", "npe"};
            const int pc = r->phaseCode <= 3 ? r->phaseCode : 0;
            l2(QStringLiteral("R") + QLatin1String(phase[pc]) + kColon, 1);
        } else if (in(m, 4, 6)) {
            // Modes 4-6 show three resistances; the switching modes 5 and 6 add their limits in
            // the same lpe, npe, ln order as the values.
            l2(QStringLiteral("Rlpe: "), 3);
            l2(QStringLiteral("Rnpe: "), 4);
            l2(QStringLiteral("Rln: "), 2);
            if (m >= 5) {
                l3(QStringLiteral("Rlpe_lim: "), 6);
                l3(QStringLiteral("Rnpe_lim: "), 7);
                l3(QStringLiteral("Rln_lim: "), 5);
            }
        }
        system(b(1));
        return true;
    }
    case 21: {
        const int m = b(2);
        title(QStringLiteral("#K521: ") + (m == 0 ? tx("text580") : m == 1 ? tx("text581") : QString()), b(0));
        // A device text of "-" means none is fitted: it is shown as the placeholder run and the
        // device's sub-lines are left out.
        const QString device = t(6) == QLatin1String("Fuse") ? tx("text585") : t(6) == QLatin1String("-") ? kPh : t(6);
        const bool fitted = t(6) != QLatin1String("-");
        if (m == 0) {
            l2(QStringLiteral("R: "), 2);
            add(QStringLiteral("X#PR#L3") + tx("text561") + kColon + device);
            if (fitted) {
                add(QStringLiteral("X#PR#L3") + tx("text562") + kColon);
                l3(QStringLiteral("  ") + tx("text578") + kColon, 7);
                l3(QStringLiteral("  ") + tx("text579") + kColon, 8);
                l3(QStringLiteral("  ") + tx("text564") + kColon, 9);
                l3(QStringLiteral("  Rphe_lim: "), 10);
            }
        } else if (m == 1) {
            // In mode 1, byte 1 picks one impedance (1-2) or two (3-5); the same byte is also
            // passed to system() at the end.
            if (in(b(1), 1, 2)) {
                l2(QStringLiteral("Z: "), 1);
            } else if (in(b(1), 3, 5)) {
                l2(QStringLiteral("Z1: "), 3);
                l2(QStringLiteral("Z2: "), 4);
            }
            // RCD is shown as NO for "FUSE", YES for "RCD", and left blank for any other decoded
            // text.
            add(QStringLiteral("X#PR#L3RCD: ") + (t(5) == QLatin1String("FUSE") ? QStringLiteral("NO")
                                                 : t(5) == QLatin1String("RCD") ? QStringLiteral("YES") : QString()));
            add(QStringLiteral("X#PR#L3") + tx("text561") + kColon + device);
            if (fitted) {
                l3(QStringLiteral("  ") + tx("text564") + kColon, 9);
                // The device as shown is the fuse text; the decoded word is "Fuse".
                if (val(11) != QLatin1String("-") && (t(6) == QLatin1String("Fuse") || t(6) == tx("text585")))
                    l3(QStringLiteral("  ") + tx("text584") + kColon, 11);
                l3(QStringLiteral("  Zphe_lim:  "), 12);
            }
        }
        system(b(1));
        return true;
    }
    default:
        break;
    }

    for (const Checklist &c : kChecklists) {
        if (c.code != code)
            continue;
        // Codes 22-24, 30-32 and 36-39 share one template: t(1) holds one mark character per item
        // and t(2) the part number.
        const QString &part = t(2);
        const QString &marks = t(1);
        int first = 1;
        int partNo = 0;
        if (plainNumber(part, &partNo) && partNo >= 1 && partNo <= int(c.partStarts.size()))
            first = *(c.partStarts.begin() + (partNo - 1));
        // Only part "1" draws the checklist title with its status; later parts add items only.
        if (part == QLatin1String("1"))
            add((c.titleLine ? QString::fromLatin1(c.titleLine) : QStringLiteral("X#PR#FB#L1") + tx(c.titleKey)) + statusSuffix(b(0)));
        for (int i = 0; i < marks.size(); ++i) {
            const QString full = tx(QByteArray(c.keyPrefix) + QByteArray::number(first + i));
            QString format, text;
            // Codes 36-39 keep their format before a '~' (without one, the whole text is shown and
            // the format is empty); the others always spend their first three characters on it.
            if (code >= 36) {
                const qsizetype tilde = full.indexOf(u'~');
                format = tilde < 0 ? QString() : full.left(tilde);
                text = tilde < 0 ? full : full.mid(tilde + 1);
            } else {
                format = full.left(3);
                text = full.mid(3);
            }
            const QString prefix = itemPrefix(code, format);
            WrapToWidth(prefix, ChecklistMark(code, marks[i]) + text, node.displayLines, width);
        }
        return true;
    }
    return false;
}

} // namespace dv
