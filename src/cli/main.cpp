#include "CliCommands.h"
#include "CliOutput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Qt's own warnings (a missing XDG_RUNTIME_DIR under cron, font and platform notes) are no
// business of a script reading stderr; the tool says what went wrong in its own lines. Only
// Qt's critical and fatal messages get through.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "dorvane-cli: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    dv::cli::guardStandardOutput();
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qInstallMessageHandler(quietQtMessages);
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // Charts take widgets and reports take fonts; both are drawn off any screen, so no display
    // is needed. The other commands run without a GUI application.
    std::unique_ptr<QCoreApplication> app;
    const QString command = dv::cli::parseGlobalOptions(words).command;
    const bool widgets = command == u"graph";
    if (widgets || command == u"report") {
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
