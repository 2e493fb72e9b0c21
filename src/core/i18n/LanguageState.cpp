/*
 * Resolves the language at start-up and serves the language dialog's list and choice. resolve
 * reads or seeds the "Language" and "LangIndex" settings and looks up the language's file and help
 * file in the main INI. build lists the INI's language sections whose files exist. apply writes a
 * new choice to the settings and to chosenSection only, leaving section unchanged, so
 * languageChanged reports a choice waiting for the next start.
 */
#include "LanguageState.h"

#include "core/settings/AppPaths.h"
#include "core/settings/SettingsStore.h"
#include "core/text/CodePage.h"
#include "core/text/IniFile.h"

#include <QFileInfo>

namespace dv {
namespace {
QString iniText(const IniFile &ini, const QString &section, const char *key, const char *def = "")
{
    // The section name is converted to CP-1252 for the lookup, and the value is converted back
    // from it.
    return fromCp1252(ini.value(toCp1252(section), key, def));
}
} // namespace

LanguageState LanguageState::resolve(SettingsStore &settings, const IniFile &mainIni,
                                     const AppPaths &paths, const QString &defaultHelpFile)
{
    LanguageState st;
    const QString defaultHelp = paths.dataFile(defaultHelpFile);
    // When the settings cannot be opened, English is used with the default help file; the writes
    // are still tried.
    if (!settings.canOpen()) {
        st.section = QStringLiteral("ENGLISH");
        settings.writeString(QStringLiteral("Language"), st.section); // fails silently
        settings.writeInt(QStringLiteral("LangIndex"), 0);
        st.fileName = iniText(mainIni, st.section, "file", "English.ini");
        st.helpFilePath = defaultHelp;
    } else if (settings.contains(QStringLiteral("Language"))) {
        st.section = settings.readString(QStringLiteral("Language"));
        st.fileName = iniText(mainIni, st.section, "file", "English.ini");
        // A stored language takes its help path from the INI's "helpfile", with no fallback to the
        // default help file.
        st.helpFilePath = paths.dataFile(iniText(mainIni, st.section, "helpfile"));
    } else {
        // First start: English is written first, then German becomes the language in use.
        settings.writeString(QStringLiteral("Language"), QStringLiteral("ENGLISH"));
        settings.writeInt(QStringLiteral("LangIndex"), 0);
        st.fileName = iniText(mainIni, QStringLiteral("ENGLISH"), "file", "English.ini");
        st.helpFilePath = defaultHelp;
        // A first start ends with "Language" DEUTSCH and "LangIndex" 1, with "Deutsch.ini" as the
        // file default.
        st.section = QStringLiteral("DEUTSCH");
        settings.writeString(QStringLiteral("Language"), st.section);
        settings.writeInt(QStringLiteral("LangIndex"), 1);
        st.fileName = iniText(mainIni, st.section, "file", "Deutsch.ini");
        // The help speaks the language of the texts when the main INI names its help file.
        if (const QString help = iniText(mainIni, st.section, "helpfile"); !help.isEmpty())
            st.helpFilePath = paths.dataFile(help);
    }
    // Right after start the chosen language equals the one in use, so languageChanged is false
    // until apply changes it.
    st.chosenSection = st.section;
    return st;
}

LanguageChoices LanguageChoices::build(const IniFile &mainIni, const AppPaths &paths,
                                       const QString &currentSection)
{
    LanguageChoices c;
    // When the language in use has no section, only ENGLISH is offered and displayNames stays
    // empty.
    if (!mainIni.hasSection(toCp1252(currentSection))) {
        c.currentDescribed = false;
        c.sections = {QStringLiteral("ENGLISH")};
        return c;
    }
    QList<QByteArray> names = mainIni.sectionNames();
    if (!names.isEmpty())
        names.removeFirst();
    for (const QByteArray &name : names) {
        const QString file = fromCp1252(mainIni.value(name, "file"));
        // A section is skipped when its "file" entry is empty or names no existing file, and both
        // lists skip it together, so their indexes stay aligned.
        if (file.isEmpty() || !QFileInfo(paths.dataFile(file)).isFile())
            continue;
        c.sections.append(fromCp1252(name));
        c.displayNames.append(fromCp1252(mainIni.value(name, "dispname")));
    }
    return c;
}

int LanguageChoices::storedIndex(const SettingsStore &settings)
{
    // Without a settings file the dialog preselects 0.
    if (!settings.exists())
        return 0;
    return settings.readInt(QStringLiteral("LangIndex"), 0);
}

bool LanguageChoices::apply(SettingsStore &settings, int index, LanguageState &state) const
{
    if (index < 0 || index >= sections.size())
        return false;
    // The comparison is with the stored "LangIndex", not with the state; picking the stored index
    // again writes nothing.
    if (settings.readInt(QStringLiteral("LangIndex"), 0) == index)
        return false;
    settings.writeInt(QStringLiteral("LangIndex"), index);
    settings.writeString(QStringLiteral("Language"), sections.at(index));
    // section is left unchanged, so the choice takes effect only at the next start.
    state.chosenSection = sections.at(index);
    return true;
}

} // namespace dv
