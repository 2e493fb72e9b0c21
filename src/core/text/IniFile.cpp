/*
 * Parses INI bytes into a preamble and an ordered list of sections, each holding every line as an
 * Entry, so that serialize can write untouched lines back from their raw text. Look-ups scan
 * sections and entries in order with case-insensitive name comparison, so the first matching
 * section and the first matching key win. Edits clear an entry's raw text, which makes serialize
 * rebuild it as "key=value"; sections added in code have no header and get "[name]" built from the
 * name. The line end found in the input is used for every line written.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace dv {
namespace {
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The form under which sameName() names are equal, for sets of names seen.
QByteArray foldedName(const QByteArray &name)
{
    // Only A to Z are lowered, so bytes above 0x7F stay as they are in the sets of names seen.
    QByteArray out = name;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}
} // namespace

bool IniFile::load(const QString &path)
{
    m_sections.clear();
    // Cleared before the open, so a failed load leaves an empty file rather than the previous
    // contents.
    m_preamble.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    parse(f.readAll());
    return true;
}

void IniFile::parse(const QByteArray &bytes)
{
    m_sections.clear();
    m_preamble.clear();
    const qsizetype firstLf = bytes.indexOf('\n');
    // For "a\r\nb", firstLf is 2 and byte 1 is CR, giving CR LF; "a\nb" gives LF. Input with no LF
    // at all also gives CR LF, while input starting with LF (firstLf 0) gives LF.
    m_eol = (firstLf > 0 && bytes[firstLf - 1] == '\r') || firstLf < 0 ? "\r\n" : "\n";
    qsizetype current = -1;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        // With no LF left, the line runs to the end of the bytes. Setting pos to end + 1 then
        // passes the size and ends the loop, so a final LF adds no extra empty line.
        QByteArray line = bytes.mid(pos, end - pos);
        pos = end + 1;
        // Every CR before the line end goes: a stray one would otherwise be eaten at the next
        // read of the written file (which ends lines in CR LF or LF only), so a save and a
        // read would not give back what was read.
        while (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            // The name is the text between '[' and the first ']', trimmed: "[ x ]" gives "x".
            // Without a ']', the rest of the line is used, so "[abc" gives "abc".
            const QByteArray name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // The header keeps the whole line, including leading spaces and any text after ']', so
            // serialize writes it back unchanged.
            m_sections.append(Section{name, line, {}});
            current = m_sections.size() - 1;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // A ';' line is never an entry, even with '='. The key is everything left of the first
        // '=', so "a=b=c" gives key "a" and value "b=c".
        const bool entry = !trimmed.isEmpty() && !trimmed.startsWith(';') && eq >= 0;
        // Every line before the first '[' line, entry or not, goes to the preamble and is never
        // found by look-ups.
        if (current < 0) {
            m_preamble.append(line);
            continue;
        }
        Entry e;
        e.raw = line;
        e.isEntry = entry;
        if (entry) {
            e.key = line.left(eq).trimmed();
            e.value = line.mid(eq + 1).trimmed();
        }
        m_sections[current].entries.append(e);
    }
}

QByteArray IniFile::serialize() const
{
    QByteArray out;
    for (const QByteArray &l : m_preamble)
        out += l + m_eol;
    for (const Section &s : m_sections) {
        // The header is empty only for sections made by appendSection.
        out += (s.header.isEmpty() ? '[' + s.name + ']' : s.header) + m_eol;
        for (const Entry &e : s.entries)
            out += (e.isEntry && e.raw.isEmpty() ? e.key + '=' + e.value : e.raw) + m_eol;
    }
    return out;
}

bool IniFile::save(const QString &path) const
{
    // QSaveFile writes to a temporary file; commit replaces the target only if every write
    // succeeded and returns false otherwise.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(serialize());
    return f.commit();
}

QList<QByteArray> IniFile::sectionNames() const
{
    QList<QByteArray> names;
    // The check is on the folded name, so "Foo" and "FOO" are listed once, under the spelling of
    // the first.
    QSet<QByteArray> seen;
    for (const Section &s : m_sections)
        if (!seen.contains(foldedName(s.name))) {
            seen.insert(foldedName(s.name));
            names.append(s.name);
        }
    return names;
}

const IniFile::Section *IniFile::section(const QByteArray &name) const
{
    // Only the first section of a name is ever returned; later ones with the same name are kept
    // and serialized but never reached by look-ups or edits.
    for (const Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QByteArray &name)
{
    for (Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section &IniFile::appendSection(const QByteArray &name)
{
    // Keep a blank line between sections when the file had one.
    if (!m_sections.isEmpty() && !m_sections.last().entries.isEmpty()
        && m_sections.last().entries.last().isEntry)
        m_sections.last().entries.append(Entry{{}, {}, {}, false});
    m_sections.append(Section{name, {}, {}});
    return m_sections.last();
}

bool IniFile::hasSection(const QByteArray &name) const { return section(name) != nullptr; }

QList<QByteArray> IniFile::keys(const QByteArray &sectionName) const
{
    QList<QByteArray> out;
    if (const Section *s = section(sectionName)) {
        // A set of the keys seen keeps this linear: name lists run to tens of thousands of keys.
        QSet<QByteArray> seen;
        seen.reserve(s->entries.size());
        for (const Entry &e : s->entries) {
            if (!e.isEntry)
                continue;
            const QByteArray folded = foldedName(e.key);
            if (!seen.contains(folded)) {
                seen.insert(folded);
                out.append(e.key);
            }
        }
    }
    return out;
}

bool IniFile::contains(const QByteArray &sectionName, const QByteArray &key) const
{
    if (const Section *s = section(sectionName))
        for (const Entry &e : s->entries)
            if (e.isEntry && sameName(e.key, key))
                return true;
    return false;
}

QByteArray IniFile::value(const QByteArray &sectionName, const QByteArray &key,
                          const QByteArray &defaultValue) const
{
    if (const Section *s = section(sectionName))
        for (const Entry &e : s->entries)
            if (e.isEntry && sameName(e.key, key))
                return e.value;
    return defaultValue;
}

void IniFile::setValue(const QByteArray &sectionName, const QByteArray &key, const QByteArray &value)
{
    Section *s = findSection(sectionName);
    if (!s)
        s = &appendSection(sectionName);
    for (Entry &e : s->entries) {
        if (e.isEntry && sameName(e.key, key)) {
            // An unchanged value keeps raw, so the line is written byte for byte, original spacing
            // included.
            if (e.value != value) {
                e.value = value;
                e.raw.clear();
            }
            return;
        }
    }
    // New keys go after the last entry, before trailing blank lines and comments.
    qsizetype at = s->entries.size();
    // With entries a=1, b=2, a blank line and ";c", at goes from 4 to 2 and the key is inserted
    // after b=2. In a section holding only comments, at reaches 0 and the key goes first.
    while (at > 0 && !s->entries[at - 1].isEntry)
        --at;
    s->entries.insert(at, Entry{key, value, {}, true});
}

void IniFile::setEntries(const QByteArray &sectionName, const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    // clearSection creates the section when missing, so the findSection just below cannot return
    // null.
    clearSection(sectionName);
    Section *s = findSection(sectionName);
    QList<Entry> fresh;
    fresh.reserve(entries.size() + s->entries.size());
    QSet<QByteArray> seen;
    for (const auto &[key, value] : entries) {
        const QByteArray folded = foldedName(key);
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        fresh.append(Entry{key, value, {}, true});
    }
    // The entries go before the comment and blank lines the section kept.
    fresh += s->entries;
    s->entries = std::move(fresh);
}

void IniFile::clearSection(const QByteArray &sectionName)
{
    if (Section *s = findSection(sectionName))
        s->entries.removeIf([](const Entry &e) { return e.isEntry; });
    else
        appendSection(sectionName);
}

void IniFile::removeSection(const QByteArray &sectionName)
{
    // Every section with that name goes, not only the first.
    m_sections.removeIf([&](const Section &s) { return sameName(s.name, sectionName); });
}

} // namespace dv
