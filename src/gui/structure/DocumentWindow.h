#pragma once
// One structure document in its own window (TfrmChildForm): the tree of items on the left, the
// item's settings below it and the results of the selected item on the right.
#include "structure/ItemHierarchy.h"
#include "structure/StructureDocument.h"

#include <QWidget>

class QLabel;
class QSplitter;
class QTableWidget;
class QTreeView;
class QGroupBox;

namespace dv {

class AppContext;
class MainWindow;
class StructureItemModel;

class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    DocumentWindow(AppContext &ctx, MainWindow &main, int windowTag, const QString &path,
                   QWidget *parent = nullptr);
    ~DocumentWindow() override;

    StructureDocument &document() { return m_doc; }
    const StructureDocument &document() const { return m_doc; }
    StructureItemModel *model() const { return m_model; }
    QTreeView *tree() const { return m_tree; }

    QString documentPath() const { return m_path; }
    void setDocumentPath(const QString &path) { m_path = path; }
    bool hasFile() const { return m_hasFile; }
    void setHasFile(bool on) { m_hasFile = on; }
    bool isModified() const { return m_modified; }
    void setModified(bool on);
    bool isLoading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }
    bool saveAsCancelled() const { return m_saveAsCancelled; }
    void setSaveAsCancelled(bool on) { m_saveAsCancelled = on; }
    int windowTag() const { return m_windowTag; }
    // Result files a download left in "Results" that go when the document is saved or dropped.
    QStringList &temporaryResultFiles() { return m_tempFiles; }

    // A new structure: the root and one Object.
    void startNewStructure();
    // Replaces the tree after a document was read.
    void documentLoaded();

    // Selection.
    StructureNode *selectedNode() const;
    bool hasSelection() const { return selectedNode() != nullptr; }
    int selectedLevel() const;
    void selectNode(const StructureNode *node);
    AddItemControls addItemControls() const;
    bool selectedHasCurveData() const;
    bool selectedHasTableData() const;
    bool selectedIsPvAnalysable() const;
    bool hasObjectItems() const;

    // Commands.
    void addItem(int type);
    void deleteSelectedItem();

    bool resultsTableVisible() const;
    bool resultsTableHasFocus() const;
    void showResultsTable(bool on);

    // The main window made this the active document.
    void activated();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void selectionChanged();
    void fitTreeColumn();
    ItemTemplateSource templateSource() const;
    QString askSaveQuestion(const char *key) const;

    AppContext &m_ctx;
    MainWindow &m_main;
    StructureDocument m_doc;
    StructureItemModel *m_model = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeView *m_tree = nullptr;
    QGroupBox *m_settings = nullptr;
    QTableWidget *m_results = nullptr;
    QString m_path;
    QStringList m_tempFiles;
    int m_windowTag = 0;
    bool m_hasFile = false;
    bool m_modified = false;
    bool m_loading = false;
    bool m_saveAsCancelled = false;
};

} // namespace dv
