#include "CliCommands.h"
#include "GraphCommands.h"
#include "ReportCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // Charts take widgets and reports take fonts; both are drawn off any screen, so no display
    // is needed. The other commands run without a GUI application.
    std::unique_ptr<QCoreApplication> app;
    const bool widgets = dv::cli::needsWidgets(words);
    if (widgets || dv::cli::isReportCommand(words)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (widgets)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app->arguments();
    args.removeFirst();
    const int status = dv::cli::run(args, out, err);
    out.flush();
    err.flush();
    return status;
}
