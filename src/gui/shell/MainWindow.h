#pragma once
// The program's frame (TfrmMainForm): menus, toolbars, the instrument model menu and the area in
// which document windows open. It owns the state every other part reads: the checked model and
// its protocol variant, the recent files, the counters, the text-code table and the copy buffer.
#include "shell/ClipboardBuffer.h"
#include "shell/MainWindowDocumentHost.h"
#include "shell/RecentFiles.h"
#include "shell/TextCodeTable.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace dv {

class PvModulesDialog;
class ArchiveFoldersDialog;
class ArchiveIndexer;
class CompareWindow;
class HistoryWindow;

struct UploadOutcome;
class AboutDialog;
class AppContext;
class DocumentWindow;
class ComPortDialog;
class HeaderDialog;
class HelpWindow;
class InstrumentDataDialog;
class InstrumentLink;
class InstallationNamesDialog;
class StructNamesDialog;
class LanguageDialog;
class OptionsDialog;
class ProReportWindow;
class StructureNames;
class MeasurementTableWindow;
class PvGraphWindow;
class TimeGraphWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // File, PV Analyse on the active document's selected result: writes the analysis table and
    // returns its path (empty when nothing was written).
    QString runPvAnalysis();
    // How documents and workbooks are handed to the desktop (tests record instead).
    // Instrument, PV Moduls.
    PvModulesDialog *pvModulesDialog();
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

    // Instrument model menu.
    QString checkedModelKey() const;
    QString checkedModelCaption() const;
    int protocolVariant() const { return m_protocolVariant; }
    void chooseModel(const QString &key); // as a click on the model's entry
    void saveRegistrySetting(const QString &topic);
    void loadRegistrySetting(const QString &topic);

    // Documents.
    QList<DocumentWindow *> documents() const;
    DocumentWindow *activeDocument() const;
    int openDocumentCount() const { return m_openDocumentCount; }
    DocumentWindow *makeDocumentWindow(const QString &path, const QString &prefix = {});
    DocumentWindow *newStructure();
    DocumentWindow *openDocument(const QString &path);
    // Transfer logs (".PTS") and packages (".TSRX"); fromImportCommand: started by File, Import.
    DocumentWindow *importFile(const QString &path, bool fromImportCommand);
    void importDocument();
    // Instrument, DownLoad: the instrument's results in a new window (nullptr when none came).
    DocumentWindow *downloadResults();
    bool saveDocument(DocumentWindow *doc);
    bool saveDocumentAs(DocumentWindow *doc);
    bool storeDocument(DocumentWindow *doc, const QString &path);
    void documentClosed(DocumentWindow *doc);
    RecentFiles &recentFiles() { return m_recent; }
    // Tests preset the answer of the next file dialog (empty: cancelled).
    void presetFileDialogAnswer(const QString &path);
    // The file name the last save dialog was offered.
    QString lastOfferedFileName() const { return m_lastOffered; }

    // State read by other parts.
    const TextCodeTable &textCodes() const { return m_textCodes; }
    ClipboardBuffer &clipboardBuffer() { return m_clipboard; }
    bool isPortOpen() const { return m_portOpen; }
    void setPortOpen(bool open);
    QString logoImagePath() const { return m_logoImagePath; }
    QString logoImageZPath() const { return m_logoImageZPath; }
    void setLogoImagePath(const QString &path) { m_logoImagePath = path; }
    int nextDownloadNumber() { return ++m_downloadCounter; }
    int nextImportNumber() { return ++m_importCounter; }

    LanguageDialog *languageDialog();
    // The name lists and current names of the item types (Structure, Structure Names).
    StructureNames *structureNames() const { return m_names.get(); }
    AboutDialog *aboutDialog();
    HelpWindow *helpWindow();
    StructNamesDialog *structNamesDialog();
    ComPortDialog *comPortDialog();
    // The one serial link to an instrument.
    InstrumentLink &instrumentLink() { return *m_link; }
    InstallationNamesDialog *installationNamesDialog();
    // Config, Options (created at start-up) and the German report window.
    OptionsDialog *optionsDialog();
    ProReportWindow *proReportWindow();
    // Create PRO report (create) or Preview PRO report for the active document.
    void runProReport(bool create);
    InstrumentDataDialog *instrumentDataDialog();
    // Instrument, Send Structure: the active document's structure into the instrument.
    UploadOutcome sendStructure();
    // Reports: Header Setup, the light report, the structure print, the PDF hand-over.
    HeaderDialog *headerDialog();
    void headerSetup();
    void previewLightReport();
    void printStructure();
    void exportPdfReport();
    // Draw Graph and Show Table for the active document's selected item (MainWindowGraphs.cpp).
    void drawGraph();
    void showMeasurementTable();
    TimeGraphWindow *timeGraphWindow();
    PvGraphWindow *pvGraphWindow();
    MeasurementTableWindow *measurementTableWindow();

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
    void startUp();
    void buildMenus();
    void buildModelMenu();
    void buildToolBars();
    void connectCommands();
    void connectShowAllFunctions();
    void connectProReportCommands();
    void connectDownloadCommands();
    void connectUploadCommands(); // MainWindowUpload.cpp
    void connectReportCommands();
    void connectGraphCommands();
    void connectArchiveCommands(); // MainWindowArchive.cpp
    void refreshFileMenu();
    // The results table's commands (MainWindowResults.cpp).
    void connectResultsCommands();
    void connectPvCommands(); // MainWindowPv.cpp
    QString pvFolder();
    void updateResultsControls();
    void exportResults();
    QString askExportFileName(int format);
    void refreshWindowMenu();
    void updateWindowTitle(DocumentWindow *doc);
    void activateWindowByTag(int tag);
    void tileDocuments(Qt::Orientation side);
    void addItemOfType(int type);
    QString askFileName(bool save, const QString &preset);

    AppContext &m_ctx;
    QMdiArea *m_mdi = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolBar *> m_toolBars;
    QList<QAction *> m_addActions;
    QActionGroup *m_modelGroup = nullptr;
    int m_protocolVariant = 0;

    RecentFiles m_recent;
    ClipboardBuffer m_clipboard;
    TextCodeTable m_textCodes;
    int m_openDocumentCount = 0;
    int m_windowCounter = 0;
    int m_newStructureCounter = 0;
    int m_downloadCounter = 0;
    int m_importCounter = 0;
    QString m_logoImagePath;
    QString m_logoImageZPath;
    QString m_openFilter;
    QString m_importFilter;
    QString m_initialFolder;
    bool m_portOpen = false;
    bool m_closing = false;
    QStringList m_presetAnswers;
    QString m_lastOffered;
    std::function<bool(const QUrl &)> m_openUrl;
    PvModulesDialog *m_pvModulesDialog = nullptr;

    LanguageDialog *m_languageDialog = nullptr;
    AboutDialog *m_aboutDialog = nullptr;
    HelpWindow *m_helpWindow = nullptr;
    StructNamesDialog *m_structNamesDialog = nullptr;
    InstallationNamesDialog *m_installationDialog = nullptr;
    HeaderDialog *m_headerDialog = nullptr;
    TimeGraphWindow *m_timeGraphWindow = nullptr;
    PvGraphWindow *m_pvGraphWindow = nullptr;
    MeasurementTableWindow *m_tableWindow = nullptr;
    std::unique_ptr<StructureNames> m_names;
    std::unique_ptr<InstrumentLink> m_link;
    ComPortDialog *m_comPortDialog = nullptr;
    OptionsDialog *m_optionsDialog = nullptr;
    ProReportWindow *m_proReportWindow = nullptr;
    InstrumentDataDialog *m_instrumentDataDialog = nullptr;
    ArchiveIndexer *m_indexer = nullptr;
    HistoryWindow *m_historyWindow = nullptr;
    CompareWindow *m_compareWindow = nullptr;
    ArchiveFoldersDialog *m_archiveFoldersDialog = nullptr;
    // What the document windows see of this window.
    MainWindowDocumentHost m_documentHost{*this};
};

} // namespace dv
