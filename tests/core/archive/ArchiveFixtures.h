#pragma once
// Small documents for the archive tests: one Object with a board and circuits, each circuit with
// result nodes of given raw lines and dates.
#include "core/results/ResultDecoder.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dvtest {

struct FixtureResult
{
    QString circuit;   // the circuit's name under "Main board"
    QString date;      // "D;13;12;2026;10;06;12"
    QStringList lines; // raw result lines
};

struct FixtureDocument
{
    QString object = QStringLiteral("House Lindenweg 5");
    QString serial = QStringLiteral("23100417");
    QList<FixtureResult> results;
};

inline QByteArray documentBytes(const FixtureDocument &d)
{
    QByteArray b = "Version: 7\r\nCodePage: 1252\r\n\r\n$InstrumentData%\r\n1: 86\r\n2: Installation tester\r\n3: NV 310\r\n"
                   "4: 1.08\r\n5: 2.0-D2\r\n6: 1\r\n7: " + d.serial.toLatin1() + "\r\n------\r\n\r\n$StructureItems%\r\n";
    int sep = 0;
    auto item = [&](int id, int pid, int bid, const QString &name, int type, const QStringList &res = {},
                    const QStringList &raw = {}) {
        b += "ID: " + QByteArray::number(id) + "\r\nPID: " + QByteArray::number(pid) + "\r\nBID: " + QByteArray::number(bid)
             + "\r\nName: " + name.toLatin1() + "\r\nType: " + QByteArray::number(type) + "\r\n";
        for (const QString &r : res)
            b += "ResText: " + r.toLatin1() + "\r\n";
        for (const QString &r : raw)
            b += "FP_String: " + r.toLatin1() + "\r\n";
        b += "----------" + QByteArray::number(++sep) + "\r\n";
    };
    item(0, -1, -1, d.object, 1);
    item(1, 0, -1, QStringLiteral("Main board"), 2);
    QStringList circuits;
    for (const FixtureResult &r : d.results)
        if (!circuits.contains(r.circuit))
            circuits << r.circuit;
    for (int i = 0; i < circuits.size(); ++i)
        item(10 + i, 1, i == 0 ? -1 : 10 + i - 1, circuits[i], 5);
    QHash<QString, int> lastChild;
    for (int i = 0; i < d.results.size(); ++i) {
        const FixtureResult &r = d.results[i];
        const int parent = 10 + int(circuits.indexOf(r.circuit));
        item(5000 + i, parent, lastChild.value(r.circuit, -1), QStringLiteral("Result %1").arg(i), 23, {r.date}, r.lines);
        lastChild[r.circuit] = 5000 + i;
    }
    return b;
}

inline bool writeDocument(const QString &path, const FixtureDocument &d)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(documentBytes(d)) >= 0;
}

// Raw lines of the common measurements.
// The instruments send a failed verdict as status 2 (1 is "no verdict").
inline QString isoLine(const QString &megohm, bool failed = false)
{
    return QStringLiteral("F;55;0;%1;500;1M;%2M;500;12;2;300M;").arg(failed ? 2 : 0).arg(megohm);
}
inline QString loopLine(const QString &ohm, int isc)
{
    return QStringLiteral("F;53;10;0;B16;16;0.4;80;%1;%2;0.50;0.1;").arg(ohm).arg(isc);
}
inline QString continuityLine(const QString &ohm)
{
    return QStringLiteral("F;56;1;0;2;%1;%1;%1;").arg(ohm);
}
inline QString rcdLine(int ms)
{
    return QStringLiteral("F;54;1;0;30m;AC;x1;;%1m;12;").arg(ms);
}

// Result texts: units and labels as their keys (what the archive needs are the numbers).
class KeyTexts : public dv::ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QString::fromLatin1(key); }
};

} // namespace dvtest
