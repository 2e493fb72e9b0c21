// The shipped language files: every key the code looks up by name is in both files, and both
// files hold the same keys, so that no user ever sees "**".
#include "TestSupport.h"
#include "core/text/IniFile.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// Reads the built copy of the named file and returns its [Language] keys in lower case, so a
// difference in case between the two files is not a mismatch. A file that fails to load gives an
// empty set, which bothFilesHoldTheSameKeys catches for English with its non-empty check.
QSet<QByteArray> keysOf(const QString &file)
{
    dv::IniFile ini;
    if (!ini.load(dvtest::builtFile(file)))
        return {};
    QSet<QByteArray> keys;
    for (const QByteArray &k : ini.keys("Language"))
        keys.insert(k.toLower());
    return keys;
}

// Keys written out in the sources: text("key"), textKey("key") and kTextKeys lists.
QMap<QByteArray, QString> keysInSources()
{
    QMap<QByteArray, QString> found;
    // Takes only keys shaped as a name, an underscore and digits, with an optional further
    // underscore part, e.g. text("btnOK_8"); text("btnOK") or a call with a variable is not
    // collected. The listed pattern takes any string inside TEXT_KEY("...").
    static const QRegularExpression call(QStringLiteral("\\b(?:text|textKey|lookup)\\(\\s*\"([A-Za-z][A-Za-z0-9_]*_[0-9]+(?:_[A-Za-z0-9]+)?)\""));
    static const QRegularExpression listed(QStringLiteral("TEXT_KEY\\(\\s*\"([^\"]+)\"\\s*\\)"));
    QDirIterator it(QStringLiteral(DV_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString text = QString::fromUtf8(dvtest::readAll(path));
        // Both patterns run over the same text. A key found in several files keeps the last path
        // visited, since QMap::insert replaces the value.
        for (const auto *re : {&call, &listed}) {
            auto m = re->globalMatch(text);
            while (m.hasNext())
                found.insert(m.next().captured(1).toLatin1(), path);
        }
    }
    return found;
}
} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void bothFilesHoldTheSameKeys()
    {
        const QSet<QByteArray> en = keysOf(QStringLiteral("English.ini"));
        const QSet<QByteArray> de = keysOf(QStringLiteral("Deutsch.ini"));
        QVERIFY(!en.isEmpty());
        QStringList onlyOne;
        for (const QByteArray &k : en - de)
            onlyOne << QString::fromLatin1("only in English: " + k);
        for (const QByteArray &k : de - en)
            onlyOne << QString::fromLatin1("only in Deutsch: " + k);
        // QSet iteration order is unspecified, so sorting gives the failure message a fixed order.
        onlyOne.sort();
        QVERIFY2(onlyOne.isEmpty(), qPrintable(onlyOne.join(u'\n')));
    }

    void everyKeyTheCodeLooksUpExists()
    {
        const QSet<QByteArray> en = keysOf(QStringLiteral("English.ini"));
        const auto used = keysInSources();
        // Keeps the test from passing with nothing to check if the patterns or the source folder
        // find no keys.
        QVERIFY(used.size() > 5);
        QStringList missing;
        // Compares in lower case, as keysOf stores the keys; each missing key is reported with the
        // source file it was found in.
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            if (!en.contains(it.key().toLower()))
                missing << QString::fromLatin1(it.key()) + QStringLiteral(" (") + it.value() + u')';
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
