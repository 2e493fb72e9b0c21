// A corpus of raw lines, one or more per function family, rendered with the shipped English and
// German language files: every language text and "#K" text code the lines use exists, so no
// user ever sees "**" in a result; the corpus holds only lines the tables know.
#include "ResultsTestTexts.h"
#include "TestSupport.h"
#include "core/i18n/TextLookup.h"

#include <QRegularExpression>
#include <QTest>

using namespace dv;

class TestResultTexts : public QObject
{
    Q_OBJECT
private slots:
    void corpusRendersWithShippedTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << QStringLiteral("English.ini");
        QTest::newRow("Deutsch") << QStringLiteral("Deutsch.ini");
    }
    void corpusRendersWithShippedTexts()
    {
        QFETCH(QString, file);
        const TextLookup lookup(dvtest::builtFile(file));
        QVERIFY(lookup.languageFileExists());
        const LookupResultTexts texts(lookup);
        const QStringList corpus = QString::fromLatin1(dvtest::readAll(dvtest::testData(QStringLiteral("results/corpus.txt"))))
                                       .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(corpus.size() > 50);
        static const QRegularExpression code(QStringLiteral("#K(\\d{3})"));
        QStringList problems;
        for (const QString &raw : corpus) {
            const RenderedResults r = renderResultLines({raw}, 2, QString(), texts, FixedTextWidth());
            if (r.newFunction)
                problems << QStringLiteral("unknown field or code: ") + raw;
            if (r.resultCount < 1)
                problems << QStringLiteral("no title: ") + raw;
            for (const QString &line : r.displayLines) {
                if (line.contains(QLatin1String("**")))
                    problems << QStringLiteral("missing text: ") + line;
                auto it = code.globalMatch(line);
                while (it.hasNext()) {
                    const QByteArray key = textCodeKey(it.next().captured(1).toInt());
                    if (lookup.lookup(key) == QLatin1String(TextLookup::kMissing))
                        problems << QStringLiteral("missing text code %1 in %2").arg(QLatin1String(key), line);
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestResultTexts)
#include "tst_resulttexts.moc"
