// The main window's document commands: new, open, save, save as, and the bookkeeping of open
// document windows.
#include "MainWindow.h"

#include "shell/AppContext.h"
#include "shell/MessageBoxes.h"
#include "document/LogImport.h"
#include "document/PackageImport.h"
#include "document/ReadProblemText.h"
#include "structure/DocumentFiles.h"
#include "structure/DocumentWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

namespace dv {
namespace {
enum class FileKind { Document, Empty, NotDocument };

// A file the reader would turn into an empty window: nothing in it, binary content (a NUL byte),
// or text with neither a version line first nor the structure marker. Damaged documents pass:
// the reader keeps what it can read of them.
FileKind classifyDocumentFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Document; // the reader reports what is wrong with it
    const QByteArray head = f.read(64 * 1024);
    if (head.trimmed().isEmpty() && f.atEnd())
        return FileKind::Empty;
    if (head.contains('\0'))
        return FileKind::NotDocument;
    const QByteArray firstLine = head.trimmed().left(16);
    if (firstLine.startsWith("Version"))
        return FileKind::Document;
    QByteArray chunk = head;
    static const QByteArray marker("$StructureItems%");
    for (;;) {
        if (chunk.contains(marker))
            return FileKind::Document;
        if (f.atEnd())
            return FileKind::NotDocument;
        chunk = chunk.right(marker.size()) + f.read(1024 * 1024);
    }
}

bool hasSuffix(const QString &path, const char *suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}
// The top-left offset of the n-th document window of a cascade: n steps of 1.35 scroll-bar
// widths, starting again at the top left once a window of that size would reach past the
// workspace, so that its frame, scroll bars and boxes stay within reach.
int cascadeOffset(int n, int scrollBarWidth, const QSize &size, const QSize &area)
{
    const auto at = [scrollBarWidth](int k) { return qRound(k * scrollBarWidth * 1.35); };
    int places = 1;
    while (at(places) + size.width() <= area.width() && at(places) + size.height() <= area.height())
        ++places;
    return at(n % places);
}
} // namespace

QList<DocumentWindow *> MainWindow::documents() const
{
    QList<DocumentWindow *> docs;
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (auto *d = qobject_cast<DocumentWindow *>(w->widget()))
            docs.append(d);
    return docs;
}

DocumentWindow *MainWindow::activeDocument() const
{
    QMdiSubWindow *w = m_mdi->activeSubWindow();
    if (!w && m_mdi->subWindowList().size() == 1)
        w = m_mdi->subWindowList().first();
    return w ? qobject_cast<DocumentWindow *>(w->widget()) : nullptr;
}

DocumentWindow *MainWindow::makeDocumentWindow(const QString &path, const QString &prefix)
{
    const QString fileName = QFileInfo(path).fileName();
    const int step = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize area = m_mdi->viewport()->size();
    const QSize size(qMax(400, int(area.width() * 0.95)), qMax(300, int(area.height() * 0.85)));
    const int offset = cascadeOffset(m_openDocumentCount, step, size, area);
    ++m_openDocumentCount;
    ++m_windowCounter;
    auto *doc = new DocumentWindow(m_ctx, m_documentHost, m_windowCounter, path);
    QMdiSubWindow *sub = m_mdi->addSubWindow(doc);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // "[*]": the title shows the modified mark.
    sub->setWindowTitle((prefix.isEmpty() ? fileName : prefix + QStringLiteral("     (") + fileName + u')')
                        + QStringLiteral("[*]"));
    sub->setWindowIcon(windowIcon());
    // File, Close owns its keys; the document window's own menu would claim them a second time.
    QList<QKeySequence> taken;
    for (QAction *a : std::as_const(m_actions))
        taken += a->shortcuts();
    if (QMenu *system = sub->systemMenu()) {
        for (QAction *a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            keys.removeIf([&taken](const QKeySequence &k) { return taken.contains(k); });
            a->setShortcuts(keys);
        }
    }
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { updateMainControls(); });
    sub->resize(size);
    sub->move(offset, offset);
    return doc;
}

DocumentWindow *MainWindow::newStructure()
{
    ++m_newStructureCounter;
    const QString name = m_ctx.text("NewStructure_25") + QString::number(m_newStructureCounter);
    DocumentWindow *doc = makeDocumentWindow(name);
    doc->setHasFile(false);
    doc->startNewStructure();
    doc->parentWidget()->show();
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
    updateMainControls();
    return doc;
}

