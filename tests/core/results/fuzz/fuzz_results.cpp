// Fuzz target for the results core: the first byte chooses what the rest of the input is fed
// to — a raw result line (decoded and rendered), a high-voltage record or an installation
// record; the second byte the protocol version and regional variant. Built by tests/fuzz (a
// corpus replay in the normal build, a libFuzzer program with -DDV_FUZZ=ON). The seeds in
// corpus/results are the lines of tests/data/results/corpus.txt led by the bytes 0 and 2, and
// the .bin records led by 1 or 2 and 0.
#include "core/results/DisplayLines.h"
#include "core/results/RecordConverters.h"

#include <QStringList>

namespace {
class KeyTexts : public dv::ResultTexts
{
public:
    QString text(const QByteArray &key) const override { return QString::fromLatin1(key); }
};
struct Quiet : dv::ConverterMessages
{
    void converterMessage(const QString &) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    static const KeyTexts texts;
    static const dv::FixedTextWidth width(20);
    static const char *const variants[] = {"", "AUS", "Aus", "QUENTAR", "NEWZELAND", "FERNOLD"};
    switch (data[0] % 3) {
    case 0: {
        const QStringList lines = QString::fromLatin1(body).split(u'\n');
        dv::renderResultLines(lines, data[1] % 4, QString::fromLatin1(variants[data[1] % 6]), texts, width);
        break;
    }
    case 1: {
        Quiet q;
        const dv::ConvertedRecord r = dv::ConvertHVRecord(body, &q);
        if (r.ok)
            dv::renderResultLines({r.line}, 0, QString(), texts, width);
        break;
    }
    default: {
        const dv::ConvertedRecord r = dv::ConvertInstallRecord(body, data[1] & 1 ? "24" : "20");
        if (r.ok)
            dv::renderResultLines({r.line}, 0, QString(), texts, width);
        break;
    }
    }
    return 0;
}
