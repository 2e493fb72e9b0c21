// Display templates of the binary record family: codes 101-127 made by ConvertInstallRecord and
// the older codes 1-43 that earlier instruments send as text lines.
#include "DisplayBuilder.h"

namespace dv {
namespace {
// Compared with text values in fuseBlock and in codes 3, 5 and 33, where it is treated like an
// empty text.
const QString kPh = QStringLiteral("#S272#S272#S272");
// Both bounds are inclusive: in(5, 3, 5) is true.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }
const QString kColon = QStringLiteral(": ");

// The RCD test kind by translated sub-function.
enum class RcdKind { Time, Current, Automatic, Touch };
// Sub-function 1 and 10 to 12 give Current, 2 and 13 to 15 give Automatic, and 3 to 6 give Touch.
// Every other value, including 0, 7 to 9 and 16 and above, falls to Time. For example, rcdKind(11)
// is Current and rcdKind(8) is Time.
RcdKind rcdKind(int s)
{
    if (s == 1 || in(s, 10, 12)) return RcdKind::Current;
    if (s == 2 || in(s, 13, 15)) return RcdKind::Automatic;
    if (in(s, 3, 6)) return RcdKind::Touch;
    return RcdKind::Time;
}
} // namespace

// Returns true once the display for a handled code has been built and false for any other code;
// the switch adds nothing before it returns false.
bool DisplayBuilder::binaryFamily()
{
    // Only codes 104 and 105 use this, to pick which value index feeds the text559 line.
    const bool regional = variantIs({"QUENTAR", "Aus", "NEWZELAND"});
    switch (code) {
    case 101: {
        // b(2) chooses what is measured and b(1) is the supply system; modes 1 and 2 use the
        // phase-rotation heading and every other mode uses the voltage heading.
        const int mode = b(2), sys = b(1);
        if (mode == 1 || mode == 2)
            title(tx("Funct_PHASEROT"), b(0));
        else
            title(tx("Funct_VOLT"));
        // In mode 0, system 1 shows values 1 to 3 and systems 2 to 5 show values 4 to 6. Any other
        // system shows no voltage rows, but the frequency row (value 7) is still added.
        if (mode == 0) {
            if (sys == 1) {
                l2(QStringLiteral("Uln: "), 1);
                l2(QStringLiteral("Ulpe: "), 2);
                l2(QStringLiteral("Unpe: "), 3);
            } else if (in(sys, 2, 5)) {
                l2(QStringLiteral("U21: "), 4);
                l2(QStringLiteral("U1pe: "), 5);
                l2(QStringLiteral("U2pe: "), 6);
            }
            l2(QStringLiteral("f: "), 7);
        } else if (mode == 3) {
            // Mode 3 shows the three line-to-line voltages from values 4 to 6 for systems 1 to 5.
            if (in(sys, 1, 5)) {
                l2(QStringLiteral("U21: "), 4);
                l2(QStringLiteral("U31: "), 5);
                l2(QStringLiteral("U32: "), 6);
            }
            l2(QStringLiteral("f: "), 7);
        } else if (mode == 1) {
            // Modes 1 and 2 print a fixed sequence line instead of measured values; the two differ
            // only in the order shown.
            add(QStringLiteral("X#PR#L2Ph: 1.2.3"));
        } else if (mode == 2) {
            add(QStringLiteral("X#PR#L2Ph: 2.1.3"));
        }
        system(sys);
        return true;
    }
    case 102: {
        const int s = b(2);
        title(tx("Funct_R-ISO") + isoPair(s), b(0));
        int rv = 0, uv = 0;
        // The sub-function picks the pair of value indices for R and Um. For example, s = 12 reads
        // v(8) and v(16), and any s from 14 to 23 reads v(7) and v(15). An s outside these cases
        // leaves rv at 0, so no R line is printed.
        if (s == 0 || s == 11) { rv = 1; uv = 11; }
        else if (s == 10) { rv = 5; uv = 13; }
        else if (s == 12) { rv = 8; uv = 16; }
        else if (s == 13) { rv = 6; uv = 14; }
        else if (in(s, 14, 23)) { rv = 7; uv = 15; }
        if (rv)
            add(QStringLiteral("X#PR#L2R: ") + v(rv) + QStringLiteral("  Um: ") + v(uv));
        line("X#PL#L3", QStringLiteral("Uiso: "), 19);
        limit(20);
        system(b(1));
        return true;
    }
    case 103:
        title(b(0) == 1 ? tx("Funct_R-LowOhm") : tx("Funct_CONT"), b(1));
        l2(QStringLiteral("R: "), 2);
        if (b(0) == 1) {
            l3(QStringLiteral("R+: "), 3);
            l3(QStringLiteral("R-: "), 4);
        }
        limit(5);
        system(b(2));
        return true;
    case 104: {
        const int sys = b(1), s = b(2);
        // Systems 3 to 5 use the R heading and the R label, and the others use Z. The line pair is
        // added only for sub-functions 3 to 8.
        title((in(sys, 3, 5) ? tx("Funct_R-LINE") : tx("Funct_Z-LINE")) + (in(s, 3, 8) ? linePair(s) : QString()), b(0));
        l2(in(sys, 3, 5) ? QStringLiteral("R: ") : QStringLiteral("Z: "), 1);
        l3(tx("Quant_Isc") + kColon, 2);
        // When text 5 is "*F", the whole fuse block (limit, fuse type, current and time) is left
        // out.
        if (t(5) != QLatin1String("*F")) {
            // Regional variants read the limit from value 9 instead of value 8.
            line("X#PL#L3", tx("text559") + kColon, regional ? 9 : 8);
            add(QStringLiteral("X#PL#L3") + tx("text582") + kColon + t(5));
            l3(tx("text536") + kColon, 6);
            l3(tx("text537") + kColon, 7);
        }
        system(sys);
        return true;
    }
    case 105: {
        const int sys = b(1), s = b(2);
        if (in(sys, 3, 5)) {
            title(tx("Funct_R-LOOP"), b(0));
        } else {
            // Sub-functions 2 and 9 to 11 take the ZsRCD heading. Values 6 to 11 add a conductor
            // pair, so s = 10 gives "ZsRCD L2/PE" and s = 7 gives "Z-LOOP L2/PE".
            QString head = (s == 2 || in(s, 9, 11)) ? tx("Funct_ZsRCD") : tx("Funct_Z-LOOP");
            if (s == 6 || s == 9) head += QStringLiteral(" L1/PE");
            if (s == 7 || s == 10) head += QStringLiteral(" L2/PE");
            if (s == 8 || s == 11) head += QStringLiteral(" L3/PE");
            title(head, b(0));
        }
        // Systems 3 to 5 show two R/Isc pairs from values 3 to 6 instead of one Z/Isc pair from
        // values 1 and 2.
        if (in(sys, 3, 5)) {
            l2(QStringLiteral("R1: "), 3);
            l3(QStringLiteral("Isc1: "), 4);
            l2(QStringLiteral("R2: "), 5);
            l3(QStringLiteral("Isc2: "), 6);
        } else {
            l2(QStringLiteral("Z: "), 1);
            l3(tx("Quant_Isc") + kColon, 2);
        }
        // This is the same fuse block as code 104, shifted: the fuse text is text 9 and the limit
        // index is 13 in regional variants and 12 otherwise.
        if (t(9) != QLatin1String("*F")) {
            line("X#PL#L3", tx("text559") + kColon, regional ? 13 : 12);
            add(QStringLiteral("X#PL#L3") + tx("text582") + kColon + t(9));
            l3(tx("text536") + kColon, 10);
            l3(tx("text537") + kColon, 11);
        }
        system(sys);
        return true;
    }
    case 106: {
        const int s = b(2), sys = b(1);
        const RcdKind kind = rcdKind(s);
        const char *key = kind == RcdKind::Time ? "Funct_RCD-t" : kind == RcdKind::Current ? "Funct_RCD-I"
                        : kind == RcdKind::Automatic ? "Funct_RCD-Auto" : "Funct_RCD-Uc";
        // Only the Current kind gets the extra "#S320" after its heading; the phase from rcdPhase
        // follows in every kind.
        title(tx(key) + (kind == RcdKind::Current ? QStringLiteral(" #S320") : QString()) + rcdPhase(s), b(0));
        switch (kind) {
        case RcdKind::Current:
            l2(QStringLiteral("I: "), 1);
            l3(QStringLiteral("Uci: "), 2);
            l3(QStringLiteral("tI: "), 3);
            l3(QStringLiteral("Idn: "), 24);
            break;
        case RcdKind::Automatic:
            // Labels t1 to t6 read values 7 to 12, so label t(i+1) reads value 7 + i.
            for (int i = 0; i < 6; ++i)
                l2If(QStringLiteral("t%1: ").arg(i + 1), 7 + i);
            l3(QStringLiteral("Uc: "), 4);
            l3(QStringLiteral("Idn: "), 24);
            break;
        case RcdKind::Touch:
            // Systems 3 to 5 show two contact voltages and two loop resistances (values 5, 6, 22
            // and 23). Other systems show one pair (values 4 and 21) plus an optional Rlim from
            // value 28.
            if (in(sys, 3, 5)) {
                l2(QStringLiteral("Uc1: "), 5);
                l2(QStringLiteral("Uc2: "), 6);
                l3(QStringLiteral("Rl1: "), 22);
                l3(QStringLiteral("Rl2: "), 23);
                l3(QStringLiteral("Ulim: "), 27);
            } else {
                l2(QStringLiteral("Uc: "), 4);
                l3(QStringLiteral("Rl: "), 21);
                l3(QStringLiteral("Ulim: "), 27);
                l3If(QStringLiteral("Rlim: "), 28);
            }
            l3(QStringLiteral("Idn: "), 24);
            break;
        case RcdKind::Time:
            l2(QStringLiteral("t: "), 3);
            l3(QStringLiteral("Uc: "), 4);
            l3(QStringLiteral("Idn: "), 24);
            // Only the Time kind prints the multiplier, taken from text 26.
            add(QStringLiteral("X#PR#L3") + tx("Quant_mult") + u' ' + t(26));
            break;
        }
        // Every kind ends with the type line from text 25, then the supply system from b(1).
        add(QStringLiteral("X#PR#L3") + tx("Quant_type") + kColon + t(25));
        system(sys);
        return true;
    }
    case 108:
        // b(2) == 2 adds "#K342" to the heading and drops the Rc and Rp rows.
        title(tx("Funct_EARTH") + (b(2) == 2 ? QStringLiteral(" #K342") : QString()), b(0));
        l2(QStringLiteral("R: "), 1);
        if (b(2) != 2) {
            l3(QStringLiteral("Rc: "), 3);
            l3(QStringLiteral("Rp: "), 4);
        }
        limit(5);
        system(b(1));
        return true;
    case 109:
        title(tx("Funct_CURRENT"), b(0));
        l2(QStringLiteral("I: "), 1);
        limit(2);
        system(b(1));
        return true;
    case 113:
        title(tx("Funct_ILLUM"), b(0));
        l2(QStringLiteral("E: "), 1);
        limit(2);
        system(b(1));
        return true;
    case 114:
        title(tx("Funct_IMD-CHECK"), b(0));
        l2(QStringLiteral("R1: "), 1);
        l2(QStringLiteral("R2: "), 2);
        l2(QStringLiteral("I1: "), 3);
        l2(QStringLiteral("I2: "), 4);
        // The limit is shown only when limitKind is nonzero and value 5 is not "-". It reads value
        // 5 for limitKind 1 and value 6 for any other nonzero kind.
        if (r->limitKind != 0 && val(5) != QLatin1String("-"))
            limit(r->limitKind == 1 ? 5 : 6);
        system(b(1));
        return true;
    case 115:
        title(tx("Funct_ISFL"), b(0));
        l2(QStringLiteral("Isc1: "), 1);
        l2(QStringLiteral("Isc2: "), 2);
        limit(3);
        system(b(1));
        return true;
    case 116:
        title(tx("Funct_R_DIAGN"), b(0));
        // Uses the same R and Um indices (7 and 15) that code 102 uses for sub-functions 14 to 23,
        // with optional R60, DAR and PI rows.
        add(QStringLiteral("X#PR#L2R: ") + v(7) + QStringLiteral("  Um: ") + v(15));
        line("X#PL#L3", QStringLiteral("Uiso: "), 19);
        lineIf("X#PL#L3", QStringLiteral("R60: "), 24);
        if (has(23)) add(QStringLiteral("X#PL#L3DAR: ") + val(23));
        if (has(22)) add(QStringLiteral("X#PL#L3PI: ") + val(22));
        system(b(1));
        return true;
    case 125: {
        const int s = b(0);
        static const char *const adds[] = {" r1", " rn", " r2"};
        // Here the title takes b(2) and the sub-function is b(0). For s = 3 to 5, adds[s - 3]
        // picks the suffix and the R row reads value s - 2. So s = 4 gives " rn" and value 2.
        title(tx("Funct_CONT") + (in(s, 3, 5) ? QString::fromLatin1(adds[s - 3]) : QString()), b(2));
        if (in(s, 3, 5))
            l2(QStringLiteral("R: "), s - 2);
        l3(QStringLiteral("R+: "), 9);
        l3(QStringLiteral("R-: "), 10);
        limit(11);
        system(b(1));
        return true;
    }
    case 127: {
        const int s = b(0);
        // s = 3 reads R from value 2 and s = 4 from value 1; any other s has only the suffix-free
        // heading and no R row.
        title(tx("Funct_CONT") + (s == 3 ? QStringLiteral(" R1+R2") : s == 4 ? QStringLiteral(" R2") : QString()), b(2));
        if (s == 3) l2(QStringLiteral("R: "), 2);
        if (s == 4) l2(QStringLiteral("R: "), 1);
        l3(QStringLiteral("R+: "), 4);
        l3(QStringLiteral("R-: "), 5);
        limit(6);
        system(b(1));
        return true;
    }
    default:
        return false;
    }
}

// Builds displays for the older codes 1 to 43 that this switch lists, with the same contract as
// binaryFamily: true when built, false otherwise.
bool DisplayBuilder::olderCodes()
{
    // aus matches both spellings, while regional includes only "Aus" among them, so the two flags
    // can differ for one variant.
    const bool aus = variantIs({"AUS", "Aus"});
    const bool regional = variantIs({"QUENTAR", "Aus", "NEWZELAND"});
    // The arguments are text and value indices. The block is skipped when the fuse-type text is
    // empty or equals kPh. Regional variants show Z_lim from zlim, the others the Isc limit from
    // isc.
    auto fuseBlock = [&](int typeText, int current, int time, int isc, int zlim) {
        if (t(typeText).isEmpty() || t(typeText) == kPh)
            return;
        add(QStringLiteral("X#PL#L3") + tx("text582") + kColon + t(typeText));
        l3If(tx("text536") + kColon, current);
        l3If(tx("text537") + kColon, time);
        if (regional)
            l3(QStringLiteral("Z_lim: "), zlim);
        else
            l3(tx("Quant_Isc_lim") + kColon, isc);
    };
    switch (code) {
    case 1: {
        // The heading is added directly instead of through title; aus variants get their own fixed
        // heading text.
        add((aus ? QStringLiteral("X#PR#L1#K301/PHASE SEQ.") : QStringLiteral("X#PR#L1#K301 #K345 #S257"))
            + QStringLiteral("#AR#K000"));
        const int mode = b(2);
        // Mode 0 with system 1 reads values 1 to 3. Mode 0 with any other system reads values 4 to
        // 6 as U21/U1pe/U2pe. Every other mode reads values 4 to 6 as U21/U31/U32.
        if (mode == 0 && b(1) == 1) {
            l2(QStringLiteral("Uln: "), 1);
            l2(QStringLiteral("Ulpe: "), 2);
            l2(QStringLiteral("Unpe: "), 3);
        } else if (mode == 0) {
            l2(QStringLiteral("U21: "), 4);
            l2(QStringLiteral("U1pe: "), 5);
            l2(QStringLiteral("U2pe: "), 6);
        } else {
            l2(QStringLiteral("U21: "), 4);
            l2(QStringLiteral("U31: "), 5);
            l2(QStringLiteral("U32: "), 6);
        }
        l2(QStringLiteral("f: "), 7);
        if (mode == 1) add(QStringLiteral("X#PR#L2#S257: 1.2.3"));
        if (mode == 2) add(QStringLiteral("X#PR#L2#S257: 3.2.1"));
        system(b(1));
        return true;
    }
    case 2: {
        const int s = b(2);
        static const char *const heads[] = {"#K320", "#K321", "#K322", "#K323", "#K343", "#K344", "#K589", "#K590", "#K591", "#K592"};
        // Sub-functions 0 to 9 take their heading from heads; any other value uses isoPair.
        title(QStringLiteral("#K302: ") + (in(s, 0, 9) ? QString::fromLatin1(heads[s]) : isoPair(s)), b(0));
        struct Iso { const char *label; int r, u; };
        // Each entry pairs a label with the value indices for R and Um; for example, s = 3 prints
        // three rows reading 1/11, 5/13 and 6/14.
        static const Iso rln{"Rln: ", 1, 11}, rlpe{"Rlpe: ", 5, 13}, rnpe{"Rnpe: ", 6, 14};
        static const Iso r12{"R12: ", 8, 16}, r13{"R13: ", 9, 17}, r23{"R23: ", 10, 18};
        QList<Iso> rows;
        switch (s) {
        case 0: rows = {rln}; break;
        case 1: rows = {rlpe}; break;
        case 2: rows = {rnpe}; break;
        case 3: rows = {rln, rlpe, rnpe}; break;
        case 4: rows = {rlpe, rnpe}; break;
        case 5: rows = {rln, rlpe}; break;
        case 6: rows = {r12}; break;
        case 7: rows = {r13}; break;
        case 8: rows = {r23}; break;
        case 9: rows = {r12, r13, r23}; break;
        case 10: rows = {{"R: ", 5, 13}}; break;
        case 11: rows = {{"R: ", 1, 11}}; break;
        case 12: rows = {{"R: ", 8, 16}}; break;
        case 13: rows = {{"R: ", 6, 14}}; break;
        // A sub-function above 23 or below 0 leaves rows empty, so only the Uiso and limit lines
        // follow.
        default: if (in(s, 14, 23)) rows = {{"R: ", 7, 15}}; break;
        }
        for (const Iso &i : rows)
            add(QStringLiteral("X#PR#L2") + QLatin1String(i.label) + v(i.r) + QStringLiteral("  Um: ") + v(i.u));
        line("X#PL#L3", QStringLiteral("Uiso: "), 19);
        limit(20);
        system(b(1));
        return true;
    }
    case 3: {
        const int m = b(0);
        QString head = QStringLiteral("#K303: ");
        // b(0) chooses the heading. The listed variants skip the NPE/LPE suffix, which otherwise
        // goes on m 0 and 1 (NPE) and m 3 and 4 (LPE).
        if (m == 0 || m == 4) head += QStringLiteral("#K325");
        else if (m == 1 || m == 3) head += QStringLiteral("#K326");
        else if (m == 2) head += QStringLiteral("#K529");
        if (!variantIs({"AUS", "Aus", "QUENTAR"})) {
            if (m == 0 || m == 1) head += QStringLiteral(" NPE");
            if (m == 3 || m == 4) head += QStringLiteral(" LPE");
        }
        if (m == 5) head += QStringLiteral(" R-PE(loop)");
        title(head, b(1));
        // m 1 or 3 shows R with R+ and R- and a limit. m 2 shows Rpe and the text598 row. m 5
        // shows the loop set. m 0, 4 and any other value show R with its limit.
        if (m == 1 || m == 3) {
            l2(QStringLiteral("R: "), 2);
            l3(QStringLiteral("R+: "), 3);
            l3(QStringLiteral("R-: "), 4);
            limit(5);
        } else if (m == 2) {
            l2(QStringLiteral("Rpe: "), 6);
            l2(tx("text598") + kColon, 7);
            // The fuse current and Uc rows appear only when text 1 is exactly "0".
            if (t(1) == QLatin1String("0")) {
                l3(QStringLiteral("Fuse_I: "), 8);
                l3(QStringLiteral("Uc: "), 9);
            }
            limit(10);
            line("X#PL#L3", tx("text596") + kColon, 11);
        } else if (m == 5) {
            l2(QStringLiteral("Rpe: "), 6);
            l3(QStringLiteral("RPEcal: "), 12);
            l3(QStringLiteral("Fuse_I: "), 8);
            l3(QStringLiteral("Uc: "), 9);
            // This compares the value, not the text, of index 8 with kPh before adding the RPE
            // limit.
            if (val(8) != kPh)
                l3(QStringLiteral("RPE_lim: "), 13);
        } else {
            l2(QStringLiteral("R: "), 2);
            limit(5);
        }
        system(b(2));
        return true;
    }
    case 4: {
        const int s = b(2);
        QString head = QStringLiteral("#K304");
        // s = 17 is the dU heading and s = 1 or 2 get their fixed suffixes; every other s goes
        // through linePair.
        if (s == 17) head += QStringLiteral(" dU");
        else if (s == 1) head += QStringLiteral(": m#S258 L-N");
        else if (s == 2) head += QStringLiteral(": m#S258 L-L");
        else head += linePair(s);
        title(head, b(0));
        if (s != 17) {
            l2(QStringLiteral("Z: "), 1);
            l3(tx("Quant_Isc") + kColon, 2);
            l3(QStringLiteral("R: "), 3);
            l3(QStringLiteral("Xl: "), 4);
            fuseBlock(5, 6, 7, 8, 9);
            // s = 1 or 9 add the L-N short-circuit extremes. s = 2 or 16 add the three-phase and
            // two-phase extremes. Both sets end with IscStd from value 16.
            if (s == 1 || s == 9) {
                l3(QStringLiteral("IscMaxLN: "), 10);
                l3(QStringLiteral("IscMinLN: "), 11);
                l3(QStringLiteral("IscStd: "), 16);
            } else if (s == 2 || s == 16) {
                l3(QStringLiteral("IscMax3ph: "), 12);
                l3(QStringLiteral("IscMin3ph: "), 13);
                l3(QStringLiteral("IscMax2ph: "), 14);
                l3(QStringLiteral("IscMin2ph: "), 15);
                l3(QStringLiteral("IscStd: "), 16);
            }
        } else {
            // The dU branch leads with dU from value 18 and its limit from value 17, then reuses
            // the fuse block at indices 5 to 9.
            l2(QStringLiteral("dU: "), 18);
            l3(tx("Quant_Isc") + kColon, 2);
            l3(QStringLiteral("Z: "), 1);
            l3If(QStringLiteral("Zref: "), 19);
            l3(QStringLiteral("dU_lim: "), 17);
            fuseBlock(5, 6, 7, 8, 9);
        }
        system(b(1));
        return true;
    }
    case 5: {
        const int s = b(2), sys = b(1);
        title(QStringLiteral("#K305") + (s == 1 ? QStringLiteral(": m#S258 L-PE") : QString()), b(0));
        if (in(sys, 3, 5)) {
            l2(QStringLiteral("Z1: "), 3);
            l3(QStringLiteral("Isc1: "), 4);
            l2(QStringLiteral("Z2: "), 5);
            l3(QStringLiteral("Isc2: "), 6);
        } else {
            l2(QStringLiteral("Z: "), 1);
            l3(tx("Quant_Isc") + kColon, 2);
            l3(QStringLiteral("R: "), 7);
            l3(QStringLiteral("Xl: "), 8);
        }
        // A fuse counts as present only when text 9 is neither empty nor kPh.
        const bool fuse = !t(9).isEmpty() && t(9) != kPh;
        // s = 0 and s = 2 name a device text; other values leave it empty.
        const QString device = s == 0 ? tx("text539") : s == 2 ? tx("text538") : QString();
        if (!variantIs({"FERNOLD"})) {
            // The device line needs a present fuse and s other than 1, and fuseBlock then makes
            // its own check of text 9.
            if (fuse && s != 1)
                add(QStringLiteral("X#PL#L3") + tx("text583") + kColon + device);
            fuseBlock(9, 10, 11, 12, 13);
        } else {
            // Inside the variant named in the test above, s = 12 replaces the fuse rows with the
            // RCD, Rlim and Uc lines from values 18 to 20, and fuseBlock is not used.
            if (s == 12)
                add(QStringLiteral("X#PL#L3") + tx("Test_6") + QStringLiteral(" Rs(RCD)"));
            else if (s == 0 || s == 2)
                add(QStringLiteral("X#PL#L3") + tx("text583") + kColon + device);
            if (s == 12) {
                line("X#PL#L3", QStringLiteral("RCD: "), 18);
                line("X#PL#L3", QStringLiteral("Rlim: "), 19);
                line("X#PL#L3", QStringLiteral("Uc: "), 20);
            } else if (fuse) {
                add(QStringLiteral("X#PL#L3") + tx("text582") + kColon + t(9));
                l3(tx("text536") + kColon, 10);
                l3(tx("text537") + kColon, 11);
                l3(tx("Quant_Isc_lim") + kColon, 12);
            }
        }
        // The L-PE extremes and Ub come after either variant branch whenever s = 1.
        if (s == 1) {
            l3(QStringLiteral("IscMaxLPE: "), 14);
            l3(QStringLiteral("IscMinLPE: "), 15);
            l3(QStringLiteral("IscStd: "), 16);
            l3(QStringLiteral("Ub: "), 17);
        }
        system(sys);
        return true;
    }
    case 6: {
        const int s = b(2), sys = b(1);
        const RcdKind kind = rcdKind(s);
        static const char *const heads[] = {"#K335", "#K336", "#K337", "#K338"};
        // heads is indexed by int(kind), so its order must follow RcdKind: Time, Current,
        // Automatic, Touch.
        title(QStringLiteral("#K538: ") + QLatin1String(heads[int(kind)]) + rcdPhase(s), b(0));
        auto type = [&] { add(QStringLiteral("X#PR#L3") + tx("Quant_type") + kColon + t(25)); };
        switch (kind) {
        case RcdKind::Current:
            l2(QStringLiteral("I: "), 1);
            l3(QStringLiteral("Uci: "), 2);
            l3(QStringLiteral("t: "), 3);
            l3(QStringLiteral("Idn: "), 24);
            type();
            break;
        case RcdKind::Automatic: {
            static const char *const sets[3][8] = {
                {"#S304: ", "#S305: ", "#S308: ", "#S309: ", "#S356: ", "#S357: ", "#S312: ", "#S313: "},
                {"#S306: ", "#S307: ", "#S310: ", "#S311: ", "#S358: ", "#S359: ", "#S314: ", "#S315: "},
                {"#S324: ", "#S325: ", "#S326: ", "#S327: ", "#S360: ", "#S361: ", "#S328: ", "#S329: "},
            };
            // The label set depends on which of "318", "319" and "323" text 25 contains, checked
            // in that order. When none is found, set is -1 and every row is labelled "t: ".
            const int set = t(25).contains(QLatin1String("318")) ? 0 : t(25).contains(QLatin1String("319")) ? 1
                          : t(25).contains(QLatin1String("323")) ? 2 : -1;
            // Row i reads value order[i]; for example, row 4 reads value 13 and row 6 reads value
            // 11.
            const int order[8] = {7, 8, 9, 10, 13, 14, 11, 12};
            for (int i = 0; i < 8; ++i)
                lineIf("X#PR#L2", QStringLiteral("t") + (set < 0 ? kColon : QString::fromLatin1(sets[set][i])), order[i]);
            l2If(QStringLiteral("tdc+: "), 15);
            l2If(QStringLiteral("tdc-: "), 16);
            l3(QStringLiteral("Uc: "), 4);
            l3(QStringLiteral("Idn: "), 24);
            type();
            break;
        }
        case RcdKind::Touch:
            if (in(sys, 3, 5)) {
                l2(QStringLiteral("Uc1: "), 5);
                l2(QStringLiteral("Uc2: "), 6);
                l3(QStringLiteral("Rl1: "), 22);
                l3(QStringLiteral("Rl2: "), 23);
            } else {
                l2(QStringLiteral("Uc: "), 4);
                l3(QStringLiteral("Rl: "), 21);
                l3If(QStringLiteral("Rmax: "), 28);
            }
            l3(QStringLiteral("Idn: "), 24);
            type();
            break;
        case RcdKind::Time:
            l2(QStringLiteral("t: "), 3);
            l3(QStringLiteral("Uc: "), 4);
            l3(QStringLiteral("Idn: "), 24);
            type();
            add(QStringLiteral("X#PR#L3") + tx("Quant_mult") + u' ' + t(26));
            break;
        }
        // Unlike code 106, the Ulim row from value 27 follows every kind here.
        l3(QStringLiteral("Ulim: "), 27);
        system(sys);
        return true;
    }
    case 8: {
        const int s = b(2);
        static const char *const heads[] = {"#K340", "#K341", "#K342", "#S274"};
        // Sub-functions outside 0 to 3 give the heading with nothing after the colon.
        title(QStringLiteral("#K308: ") + (in(s, 0, 3) ? QString::fromLatin1(heads[s]) : QString()), b(0));
        // s = 3 shows its main row from value 6 and ends with Dist from value 7 instead of a
        // limit.
        if (s == 3) l2(QStringLiteral("#S274: "), 6);
        else l2(QStringLiteral("R: "), 1);
        if (s == 1) l3(QStringLiteral("Re: "), 2);
        if (s != 2) {
            // aus variants label values 3 and 4 as T1 and T2 instead of Rc and Rp; s = 2 shows
            // neither.
            l3(aus ? QStringLiteral("T1: ") : QStringLiteral("Rc: "), 3);
            l3(aus ? QStringLiteral("T2: ") : QStringLiteral("Rp: "), 4);
        }
        if (s == 3) l3(QStringLiteral("Dist: "), 7);
        else limit(5);
        system(b(1));
        return true;
    }
    case 9:
        title(QStringLiteral("#K309"), b(0));
        l2(QStringLiteral("I: "), 1);
        limit(2);
        system(b(1));
        return true;
    case 13:
        title(QStringLiteral("#K313"), b(0));
        l2(QStringLiteral("E: "), 1);
        limit(2);
        system(b(1));
        return true;
    case 14:
        title(QStringLiteral("#K314"), b(0));
        l2(QStringLiteral("R1: "), 1);
        l2(QStringLiteral("R2: "), 2);
        l2(QStringLiteral("I1: "), 3);
        l2(QStringLiteral("I2: "), 4);
        // limitKind 1 reads value 5 and 2 reads value 6; any other kind shows no limit. There is
        // no "-" check as in code 114.
        if (r->limitKind == 1) limit(5);
        if (r->limitKind == 2) limit(6);
        system(b(1));
        return true;
    case 15:
        title(QStringLiteral("#K315"), b(0));
        l2(QStringLiteral("Isc1: "), 1);
        l2(QStringLiteral("Isc2: "), 2);
        limit(3);
        system(b(1));
        return true;
    case 25: {
        const int s = b(0);
        static const char *const heads[] = {"#K593", "#K594", "#K595"};
        static const char *const adds[] = {" r1", " rn", " r2"};
        // s = 0 to 2 take a heading from heads, s = 3 to 5 a suffix from adds, and other values
        // nothing; the title takes b(2).
        title(QStringLiteral("#K525: ") + (in(s, 0, 2) ? QString::fromLatin1(heads[s]) : in(s, 3, 5) ? QString::fromLatin1(adds[s - 3]) : QString()), b(2));
        if (in(s, 3, 5)) { // single conductor measurements, as in code 125
            l2(QStringLiteral("R: "), s - 2);
            l3(QStringLiteral("R+: "), 9);
            l3(QStringLiteral("R-: "), 10);
            limit(11);
        } else {
            l2(QStringLiteral("r1: "), 1);
            l2(QStringLiteral("rN: "), 2);
            l2(QStringLiteral("r2: "), 3);
            // s = 2 shows all four derived rows, s = 0 only the Rn pair and s = 1 only the R2
            // pair.
            if (s == 0 || s == 2) l2(QStringLiteral("(R1+Rn)max: "), 4);
            if (s == 1 || s == 2) l2(QStringLiteral("(R1+R2)max: "), 5);
            if (s == 0 || s == 2) l2(QStringLiteral("(r1+rN)/4: "), 6);
            if (s == 1 || s == 2) l2(QStringLiteral("(r1+r2)/4: "), 7);
        }
        system(b(1));
        return true;
    }
    case 26:
        title(QStringLiteral("#K526"), b(2));
        l2(QStringLiteral("R: "), 1);
        system(b(1));
        return true;
    case 27: {
        const int s = b(0);
        // s = 0 or 4 name R2, s = 1 or 3 name R1+R2, and s = 2 names "#K555"; other values leave
        // the heading bare.
        const QString what = s == 0 || s == 4 ? QStringLiteral("R2") : s == 1 || s == 3 ? QStringLiteral("R1+R2")
                           : s == 2 ? QStringLiteral("#K555") : QString();
        title(QStringLiteral("#K527: ") + what, b(2));
        if (s == 0 || s == 4) {
            l2(QStringLiteral("R2: "), 1);
            l3(QStringLiteral("R+: "), 4);
            l3(QStringLiteral("R-: "), 5);
        } else if (s == 1 || s == 3) {
            l2(QStringLiteral("R1+R2: "), 2);
            l3(QStringLiteral("R+: "), 4);
            l3(QStringLiteral("R-: "), 5);
        } else if (s == 2) {
            // For s = 2, value 7 equal to "7" or "200" adds R from value 3, and "200" also adds R+
            // and R-. Any value 7 other than "-" adds the text560 line.
            if (val(7) == QLatin1String("7") || val(7) == QLatin1String("200"))
                l2(QStringLiteral("R: "), 3);
            if (val(7) == QLatin1String("200")) {
                l3(QStringLiteral("R+: "), 4);
                l3(QStringLiteral("R-: "), 5);
            }
            if (val(7) != QLatin1String("-"))
                line("X#PL#L3", tx("text560") + kColon, 7);
        }
        // The limit from value 6 is added for every sub-function, including values that print no
        // rows.
        limit(6);
        system(b(1));
        return true;
    }
    case 28:
    // Codes 28 and 41 share this template; only code 28 adds It from value 5.
    case 41:
        title(QStringLiteral("#K528: "), b(0));
        l2(QStringLiteral("U: "), 1);
        l2(QStringLiteral("Uac: "), 2);
        l3(QStringLiteral("Lo lim: "), 3);
        l3(QStringLiteral("Hi lim: "), 4);
        if (code == 28) l3(QStringLiteral("It: "), 5);
        system(b(1));
        return true;
    case 29:
        title(QStringLiteral("#K529: "), b(0));
        l2(QStringLiteral("Re: "), 1);
        system(b(1));
        return true;
    case 33:
        title(QStringLiteral("#K533: "), b(0));
        l2(QStringLiteral("Udc: "), 1);
        l2(QStringLiteral("Uac: "), 2);
        // The text559 line is skipped when text 3 is "-" or kPh.
        if (t(3) != QLatin1String("-") && t(3) != kPh)
            add(QStringLiteral("X#PL#L3") + tx("text559") + kColon + t(3));
        system(b(1));
        return true;
    case 35:
        title(QStringLiteral("#K535"), b(0));
        l2(QStringLiteral("Z: "), 1);
        l3(tx("Quant_Isc") + kColon, 2);
        l3(QStringLiteral("R: "), 3);
        l3(QStringLiteral("Xl: "), 4);
        l3(QStringLiteral("Z_lim: "), 5);
        system(b(1));
        return true;
    case 40: // no supply system is recorded for this test
        // b(0) == 1 chooses the "(rcd):" heading, and the title takes b(2).
        title(QStringLiteral("Rpe") + (b(0) == 1 ? QStringLiteral("(rcd):") : QStringLiteral(":")), b(2));
        l2(QStringLiteral("R: "), 2);
        l3(tx("text559") + kColon, 1);
        return true;
    case 42: // state byte 1 is the status here, not a supply system
        title(QStringLiteral("Zs:"), b(1));
        l2(QStringLiteral("Zs: "), 2);
        l2(QStringLiteral("Uc: "), 5);
        l3(QStringLiteral("Idn: "), 3);
        add(QStringLiteral("X#PR#L3") + tx("Quant_type") + kColon + t(4));
        l3(tx("text559") + kColon, 1);
        return true;
    case 43:
        title(QStringLiteral("#K316: "), b(0));
        // The safety-measure label is followed directly by text 1, with no value rows or supply
        // system.
        add(QStringLiteral("X#PR#L2") + tx("SafetyMeasure_15") + kColon + t(1));
        return true;
    default:
        return false;
    }
}

} // namespace dv
