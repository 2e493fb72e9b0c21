#pragma once
// The program's frame (TfrmMainForm): menus, toolbars and the area in which document windows open.
// It owns the document commands (DocumentController), the instrument commands with the model menu
// (InstrumentCommands), the report, PRO report and graph commands (ReportCommands), the text-code
// table and the copy buffer, and it is the one place that
// sets which commands are enabled (updateMainControls, from the core's commandStates).
#include "DocumentController.h"
#include "InstrumentCommands.h"
#include "MainWindowDocumentHost.h"
#include "ReportCommands.h"
#include "core/i18n/TextCodeTable.h"
#include "core/table/ClipboardBuffer.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace dv {

class PvModulesDialog;
class ArchiveFoldersDialog;
class ArchiveIndexer;
class ArchivePassword;
struct ArchiveStatus;
class CompareWindow;
class HistoryWindow;

struct CommandSnapshot;
class AboutDialog;
class AppContext;
class DocumentWindow;
class ComPortDialog;
class HelpWindow;
class InstrumentDataDialog;
class InstrumentLink;
class InstallationNamesDialog;
class StructNamesDialog;
class LanguageDialog;
class StructureNames;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // File, PV Analyse on the active document's selected result: writes the analysis table and
    // returns its path (empty when nothing was written).
    QString runPvAnalysis();
    // How documents and workbooks are handed to the desktop (tests record instead).
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    explicit MainWindow(AppContext &ctx, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppContext &context() { return m_ctx; }
    QMdiArea *mdiArea() const { return m_mdi; }

    // Menu entries, toolbar buttons, menus and toolbars by object name.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QToolBar *toolBar(const QString &name) const { return m_toolBars.value(name); }
    QList<QAction *> addItemActions() const { return m_addActions; }

    // The instrument commands, the model menu and the link (InstrumentCommands).
    InstrumentCommands &instrumentCommands() { return *m_instrument; }
    // What the document windows see of this window.
    DocumentHost &documentHost() { return m_documentHost; }

    // Documents: the document commands and the open document windows (DocumentController).
    DocumentController &documentController() { return *m_documents; }
    QList<DocumentWindow *> documents() const { return m_documents->documents(); }
    DocumentWindow *activeDocument() const { return m_documents->activeDocument(); }
    // The keys the menu entries and toolbar buttons hold.
    QList<QKeySequence> commandShortcuts() const;

    // State read by other parts.
    const TextCodeTable &textCodes() const { return m_textCodes; }
    ClipboardBuffer &clipboardBuffer() { return m_clipboard; }

    LanguageDialog *languageDialog();
    // The name lists and current names of the item types (Structure, Structure Names).
    StructureNames *structureNames() const { return m_names.get(); }
    AboutDialog *aboutDialog();
    HelpWindow *helpWindow();
    StructNamesDialog *structNamesDialog();
    InstallationNamesDialog *installationNamesDialog();
    // Reports, the German PRO report and the graphs (ReportCommands).
    ReportCommands &reportCommands() { return *m_reports; }

    // The inspection archive (MainWindowArchive.cpp): every document opened, saved or downloaded
    // goes into the index in the background; Results, History; File, Compare with; Config,
    // Archive folders.
    ArchiveIndexer *archiveIndexer() const { return m_indexer; }
    void indexInBackground(const QString &path);
    HistoryWindow *historyWindow();
    CompareWindow *compareWindow();
    ArchiveFoldersDialog *archiveFoldersDialog();
    // The history of the active document's selected item.
    void showHistory();
    // Compares the active document with the file (asked for when empty); false when it cannot.
    bool compareWith(const QString &file = {});
    // Opens the document (or activates it when open) and selects the item with that ID.
    DocumentWindow *showDocumentItem(const QString &path, int nodeId);
    // Points the indexer at the archive the setting "ArchiveServer" names (this computer when
    // empty), with the password from the keyring or this session.
    void useArchiveSetting();

    // Enables menus and buttons from the open documents, the port and the checked model.
    void updateMainControls();
    // Enables the add commands for the selected item's type (none when no item is selected).
    void updateAddItemControls(int selectedType);
    // Lays the toolbars out in rows that fit the window's width.
    void placeToolBars();
    // Config, Show All Functions: shows (on) or hides again (off) what this edition hides.
    void applyShowAllFunctions(bool on);
    static QStringList showAllFunctionsEntries();

public slots:
    void chooseLanguage();
    void showAbout();
    void showHelpContents();
    void showHelpIndex();

    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void saveRegistrySetting(const QString &topic);
    void loadRegistrySetting(const QString &topic);
    // What updateMainControls decides from: the open documents, the link and the checked model.
    CommandSnapshot commandSnapshot() const;
    void startUp();
    void buildMenus();
    void buildToolBars();
    void connectCommands();
    void connectShowAllFunctions();
    void connectArchiveCommands(); // MainWindowArchive.cpp
    void refreshFileMenu();
    // The results table's commands (MainWindowResults.cpp).
    void connectResultsCommands();
    void connectPvCommands(); // MainWindowPv.cpp
    QString pvFolder();
    void exportResults();
    QString askExportFileName(int format);
    void refreshWindowMenu();
    void updateWindowTitle(DocumentWindow *doc);
    void activateWindowByTag(int tag);
    void tileDocuments(Qt::Orientation side);
    void addItemOfType(int type);

    AppContext &m_ctx;
    QMdiArea *m_mdi = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolBar *> m_toolBars;
    QList<QAction *> m_addActions;
    DocumentController *m_documents = nullptr;
    InstrumentCommands *m_instrument = nullptr;
    ReportCommands *m_reports = nullptr;

    ClipboardBuffer m_clipboard;
    TextCodeTable m_textCodes;
    bool m_closing = false;
    std::function<bool(const QUrl &)> m_openUrl;

    LanguageDialog *m_languageDialog = nullptr;
    AboutDialog *m_aboutDialog = nullptr;
    HelpWindow *m_helpWindow = nullptr;
    StructNamesDialog *m_structNamesDialog = nullptr;
    InstallationNamesDialog *m_installationDialog = nullptr;
    std::unique_ptr<StructureNames> m_names;
    ArchiveIndexer *m_indexer = nullptr;
    HistoryWindow *m_historyWindow = nullptr;
    CompareWindow *m_compareWindow = nullptr;
    ArchiveFoldersDialog *m_archiveFoldersDialog = nullptr;
    std::unique_ptr<ArchivePassword> m_archivePasswords;
    bool m_archiveOffline = false; // said once when the server went away
    // The shared archive's state in the status bar (made only for a shared archive).
    void showArchiveStatus(const ArchiveStatus &status);
    // What the document windows see of this window.
    MainWindowDocumentHost m_documentHost{*this};
};

} // namespace dv
