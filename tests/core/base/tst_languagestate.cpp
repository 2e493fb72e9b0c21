// Which language a start uses, what the language dialog offers and what a choice stores.
#include "TestSupport.h"
#include "core/i18n/LanguageState.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsStore.h"
#include "core/text/IniFile.h"

#include <QFile>
#include <QTest>

using namespace dv;

namespace {
// The main INI name, passed to AppPaths and loaded by mainIniOf.
const QString kMainIni = QStringLiteral("DOR_PC-Win_NV_300_Main.ini");

// The load result is ignored, so a missing file yields an empty IniFile, the same case resolve is
// given directly in storedLanguageAndIniDefaults.
IniFile mainIniOf(const dvtest::ProgramFolder &pf)
{
    IniFile ini;
    ini.load(pf.file(kMainIni));
    return ini;
}
} // namespace

class TestLanguageState : public QObject
{
    Q_OBJECT
private slots:
    // With no settings yet, resolve picks DEUTSCH, turns the English help name passed in into the
    // German one, and writes Language and LangIndex back; index 1 is DEUTSCH's place after ENGLISH
    // in the dialog's list.
    void firstStartIsGerman()
    {
        dvtest::ProgramFolder pf;
        AppPaths paths(pf.path(), kMainIni);
        QVERIFY(paths.isPortable());
        SettingsStore settings(QStringLiteral("P"), pf.settingsFile());
        // The first-start case needs a settings file that does not exist yet.
        QVERIFY(!settings.exists());
        const LanguageState st = LanguageState::resolve(settings, mainIniOf(pf), paths, QStringLiteral("HELP - DOR.html"));
        QCOMPARE(st.section, QStringLiteral("DEUTSCH"));
        QCOMPARE(st.fileName, QStringLiteral("Deutsch.ini"));
        QCOMPARE(st.helpFilePath, pf.file(QStringLiteral("HILFE - DOR.html"))); // the help in German too
        QCOMPARE(settings.readString(QStringLiteral("Language")), QStringLiteral("DEUTSCH"));
        QCOMPARE(settings.readInt(QStringLiteral("LangIndex"), -1), 1);
        // Storing the default on first start does not count as a change of language.
        QVERIFY(!st.languageChanged());
    }

    void storedLanguageAndIniDefaults()
    {
        dvtest::ProgramFolder pf;
        AppPaths paths(pf.path(), kMainIni);
        SettingsStore settings(QStringLiteral("P"), pf.settingsFile());
        settings.writeString(QStringLiteral("Language"), QStringLiteral("ENGLISH"));
        LanguageState st = LanguageState::resolve(settings, mainIniOf(pf), paths, QStringLiteral("x"));
        QCOMPARE(st.fileName, QStringLiteral("English.ini"));
        QCOMPARE(st.helpFilePath, pf.file(QStringLiteral("HELP - DOR.html")));

        // A language the main INI does not describe, or no main INI at all: the INI defaults.
        settings.writeString(QStringLiteral("Language"), QStringLiteral("KLINGON"));
        st = LanguageState::resolve(settings, mainIniOf(pf), paths, QStringLiteral("x"));
        QCOMPARE(st.section, QStringLiteral("KLINGON"));
        QCOMPARE(st.fileName, QStringLiteral("English.ini"));
        QCOMPARE(st.helpFilePath, pf.path() + u'/');
        // A default-constructed IniFile, as with no main INI at all, gives the same English
        // fallback.
        st = LanguageState::resolve(settings, IniFile(), paths, QStringLiteral("x"));
        QCOMPARE(st.fileName, QStringLiteral("English.ini"));
    }

    void unopenableSettingsFallBackToEnglish()
    {
        dvtest::ProgramFolder pf;
        AppPaths paths(pf.path(), kMainIni);
        // The settings path lies in a folder that does not exist, so canOpen is false; resolve
        // then uses ENGLISH, not the first-start German default.
        SettingsStore settings(QStringLiteral("P"), QStringLiteral("/proc/no-such-dir/settings.conf"));
        QVERIFY(!settings.canOpen());
        const LanguageState st = LanguageState::resolve(settings, mainIniOf(pf), paths, QStringLiteral("HELP - DOR.html"));
        QCOMPARE(st.section, QStringLiteral("ENGLISH"));
        QCOMPARE(st.fileName, QStringLiteral("English.ini"));
        QCOMPARE(st.helpFilePath, pf.file(QStringLiteral("HELP - DOR.html")));
    }

