// Text lookup: the exact rules for missing keys, line breaks and missing files, and that a change
// of the file on disk shows at the next lookup although the file is not read for every lookup.
#include "TestSupport.h"
#include "core/i18n/TextLookup.h"
#include "core/text/CodePage.h"

#include <QFile>
#include <QTest>
#include <thread>

using dv::TextLookup;

class TestTextLookup : public QObject
{
    Q_OBJECT
private slots:
    // Every row reads the same file written in lookupRules, so each rule is checked against the
    // same mixed content.
    void lookupRules_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("btnOK_8") << QStringLiteral("OK");
        // A marker byte in the value becomes a newline, also at the end of a value.
        QTest::newRow("two lines") << QByteArray("two_35") << QStringLiteral("first\nsecond");
        QTest::newRow("trailing break") << QByteArray("tail_35") << QStringLiteral("end\n");
        QTest::newRow("missing") << QByteArray("nope_15") << QStringLiteral("**");
        // A key without its underscore-and-number part is not found, even though btnOK_8 exists.
        QTest::newRow("key is not split") << QByteArray("btnOK") << QStringLiteral("**");
        QTest::newRow("case-insensitive key") << QByteArray("BTNOK_8") << QStringLiteral("OK");
        // Of two equal keys, the first one's value is kept.
        QTest::newRow("first duplicate wins") << QByteArray("dup_15") << QStringLiteral("one");
        QTest::newRow("windows-1252") << QByteArray("umlaut_15") << QStringLiteral("Größe €");
        QTest::newRow("other section ignored") << QByteArray("elsewhere_15") << QStringLiteral("**");
    }
    void lookupRules()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("Lang.ini");
        // The file mixes CRLF and bare LF line ends, holds a line without '=' that must be
        // skipped, and has keys in a section other than [Language].
        QVERIFY(dvtest::writeFile(path, "[Other]\r\nelsewhere_15=x\r\n[Language]\r\nbtnOK_8=OK\r\n"
                                        "two_35=first\xA7second\r\ntail_35=end\xA7\r\n"
                                        "line without equals\r\ndup_15=one\r\ndup_15=two\n"
                                        "umlaut_15=Gr\xF6\xDF" "e \x80\r\n"));
        TextLookup t(path);
        QCOMPARE(t.lookup(key), expected);
    }

    void missingFileGivesStarsForEveryKey()
    {
        // A missing file is no error: every lookup gives "**".
        TextLookup t(QStringLiteral("/nonexistent/English.ini"));
        QVERIFY(!t.languageFileExists());
        QCOMPARE(t.lookup("btnOK_8"), QStringLiteral("**"));
    }

    void changesOnDiskShowAtNextLookupWithoutRereadingEachTime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Lang.ini");
        QVERIFY(dvtest::writeFile(path, "[Language]\r\nk_1=old\r\n"));
        TextLookup t(path);
        // A thousand lookups read the file once, so loadCount stays 1 and checking for changes
        // does not reload an unchanged file.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(t.lookup("k_1"), QStringLiteral("old"));
        QCOMPARE(t.loadCount(), 1);

        // Replaced by another file of the same size: the identity differs.
        const QString other = dir.filePath("other.ini");
        QVERIFY(dvtest::writeFile(other, "[Language]\r\nk_1=new\r\n"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
        QCOMPARE(t.lookup("k_1"), QStringLiteral("new"));

        // Edited in place.
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a later modification time, not a condition
        QVERIFY(dvtest::writeFile(path, "[Language]\r\nk_1=edited\r\n"));
        QCOMPARE(t.lookup("k_1"), QStringLiteral("edited"));

        // Once the file is gone, lookups fall back to "**" instead of the cached text.
        QVERIFY(QFile::remove(path));
        QCOMPARE(t.lookup("k_1"), QStringLiteral("**"));
    }

    void codePagesRoundTripEveryByte()
    {
        // Every byte value from 0 to 255 must survive decoding and encoding again in each of the
        // three code pages.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        for (auto cp : {dv::CodePage::Cp1250, dv::CodePage::Cp1251, dv::CodePage::Cp1252})
            QCOMPARE(dv::encodeCodePage(dv::decodeCodePage(all, cp), cp), all);
        QCOMPARE(dv::decodeCodePage("\x8A\xB9", dv::CodePage::Cp1250), QStringLiteral("Šą"));
        QCOMPARE(dv::decodeCodePage("\xC4\xE0", dv::CodePage::Cp1251), QStringLiteral("Да"));
        // A character outside Windows-1252 encodes as '?'.
        QCOMPARE(dv::toCp1252(QStringLiteral("Ω")), QByteArray("?"));
    }
};

QTEST_GUILESS_MAIN(TestTextLookup)
#include "tst_textlookup.moc"
