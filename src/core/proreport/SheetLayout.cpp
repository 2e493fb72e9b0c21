// The layouts of the three sheets. Each is built once by a small builder that walks down the page
// with a running y position, so that sections follow each other without hand-counted offsets;
// the result is plain data (SheetLayout).
#include "SheetLayout.h"

#include <QStringList>

namespace dv {

// Adds up every column width, so the result is the table's full width. On sheet 2 the twenty
// widths sum to 277, which is exactly R − L (287 − 10), so the table fills the page between the
// margins.
double SheetTable::width() const
{
    double w = 0;
    for (double c : columnWidths)
        w += c;
    return w;
}

// Starts at the body origin and adds the widths of the columns before the given one. The loop also
// stops at the end of columnWidths, so a column past the last gives the table's right edge, and
// column 0 or a negative column gives the origin's x.
double SheetTable::columnX(int column) const
{
    double x = bodyOrigin.x();
    for (int i = 0; i < column && i < columnWidths.size(); ++i)
        x += columnWidths[i];
    return x;
}

// Each row sits one rowHeight further down from the body origin. QList::value gives 0 for a column
// outside the list, so such a cell has no width. Example on sheet 2: row 2, column 1 starts at x
// 10 + 8 = 18, 11.6 below the origin, and is 34 wide.
QRectF SheetTable::cellRect(int row, int column) const
{
    return QRectF(columnX(column), bodyOrigin.y() + row * rowHeight, columnWidths.value(column), rowHeight);
}

// Covers only the data rows: rows × rowHeight tall from bodyOrigin. The header rectangle above it
// is not included, so callers place text below the table from bottom().
QRectF SheetTable::bodyRect() const
{
    return QRectF(bodyOrigin, QSizeF(width(), rows * rowHeight));
}

// Linear search that returns the first match, or nullptr when there is none. Room labels on sheet
// 3 are numbered in the same space as fields (31 and up), so they are looked up here as well.
const SheetElement *SheetLayout::field(int number) const
{
    for (const SheetElement &e : elements)
        if ((e.kind == ElementKind::Field || e.kind == ElementKind::RoomLabel) && e.number == number)
            return &e;
    return nullptr;
}

// Boxes have a number space of their own, so box 1 and field 1 on the same sheet are different
// elements.
const SheetElement *SheetLayout::box(int number) const
{
    for (const SheetElement &e : elements)
        if (e.kind == ElementKind::Box && e.number == number)
            return &e;
    return nullptr;
}

namespace {

// Lengths are in millimetres, as the A4 page sizes 210 × 297 show. A check box is a 3.2 square
// inside a 5.0 line.
constexpr double kBox = 3.2;       // check box square
constexpr double kLine = 5.0;      // one line of label and field
// Default point sizes: labels and static texts use kLabelPt, editable fields use kFieldPt.
constexpr double kLabelPt = 7.0;
constexpr double kFieldPt = 8.5;

// Appends elements to one SheetLayout in page order. It keeps a counter of static texts so that
// each text and band gets its language key from the order it was added in.
class Builder
{
public:
    // Holds a reference to the layout, so the layout must outlive the builder; each build function
    // keeps both as locals.
    Builder(SheetLayout &l, int sheetNo) : m_l(l), m_sheet(sheetNo) {}

