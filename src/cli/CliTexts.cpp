/*
 * Chooses the language file for the command-line texts and looks texts up by key. The constructor
 * turns --language into a file path: en, de, an .ini name or a path. When no language is given, it
 * uses the file named for the program's configured language. text() asks that file first, then the
 * built-in table, and finally returns the key itself.
 */
#include "CliTexts.h"

#include "core/app/EditionProfile.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsStore.h"
#include "core/text/CodePage.h"
#include "core/text/IniFile.h"

#include <QFileInfo>
#include <QHash>

namespace dv::cli {
namespace {

// Built-in texts for a missing language file, so that a message is never just "**".
const QHash<QByteArray, QString> kFallback = {
    {"AllItems_15", "All items"},
    {"UnKnown_15", "Items without a parent"},
    {"cliCannotRead_60", "cannot be read: %1"},
    {"cliNotANumber_60", "damaged: the line should hold a whole number"},
    {"cliEndedEarly_60", "ends before it is complete (damaged or cut short)"},
    {"cliNotWritten_60", "not written: %1"},
    {"cliCannotOpen_60", "cannot open %1"},
    {"cliDoctorHint_60", "dorvane-cli doctor tells why and what to do"},
    {"cliNoSuchFile_60", "no such file"},
    {"cliNoAnswer_60", "The instrument does not answer: check the cable, that it is switched on and in communication mode, and the baud rate (--baud); dorvane-cli doctor searches every port and baud rate"},
    {"cliPortLost_60", "The connection to the instrument was interrupted: the port was closed or unplugged, or the instrument was switched off"},
    {"cliCommunFail_60", "The connection to the instrument was interrupted or the instrument sent an unexpected answer; check the cable and try again"},
    {"cliOtherInstrument_60", "Another instrument answered than the model given (--model KEY, or AutoFind for whichever answers). It reports itself as:"},
    {"cliLogIncomplete_60", "the transfer log ends before its end mark; the records before it were converted"},
    {"Result_10", "Result"},
    {"msgFileNotExist_35", "The file does not exist. Check its name and folder."},
    {"msgPackageNoDocument_35", "The package \"%1\" holds no document (no file ending in \".TSR\"). Nothing was changed."},
    {"msgPackageSeveral_35", "The package \"%1\" holds several documents (%2) and none is named like the package. Nothing was changed."},
    {"msgPackageUnsafe_35", "The package \"%1\" contains a file that would be placed outside its folder (%2). Nothing was extracted."},
    {"msgPackageTooLarge_35", "The package \"%1\" is too large to extract here (%2)."},
    {"msgPackageDamaged_35", "The package \"%1\" is not a readable zip archive (%2)."},
    {"msgPackageExtract_35", "A file of the package \"%1\" could not be written (%2)."},
    {"msgNotAvailPort_35", "The serial port cannot be opened. Check that it exists and that no other program uses it."},
    {"msgDoctorFound_60", "%1 found on %2 at %3 baud"},
    {"msgDoctorSilent_60", "No instrument answered on any port at any baud rate."},
};

// The language file of the language the program is set to (Config, Language), read without
// writing anything to its settings.
QString programLanguageFile(const AppPaths &paths)
{
    // The configured section name defaults to ENGLISH. The main ini file maps that section to a
    // "file" value in CP1252, and with no such value English.ini is used.
    const SettingsStore settings(QString::fromLatin1(EditionProfile::ProductName));
    const QString section = settings.readString(QStringLiteral("Language"), QStringLiteral("ENGLISH"));
    IniFile mainIni;
    mainIni.load(paths.dataFile(QString::fromLatin1(EditionProfile::MainIniName)));
    const QByteArray file = mainIni.value(toCp1252(section), "file");
    return file.isEmpty() ? QStringLiteral("English.ini") : fromCp1252(file);
}

} // namespace

Texts::Texts(const QString &language, QString *problem)
{
    const AppPaths paths = AppPaths::forApplication(QString::fromLatin1(EditionProfile::MainIniName));
    QString file = language;
    if (language == u"en")
        file = QStringLiteral("English.ini");
    else if (language == u"de")
        file = QStringLiteral("Deutsch.ini");
    else if (language.isEmpty())
        file = programLanguageFile(paths);
    else if (!language.contains(u'/') && !language.endsWith(QLatin1StringView(".ini"), Qt::CaseInsensitive)) {
        *problem = QStringLiteral("unknown language %1 (en, de or a language file)").arg(language);
        return;
    }
    // A bare name is looked up in the program's data folder. A name with a slash is used as given,
    // so a relative path is taken from the current directory.
    if (!file.contains(u'/'))
        file = paths.dataFile(file);
    // Only a language given explicitly has to exist. A missing file for the program's own language
    // is tolerated, and its texts then come from kFallback.
    if (!language.isEmpty() && !QFileInfo(file).isFile()) {
        *problem = QStringLiteral("%1: no such language file").arg(file);
        return;
    }
    m_lookup.setLanguageFile(file);
}

QString Texts::text(const char *key) const
{
    // An empty answer or the kMissing marker counts as not found. A key that kFallback does not
    // hold returns the key itself.
    QString t = m_lookup.languageFileExists() ? m_lookup.lookup(key) : QString();
    if (t.isEmpty() || t == QLatin1StringView(TextLookup::kMissing))
        t = kFallback.value(QByteArray(key), QString::fromLatin1(key));
    return t;
}

} // namespace dv::cli
