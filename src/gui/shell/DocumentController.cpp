// The document commands: new, open, import, save, save as, close and the recent files, and the
// bookkeeping of open document windows.
#include "DocumentController.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "core/document/DocumentFileKind.h"
#include "core/document/LogImport.h"
#include "core/document/PackageImport.h"
#include "core/document/ReadProblemText.h"
#include "gui/structure/DocumentFiles.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

namespace dv {
namespace {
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

DocumentController::DocumentController(AppContext &ctx, MainWindow &main, QMdiArea *mdi)
    : QObject(&main), m_ctx(ctx), m_main(main), m_mdi(mdi)
{
    m_openFilter = QStringLiteral("Dorvane Files (*.TSR *.PTS *.TSRX *.tsr *.pts *.tsrx)");
    m_importFilter = QStringLiteral("Dorvane Files (*.PTS *.TSRX *.pts *.tsrx)");
    m_initialFolder = m_ctx.paths().writableFolder(QStringLiteral("Results"));
    m_recent.load(m_ctx.settings());
}

void DocumentController::connectCommands()
{
    auto on = [this](const char *name, auto slot) {
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mmStructNew", [this] { newStructure(); });
    on("tbnNew", [this] { newStructure(); });
    auto open = [this] {
        const QString path = askFileName(false, {});
        if (!path.isEmpty())
            openDocument(path);
    };
    on("mmFileOpen", open);
    on("tbnOpen", open);
    auto save = [this] {
        if (DocumentWindow *d = activeDocument())
            saveDocument(d);
    };
    on("mmFileSave", save);
    on("tbnSave", save);
    on("mmFileSaveAs", [this] {
        if (DocumentWindow *d = activeDocument())
            saveDocumentAs(d);
    });
    on("mmFileClose", [this] {
        if (QMdiSubWindow *w = m_mdi->activeSubWindow())
            w->close();
    });
    for (int k = 1; k <= RecentFiles::kShown; ++k) {
        connect(m_main.action(QStringLiteral("mmFile_%1").arg(k)), &QAction::triggered, this, [this, k] {
            const QString path = m_recent.mostRecent(k);
            if (!path.isEmpty())
                openDocument(path);
        });
    }
    on("mmFileImport", [this] { importDocument(); });
}

void DocumentController::activate(DocumentWindow *doc)
{
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
    emit stateChanged();
}

QList<DocumentWindow *> DocumentController::documents() const
{
    QList<DocumentWindow *> docs;
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (auto *d = qobject_cast<DocumentWindow *>(w->widget()))
            docs.append(d);
    return docs;
}

DocumentWindow *DocumentController::activeDocument() const
{
    QMdiSubWindow *w = m_mdi->activeSubWindow();
    if (!w && m_mdi->subWindowList().size() == 1)
        w = m_mdi->subWindowList().first();
    return w ? qobject_cast<DocumentWindow *>(w->widget()) : nullptr;
}

DocumentWindow *DocumentController::makeDocumentWindow(const QString &path, const QString &prefix)
{
    const QString fileName = QFileInfo(path).fileName();
    const int step = m_main.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize area = m_mdi->viewport()->size();
    const QSize size(qMax(400, int(area.width() * 0.95)), qMax(300, int(area.height() * 0.85)));
    const int offset = cascadeOffset(m_openDocumentCount, step, size, area);
    ++m_openDocumentCount;
    ++m_windowCounter;
    auto *doc = new DocumentWindow(m_ctx, m_main.documentHost(), m_windowCounter, path);
    QMdiSubWindow *sub = m_mdi->addSubWindow(doc);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // "[*]": the title shows the modified mark.
    sub->setWindowTitle((prefix.isEmpty() ? fileName : prefix + QStringLiteral("     (") + fileName + u')')
                        + QStringLiteral("[*]"));
    sub->setWindowIcon(m_main.windowIcon());
    // File, Close owns its keys; the document window's own menu would claim them a second time.
    const QList<QKeySequence> taken = m_main.commandShortcuts();
    if (QMenu *system = sub->systemMenu()) {
        for (QAction *a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            keys.removeIf([&taken](const QKeySequence &k) { return taken.contains(k); });
            a->setShortcuts(keys);
        }
    }
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &DocumentController::stateChanged);
    sub->resize(size);
    sub->move(offset, offset);
    return doc;
}

DocumentWindow *DocumentController::newStructure()
{
    ++m_newStructureCounter;
    const QString name = m_ctx.text("NewStructure_25") + QString::number(m_newStructureCounter);
    DocumentWindow *doc = makeDocumentWindow(name);
    doc->setHasFile(false);
    doc->startNewStructure();
    doc->parentWidget()->show();
    activate(doc);
    return doc;
}

DocumentWindow *DocumentController::openDocument(const QString &given)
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
        informUser(&m_main, m_ctx.text("msgFileNotExist_35"));
        return nullptr;
    }
    // Something that is no structure document at all opens no window and stays out of the
    // recent files.
    switch (classifyDocumentFile(path)) {
    case DocumentFileKind::Empty:
        warnUser(&m_main, m_ctx.text("msgEmptyFile_35") + u'\n' + QDir::toNativeSeparators(path));
        return nullptr;
    case DocumentFileKind::NotDocument:
        warnUser(&m_main, m_ctx.text("msgNotStructDoc_35") + u'\n' + QDir::toNativeSeparators(path));
        return nullptr;
    case DocumentFileKind::Document:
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
    activate(doc);
    if (r.ok && r.newFunction)
        informUser(&m_main, m_ctx.text("msgNewFunct_35"));
    doc->setLoading(false);
    if (r.ok) {
        m_recent.add(path); // a document that could not be read whole is no recent file
        m_main.indexInBackground(path);
    }
    if (!r.ok)
        warnUser(&m_main, r.error); // the window keeps what was read
    return doc;
}

bool DocumentController::saveDocument(DocumentWindow *doc)
{
    if (doc->hasFile())
        return storeDocument(doc, doc->documentPath());
    return saveDocumentAs(doc);
}

bool DocumentController::saveDocumentAs(DocumentWindow *doc)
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
    if (path.isEmpty())
        return false;
    return storeDocument(doc, path);
}

