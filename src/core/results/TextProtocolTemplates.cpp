// Display templates of the text protocol (codes 51-81, 301-305) and of the high-voltage insulation
// testers (201-207).
#include "DisplayBuilder.h"

namespace dv {
namespace {
// A text field equal to this string suppresses the block that would show it (the fuse blocks of
// cases 52 and 53). Case 71/72 also uses it as the Um text when field 2 is missing.
const QString kPh = QStringLiteral("#S272#S272#S272");
// Inclusive at both ends: in(10, 10, 15) and in(15, 10, 15) are true, in(16, 10, 15) is false, and
// any range with lo > hi matches nothing.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }
} // namespace

// Switches on the decoded function code. Each listed code adds its title and rows, then returns
// true. Any other code reaches default and returns false before any call is made.
bool DisplayBuilder::textProtocol()
{
    // Goes after labels fetched through tx, which carry no colon of their own; the literal labels
    // already end in ": ".
    const QString colon = QStringLiteral(": ");
    switch (code) {
    // b(2) chooses the layout. 0 gives line-to-neutral/PE labels; any other value gives
    // line-to-line labels, and only 1 or 2 add a fixed phase-order row. A value whose text is
    // exactly "-" is skipped, but the first value and f are always added.
    case 51: {
        title(tx("Funct_VOLT"));
        const int mode = b(2);
        if (mode == 0) {
            // With b(1) == 2 the same three labels read fields 4 to 6. Any other b(1) reads fields
            // 1 to 3, so only one of the two triples is ever shown.
            if (b(1) != 2) {
                l2(QStringLiteral("Uln: "), 1);
                if (val(2) != QLatin1String("-")) l2(QStringLiteral("Ulpe: "), 2);
                if (val(3) != QLatin1String("-")) l2(QStringLiteral("Unpe: "), 3);
            } else {
                l2(QStringLiteral("U12: "), 4);
                if (val(5) != QLatin1String("-")) l2(QStringLiteral("U1pe: "), 5);
                if (val(6) != QLatin1String("-")) l2(QStringLiteral("U2pe: "), 6);
            }
            l2(QStringLiteral("f: "), 7);
        } else {
            l2(QStringLiteral("U12: "), 1);
            if (val(2) != QLatin1String("-")) l2(QStringLiteral("U13: "), 2);
            if (val(3) != QLatin1String("-")) l2(QStringLiteral("U23: "), 3);
            l2(QStringLiteral("f: "), 7);
            if (mode == 1) add(QStringLiteral("X#PR#L2#S257: 1.2.3"));
            if (mode == 2) add(QStringLiteral("X#PR#L2#S257: 3.2.1"));
        }
        return true;
    }
    case 52: {
        const int s = b(2);
        // The dU variant is s 10 to 15 or s 17. For example, s = 16 is plain impedance and s = 17
        // is dU. The title appends " dU" only for the variant, then linePair(s) in both cases.
        const bool dU = in(s, 10, 15) || s == 17;
        title(QStringLiteral("#K304") + (dU ? QStringLiteral(" dU") : QString()) + linePair(s), b(0));
        // Adds nothing and returns false when t(5) equals kPh. Otherwise it adds the text row from
        // t(5) plus fields 6 and 7 and returns true. The non-dU branch uses the result to decide
        // whether a limit row follows; the dU branch ignores it.
        auto fuse = [&] {
            if (t(5) == kPh)
                return false;
            add(QStringLiteral("X#PL#L3") + tx("text582") + colon + t(5));
            l3(tx("text536") + colon, 6);
            l3(tx("text537") + colon, 7);
            return true;
        };
        if (!dU) {
            l2(QStringLiteral("Z: "), 1);
            l3(tx("Quant_Isc") + colon, 2);
            if (fuse()) {
                // The limit row appears only when the fuse block was shown. These variants show
                // Z_lim from field 9; every other variant shows the Isc limit from field 8.
                if (variantIs({"QUENTAR", "Aus", "NEWZELAND"}))
                    l3(QStringLiteral("Z_lim: "), 9);
                else
                    l3(tx("Quant_Isc_lim") + colon, 8);
            }
            // The three percentage rows use fields 20 to 22 through l3If and are tried only for
            // this variant.
            if (variantIs({"FERNOLD"})) {
                l3If(QStringLiteral("Isc(0.38%): "), 20);
                l3If(QStringLiteral("Isc(0.76%): "), 21);
                l3If(QStringLiteral("Isc(1.15%): "), 22);
            }
        } else {
            // The dU layout puts the dU value (field 18) first, then the fuse block, its limit
            // from field 17, and the impedance values as secondary rows.
            l2(QStringLiteral("dU: "), 18);
            fuse();
            l3(QStringLiteral("dU_lim: "), 17);
            l3(tx("Quant_Isc") + colon, 2);
            l3(QStringLiteral("Z: "), 1);
            l3If(QStringLiteral("Zref: "), 19);
        }
        return true;
    }
    case 53: {
        const int s = b(2);
        QString head;
        // s 3 or 6 to 8 takes one heading, and s 4 or 9 to 11 takes "Zs(rcd)". Any other s leaves
        // the heading empty. A phase suffix follows for 6/9, 7/10 and 8/11; for example, s = 10
        // gives "Zs(rcd) L2/PE", and s = 3 has no suffix.
        if (s == 3 || in(s, 6, 8)) head = QStringLiteral("#K305");
        else if (s == 4 || in(s, 9, 11)) head = QStringLiteral("Zs(rcd)");
        if (s == 6 || s == 9) head += QStringLiteral(" L1/PE");
        if (s == 7 || s == 10) head += QStringLiteral(" L2/PE");
        if (s == 8 || s == 11) head += QStringLiteral(" L3/PE");
        title(head, b(0));
        // b(1) 1 or 2 shows one Z/Isc pair from fields 1 and 2. b(1) 3 to 5 shows two pairs from
        // fields 3 to 6. Any other b(1) adds no measurement row.
        if (in(b(1), 1, 2)) {
            l2(QStringLiteral("Z: "), 1);
            l3(tx("Quant_Isc") + colon, 2);
        } else if (in(b(1), 3, 5)) {
            l2(QStringLiteral("Z1: "), 3);
            l2(QStringLiteral("Z2: "), 5);
            l3(QStringLiteral("Isc1: "), 4);
            l3(QStringLiteral("Isc2: "), 6);
        }
        // Same fuse block as case 52, moved to fields 9 to 13. Here the limit row always follows
        // whenever the block is shown.
        if (t(9) != kPh) {
            add(QStringLiteral("X#PL#L3") + tx("text582") + colon + t(9));
            l3(tx("text536") + colon, 10);
            l3(tx("text537") + colon, 11);
            if (variantIs({"QUENTAR", "Aus", "NEWZELAND"}))
                l3(QStringLiteral("Z_lim: "), 13);
            else
                l3(tx("Quant_Isc_lim") + colon, 12);
        }
        return true;
    }
    case 54: {
        const int s = b(2);
        // Classifies s: 0 or 7 to 9 is time, 1 or 10 to 12 is current, 2 or 13 to 15 is automatic,
        // and 3 to 6 is touch. Any s outside these ranges (e.g. 16) gets the Uc heading and falls
        // into the final branch together with time.
        const bool time = s == 0 || in(s, 7, 9), current = s == 1 || in(s, 10, 12);
        const bool automatic = s == 2 || in(s, 13, 15), touch = in(s, 3, 6);
        QString head = time ? tx("Funct_RCD-t") : current ? tx("Funct_RCD-I") + QStringLiteral(" #S320")
                     : automatic ? tx("Funct_RCD-Auto") : tx("Funct_RCD-Uc");
        title(head + rcdPhase(s), b(0));
        if (current) {
            l2If(QStringLiteral("I: "), 1);
            // When val(4) orders before val(27) under QString::compare, fields 2 and 3 are shown;
            // otherwise only field 4.
            if (QString::compare(val(4), val(27)) < 0) {
                l3If(QStringLiteral("Uci: "), 2);
                l3If(QStringLiteral("t: "), 3);
            } else {
                l3If(QStringLiteral("Uc: "), 4);
            }
            l3If(QStringLiteral("Idn: "), 24);
            if (!t(25).isEmpty())
                add(QStringLiteral("X#PR#L3") + tx("Quant_type") + colon + t(25));
        } else if (automatic) {
            // The label set follows the RCD type: AC, A or B symbols at ×1, ×2, ×5 and ×½.
            static const char *const sets[3][10] = {
                {"#S308: ", "#S309: ", "#S356: ", "#S357: ", "#S312: ", "#S313: ", "#S304: ", "#S305: ", "#S375: ", "#S376: "},
                {"#S310: ", "#S311: ", "#S358: ", "#S359: ", "#S314: ", "#S315: ", "#S306: ", "#S307: ", "#S377: ", "#S378: "},
                {"#S326: ", "#S327: ", "#S360: ", "#S361: ", "#S328: ", "#S329: ", "#S324: ", "#S325: ", "#S380: ", "#S379: "},
            };
            // The label set is picked by substrings of t(25), and the first match wins.
            // "300"/"318" gives set 0, "302"/"319" set 1, "323" set 2, and "EV"/"MI" set 0.
            // Anything else gives -1. For example, a text holding both "302" and "323" uses set 1.
            const QString &type = t(25);
            int set = -1;
            if (type.contains(QLatin1String("300")) || type.contains(QLatin1String("318"))) set = 0;
            else if (type.contains(QLatin1String("302")) || type.contains(QLatin1String("319"))) set = 1;
            else if (type.contains(QLatin1String("323"))) set = 2;
            else if (type.contains(QLatin1String("EV")) || type.contains(QLatin1String("MI"))) set = 0;
            // Takes column i of the chosen set. With set -1, every automatic row gets just ": "
            // after its prefix.
            auto label = [&](int i) { return set < 0 ? QStringLiteral(": ") : QString::fromLatin1(sets[set][i]); };
            const bool twice = variantIs({"AUS", "Aus", "NEWZELAND"});
            // Loop step i pairs label column i with field order[i]; for example, i = 4 gives
            // column 4 and field 11. Steps 2 and 3 (fields 13 and 14) are skipped unless the
            // variant matches. Columns 8 and 9 go to fields 17 and 18 after the loop.
            const int order[8] = {9, 10, 13, 14, 11, 12, 7, 8};
            for (int i = 0; i < 8; ++i) {
                if ((order[i] == 13 || order[i] == 14) && !twice)
                    continue;
                lineIf("X#PR#L2", QStringLiteral("t") + label(i), order[i]);
            }
            lineIf("X#PR#L2", QStringLiteral("I#S320") + label(8), 17);
            lineIf("X#PR#L2", QStringLiteral("I#S320") + label(9), 18);
            lineIf("X#PR#L2", QStringLiteral("Idc#S320: "), 19);
            lineIf("X#PR#L2", QStringLiteral("Idc#S320: "), 20);
            lineIf("X#PR#L2", QStringLiteral("t#S380: "), 15);
            lineIf("X#PR#L2", QStringLiteral("t#S379: "), 16);
            l3If(QStringLiteral("Uc: "), 4);
            l3If(QStringLiteral("Idn: "), 24);
        } else if (touch) {
            // The presence of field 5 or 6 selects the two-contact layout (fields 5, 6, 22, 23).
            // Otherwise a single Uc/Rl pair from fields 4 and 21 is used. Rmax from field 28 is
            // tried in both cases.
            if (has(5) || has(6)) {
                l2If(QStringLiteral("Uc1: "), 5);
                l2If(QStringLiteral("Uc2: "), 6);
                l3If(QStringLiteral("Rl1: "), 22);
                l3If(QStringLiteral("Rl2: "), 23);
            } else {
                l2If(QStringLiteral("Uc: "), 4);
                l3If(QStringLiteral("Rl: "), 21);
            }
            l3If(QStringLiteral("Rmax: "), 28);
        } else {
            l2If(QStringLiteral("t: "), 3);
            l3If(QStringLiteral("Uc: "), 4);
            l3If(QStringLiteral("Idn: "), 24);
            if (!t(25).isEmpty())
                add(QStringLiteral("X#PR#L3") + tx("Quant_type") + colon + t(25));
            // The multiplier row appears when either part exists. Field 27 is appended after a
            // space only when present, so an empty t(26) with field 27 present still gives a row.
            if (!t(26).isEmpty() || has(27))
                add(QStringLiteral("X#PR#L3") + tx("Quant_mult") + colon + t(26) + (has(27) ? u' ' + v(27) : QString()));
        }
        return true;
    }
    case 55: {
        const int s = b(2);
        // s 24 to 27 have their own headings, and every other s uses the R-ISO heading. isoPair(s)
        // is appended in all cases.
        QString head = s == 24 ? tx("Funct_ISO_PV") : s == 25 ? tx("Funct_ISO_PLS") : s == 26 ? tx("Funct_ISO_MNS")
                     : s == 27 ? QStringLiteral("ROC") : tx("Funct_R-ISO");
        title(head + isoPair(s), b(0));
        // r is the resistance field, u the voltage field shown after "Um: ", and label the row's
        // label. r = 0 means no resistance row, which is what s 1 to 9 and s above 27 get.
        struct Pick { int r, u; const char *label; };
        Pick p{0, 0, "R: "};
        if (s == 0 || s == 24) p = {1, 11, "R: "};
        else if (s == 25) p = {2, 12, "Roc+: "};
        else if (s == 26) p = {3, 12, "Roc-: "};
        else if (s == 27) p = {4, 12, "Roc: "};
        else if (s == 10) p = {5, 13, "R: "};
        else if (s == 11) p = {1, 11, "R: "};
        else if (s == 12) p = {8, 16, "R: "};
        else if (s == 13) p = {6, 14, "R: "};
        else if (in(s, 14, 23)) p = {7, 15, "R: "};
        if (p.r)
            add(QStringLiteral("X#PR#L2") + QLatin1String(p.label) + v(p.r) + QStringLiteral("  Um: ") + v(p.u));
        // These rows follow for every s: Uiso and the limit, then the optional time. DAR (field
        // 23) is added before PI (field 22), each only when present.
        line("X#PL#L3", QStringLiteral("Uiso: "), 19);
        limit(20, true);
        lineIf("X#PL#L3", tx("lblTime_5") + u' ', 21);
        if (has(23)) add(QStringLiteral("X#PL#L2DAR: ") + val(23));
        if (has(22)) add(QStringLiteral("X#PL#L2PI: ") + val(22));
        lineIf("X#PL#L2", QStringLiteral("R60: "), 24);
        return true;
    }
    case 56:
        // b(0) == 1 selects the low-ohm heading and adds the R+/R- rows from fields 3 and 4. b(1)
        // goes with the title, and fields 2 and 5 are used in both forms.
        title(b(0) == 1 ? tx("Funct_R-LowOhm") : tx("Funct_CONT"), b(1));
        l2(QStringLiteral("R: "), 2);
        if (b(0) == 1) {
            l3(QStringLiteral("R+: "), 3);
            l3(QStringLiteral("R-: "), 4);
        }
        limit(5, true);
        return true;
    case 57: {
        const int s = b(2);
        // s 1, 2 and 3 have their own suffixes; every other s uses the 4-wire key.
        const QString what = s == 1 ? QStringLiteral("#K341") : s == 2 ? QStringLiteral("#K342")
                           : s == 3 ? QStringLiteral("#S274") : tx("Funct_4WIRE");
        title(QStringLiteral("#K308: ") + what, b(0));
        // s 3 shows field 6 with Rc/Rp and an optional field 7, and has no limit row. The other
        // forms show R from field 1 and limit 5, with s 2 leaving out Rc/Rp.
        if (s == 3) {
            l2(QStringLiteral("#S274: "), 6);
            l3(QStringLiteral("Rc: "), 3);
            l3(QStringLiteral("Rp: "), 4);
            if (val(7) != QLatin1String("-"))
                l3(tx("text597") + colon, 7);
        } else {
            l2(QStringLiteral("R: "), 1);
            if (s != 2) {
                l3(QStringLiteral("Rc: "), 3);
                l3(QStringLiteral("Rp: "), 4);
            }
            limit(5);
        }
        return true;
    }
    case 58: {
        // A clamp channel counts as present when its field (3 for C1, 4 for C2) is not exactly
        // "-".
        const bool c1 = val(3) != QLatin1String("-"), c2 = val(4) != QLatin1String("-");
        QString head = QStringLiteral("#K309");
        if (b(2) == 1) // the clamp channels, only for a two-clamp measurement
            head += c1 && c2 ? QStringLiteral("  C1,C2") : c1 ? QStringLiteral("  C1") : c2 ? QStringLiteral("  C2") : QString();
        title(head, b(0));
        // Any b(2) other than 0 takes the clamp rows, though only b(2) == 1 adds the channel
        // suffix. A single present channel is labelled plain "I: "; for example, only C2 present
        // gives one "I: " row from field 4.
        if (b(2) == 0) {
            l2(QStringLiteral("I: "), 1);
            limit(2);
        } else {
            if (c1) l2(c2 ? QStringLiteral("I1: ") : QStringLiteral("I: "), 3);
            if (c2) l2(c1 ? QStringLiteral("I2: ") : QStringLiteral("I: "), 4);
        }
        return true;
    }
    case 61: {
        // Here the selector is b(0), and b(2) goes with the title. s 3 to 6 index the three tables
        // at s - 3; for example, s = 6 gives " R1+RN" and field 12. Other s get no suffix and no
        // main row, but R+, R- and the limit are still added.
        const int s = b(0);
        static const char *const adds[] = {" r1", " rn", " r2", " R1+RN"};
        static const char *const labels[] = {"r1: ", "rn: ", "r2: ", "R1+RN: "};
        static const int values[] = {1, 2, 3, 12};
        const bool known = in(s, 3, 6);
        title(tx("Funct_CONT") + (known ? QString::fromLatin1(adds[s - 3]) : QString()), b(2));
        if (known)
            l2(QString::fromLatin1(labels[s - 3]), values[s - 3]);
        l3(QStringLiteral("R+: "), 9);
        l3(QStringLiteral("R-: "), 10);
        limit(11, true);
        return true;
    }
    case 62: {
        const int s = b(0);
        // s 4 shows field 1 as R2, and s 3 shows field 2 as R1+R2. Any other s shows only fields 4
        // to 6.
        title(tx("Funct_CONT") + (s == 4 ? QStringLiteral(" R2") : s == 3 ? QStringLiteral(" R1+R2") : QString()), b(2));
        if (s == 4) l2(QStringLiteral("R2: "), 1);
        if (s == 3) l2(QStringLiteral("R1+R2: "), 2);
        l3(QStringLiteral("R+: "), 4);
        l3(QStringLiteral("R-: "), 5);
        limit(6, true);
        return true;
    }
    case 63:
        // Fixed layout: fields 1 to 7 in order, with no limit row.
        title(QStringLiteral("#K525"), b(2));
        l2(QStringLiteral("r1: "), 1);
        l2(QStringLiteral("rN: "), 2);
        l2(QStringLiteral("r2: "), 3);
        l2(QStringLiteral("R1+RN: "), 4);
        l2(QStringLiteral("R1+R2: "), 5);
        l2(QStringLiteral("(r1+rN)/4: "), 6);
        l2(QStringLiteral("(r1+r2)/4: "), 7);
        return true;
    case 64:
        title(tx("Funct_SOCKET"), b(1));
        l2(QStringLiteral("Rln: "), 1);
        l2(QStringLiteral("Rlpe: "), 2);
        l2(QStringLiteral("Rnpe: "), 3);
        // b(0) 0 adds the ON row and keeps Rpe. b(0) 1 adds the OFF row and drops Rpe. Any other
        // b(0) adds neither row but keeps Rpe.
        if (b(0) == 0) add(QStringLiteral("X#PR#L3Limits: Socket switch ON"));
        if (b(0) == 1) add(QStringLiteral("X#PR#L3Limits: Socket switch OFF"));
        if (b(0) != 1) l2(QStringLiteral("Rpe: "), 4);
        limit(5, true);
        return true;
    case 68:
        title(QStringLiteral("#K315"), b(0));
        l2(QStringLiteral("Isc1: "), 1);
        l2(QStringLiteral("Isc2: "), 2);
        limit(3);
        system(b(1));
        return true;
    case 69:
        title(QStringLiteral("#K314"), b(0));
        l2(QStringLiteral("R1: "), 1);
        l2(QStringLiteral("R2: "), 2);
        l2(QStringLiteral("I1: "), 3);
        l2(QStringLiteral("I2: "), 4);
        // limitKind 0 adds no limit row. 1 reads field 5, and any other nonzero value reads field
        // 6.
        if (r->limitKind != 0)
            add(QStringLiteral("X#PL#L3") + tx("text559") + colon + v(r->limitKind == 1 ? 5 : 6));
        system(b(1));
        return true;
    case 71:
    case 72:
        // Codes 71 and 72 share the layout; only the title key differs.
        title(tx(code == 71 ? "Funct_CONTVOLT" : "Funct_STEPVOLT"), b(0));
        // A missing field 2 is shown as the kPh text, followed by the unit of V(2) either way.
        add(QStringLiteral("X#PR#L2Um: ") + (has(2) ? val(2) : kPh) + r->V(2).unit);
        l3(QStringLiteral("Igen: "), 4);
        l3(QStringLiteral("Iset: "), 3);
        l3(QStringLiteral("Iflt: "), 5);
        l3(QStringLiteral("Rinp: "), 6);
        l3(QStringLiteral("Ulim: "), 7);
        return true;
    case 73: {
        const int s = b(2);
        // s 3 adds the suffix, takes field 6 as the main value and adds Dist from field 7. s 4
        // only changes the heading. Other s show R from field 1.
        title(s == 3 ? tx("Funct_EARTH") + QStringLiteral(" #S274") : s == 4 ? tx("Funct_EARTH_RE") : tx("Funct_EARTH"), b(0));
        if (s == 3) l2(QStringLiteral("#S274: "), 6);
        else l2(QStringLiteral("R: "), 1);
        l3(QStringLiteral("Rc: "), 3);
        l3(QStringLiteral("Rp: "), 4);
        if (s == 3) l3(QStringLiteral("Dist: "), 7);
        return true;
    }
    case 80: {
        title(tx("Funct_RESIST"), b(1));
        const int mode = b(0);
        // Mode 0 is the full layout: range, duration and an optional mode text from t(11). The
        // other modes name the mode from fixed keys: 1, 2 and 3 each have a key, any other nonzero
        // mode uses "Contin_10", and mode 3 drops R+/R-.
        if (mode == 0) {
            l2(QStringLiteral("Rx: "), 1);
            l2If(QStringLiteral("R+: "), 2);
            l2If(QStringLiteral("R-: "), 3);
            l2If(QStringLiteral("Ux: "), 4);
            l2(QStringLiteral("Ix: "), 5);
            l2If(QStringLiteral("Amb: "), 9);
            l2If(QStringLiteral("Ref: "), 10);
            l3(tx("Range_15") + colon, 7);
            l3(tx("text560") + colon, 6);
            l3If(tx("Duration_15") + colon, 8);
            if (!t(11).isEmpty())
                add(QStringLiteral("X#PR#L3") + tx("Mode_10") + colon + t(11));
        } else {
            l2(QStringLiteral("Rx: "), 1);
            if (mode != 3) {
                l2If(QStringLiteral("R+: "), 2);
                l2If(QStringLiteral("R-: "), 3);
            }
            l2If(QStringLiteral("Ix: "), 5);
            l3(tx("text560") + colon, 6);
            const char *modeKey = mode == 1 ? "Single_10" : mode == 2 ? "text595" : mode == 3 ? "Induct_10" : "Contin_10";
            add(QStringLiteral("X#PR#L3") + tx("Mode_10") + colon + tx(modeKey));
        }
        return true;
    }
    case 81:
        title(tx("Funct_VOLT"), b(0));
        l2(QStringLiteral("U: "), 1);
        l2(QStringLiteral("f: "), 2);
        return true;
    // Codes 301 to 305 call title with no second argument. They list the measured fields first and
    // the setting fields (1, 2) after, e.g. fields 3 and 4 before 1 and 2 here.
    case 301:
        title(tx("HV_16"));
        l2(QStringLiteral("I: "), 3);
        l2(QStringLiteral("U: "), 4);
        l3(QStringLiteral("Un: "), 1);
        l3(QStringLiteral("Imax: "), 2);
        return true;
    case 302:
        title(tx("dU_16"));
        l2(QStringLiteral("dU: "), 3);
        l2(QStringLiteral("I: "), 5);
        l2(QStringLiteral("U: "), 4);
        l3(QStringLiteral("dUmax: "), 1);
        return true;
    case 303:
        title(tx("R-10A_16"));
        l2(QStringLiteral("R: "), 2);
        l2(QStringLiteral("I: "), 3);
        l2(QStringLiteral("U: "), 4);
        l3(QStringLiteral("Rmax: "), 1);
        return true;
    case 304:
        title(tx("MOhm_16"));
        l2(QStringLiteral("R: "), 3);
        l3(QStringLiteral("Un: "), 1);
        l3(QStringLiteral("Rmin: "), 2);
        return true;
    case 305:
        title(tx("dT_16"));
        l2(QStringLiteral("t: "), 2);
        l3(QStringLiteral("Syst: "), 1);
        return true;
    default:
        return false;
    }
}

// Each case first calls date with two field numbers, the higher one first, then title. Unknown
// codes return false with nothing added.
bool DisplayBuilder::highVoltage()
{
    const bool timed = b(0) == 1 || b(0) == 2; // modes 1 and 2 carry a pass/fail judgement
    switch (code) {
    case 201:
        date(4, 3);
        // " TRMS" is appended for every b(0) except 1.
        title(tx("Funct_VOLTAGE") + (b(0) != 1 ? QStringLiteral(" TRMS") : QString()));
        l2If(QStringLiteral("U: "), 1);
        l2If(QStringLiteral("f: "), 2);
        return true;
    case 202:
        date(12, 11);
        title(tx("Funct_INSUL-RES"), timed ? b(1) : -1);
        l2If(QStringLiteral("R: "), 1);
        l2If(QStringLiteral("U: "), 2);
        l2If(QStringLiteral("I: "), 3);
        l2If(QStringLiteral("C: "), 4);
        // Field 8 is read as tm when untimed and as Timer1 when timed. The timed form replaces
        // Rmax/Rmin with Lim (10) and AVG (9).
        if (!timed) {
            l2If(QStringLiteral("Rmax: "), 5);
            l2If(QStringLiteral("Rmin: "), 6);
            l3If(QStringLiteral("Un: "), 7);
            l3If(QStringLiteral("tm: "), 8);
        } else {
            l3If(QStringLiteral("Un: "), 7);
            l3If(QStringLiteral("Timer1: "), 8);
            l3If(QStringLiteral("Lim: "), 10);
            l3If(QStringLiteral("AVG: "), 9);
        }
        return true;
    case 204: {
        date(18, 17);
        title(tx("Funct_DIAGN-TEST"), timed ? b(1) : -1);
        l2If(QStringLiteral("R: "), 1);
        l2If(QStringLiteral("U: "), 2);
        l2If(QStringLiteral("I: "), 3);
        l2If(QStringLiteral("C: "), 4);
        // Up to three rows pair fields 13 to 15 with fields 5 to 7. Each row appears only when its
        // 13+i field exists. For example, timed i = 1 gives "R2(" + v(14) + "): " + v(6); untimed
        // rows all start "R(".
        for (int i = 0; i < 3; ++i)
            if (has(13 + i))
                add(QStringLiteral("X#PR#L2") + (timed ? QStringLiteral("R%1(").arg(i + 1) : QStringLiteral("R("))
                    + v(13 + i) + QStringLiteral("): ") + v(5 + i));
        // Both forms show DAR, PI and DD from fields 8 to 10. Untimed adds Un and tm first; timed
        // adds Un and AVG (16) after.
        if (!timed) {
            l3If(QStringLiteral("Un: "), 11);
            l3If(QStringLiteral("tm: "), 12);
            l3If(QStringLiteral("DAR: "), 8);
            l3If(QStringLiteral("PI: "), 9);
            l3If(QStringLiteral("DD: "), 10);
        } else {
            l3If(QStringLiteral("DAR: "), 8);
            l3If(QStringLiteral("PI: "), 9);
            l3If(QStringLiteral("DD: "), 10);
            l3If(QStringLiteral("Un: "), 11);
            l3If(QStringLiteral("AVG: "), 16);
        }
        return true;
    }
    case 206: {
        date(24, 23);
        title(tx("Funct_STEP-VOLT"), timed ? b(1) : -1);
        l2If(QStringLiteral("R: "), 1);
        l2If(QStringLiteral("U: "), 2);
        l2If(QStringLiteral("I: "), 3);
        l2If(QStringLiteral("C: "), 4);
        // Five rows combine fields 17+i, 5+i and 10+i, and a row appears when any of the three
        // exists. For example, i = 4 uses fields 21, 9 and 14 with "U5: ".
        for (int i = 0; i < 5; ++i)
            if (has(17 + i) || has(5 + i) || has(10 + i))
                add(QStringLiteral("X#PR#L2") + (timed ? QStringLiteral("R%1(").arg(i + 1) : QStringLiteral("R("))
                    + v(17 + i) + QStringLiteral("): ") + v(5 + i) + QStringLiteral("        U%1: ").arg(i + 1) + v(10 + i));
        // Field 16 is read as tm when untimed and as Timer1 when timed. AVG (22) is added only
        // when timed.
        l3If(QStringLiteral("Un: "), 15);
        if (!timed) {
            l3If(QStringLiteral("tm: "), 16);
        } else {
            l3If(QStringLiteral("Timer1: "), 16);
            l3If(QStringLiteral("AVG: "), 22);
        }
        return true;
    }
    case 207:
        date(11, 10);
        title(tx("Funct_WITH-VOLT"));
        l2If(QStringLiteral("U: "), 1);
        l2If(QStringLiteral("I: "), 2);
        // b(0) 1 and other values read the same fields 3 to 7 under different labels and in a
        // different order. Field 9 appears only in the first layout, and field 8 only in the
        // second.
        if (b(0) == 1) {
            l3If(QStringLiteral("Itrigg: "), 5);
            l3If(QStringLiteral("Ustart: "), 3);
            l3If(QStringLiteral("Uend: "), 4);
            l3If(QStringLiteral("Tramp: "), 6);
            l3If(QStringLiteral("Tstart: "), 9);
            l3If(QStringLiteral("Tend: "), 7);
        } else {
            l3If(QStringLiteral("Un_start: "), 3);
            l3If(QStringLiteral("Un_stop: "), 4);
            l3If(QStringLiteral("Itrigg: "), 5);
            l3If(QStringLiteral("Tstep: "), 6);
            l3If(QStringLiteral("Tend: "), 7);
            l3If(QStringLiteral("tm: "), 8);
        }
        return true;
    default:
        return false;
    }
}

bool DisplayBuilder::power()
{
    // Only code 65 is handled. b(0) 1, 2 and 3 select energy, harmonics and scope; any other
    // value, 0 included, falls to the plain power layout.
    if (code != 65)
        return false;
    switch (b(0)) {
    case 1:
        title(tx("Funct_ENERGY"));
        l2(QStringLiteral("E+: "), 7);
        l2(QStringLiteral("E-: "), 8);
        l3(QStringLiteral("P: "), 1);
        // Unlike the t(25) and t(11) rows above, this time row is added even when t(9) is empty.
        add(QStringLiteral("X#PR#L3") + tx("lblTime_5") + u' ' + t(9));
        return true;
    case 2: {
        title(tx("Funct_HARMONICS"));
        l2(QStringLiteral("THD_U: "), 5);
        l2(QStringLiteral("THD_I: "), 6);
        add(QStringLiteral("X#PR#L3 h    Uh    Ih"));
        const QList<THarmonic_Piont> &h = r->harmonics;
        // One row per harmonics entry, numbered by position. Indices 0 to 9 get an extra space
        // after the prefix so two-digit indices line up, e.g. "X#PR#L3 3" against "X#PR#L312".
        for (int g = 0; g < h.size(); ++g)
            add((g <= 9 ? QStringLiteral("X#PR#L3 ") : QStringLiteral("X#PR#L3")) + QString::number(g) + QStringLiteral("   ")
                + h[g].voltage.shown() + QStringLiteral("  ") + h[g].current.shown());
        add(QStringLiteral("X#PG5,4.2,23,4.2;9,3.4,9,16.2;"));
        // Each value text is appended followed by ';'. For example, voltages "230" and "231" give
        // "X#PU230;231;".
        QString u = QStringLiteral("X#PU"), i = QStringLiteral("X#PI");
        // Currents are rescaled only when the list is non-empty and every unit is exactly "mA".
        // One entry in another unit keeps all current texts as they are.
        bool allMilli = !h.isEmpty();
        for (const THarmonic_Piont &p : h)
            allMilli = allMilli && p.current.unit == QLatin1String("mA");
        for (const THarmonic_Piont &p : h) {
            u += p.voltage.value + u';';
            if (allMilli) {
                bool ok = false;
                const double d = QString(p.current.value).replace(u',', u'.').toDouble(&ok);
                i += (ok ? QString::number(d / 1000.0) : p.current.value) + u';';
            } else {
                i += p.current.value + u';';
            }
        }
        add(u);
        add(i);
        return true;
    }
    case 3: {
        title(tx("Funct_SCOPE"));
        l2(QStringLiteral("Uef: "), 10);
        l2(QStringLiteral("Ief: "), 11);
        // Eighteen rows with only the prefix and a space, added regardless of how many scope
        // points there are.
        for (int k = 0; k < 18; ++k)
            add(QStringLiteral("X#PR#L2 "));
        QString w = QStringLiteral("X#PW"), y = QStringLiteral("X#PY"), q = QStringLiteral("X#PQ");
        for (const TScope_Piont &p : r->scope) {
            w += p.voltage.value + u';';
            y += p.current.value + u';';
        }
        // mid(4) drops exactly the four-character prefix of each list. For example, points (1,2)
        // and (3,4) give "X#PW1;3;", "X#PY2;4;" and "X#PQ1;3;2;4;".
        q += w.mid(4) + y.mid(4);
        add(w);
        add(y);
        add(q);
        return true;
    }
    default:
        title(tx("Funct_POWER"));
        l2(QStringLiteral("P: "), 1);
        l3(QStringLiteral("S: "), 2);
        l3(QStringLiteral("Q: "), 3);
        l3(QStringLiteral("PF: "), 4);
        l3(QStringLiteral("THD_U: "), 5);
        l3(QStringLiteral("THD_I: "), 6);
        return true;
    }
}

} // namespace dv
