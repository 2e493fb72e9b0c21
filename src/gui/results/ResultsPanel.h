#pragma once
// The results side of a document window (panTable_FMS): the detail level (Full, Medium, Low),
// "SUB Items" and the results grid. It shows the results under the item selected in the tree,
// copies the selected cells through the Edit menu's buffer, and re-wraps inspection texts to its
// width. The level and "SUB Items" are shared by all windows through the settings.
#include "core/results/CachedTexts.h"
#include "core/results/ResultDecoder.h"
#include "core/table/ResultsTable.h"
#include "core/table/TableExport.h"

#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QButtonGroup;
class QCheckBox;
class QTimer;

namespace dv {

class AppContext;
class ClipboardBuffer;
class ResultsGrid;
class StructureNode;
struct Document;

class ResultsPanel : public QWidget
{
    Q_OBJECT
public:
    ResultsPanel(AppContext &ctx, Document &doc, ClipboardBuffer &buffer, QWidget *parent = nullptr);

    const ResultsTable &table() const { return m_table; }
    const ResultTexts &texts() const { return m_texts; }
    ResultsGrid *grid() const { return m_grid; }

    // The tree selection changed: AssignRows, CountRows, BuildGrid for the item.
    void showItem(StructureNode *item);
    // The same item again (its settings or the tree changed).
    void refresh();
    // RollUpStatus for the whole document, then refresh (after a read or a download).
    void rollUpStatus();
    // RollUpStatus alone, for a caller that builds the table next.
    void updateStatuses();
    // The item the table was last built for.
    StructureNode *shownItem() const { return m_item; }
    // Forgets the refresh the tree's last change queued, for a caller that has just built the
    // table of the current selection with the statuses rolled up.
    void dropQueuedRefresh();
    // Follows the tree's changes: rows are forgotten before nodes go and rebuilt afterwards for
    // the item selection() names then.
    void watch(QAbstractItemModel *model, std::function<StructureNode *()> selection);

    DetailLevel level() const { return m_table.level(); }
    void setLevel(DetailLevel level); // as a click on the level
    bool showSub() const { return m_table.showSub(); }
    void setShowSub(bool on); // as a click on "SUB Items"

    // The grid, "SUB Items" or the level group has the focus (Edit, Copy and Select All).
    bool hasTableFocus() const;
    // CopyCells: the selected cells as text through the copy buffer onto the clipboard.
    QString copyCells();
    void selectAllCells();
    // The file File, Export writes for these options.
    QByteArray exportBytes(ExportOptions options) const;

    // Lays the inspection texts of the shown nodes out to the table's width again (after a resize).
    void rewrapInspections();

signals:
    void focusChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild(bool keepTop, bool toFirstRow);
    void showPopup(const QPoint &globalPos);
    int wrapWidth() const;

    AppContext &m_ctx;
    Document &m_doc;
    ClipboardBuffer &m_buffer;
    LookupResultTexts m_lookup;
    CachedTexts m_texts;
    ResultsTable m_table;
    StructureNode *m_item = nullptr;
    std::function<StructureNode *()> m_selection;
    ResultsGrid *m_grid = nullptr;
    QButtonGroup *m_levels = nullptr;
    QCheckBox *m_sub = nullptr;
    QTimer *m_rewrap = nullptr;
    QTimer *m_refresh = nullptr;
};

} // namespace dv