    void dialogListsOnlyLanguagesWhoseFileExists()
    {
        dvtest::ProgramFolder pf;
        AppPaths paths(pf.path(), kMainIni);
        IniFile ini = mainIniOf(pf);
        // Two sections are added in memory only; FRANCAIS gets a language file on disk and
        // ITALIANO none, so only FRANCAIS may appear in the list.
        ini.setValue("FRANCAIS", "file", "Francais.ini");
        // Raw 8-bit bytes in the INI; the list below expects the decoded name.
        ini.setValue("FRANCAIS", "dispname", "Fran\xE7" "ais");
        ini.setValue("ITALIANO", "file", "Italiano.ini"); // no such file
        ini.setValue("ITALIANO", "dispname", "Italiano");
        // A bare [Language] header is enough, since the list depends on the file being there.
        QVERIFY(dvtest::writeFile(pf.file(QStringLiteral("Francais.ini")), "[Language]\r\n"));

        const LanguageChoices c = LanguageChoices::build(ini, paths, QStringLiteral("ENGLISH"));
        QVERIFY(c.currentDescribed);
        // ENGLISH and DEUTSCH from the main INI come first, then FRANCAIS; ITALIANO is left out.
        QCOMPARE(c.sections, (QStringList{"ENGLISH", "DEUTSCH", "FRANCAIS"}));
        QCOMPARE(c.displayNames, (QStringList{"English", "Deutsch", QStringLiteral("Français")}));
        // Each further language adds 20 to the dialog's height: 3 rows against 1 row is 2 more
        // rows, so 40.
        QCOMPARE(languageDialogHeight(100, 3) - languageDialogHeight(100, 1), 40);

        // When the current language is not described, only ENGLISH is offered.
        const LanguageChoices undescribed = LanguageChoices::build(ini, paths, QStringLiteral("KLINGON"));
        QVERIFY(!undescribed.currentDescribed);
        QCOMPARE(undescribed.sections, QStringList{"ENGLISH"});
    }

    void applyingAChoice()
    {
        dvtest::ProgramFolder pf;
        AppPaths paths(pf.path(), kMainIni);
        SettingsStore settings(QStringLiteral("P"), pf.settingsFile());
        LanguageState st = LanguageState::resolve(settings, mainIniOf(pf), paths, QStringLiteral("x"));
        const LanguageChoices c = LanguageChoices::build(mainIniOf(pf), paths, st.section);
        // storedIndex reads LangIndex, which resolve wrote as 1 on this first start.
        QCOMPARE(LanguageChoices::storedIndex(settings), 1);

        // The language already stored: nothing changes.
        QVERIFY(!c.apply(settings, 1, st));
        QCOMPARE(st.chosenSection, QStringLiteral("DEUTSCH"));

        // Index 0 stores ENGLISH and its index and returns true, while st.section stays the
        // language in use; languageChanged then reports the pending switch.
        QVERIFY(c.apply(settings, 0, st));
        QCOMPARE(settings.readString(QStringLiteral("Language")), QStringLiteral("ENGLISH"));
        QCOMPARE(settings.readInt(QStringLiteral("LangIndex"), -1), 0);
        QCOMPARE(st.section, QStringLiteral("DEUTSCH")); // in use until the next start
        QVERIFY(st.languageChanged());

        // Only a new resolve picks up the stored choice.
        const LanguageState next = LanguageState::resolve(settings, mainIniOf(pf), paths, QStringLiteral("x"));
        QCOMPARE(next.section, QStringLiteral("ENGLISH"));
        QCOMPARE(next.fileName, QStringLiteral("English.ini"));
    }

    void installedLayoutSplitsReadOnlyAndWritable()
    {
        // Three separate folders serve as the program, data and user locations. The main INI is
        // written into the data folder, not the program folder, and the layout is then not
        // portable.
        QTemporaryDir exe, data, user;
        QVERIFY(dvtest::writeFile(data.filePath(kMainIni), "[X]\r\n"));
        AppPaths paths(exe.path(), kMainIni, data.path(), user.path());
        QVERIFY(!paths.isPortable());
        // Shipped files resolve into the data folder and files the program writes resolve into the
        // user folder; writableFolder leaves the folder existing on disk.
        QCOMPARE(paths.dataFile(QStringLiteral("English.ini")), data.filePath(QStringLiteral("English.ini")));
        QCOMPARE(paths.writableFile(QStringLiteral("StructureNames.ini")), user.filePath(QStringLiteral("StructureNames.ini")));
        QVERIFY(QFileInfo(paths.writableFolder(QStringLiteral("Results"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestLanguageState)
#include "tst_languagestate.moc"
