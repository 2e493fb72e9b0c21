#pragma once
// Every visible text of the program is looked up by key in the language file of the language in
// use. The file may be edited or removed while the program runs; the next lookup shows that.
// Instead of reading the file for each of the thousands of lookups a start makes, the parsed file
// is kept and read again only when its identity, size or modification time changed.
#include "core/text/FileStamp.h"
#include "core/text/IniFile.h"

#include <QHash>
#include <QString>

namespace dv {

class TextLookup
{
public:
    static constexpr const char *kMissing = "**";
    static constexpr const char *kSection = "Language";

    TextLookup() = default;
    explicit TextLookup(QString languageFilePath) : m_path(std::move(languageFilePath)) {}

    void setLanguageFile(const QString &path);
    QString languageFile() const { return m_path; }
    bool languageFileExists() const;

    // The raw bytes stored for a key with each 0xA7 byte turned into a line feed, or "**".
    QByteArray lookupBytes(const QByteArray &key) const;
    // The same text decoded from Windows-1252 for display.
    QString lookup(const QByteArray &key) const;
    QString lookup(const char *key) const { return lookup(QByteArray(key)); }

    // How often the file was actually parsed (for tests and benchmarks).
    int loadCount() const { return m_loads; }

private:
    void refresh() const;

    QString m_path;
    mutable FileStamp m_stamp;
    mutable bool m_loaded = false;
    mutable QHash<QByteArray, QByteArray> m_texts; // key in lower case -> text with line feeds
    mutable int m_loads = 0;
};

} // namespace dv
