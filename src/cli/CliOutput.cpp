/*
 * Sends a command's output to standard output or to a target named with -o, and records failed
 * writes to standard output. All writes to standard output go through one unbuffered device that
 * calls write(2) and keeps the first errno; every later write then fails, and stdoutError()
 * reports that reason. guardStandardOutput() has to run before any file is opened, so that a
 * closed fd 1 is taken by /dev/null rather than by that file. OutputTarget decides its kind once,
 * in its constructor, and write() and writeThrough() choose how to write from that kind.
 */
#include "CliOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::cli {
namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes everything with write(2), so an error is seen at once and named by the system.
bool writeAll(int fd, const char *data, qint64 size, int *error)
{
    // Short writes loop: if 10 bytes are asked for and write() returns 4, the remaining 6 follow
    // from the advanced pointer. An interrupted call is retried. error is set only on failure, and
    // a size of 0 returns true at once.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

class StdoutDevice : public QIODevice
{
public:
    // Being unbuffered, each flush of the QTextStream above reaches write(2) straight away, so an
    // error belongs to the write that caused it.
    StdoutDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // EBADF is stored so that every write fails, even though fd 1 has by now been replaced by
    // /dev/null.
    void setClosedAtStart() { m_error = EBADF; }
    int error() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Once an error is recorded, later writes fail without calling write(2), so output that
        // was lost cannot be followed by a tail that seems to succeed.
        if (m_error != 0)
            return -1;
        int error = 0;
        if (!writeAll(STDOUT_FILENO, data, size, &error)) {
            m_error = error;
            setErrorString(systemError(error));
            return -1;
        }
        return size;
    }

private:
    int m_error = 0;
};

StdoutDevice &device()
{
    // A function-local static: one device for the whole process, created on first use.
    static StdoutDevice d;
    return d;
}

} // namespace

void complain(QTextStream &err, const QString &where, QString message)
{
    // Newlines become spaces and simplified() folds runs of whitespace, so every complaint stays
    // on one line.
    message.replace(u'\n', u' ');
    err << "dorvane-cli: " << where << ": " << message.simplified() << "\n";
}

QIODevice &stdoutDevice()
{
    return device();
}

void guardStandardOutput()
{
    // The function goes on only when fcntl fails with EBADF, which means fd 1 is really closed. If
    // fcntl succeeds, errno is not consulted.
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF)
        return;
    const int null = ::open("/dev/null", O_WRONLY);
    // open() returns the lowest free descriptor. With fd 0 open and fd 1 closed, it returns 1,
    // which already sits in the right place and stays open. With fd 0 also closed it returns 0,
    // which is duplicated onto 1 and then closed.
    if (null >= 0 && null != STDOUT_FILENO) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    // The failure is recorded even when /dev/null could not be opened.
    device().setClosedAtStart();
}

QString stdoutError()
{
    return device().error() == 0 ? QString() : systemError(device().error());
}

OutputTarget::OutputTarget(const QString &given) : m_given(given), m_path(given)
{
    // These names all mean descriptor 1, so they are recognised by their text without calling
    // stat.
    if (given == u"-" || given == u"/dev/stdout" || given == u"/dev/fd/1" || given == u"/proc/self/fd/1") {
        m_kind = Kind::Stdout;
        return;
    }
    const QByteArray encoded = QFile::encodeName(given);
    struct stat st;
    // stat follows symbolic links, so st describes the final target. A name that does not exist,
    // or a dangling link, makes stat fail and falls through to the link walk below.
    if (::stat(encoded.constData(), &st) == 0) {
        // A device, FIFO or socket, also behind links (/dev/stderr, /dev/fd/N): written as it is.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            m_kind = Kind::Direct;
        // A regular file behind links: the file is replaced, the links stay.
        else if (S_ISREG(st.st_mode) && !given.startsWith(u"/dev/") && !given.startsWith(u"/proc/"))
            m_path = QFileInfo(given).canonicalFilePath();
        else if (S_ISREG(st.st_mode))
            m_kind = Kind::Direct;
        // A file whose real name is no valid UTF-8 cannot be named beside itself: written
        // through the name given.
        if (m_path.contains(QChar::ReplacementCharacter)) {
            m_path = given;
            m_kind = Kind::Direct;
        }
        return;
    }
    // A dangling link names the file to create.
    QFileInfo info(given);
    // Up to 40 links are followed. Each link's target is resolved against the directory holding
    // that link. A plain new name is not a link, so m_path keeps the given name and the kind stays
    // File.
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth) {
        m_path = QDir(info.absolutePath()).absoluteFilePath(info.symLinkTarget());
        info = QFileInfo(m_path);
    }
}

bool OutputTarget::write(const QByteArray &bytes, QString *error) const
{
    int code = 0;
    switch (m_kind) {
    case Kind::Stdout:
        // Writing through the unbuffered device, a count short of the full size means the write
        // failed, and stdoutError() gives the system's reason.
        if (device().write(bytes) != bytes.size()) {
            *error = stdoutError();
            return false;
        }
        return true;
    case Kind::Direct: {
        // There is no O_CREAT: a Direct target existed when the constructor called stat, and
        // O_TRUNC empties a regular file under /dev or /proc. A close error is used only when the
        // writes succeeded, so the first error is the one reported.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            *error = systemError(errno);
            return false;
        }
        const bool ok = writeAll(fd, bytes.constData(), bytes.size(), &code);
        if (::close(fd) != 0 && ok)
            code = errno;
        if (!ok || code != 0) {
            *error = systemError(code);
            return false;
        }
        return true;
    }
    case Kind::File: {
        // A failed open, a short write or a failed commit returns QSaveFile's error string. An
        // uncommitted QSaveFile discards its temporary file and leaves the target as it was.
        QSaveFile f(m_path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            *error = f.errorString();
            return false;
        }
        return true;
    }
    }
    return false;
}

bool OutputTarget::writeThrough(const std::function<bool(const QString &, QString *)> &writer, QString *error) const
{
    // A file target is written by the writer directly at its final path, without a copy.
    if (m_kind == Kind::File)
        return writer(m_path, error);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = dir.errorString();
        return false;
    }
    // Any other kind gets a temporary file named after the target, or "output" for standard
    // output. Its bytes are read back and sent through write(). The temporary directory is removed
    // on return.
    const QString temporary = dir.filePath(m_kind == Kind::Stdout ? QStringLiteral("output") : QFileInfo(m_path).fileName());
    if (!writer(temporary, error))
        return false;
    QFile f(temporary);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    return write(f.readAll(), error);
}

} // namespace dv::cli
