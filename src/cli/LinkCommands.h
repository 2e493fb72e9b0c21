#pragma once
// The instrument commands of dorvane-cli: the port list, the identification of the instrument on
// one port, and Auto Find. They run the program's own link on the real serial line, with a
// console in place of the windows: no message boxes, messages go to err as one line each.
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace dv {
class TextLookup;
struct InstrumentData;
}

namespace dv::cli {

// The texts of the link: the lookup the link's own messages come from, and the text of a key
// with the tool's built-in fallback when the language file lacks it.
struct LinkTexts
{
    const TextLookup *lookup = nullptr;
    std::function<QString(const char *)> text;
};

// One "Field: value" line per identification field, then the model key and firmware variant.
void printInstrument(const InstrumentData &data, const QString &key, QTextStream &out);

int ports(const QStringList &args, QTextStream &out, QTextStream &err);
int identify(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err);
int autofind(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err);

// Exit statuses of download.
enum DownloadStatus {
    DownloadComplete = 0,   // every stored result arrived and was written
    DownloadUsage = 1,
    DownloadFailed = 2,     // nothing written: no answer, wrong instrument, the file could not be written
    DownloadDropped = 3,    // written, but corrupted records were dropped
    DownloadIncomplete = 4, // written, but the transfer ended early (time-out, hang-up): what arrived
    DownloadEmpty = 5       // the instrument holds no results; nothing written
};
int download(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err);

} // namespace dv::cli
