#include "GraphParsing.h"

#include "core/structure/StructItemData.h"

#include <QStringView>
#include <algorithm>
#include <cmath>

namespace dv {
namespace {

constexpr QChar kLineJoin(0x14); // joins the lines of a framed instrument's graph text

// "1" linear, "2" logarithmic; anything else leaves the scale as it was.
void readScale(const QString &field, QString &scale)
{
    const QString f = field.trimmed();
    if (f == u"1")
        scale = QStringLiteral("LIN");
    else if (f == u"2")
        scale = QStringLiteral("LOG");
}

QDateTime makeDateTime(int y, int mo, int d, int h, int mi, int s)
{
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

int digits(const QString &text, int from, int count, bool *ok)
{
    bool good = false;
    const int v = text.mid(from, count).toInt(&good);
    if (!good)
        *ok = false;
    return v;
}

// "dd.mm.yyyy hh:mm:ss"
void readDotDate(const QString &field, QDateTime &out)
{
    bool ok = true;
    const int d = digits(field, 0, 2, &ok), mo = digits(field, 3, 2, &ok), y = digits(field, 6, 4, &ok);
    const int h = digits(field, 11, 2, &ok), mi = digits(field, 14, 2, &ok), s = digits(field, 17, 2, &ok);
    const QDateTime dt = makeDateTime(y, mo, d, h, mi, s);
    if (ok && dt.isValid())
        out = dt;
}

// "yymmddhhmmss", of this century.
void readCompactDate(const QString &field, QDateTime &out)
{
    const QString t = QStringLiteral("20") + field.trimmed();
    bool ok = true;
    const int y = digits(t, 0, 4, &ok), mo = digits(t, 4, 2, &ok), d = digits(t, 6, 2, &ok);
    const int h = digits(t, 8, 2, &ok), mi = digits(t, 10, 2, &ok), s = digits(t, 12, 2, &ok);
    const QDateTime dt = makeDateTime(y, mo, d, h, mi, s);
    if (ok && dt.isValid())
        out = dt;
}

// The header fields after the code and the date: ranges, limits and scales of the three axes.
// value reads a range or limit field into its target (or leaves it).
template <typename ReadValue, typename ReadTime>
void readHeader(const QStringList &f, TGraphData &g, ReadValue value, ReadTime time)
{
    auto at = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    const int n = int(f.size());
    if (n > 2) value(at(2), g.RMax);
    if (n > 3) value(at(3), g.RMin);
    if (n > 4) value(at(4), g.RLimit);
    if (n > 5) readScale(at(5), g.RScale);
    if (n > 6) value(at(6), g.UMax);
    if (n > 7) value(at(7), g.UMin);
    if (n > 8) value(at(8), g.ULimit);
    if (n > 9) readScale(at(9), g.UScale);
    if (n > 10) time(at(10), g.TMax);
    if (n > 11) time(at(11), g.TMin);
    if (n > 12) time(at(12), g.TLimit);
    if (n > 13) readScale(at(13), g.TScale);
}

TGraphData parseLineFormatGraph(const QString &text)
{
    TGraphData g;
    // Fields 0..13 are the header, 14 the point count, then the points in groups of three.
    QStringList f = text.split(u';');
    // Every field ends with ';': what follows the last one is no field (a cut string's rest is).
    if (f.size() > 1 && f.last().isEmpty())
        f.removeLast();
    if (!f.isEmpty()) {
        bool ok = false;
        const int code = f[0].trimmed().toInt(&ok);
        if (ok)
            g.FunctionCode = code;
    }
    if (f.size() > 1)
        readDotDate(f[1], g.MeasStart);
    readHeader(
        f, g, [](const QString &t, double &v) { v = ParseScaledValue(t); },
        [](const QString &t, double &v) { v = ParseMinSec(t); });
    if (f.size() < 16)
        return g;
    bool ok = false;
    const qint64 count = f[14].trimmed().toLongLong(&ok);
    if (!ok || count <= 0)
        return g;
    // Only the points actually present: a count larger than the data does not add empty samples
    // at the start of the test.
    const qint64 present = (f.size() - 15) / 3;
    g.Points.reserve(qsizetype(std::min(count, present)));
    for (qsizetype i = 15; i + 2 < f.size() && g.Points.size() < count; i += 3) {
        TGraphPoint p;
        const QString r = f[i].trimmed();
        p.R = r.startsWith(u'>') ? g.RLimit : ParseScaledValue(r);
        p.U = ParseScaledValue(f[i + 1]);
        p.T = ParseMinSec(f[i + 2]);
        g.Points.append(p);
    }
    return g;
}

TGraphData parseFramedFormat(const QString &text)
{
    TGraphData g;
    const qsizetype first = text.indexOf(kLineJoin);
    const QString header = first < 0 ? text : text.left(first);
    const QStringList f = header.split(u';');
    bool ok = false;
    const int code = f[0].trimmed().toInt(&ok);
    if (ok)
        g.FunctionCode = code;
    if (f.size() > 1)
        readCompactDate(f[1], g.MeasStart);
    auto plain = [](const QString &t, double &v) {
        double d = 0;
        if (readPlainNumber(t, &d))
            v = d;
    };
    readHeader(f, g, plain, plain);
    if (first < 0)
        return g;
    const qsizetype second = text.indexOf(kLineJoin, first + 1);
    if (second < 0)
        return g;
    // Every 0x14-terminated segment after the second one is a point "R;U;T".
    const QStringView data = QStringView(text).mid(second + 1);
    qsizetype start = 0;
    for (qsizetype end = data.indexOf(kLineJoin); end >= 0; end = data.indexOf(kLineJoin, start)) {
        const QList<QStringView> p = data.mid(start, end - start).split(u';');
        TGraphPoint point;
        double *targets[3] = {&point.R, &point.U, &point.T};
        for (int k = 0; k < 3 && k < p.size(); ++k)
            readPlainNumber(p[k].toString(), targets[k]);
        g.Points.append(point);
        start = end + 1;
    }
    return g;
}

} // namespace

bool readPlainNumber(const QString &text, double *out)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

double ParseScaledValue(const QString &text)
{
    static const struct { QChar letter; double factor; } kMultipliers[] = {
        {u'k', 1e3}, {u'M', 1e6}, {u'G', 1e9}, {u'T', 1e12}};
    for (const auto &m : kMultipliers) {
        const qsizetype at = text.indexOf(m.letter);
        if (at < 0)
            continue;
        double v = 0;
        // A number that overflows with its multiplier does not read either.
        return readPlainNumber(text.left(at), &v) && std::isfinite(v * m.factor) ? v * m.factor : 0;
    }
    double v = 0;
    return readPlainNumber(text, &v) ? v : 0;
}

double ParseMinSec(const QString &text)
{
    // Minutes before the colon, seconds after it ("05:30"); a longer test may have more than
    // two digits of minutes.
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    const QString minutes = colon < 0 ? t.left(2) : t.left(colon);
    const QString seconds = colon < 0 ? t.mid(3, 2) : t.mid(colon + 1);
    double m = 0, s = 0;
    readPlainNumber(minutes, &m);
    readPlainNumber(seconds, &s);
    const double total = m * 60 + s;
    return std::isfinite(total) ? total : 0;
}

QString FormatHMS(qint64 seconds)
{
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const qint64 s = seconds < 0 ? -seconds : seconds;
    return sign + QStringLiteral("%1:%2:%3")
                      .arg(s / 3600, 2, 10, QLatin1Char('0'))
                      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

double roundEven(double v) { return std::nearbyint(v); }

qint64 WholeSeconds(double seconds)
{
    constexpr double kCentury = 100.0 * 366 * 86400;
    if (std::isnan(seconds))
        return 0;
    return qint64(roundEven(std::clamp(seconds, -kCentury, kCentury)));
}

TGraphData ParseGraphString(const QString &graphString, bool lineFormat)
{
    return lineFormat ? parseLineFormatGraph(graphString) : parseFramedFormat(graphString);
}

bool usesLineGraphFormat(const TStructItemData &item)
{
    if (item.FP_Strings.isEmpty())
        return false;
    const QString &first = item.FP_Strings.first();
    return first.startsWith(u"F;202;2;") || first.startsWith(u"F;204;2;") || first.startsWith(u"F;206;2;");
}

TGraphData ParseGraphString(const TStructItemData &item)
{
    return ParseGraphString(item.GraphString, usesLineGraphFormat(item));
}

} // namespace dv
