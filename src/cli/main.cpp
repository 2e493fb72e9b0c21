#include "CliCommands.h"
#include "CliOutput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's own warnings (a missing XDG_RUNTIME_DIR under cron, font and platform notes) are no
// business of a script reading stderr; the tool says what went wrong in its own lines. Only
// Qt's critical and fatal messages get through.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "dorvane-cli: %s\n", message.toLocal8Bit().constData());
}

// Qt keeps file names as Unicode and hands them to the system as UTF-8, so a file whose name is
// not valid UTF-8 (e.g. a Latin-1 name from an old archive) cannot be reached under its own name.
// Such an argument that names an existing file is replaced by a symbolic link to it in a private
// folder, under its name with the unreadable bytes shown as "\uFFFD"; everything else stays.
class UnreadableNames
{
public:
    void reach(int argc, char **argv, QStringList &args)
    {
        qsizetype at = 0; // Qt may have taken options of its own out of args
        for (int i = 1; i < argc; ++i) {
            const QByteArray raw(argv[i]);
            const qsizetype index = args.indexOf(QString::fromLocal8Bit(raw), at);
            if (index < 0)
                continue;
            at = index + 1;
            struct stat st;
            if (isValidUtf8(raw) || ::stat(raw.constData(), &st) != 0)
                continue;
            if (!m_dir && !(m_dir = std::make_unique<QTemporaryDir>())->isValid())
                return;
            QByteArray target = raw;
            if (!raw.startsWith('/'))
                target = QFile::encodeName(QDir::currentPath()) + '/' + raw;
            const QString link = QDir(m_dir->path()).filePath(QStringLiteral("%1/%2").arg(i).arg(
                QString::fromLocal8Bit(raw.mid(raw.lastIndexOf('/') + 1))));
            QDir().mkpath(QFileInfo(link).path());
            if (::symlink(target.constData(), QFile::encodeName(link).constData()) == 0)
                args[index] = link;
        }
    }

private:
    static bool isValidUtf8(const QByteArray &bytes)
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(bytes));
        return !utf8.hasError();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

int main(int argc, char **argv)
{
    dv::cli::guardStandardOutput();
    qInstallMessageHandler(quietQtMessages);
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // Charts take widgets and reports take fonts; both are drawn off any screen, so no display
    // is needed. The other commands run without a GUI application.
    std::unique_ptr<QCoreApplication> app;
    const dv::cli::Drawing drawing = dv::cli::drawingOf(words);
    const bool widgets = drawing == dv::cli::Drawing::Widgets;
    if (drawing != dv::cli::Drawing::Nothing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (widgets)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationVersion(QStringLiteral(DV_VERSION));
    QTextStream out(&dv::cli::stdoutDevice());
    QTextStream err(stderr);
    QStringList args = app->arguments();
    args.removeFirst();
    UnreadableNames unreadable;
    unreadable.reach(argc, argv, args);
    int status = dv::cli::run(args, out, err);
    out.flush();
    // Output that did not arrive is a failure, whatever the command thought (exit 3).
    const QString lost = dv::cli::stdoutError();
    if (!lost.isEmpty()) {
        err << "dorvane-cli: standard output: " << lost << "\n";
        if (status == dv::cli::Ok)
            status = dv::cli::CannotWrite;
    }
    err.flush();
    return status;
}
