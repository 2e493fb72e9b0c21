// dorvane-cli as a script uses it: outputs that are not regular files (standard output, devices,
// FIFOs, symbolic links), failed writes to standard output, nothing printed for a document that
// cannot be read, Ctrl+C during a download, the converter dorvane-pdf, the language of the
// messages and reports, the size cap of graphs and no platform noise on stderr.
#include "CliRun.h"
#include "SimulatorProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Drives dorvane-cli and dorvane-pdf as child processes, the way a shell script would, and checks
// exit statuses, standard output and standard error. Most tests build their command with
// writing(), which gives one command line for each way the program writes an output file. They run
// it through cli() or run(), which wait in finish() and collect status, signal and both streams
// into a Run. Output targets are made in a QTemporaryDir for each test: symbolic links, FIFOs with
// a cat reader, a device node, or standard output itself, sometimes redirected by /bin/sh. Other
// tests change the environment first, such as the settings file, LC_ALL or the archive folder.
QString plant()
{
    return dvtest::testData(QStringLiteral("reports/plant.TSR"));
}

// dorvane-pdf is expected in the same folder as the dorvane-cli binary named by DV_CLI.
QString pdfTool()
{
    return QFileInfo(QStringLiteral(DV_CLI)).dir().filePath(QStringLiteral("dorvane-pdf"));
}

// Outcome of one child process; status stays -1 unless it exited normally, so a test comparing
// status with 0 also fails on a crash or a timeout.
struct Run
{
    int status = -1; // -1: ended by a signal or still running after two minutes
    int signal = 0;  // the signal that ended it
    QByteArray out;
    QString err;
};

// Waits up to two minutes; a child still running then is killed and reaped, and the returned Run
// keeps status -1 and empty streams. After a crash the signal is read from exitCode, which the
// interrupt test compares with the signal it sent.
Run finish(QProcess &p)
{
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    else
        r.signal = p.exitCode();
    // Both streams are read only after the child has ended, from what QProcess buffered.
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    return finish(p);
}

// The environment defaults to the test's own; callers pass a changed copy to set or remove
// variables.
Run cli(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return run(QStringLiteral(DV_CLI), args, env);
}

// A command that writes to OUT, for each way of writing an output file.
QStringList writing(const QString &command, const QString &out)
{
    // Commands are matched by the exact texts used in commands_data.
    if (command == u"convert")
        return {"convert", plant(), out};
    if (command == u"import-log")
        return {"import-log", dvtest::testData(QStringLiteral("document/sample.PTS")), "-o", out};
    if (command == u"export")
        return {"export", plant(), "--format", "csv", "-o", out};
    // The description gets English and a fixed date, as in the reports test.
    if (command == u"report description")
        return {"--language", "en", "report", "description", plant(), "--date", "2026-12-13", "-o", out};
    // Any other command text, here report structure, writes the structure PDF.
    return {"report", "structure", plant(), "-o", out};
}

