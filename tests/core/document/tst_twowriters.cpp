// Two running programs write the same files: a document and the structure name lists. Each writer
// process reads, adds a mark of its own and writes back, again and again; meanwhile this process
// reads both files as often as it can. Every version it sees must be whole, and in the end every
// mark of both writers must be there: no write may silently drop the other's change.
#include "TestSupport.h"
#include "core/app/AppContext.h"
#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"
#include "core/names/StructureNames.h"
#include "core/structure/ItemType.h"
#include "core/text/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace dv;

namespace {

constexpr int kRounds = 40;

std::unique_ptr<AppContext> contextIn(const QString &folder)
{
    return std::make_unique<AppContext>(AppPaths(folder, QStringLiteral("DOR_PC-Win_NV_300_Main.ini")),
                                        std::make_unique<SettingsStore>(QStringLiteral("P"), folder + QStringLiteral("/settings.conf")));
}

// One round: the document gets the comment line "<tag> <n>", the fuse list the name "<TAG>-<n>".
// A save refused because the other writer changed the file meanwhile starts the round again from
// the new version, as a user would after reopening.
int runWriter(const QString &document, const QString &folder, const QString &tag)
{
    auto ctx = contextIn(folder);
    ctx->resolveLanguage();
    // Like a program that read the lists at its start and stores them whenever the user adds one.
    StructureNames names(*ctx);
    names.loadNameLists();
    for (int n = 0; n < kRounds; ++n) {
        for (int attempt = 0;; ++attempt) {
            Document doc;
            if (!readDocumentFile(document, doc).ok())
                return 3;
            doc.reportComments.append(QStringLiteral("%1 %2").arg(tag).arg(n));
            const SaveResult r = saveDocument(doc, document);
            if (r.ok)
                break;
            if ((!r.changedOnDisk && !r.inUse) || attempt > 200)
                return 4;
        }
        names.setNameList(ItemType::Fuse, names.nameList(ItemType::Fuse) << QStringLiteral("%1-%2").arg(tag.toUpper()).arg(n));
        names.saveNameLists();
        if (!names.lastWriteError().isEmpty())
            return 5;
    }
    return 0;
}

} // namespace

class TestTwoWriters : public QObject
{
    Q_OBJECT
private slots:
    void neitherWriterLosesTheOthersChanges()
    {
        dvtest::ProgramFolder folder;
        const QString document = folder.file(QStringLiteral("plant.TSR"));
        QVERIFY(QFile::copy(dvtest::testData(QStringLiteral("reports/plant.TSR")), document));
        QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto ctx = contextIn(folder.path());
            ctx->resolveLanguage();
            StructureNames(*ctx).ensureDefaultNames();
        }
        const QString namesFile = StructureNames(*contextIn(folder.path())).filePath();

        QList<QProcess *> writers;
        for (const char *tag : {"a", "b"}) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), document, folder.path(), QLatin1String(tag)});
            QVERIFY(p->waitForStarted());
            writers << p;
        }
        int reads = 0;
        const auto running = [&] {
            for (QProcess *p : std::as_const(writers))
                if (p->state() != QProcess::NotRunning)
                    return true;
            return false;
        };
        QElapsedTimer clock;
        clock.start();
        while (running() && clock.elapsed() < 240000) {
            Document doc;
            const ReadResult r = readDocumentFile(document, doc);
            QVERIFY2(r.ok(), qPrintable(QStringLiteral("read %1: problem at line %2").arg(reads).arg(r.line)));
            QVERIFY(doc.structure.tree.root()->childCount() > 0);
            IniFile ini;
            QVERIFY(ini.load(namesFile));
            QVERIFY(!ini.keys("FUSE").isEmpty());
            ++reads;
            QTest::qWait(5); // a pause between reads while the writers go on, not a condition
        }
        for (QProcess *p : std::as_const(writers)) {
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(10000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        QVERIFY(reads > 10);

        Document doc;
        QVERIFY(readDocumentFile(document, doc).ok());
        IniFile ini;
        QVERIFY(ini.load(namesFile));
        const QList<QByteArray> fuses = ini.keys("FUSE");
        for (const char *tag : {"a", "b"}) {
            for (int n = 0; n < kRounds; ++n) {
                const QString mark = QStringLiteral("%1 %2").arg(QLatin1String(tag)).arg(n);
                QVERIFY2(doc.reportComments.contains(mark), qPrintable(mark + QStringLiteral(" is missing from the document")));
                const QByteArray name = QStringLiteral("%1-%2").arg(QLatin1String(tag).toString().toUpper()).arg(n).toLatin1();
                QVERIFY2(fuses.contains(name), name.constData());
            }
        }
        QVERIFY(!QFile::exists(folder.file(QStringLiteral(".plant.TSR.lock"))));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == u"--writer")
        return runWriter(args.at(2), args.at(3), args.at(4));
    TestTwoWriters t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_twowriters.moc"
