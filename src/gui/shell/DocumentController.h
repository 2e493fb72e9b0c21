#pragma once
// The document commands of the main window: File, New, Open, Save, Save As, Close, Import and the
// recent files, and the bookkeeping of the open document windows (their count, numbering and
// placement in the workspace). The main window owns one and shows what it changes: the
// controller signals stateChanged() whenever the commands' states may differ.
#include "core/document/RecentFiles.h"

#include <QObject>
#include <QStringList>

class QMdiArea;

namespace dv {

class AppContext;
class DocumentWindow;
class MainWindow;

class DocumentController : public QObject
{
    Q_OBJECT
public:
    DocumentController(AppContext &ctx, MainWindow &main, QMdiArea *mdi);

    // The document windows of the workspace; the active one (the only one when none is active).
    QList<DocumentWindow *> documents() const;
    DocumentWindow *activeDocument() const;
    // Windows made and not yet closed (a closing window leaves the count before the workspace).
    int openDocumentCount() const { return m_openDocumentCount; }

    // A new window in the workspace, placed in the cascade; prefix goes before the file name.
    DocumentWindow *makeDocumentWindow(const QString &path, const QString &prefix = {});
    void activate(DocumentWindow *doc);
    DocumentWindow *newStructure();
    DocumentWindow *openDocument(const QString &path);
    // Transfer logs (".PTS") and packages (".TSRX"); fromImportCommand: started by File, Import.
    DocumentWindow *importFile(const QString &path, bool fromImportCommand);
    void importDocument();
    bool saveDocument(DocumentWindow *doc);
    bool saveDocumentAs(DocumentWindow *doc);
    bool storeDocument(DocumentWindow *doc, const QString &path);
    // A document window is asked to close: asks whether a new document or the changes are to be
    // saved and saves them. False (the window stays) on Cancel or a failed save.
    bool mayClose(DocumentWindow *doc);
    void documentClosed(DocumentWindow *doc);
    RecentFiles &recentFiles() { return m_recent; }
    // The folder open and save dialogs start in ("Results").
    QString initialFolder() const { return m_initialFolder; }

    // Tests preset the answers of the next file dialogs (empty: cancelled); every file dialog of
    // the main window takes the next one when there is one.
    void presetFileDialogAnswer(const QString &path) { m_presetAnswers.append(path); }
    bool takePresetAnswer(QString *path);
    // The file name the last save dialog was offered.
    QString lastOfferedFileName() const { return m_lastOffered; }

    // Connects the document commands of the menus and toolbars.
    void connectCommands();

signals:
    void stateChanged();

private:
    QString askFileName(bool save, const QString &preset);

    AppContext &m_ctx;
    MainWindow &m_main;
    QMdiArea *m_mdi;
    RecentFiles m_recent;
    int m_openDocumentCount = 0;
    int m_windowCounter = 0;
    int m_newStructureCounter = 0;
    int m_importCounter = 0;
    QString m_openFilter;
    QString m_importFilter;
    QString m_initialFolder;
    QStringList m_presetAnswers;
    QString m_lastOffered;
};

} // namespace dv
