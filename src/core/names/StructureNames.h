#pragma once
// The per-type item name lists and the value lists of the settings boxes, kept in
// "StructureNames.ini", and the current name of each type, kept in the settings key.
//
// Every section of the file is a list: each entry is a key with an empty value ("FUSE 1="), and
// the list is the order of the keys in the file. The file is one the program writes, so it lives
// in the writable folder; on a first start it is seeded from the copy shipped with the program.
//
// The object holds the lists and current names in memory. The Structure Names dialog edits them
// there and stores them on OK; new items take their base name from currentName().
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

class AppContext;
class IniFile;
class TextLookup;
struct ItemTemplateSource;

class StructureNames
{
public:
    explicit StructureNames(AppContext &ctx);

    // The 17 types with a name section, in the file's section order (Object to String).
    static const QList<int> &nameTypes();
    // Whether this edition's Structure Names dialog has a box for the type. Floor, Room and Table
    // have none here (their page is not part of this edition); Inverter, Panel and String have
    // one that is not shown.
    static bool editionHasBox(int type);
    bool hasBox(int type) const { return editionHasBox(type); }

    // A name survives being written as a key of the file and read back unchanged: not empty, no
    // blanks at either end, no '=', not starting with ';' or '[', every character in Windows-1252.
    static bool isStorableName(const QString &name);

    // The upper-cased text of the type's label key, in the language in use.
    QString defaultName(int type) const;

    // Start-up steps, in this order.
    // Each name section gets its type's default name: written alone into an empty or missing
    // section, put in front of the old entries when it is not among them. Creates the file.
    void ensureDefaultNames();
    // Each current name that is missing or empty in the settings gets the label text of its type.
    void ensureCurrentNames();
    void loadNameLists();
    void loadCurrentNames();

    // Writes the list of every type this edition has a box for; the other sections stay as they
    // are, byte for byte. Names that cannot be stored (isStorableName) and repeats are left out.
    // Another program may have changed the file since it was loaded: its additions and removals
    // are kept (see mergeNameList), and the lists in memory become what was written.
    void saveNameLists();
    // Writes the 17 current names; types without a box write an empty text.
    void saveCurrentNames();
    // Writes an empty text to the 17 current names, so that the next start fills them in the
    // language then in use. The names in memory stay.
    void clearCurrentNames();

    QStringList nameList(int type) const;
    void setNameList(int type, const QStringList &names);
    QString currentName(int type) const;
    void setCurrentName(int type, const QString &name);

    // The value list of a settings box by section ("PHASE", "CROSS_SECTION", ...), read from the
    // file; empty when the file or the section is missing.
    QStringList valueList(const QString &section) const;

    // A name typed for an item: when it is an entry of the type's list it becomes the type's
    // current name and all current names are stored. True then.
    bool adoptTypedName(int type, const QString &name);

    // One list changed here from base to mine while another program changed it from base to
    // theirs: mine in its order, without the names they removed, followed by the names they added.
    static QStringList mergeNameList(const QStringList &base, const QStringList &mine, const QStringList &theirs);

    // Where the lists are kept.
    QString filePath() const;
    // Empty after a successful write of the file; otherwise what went wrong (for a message).
    QString lastWriteError() const { return m_writeError; }

private:
    IniFile readFile() const;
    bool writeFile(const IniFile &ini);
    void seedFile() const;

    AppContext &m_ctx;
    QHash<int, QStringList> m_lists;
    QHash<int, QStringList> m_loaded; // the lists as the file held them when last read or written
    QHash<int, QString> m_current;
    QString m_writeError;
};

// The names new items start from: each listed type's current name, and the label text of every
// other type (of every type while there are no name lists).
ItemTemplateSource itemTemplateSource(const StructureNames *names, const TextLookup &texts);

} // namespace dv
