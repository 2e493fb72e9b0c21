#include "CliCommands.h"
#include "GraphCommands.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // Drawing charts takes widgets; they are drawn off any screen, so no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (dv::cli::needsWidgets(words)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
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
