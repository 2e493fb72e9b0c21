#include "WriterLock.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

QString WriterLock::lockPathFor(const QString &filePath)
{
    const QFileInfo fi(filePath);
    return fi.dir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".lock"));
}

WriterLock::WriterLock(const QString &filePath, int waitMs) : m_lock(std::make_unique<QLockFile>(lockPathFor(filePath)))
{
    // A save takes well under a minute; an older lock of a live process is a hung writer.
    m_lock->setStaleLockTime(60000);
    m_locked = m_lock->tryLock(waitMs);
    if (m_locked || m_lock->error() != QLockFile::LockFailedError)
        return;
    m_heldElsewhere = true;
    qint64 pid = 0;
    QString host;
    QString app;
    if (m_lock->getLockInfo(&pid, &host, &app))
        m_holder = QStringLiteral("%1, process %2").arg(app.isEmpty() ? QStringLiteral("?") : app).arg(pid);
}

WriterLock::~WriterLock()
{
    if (m_locked)
        m_lock->unlock();
}

} // namespace dv
