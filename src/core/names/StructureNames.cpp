/*
 * Keeps a name list per item type in an INI file in the writable folder, where each section is a
 * list of keys with empty values, and keeps each type's current name in the settings store.
 * Start-up runs ensureDefaultNames, ensureCurrentNames, loadNameLists and loadCurrentNames in that
 * order. After that the dialog edits m_lists and m_current in memory, and saveNameLists and
 * saveCurrentNames write them back. Every read goes through readFile, which first copies the
 * shipped file into place when none exists. saveNameLists merges each list with what the file
 * holds now, using m_loaded as the common base; keys are converted to and from Windows-1252.
 */
#include "StructureNames.h"

#include "core/app/AppContext.h"
#include "core/i18n/TextLookup.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureDocument.h"
#include "core/text/CodePage.h"
#include "core/text/IniFile.h"
#include "core/text/WriterLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dv {
namespace {

// The same name is resolved in the writable folder (the file in use) and in the data folder (the
// copy it is seeded from).
constexpr const char *kFileName = "StructureNames.ini";

// The types with a name section and whether this edition's dialog has a box for each.
struct NameSection
{
    int type;
    bool hasBox;
};

// The order of this table is the order nameTypes() returns and the order in which every loop here
// visits the types.
constexpr NameSection kNameSections[] = {
    {ItemType::Object, true},        {ItemType::Block, true},         {ItemType::LightningRod, true},
    {ItemType::MPE, true},           {ItemType::Fuse, true},          {ItemType::RCD, true},
    {ItemType::Electrode, true},     {ItemType::ConnectionEl, true},  {ItemType::ConnectionMPE, true},
    {ItemType::Earthing, true},      {ItemType::Floor, false},        {ItemType::Room, false},
    {ItemType::Table, false},        {ItemType::Connection, true},    {ItemType::Inverter, true},
    {ItemType::Panel, true},         {ItemType::String, true},
};

// The section is named by the same key as the type's current name in the settings, so one string
// addresses both stores.
QByteArray sectionOf(int type) { return itemNameListKey(type).toLatin1(); }

// Keys come back in file order, which is the order of the list.
QStringList decodedKeys(const IniFile &ini, const QByteArray &section)
{
    QStringList out;
    for (const QByteArray &key : ini.keys(section))
        out.append(fromCp1252(key));
    return out;
}

// Rewrites a section as the given list, keeping its place and any comment lines in it.
void writeList(IniFile &ini, const QByteArray &section, const QStringList &names)
{
    // Each name becomes a key with an empty value; names that would not read back unchanged are
    // dropped without a message.
    QList<std::pair<QByteArray, QByteArray>> entries;
    for (const QString &name : names)
        if (StructureNames::isStorableName(name))
            entries.append({toCp1252(name), QByteArray()}); // a repeat keeps its first entry
    ini.setEntries(section, entries);
}

} // namespace

StructureNames::StructureNames(AppContext &ctx) : m_ctx(ctx) {}

const QList<int> &StructureNames::nameTypes()
{
    // Built once, on the first call, from kNameSections.
    static const QList<int> types = [] {
        QList<int> t;
        for (const NameSection &s : kNameSections)
            t.append(s.type);
        return t;
    }();
    return types;
}

bool StructureNames::editionHasBox(int type)
{
    // A type missing from the table has no box.
    for (const NameSection &s : kNameSections)
        if (s.type == type)
            return s.hasBox;
    return false;
}

bool StructureNames::isStorableName(const QString &name)
{
    // Each refused case would change meaning when the key is parsed back: '=' ends the key, a
    // leading ';' makes a comment, a leading '[' a section header, and blanks at the ends would
    // not survive.
    if (name.isEmpty() || name != name.trimmed() || name.contains(u'=') || name.startsWith(u';')
        || name.startsWith(u'['))
        return false;
    // A character that Windows-1252 cannot hold does not come back identical after the round trip,
    // so the name is refused.
    return fromCp1252(toCp1252(name)) == name;
}

QString StructureNames::defaultName(int type) const
{
    // An empty result is not storable, so ensureDefaultNames skips such a type.
    const ItemTypeInfo *info = itemTypeInfo(type);
    if (!info || !info->labelKey)
        return {};
    return m_ctx.text(info->labelKey).toUpper();
}

QString StructureNames::filePath() const { return m_ctx.paths().writableFile(QString::fromLatin1(kFileName)); }

void StructureNames::seedFile() const
{
    const QString path = filePath();
    if (QFileInfo::exists(path))
        return;
    const QString shipped = m_ctx.paths().dataFile(QString::fromLatin1(kFileName));
    // Nothing is copied when the writable and the shipped path are the same file, or when no
    // shipped copy exists.
    if (QFileInfo(shipped).absoluteFilePath() == QFileInfo(path).absoluteFilePath() || !QFileInfo::exists(shipped))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFile::copy(shipped, path)) // an installed copy may be read-only; ours is written later
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

IniFile StructureNames::readFile() const
{
    // Seeding runs before every read, so a deleted file is seeded again from the shipped copy on
    // the next read.
    seedFile();
    IniFile ini;
    ini.load(filePath()); // a missing file is an empty list of sections
    return ini;
}

bool StructureNames::writeFile(const IniFile &ini)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (ini.save(path)) {
        m_writeError.clear();
        return true;
    }
    // The native path names the file for the user's message; a successful write clears it.
    m_writeError = QDir::toNativeSeparators(path);
    return false;
}

