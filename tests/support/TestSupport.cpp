/*
 * Test helpers: paths built from build-time folder macros, whole-file reads and writes, program
 * folders holding copies of the built INI files, and process CPU time.
 */
#include "TestSupport.h"

#include <QFile>

#include <ctime>

namespace dvtest {

QString testData(const QString &relative) { return QStringLiteral(DV_TEST_DATA "/") + relative; }

QString builtFile(const QString &name) { return QStringLiteral(DV_BIN_DIR "/") + name; }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

ProgramFolder::ProgramFolder()
{
    for (const char *name : {"DOR_PC-Win_NV_300_Main.ini", "English.ini", "Deutsch.ini"})
        QFile::copy(builtFile(QString::fromLatin1(name)), m_dir.filePath(QString::fromLatin1(name)));
}

qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds become milliseconds: 2 s and 345678901 ns give 2345.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace dvtest
