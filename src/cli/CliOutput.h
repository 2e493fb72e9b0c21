#pragma once
// Where dorvane-cli's output goes.
//
// Standard output is written through stdoutDevice(), which remembers a failed write (a full
// disk, a closed descriptor), so a command whose output was lost exits 3, as git and curl do.
//
// An output named on the command line (-o OUT) is one of:
//   "-"                      standard output;
//   a regular file or a new name: replaced whole (a temporary file beside it, renamed into place
//                            when complete), so a failure leaves the old file as it was;
//   a device, FIFO or socket: written directly (a failed write is an error, nothing is renamed);
//   a symbolic link:         followed, and its target treated as above: the link stays a link.
#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <functional>

namespace dv::cli {

// A message on stderr, one line: "dorvane-cli: WHERE: MESSAGE" (WHERE names the file, the port or
// the command).
void complain(QTextStream &err, const QString &where, QString message);

// Standard output, unbuffered below the QTextStream that writes to it.
QIODevice &stdoutDevice();
// Checks fd 1 before anything is opened: a closed standard output is replaced by /dev/null (so
// no file the command opens takes its place), and every later write to it counts as failed.
void guardStandardOutput();
// Empty while every write to standard output succeeded, else the system's reason.
QString stdoutError();

class OutputTarget
{
public:
    explicit OutputTarget(const QString &given);

    QString name() const { return m_given; }   // as given, for messages
    // The file that is replaced: the given name, or the target of a symbolic link.
    QString filePath() const { return m_path; }

    // Writes bytes to the target; false with the reason in error.
    bool write(const QByteArray &bytes, QString *error) const;
    // For writers that take a file name: writer(path, error) writes the regular file itself;
    // any other target gets a temporary file of the same name, whose bytes then go to it.
    bool writeThrough(const std::function<bool(const QString &path, QString *error)> &writer, QString *error) const;

private:
    enum class Kind { Stdout, Direct, File };
    QString m_given;
    QString m_path;
    Kind m_kind = Kind::File;
};

} // namespace dv::cli
