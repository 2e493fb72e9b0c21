/*
 * Works out the three folders once in the constructor, from the executable's folder and the two
 * optional overrides. Afterwards dataFile and writableFile only join a name to a folder, while
 * writableFolder also creates the folder.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dv {

AppPaths::AppPaths(const QString &exeDir, const QString &mainIniName, const QString &installedDataDir,
                   const QString &userDataDir)
    : m_exeDir(QDir::cleanPath(exeDir))
{
    const QFileInfo dirInfo(m_exeDir);
    // Portable needs both a main INI beside the executable and a writable executable folder. An
    // INI in a read-only folder leads to the installed layout instead.
    m_portable = QFileInfo::exists(m_exeDir + u'/' + mainIniName) && dirInfo.isWritable();
    if (m_portable) {
        m_dataDir = m_writableDir = m_exeDir;
        return;
    }
    // Without an override the data folder is the executable's folder plus "../share/dorvane", so
    // "/usr/bin" gives "/usr/share/dorvane".
    m_dataDir = installedDataDir.isEmpty()
        ? QDir::cleanPath(m_exeDir + QStringLiteral("/../share/dorvane"))
        : QDir::cleanPath(installedDataDir);
    // A read-only folder that holds the data itself (e.g. a shared network install).
    if (!QFileInfo::exists(m_dataDir + u'/' + mainIniName)
        && QFileInfo::exists(m_exeDir + u'/' + mainIniName))
        m_dataDir = m_exeDir;
    // Without an override, files the program writes go to Qt's per-user application data folder.
    m_writableDir = userDataDir.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : QDir::cleanPath(userDataDir);
}

AppPaths AppPaths::forApplication(const QString &mainIniName)
{
    // An unset variable gives an empty string, which selects the default for that folder.
    return AppPaths(QCoreApplication::applicationDirPath(), mainIniName,
                    qEnvironmentVariable("DORVANE_DATA_DIR"), qEnvironmentVariable("DORVANE_USER_DIR"));
}

QString AppPaths::dataFile(const QString &name) const { return m_dataDir + u'/' + name; }

QString AppPaths::writableFile(const QString &name) const { return m_writableDir + u'/' + name; }

QString AppPaths::writableFolder(const QString &name) const
{
    const QString path = writableFile(name);
    // mkpath also creates missing parent folders. The path is returned whatever mkpath returns.
    QDir().mkpath(path);
    return path;
}

} // namespace dv