bool isFifo(const QString &path)
{
    // lstat, not stat, so a symbolic link at the path is not followed and only a real FIFO there
    // counts.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

class TestCliScripting : public QObject
{
    Q_OBJECT
private slots:
    // Shared rows: each command with the bytes its output begins with, and the tests below reuse
    // them as their data function.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("start"); // how the output begins
        QTest::newRow("convert") << "convert" << QByteArray("Version: 7");
        QTest::newRow("import-log") << "import-log" << QByteArray("Version: 7");
        QTest::newRow("export") << "export" << QByteArray("Item,No,");
        QTest::newRow("report description") << "report description" << QByteArray("Title_caption: ");
        QTest::newRow("report structure") << "report structure" << QByteArray("%PDF-");
    }

    // A symbolic link is followed: its target is replaced, the link stays a link.
    void symbolicLinkIsFollowed_data() { commands_data(); }
    void symbolicLinkIsFollowed()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("real.out"));
        const QString link = dir.filePath(QStringLiteral("link.out"));
        QVERIFY(dvtest::writeFile(target, "old"));
        // The link target is the relative name real.out, so it resolves inside the temporary
        // folder; the target first holds old, so the check below shows it was overwritten.
        QVERIFY(QFile::link(QStringLiteral("real.out"), link));
        const Run r = cli(writing(command, link));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // If the file were replaced by a new regular file, this check would fail; the write must
        // go through the link to its target.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(dvtest::readAll(target).startsWith(start));
    }

    // "-o -" and /dev/fd/1 write to standard output; nothing is created.
    void standardOutput_data() { commands_data(); }
    void standardOutput()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, start);
        // Both names for standard output are tried for each row, each in a fresh, empty working
        // folder.
        for (const QString &name : {QStringLiteral("-"), QStringLiteral("/dev/fd/1")}) {
            QTemporaryDir dir;
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral(DV_CLI), writing(command, name));
            const Run r = finish(p);
            QVERIFY2(r.status == 0, qPrintable(name + u' ' + r.err));
            QVERIFY2(r.out.startsWith(start), qPrintable(name));
            // The working folder must still be empty, so neither name was taken as a file to
            // create.
            QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        }
    }

    // A FIFO is written into, not replaced: the reader at its other end gets the output.
    void fifoIsWrittenInto_data() { commands_data(); }
    void fifoIsWrittenInto()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        // mkfifo must succeed before the reader starts; 0600 limits the FIFO to the test user.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess reader;
        // cat opens the FIFO for reading, waits for a writer, copies what arrives to its stdout
        // and ends once the writer closes.
        reader.start(QStringLiteral("cat"), {fifo});
        QVERIFY(reader.waitForStarted());
        const Run r = cli(writing(command, fifo));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const Run got = finish(reader);
        QCOMPARE(got.status, 0);
        QVERIFY(got.out.startsWith(start));
        // The FIFO must still be a FIFO afterwards, not replaced by a regular file.
        QVERIFY(isFifo(fifo));
    }

    // A device is written into and a failed write is reported: a full device (a node of
    // /dev/full's kind made for the test, so the machine's own is never at stake).
    void fullDevice_data() { commands_data(); }
    void fullDevice()
    {
        QFETCH(QString, command);
        // Making a character device node needs root, so rows are skipped for other users.
        if (::geteuid() != 0)
            QSKIP("making a device node needs root");
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("full"));
        QCOMPARE(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
        const Run r = cli(writing(command, full));
        // A failed write ends with status 3; stderr must contain full, and the node must still be
        // a character device afterwards.
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains(QStringLiteral("full")), qPrintable(r.err));
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(full).constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }

    // Output that never arrives is a failure (3), as for git and curl.
    void standardOutputErrors_data()
    {
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("dump to a full disk") << ">/dev/full" << QStringList{"dump", plant()};
        QTest::newRow("info to a closed output") << ">&-" << QStringList{"info", plant()};
        QTest::newRow("export -o - to a full disk") << ">/dev/full" << QStringList{"export", plant(), "-o", "-"};
        QTest::newRow("graph-table to a closed output")
            << ">&-" << QStringList{"graph-table", dvtest::testData("graphs/graphs.TSR"), "--item", "OBJECT1/Insulation"};
    }
    void standardOutputErrors()
    {
        QFETCH(QString, redirect);
        QFETCH(QStringList, args);
        // sh applies the redirection and then execs its arguments, so $@ is DV_CLI followed by
        // args; >&- closes stdout entirely, and with >/dev/full every write fails.
        const Run r = run(QStringLiteral("/bin/sh"), QStringList{"-c", QStringLiteral("exec \"$@\" ") + redirect, "sh", DV_CLI} + args);
        QCOMPARE(r.status, 3);
        // Every row expects exit 3 and a message naming standard output.
        QVERIFY2(r.err.contains(QStringLiteral("standard output")), qPrintable(r.err));
    }

    // A document that cannot be read gets its message and nothing on stdout.
    void infoPrintsNothingOnFailure_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty name: the file is missing
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        // The explicit length 18 keeps the embedded zero bytes, which would otherwise end the
        // literal.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe garbage \x89PNG", 18);
    }
    void infoPrintsNothingOnFailure()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("doc.TSR"));
        // isNull, not isEmpty, tells the missing row from the empty one: QByteArray() is null,
        // while QByteArray("") is empty but not null.
        if (!content.isNull())
            QVERIFY(dvtest::writeFile(file, content));
        const Run r = cli({"info", file});
        // All three cases exit 2, print nothing on stdout and write exactly one line on stderr
        // that names the file.
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY(r.err.contains(file));
        QCOMPARE(r.err.count(u'\n'), 1);
    }

    // Ctrl+C or SIGTERM during a download act as Cancel: what arrived is written and archived,
    // then the program ends as interrupted.
    void interruptedDownloadKeepsWhatArrived_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void interruptedDownloadKeepsWhatArrived()
    {
        QFETCH(int, signal);
        // A slow 9600 baud link and a large memory keep the download running long enough for the
        // signal to arrive while records come in.
        dvtest::Simulator sim({"--model", "NV310", "--memory", "bulk:3000", "--baud", "9600"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("archive"));
        const QString output = dir.filePath(QStringLiteral("house.TSR"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The archive goes into the temporary folder, so the count below sees only this run's
        // file.
        env.insert(QStringLiteral("DORVANE_ARCHIVE_DIR"), archive);
        QProcess p;
        p.setProcessEnvironment(env);
        // stderr is the read channel, so waitForReadyRead wakes on the progress lines the CLI
        // writes there.
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(DV_CLI), {"download", "--port", sim.path(), "--baud", "9600", "--model", "NV310", "-o", output});
        QByteArray err;
        // Interrupt once records are arriving.
        while (!err.contains("record ") && p.waitForReadyRead(20000))
            err += p.readAllStandardError();
        // If no record line appeared within the 20-second waits, the test fails here before any
        // signal is sent.
        QVERIFY2(err.contains("record "), err.constData());
        ::kill(pid_t(p.processId()), signal);
        const Run r = finish(p);
        // The process must end by the very signal sent, not with an exit status.
        QCOMPARE(r.signal, signal);
        // Progress read before the signal and stderr collected after it are joined, since the
        // interrupted note may be in either part.
        const QString said = QString::fromUtf8(err) + r.err;
        QVERIFY2(said.contains(QStringLiteral("interrupted")), qPrintable(said));
        const QByteArray document = dvtest::readAll(output);
        QVERIFY(document.startsWith("Version: 7"));
        QVERIFY(document.contains("FP_String"));
        // Exactly one archive file exists for the partial download.
        QCOMPARE(QDir(archive).entryList(QDir::Files).size(), 1);
    }

    void pdfConverter_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        // The explicit length 28 keeps the embedded zero byte.
        QTest::newRow("random bytes") << QByteArray("\x93\x11\x00\xfa\x7f\x80 not a description \xc3", 28) << 2;
        QTest::newRow("other text") << QByteArray("Hello\nworld\n") << 2;
        QTest::newRow("description") << QByteArray("Title_caption: TEST\r\nFooter_value: f\r\n===\r\nNo.\tResults\r\n1\tZ 0.3") << 0;
        // An empty file is converted as a description without results, unlike other text, which
        // fails with 2.
        QTest::newRow("empty (a table without results)") << QByteArray("") << 0;
    }
    void pdfConverter()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString desc = dir.filePath(QStringLiteral("desc.txt"));
        QVERIFY(dvtest::writeFile(desc, content));
        const Run r = run(pdfTool(), {desc});
        QCOMPARE(r.status, status);
        const QString pdf = dir.filePath(QStringLiteral("desc.pdf"));
        if (status == 0) {
            // On success the converter prints the PDF's path, the input's name with .pdf for .txt,
            // and a newline.
            QCOMPARE(r.out, QFile::encodeName(pdf) + '\n');
            QVERIFY(dvtest::readAll(pdf).startsWith("%PDF-"));
        } else {
            QVERIFY(r.out.isEmpty());
            QVERIFY2(r.err.startsWith(QStringLiteral("dorvane-pdf: ") + desc), qPrintable(r.err));
        }
        // Two files on success (description and PDF), one on failure, so a failed run leaves no
        // PDF behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), status == 0 ? 2 : 1);
    }
    void pdfConverterRefusesDevices()
    {
        // A device given as the description fails with 2, although an empty regular file is
        // accepted.
        const Run r = run(pdfTool(), {QStringLiteral("/dev/null")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
    }

    void versions()
    {
        // --version prints the name and DV_VERSION on stdout, whether alone or after a command
        // name.
        QCOMPARE(cli({"--version"}).out, QByteArray("dorvane-cli " DV_VERSION "\n"));
        QCOMPARE(cli({"info", "--version"}).out, QByteArray("dorvane-cli " DV_VERSION "\n"));
        QCOMPARE(run(pdfTool(), {"--version"}).out, QByteArray("dorvane-pdf " DV_VERSION "\n"));
    }

    // Global options stand before or after the command; a language that does not exist is an
    // error, not English.
    void globalOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // in stderr
        // Global options still count after the command and its file, as with --language here and
        // --no-decode below.
        QTest::newRow("--language after the command")
            << QStringList{"report", "description", plant(), "--language", "de", "--date", "2026-12-13", "-o", "-"} << 0 << "";
        QTest::newRow("--no-decode after the file") << QStringList{"info", plant(), "--no-decode"} << 0 << "";
        // A language name that is not known, or a language file that does not exist, ends with 1
        // and names it on stderr instead of falling back.
        QTest::newRow("unknown language") << QStringList{"--language", "fr", "info", plant()} << 1 << "fr";
        QTest::newRow("missing language file")
            << QStringList{"info", plant(), "--language", "/no/such/Klingon.ini"} << 1 << "/no/such/Klingon.ini";
        QTest::newRow("unknown option before the command") << QStringList{"--bogus", "info", plant()} << 1 << "unknown option --bogus";
        QTest::newRow("help COMMAND") << QStringList{"help", "info"} << 0 << "";
        QTest::newRow("unknown option of dump") << QStringList{"dump", "--bogus", plant()} << 1 << "unknown option --bogus";
        QTest::newRow("unknown option of info") << QStringList{"info", plant(), "--bogus"} << 1 << "unknown option --bogus";
        QTest::newRow("unknown option of convert") << QStringList{"convert", "-x", plant(), "out.TSR"} << 1 << "unknown option -x";
    }
    void globalOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        const Run r = cli(args);
        QCOMPARE(r.status, status);
        if (!said.isEmpty())
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // For help COMMAND, that command's usage goes to stdout.
        if (args.first() == u"help")
            QVERIFY(r.out.startsWith("Usage: dorvane-cli info"));
    }

    // A failure is one short line: the file, then the reason (the system's where there is one),
    // in the language asked for.
    void shortMessages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line"); // {dir} is the temporary folder
        // The system's reason is expected in English even in the German rows, because
        // shortMessages sets LC_ALL=C.
        QTest::newRow("missing document")
            << QStringList{"info", "{dir}/none.TSR"} << 2 << "dorvane-cli: {dir}/none.TSR: cannot be read: No such file or directory\n";
        QTest::newRow("missing document, German")
            << QStringList{"--language", "de", "info", "{dir}/none.TSR"} << 2
            << "dorvane-cli: {dir}/none.TSR: kann nicht gelesen werden: No such file or directory\n";
        // Only the start of the write message is fixed; the system's reason that follows is not
        // compared.
        QTest::newRow("unwritable output")
            << QStringList{"convert", plant(), "{dir}/no/out.TSR"} << 3 << "dorvane-cli: {dir}/no/out.TSR: not written: ";
        QTest::newRow("unwritable output, German")
            << QStringList{"convert", plant(), "{dir}/no/out.TSR", "--language", "de"} << 3
            << "dorvane-cli: {dir}/no/out.TSR: nicht geschrieben: ";
    }
    void shortMessages()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, line);
        QTemporaryDir dir;
        // The placeholder is replaced with the real temporary path in both the arguments and the
        // expected line.
        args.replaceInStrings(QStringLiteral("{dir}"), dir.path());
        line.replace(QStringLiteral("{dir}"), dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL=C keeps the system's error strings in English, so only --language changes the
        // program's own words.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        const Run r = cli(args, env);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.startsWith(line), qPrintable(r.err));
        // One newline and fewer than 160 characters: the message must be a single short line.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.size() < 160, qPrintable(r.err));
    }

    // A file whose name is not valid UTF-8 (a Latin-1 "Prüfung") is read and written under
    // that name.
    void namesInTheSystemsEncoding()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        // The names are built as raw bytes, not through QString, so they reach the file system
        // unchanged.
        const QByteArray latin1 = folder + "/Pr\xfc" "fung.TSR";
        const QByteArray copy = folder + "/Kopie \xe4.TSR";
        QFile::copy(plant(), dir.filePath(QStringLiteral("plain.TSR")));
        // The plant is copied under a plain name, then renamed with ::rename so the raw byte name
        // is used as it stands.
        QCOMPARE(::rename(QFile::encodeName(dir.filePath(QStringLiteral("plain.TSR"))).constData(), latin1.constData()), 0);
        // open with O_CREAT makes an empty file under the second raw name, and close must return
        // 0.
        QCOMPARE(::close(::open(copy.constData(), O_CREAT | O_WRONLY, 0644)), 0);
        // The names go to the program as bytes, as a shell passes them.
        const Run info = run(QStringLiteral("/bin/sh"), {"-c", QStringLiteral("exec \"$0\" info \"$(printf '%s/Pr\\374fung.TSR' \"$1\")\""), DV_CLI, dir.path()});
        // Inside sh, $0 is DV_CLI and $1 the folder, and printf's octal escapes produce the name
        // bytes, so the CLI gets them in argv just as from a shell.
        QVERIFY2(info.status == 0, qPrintable(info.err));
        QVERIFY(info.out.startsWith("Version: 7\n"));
        const Run convert = run(QStringLiteral("/bin/sh"),
            {"-c", QStringLiteral("exec \"$0\" convert \"$(printf '%s/Pr\\374fung.TSR' \"$1\")\" \"$(printf '%s/Kopie \\344.TSR' \"$1\")\""), DV_CLI, dir.path()});
        QVERIFY2(convert.status == 0, qPrintable(convert.err));
        QFile written;
        // The written copy is opened by its raw name with ::open and then wrapped in a QFile,
        // which closes the descriptor.
        const int fd = ::open(copy.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QVERIFY(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QVERIFY(written.readAll().startsWith("Version: 7"));
    }

    // Without --language, reports come in the language the program is set to.
    void reportsInTheProgramsLanguage()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.conf"));
        // The settings file names the program's language; it reaches the program through
        // DORVANE_SETTINGS, or through --settings in the third run.
        QVERIFY(dvtest::writeFile(settings, "[General]\nLanguage=DEUTSCH\nLangIndex=1\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVANE_SETTINGS"), settings);
        const QStringList args{"report", "description", plant(), "--date", "2026-12-13", "-o", "-"};
        const Run german = cli(args, env);
        const Run english = cli(QStringList{"--language", "en"} + args, env);
        const Run settingsOption = cli(args + QStringList{"--settings", settings});
        QCOMPARE(german.status, 0);
        QCOMPARE(english.status, 0);
        // The run without --language must follow the settings: it differs from the English run and
        // matches both the --settings run and an explicit --language de.
        QVERIFY(german.out != english.out);
        QCOMPARE(settingsOption.out, german.out);
        QCOMPARE(cli(QStringList{"--language", "de"} + args).out, german.out);
    }

    // A picture beyond the pixel cap is refused at once instead of taking gigabytes.
    void graphPixelCap()
    {
        QTemporaryDir dir;
        // 10000x10000 alone is 100 million pixels, above the 40 million in the message, so the run
        // must stop with status 1 and leave no file.
        const Run r = cli({"graph", dvtest::testData("graphs/graphs.TSR"), "--item", "OBJECT1/Insulation", "--size",
                           "10000x10000", "--scale", "4", "-o", dir.filePath("big.png")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("40 million")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(dir.filePath("big.png")));
    }

    // Under cron or as root there is no XDG_RUNTIME_DIR: nothing of Qt's on stderr.
    void noPlatformNoise()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these three variables removed the run looks like one under cron, and any warning
        // the platform layer prints would fail the empty-stderr checks.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        // Both a PDF report and a PNG graph must finish with nothing on stderr.
        const Run report = cli({"report", "structure", plant(), "-o", dir.filePath("s.pdf")}, env);
        QCOMPARE(report.status, 0);
        QCOMPARE(report.err, QString());
        const Run graph = cli({"graph", dvtest::testData("graphs/graphs.TSR"), "--item", "OBJECT1/Insulation", "-o",
                               dir.filePath("g.png")}, env);
        QCOMPARE(graph.status, 0);
        QCOMPARE(graph.err, QString());
    }
};

QTEST_MAIN(TestCliScripting)
#include "tst_cliscripting.moc"
