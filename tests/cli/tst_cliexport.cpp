// dorvane-cli export: the results table of a document as text, CSV or JSON, its options and its
// failures. (That the file equals the program's File, Export is tests/gui/tst_resultsview.)
#include "CliRun.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// Resolved once when the test starts; every export reads this same fixture.
const QString kFixture = dvtest::testData("table/families.TSR");
// The Latin-1 escapes are ü. The literal is split before "che" because c and e are hex digits and
// would otherwise extend the \xfc escape.
const QString kFuse = QString::fromLatin1("Haus M\xfcller/Verteiler UV1/F1 K\xfc" "che");

// Runs export on the fixture with the given options into "out" and returns the file's bytes. The
// old "out" is removed first, so a run that writes nothing yields an empty array rather than the
// previous run's file. status is filled only when a pointer is given.
QByteArray exported(QTemporaryDir &dir, const QStringList &options, int *status = nullptr)
{
    const QString out = dir.filePath("out");
    QFile::remove(out);
    const dvtest::CliRun r = dvtest::runCli(QStringList{"export", kFixture} + options + QStringList{"-o", out});
    if (status)
        *status = r.status;
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestCliExport : public QObject
{
    Q_OBJECT

private slots:
    void textOfOneItem()
    {
        QTemporaryDir dir;
        int status = -1;
        // Selects one fuse item, medium detail, semicolons and LF line ends, and checks the whole
        // output byte for byte.
        const QByteArray text = exported(dir, {"--item", kFuse, "--level", "medium", "--delimiter", "semicolon", "--eol", "lf"}, &status);
        QCOMPARE(status, 0);
        // Windows-1252 bytes, title row, header with path and status word, no line end at the end.
        QCOMPARE(text, QByteArray("No.;Results\n1;Haus M\xfcller / Verteiler UV1 / F1 K\xfc" "che      FAIL\n"
                                  ";13.12.2026  10:31:05\n;Fault loop impedance      PASS\n;  Z: 0.45Ohm\n"
                                  ";Insulation resistance L1/N      FAIL\n;  R: 0.3MOhm  Um: 500V"));
    }

    void defaultsAndLevels()
    {
        QTemporaryDir dir;
        // No options at all: the defaults give a tab-separated table with CRLF line ends, starting
        // at the document's first item.
        const QByteArray full = exported(dir, {});
        QVERIFY(full.startsWith("No.\tResults\r\n1\tHaus M\xfcller      PASS\r\n"));
        QVERIFY(!full.endsWith('\n'));
        // Spelling out full level, sub-items, tab, CRLF and text reproduces the default output
        // exactly, so these are the defaults.
        QCOMPARE(exported(dir, {"--level", "full", "--sub", "--delimiter", "tab", "--eol", "crlf", "--format", "text"}), full);
        // The low level prints fewer lines than full for the same items.
        QVERIFY(exported(dir, {"--level", "low"}).count('\n') < full.count('\n'));
        // The root holds no results of its own.
        QCOMPARE(exported(dir, {"--no-sub"}), QByteArray());
    }

    void csvAndJson()
    {
        QTemporaryDir dir;
        const QByteArray csv = exported(dir, {"--item", kFuse, "--format", "csv"});
        // The CSV header is fixed, with CRLF after it.
        QVERIFY(csv.startsWith("Item,No,Row,Level,Status,Text\r\n"));
        // CSV is UTF-8 and keeps Ω (U+03A9), unlike the text format's "MOhm". A multi-line result
        // text is quoted, with its inner line break kept.
        QVERIFY(csv.contains(QString(kFuse + "/Loop,1,2,full,FAIL,\"Insulation resistance L1/N      FAIL\n  R: 0.3M\u03A9  Um: 500V").toUtf8()));
        // JSON output carries a format tag and the selected item's full path.
        const QJsonObject json = QJsonDocument::fromJson(exported(dir, {"--item", kFuse, "--format", "json"})).object();
        QCOMPARE(json.value("format").toString(), QString("dorvane-results"));
        QCOMPARE(json.value("item").toObject().value("path").toString(), kFuse);
    }

    // Rows pair arguments with the exit status and a fragment of the message. Argument errors exit
    // with 1, an unreadable document or unknown item with 2, and an unwritable output with 3.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList{"export", kFixture} << 1 << "-o OUT";
        QTest::newRow("bad level") << QStringList{"export", kFixture, "--level", "max", "-o", "x"} << 1 << "--level";
        QTest::newRow("bad format") << QStringList{"export", kFixture, "--format", "xls", "-o", "x"} << 1 << "--format";
        QTest::newRow("no such item") << QStringList{"export", kFixture, "--item", "Nothing", "-o", "x"} << 2 << "no item";
        QTest::newRow("no such file") << QStringList{"export", "/no/such.TSR", "-o", "x"} << 2 << "such.TSR";
        QTest::newRow("cannot write") << QStringList{"export", kFixture, "-o", "/no/such/folder/out.txt"} << 3 << "out.txt";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        const dvtest::CliRun r = dvtest::runCli(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath("x")));
    }
};

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cliexport.moc"
