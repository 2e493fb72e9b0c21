#pragma once
// Helpers shared by the tests: fixture paths, throw-away program folders and settings files.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace dvtest {

QString testData(const QString &relative);
QString builtFile(const QString &name); // a file of the built program folder
QByteArray readAll(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// CPU time this process has used so far, in milliseconds (a spinning wait shows here).
qint64 processCpuMs();

// A temporary program folder with copies of the built main INI and language files, so a test can
// change or remove them without touching the build.
class ProgramFolder
{
public:
    ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("settings.conf")); }

private:
    QTemporaryDir m_dir;
};

} // namespace dvtest