DocumentWindow *MainWindow::openDocument(const QString &given)
{
    // One spelling per file: a relative path or one through a link names the same document as
    // its full path, in the window and in the recent files.
    const QString path = QFileInfo(given).isFile() ? QFileInfo(given).canonicalFilePath() : given;
    if (path.endsWith(QStringLiteral("PTS"))) // as the file dialog's filter spells it
        return importFile(path, false);
    if (path.endsWith(QStringLiteral("pts")))
        return importFile(path, false);
    // Packages open through the package import (the edition hides File, Import).
    if (hasSuffix(path, ".TSRX"))
        return importFile(path, false);
    if (!QFileInfo(path).isFile()) {
        informUser(this, m_ctx.text("msgFileNotExist_35"));
        return nullptr;
    }
    // Something that is no structure document at all opens no window and stays out of the
    // recent files.
    switch (classifyDocumentFile(path)) {
    case FileKind::Empty:
        warnUser(this, m_ctx.text("msgEmptyFile_35") + u'\n' + QDir::toNativeSeparators(path));
        return nullptr;
    case FileKind::NotDocument:
        warnUser(this, m_ctx.text("msgNotStructDoc_35") + u'\n' + QDir::toNativeSeparators(path));
        return nullptr;
    case FileKind::Document:
        break;
    }
    DocumentWindow *doc = makeDocumentWindow(path);
    doc->showResultsTable(false);
    // Loading before the window shows: nothing may close it while the reader fills it.
    doc->setLoading(true);
    doc->parentWidget()->show();
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    doc->beginReading();
    DocumentReadResult r = readDocumentFile(m_ctx, path, doc->document());
    doc->endReading();
    QApplication::restoreOverrideCursor();
    doc->setDocumentPath(path);
    // A document that could not be read whole must not be saved over its file without asking
    // for a name: that would cut off everything after the damage.
    doc->setHasFile(r.ok);
    doc->setModified(false);
    doc->documentLoaded();
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
    updateMainControls();
    if (r.ok && r.newFunction)
        informUser(this, m_ctx.text("msgNewFunct_35"));
    doc->setLoading(false);
    if (r.ok) {
        m_recent.add(path); // a document that could not be read whole is no recent file
        indexInBackground(path);
    }
    if (!r.ok)
        warnUser(this, r.error); // the window keeps what was read
    return doc;
}

bool MainWindow::saveDocument(DocumentWindow *doc)
{
    if (doc->hasFile())
        return storeDocument(doc, doc->documentPath());
    return saveDocumentAs(doc);
}

bool MainWindow::saveDocumentAs(DocumentWindow *doc)
{
    QString preset = doc->documentPath();
    if (!doc->hasFile()) {
        // A document read from a ".TSR" file keeps its folder and name; anything else (a new
        // structure, an import) is offered in "Results" as name + ".TSR", never "x.TSR.TSR".
        const QFileInfo info(preset);
        QString name = info.fileName();
        for (const char *s : {".TSR", ".PTS", ".TSRX"})
            if (hasSuffix(name, s))
                name.chop(int(qstrlen(s)));
        if (!(info.isAbsolute() && hasSuffix(preset, ".TSR") && info.dir().exists()))
            preset = QDir(m_initialFolder).filePath(name + QStringLiteral(".TSR"));
    }
    const QString path = askFileName(true, preset);
    if (path.isEmpty()) {
        doc->setSaveAsCancelled(true);
        return false;
    }
    return storeDocument(doc, path);
}

bool MainWindow::storeDocument(DocumentWindow *doc, const QString &path)
{
    const auto write = [&](bool replaceChanged) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SaveResult r = writeDocumentFile(m_ctx, path, doc->document(), replaceChanged);
        QApplication::restoreOverrideCursor();
        return r;
    };
    const QString shown = QDir::toNativeSeparators(path);
    SaveResult r = write(false);
    if (r.changedOnDisk && askUser(this, m_ctx.text("msgDocChangedOnDisk_35").arg(shown), m_ctx.text("mbcWarning_20")))
        r = write(true);
    if (!r.ok) {
        // The document keeps its old name and stays modified, so nothing is lost.
        if (r.inUse)
            informUser(this, m_ctx.text("msgDocInUse_35").arg(shown, r.holder.isEmpty() ? QStringLiteral("?") : r.holder));
        else if (!r.changedOnDisk) // a No to the question needs no further box
            informUser(this, r.systemError.isEmpty() ? m_ctx.text("msgWriteError_35")
                                                     : m_ctx.text("msgWriteError_35") + u'\n' + r.systemError);
        return false;
    }
    doc->setModified(false);
    for (const QString &temp : std::as_const(doc->temporaryResultFiles()))
        QFile::remove(temp);
    doc->temporaryResultFiles().clear();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        sub->setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*]"));
    doc->setDocumentPath(path);
    doc->setHasFile(true);
    m_recent.add(path);
    indexInBackground(path);
    updateMainControls(); // the frame's title: the new name, no modified mark
    return true;
}