bool DocumentController::storeDocument(DocumentWindow *doc, const QString &path)
{
    const auto write = [&](bool replaceChanged) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SaveResult r = writeDocumentFile(m_ctx, path, doc->document(), replaceChanged);
        QApplication::restoreOverrideCursor();
        return r;
    };
    const QString shown = QDir::toNativeSeparators(path);
    SaveResult r = write(false);
    if (r.changedOnDisk && askUser(&m_main, m_ctx.text("msgDocChangedOnDisk_35").arg(shown), m_ctx.text("mbcWarning_20")))
        r = write(true);
    if (!r.ok) {
        // The document keeps its old name and stays modified, so nothing is lost.
        if (r.inUse)
            informUser(&m_main, m_ctx.text("msgDocInUse_35").arg(shown, r.holder.isEmpty() ? QStringLiteral("?") : r.holder));
        else if (!r.changedOnDisk) // a No to the question needs no further box
            informUser(&m_main, r.systemError.isEmpty() ? m_ctx.text("msgWriteError_35")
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
    m_main.indexInBackground(path);
    emit stateChanged(); // the frame's title: the new name, no modified mark
    return true;
}

bool DocumentController::mayClose(DocumentWindow *doc)
{
    const auto ask = [&](const char *key) {
        const QString question = m_ctx.text(key) + QStringLiteral("      ''")
            + QFileInfo(doc->documentPath()).completeBaseName() + QStringLiteral("''");
        return showMessage(doc, {QMessageBox::Question, m_ctx.text("mbcConfirmation_20"), question,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
    };
    if (!doc->hasFile()) {
        const auto answer = ask("msgWantSaveFile_50");
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes) {
            // A cancelled or failed save keeps the window, so nothing is lost.
            if (!saveDocument(doc))
                return false;
        } else {
            doc->document().modified = false;
            if (!doc->temporaryResultFiles().isEmpty())
                QFile::remove(doc->temporaryResultFiles().first());
        }
    }
    if (doc->isModified()) {
        const auto answer = ask("msgWantSaveChanges_50");
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !saveDocument(doc)))
            return false;
    }
    return true;
}

void DocumentController::documentClosed(DocumentWindow *)
{
    --m_openDocumentCount;
    // The window is still in the list until it is deleted; refresh once it is gone.
    QMetaObject::invokeMethod(this, [this] {
        emit stateChanged();
        if (documents().isEmpty())
            m_main.updateAddItemControls(-1);
    }, Qt::QueuedConnection);
}

bool DocumentController::takePresetAnswer(QString *path)
{
    if (m_presetAnswers.isEmpty())
        return false;
    *path = m_presetAnswers.takeFirst();
    return true;
}

QString DocumentController::askFileName(bool save, const QString &preset)
{
    if (save)
        m_lastOffered = preset;
    if (QString answer; takePresetAnswer(&answer))
        return answer;
    if (save)
        return QFileDialog::getSaveFileName(&m_main, m_ctx.text("SaveTitle_15"), preset,
                                            QStringLiteral("Dorvane Files (*.TSR *.tsr)"));
    return QFileDialog::getOpenFileName(&m_main, m_ctx.text("OpenTitle_15"), m_initialFolder, m_openFilter);
}

DocumentWindow *DocumentController::importFile(const QString &path, bool fromImportCommand)
{
    auto text = [this](const char *key) { return m_ctx.text(key); };
    if (path.endsWith(QStringLiteral(".TSRX"), Qt::CaseInsensitive)) {
        const PackageImportResult r = ImportPackage(path, [this](const QString &fileName) {
            return askUser(&m_main, fileName + QStringLiteral("        ") + m_ctx.text("msgOverWriteFile_50"),
                           m_ctx.text("mbcConfirmation_20"));
        });
        const QString message = packageProblemMessage(r, path, text);
        if (!message.isEmpty())
            warnUser(&m_main, message);
        return r.problem == PackageImportResult::None ? openDocument(r.documentPath) : nullptr;
    }
    if (!QFileInfo(path).isFile()) {
        informUser(&m_main, m_ctx.text("msgFileNotExist_35"));
        return nullptr;
    }
    const int n = ++m_importCounter;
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
        informUser(&m_main, m_ctx.text("msgWriteError_35"));
        doc->discard();
        return nullptr;
    }
    if (!r.exchangeFile.isEmpty())
        doc->temporaryResultFiles().append(r.exchangeFile);
    doc->setHasFile(false);
    doc->documentLoaded();
    activate(doc);
    if (!r.read.ok())
        warnUser(&m_main, readProblemMessage(r.read, path, text));
    else if (doc->document().newFunctionFound)
        informUser(&m_main, m_ctx.text("msgNewFunct_35"));
    return doc;
}

void DocumentController::importDocument()
{
    QString path;
    if (!takePresetAnswer(&path))
        path = QFileDialog::getOpenFileName(&m_main, m_ctx.text("OpenTitle_15"), m_initialFolder, m_importFilter);
    if (!path.isEmpty())
        importFile(path, true);
}

} // namespace dv
