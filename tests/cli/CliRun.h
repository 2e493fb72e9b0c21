#pragma once
// Runs the built dorvane-cli as a script would and keeps what it printed.
#include <QProcess>
#include <QStringList>

namespace dvtest {

struct CliRun
{
    int status = -1; // -1: crashed or did not end within a minute
    QString out;
    QString err;
};

// Runs a program (dorvane-cli, or a wrapper that runs it) and keeps what it printed.
inline CliRun runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    CliRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline CliRun runCli(const QStringList &args)
{
    return runProgram(QStringLiteral(DV_CLI), args);
}

} // namespace dvtest
