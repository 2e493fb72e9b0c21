// dorvane-pdf "…/ExportForPDFPrint.txt": writes "ExportForPDFPrint.pdf" beside the description.
#include "PdfConverter.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // A converter never shows a window: it needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args[1] == u"--help") {
        std::fputs("Usage: dorvane-pdf DESCRIPTION.txt\n"
                   "Writes the report described by DESCRIPTION.txt (\"ExportForPDFPrint.txt\") as a PDF of\n"
                   "the same name beside it. Exit status: 0 written, 1 wrong usage, 2 description not\n"
                   "readable, 3 PDF not written.\n",
                   args.size() == 2 ? stdout : stderr);
        return args.size() == 2 ? 0 : 1;
    }
    QString message;
    const int status = dv::convertPdfDescription(args[1], &message);
    if (!message.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return status;
}
