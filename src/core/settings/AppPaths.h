#pragma once
// Where the files "beside the executable" are. In a portable layout (the executable's folder
// holds the main INI and can be written) everything lives there. An installed program reads its
// language files, main INI and help from the installed data folder and keeps the files it writes
// ("StructureNames.ini", "Results", "TestResults", "PDF_Report") in the per-user data folder.
#include <QString>

namespace dv {

class AppPaths
{
public:
    // exeDir: the executable's folder; installedDataDir: where an installation put the read-only
    // data (empty: the usual place relative to the executable).
    AppPaths(const QString &exeDir, const QString &mainIniName, const QString &installedDataDir = {},
             const QString &userDataDir = {});

    // Paths for the running program (DORVANE_DATA_DIR and DORVANE_USER_DIR override the two
    // folders of an installed program).
    static AppPaths forApplication(const QString &mainIniName);

    bool isPortable() const { return m_portable; }
    QString exeDir() const { return m_exeDir; }

    // A read-only data file (main INI, language file, help file).
    QString dataFile(const QString &name) const;
    // A file or folder the program writes. Folders are created on first use by the caller.
    QString writableFile(const QString &name) const;
    // A writable folder, created when missing.
    QString writableFolder(const QString &name) const;

private:
    QString m_exeDir;
    QString m_dataDir;
    QString m_writableDir;
    bool m_portable = false;
};

} // namespace dv
