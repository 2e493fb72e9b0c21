#pragma once
// The generated large document of the document benchmarks, and running one of a benchmark's
// phases in a process of its own.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString> // the operators + of QByteArray where QStringBuilder is used

// Objects with blocks, fuses below them, and a measurement node with four raw lines per fuse:
// as many raw result lines as twice the items.
inline QByteArray generatedDocument(int items)
{
    QByteArray out = "Version: 7\r\nCodePage: 1252\r\n\r\n\r\n\r\n\r\n$InstrumentData%\r\n------\r\n\r\n"
                     "$HeaderOperator%\r\n------\r\n\r\n$HeaderInstrData%\r\n------\r\n\r\n$EndTableData%\r\n------\r\n\r\n"
                     "$ReportComments%\r\n------\r\n\r\n$StructureItems%\r\n";
    int id = 0, object = -1, block = -1, fuse = -1;
    while (id < items) {
        ++id;
        int parent = -1, type = 1;
        if (id % 1000 == 1) {
            object = id;
        } else if (id % 50 == 2) {
            block = id;
            parent = object, type = 2;
        } else if (id % 2 == 1) {
            fuse = id;
            parent = block, type = 5;
        } else {
            parent = fuse, type = 23;
        }
        out += QByteArray("ID: ") + QByteArray::number(id) + "\r\nPID: " + QByteArray::number(parent) + "\r\nBID: -1\r\nName: Item "
               + QByteArray::number(id) + "\r\nType: " + QByteArray::number(type) + "\r\n";
        if (type == 23)
            out += "ResText: X#PNSocket\r\nFP_String: F;101;1;0;0.12;ohm;0.50;ohm;!3F2A\r\n"
                   "FP_String: F;102;0;1;230;V;50.0;Hz;!1B7C\r\nFP_String: F;103;0;1;0.31;ohm;746;A;!0C11\r\n"
                   "FP_String: F;104;2;1;30;mA;18.2;ms;!77D0\r\n";
        out += QByteArray("----------") + QByteArray::number(id) + "\r\n";
    }
    return out;
}

// Writes the generated document of that many items to path; returns its size in bytes.
inline qint64 writeGeneratedDocument(const QString &path, int items)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) ? f.write(generatedDocument(items)) : 0;
}

// Runs "program --phase which path" and returns the numbers it printed.
inline QList<double> runPhase(const QString &program, const char *which, const QString &path)
{
    QProcess p;
    p.start(program, {QStringLiteral("--phase"), QString::fromLatin1(which), path});
    p.waitForFinished(-1);
    QList<double> out;
    for (const QByteArray &v : p.readAllStandardOutput().trimmed().split(' '))
        out << v.toDouble();
    return out;
}
