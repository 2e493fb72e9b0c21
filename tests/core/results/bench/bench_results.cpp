// Decoding and rendering speed of raw result lines. Generates one million lines by repeating the
// corpus (every function family) and prints lines per second, and the ratio to merely splitting
// the same lines at ";" in the same run. Built by hand, not by the project build:
//
//   g++ -std=c++20 -O2 -fPIC -I src/core $(pkg-config --cflags Qt6Core) \
//     tests/core/results/bench/bench_results.cpp BUILD/src/libdvcore_results.a BUILD/src/libdvcore_base.a \
//     $(pkg-config --libs Qt6Core) -o bench_results
//   ./bench_results tests/data/results/corpus.txt
#include "results/DisplayLines.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {
class KeyTexts : public dv::ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QString::fromLatin1(key); }
};
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_results CORPUS\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList corpus;
    for (const QByteArray &l : file.readAll().split('\n'))
        if (!l.isEmpty())
            corpus << QString::fromLatin1(l);
    const int n = 1000000;
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << corpus[i % corpus.size()];

    QElapsedTimer timer;
    timer.start();
    qint64 fields = 0;
    for (const QString &l : lines)
        fields += l.split(u';').size();
    const double splitSeconds = timer.nsecsElapsed() / 1e9;

    const KeyTexts texts;
    const dv::FixedTextWidth width;
    dv::ResultDocument doc(texts);
    dv::ResultNode node;
    qint64 shown = 0;
    timer.restart();
    for (const QString &l : lines) {
        node.displayLines.clear();
        dv::DecodeResultLine(doc, l, 2, &node);
        dv::BuildDisplayLines(doc, node, &width);
        shown += node.displayLines.size();
    }
    const double renderSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d raw lines (%lld fields), %lld display lines\n", n, fields, shown);
    std::printf("split only:      %.0f lines/s\n", n / splitSeconds);
    std::printf("decode + render: %.0f lines/s (%.1f times the split time)\n", n / renderSeconds, renderSeconds / splitSeconds);
    return 0;
}
