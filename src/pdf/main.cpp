// dorvane-pdf "…/ExportForPDFPrint.txt": writes "ExportForPDFPrint.pdf" beside the description.
#include "PdfConverter.h"

#include <QFile>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: dorvane-pdf DESCRIPTION.txt\n"
    "Writes the report described by DESCRIPTION.txt (\"ExportForPDFPrint.txt\") as a PDF of the\n"
    "same name beside it (DESCRIPTION.pdf) and prints the PDF's path. Exit status: 0 written,\n"
    "1 wrong usage, 2 description not readable (or not a report description), 3 PDF not written.\n";

// Qt's own notes (a missing XDG_RUNTIME_DIR, fonts) are not the converter's messages; only its
// critical and fatal ones get through.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "dorvane-pdf: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Usage and version need no fonts: answered before the application starts.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dorvane-pdf %s\n", DV_VERSION);
        return 0;
    }
    const bool endOfOptions = argc == 3 && std::strcmp(argv[1], "--") == 0;
    if (!(argc == 2 && argv[1][0] != '-') && !endOfOptions) {
        if (argc >= 2 && argv[1][0] == '-' && std::strcmp(argv[1], "--") != 0)
            std::fprintf(stderr, "dorvane-pdf: unknown option %s\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 1;
    }
    qInstallMessageHandler(quietQtMessages);
    // A converter never shows a window: it needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The name as the system gave it, also when it is not valid UTF-8.
    const QString description = QFile::decodeName(argv[argc - 1]);
    QString message;
    const int status = dv::convertPdfDescription(description, &message);
    if (status != 0) {
        std::fprintf(stderr, "dorvane-pdf: %s\n", message.toLocal8Bit().constData());
        return status;
    }
    const QByteArray path = QFile::encodeName(dv::pdfPathFor(description)) + '\n';
    if (std::fwrite(path.constData(), 1, size_t(path.size()), stdout) != size_t(path.size()) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "dorvane-pdf: standard output: %s\n", std::strerror(errno));
        return 3;
    }
    return 0;
}
