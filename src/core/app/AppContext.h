#pragma once
// What every part of the running program reaches: the edition, the folders, the settings key,
// the language in use and the text lookup. Built once at start-up; lives for the whole run.
#include "EditionProfile.h"
#include "core/i18n/LanguageState.h"
#include "core/i18n/TextLookup.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsStore.h"
#include "core/text/IniFile.h"

#include <memory>

namespace dv {

class AppContext
{
public:
    AppContext(AppPaths paths, std::unique_ptr<SettingsStore> settings);

    // Start-up steps that need no window: reads the main INI, settles the language and points
    // the text lookup at its file.
    void resolveLanguage();

    const AppPaths &paths() const { return m_paths; }
    SettingsStore &settings() { return *m_settings; }
    const SettingsStore &settings() const { return *m_settings; }
    const IniFile &mainIni() const { return m_mainIni; }
    LanguageState &language() { return m_language; }
    const LanguageState &language() const { return m_language; }
    const TextLookup &texts() const { return m_texts; }
    EditionSwitches &switches() { return m_switches; }
    const EditionSwitches &switches() const { return m_switches; }

    QString text(const char *key) const { return m_texts.lookup(key); }
    QString text(const QByteArray &key) const { return m_texts.lookup(key); }
    QString text(const QString &key) const { return m_texts.lookup(key.toLatin1()); }

    QString languageFilePath() const { return m_paths.dataFile(m_language.fileName); }
    QString mainIniPath() const { return m_paths.dataFile(QString::fromLatin1(EditionProfile::MainIniName)); }

private:
    AppPaths m_paths;
    std::unique_ptr<SettingsStore> m_settings;
    IniFile m_mainIni;
    LanguageState m_language;
    TextLookup m_texts;
    EditionSwitches m_switches;
};

} // namespace dv
