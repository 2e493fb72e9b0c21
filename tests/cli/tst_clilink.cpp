// dorvane-cli's instrument commands against the instrument simulator (dorvane-sim) on a
// pseudo-terminal: the identification a script reads, the message when nothing answers, and
// Auto Find.
#include "CliRun.h"
#include "SimulatorProcess.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

using Run = dvtest::CliRun;
using dvtest::Simulator;
// Thin wrapper around running the tool with arguments.
Run cli(const QStringList &args) { return dvtest::runCli(args); }

// The exact identify output for the simulator's NV310, one "Label: value" line per field. The
// "\\n" puts a literal backslash-n in the text, so a multi-line firm address stays on one line.
const QString kNv310 = QStringLiteral(
    "Type code: 86\n"
    "Name: Installation tester\n"
    "Model: NV 310\n"
    "Firmware: 1.08\n"
    "Hardware: 2.0-D2\n"
    "Serial number: 23100417\n"
    "Firm data: DORVANE Messtechnik\\nAm Hang 3\\nMusterstadt\n"
    "User data: Elektro Beispiel GmbH\n"
    "Line 6: 1\n"
    "Doc. ver.: 1.2\n"
    "Cal. date: 14.03.2026\n"
    "Line 12: 3\n"
    "Model key: NV310\n"
    "Firmware variant: DORVANE\n");

} // namespace

class TestCliLink : public QObject
{
    Q_OBJECT

private slots:
    // model holds the options given to identify. Omitting --model gives the same output as asking
    // for AutoFind.
    void identifyPrintsTheIdentification_data()
    {
        QTest::addColumn<QStringList>("model");
        QTest::addColumn<QString>("expected");
        QTest::newRow("checked model") << QStringList{"--model", "NV310"} << kNv310;
        QTest::newRow("AutoFind") << QStringList{"--model", "AutoFind"} << kNv310;
        QTest::newRow("AutoFind by default") << QStringList{} << kNv310;
        // The framed family: the hardware query of newer firmware fills the hardware field.
        QTest::newRow("framed NV300B") << QStringList{"--model", "NV300B", "--baud", "9600"}
                                       << QStringLiteral("Type code: 70\n"
                                                         "Name: Installation tester\n"
                                                         "Model: DORVANE NV 300 B\n"
                                                         "Firmware: 4.1-D2\n"
                                                         "Hardware: HW 3.1\n"
                                                         "Serial number: 19007734\n"
                                                         "Firm data: DORVANE Messtechnik\n"
                                                         "User data: Elektro Beispiel GmbH\n"
                                                         "Line 6: 1\n"
                                                         "Doc. ver.: \n"
                                                         "Cal. date: \n"
                                                         "Line 12: \n"
                                                         "Model key: NV300B\n"
                                                         "Firmware variant: DORVANE\n");
    }
    void identifyPrintsTheIdentification()
    {
        QFETCH(QStringList, model);
        QFETCH(QString, expected);
        // The framed row is recognised by its model. Its simulator runs NV300B at 9600, and every
        // other row uses an NV310.
        const bool framed = model.contains("NV300B");
        Simulator sim(framed ? QStringList{"--model", "NV300B", "--baud", "9600"} : QStringList{"--model", "NV310"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        // The framed row's options already carry --baud 9600, so only the other rows add 115200.
        const QStringList baud = framed ? QStringList{} : QStringList{"--baud", "115200"};
        const Run r = cli(QStringList{"identify", "--port", sim.path()} + baud + model);
        // stderr is compared first, so a failing run shows its message before the status mismatch.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, expected);
    }

    void identifyWithoutAnswerFails_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        // Switched off: the whole wake-up window passes in real time (about ten seconds).
        QTest::newRow("silent") << QStringList{"--silent"} << "en" << "The instrument does not answer: check the cable";
        // The plug is pulled during the identification lines.
        QTest::newRow("hangs up, German") << QStringList{"--disconnect-after", "30"} << "de"
                                          << "Die Verbindung zum Messgerät wurde unterbrochen";
    }
    void identifyWithoutAnswerFails()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, language);
        QFETCH(QString, message);
        Simulator sim(QStringList{"--model", "NV310"} + simArgs);
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        // --language comes before the subcommand. The expected message in the row is in that
        // language.
        const Run r = cli({"--language", language, "identify", "--port", sim.path(), "--baud", "115200", "--model", "NV310"});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        // The error line is "dorvane-cli: <port>: <message>". The newline count allows exactly one
        // line.
        QVERIFY2(r.err.startsWith("dorvane-cli: " + sim.path() + ": " + message), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
    }

