// Instrument, DownLoad: the results stored in the instrument become a new document window. The
// download writes the exchange file "#DownLoad<n>#" into "Results", keeps a copy in the downloads
// archive first (so that nothing that arrived is ever lost) and reads the file back.
#include "MainWindow.h"
#include "shell/AppContext.h"
#include "shell/MessageBoxes.h"
#include "document/DocumentReader.h"
#include "document/ReadProblemText.h"
#include "download/Download.h"
#include "download/DownloadArchive.h"
#include "link/InstrumentLink.h"
#include "structure/DocumentFiles.h"
#include "structure/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace dv {

void MainWindow::connectDownloadCommands()
{
    for (const char *name : {"mmInstrDownLoad", "tbnDownLoad"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { downloadResults(); });
}

DocumentWindow *MainWindow::downloadResults()
{
    LinkSession &session = m_link->session();
    // While the guard reports that it could not take the session, nothing is downloaded and no
    // window opens.
    const TransferGuard guard(session);
    if (!guard.ok())
        return nullptr;
    updateMainControls();
    // The controls are refreshed first, then both transfer buttons are disabled while the download
    // runs inside this call.
    action(QStringLiteral("tbnDownLoad"))->setEnabled(false);
    action(QStringLiteral("tbnSend"))->setEnabled(false);
    session.setTexts(&m_ctx.texts());

    DownloadContext ctx{session, [this](const char *key) { return m_ctx.text(key); }};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DownloadOutcome r = RunDownload(ctx);
    QApplication::restoreOverrideCursor();
    // A download that never started opens no window; the controls are refreshed later, from the
    // event loop, through the queued call.
    if (!r.started) {
        QMetaObject::invokeMethod(this, &MainWindow::updateMainControls, Qt::QueuedConnection);
        return nullptr;
    }

    const QByteArray bytes = ExchangeFileBytes(r);
    // The archive copy is written before the exchange file. If the write into "Results" fails, the
    // received bytes are still on disk, and the message names the copy's path.
    const SavedFile archived = ArchiveDownload(DownloadArchiveFolder(m_ctx.paths()), bytes, QDateTime::currentDateTime(),
                                               r.modelKey, r.instrument[InstrumentData::SerialNumber]);
    const QString keptAs = archived.ok() ? QDir::toNativeSeparators(archived.path) : QString();
    if (archived.ok())
        indexInBackground(archived.path); // the download's history is the archive copy's
    // The same number n names the exchange file and the window title, so n = 3 gives "DownLoad3"
    // for the window.
    const int n = nextDownloadNumber();
    const SavedFile exchange = WriteExchangeFile(m_ctx.paths().writableFolder(QStringLiteral("Results")), n, bytes);
    if (!exchange.ok()) {
        QString text = m_ctx.text("msgWriteError_35");
        if (!keptAs.isEmpty())
            text += QStringLiteral("\n\n") + m_ctx.text("msgDownloadArchive_35") + u'\n' + keptAs;
        informUser(this, text);
        updateMainControls();
        return nullptr;
    }

    DocumentWindow *doc = m_documents->makeDocumentWindow(QStringLiteral("DownLoad%1").arg(n));
    doc->setLoading(true);
    doc->beginReading();
    // The document is read from the bytes in memory, not back from the exchange file just written.
    const ReadResult read = ReadDocument(bytes, doc->document(), documentReadOptions(m_ctx));
    doc->endReading();
    doc->setLoading(false);
    // The exchange file is listed as temporary, and the window has no file of its own, so the
    // first save asks for a name.
    doc->temporaryResultFiles().append(exchange.path);
    doc->setHasFile(false);
    doc->documentLoaded();
    doc->parentWidget()->show();
    m_documents->activate(doc);
    // A read that fails part way keeps the window with what was read; the warning adds the archive
    // copy's path when there is one.
    if (!read.ok()) {
        QString text = readProblemMessage(read, exchange.path, [this](const char *key) { return m_ctx.text(key); });
        if (!keptAs.isEmpty())
            text += QStringLiteral("\n\n") + m_ctx.text("msgDownloadReadBack_35") + u'\n' + keptAs;
        warnUser(this, text);
    } else if (doc->document().newFunctionFound) {
        informUser(this, m_ctx.text("msgNewFunct_35"));
    }
    return doc;
}

} // namespace dv
