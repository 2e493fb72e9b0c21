// Display templates of the photovoltaic tests (code 66) and of the I-U-f analyser (code 67): fixed
// columns padded with PadPlaceholder, so the values of a table line stay under their headings.
#include "DisplayBuilder.h"

namespace dv {
namespace {

// A curve power as a number in watts: "<"/">" dropped, "k", "M" or "G" applied.
QString curvePower(const TResultValue &p)
{
    // Only one leading "<" or ">" is dropped. Example: value "<1,5" with unit "k" gives "1,5",
    // then 1.5 × 1e3 = 1500, returned as "1500".
    QString text = p.value;
    if (text.startsWith(u'<') || text.startsWith(u'>'))
        text.remove(0, 1);
    // A factor of 0 means the unit is not one of the three prefixes, so the stripped text is
    // returned as it is, comma and all.
    double factor = 0;
    if (p.unit == QLatin1String("k")) factor = 1e3;
    else if (p.unit == QLatin1String("M")) factor = 1e6;
    else if (p.unit == QLatin1String("G")) factor = 1e9;
    if (factor == 0)
        return text;
    bool ok = false;
    // The comma is replaced in a copy, so that if parsing fails the original stripped text is
    // returned unchanged.
    const double d = QString(text).replace(u',', u'.').toDouble(&ok);
    // With 'g' and 12 significant digits, normal powers print without an exponent, e.g. "2,345"
    // with "M" gives "2345000".
    return ok ? QString::number(d * factor, 'g', 12) : text;
}

} // namespace

// Returns false only when the record is not code 66, so the caller can try another template; every
// mode, including unknown ones, returns true.
bool DisplayBuilder::solar()
{
    if (code != 66)
        return false;
    auto P = [&](const QString &s, int w) { return PadPlaceholder(s, w); };
    // codeB selects the source word: 1 MEAS., 0 MANUAL, 2 SYNCH.; any other value leaves it empty.
    const QString source = r->codeB == 1 ? QStringLiteral("MEAS.") : r->codeB == 0 ? QStringLiteral("MANUAL")
                         : r->codeB == 2 ? QStringLiteral("SYNCH.") : QString();
    // codeA selects the temperature sensor label: 0 ambient, 1 cell, otherwise empty.
    const QString sensor = r->codeA == 0 ? QStringLiteral("amb: ") : r->codeA == 1 ? QStringLiteral("cell: ") : QString();
    // b(0) picks the table: 0 panel, 1 Uoc/Isc, 2 inverter, 3 environment only, 4 I-U curve.
    const int mode = b(0);

    // Environment block appended after modes 0, 1 and 4; mode 3 shows the same two values, v(11)
    // and v(12), as its own titled table instead.
    auto blockE = [&] {
        add(QStringLiteral("X#PR#L3") + tx("Funct_ENV") + QStringLiteral(" - ") + source);
        add(QStringLiteral("X#PR#L3 Irr: ") + v(11));
        add(QStringLiteral("X#PR#L3 T") + sensor + v(12));
        add(QStringLiteral("X#PR#L3 Tcell_5: ") + v(13));
        add(QStringLiteral("X#PR#L3 Tcell_10: ") + v(14));
        add(QStringLiteral("X#PR#L3 Tcell_15: ") + v(15));
        add(QStringLiteral("X#PR#L3 "));
    };
    // Module settings form the left column, padded to 28 characters, and measurement settings form
    // the right column of each row.
    auto blockM = [&] {
        auto row = [&](const QString &left, const QString &right) { add(QStringLiteral("X#PR#L3") + P(left, 28) + right); };
        // Test standard code 1 or 2 gives a name; any other text leaves the field blank.
        const QString std = t(65) == QLatin1String("1") ? QStringLiteral("CEI_82_25")
                          : t(65) == QLatin1String("2") ? QStringLiteral("IEC_60891") : QString();
        static const char *const sensors[] = {"Mono", "Poly", "Pyran.", "PV Cell"};
        const int sens = t(66).toInt();
        // Only 1-4 index the sensor names; 0, out-of-range values or non-numeric text (toInt gives
        // 0) leave it empty, so the array is never read outside its four entries.
        const QString irrSensor = sens >= 1 && sens <= 4 ? QString::fromLatin1(sensors[sens - 1]) : QString();
        const QString tSensor = t(68) == QLatin1String("1") ? tx("Tamb_15") : t(68) == QLatin1String("2") ? tx("Tcell_15") : QString();
        row(QStringLiteral("Module settings: "), QStringLiteral("Measurement settings:"));
        row(QStringLiteral(" Module: ") + t(53), QStringLiteral(" Test std: ") + std);
        row(QStringLiteral(" Pmax: ") + v(54), QStringLiteral(" Irr. sens.: ") + irrSensor);
        row(QStringLiteral(" Umpp: ") + v(55), QStringLiteral(" Irr. min.: ") + v(67));
        row(QStringLiteral(" Impp: ") + v(56), QStringLiteral(" T. sensor: ") + tSensor);
        row(QStringLiteral(" Uoc: ") + v(57), QStringLiteral(" Mod.Ser.: ") + t(69));
        row(QStringLiteral(" Isc: ") + v(58), QStringLiteral(" Mod.Par.: ") + t(70));
        row(QStringLiteral(" NOCT: ") + v(60), QStringLiteral(" Correct. T: ") + (mode == 0 ? val(71) : v(71)));
        row(QStringLiteral(" alfa: ") + v(61), QStringLiteral(" Warn. Irr: ") + v(72));
        row(QStringLiteral(" beta: ") + v(62), QStringLiteral(" Warn. Uoc: ") + v(73));
        // gamma and Rs have no right-hand partner, so they are added without padding.
        add(QStringLiteral("X#PR#L3 gamma: ") + v(63));
        add(QStringLiteral("X#PR#L3 Rs: ") + v(64));
    };
    // Each call adds n empty L2 lines; mode 4 puts ten before each curve line.
    auto blank = [&](int n) { for (int i = 0; i < n; ++i) add(QStringLiteral("X#PR#L2 ")); };

    switch (mode) {
    case 0:
        title(tx("Funct_PANEL"));
        add(QStringLiteral("X#PR#L2     STC        MEAS"));
        add(QStringLiteral("X#PR#L2U   ") + P(v(1), 11) + v(4));
        add(QStringLiteral("X#PR#L2I   ") + P(v(2), 11) + v(5));
        add(QStringLiteral("X#PR#L2P   ") + P(v(3), 11) + v(6));
        add(QStringLiteral("X#PR#L2Pm  ") + P(v(7), 11));
        add(QStringLiteral("X#PR#L2Pt  ") + P(QStringLiteral(" "), 11) + v(9));
        add(QStringLiteral("X#PR#L2#S276   ") + P(v(8), 11) + v(10));
        add(QStringLiteral("X#PG3,2.2,25,2.2;6,1.4,6,8.2;"));
        add(QStringLiteral("X#PR#L3 "));
        blockE();
        blockM();
        return true;
    case 1:
        title(tx("Funct_UoIsc"));
        add(QStringLiteral("X#PR#L2      STC       MEAS"));
        add(QStringLiteral("X#PR#L2Uoc  ") + P(v(16), 10) + v(18));
        add(QStringLiteral("X#PR#L2Isc  ") + P(v(17), 10) + v(19));
        add(QStringLiteral("X#PG3,2.2,25,2.2;7,1.4,7,4.2;"));
        add(QStringLiteral("X#PR#L3 "));
        blockE();
        blockM();
        return true;
    case 2:
        // Only b(2) values 0 and 2 produce output, and 2 adds the three-phase table; the function
        // still returns true so no other template is tried.
        if (b(2) != 0 && b(2) != 2)
            return true; // no line at all, not even the title
        title(tx("Funct_INVERT"));
        add(QStringLiteral("X#PR#L2     DC        AC"));
        add(QStringLiteral("X#PR#L2U   ") + P(v(26), 10) + v(27));
        add(QStringLiteral("X#PR#L2I   ") + P(v(28), 10) + v(29));
        add(QStringLiteral("X#PR#L2P   ") + P(v(30), 10) + v(31));
        add(QStringLiteral("X#PG3,2.2,24,2.2;6,1.4,6,5.2;"));
        add(QStringLiteral("X#PR#L2 "));
        add(QStringLiteral("X#PR#L2#S276: ") + v(32));
        if (b(2) == 2) {
            add(QStringLiteral("X#PR#L2 "));
            add(QStringLiteral("X#PR#L2    PHASE 1    PHASE 2    PHASE 3    Total"));
            add(QStringLiteral("X#PR#L2U   ") + P(v(33), 11) + P(v(34), 11) + v(35));
            add(QStringLiteral("X#PR#L2I   ") + P(v(36), 11) + P(v(37), 11) + v(38));
            add(QStringLiteral("X#PR#L2P   ") + P(v(39), 11) + P(v(40), 11) + P(v(41), 11) + v(42));
            add(QStringLiteral("X#PR#L2Q   ") + P(v(43), 11) + P(v(44), 11) + P(v(45), 11) + v(46));
            add(QStringLiteral("X#PR#L2S   ") + P(v(47), 11) + P(v(48), 11) + P(v(49), 11) + v(50));
            add(QStringLiteral("X#PG3,9.2,48,9.2;6,8.2,6,14.2;"));
            add(QStringLiteral("X#PR#L2 "));
            add(QStringLiteral("X#PR#L2#S276: ") + v(51));
        }
        return true;
    case 3:
        // In mode 3 the environment heading becomes the title, and its lines use L2 rather than
        // the L3 of blockE.
        title(tx("Funct_ENV") + QStringLiteral(" - ") + source);
        add(QStringLiteral("X#PR#L2Irr: ") + v(11));
        add(QStringLiteral("X#PR#L2T") + sensor + v(12));
        return true;
    case 4: {
        title(tx("Funct_UI"));
        add(QStringLiteral("X#PR#L2       STC       MEAS"));
        add(QStringLiteral("X#PR#L2Uoc   ") + P(v(16), 10) + v(18));
        add(QStringLiteral("X#PR#L2Isc   ") + P(v(17), 10) + v(19));
        add(QStringLiteral("X#PR#L2Umpp  ") + P(v(20), 10) + v(23));
        add(QStringLiteral("X#PR#L2Impp  ") + P(v(21), 10) + v(24));
        add(QStringLiteral("X#PR#L2Pmpp  ") + P(v(22), 10) + v(25));
        add(QStringLiteral("X#PG3,2.2,26,2.2;8,1.4,8,7.2;"));
        // Bound by reference to the stored points; the loops below only read them.
        const QList<TGraph_Piont> &pts = node.solar.Points;
        auto curve = [&](const char *kind, bool stc) {
            QString l = QLatin1String(kind) + QString::number(pts.size()) + u';';
            for (const TGraph_Piont &p : pts) l += (stc ? p.U_stc : p.U_meas).value + u';';
            for (const TGraph_Piont &p : pts) l += (stc ? p.I_stc : p.I_meas).value + u';';
            for (const TGraph_Piont &p : pts) l += curvePower(stc ? p.P_stc : p.P_meas) + u';';
            add(l);
        };
        blank(10);
        // The STC curve uses the X#PM line and the measured curve the X#PK line.
        curve("X#PM", true);
        blank(10);
        curve("X#PK", false);
        add(QStringLiteral("X#PR#L3 "));
        blockE();
        blockM();
        return true;
    }
    // Unknown modes add nothing, not even a title, but still claim the record.
    default:
        return true;
    }
}

// Returns false only for codes other than 67; b(0) 0 builds the two-phase table, 1 the three-phase
// table, and any other value adds nothing but still returns true.
bool DisplayBuilder::uif()
{
    if (code != 67)
        return false;
    auto P = [&](const QString &s, int w) { return PadPlaceholder(s, w); };
    // A flag is known only when it is exactly one character from '0' to '4'; Q and PF values are
    // shown only when their flag is known.
    auto known = [&](int n) { const QString &m = t(n); return m.size() == 1 && m[0] >= u'0' && m[0] <= u'4'; };
    // Flags 1 and 2 add symbol #S370, flags 3 and 4 add #S371, and 0 adds nothing. Example: t(23)
    // == "3" turns v(22) into v(22) + "#S371".
    auto mark = [&](int n) {
        const QString &m = t(n);
        if (m == QLatin1String("1") || m == QLatin1String("2")) return QStringLiteral("#S370");
        if (m == QLatin1String("3") || m == QLatin1String("4")) return QStringLiteral("#S371");
        return QString();
    };
    const QString totals = tx("Total_4");
    if (b(0) == 0) {
        title(tx("Funct_UIf") + QStringLiteral("  2 ") + tx("Phase_15"));
        add(QStringLiteral("X#PR#L2       L1          L2"));
        add(QStringLiteral("X#PR#L2 U    ") + P(v(1), 12) + v(2));
        add(QStringLiteral("X#PR#L2 I    ") + P(v(6), 12) + v(7));
        add(QStringLiteral("X#PR#L2#S275u-i  ") + P(v(17), 12) + v(18));
        add(QStringLiteral("X#PR#L2 P    ") + P(v(21), 12) + v(28));
        // When flag 23 is not known, the L1 column is left out rather than padded, and the L2
        // value follows the label directly; the L2 value and its mark from flag 30 are always
        // added.
        add(QStringLiteral("X#PR#L2 Q    ") + (known(23) ? P(v(22) + mark(23), 12) : QString()) + v(29) + mark(30));
        add(QStringLiteral("X#PR#L2 S    ") + P(v(24), 12) + v(31));
        // PF uses the same gating as Q, with flag 26 for L1 and flag 33 for the L2 mark.
        add(QStringLiteral("X#PR#L2 PF   ") + (known(26) ? P(v(25) + mark(26), 12) : QString()) + v(32) + mark(33));
        add(QStringLiteral("X#PR#L2DPF   ") + P(v(27), 12) + v(34));
        add(QStringLiteral("X#PR#L2 #S275u   ") + P(v(9), 12) + v(10));
        add(QStringLiteral("X#PR#L2 #S275i   ") + P(v(14), 12) + v(15));
        // Each harmonic row appears twice with different value indices: 41/45 and 42/46 for
        // voltage, 43/47 and 44/48 for current.
        add(QStringLiteral("X#PR#L2thdU  ") + P(v(41), 12) + v(45));
        add(QStringLiteral("X#PR#L2thdU  ") + P(v(42), 12) + v(46));
        add(QStringLiteral("X#PR#L2thdI  ") + P(v(43), 12) + v(47));
        add(QStringLiteral("X#PR#L2thdI  ") + P(v(44), 12) + v(48));
        add(QStringLiteral("X#PR#L2 "));
        add(QStringLiteral("X#PR#L2f:    ") + v(20));
        add(QStringLiteral("X#PR#L2#S275u-u: ") + v(11));
        add(QStringLiteral("X#PR#L2#S275i-i: ") + v(19));
        add(QStringLiteral("X#PG3,2.2,27,2.2;8,1.4,8,16.2;"));
    } else if (b(0) == 1) {
        title(tx("Funct_UIf") + QStringLiteral("  3 ") + tx("Phase_15"));
        add(QStringLiteral("X#PR#L2       L12       L23       L31"));
        add(QStringLiteral("X#PR#L2 U    ") + P(v(3), 10) + P(v(4), 10) + v(5));
        add(QStringLiteral("X#PR#L2 I    ") + P(v(6), 10) + P(v(7), 10) + v(8));
        add(QStringLiteral("X#PR#L2 #S275u   ") + P(v(11), 10) + P(v(12), 10) + v(13));
        add(QStringLiteral("X#PR#L2 #S275i   ") + P(v(14), 10) + P(v(15), 10) + v(16));
        add(QStringLiteral("X#PR#L2thdU  ") + P(v(49), 10) + P(v(51), 10) + v(53));
        add(QStringLiteral("X#PR#L2thdU  ") + P(v(50), 10) + P(v(52), 10) + v(54));
        add(QStringLiteral("X#PR#L2thdI  ") + P(v(43), 10) + P(v(47), 10) + v(55));
        add(QStringLiteral("X#PR#L2thdI  ") + P(v(44), 10) + P(v(48), 10) + v(56));
        add(QStringLiteral("X#PR#L2 "));
        add(QStringLiteral("X#PR#L2f:     ") + v(20));
        add(QStringLiteral("X#PR#L2P") + totals + QStringLiteral(":  ") + v(35));
        // The three-phase totals gate Q on flag 37 and PF on flag 40; when a flag is not known,
        // only the label and colon remain.
        add(QStringLiteral("X#PR#L2Q") + totals + QStringLiteral(":  ") + (known(37) ? v(36) + mark(37) : QString()));
        add(QStringLiteral("X#PR#L2S") + totals + QStringLiteral(":  ") + v(38));
        add(QStringLiteral("X#PR#L2PF") + totals + QStringLiteral(": ") + (known(40) ? v(39) + mark(40) : QString()));
        add(QStringLiteral("X#PG3,2.2,37,2.2;8,1.4,8,10.2;"));
    }
    return true;
}

} // namespace dv
