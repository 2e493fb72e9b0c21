#pragma once
// The language in use is fixed at start-up from the settings and the main INI file; a language
// chosen later takes effect at the next start.
#include <QString>
#include <QStringList>

namespace dv {

class AppPaths;
class IniFile;
class SettingsStore;

struct LanguageState
{
    QString section;         // language in use, e.g. "DEUTSCH"; also its section in the main INI
    QString chosenSection;   // language for the next start
    QString fileName;        // language file name, no folder
    QString helpFilePath;    // absolute path of this language's help file

    // Start-up: reads "Language" from the settings (on a first start writes "ENGLISH" and then
    // "DEUTSCH", so German is the first language) and the language's entries of the main INI.
    static LanguageState resolve(SettingsStore &settings, const IniFile &mainIni,
                                 const AppPaths &paths, const QString &defaultHelpFile);

    bool languageChanged() const { return chosenSection != section; }
};

// The usable languages as the language dialog lists them.
struct LanguageChoices
{
    QStringList sections;      // section names, in file order
    QStringList displayNames;  // "dispname" of each
    bool currentDescribed = true; // false: the main INI has no section for the language in use

    // The first section of the main INI is not a language; sections whose "file" does not exist
    // in the data folder are left out. When the language in use has no section, the list offers
    // a single entry stored as "ENGLISH".
    static LanguageChoices build(const IniFile &mainIni, const AppPaths &paths,
                                 const QString &currentSection);

    // Index preselected in the dialog: "LangIndex", or 0 when missing.
    static int storedIndex(const SettingsStore &settings);

    // Stores a choice. Returns true when it differs from the stored one (then "LangIndex" and
    // "Language" were written and the user is told it applies at the next start).
    bool apply(SettingsStore &settings, int index, LanguageState &state) const;
};

// The dialog grows by 20 pixels for each usable language beyond the first.
inline int languageDialogHeight(int baseHeight, int languageCount)
{
    return languageCount <= 1 ? baseHeight : languageCount * 20 + baseHeight - 20;
}

} // namespace dv
