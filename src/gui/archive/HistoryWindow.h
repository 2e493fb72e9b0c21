#pragma once
// Results, History: every earlier measurement of an item found in the archive index (same Object,
// same item path, or a name the user linked with "Same item as …"): a table of the results (date,
// document, the named quantities, status) and the trend of one quantity over time with its limit.
// A double click on a row asks the main window to open that document at that result.
#include "ArchiveIndexer.h"
#include "core/archive/ArchiveIndex.h"
#include "core/results/ResultDecoder.h"

#include <QDialog>
#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QTableWidget;

namespace dv {

class AppContext;

class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    HistoryWindow(AppContext &ctx, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Shows the history of the item (names from the Object down) from the index file.
    void showItem(const QString &itemPath, const QString &indexFile);
    // The same in the archive the indexer uses (a shared server, with its local queue file).
    void showItem(const QString &itemPath, const ArchiveTarget &target);
    QString itemPath() const { return m_itemPath; }
    // Reads the index again (after indexing finished).
    void refresh();

    const QList<HistoryEntry> &entries() const { return m_entries; }
    QTableWidget *table() const { return m_table; }
    QComboBox *quantityBox() const { return m_quantity; }
    QChart *chart() const { return m_chart; }
    // The chosen quantity's points and its limit line (nullptr without a limit).
    QLineSeries *trend() const { return m_trend; }
    QLineSeries *limitLine() const { return m_limit; }
    void chooseQuantity(const QString &name);

    // "Same item as …": the other items of the Object in the index, and linking one.
    QStringList sameItemCandidates();
    bool linkSameItem(const QString &earlierPath);

signals:
    void openRequested(const QString &documentPath, int nodeId);

private:
    ArchiveIndex *index();
    void fillTable();
    void drawTrend();
    void askSameItem();

    AppContext &m_ctx;
    LookupResultTexts m_texts;
    std::unique_ptr<ArchiveIndex> m_index;
    QString m_indexFile; // the local file (the shared server's queue)
    ArchiveTarget m_target;
    QString m_warnedProblem; // the index's problem the user was last told of
    QString m_itemPath;
    QList<HistoryEntry> m_entries;
    QStringList m_quantities; // names, in the order the columns show them
    QLabel *m_item = nullptr;
    QLabel *m_sameAs = nullptr;
    QTableWidget *m_table = nullptr;
    QComboBox *m_quantity = nullptr;
    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QLineSeries *m_trend = nullptr;
    QLineSeries *m_limit = nullptr;
    QPushButton *m_sameItem = nullptr;
};

} // namespace dv