void MainWindow::documentClosed(DocumentWindow *)
{
    --m_openDocumentCount;
    // The window is still in the list until it is deleted; refresh once it is gone.
    QMetaObject::invokeMethod(this, [this] {
        updateMainControls();
        if (documents().isEmpty())
            updateAddItemControls(-1);
    }, Qt::QueuedConnection);
}

void MainWindow::presetFileDialogAnswer(const QString &path)
{
    m_presetAnswers.append(path);
}

QString MainWindow::askFileName(bool save, const QString &preset)
{
    if (save)
        m_lastOffered = preset;
    if (!m_presetAnswers.isEmpty())
        return m_presetAnswers.takeFirst();
    if (save)
        return QFileDialog::getSaveFileName(this, m_ctx.text("SaveTitle_15"), preset,
                                            QStringLiteral("Dorvane Files (*.TSR *.tsr)"));
    return QFileDialog::getOpenFileName(this, m_ctx.text("OpenTitle_15"), m_initialFolder, m_openFilter);
}

DocumentWindow *MainWindow::importFile(const QString &path, bool fromImportCommand)
{
    auto text = [this](const char *key) { return m_ctx.text(key); };
    if (path.endsWith(QStringLiteral(".TSRX"), Qt::CaseInsensitive)) {
        const PackageImportResult r = ImportPackage(path, [this](const QString &fileName) {
            return askUser(this, fileName + QStringLiteral("        ") + m_ctx.text("msgOverWriteFile_50"),
                           m_ctx.text("mbcConfirmation_20"));
        });
        const QString message = packageProblemMessage(r, path, text);
        if (!message.isEmpty())
            warnUser(this, message);
        return r.problem == PackageImportResult::None ? openDocument(r.documentPath) : nullptr;
    }
    if (!QFileInfo(path).isFile()) {
        informUser(this, m_ctx.text("msgFileNotExist_35"));
        return nullptr;
    }
    const int n = nextImportNumber();
    const QString exchangeName = QStringLiteral("#Import%1#").arg(n);
    DocumentWindow *doc = makeDocumentWindow(path, fromImportCommand ? exchangeName : QString());
    doc->showResultsTable(false); // until there is a results table to show
    doc->setLoading(true);
    doc->parentWidget()->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadOptions options = documentReadOptions(m_ctx);
    doc->beginReading();
    const ImportLogResult r = ImportLog(path, m_ctx.paths().writableFolder(QStringLiteral("Results")), n,
                                        doc->document(), options, m_ctx.text("Result_10"));
    doc->endReading();
    QApplication::restoreOverrideCursor();
    doc->setLoading(false);
    if (r.problem == ImportLogResult::WriteError) {
        informUser(this, m_ctx.text("msgWriteError_35"));
        doc->discard();
        return nullptr;
    }
    if (!r.exchangeFile.isEmpty())
        doc->temporaryResultFiles().append(r.exchangeFile);
    doc->setHasFile(false);
    doc->documentLoaded();
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
    updateMainControls();
    if (!r.read.ok())
        warnUser(this, readProblemMessage(r.read, path, text));
    else if (doc->document().newFunctionFound)
        informUser(this, m_ctx.text("msgNewFunct_35"));
    return doc;
}

void MainWindow::importDocument()
{
    const QString path = m_presetAnswers.isEmpty()
        ? QFileDialog::getOpenFileName(this, m_ctx.text("OpenTitle_15"), m_initialFolder, m_importFilter)
        : m_presetAnswers.takeFirst();
    if (!path.isEmpty())
        importFile(path, true);
}

} // namespace dv
