/*
 * Parses the language file lazily: each lookup first calls refresh, which parses again only when
 * the file's stamp differs from the last parse or setLanguageFile has reset the loaded flag.
 */
#include "TextLookup.h"

#include "core/text/CodePage.h"

namespace dv {

void TextLookup::setLanguageFile(const QString &path)
{
    m_path = path;
    // Clearing the flag forces the next lookup to parse, even when the new file's stamp equals the
    // old one.
    m_loaded = false;
    m_texts.clear();
}

bool TextLookup::languageFileExists() const { return FileStamp::of(m_path).exists; }

void TextLookup::refresh() const
{
    const FileStamp now = FileStamp::of(m_path);
    if (m_loaded && now == m_stamp)
        return;
    m_stamp = now;
    m_loaded = true;
    m_texts.clear();
    // A missing file still counts as loaded with no texts, so every key yields "**" until the
    // stamp changes.
    if (!now.exists)
        return;
    IniFile ini;
    // A file that fails to parse leaves the table empty and is not counted, and m_stamp already
    // holds its stamp, so it is not tried again until it changes.
    if (!ini.load(m_path))
        return;
    ++m_loads;
    if (const IniFile::Section *s = ini.section(kSection)) {
        for (const IniFile::Entry &e : s->entries) {
            if (!e.isEntry)
                continue;
            // Keys are lower-cased here and in lookupBytes, so a lookup ignores the letter case of
            // the key.
            const QByteArray k = e.key.toLower();
            if (m_texts.contains(k)) // the first of duplicate keys wins
                continue;
            QByteArray text = e.value;
            text.replace('\xA7', '\n');
            m_texts.insert(k, text);
        }
    }
}

QByteArray TextLookup::lookupBytes(const QByteArray &key) const
{
    refresh();
    const auto it = m_texts.constFind(key.toLower());
    return it == m_texts.cend() ? QByteArray(kMissing) : *it;
}

QString TextLookup::lookup(const QByteArray &key) const { return fromCp1252(lookupBytes(key)); }

} // namespace dv