    // The returned reference points into elements and is only good until the next append.
    SheetElement &add(ElementKind kind, int number, QRectF r, QString name, QString text, double pt, int flags)
    {
        m_l.elements.append({kind, number, r, std::move(name), std::move(text), pt, flags});
        return m_l.elements.last();
    }
    // A static text; its language key is "reBlatt<sheet>_<n>", counted in the order of the page.
    void text(double x, double y, double w, double h, const QString &t, int flags = 0, double pt = kLabelPt)
    {
        // Texts and bands share the counter m_texts, so the n-th of them on sheet 1 gets key
        // "reBlatt1_n". Adding a text earlier on a page renumbers every key after it.
        add(ElementKind::Text, 0, QRectF(x, y, w, h), QStringLiteral("reBlatt%1_%2").arg(m_sheet).arg(++m_texts), t,
            pt, flags);
    }
    void field(int n, double x, double y, double w, double h = kLine, int flags = 0, double pt = kFieldPt)
    {
        // A field's key is built from its field number, not from the counter, so adding fields
        // never shifts any key.
        add(ElementKind::Field, n, QRectF(x, y, w, h), QStringLiteral("reEditBoxDE_P%1_%2").arg(m_sheet).arg(n), {}, pt,
            flags);
    }
    // A label and the field after it on one line.
    void labelled(int n, double x, double y, double labelW, double fieldW, const QString &label, int flags = 0)
    {
        // The field starts right where the label ends, at x + labelW; both use the standard line
        // height.
        text(x, y, labelW, kLine, label);
        field(n, x + labelW, y, fieldW, kLine, flags);
    }
    // A check box with its label to the right.
    void box(int n, double x, double y, const QString &label = {}, double labelW = 40)
    {
        // Centres the square in the line: (5.0 − 3.2) / 2 = 0.9 below y.
        add(ElementKind::Box, n, QRectF(x, y + (kLine - kBox) / 2, kBox, kBox),
            QStringLiteral("reCheckBoxDE_P%1_%2").arg(m_sheet).arg(n), {}, kLabelPt, 0);
        // The label starts 1.2 to the right of the square, so a labelled box needs kBox + 1.2 +
        // labelW of space.
        if (!label.isEmpty())
            text(x + kBox + 1.2, y, labelW, kLine, label);
    }
    void frame(double x, double y, double w, double h, int flags = 0)
    {
        add(ElementKind::Frame, 0, QRectF(x, y, w, h), {}, {}, 0, flags);
    }
    // A line is stored as a rectangle of zero height.
    void hline(double x, double y, double w, int flags = 0) { add(ElementKind::Line, 0, QRectF(x, y, w, 0), {}, {}, 0, flags); }
    void band(double x, double y, double w, const QString &t, double h = 4.6)
    {
        // A band takes the next language key, just like a text. It is bold, 7.5 pt and 4.6 high
        // unless another height is given.
        add(ElementKind::Band, 0, QRectF(x, y, w, h), QStringLiteral("reBlatt%1_%2").arg(m_sheet).arg(++m_texts), t,
            7.5, TextBold);
    }

    // The head every sheet shares: logo, title, the three numbers and the page field.
    void head(double left, double right, const QString &title, const QString &subtitle, const QString &form,
              int pageField)
    {
        // The logo takes the top-left 34 × 17 area, starting at y 10.
        add(ElementKind::Logo, 0, QRectF(left, 10, 34, 17), QStringLiteral("imLogo_P%1").arg(m_sheet), {}, 0, 0);
        const double blockW = 62;
        const double titleX = left + 38;
        // The title column runs from 4 after the logo to 4 before the number block. On sheet 1
        // (left 12, right 198) that is x 50 with width 198 − 62 − 4 − 50 = 82.
        const double titleW = right - blockW - 4 - titleX;
        text(titleX, 10, titleW, 8, title, TextBold | TextAlignCenter, 15);
        text(titleX, 18.5, titleW, 4.5, subtitle, TextAlignCenter, 8);
        text(titleX, 23, titleW, 4, form, TextAlignCenter | Italic, 7);
        // The number block hugs the right margin; on sheet 1 it starts at x 136. Fields 1 to 3
        // hold the three numbers on every sheet, so those numbers are fixed across all sheets.
        const double bx = right - blockW;
        labelled(1, bx, 10, 24, blockW - 24, QStringLiteral("Kunden Nr.:"));
        labelled(2, bx, 15.5, 24, blockW - 24, QStringLiteral("Prüfprotokoll Nr.:"));
        labelled(3, bx, 21, 24, blockW - 24, QStringLiteral("Auftrag Nr.:"));
        text(bx, 26.5, 24, kLine, QStringLiteral("Blatt:"));
        // Only the page field's number differs between sheets, so the caller passes it in.
        field(pageField, bx + 24, 26.5, 20, kLine, PageFrame | TextAlignCenter);
        // The heavy rule at y 33 ends the head; each sheet starts its content at y 35.
        hline(left, 33, right - left, Heavy);
    }

