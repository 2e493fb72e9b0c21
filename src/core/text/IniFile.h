#pragma once
// A small INI reader/writer for the program's own data files (the main INI, the language files,
// the structure name lists). Unlike QSettings it keeps sections and keys in file order and keeps
// every byte as it was read: values are raw 8-bit text, decoded by the caller.
//
// Look-ups follow the rules of the classic Windows profile functions the files were made for:
// section and key names compare without regard to ASCII case, white space around names and
// values is dropped, the first of duplicate keys wins, lines without '=' and lines starting with
// ';' are ignored, and CR LF and LF line ends are both accepted.
#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace dv {

class IniFile
{
public:
    // One line of a section. Comments, blank lines and lines without '=' are kept as they are
    // (isEntry false) so that a save writes back what it did not change byte for byte.
    struct Entry
    {
        QByteArray key;
        QByteArray value;
        QByteArray raw;
        bool isEntry = true;
    };
    struct Section
    {
        QByteArray name;
        QByteArray header; // the "[name]" line as read
        QList<Entry> entries;
    };

    IniFile() = default;

    // Reads a file. A missing or unreadable file gives an empty IniFile and false.
    bool load(const QString &path);
    void parse(const QByteArray &bytes);
    // Writes the whole file atomically (a failed write leaves the old file as it was).
    bool save(const QString &path) const;
    QByteArray serialize() const;

    QList<QByteArray> sectionNames() const;
    bool hasSection(const QByteArray &section) const;
    // Keys of a section in file order (duplicates included once, first position).
    QList<QByteArray> keys(const QByteArray &section) const;
    const Section *section(const QByteArray &name) const;

    bool contains(const QByteArray &section, const QByteArray &key) const;
    QByteArray value(const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue = {}) const;

    // Changes the first entry of that key or appends it to the section (created at the end).
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    // Replaces the section's entries with these, in order (a repeated key keeps its first
    // value), before the comment and blank lines the section holds; creates it when missing.
    void setEntries(const QByteArray &section, const QList<std::pair<QByteArray, QByteArray>> &entries);
    // Drops all entries of a section but keeps its place; creates it when missing.
    void clearSection(const QByteArray &section);
    void removeSection(const QByteArray &section);

    const QList<Section> &sections() const { return m_sections; }

private:
    Section *findSection(const QByteArray &name);
    Section &appendSection(const QByteArray &name);
    QList<QByteArray> m_preamble; // lines before the first section
    QList<Section> m_sections;
    QByteArray m_eol = "\r\n";
};

} // namespace dv
