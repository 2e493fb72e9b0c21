// Decoding and rendering speed of raw result lines. Generates one million lines by repeating the
// corpus (every function family) and prints lines per second, and the ratio to merely splitting
// the same lines at ";" in the same run. CPU time of this process, so that a busy machine does
// not count.
//   bench_results [CORPUS]   (default: the results test corpus)
#include "core/results/DisplayLines.h"

#include <QFile>

#include <cstdio>
#include <ctime>

namespace {
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

class KeyTexts : public dv::ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QString::fromLatin1(key); }
};
} // namespace

int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : DV_RESULTS_CORPUS;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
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

    double start = cpuSeconds();
    qint64 fields = 0;
    for (const QString &l : lines)
        fields += l.split(u';').size();
    const double splitSeconds = cpuSeconds() - start;

    const KeyTexts texts;
    const dv::FixedTextWidth width;
    dv::ResultDocument doc(texts);
    dv::ResultNode node;
    qint64 shown = 0;
    start = cpuSeconds();
    for (const QString &l : lines) {
        node.displayLines.clear();
        dv::DecodeResultLine(doc, l, 2, &node);
        dv::BuildDisplayLines(doc, node, &width);
        shown += node.displayLines.size();
    }
    const double renderSeconds = cpuSeconds() - start;
    std::printf("%d raw lines (%lld fields), %lld display lines\n", n, fields, shown);
    std::printf("split only:      %.0f lines/s\n", n / splitSeconds);
    std::printf("decode + render: %.0f lines/s (%.1f times the split time)\n", n / renderSeconds, renderSeconds / splitSeconds);
    return 0;
}