    // Customer and contractor side by side, three lines each.
    void parties(double left, double right, double y, int customerField, int contractorField)
    {
        // Two equal frames with a 4 gap between them; on sheet 1 each is (186 − 4) / 2 = 91 wide.
        const double half = (right - left - 4) / 2;
        frame(left, y, half, 18);
        text(left + 1, y + 0.5, half - 2, 4, QStringLiteral("Auftraggeber:"), TextBold);
        // The multiline field is 13 high and starts 4.5 down, so it fits inside the 18-high frame
        // under its bold caption.
        field(customerField, left + 1.5, y + 4.5, half - 3, 13, Multiline);
        frame(left + half + 4, y, half, 18);
        text(left + half + 5, y + 0.5, half - 2, 4, QStringLiteral("Auftragnehmer:"), TextBold);
        field(contractorField, left + half + 5.5, y + 4.5, half - 3, 13, Multiline);
    }

private:
    SheetLayout &m_l;
    int m_sheet;
    int m_texts = 0;
};

// ---- sheet 1: general data, inspection, tests, handover --------------------------------------

SheetLayout buildSheet1(ProForm form)
{
    // Sheet 1 is a portrait A4 page. Only the texts that depend on form change between the German
    // and the Austrian variant; all element numbers stay the same.
    SheetLayout l;
    l.kind = SheetKind::General;
    l.pageSize = QSizeF(210, 297);
    Builder b(l, 1);
    const double L = 12;
    const double R = 198;
    const double W = R - L;
    const bool ove = form == ProForm::Ove;
    // Sheet 1 puts its page number in field 29.
    b.head(L, R, QStringLiteral("Prüfprotokoll"), QStringLiteral("Prüfung elektrischer Anlagen und Betriebsmittel"),
           ove ? QStringLiteral("gem. ÖVE/ÖNORM E 8001-6-61") : QStringLiteral("gem. ZVEH – DIN VDE 0100-600 / DGUV Vorschrift 3"),
           29);
    double y = 35;
    b.parties(L, R, y, 4, 5);
    // The parties block is 18 high, so this step leaves a gap of 1.5 below it.
    y += 19.5;
    b.labelled(6, L, y, 16, W - 16, QStringLiteral("Anlage:"));
    y += kLine + 1.5;

    // Reason for the test and the rules it follows.
    b.band(L, y, W, QStringLiteral("Prüfung"));
    y += 5.2;
    b.text(L, y, 24, kLine, QStringLiteral("Grund:"), TextBold);
    // Reason boxes 1 to 5 sit at fixed x positions. Box 6 at L + 150, with field 7 after it, takes
    // a free-text reason.
    const double reasonX[] = {L + 24, L + 46, L + 81, L + 106, L + 128};
    const char *reasons[] = {"Neuanlage", "Wiederholungsprüfung", "Instandsetzung", "Erweiterung", "Änderung"};
    for (int i = 0; i < 5; ++i)
        b.box(1 + i, reasonX[i], y, QString::fromUtf8(reasons[i]), 30);
    b.box(6, L + 150, y);
    // The free field runs to the right margin: 198 − (162 + 3.2 + 1.2) = 31.6 wide.
    b.field(7, L + 150 + kBox + 1.2, y, R - (L + 150 + kBox + 1.2));
    y += kLine + 0.6;
    b.text(L, y, 24, kLine, QStringLiteral("Prüfung nach:"), TextBold);
    const double ruleX[] = {L + 24, L + 53, L + 76, L + 104, L + 128};
    // E-CHECK is the German trades' mark; the Austrian form offers the findings report instead.
    const QStringList rules = ove ? QStringList{QStringLiteral("ÖVE E 8001-6-61"), QStringLiteral("ÖVE E 8101"),
                                                QStringLiteral("ÖVE E 8001-6-62"), QStringLiteral("ÖVE E 8001-6-63")}
                                  : QStringList{QStringLiteral("VDE 0100-600"), QStringLiteral("DGUV V3"),
                                                QStringLiteral("VDE 0105-100"), QStringLiteral("E-CHECK")};
    // Rule boxes 7 to 10 take the four form-dependent rules. Box 11, with field 8, takes another
    // rule.
    for (int i = 0; i < 4; ++i)
        b.box(7 + i, ruleX[i], y, rules[i], 26);
    b.box(11, L + 150, y);
    b.field(8, L + 150 + kBox + 1.2, y, R - (L + 150 + kBox + 1.2));
    y += kLine + 0.6;
    b.labelled(9, L, y, 30, 50, QStringLiteral("Beginn der Prüfung:"));
    b.labelled(10, L + 96, y, 28, 50, QStringLiteral("Ende der Prüfung:"));
    y += kLine + 0.6;
    // Field 19 holds the net; boxes 12 to 16 hold the net forms.
    b.labelled(19, L, y, 12, 30, QStringLiteral("Netz:"));
    b.text(L + 46, y, 16, kLine, QStringLiteral("Netzform:"));
    const char *nets[] = {"TN-C", "TN-C-S", "TN-S", "TT", "IT"};
    const double netX[] = {L + 61, L + 76, L + 94, L + 109, L + 120};
    for (int i = 0; i < 5; ++i)
        b.box(12 + i, netX[i], y, QString::fromUtf8(nets[i]), 12);
    // The supplier field fills the rest of the line: W − 132 − 16 = 38.
    b.labelled(20, L + 132, y, 16, W - 132 - 16, QStringLiteral("EVU/VNB:"));
    y += kLine + 1.5;

    // Inspection and functional tests: items with "i.O." and "n.i.O." boxes, in two columns.
    const double colW = (W - 4) / 2;
    // The lambda captures y by reference and moves it past the table it draws. Item i gets box
    // firstBox + 2i for "i.O." and the next number for "n.i.O.". The first table, 15 items from
    // 17, uses boxes 17 to 46; the second, 6 items from 47, uses 47 to 58. That is why the next
    // box is 59.
    auto checkTable = [&](const QString &title, const QStringList &items, int firstBox) {
        b.band(L, y, W, title);
        y += 4.8;
        // Rounds up, so the first column holds the odd item: 15 items give 8 rows on the left and
        // 7 on the right.
        const int perColumn = int((items.size() + 1) / 2);
        for (int c = 0; c < 2; ++c) {
            const double x = L + c * (colW + 4);
            // The headers are placed so their centres line up with the boxes below. "i.O." is
            // centred at colW − 13 and box centre is colW − 14.6 + 1.6, also colW − 13; "n.i.O."
            // is centred at colW − 4.5, matching colW − 6.1 + 1.6.
            b.text(x + colW - 17, y, 8, 3.6, QStringLiteral("i.O."), TextAlignCenter, 6);
            b.text(x + colW - 9, y, 9, 3.6, QStringLiteral("n.i.O."), TextAlignCenter, 6);
        }
        y += 3.4;
        for (int i = 0; i < items.size(); ++i) {
            // Fills the first column top to bottom, then the second; with 15 items, item 8 opens
            // column 1 at row 0.
            const int c = i / perColumn;
            const int r = i % perColumn;
            const double x = L + c * (colW + 4);
            const double yy = y + r * 4.6;
            b.text(x, yy, colW - 19, kLine, items[i], 0, 6.8);
            b.box(firstBox + 2 * i, x + colW - 14.6, yy);
            b.box(firstBox + 2 * i + 1, x + colW - 6.1, yy);
            b.hline(x, yy + 4.8, colW);
        }
        // Moves down by the longer column's rows plus a small gap.
        y += perColumn * 4.6 + 1.6;
    };
    checkTable(QStringLiteral("Besichtigen"),
               {QStringLiteral("Auswahl der Betriebsmittel"), QStringLiteral("Trenn- und Schaltgeräte"),
                QStringLiteral("Brandabschottungen"), QStringLiteral("Gebäudesystemtechnik"),
                QStringLiteral("Kabel, Leitungen, Stromschienen"), QStringLiteral("Kennzeichnung der Stromkreise, Betriebsmittel"),
                QStringLiteral("Kennzeichnung N- und Schutzleiter"), QStringLiteral("Leiterverbindungen"),
                QStringLiteral("Schutz- und Überwachungseinrichtungen"), QStringLiteral("Basisschutz (Schutz gegen direktes Berühren)"),
                QStringLiteral("Zugänglichkeit"), QStringLiteral("Schutzpotentialausgleich"),
                QStringLiteral("Zusätzlicher Schutzpotentialausgleich"), QStringLiteral("Dokumentation"),
                QStringLiteral("Schaltpläne, Unterlagen vorhanden")},
               17);
    checkTable(QStringLiteral("Erproben"),
               {QStringLiteral("Schutz-, Sicherheits-, Überwachungseinrichtungen"), QStringLiteral("Fehlerstrom-Schutzeinrichtungen (RCD)"),
                QStringLiteral("Rechtsdrehfeld der Drehstromsteckdosen"), QStringLiteral("Schalt-, Steuer- und Verriegelungseinrichtungen"),
                QStringLiteral("Not-Aus-Schalter"), QStringLiteral("Melde- und Anzeigeeinrichtungen")},
               47);

    // Measurements that are not per circuit: protective conductor, earth, bonding.
    b.band(L, y, W, QStringLiteral("Messen"));
    y += 5.2;
    b.box(59, L, y, QStringLiteral("Durchgängigkeit des Schutzleiters"), 60);
    b.text(L + 96, y, 30, kLine, QStringLiteral("Erdungswiderstand:"));
    // Field 21 holds the earth resistance, in the Ω unit printed after it.
    b.field(21, L + 126, y, 30);
    b.text(L + 157, y, 8, kLine, QStringLiteral("Ω"));
    y += kLine + 0.4;
    b.text(L, y, W, 4, QStringLiteral("Haupt- und Schutzpotentialausgleich:"), TextBold);
    y += 4.2;
    const QStringList bonding{QStringLiteral("Fundamenterder"), QStringLiteral("Erdungsleiter"), QStringLiteral("Hauptschutzleiter"),
                              QStringLiteral("Wasserleitung"), QStringLiteral("Abwasserleitung"), QStringLiteral("Gasleitung"),
                              QStringLiteral("Heizungsanlage"), QStringLiteral("Klimaanlage"), QStringLiteral("Lüftungsanlage"),
                              QStringLiteral("Blitzschutzanlage"), QStringLiteral("Antennenanlage"), QStringLiteral("Fernmeldeanlage"),
                              QStringLiteral("Aufzugsanlage"), QStringLiteral("Gebäudekonstruktion")};
    const double bondW = W / 4;
    // A 4 × 4 grid of 16 slots, numbered row by row as boxes 60 to 75. Only 14 slots have a name.
    for (int i = 0; i < 16; ++i) {
        const double x = L + (i % 4) * bondW;
        const double yy = y + (i / 4) * 4.6;
        if (i < bonding.size()) {
            b.box(60 + i, x, yy, bonding[i], bondW - 5);
        } else {
            b.box(60 + i, x, yy);
            // The two slots without a name (i 14 and 15) get a free field each: fields 22 and 23.
            // Field 24 is then free for the next test date.
            b.field(22 + (i - 14), x + kBox + 1.2, yy, bondW - kBox - 3);
        }
    }
    // The grid always has four rows, whatever the number of names.
    y += 4 * 4.6 + 1.2;

    // Instruments used.
    b.band(L, y, W, ove ? QStringLiteral("Verwendete Messgeräte nach ÖVE/ÖNORM EN 61557")
                        : QStringLiteral("Verwendete Messgeräte nach DIN VDE 0413 / DIN EN 61557"));
    y += 5.2;
    for (int i = 0; i < 3; ++i) {
        // The three instrument lines use model fields 11, 13 and 15, each followed by its serial
        // field 12, 14 or 16.
        const int model = i == 0 ? 11 : (i == 1 ? 13 : 15);
        const int serial = model + 1;
        b.text(L, y, 6, kLine, QString::number(i + 1) + u'.');
        b.labelled(model, L + 6, y, 12, 70, QStringLiteral("Model:"));
        b.labelled(serial, L + 96, y, 18, W - 96 - 18, QStringLiteral("Serien-Nr.:"));
        y += kLine + 0.2;
    }
    y += 1.2;

    // Result and handover.
    b.band(L, y, W, QStringLiteral("Prüfergebnis"));
    y += 5.2;
    // The result and sticker boxes take 76 to 79, right after the bonding grid's last box 75.
    b.box(76, L, y, QStringLiteral("keine Mängel festgestellt"), 40);
    b.box(77, L + 46, y, QStringLiteral("Mängel festgestellt"), 36);
    b.text(L + 96, y, 36, kLine, QStringLiteral("Prüfplakette angebracht:"));
    b.box(78, L + 133, y, QStringLiteral("JA"), 8);
    b.box(79, L + 147, y, QStringLiteral("NEIN"), 12);
    y += kLine + 0.4;
    b.labelled(24, L, y, 32, 40, QStringLiteral("Nächster Prüftermin:"));
    y += kLine + 0.6;
    const QStringList handover{
        QStringLiteral("Die Anlage entspricht den anerkannten Regeln der Elektrotechnik."),
        QStringLiteral("Die Anlage wurde dem Auftraggeber übergeben."),
        QStringLiteral("Der Auftraggeber wurde in die Bedienung eingewiesen."),
        QStringLiteral("Schaltpläne und Prüfunterlagen wurden übergeben."),
        QStringLiteral("Die Mängel sind bis zum nächsten Prüftermin zu beseitigen.")};
    // Five handover boxes, 80 to 84, go in two columns row by row. Item i sits in row i / 2, so
    // three rows are used, which matches the advance of 3 × 4.6 below.
    for (int i = 0; i < handover.size(); ++i) {
        const double x = L + (i % 2) * (colW + 4);
        b.box(80 + i, x, y + (i / 2) * 4.6, handover[i], colW - 6);
    }
    y += 3 * 4.6 + 1.6;

    // Signatures.
    for (int c = 0; c < 2; ++c) {
        const double x = L + c * (colW + 4);
        // The left block is for the customer's representative and the right one for the tester.
        // Their name fields are 17 and 18; place and date are 25/26 and 27/28.
        const int person = c == 0 ? 17 : 18;
        const int place = c == 0 ? 25 : 27;
        b.text(x, y, colW, 4, c == 0 ? QStringLiteral("Beauftragter des Auftraggebers:") : QStringLiteral("Prüfer:"), TextBold);
        b.field(person, x, y + 4, colW, 8.6, Multiline);
        b.labelled(place, x, y + 13.2, 10, 38, QStringLiteral("Ort:"));
        b.labelled(place + 1, x + 50, y + 13.2, 12, colW - 62, QStringLiteral("Datum:"));
        // The line for the signature sits below the place and date line, with its caption right
        // under it.
        b.hline(x, y + 26, colW);
        b.text(x, y + 26.2, colW, 3.6, QStringLiteral("Unterschrift"), TextAlignCenter, 6);
    }
    return l;
}

// ---- sheet 2: measurements of one board -------------------------------------------------------

SheetLayout buildSheet2()
{
    // Sheet 2 is landscape A4. It keeps its circuit rows in table, not as elements, and its page
    // number goes in field 5.
    SheetLayout l;
    l.kind = SheetKind::Measurements;
    l.landscape = true;
    l.pageSize = QSizeF(297, 210);
    Builder b(l, 2);
    const double L = 10;
    const double R = 287;
    b.head(L, R, QStringLiteral("Prüfprotokoll – Messen"), QStringLiteral("Stromkreise des Verteilers"),
           QStringLiteral("DIN VDE 0100-600 / DGUV Vorschrift 3"), 5);
    double y = 35;
    // Field 4 holds the board name. Boxes 1 and 2 say whether insulation was measured with or
    // without loads.
    b.labelled(4, L, y, 32, 100, QStringLiteral("Stromkreisverteiler:"));
    b.text(L + 142, y, 48, kLine, QStringLiteral("Isolationswiderstand gemessen:"));
    b.box(1, L + 190, y, QStringLiteral("mit Verbraucher"), 30);
    b.box(2, L + 228, y, QStringLiteral("ohne Verbraucher"), 32);
    y += kLine + 2;

    SheetTable &t = l.table;
    // Twenty columns whose widths sum to 277, the full width between the margins. headers and
    // units have one entry per column, in the same order.
    t.columnWidths = {8, 34, 14, 10, 11, 13, 13, 14, 14, 10, 11, 22, 22, 16, 11, 11, 11, 11, 10, 11};
    t.headers = {QStringLiteral("Nr."), QStringLiteral("Zielbezeichnung"), QStringLiteral("Typ"), QStringLiteral("Anzahl"),
                 QStringLiteral("Quers."), QStringLiteral("Haupt-PA"), QStringLiteral("örtl. PA"), QStringLiteral("R ISO"),
                 QStringLiteral("Art / Charak."), QStringLiteral("In"), QStringLiteral("t"), QStringLiteral("Zs / Ik"),
                 QStringLiteral("ZL / Ik"), QStringLiteral("In / Art"), QStringLiteral("IΔn"), QStringLiteral("I"),
                 QStringLiteral("t 1×IΔn"), QStringLiteral("t 5×IΔn"), QStringLiteral("Uc"), QStringLiteral("Fehler-code")};
    t.units = {QString(), QString(), QString(), QString(), QStringLiteral("mm²"), QStringLiteral("Ω"), QStringLiteral("Ω"),
               QStringLiteral("MΩ"), QString(), QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("Ω / A"),
               QStringLiteral("Ω / A"), QStringLiteral("A"), QStringLiteral("mA"), QStringLiteral("mA"),
               QStringLiteral("ms"), QStringLiteral("ms"), QStringLiteral("V"), QString()};
    // Each group is an inclusive range of columns with a title above them. The ranges follow each
    // other from 0 to 19 with no gap; the error-code column 19 has no group title.
    t.groups = {{0, 1, QStringLiteral("Stromkreis")},
                {2, 4, QStringLiteral("Leitung / Kabel")},
                {5, 6, QStringLiteral("Schutzleiter R")},
                {7, 7, QStringLiteral("Isolation")},
                {8, 10, QStringLiteral("Überstromschutz")},
                {11, 12, QStringLiteral("Impedanz")},
                {13, 18, QStringLiteral("Fehlerstrom-Schutzeinrichtung (RCD)")},
                {19, 19, QString()}};
    t.groupHeight = 5;
    // The header is 16 high above the body, and the group titles take its top 5.
    t.header = QRectF(L, y, t.width(), 16);
    t.bodyOrigin = QPointF(L, y + 16);
    t.rowHeight = 5.8;
    t.rows = kCircuitRowsPerSheet;
    t.pointSize = 7;
    // Continues 2 below the last data row, so the note sits right after the table whatever
    // rowHeight or row count is set.
    y = t.bodyRect().bottom() + 2;
    b.text(L, y, 200, 4, QStringLiteral("Fehlercode: ?? = Messwert außerhalb des Grenzwerts oder Prüfung nicht bestanden"),
           Italic, 6.5);
    // The signature line ends at the right margin: L + 170 + 107 = 287.
    b.hline(L + 170, y + 10, 107);
    b.text(L + 170, y + 10.2, 107, 3.6, QStringLiteral("Unterschrift Prüfer"), TextAlignCenter, 6);
    return l;
}

// ---- sheet 3: installation table and handover of one board -----------------------------------

SheetLayout buildSheet3()
{
    // Sheet 3 is portrait A4. A name column sits on the left of a grid of cells, with one room per
    // column, and its page number goes in field 60.
    SheetLayout l;
    l.kind = SheetKind::Installation;
    l.pageSize = QSizeF(210, 297);
    Builder b(l, 3);
    const double L = 12;
    const double R = 198;
    const double W = R - L;
    b.head(L, R, QStringLiteral("Prüfprotokoll – Anlage"), QStringLiteral("Betriebsmittel und Übergabe"),
           QStringLiteral("DIN VDE 0100-600 / DGUV Vorschrift 3"), 60);
    double y = 35;
    b.parties(L, R, y, 4, 5);
    y += 19.5;
    b.labelled(6, L, y, 16, 74, QStringLiteral("Anlage:"));
    b.labelled(7, L + 92, y, 18, 34, QStringLiteral("Zähler Nr.:"));
    b.labelled(8, L + 146, y, 20, 14, QStringLiteral("Zählerstand:"));
    // The meter-reading field ends at 146 + 20 + 14 + 12 = 192, so the unit fills the last 6 up to
    // R.
    b.text(R - 6, y, 6, kLine, QStringLiteral("kWh"));
    y += kLine + 1;
    // Boxes 1 and 2 pick the report kind; boxes 3 and 4 pick what the cells show.
    b.box(1, L, y, QStringLiteral("Übergabebericht"), 30);
    b.box(2, L + 34, y, QStringLiteral("Zustandsbericht"), 30);
    b.text(L + 80, y, 26, kLine, QStringLiteral("Zellen zeigen:"));
    b.box(3, L + 104, y, QStringLiteral("Betriebsmittel"), 26);
    b.box(4, L + 136, y, QStringLiteral("Fehler-Code"), 24);
    y += kLine + 1.5;

    SheetTable &t = l.table;
    const double nameW = 40;
    // The cells share the width left after the 40-wide name column equally.
    const double cellW = (W - nameW) / kSheet3Columns;
    for (int c = 0; c < kSheet3Columns; ++c)
        t.columnWidths.append(cellW);
    const double headerH = 30;
    // The table's header and body cover only the cells. The name column to the left is drawn as
    // frames, texts and fields instead.
    t.header = QRectF(L + nameW, y, cellW * kSheet3Columns, headerH);
    t.bodyOrigin = QPointF(L + nameW, y + headerH);
    t.rowHeight = 5.8;
    t.rows = kSheet3Rows;
    t.pointSize = 7;
    b.frame(L, y, nameW, headerH);
    b.text(L + 1, y + headerH - 10, nameW - 2, 4.5, QStringLiteral("Anschluss / Betriebsmittel"), TextBold, 6.5);
    b.text(L + 1, y + 1, nameW - 2, 4.5, QStringLiteral("Raum / Ort →"), TextAlignRight | Italic, 6.5);
    // Each room heading is an editable element numbered 31 + c, with the same key pattern as a
    // field, so field() finds it. Its width is cellW, placed at the column's x.
    for (int c = 0; c < kSheet3Columns; ++c)
        b.add(ElementKind::RoomLabel, 31 + c, QRectF(t.columnX(c), y, cellW, headerH),
              QStringLiteral("reEditBoxDE_P3_%1").arg(31 + c), {}, 6.5, 0);
    for (int r = 0; r < kSheet3Rows; ++r) {
        const QRectF cell(L, t.bodyOrigin.y() + r * t.rowHeight, nameW, t.rowHeight);
        b.frame(cell.x(), cell.y(), cell.width(), cell.height());
        // Row r's name goes in field 9 + r, inset 0.8 from the sides and 0.4 from the top of its
        // framed cell.
        b.field(9 + r, cell.x() + 0.8, cell.y() + 0.4, cell.width() - 1.6, t.rowHeight - 0.8, 0, 7);
    }
    y = t.bodyRect().bottom() + 2;

    b.band(L, y, W, QStringLiteral("Übergabe"));
    y += 5.2;
    const QStringList handover{
        QStringLiteral("Die Anlage wurde nach DIN VDE 0100-600 errichtet und geprüft."),
        QStringLiteral("Der Auftraggeber wurde in die Bedienung der Anlage eingewiesen."),
        QStringLiteral("Schaltpläne und Prüfprotokolle wurden übergeben."),
        QStringLiteral("Festgestellte Mängel wurden dem Auftraggeber mitgeteilt.")};
    // Handover boxes 5 to 8, one per line, span almost the full width.
    for (int i = 0; i < handover.size(); ++i)
        b.box(5 + i, L, y + i * 4.6, handover[i], W - 6);
    y += 4 * 4.6 + 2;
    const double colW = (W - 4) / 2;
    for (int c = 0; c < 2; ++c) {
        const double x = L + c * (colW + 4);
        // Place fields 56 and 58 are each followed by their date field 57 or 59, leaving 60 for
        // the page number.
        const int place = c == 0 ? 56 : 58;
        b.labelled(place, x, y, 10, 38, QStringLiteral("Ort:"));
        b.labelled(place + 1, x + 50, y, 12, colW - 62, QStringLiteral("Datum:"));
        b.hline(x, y + 14, colW);
        b.text(x, y + 14.2, colW, 3.6, c == 0 ? QStringLiteral("Unterschrift Auftraggeber") : QStringLiteral("Unterschrift Auftragnehmer"),
               TextAlignCenter, 6);
    }
    // The board this sheet belongs to, under the title (added last: the texts before keep their
    // language keys).
    b.text(L + 38, 27.5, R - 62 - 4 - (L + 38), 4.5, QStringLiteral("Stromkreisverteiler:"), TextBold | TextAlignCenter | BoardName, 8);
    return l;
}

} // namespace

// Each layout is a function-local static, built once the first time this function is called. C++
// makes that first build thread-safe, and the returned reference stays valid for the rest of the
// program. form only picks between the two general sheets; sheets 2 and 3 exist once each.
const SheetLayout &sheetLayout(SheetKind kind, ProForm form)
{
    static const SheetLayout zveh = buildSheet1(ProForm::Zveh);
    static const SheetLayout ove = buildSheet1(ProForm::Ove);
    static const SheetLayout sheet2 = buildSheet2();
    static const SheetLayout sheet3 = buildSheet3();
    switch (kind) {
    case SheetKind::Measurements:
        return sheet2;
    case SheetKind::Installation:
        return sheet3;
    // Any kind other than Measurements or Installation, General included, gets the general sheet
    // in the requested form.
    default:
        return form == ProForm::Ove ? ove : zveh;
    }
}

} // namespace dv
