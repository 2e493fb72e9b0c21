// How much the text lookup saves by keeping the parsed language file: a start looks up thousands
// of keys (every caption, hint and the 601 rows of the text-code table). Prints the time per
// lookup with the kept file and when the file is read anew for every lookup, and their ratio.
//   bench_textlookup [LANGUAGE_FILE]
#include "core/i18n/TextLookup.h"
#include "core/text/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DV_BIN_DIR "/English.ini");
    QList<QByteArray> keys;
    for (int n = 0; n <= 600; ++n)
        keys << "text" + QByteArray::number(n);
    keys << "btnOK_8" << "mmFileOpen_15" << "msgWriteError_35" << "no_such_key_1";

    dv::TextLookup kept(file);
    if (!kept.languageFileExists()) {
        std::fprintf(stderr, "no language file at %s\n", qPrintable(file));
        return 1;
    }
    const int rounds = 20;
    QElapsedTimer t;
    t.start();
    qsizetype sink = 0;
    for (int r = 0; r < rounds; ++r)
        for (const QByteArray &k : keys)
            sink += kept.lookup(k).size();
    const double keptNs = double(t.nsecsElapsed()) / (rounds * keys.size());

    // The same lookups reading and parsing the file each time.
    t.restart();
    for (const QByteArray &k : keys) {
        dv::IniFile ini;
        ini.load(file);
        sink += ini.value("Language", k, "**").size();
    }
    const double rereadNs = double(t.nsecsElapsed()) / keys.size();

    std::printf("lookups per round: %lld, file parsed %d time(s)\n", static_cast<long long>(keys.size()), kept.loadCount());
    std::printf("kept file:    %10.0f ns per lookup\n", keptNs);
    std::printf("read anew:    %10.0f ns per lookup\n", rereadNs);
    std::printf("ratio:        %10.1f x faster with the kept file (checksum %lld)\n", rereadNs / keptNs, static_cast<long long>(sink));
    return 0;
}
