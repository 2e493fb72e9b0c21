// The INI module must keep what it does not change byte for byte, and read the files the way the
// classic profile functions did.
#include "TestSupport.h"
#include "core/text/IniFile.h"

#include <QTest>

using dv::IniFile;

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readsLikeProfileFunctions()
    {
        IniFile ini;
        ini.parse("junk before\r\n[First]\r\nA=1\r\n\r\n[Language]\r\nno equals sign\r\n"
                  "  Key_15 =  Text with blanks  \r\nkey_15=second wins not\r\n;comment=x\n"
                  "LF_only=yes\nbytes=\xE4\xF6\xFC\xA7x\n");
        QCOMPARE(ini.sectionNames(), (QList<QByteArray>{"First", "Language"}));
        QCOMPARE(ini.value("LANGUAGE", "key_15"), QByteArray("Text with blanks"));
        QCOMPARE(ini.value("Language", "LF_only"), QByteArray("yes"));
        QCOMPARE(ini.value("Language", "bytes"), QByteArray("\xE4\xF6\xFC\xA7x"));
        QVERIFY(!ini.contains("Language", ";comment"));
        QVERIFY(!ini.contains("Language", "no equals sign"));
        QCOMPARE(ini.value("Language", "missing", "dflt"), QByteArray("dflt"));
        QCOMPARE(ini.value("Nowhere", "A", "d"), QByteArray("d"));
        QCOMPARE(ini.keys("Language"), (QList<QByteArray>{"Key_15", "LF_only", "bytes"}));
    }

    void saveKeepsUntouchedBytesAndOrder()
    {
        const QByteArray original = "; header comment\r\n[B]\r\nz=1\r\n  a = spaced \r\n; note\r\n\r\n"
                                    "[A]\r\nk=\xA7\xFF\r\n";
        IniFile ini;
        ini.parse(original);
        QCOMPARE(ini.serialize(), original);

        ini.setValue("B", "z", "2");
        ini.setValue("B", "new", "n");
        ini.setValue("C", "c", "3");
        const QByteArray changed = ini.serialize();
        QVERIFY(changed.startsWith("; header comment\r\n[B]\r\nz=2\r\n  a = spaced \r\nnew=n\r\n; note\r\n"));
        QVERIFY(changed.contains("[A]\r\nk=\xA7\xFF\r\n"));
        QVERIFY(changed.endsWith("[C]\r\nc=3\r\n"));
        QCOMPARE(ini.keys("B"), (QList<QByteArray>{"z", "a", "new"}));
    }

    void lfFilesStayLf()
    {
        IniFile ini;
        ini.parse("[S]\nk=v\n");
        ini.setValue("S", "k2", "v2");
        QCOMPARE(ini.serialize(), QByteArray("[S]\nk=v\nk2=v2\n"));
    }

    // A stray CR before a line end does not survive, so what is written reads back the same.
    void writtenFileReadsBackTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR CR LF in an LF file") << QByteArray("[A]\nx=1\r\r\n[B]\r\r\ny=2\n");
        QTest::newRow("CR CR LF in a CR LF file") << QByteArray("[A]\r\nx=1\r\r\r\n");
        QTest::newRow("CR inside a line") << QByteArray("[A]\nx=1\r2\n");
    }
    void writtenFileReadsBackTheSame()
    {
        QFETCH(QByteArray, bytes);
        IniFile ini;
        ini.parse(bytes);
        IniFile again;
        again.parse(ini.serialize());
        QCOMPARE(again.serialize(), ini.serialize());
        QCOMPARE(again.value("A", "x"), ini.value("A", "x"));
    }

    // Rewriting a section's entries: repeats keep their first value, comments stay behind them.
    void setEntries()
    {
        IniFile ini;
        ini.parse("[L]\n; names\nold=1\n\n[M]\nz=9\n");
        ini.setEntries("l", {{"b", "2"}, {"a", "1"}, {"B", "3"}});
        QCOMPARE(ini.keys("L"), (QList<QByteArray>{"b", "a"}));
        QCOMPARE(ini.value("L", "b"), QByteArray("2"));
        QCOMPARE(ini.serialize(), QByteArray("[L]\nb=2\na=1\n; names\n\n[M]\nz=9\n"));
        ini.setEntries("N", {{"k", "v"}});
        QCOMPARE(ini.value("N", "k"), QByteArray("v"));
    }

    void clearAndRemove()
    {
        IniFile ini;
        ini.parse("[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n");
        ini.clearSection("S");
        QVERIFY(ini.hasSection("S"));
        QVERIFY(ini.keys("S").isEmpty());
        ini.removeSection("t");
        QCOMPARE(ini.sectionNames(), QList<QByteArray>{"S"});
    }

    void saveIsAtomicAndMissingFileIsEmpty()
    {
        QTemporaryDir dir;
        IniFile ini;
        QVERIFY(!ini.load(dir.filePath("missing.ini")));
        QVERIFY(ini.sectionNames().isEmpty());
        ini.setValue("S", "k", "v");
        QVERIFY(ini.save(dir.filePath("out.ini")));
        QCOMPARE(dvtest::readAll(dir.filePath("out.ini")), QByteArray("[S]\r\nk=v\r\n"));
        // A folder that does not exist cannot be written; nothing is created.
        QVERIFY(!ini.save(dir.filePath("no/such/out.ini")));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
