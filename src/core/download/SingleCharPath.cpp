// The single-character path of family C: "P" wakes the instrument before every request, "R" + 0xFF
// gives the number of records, "R" + 0x00 / 0x01 the first and each next 21-byte record.
#include "DownloadSteps.h"
#include "DownloadStructure.h"

#include <algorithm>

namespace dv {

using namespace download;

namespace {

// Each "R" request reads this many bytes; singleCharLine reads three-byte values at offsets 12, 15
// and 18, so 21 reaches the last value's final byte.
constexpr int kRecordSize = 21;

// Byte i as 0..255, or 0 past the end, so a short record reads as zeros instead of out of range.
int u8(const QByteArray &b, int i)
{
    return i < b.size() ? int(uchar(b[i])) : 0;
}

// A byte of two decimal digits, high half first.
QString twoDigits(int byte)
{
    return QString::number((byte >> 4) & 0x0F) + QString::number(byte & 0x0F);
}

QString unitText(int code)
{
    static const char *const units[] = {"", "V", "kV", "A", "mA", "Ohm", "mOhm", "MOhm", "s"};
    // Codes 1 to 8 index the table; 0 and anything outside 1..8 give an empty unit.
    return code >= 1 && code <= 8 ? QString::fromLatin1(units[code]) : QString();
}

} // namespace

// A measured value: bit 7 "greater than", bits 3-6 the unit, bits 0-2 the decimals, then four
// decimal digits in two bytes.
QString singleCharValue(const QByteArray &v)
{
    const int b0 = u8(v, 0), b1 = u8(v, 1), b2 = u8(v, 2);
    // The pattern 0x00 0xFF 0xFF means no value and gives an empty field.
    if (b0 == 0x00 && b1 == 0xFF && b2 == 0xFF)
        return {};
    // 0xAAAA prints "*****" and 0xBBBB prints "____", followed by the unit taken from the first
    // byte.
    if ((b1 == 0xAA && b2 == 0xAA) || (b1 == 0xBB && b2 == 0xBB))
        return QString::fromLatin1(b1 == 0xAA ? "*****" : "____") + unitText(b0 >> 3);
    QString text = (b0 & 0x80) ? QStringLiteral(">") : QString();
    const int p = b0 & 0x07;
    const int nibbles[4] = {b1 >> 4, b1 & 0x0F, b2 >> 4, b2 & 0x0F};
    for (int i = 0; i < 4; ++i) {
        // A nibble above 9 ends the digits. For example, 0x12 0x3F reads as "123".
        if (nibbles[i] > 9)
            break;
        // The point goes before digit 5-p. Example: b0=0x12 gives p=2 and unit 2 ("V"). With
        // digits 0x12 0x34 the point lands before the third digit, giving "12.34V". A p of 0 or 5
        // to 7 adds no point.
        if (p >= 1 && p <= 4 && i + 1 == 5 - p)
            text += u'.';
        text += QChar(u'0' + nibbles[i]);
    }
    return text + unitText((b0 >> 3) & 0x0F);
}

// The record as a raw result line; name: the measurement's name.
QString singleCharLine(const QByteArray &rec, const TextOf &text, QString &name)
{
    static const char *const names[] = {"HV_16", "dU_16", "R-10A_16", "MOhm_16", "dT_16"};
    // Byte 4 (low three bits) is the kind, byte 5 the options and byte 6 the setting code. Kinds
    // 0, 6 and 7 leave the name, setting and voltage empty.
    const int kind = u8(rec, 4) & 0x07;
    const int options = u8(rec, 5);
    const int b = u8(rec, 6);
    name = kind >= 1 && kind <= 5 ? text(names[kind - 1]) : QString();
    QString setting, voltage, mode;
    switch (kind) {
    case 1:
        // The setting code becomes a current. Codes 0 to 2 are fixed. Codes 3 to 11 give 10b-20 (3
        // gives 10mA, 11 gives 90mA). Code 12 and above give 50b-500 (12 gives 100mA, 17 gives
        // 350mA).
        if (b == 0)
            setting = QStringLiteral("1mA");
        else if (b == 1)
            setting = QStringLiteral("3mA");
        else if (b == 2)
            setting = QStringLiteral("5mA");
        else if (b <= 11)
            setting = QString::number(10 * b - 20) + QStringLiteral("mA");
        else
            setting = QString::number(50 * b - 500) + QStringLiteral("mA");
        // The 350mA step reads as 333mA when the voltage code is 2.
        if (setting == QLatin1String("350mA") && (options & 0x03) == 2)
            setting = QStringLiteral("333mA");
        // The low two option bits choose the voltage; code 3 leaves it empty.
        voltage = (options & 0x03) == 0 ? QStringLiteral("1000V") : (options & 0x03) == 1 ? QStringLiteral("1250V")
                : (options & 0x03) == 2 ? QStringLiteral("1500V") : QString();
        // Options below 4 give " (R)", 4 to 7 give " (C)", and 8 or more give no mode.
        if (options < 4)
            mode = QStringLiteral(" (R)");
        else if (options < 8)
            mode = QStringLiteral(" (C)");
        break;
    case 2: {
        static const char *const cables[] = {"5.0V,0.50mm2", "5.0V,0.75mm2", "3.3V, 1.0mm2", "2.6V, 1.5mm2",
                                             "1.9V, 2.5mm2", "1.4V, 4.0mm2", "1.0V,>6.0mm2"};
        // Codes 0 to 6 index the cable table; higher codes give an empty setting.
        setting = b <= 6 ? QString::fromLatin1(cables[b]) : QString();
        break;
    }
    case 3:
        // Codes 1 to 100 give 10b (100 gives 1000mOhm). Codes 101 to 109 give 100b-9000 (101 gives
        // 1100mOhm). Code 110 gives 2000mOhm. Code 0 and codes above 110 give "*mOhm".
        if (b >= 1 && b <= 100)
            setting = QString::number(10 * b) + QStringLiteral("mOhm");
        else if (b >= 101 && b <= 109)
            setting = QString::number(100 * b - 9000) + QStringLiteral("mOhm");
        else if (b == 110)
            setting = QStringLiteral("2000mOhm");
        else
            setting = QStringLiteral("*mOhm");
        break;
    case 4:
        // Codes 1 to 8 give "0.2" to "0.9". Codes 9 to 18 give 1 to 10. Code 19 and above give
        // 10b-170 (19 gives 20, 20 gives 30).
        if (b == 0)
            setting = QStringLiteral("*");
        else if (b <= 8)
            setting = QStringLiteral("0.") + QString::number(b + 1);
        else if (b <= 18)
            setting = QString::number(b - 8);
        else
            setting = QString::number(10 * b - 170);
        setting += QStringLiteral("MOhm");
        voltage = (options & 0x01) ? QStringLiteral("1000V") : QStringLiteral("500V");
        break;
    case 5:
        setting = text((options & 0x01) ? "FourPoint_14" : "TwoPoint_14");
        break;
    default:
        break;
    }
    // Kind 5 keeps only the first of the three values.
    const QString v1 = singleCharValue(rec.mid(12, 3));
    const QString v2 = kind == 5 ? QString() : singleCharValue(rec.mid(15, 3));
    const QString v3 = kind == 5 ? QString() : singleCharValue(rec.mid(18, 3));
    // The function code is 300 plus the kind, e.g. kind 4 gives "F;304;". Every field, empty or
    // not, ends with ';'.
    return QStringLiteral("F;%1;").arg(300 + kind) + v1 + u';' + v2 + u';' + v3 + u';' + setting + u';' + voltage + u';' + mode + u';';
}

DownloadOutcome runSingleCharPath(DownloadContext &ctx, const QString &key)
{
    LinkSession &s = ctx.session;
    DownloadOutcome out;
    out.modelKey = key;
    out.path = DownloadPath::SingleChar;
    // If the port cannot be opened there is no link yet, so nothing is closed.
    if (!s.openIfClosed()) {
        out.status = s.portUnavailable();
        return out;
    }
    out.status = s.connectInstrument(LinkFamily::C);
    if (!isOk(out.status))
        return out;
    int dummy = 0;
    int count = 0;
    // The "P" wake-up must succeed before "R"+0xFF reads the record count into count. Any failure
    // closes the link below.
    out.status = s.framedRequest(QByteArrayLiteral("P"), QByteArrayLiteral("E"), LinkFamily::C, dummy);
    if (isOk(out.status))
        out.status = s.framedRequest(QByteArray("R\xFF", 2), QByteArray("\x02", 1), LinkFamily::C, count);
    if (!isOk(out.status)) {
        s.closeLink(LinkFamily::C);
        return out;
    }
    // This family does not identify itself on the way; the document still names its model.
    // (what the session holds may be another instrument's identification).
    out.instrument = InstrumentData();
    out.instrument[InstrumentData::ModelName] = modelCaption(key);
    out.counted = count;
    QList<QByteArray> records;
    if (count > 0) {
        s.wait(300);
        showProgress(ctx, "DLoadResults_35");
        for (int r = 0; r < count; ++r) {
            // Cancel is checked before each request; records already read are kept.
            if (s.observer().cancelled()) {
                s.observer().closeTransfer();
                out.cancelled = true;
                break;
            }
            LinkStatus st = s.framedRequest(QByteArrayLiteral("P"), QByteArrayLiteral("E"), LinkFamily::C, dummy);
            if (isOk(st)) {
                // The first request sends 0x00 and each later one 0x01, so the records arrive
                // strictly in sequence.
                s.line().writeString(QByteArray(1, 'R') + char(r == 0 ? 0x00 : 0x01));
                st = s.readBlock(kRecordSize, ' ');
            }
            // A cancel leaves out.status as the count request set it.
            if (st == LinkStatus::Cancelled) {
                out.cancelled = true;
                break;
            }
            if (!isOk(st)) {
                out.status = st;
                out.endedEarly = true;
                break;
            }
            if (s.buffer().isEmpty() || s.buffer().at(0) == 0)
                break;
            records << s.buffer();
            setProgress(ctx, QStringLiteral("record"), r + 1, count);
        }
        s.wait(300);
    }
    s.closeLink(LinkFamily::C);
    if (records.size() < count)
        warn(s, "msgDLoadNotCompl_50");
    out.received = int(records.size());
    out.endedEarly = out.endedEarly || out.cancelled || out.received < count;
    if (records.isEmpty()) {
        // The "no data" message is shown only when the instrument counted zero. A count above zero
        // with nothing received returns after the warning alone.
        if (count == 0)
            s.inform("msgNoDataToDownL_35");
        return out;
    }
    out.started = true;

    // One top node per machine, the records under it.
    QList<DownloadNode> nodes;
    for (const QByteArray &rec : records) {
        // Byte 1 is the machine number. Each distinct value gets one top node, in order of first
        // appearance.
        const std::array<int, 4> n{u8(rec, 1), 0, 0, 0};
        if (std::none_of(nodes.begin(), nodes.end(), [&](const DownloadNode &x) { return x.numbers == n; })) {
            DownloadNode x;
            x.numbers = n;
            nodes << x;
        }
    }
    // The machine nodes are numbered before appendMeasurementNode attaches records under them.
    numberStructureNodes(nodes);
    int k = 0;
    for (const QByteArray &rec : records) {
        DownloadNode m;
        const QString line = singleCharLine(rec, ctx.text, m.name);
        m.functionLines = {line.toLatin1()};
        // The date is bytes 9, 10 and 11 joined by '.', then two spaces, then the time as bytes 7
        // and 8 joined by ':'. Each byte is printed as two digits.
        m.resultLine = "X#PD" + (twoDigits(u8(rec, 9)) + u'.' + twoDigits(u8(rec, 10)) + u'.' + twoDigits(u8(rec, 11)) + QStringLiteral("  ")
                                 + twoDigits(u8(rec, 7)) + u':' + twoDigits(u8(rec, 8))).toLatin1();
        appendMeasurementNode(nodes, {u8(rec, 1), 0, 0, 0}, k++, m);
    }
    int position = 0;
    for (const DownloadNode &n : nodes) {
        out.itemLines << identityLines(n);
        if (n.measurement)
            out.itemLines << QStringLiteral("Name: ") + n.name << QStringLiteral("Type: 23")
                          << QStringLiteral("ResText: ") + QString::fromLatin1(n.resultLine)
                          << QStringLiteral("FP_String: ") + QString::fromLatin1(n.functionLines.value(0));
        else
            out.itemLines << QStringLiteral("Name: ") + label(ctx.text, "labMachine_15", n.numbers[0]) << QStringLiteral("Type: 1");
        // Separators are numbered from 1 across machines and measurements together.
        out.itemLines << QStringLiteral("----------%1").arg(++position);
    }
    return out;
}

} // namespace dv
