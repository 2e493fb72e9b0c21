#pragma once
// File, Compare with …: two inspections side by side in a window. Item by item (the tree's top
// rows), each named quantity old → new with its change (the rows below), the status change, the
// items only one inspection has, and the deteriorations in red with a warning sign and the rule
// they break. Print preview through the comparison report; export as text, CSV or JSON with the
// same formatters as dorvane-cli compare.
#include "core/archive/InspectionComparison.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace dv {

class AppContext;

class CompareWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CompareWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Compares the two inspections, the one measured earlier as the old one (with no dates to
    // tell, other is the old one and active the new one).
    void compare(const DocumentFacts &active, const DocumentFacts &other);
    // Old becomes new and new old.
    void swapSides();
    const InspectionComparison &comparison() const { return m_comparison; }
    QTreeWidget *tree() const { return m_tree; }

    // Writes the comparison; the form follows the file's suffix (.csv, .json, else text).
    bool exportTo(const QString &path, QString *problem);
    void preview();

    // The sign beside every deterioration (colour is never the only mark).
    static QString deteriorationSign();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();
    // The item column as wide as its paths, but never more than two fifths of the tree.
    void fitItemColumn();
    void askExport();

    AppContext &m_ctx;
    DocumentFacts m_old, m_new;
    InspectionComparison m_comparison;
    QLabel *m_oldLabel = nullptr;
    QLabel *m_newLabel = nullptr;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_tree = nullptr;
    int m_itemWidth = 0; // what the item column's contents need
};

} // namespace dv