    // Another model than the one given answers: the line names it and the option to change.
    void identifyOtherInstrumentNamesIt()
    {
        // The simulator answers as NV310 while the tool is told KT1440.
        Simulator sim({"--model", "NV310"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        const Run r = cli({"identify", "--port", sim.path(), "--baud", "115200", "--model", "KT1440"});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith("dorvane-cli: " + sim.path() + ": Another instrument answered than the model given (--model"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("NV 310"), qPrintable(r.err));
        // The line must name the option and must not contain "Config" or "Instrument, Model".
        QVERIFY2(!r.err.contains("Config") && !r.err.contains("Instrument, Model"), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
    }

    // The single-character family is identified by its instrument data block.
    void identifySingleCharacterInstrument()
    {
        Simulator sim({"--model", "WF3300"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        const Run r = cli({"identify", "--port", sim.path(), "--baud", "9600", "--model", "WF3300"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // For this family the name field holds "WF 3300" and the model field stays empty.
        QVERIFY2(r.out.contains("Name: WF 3300\nModel: \nFirmware: 1.2\n"), qPrintable(r.out));
        QVERIFY(r.out.contains("Serial number: 3300123\n"));
        QVERIFY(r.out.contains("Firm data: Service center\n"));
    }

    // Communication failures print the text with its error number.
    void identifyFailureKeepsItsErrorNumber_data()
    {
        // --mute and --cut make the simulator fail one command in different ways. Each row names
        // the error number the message must end with.
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("number");
        QTest::newRow("no header") << QStringList{"--model", "NV300B", "--mute", "MWH"} << "NV300B" << "Error #2C";
        QTest::newRow("short block") << QStringList{"--model", "NV300B", "--cut", "MWH"} << "NV300B" << "Error #3";
        QTest::newRow("no instrument data") << QStringList{"--model", "WF3300", "--mute", "t"} << "WF3300" << "Error #3";
    }
    void identifyFailureKeepsItsErrorNumber()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, model);
        QFETCH(QString, number);
        Simulator sim(simArgs);
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        // These rows talk to NV300B at 38400 and to WF3300 at 9600.
        const QString baud = model == u"NV300B" ? QStringLiteral("38400") : QStringLiteral("9600");
        const Run r = cli({"identify", "--port", sim.path(), "--baud", baud, "--model", model});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        // trimmed() drops the final newline so endsWith sees the number itself.
        QVERIFY2(r.err.trimmed().endsWith(number), qPrintable(r.err));
    }

    // A port that does not open: one line with the port and the system's reason, for every
    // command that talks to the instrument, in the language asked for.
    void portThatDoesNotOpen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        // The expected line is exact: the port, the system's reason, and the pointer to the doctor
        // command.
        const QString english = "dorvane-cli: cannot open /nonexistent/ttyX: No such file or directory; "
                                "dorvane-cli doctor tells why and what to do\n";
        QTest::newRow("identify") << QStringList{"identify", "--port", "/nonexistent/ttyX", "--model", "NV310"} << english;
        QTest::newRow("download") << QStringList{"download", "--port", "/nonexistent/ttyX", "-o", "x.TSR"} << english;
        QTest::newRow("upload") << QStringList{"upload", dvtest::testData("reports/plant.TSR"), "--port", "/nonexistent/ttyX"}
                                << english;
        QTest::newRow("instrument-data") << QStringList{"instrument-data", "--port", "/nonexistent/ttyX"} << english;
        QTest::newRow("German") << QStringList{"identify", "--port", "/nonexistent/ttyX", "--language", "de"}
                                << "dorvane-cli: kann /nonexistent/ttyX nicht öffnen: No such file or directory; "
                                   "dorvane-cli doctor sagt, warum und was zu tun ist\n";
    }
    void portThatDoesNotOpen()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        // Running through env with LC_ALL=C keeps the system's reason in English on any machine.
        // That is why the German row still ends its first clause with "No such file or directory".
        const Run r = dvtest::runProgram(QStringLiteral("env"), QStringList{"LC_ALL=C", QStringLiteral(DV_CLI)} + args);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, line);
        // The download row must not create its output when the port fails.
        QVERIFY(!QFileInfo::exists(dir.filePath("x.TSR")));
    }

    // Auto Find prints the model that answered, whichever the search started with.
    void autofindNamesTheModelThatAnswered_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("printed");
        QTest::newRow("KT 1440") << "KT1440" << "Family: A\nModel key: KT1440\nModel: KT 1440\n";
        // Auto Find prints the family, model key and model name. For NV300B the name covers both
        // variants.
        QTest::newRow("NV 300 B") << "NV300B" << "Family: B\nModel key: NV300B\nModel: DORVANE NV 300 / 300 B\n";
    }
    void autofindNamesTheModelThatAnswered()
    {
        QFETCH(QString, model);
        QFETCH(QString, printed);
        // The simulator runs at 115200, the rate the search starts with.
        Simulator sim({"--model", model, "--baud", "115200"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        const Run r = cli({"autofind", "--port", sim.path(), "--baud", "115200"});
        QCOMPARE(r.status, 0);
        // Only the end is checked, because the port and baud lines come first.
        QVERIFY2(r.out.endsWith(printed), qPrintable(r.out));
    }

    void autofindFindsTheSimulator()
    {
        Simulator sim({"--model", "NV310"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        // Started at the simulator's baud rate, the first try on the given port answers.
        const Run r = cli({"autofind", "--port", sim.path(), "--baud", "115200", "--verbose"});
        QCOMPARE(r.status, 0);
        // stdout holds exactly the five result lines. The --verbose traffic goes to stderr, where
        // the MRD command and its SER answer appear.
        QCOMPARE(r.out, "Port: " + sim.path() + "\nBaud: 115200\nFamily: A\nModel key: NV310\nModel: DORVANE NV 310\n");
        QVERIFY2(r.err.contains("MRD #13\n   SER\n"), qPrintable(r.err));
    }

    // Each row is a usage error: a missing port, an unknown model, a baud rate not offered, or an
    // argument to ports.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("identify without port") << QStringList{"identify"};
        QTest::newRow("unknown model") << QStringList{"identify", "--port", "/dev/null", "--model", "XY1"};
        QTest::newRow("odd baud rate") << QStringList{"autofind", "--baud", "1234"};
        QTest::newRow("ports with argument") << QStringList{"ports", "x"};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.status, 1);
        // Usage errors exit with 1 and print only to stderr, with the tool's prefix.
        QVERIFY(r.err.startsWith("dorvane-cli: "));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliLink)
#include "tst_clilink.moc"
