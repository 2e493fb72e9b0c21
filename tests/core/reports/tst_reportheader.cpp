// Header texts of a document, their limits and the last-used and default values in the settings.
#include "TestSupport.h"
#include "core/document/Document.h"
#include "core/reports/ReportHeader.h"
#include "core/settings/SettingsStore.h"

#include <QtTest>

using namespace dv;

// Covers the header texts' length limits, their mapping into the document's numbered header lines,
// their storage as last-used and default values in the settings, comment splitting and the
// instrument block.
class TestReportHeader : public QObject
{
    Q_OBJECT
private slots:
    void limits_data()
    {
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("max");
        QTest::newRow("operator 1") << int(HeaderText::Operator1) << 36;
        QTest::newRow("operator 2") << int(HeaderText::Operator2) << 45;
        QTest::newRow("operator 3") << int(HeaderText::Operator3) << 45;
        QTest::newRow("test site 1") << int(HeaderText::TestSite1) << 36;
        QTest::newRow("test site 2") << int(HeaderText::TestSite2) << 45;
        QTest::newRow("test site 3") << int(HeaderText::TestSite3) << 45;
        // The first operator and site lines allow 36 characters and the others 45; the footer
        // gives 0.
        QTest::newRow("footer") << int(HeaderText::Footer) << 0;
    }
    void limits()
    {
        QFETCH(int, text);
        QTEST(HeaderLimits::maxLength(HeaderText(text)), "max");
    }

    void documentLines()
    {
        Document doc;
        ReportHeaderTexts t;
        // Each text holds its own index, so each document line shows which text landed there.
        for (int i = 0; i < kHeaderTextCount; ++i)
            t.texts[size_t(i)] = QString::number(i);
        setHeaderTexts(doc, t);
        // Operator 1, 2, site 1, 2, footer, operator 3, site 3 as the file numbers them.
        QCOMPARE(doc.header[0], "0");
        QCOMPARE(doc.header[1], "1");
        QCOMPARE(doc.header[2], "3");
        QCOMPARE(doc.header[3], "4");
        QCOMPARE(doc.header[4], "6");
        QCOMPARE(doc.header[5], "2");
        QCOMPARE(doc.header[6], "5");
        // headerTextsOf undoes the mapping and gives back the same texts.
        QCOMPARE(headerTextsOf(doc), t);
    }

    void settings()
    {
        dvtest::ProgramFolder pf;
        // ProgramFolder supplies a settings file for the test; last-used values are stored under
        // the text's name and defaults under that name plus Def.
        SettingsStore s(QStringLiteral("P"), pf.settingsFile());
        ReportHeaderTexts t;
        t[HeaderText::Operator1] = "Op";
        t[HeaderText::Footer] = "Foot";
        saveLastUsedHeader(s, t);
        QCOMPARE(s.readString("Operator1"), "Op");
        QCOMPARE(s.readString("Footer"), "Foot");
        QCOMPARE(loadLastUsedHeader(s), t);

        // Defaults that were never stored leave the texts as they are.
        ReportHeaderTexts current = t;
        loadDefaultHeader(s, current);
        QCOMPARE(current, t);
        ReportHeaderTexts defaults;
        defaults[HeaderText::TestSite2] = "Site default";
        saveDefaultHeader(s, defaults);
        QCOMPARE(s.readString("TestSite2Def"), "Site default");
        loadDefaultHeader(s, current);
        // Once a default is stored, loading also replaced the Op and Foot set before, leaving
        // current equal to defaults, where only TestSite2 is set.
        QCOMPARE(current, defaults);
    }

    void comments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "a" << QStringList{"a"};
        // A trailing break keeps an empty last line, while an empty text gives no lines at all.
        QTest::newRow("trailing break") << "a\n" << QStringList{"a", ""};
        // CRLF splits like a plain line feed and leaves no CR in the lines.
        QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
    }
    void comments()
    {
        QFETCH(QString, text);
        QTEST(commentLines(text), "lines");
    }

    void instrumentFallsBackToTheDocumentsData()
    {
        Document doc;
        doc.instrumentField(DocInstrument::Name) = "NV 310";
        doc.instrumentField(DocInstrument::SerialNumber) = "123";
        // The model comes from headerInstrument, indexed at Model − 1; type and serial number come
        // from the instrument fields, and the producer, set nowhere, reads back empty.
        doc.headerInstrument[DocHeaderInstr::Model - 1] = "M";
        const HeaderInstrument i = headerInstrumentOf(doc);
        QCOMPARE(i.type, "NV 310");
        QCOMPARE(i.model, "M");
        QCOMPARE(i.serialNumber, "123");
        QCOMPARE(i.producer, "");
    }
};

QTEST_MAIN(TestReportHeader)
#include "tst_reportheader.moc"
