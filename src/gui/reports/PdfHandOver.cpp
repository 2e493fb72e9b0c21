/*
 * Hands a report to an external converter and opens the PDF it writes. run needs a visible table.
 * It clears the previous description and PDF in the writable PDF_Report folder, writes
 * describe()'s bytes through QSaveFile, and starts the converter on that file. It then waits in a
 * nested event loop, pauses a second, and opens the PDF through openWrittenFile or the hook set
 * for tests. Each failed step informs the user and returns its own Outcome. fileInUse probes for a
 * viewer holding the PDF, with one method per platform.
 */
#include "PdfHandOver.h"

#include "core/app/AppContext.h"
#include "core/reports/PdfDescription.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/shell/OpenWrittenFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace dv {
namespace {
// When this setting is empty, converterPath falls back to a program beside the executable.
const QString kConverterSetting = QStringLiteral("PdfConverter");

std::function<bool(const QString &)> &openHook()
{
    // Function-local static; while it is empty, run opens the PDF with QDesktopServices.
    static std::function<bool(const QString &)> hook;
    return hook;
}

// The hourglass for the whole hand-over, whichever way it ends.
struct WaitCursor
{
    // RAII, so every return path of run restores the cursor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Runs the event loop until the process ends or the program is closing.
void waitFor(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Closing the program ends the wait, so the nested loop does not block the shutdown.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // Checked again after connecting, so the loop is not entered for a process that has already
    // stopped.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
}

// The nested loop keeps handling events during the pause.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

// True also when the file cannot be opened for any other reason, such as a missing file or missing
// permission.
bool fileInUse(const QString &path)
{
#ifdef Q_OS_WIN
    // Opening without sharing fails while a viewer holds the file.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(h);
    return false;
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return true;
    // Programs that hold a file here say so with a lock, not with sharing modes.
    const bool locked = flock(f.handle(), LOCK_EX | LOCK_NB) != 0;
    // The probe releases a lock it got, so it never holds the file itself.
    if (!locked)
        flock(f.handle(), LOCK_UN);
    return locked;
#endif
}

void PdfHandOver::setOpenHook(std::function<bool(const QString &)> hook)
{
    openHook() = std::move(hook);
}

PdfHandOver::PdfHandOver(AppContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}

QString PdfHandOver::converterPath() const
{
    const QString set = m_ctx.settings().readString(kConverterSetting);
    if (!set.isEmpty())
        return set;
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("dorvane-pdf.exe");
#else
    const QString name = QStringLiteral("dorvane-pdf");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString PdfHandOver::folder() const
{
    // The folder of the description and the PDF, taken from the writable paths under PDF_Report.
    return m_ctx.paths().writableFolder(QStringLiteral("PDF_Report"));
}

PdfHandOver::Outcome PdfHandOver::run(bool tableVisible, const std::function<QByteArray()> &describe)
{
    if (!tableVisible) {
        informUser(m_parent, m_ctx.text("msgNoDatToExp_50"));
        return Outcome::NoTable;
    }
    WaitCursor wait;
    // Lets the wait cursor show before the file work starts.
    QCoreApplication::processEvents();
    const QDir dir(folder());
    const QString text = dir.filePath(QString::fromLatin1(kPdfDescriptionFile));
    const QString pdf = dir.filePath(QString::fromLatin1(kPdfReportFile));
    // The stale description is removed so the existence check after writing reflects only this
    // run's write.
    QFile::remove(text);
    if (QFileInfo::exists(pdf)) {
        // A PDF that cannot be replaced would be shown again as if it were the new one.
        if (fileInUse(pdf) || !QFile::remove(pdf)) {
            informUser(m_parent, QStringLiteral("Close  ExportForPDFPrint.pdf  file before printing!"));
            return Outcome::PdfInUse;
        }
    }
    {
        // QSaveFile only replaces the file on commit; a failed open or commit leaves no file,
        // which ends in NoDescription.
        QSaveFile out(text);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(describe());
            out.commit();
        }
    }
    if (!QFileInfo::exists(text)) {
        informUser(m_parent, QStringLiteral("No source file for create PDF report"));
        return Outcome::NoDescription;
    }
    QProcess converter;
    converter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The only argument is the description path, in native separators.
    converter.start(converterPath(), {QDir::toNativeSeparators(text)});
    waitFor(converter);
    pause(1000);
    // The old PDF was removed above, so an existing file here comes from this run's converter.
    if (!QFileInfo::exists(pdf)) {
        informUser(m_parent, QStringLiteral("No source file for open PDF report"));
        return Outcome::NoPdf;
    }
    const bool opened = openWrittenFile(m_parent, m_ctx, pdf, [](const QUrl &url) {
        // The hook receives a local file path rather than the URL.
        return openHook() ? openHook()(url.toLocalFile()) : QDesktopServices::openUrl(url);
    });
    return opened ? Outcome::Opened : Outcome::NotOpened;
}

} // namespace dv
