#pragma once
// One structure document in its own window (TfrmChildForm): the tree of items on the left, the
// item's settings below it and the results of the selected item on the right. All editing of the
// tree happens here, through the core's editing operations.
#include "core/document/Document.h"
#include "core/proreport/ProReportSheets.h"
#include "core/structure/ItemHierarchy.h"

#include <QWidget>

class QSplitter;
class QUndoCommand;
class QUndoStack;

namespace dv {

class AppContext;
class DocumentHost;
class ResultsPanel;
class SettingsPanel;
class StructureItemModel;
class StructureTreeView;

class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    DocumentWindow(AppContext &ctx, DocumentHost &host, int windowTag, const QString &path,
                   QWidget *parent = nullptr);
    ~DocumentWindow() override;

    Document &document() { return m_doc; }
    const Document &document() const { return m_doc; }
    StructureDocument &structure() { return m_doc.structure; }
    StructureItemModel *model() const { return m_model; }
    StructureTreeView *tree() const { return m_tree; }
    SettingsPanel *settingsPanel() const { return m_settings; }

    QString documentPath() const { return m_doc.path; }
    void setDocumentPath(const QString &path) { m_doc.path = path; }
    bool hasFile() const { return m_doc.hasFile; }
    void setHasFile(bool on) { m_doc.hasFile = on; }
    bool isModified() const { return m_doc.modified; }
    // Off: saved or freshly read, the undo history's clean state. On: changed outside the undo
    // history, so no undo step can make the document clean again.
    void setModified(bool on);
    void setLoading(bool on) { m_loading = on; }
    int windowTag() const { return m_windowTag; }
    // Result files a download left in "Results" that go when the document is saved or dropped.
    QStringList &temporaryResultFiles() { return m_tempFiles; }

    // Edit, Undo and Redo of this document's structure edits.
    QUndoStack *undoStack() const { return m_undo; }
    // After an undo or redo step: select the item it touched and show it.
    void showUndoStep(StructureNode *select);
    // An undo or redo gave an item its name back: its attachment files follow.
    void itemRenamedBack(StructureNode *node);

    // A new structure: the root and one Object.
    void startNewStructure();
    // Around a read into document(): the tree view follows the whole read at its end.
    void beginReading();
    void endReading();
    // Shows the tree after a document was read into document().
    void documentLoaded();
    // LoadValueLists: the settings boxes' lists from "StructureNames.ini".
    void loadValueLists();

    // Selection.
    StructureNode *selectedNode() const;
    bool hasSelection() const { return selectedNode() != nullptr; }
    int selectedLevel() const;
    void selectNode(const StructureNode *node);
    // Runs the selection change again for the selected item (after its lists changed).
    void refreshSelection() { selectionChanged(); }
    AddItemControls addItemControls() const;
    bool selectedHasCurveData() const;
    bool selectedHasTableData() const;
    bool selectedIsPvAnalysable() const;
    bool hasObjectItems() const;

    // Commands.
    void addItem(int type);
    // The eight main protective conductors of the "_AN" family under the selected item.
    void addAllMainProtectiveConductors();
    void deleteSelectedItem();
    void changeSelectedType(int type);
    void redefineAll();
    // Drag and drop: is a drop of source (from source's document window) onto target possible,
    // and with execute set, do it.
    bool handleDrop(DocumentWindow *sourceWindow, StructureNode *source, StructureNode *target, bool execute);

    ResultsPanel *resultsPanel() const { return m_results; }
    bool resultsTableVisible() const;
    bool resultsTableHasFocus() const;
    void showResultsTable(bool on);

    // The German report's sheet list and the sheet on screen.
    ProReportState &proReport() { return m_proReport; }

    // Closes the window without any question (a window that never held a document).
    void discard();

    // The host made this the active document.
    void activated();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void selectionChanged();
    void nameEdited(const QString &name);
    void nameEditingFinished();
    QStringList nameBoxList(int type) const;
    void changed(); // the host's controls follow an edit
    void pushEdit(QUndoCommand *command);
    // Edits of files on disk cannot be undone; the history before them goes.
    void forgetUndoHistory();
    void updateModifiedMark();
    void editField(int field, int index, const QString &value);
    void showContextMenu(const QPoint &pos);
    QString attachmentFolder() const;
    // Tree marks and indent follow whether the document keeps attachments.
    void updateAttachmentLook();

    AppContext &m_ctx;
    DocumentHost &m_host;
    Document m_doc;
    StructureItemModel *m_model = nullptr;
    QSplitter *m_splitter = nullptr;
    StructureTreeView *m_tree = nullptr;
    SettingsPanel *m_settings = nullptr;
    ResultsPanel *m_results = nullptr;
    QStringList m_tempFiles;
    QUndoStack *m_undo = nullptr;
    int m_editSession = 0; // typing merges into one undo step until the selection or box changes
    int m_windowTag = 0;
    bool m_loading = false;
    bool m_discarding = false;
    ProReportState m_proReport;
};

} // namespace dv