// Example: base {A,B,C}, mine {C,A,D}, theirs {A,B,E}. The first loop drops C, which they removed,
// and keeps A and D; B stays out because it is not in mine. The second loop adds only E, which
// they added and which is not yet merged. The result is {A,D,E}.
QStringList StructureNames::mergeNameList(const QStringList &base, const QStringList &mine, const QStringList &theirs)
{
    QStringList merged;
    for (const QString &name : mine)
        if (!(base.contains(name) && !theirs.contains(name)))
            merged.append(name);
    for (const QString &name : theirs)
        if (!base.contains(name) && !merged.contains(name))
            merged.append(name);
    return merged;
}

void StructureNames::ensureDefaultNames()
{
    const WriterLock lock(filePath());
    IniFile ini = readFile();
    // Tested after readFile has seeded, so this is true only when no file could be seeded; the
    // file is then written even when no section changed.
    bool changed = !QFileInfo::exists(filePath());
    for (int type : nameTypes()) {
        const QString def = defaultName(type);
        if (!isStorableName(def))
            continue; // label missing from the language file: nothing sensible to add
        const QByteArray section = sectionOf(type);
        const QStringList entries = decodedKeys(ini, section);
        // An empty section, or one without the default, gets the default; a section that already
        // lists it stays untouched.
        if (!entries.isEmpty() && ini.contains(section, toCp1252(def)))
            continue;
        // The default goes first and the old entries follow in their order.
        writeList(ini, section, QStringList{def} + entries);
        changed = true;
    }
    if (changed)
        writeFile(ini);
}

void StructureNames::ensureCurrentNames()
{
    SettingsStore &settings = m_ctx.settings();
    for (int type : nameTypes()) {
        const QString key = itemNameListKey(type);
        // A missing key also reads as empty. The label text is taken as it is, not upper-cased as
        // in defaultName.
        if (settings.readString(key).isEmpty())
            settings.writeString(key, m_ctx.text(itemTypeInfo(type)->labelKey));
    }
}

void StructureNames::loadNameLists()
{
    const IniFile ini = readFile();
    m_lists.clear();
    for (int type : nameTypes())
        m_lists.insert(type, decodedKeys(ini, sectionOf(type)));
    // This snapshot is the base that saveNameLists merges against.
    m_loaded = m_lists;
}

void StructureNames::loadCurrentNames()
{
    for (int type : nameTypes())
        m_current.insert(type, m_ctx.settings().readString(itemNameListKey(type)));
}

void StructureNames::saveNameLists()
{
    const WriterLock lock(filePath());
    // When another writer holds the lock, nothing is written and the lists in memory stay, so a
    // later save can try again.
    if (lock.heldElsewhere()) {
        m_writeError = QDir::toNativeSeparators(filePath());
        return;
    }
    IniFile ini = readFile();
    // Starting from the old base keeps the last-known lists of types without a box in the new
    // base.
    QHash<int, QStringList> written = m_loaded;
    for (int type : nameTypes()) {
        if (!hasBox(type))
            continue;
        QStringList list = m_lists.value(type);
        // Without a base entry, the list in memory replaces the section as it is.
        if (const auto base = m_loaded.constFind(type); base != m_loaded.constEnd())
            list = mergeNameList(*base, list, decodedKeys(ini, sectionOf(type)));
        writeList(ini, sectionOf(type), list);
        // Read back from the file's contents after writeList, so the new base and the lists in
        // memory lose unstorable names and repeats.
        written.insert(type, decodedKeys(ini, sectionOf(type)));
    }
    // Only a successful write replaces the lists and the base; after a failure the next save
    // merges against the same base again.
    if (writeFile(ini)) {
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            if (hasBox(it.key()))
                m_lists.insert(it.key(), it.value());
        m_loaded = written;
    }
}

void StructureNames::saveCurrentNames()
{
    for (int type : nameTypes())
        m_ctx.settings().writeString(itemNameListKey(type), hasBox(type) ? m_current.value(type) : QString());
}

void StructureNames::clearCurrentNames()
{
    for (int type : nameTypes())
        m_ctx.settings().writeString(itemNameListKey(type), QString());
}

QStringList StructureNames::nameList(int type) const { return m_lists.value(type); }

void StructureNames::setNameList(int type, const QStringList &names)
{
    if (nameTypes().contains(type))
        m_lists.insert(type, names);
}

QString StructureNames::currentName(int type) const { return m_current.value(type); }

void StructureNames::setCurrentName(int type, const QString &name)
{
    if (nameTypes().contains(type))
        m_current.insert(type, name);
}

QStringList StructureNames::valueList(const QString &section) const
{
    // Each call reads the file anew, seeding it if needed; nothing is cached.
    return decodedKeys(readFile(), section.toLatin1());
}

bool StructureNames::adoptTypedName(int type, const QString &name)
{
    // Only a name already in the type's list is taken; all current names are then written
    // together.
    if (!hasBox(type) || name.isEmpty() || !m_lists.value(type).contains(name))
        return false;
    m_current.insert(type, name);
    saveCurrentNames();
    return true;
}

ItemTemplateSource itemTemplateSource(const StructureNames *names, const TextLookup &texts)
{
    ItemTemplateSource src;
    for (int type : allItemTypes()) {
        // The test is whether the type has a name-list key, not whether it is in nameTypes(); that
        // current name is used even when it is empty.
        if (names && !itemNameListKey(type).isEmpty())
            src.currentNames.insert(type, names->currentName(type));
        else if (const ItemTypeInfo *info = itemTypeInfo(type); info && info->labelKey)
            src.currentNames.insert(type, texts.lookup(info->labelKey));
    }
    return src;
}

} // namespace dv
