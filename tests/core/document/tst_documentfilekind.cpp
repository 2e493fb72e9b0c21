// Which files are structure documents before they are read: empty and binary files and text
// without the document's version line or structure marker are not, damaged documents are.
#include "TestSupport.h"
#include "core/document/DocumentFileKind.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

Q_DECLARE_METATYPE(dv::DocumentFileKind)

class TestDocumentFileKind : public QObject
{
    Q_OBJECT
private slots:
    void classify_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DocumentFileKind>("kind");
        const QByteArray filler(200 * 1024, 'x'); // past the first 64 KiB looked at
        QTest::newRow("nothing") << QByteArray() << DocumentFileKind::Empty;
        QTest::newRow("only blanks and line ends") << QByteArray(" \r\n\t\r\n  ") << DocumentFileKind::Empty;
        QTest::newRow("blanks, then text past the first block")
            << QByteArray(70 * 1024, ' ') + "x" << DocumentFileKind::NotDocument;
        QTest::newRow("version line") << QByteArray("Version 4.2\r\n") << DocumentFileKind::Document;
        QTest::newRow("version line after blank lines") << QByteArray("\r\n\r\nVersion 3\r\n") << DocumentFileKind::Document;
        QTest::newRow("a version line cut short is none") << QByteArray("Vers") << DocumentFileKind::NotDocument;
        QTest::newRow("marker without a version line") << QByteArray("junk\r\n$StructureItems%\r\n1\r\n")
                                                       << DocumentFileKind::Document;
        QTest::newRow("marker far into the file") << filler + "\r\n$StructureItems%\r\n" << DocumentFileKind::Document;
        // The first block read is 64 KiB: the marker split across its end is still found.
        QTest::newRow("marker across the first block's end")
            << QByteArray(64 * 1024 - 5, 'x') + "$StructureItems%" << DocumentFileKind::Document;
        QTest::newRow("marker across a later block's end")
            << QByteArray(64 * 1024 + 1024 * 1024 - 7, 'x') + "$StructureItems%" << DocumentFileKind::Document;
        QTest::newRow("text without marker") << QByteArray("hello\r\nworld\r\n") << DocumentFileKind::NotDocument;
        QTest::newRow("long text without marker") << filler << DocumentFileKind::NotDocument;
        QTest::newRow("binary with a version line") << QByteArray("Version 4\0\1\2", 12) << DocumentFileKind::NotDocument;
        QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << DocumentFileKind::NotDocument;
    }
    void classify()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DocumentFileKind, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.TSR"));
        QVERIFY(dvtest::writeFile(path, bytes));
        QCOMPARE(classifyDocumentFile(path), kind);
    }

    void unreadableFilesGoToTheReader()
    {
        // The reader says why a file cannot be opened; the classification does not guess.
        QTemporaryDir dir;
        QCOMPARE(classifyDocumentFile(dir.filePath(QStringLiteral("missing.TSR"))), DocumentFileKind::Document);
    }
};

QTEST_MAIN(TestDocumentFileKind)
#include "tst_documentfilekind.moc"
