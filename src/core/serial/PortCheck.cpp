#include "PortCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPortInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dv {

namespace {

// The device file of a port name: QSerialPort takes "ttyUSB0" for "/dev/ttyUSB0".
QString devicePath(const QString &port)
{
#if defined(Q_OS_UNIX)
    return port.startsWith(u'/') ? port : QStringLiteral("/dev/") + port;
#else
    return port;
#endif
}

// The kernel's name of a device with its number as a pattern ("ttyUSB[0-9]*" for "ttyUSB0"), so
// that a udev rule also holds for the adapter after it was plugged in again.
QString devicePatternOf(const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    return end < name.size() && end > 0 ? name.left(end) + QStringLiteral("[0-9]*") : name;
}

QString hex4(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

#if defined(Q_OS_UNIX)
QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// The lock file QSerialPort leaves while a program has the port open: "LCK..ttyUSB0" (slashes
// of "pts/4" as "_") in the first of the usual lock folders that holds one.
PortCheck::Holder lockHolder(const QString &path)
{
    QString name = path;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(u'/', u'_');
    static const char *const dirs[] = {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                       "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"};
    for (const char *dir : dirs) {
        const QString file = QString::fromLatin1(dir) + QStringLiteral("/LCK..") + name;
        if (!QFileInfo::exists(file))
            continue;
        qint64 pid = 0;
        QString host, app;
        QLockFile lock(file);
        if (lock.getLockInfo(&pid, &host, &app) && pid > 0 && pid != QCoreApplication::applicationPid()
            && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) {
            const QString proc = processName(pid);
            return {proc.isEmpty() ? app : proc, pid};
        }
    }
    return {};
}
#endif

} // namespace

QList<PortCheck::Facts> PortCheck::listed()
{
    QList<Facts> out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        Facts f;
#if defined(Q_OS_WIN)
        f.port = info.portName();
#else
        f.port = info.systemLocation();
#endif
        f.description = info.description();
        f.manufacturer = info.manufacturer();
        if (info.hasVendorIdentifier())
            f.vendorId = hex4(info.vendorIdentifier());
        if (info.hasProductIdentifier())
            f.productId = hex4(info.productIdentifier());
        f.serialNumber = info.serialNumber();
        out << f;
    }
    return out;
}

PortDiagnosis PortCheck::check(const QString &port, int baud)
{
    if (port.isEmpty())
        return diagnose(port, QSerialPort::DeviceNotFoundError, {});
    QSerialPort p;
    p.setPortName(port);
    p.setBaudRate(baud);
    if (p.open(QIODevice::ReadWrite)) {
        p.close();
        PortDiagnosis d;
        d.reason = PortDiagnosis::Openable;
        d.port = port;
        return d;
    }
    return diagnose(port, p.error(), p.errorString());
}

PortDiagnosis PortCheck::diagnose(const QString &port, QSerialPort::SerialPortError error, const QString &errorString)
{
    PortDiagnosis d;
    d.port = port;
    d.systemError = errorString;
    if (port.isEmpty()) {
        d.reason = QSerialPortInfo::availablePorts().isEmpty() ? PortDiagnosis::NoAdapter : PortDiagnosis::Unknown;
        return d;
    }
#if defined(Q_OS_UNIX)
    const QByteArray path = QFile::encodeName(devicePath(port));
    struct stat st;
    if (::stat(path.constData(), &st) != 0 && errno == ENOENT) {
        d.reason = PortDiagnosis::Vanished;
        return d;
    }
    if (::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        d.reason = PortDiagnosis::PermissionDenied;
        // Joining the device's group helps only when that group may read and write it and is not
        // root's (whose members have the run of the system): a udev rule is the advice otherwise.
        const bool groupMayUse = st.st_gid != 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
        if (!groupMayUse) {
            const passwd *owner = ::getpwuid(st.st_uid);
            d.owner = owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(st.st_uid);
            d.devicePattern = devicePatternOf(QFileInfo(QString::fromLocal8Bit(path)).fileName());
        } else if (const group *g = ::getgrgid(st.st_gid)) {
            d.group = QString::fromLocal8Bit(g->gr_name);
        } else {
            d.group = QString::number(st.st_gid);
        }
        if (const passwd *pw = ::getpwuid(::geteuid()))
            d.user = QString::fromLocal8Bit(pw->pw_name);
        else
            d.user = QString::number(::geteuid());
        return d;
    }
#else
    if (error == QSerialPort::DeviceNotFoundError) {
        d.reason = PortDiagnosis::Vanished;
        return d;
    }
#endif
    // The device is there and may be opened: another program holds it (its lock, its exclusive
    // open), or something else went wrong and another program holding it is the best guess.
#if defined(Q_OS_UNIX)
    PortCheck::Holder holder = lockHolder(QString::fromLocal8Bit(path));
    if (holder.pid == 0)
        holder = holders(port).value(0);
#else
    const PortCheck::Holder holder;
#endif
    if (error == QSerialPort::PermissionError || holder.pid != 0) {
        d.reason = PortDiagnosis::Busy;
        d.holder = holder.name;
        d.holderPid = holder.pid;
        return d;
    }
    return d;
}

QList<PortCheck::Holder> PortCheck::holders(const QString &port)
{
    QList<Holder> out;
#if defined(Q_OS_LINUX)
    const QString device = QFileInfo(devicePath(port)).canonicalFilePath();
    if (device.isEmpty())
        return out;
    const qint64 self = QCoreApplication::applicationPid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == self)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(fds.filePath(fd)) == device) {
                out << Holder{processName(pid), pid};
                break;
            }
        }
    }
#else
    (void)port;
#endif
    return out;
}

} // namespace dv
