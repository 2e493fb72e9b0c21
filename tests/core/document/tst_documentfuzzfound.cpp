// Inputs that once made the reader misbehave (found by fuzzing, kept in tests/data/document/fuzz):
// each must read, and its written form must read back to the very same bytes.
#include "TestSupport.h"
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"

#include <QtTest>

using namespace dv;

class TestDocumentFuzzFound : public QObject
{
    Q_OBJECT

private slots:
    void stableRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(dvtest::testData("document/fuzz"));
        for (const QString &f : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
        QTest::newRow("the round-trip fixture") << dvtest::testData("document/roundtrip_v7.TSR");
    }
    void stableRoundTrip()
    {
        QFETCH(QString, file);
        Document first;
        ReadDocument(dvtest::readAll(file), first);
        const QByteArray written = WriteDocument(first);
        Document second;
        QVERIFY(ReadDocument(written, second).ok());
        QCOMPARE(WriteDocument(second), written);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFuzzFound)
#include "tst_documentfuzzfound.moc"
