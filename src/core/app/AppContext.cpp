#include "AppContext.h"

namespace dv {

AppContext::AppContext(AppPaths paths, std::unique_ptr<SettingsStore> settings)
    : m_paths(std::move(paths)), m_settings(std::move(settings))
{
    m_switches.clear();
}

void AppContext::resolveLanguage()
{
    m_mainIni.load(mainIniPath()); // a missing main INI leaves the defaults in force
    m_language = LanguageState::resolve(*m_settings, m_mainIni, m_paths,
                                        QString::fromLatin1(EditionProfile::HelpFileName));
    m_texts.setLanguageFile(languageFilePath());
}

} // namespace dv
