// dorvane-cli's command line as a script writes it: every command describes itself (help COMMAND,
// COMMAND --help, COMMAND -h) and answers --version, "--" ends the options of every command, the
// global options stand after the command too, and an option a command does not know is named.
#include "CliRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = dvtest::CliRun;
// Shorthand for running dorvane-cli with these arguments.
Run cli(const QStringList &args) { return dvtest::runCli(args); }

// Path of the plant report among the test data. Most rows below run the commands on it.
QString plant()
{
    return dvtest::testData(QStringLiteral("reports/plant.TSR"));
}

} // namespace

class TestCliCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Every command, by the words that name it.
    void help_data()
    {
        // One row per command. "report pro" is split into two words, so it is passed as two
        // arguments.
        QTest::addColumn<QStringList>("command");
        for (const char *c : {"info", "dump", "convert", "import-log", "import-package", "export", "pv-analyse", "ports",
                              "identify", "autofind", "doctor", "report pro", "graph", "graph-table", "download", "upload",
                              "instrument-data"})
            QTest::newRow(c) << QString::fromLatin1(c).split(u' ');
        // The help for "save" must name convert. The name check in help maps save to convert.
        QTest::newRow("save") << QStringList{"save"};
    }
    void help()
    {
        QFETCH(QStringList, command);
        const Run asked = cli(QStringList{"help"} + command);
        QCOMPARE(asked.status, 0);
        QVERIFY(asked.err.isEmpty());
        const QString name = command.first() == u"save" ? QStringLiteral("convert") : command.join(u' ');
        // The name must be followed by a space or a newline. Otherwise "graph" would also match
        // the usage of "graph-table".
        QVERIFY2(asked.out.startsWith("Usage: dorvane-cli " + name + u' ') || asked.out.startsWith("Usage: dorvane-cli " + name + u'\n'),
                 qPrintable(asked.out));
        // The same text however it is asked for, also with other words around it.
        for (const QStringList &args : {command + QStringList{"--help"}, command + QStringList{"-h"},
                                        command + QStringList{"x.TSR", "--bogus", "--help"}, QStringList{"--help"} + command}) {
            const Run r = cli(args);
            QCOMPARE(r.status, 0);
            QCOMPARE(r.out, asked.out);
        }
        // The list of commands names it.
        QVERIFY(cli({"help"}).out.contains("\n  " + name + u' ') || cli({"help"}).out.contains("\n  " + name + u'\n'));
        const Run version = cli(command + QStringList{"--version"});
        QCOMPARE(version.status, 0);
        // --version after any command prints exactly what plain --version prints.
        QCOMPARE(version.out, cli({"--version"}).out);
        QVERIFY(version.out.startsWith("dorvane-cli "));
    }

    void helpOfReportNamesEveryKind()
    {
        // "help report" covers every report kind: the light, structure and description kinds on
        // one usage line, and pro on another.
        const Run r = cli({"help", "report"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Usage: dorvane-cli report light|structure|description FILE"));
        QVERIFY(r.out.contains("Usage: dorvane-cli report pro FILE"));
        QCOMPARE(cli({"report", "--help"}).out, r.out);
        const Run unknown = cli({"help", "frobnicate"});
        QCOMPARE(unknown.status, 1);
        // An unknown command gives status 1 and names the word.
        QVERIFY(unknown.err.startsWith("dorvane-cli: frobnicate: unknown command\n"));
    }

    // After "--" a word that starts with "-" is a file, for every command.
    void fileNamedLikeAnOption_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each row gives the arguments with "--" and the name of the file the command writes,
        // which is empty when the command writes nothing.
        QTest::addColumn<QString>("written"); // empty: the command writes nothing
        QTest::newRow("info") << QStringList{"info", "--", "-plant.TSR"} << "";
        QTest::newRow("dump") << QStringList{"dump", "--fields", "--", "-plant.TSR"} << "";
        QTest::newRow("convert") << QStringList{"convert", "--", "-plant.TSR", "-copy.TSR"} << "-copy.TSR";
        QTest::newRow("save -o") << QStringList{"save", "-o", "-copy.TSR", "--", "-plant.TSR"} << "-copy.TSR";
        QTest::newRow("export") << QStringList{"export", "-o", "-out.csv", "--format", "csv", "--", "-plant.TSR"} << "-out.csv";
        QTest::newRow("report") << QStringList{"report", "structure", "-o", "-out.pdf", "--", "-plant.TSR"} << "-out.pdf";
        QTest::newRow("options after --") << QStringList{"info", "--", "-plant.TSR", "--no-decode"} << "";
    }
    void fileNamedLikeAnOption()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        QTemporaryDir dir;
        // The copy in the temporary directory is named "-plant.TSR", so a plain argument would
        // look like an option.
        QVERIFY(QFile::copy(plant(), dir.filePath("-plant.TSR")));
        const QString before = QDir::currentPath();
        // The working directory changes so that relative names resolve there. It is restored
        // before any check, so a failing check cannot leave the process in a directory that is
        // deleted when dir goes out of scope.
        QDir::setCurrent(dir.path());
        const Run r = cli(args);
        // Without "--" the word is an option the command does not know.
        QStringList bare = args;
        // The same arguments without "--". For example, "info -- -plant.TSR" becomes "info
        // -plant.TSR".
        bare.removeAll(QStringLiteral("--"));
        const Run without = cli(bare);
        QDir::setCurrent(before);
        if (QTest::currentDataTag() == QByteArray("options after --")) {
            // After "--" nothing is an option: "--no-decode" is a second file.
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("unexpected argument --no-decode"), qPrintable(r.err));
            return;
        }
        QVERIFY2(r.status == 0, qPrintable(r.err));
        if (!written.isEmpty())
            QVERIFY(QFileInfo(dir.filePath(written)).size() > 0);
        // Without "--", the dash-prefixed file name is rejected as an unknown option.
        QCOMPARE(without.status, 1);
        QVERIFY2(without.err.contains("unknown option -"), qPrintable(without.err));
    }

    // The options every command takes stand before or after the command, with the same result.
    void globalOptionsAfterTheCommand_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Each row gives the same request with the global option before the command and after it.
        // One row also uses the "--language=de" form.
        QTest::newRow("--no-decode") << QStringList{"--no-decode", "dump", plant()} << QStringList{"dump", plant(), "--no-decode"};
        QTest::newRow("--language de")
            << QStringList{"--language", "de", "report", "description", plant(), "--date", "2026-12-13", "-o", "-"}
            << QStringList{"report", "description", "--language=de", plant(), "--date", "2026-12-13", "-o", "-"};
        QTest::newRow("--language de, a message")
            << QStringList{"--language", "de", "info", "/no/such.TSR"} << QStringList{"info", "/no/such.TSR", "--language", "de"};
        QTest::newRow("--settings") << QStringList{"--settings", "/nonexistent/settings.conf", "info", plant()}
                                    << QStringList{"info", plant(), "--settings", "/nonexistent/settings.conf"};
        QTest::newRow("report pro") << QStringList{"--language", "en", "help", "report", "pro"}
                                    << QStringList{"help", "report", "pro", "--language", "en"};
    }
    void globalOptionsAfterTheCommand()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // Both runs must agree on status, stdout and stderr. The last check makes sure at least
        // one stream has output, so two silent runs cannot pass without testing anything.
        const Run first = cli(before);
        const Run second = cli(after);
        QCOMPARE(second.status, first.status);
        QCOMPARE(second.out, first.out);
        QCOMPARE(second.err, first.err);
        QVERIFY(!first.out.isEmpty() || !first.err.isEmpty());
    }

    // What is wrong with a command line is named in one line.
    void wrongWords_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each row expects this exact stderr text with status 1. The "=red" value is dropped from
        // the message, and --port before the command is named without a command.
        QTest::newRow("unknown long option") << QStringList{"info", plant(), "--bogus"} << "dorvane-cli: info: unknown option --bogus\n";
        QTest::newRow("unknown single-dash option") << QStringList{"dump", "-bogus", plant()} << "dorvane-cli: dump: unknown option -bogus\n";
        QTest::newRow("unknown option with a value") << QStringList{"dump", "--colour=red", plant()} << "dorvane-cli: dump: unknown option --colour\n";
        QTest::newRow("another command's option") << QStringList{"export", plant(), "--fields", "-o", "-"}
                                                  << "dorvane-cli: export: unknown option --fields\n";
        QTest::newRow("light report option on pro") << QStringList{"report", "pro", plant(), "--level", "low", "-o", "x.pdf"}
                                                    << "dorvane-cli: report pro: unknown option --level\n";
        QTest::newRow("command option before the command") << QStringList{"--port", "/dev/null", "identify"}
                                                           << "dorvane-cli: unknown option --port\n";
        QTest::newRow("verbose on identify") << QStringList{"identify", "--port", "/dev/null", "--verbose"}
                                             << "dorvane-cli: identify: unknown option --verbose\n";
        QTest::newRow("missing value") << QStringList{"export", plant(), "-o"} << "dorvane-cli: export: -o needs a value\n";
        QTest::newRow("value of a flag") << QStringList{"dump", "--fields=yes", plant()} << "dorvane-cli: dump: --fields takes no value\n";
        // Repeating a single-port option is an error for identify. portsOfASearch shows that
        // autofind takes several ports.
        QTest::newRow("one port twice") << QStringList{"identify", "--port", "/dev/null", "--port", "/dev/zero"}
                                        << "dorvane-cli: identify: --port given more than once\n";
        QTest::newRow("missing file") << QStringList{"dump"} << "dorvane-cli: dump: give FILE\n";
        QTest::newRow("extra file") << QStringList{"info", plant(), "more.TSR"} << "dorvane-cli: info: unexpected argument more.TSR\n";
        QTest::newRow("missing option") << QStringList{"graph", plant(), "--item", "1"} << "dorvane-cli: graph: give -o OUT.png|svg|pdf\n";
        QTest::newRow("ports takes nothing") << QStringList{"ports", "x"} << "dorvane-cli: ports: unexpected argument x\n";
        QTest::newRow("missing port") << QStringList{"download", "-o", "x.TSR"} << "dorvane-cli: download: give --port P\n";
    }
    void wrongWords()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = cli(args);
        // Usage errors always give status 1 and print nothing on stdout.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, message);
        QVERIFY(r.out.isEmpty());
    }

    // Several ports are for the commands that search.
    void portsOfASearch()
    {
        // Two ports and a baud rate are accepted. The only error reported is --bogus.
        const Run r = cli({"autofind", "--port", "/nonexistent/a", "--port", "/nonexistent/b", "--baud", "4800", "--bogus"});
        QCOMPARE(r.err, QStringLiteral("dorvane-cli: autofind: unknown option --bogus\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliCommandLine)
#include "tst_clicommandline.moc"
