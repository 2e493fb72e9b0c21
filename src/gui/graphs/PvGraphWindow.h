#pragma once
// The PV window: the I-U chart above the P-U chart, each with the measured and the stc curve,
// "Data Corrupted" labels for curves out of range, a cursor with the values of the point under
// the mouse, Print of either chart, Save As, Copy and Close.
#include "charts/GraphCharts.h"
#include "core/graphs/PvGraphPlan.h"

#include <QDialog>

class QAction;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QLabel;
class QPrinter;

namespace dv {

class AppContext;

class PvGraphWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PvGraphWindow(const AppContext &ctx, QWidget *parent = nullptr);

    // DrawPvGraph: fills both charts from a curve.
    void drawPvGraph(const TGraphData_Solar &g);

    ChartPanel *iuPanel() const { return m_panels[0].panel; }
    ChartPanel *puPanel() const { return m_panels[1].panel; }
    const PvGraphPlan &plan() const { return m_plan; }
    QAction *action(const QString &name) const;
    QString statusText(int chart, int panel) const;
    // The label of a broken curve: chart 0 (I-U) or 1 (P-U), measured or stc.
    QLabel *corruptLabel(int chart, bool stc) const;
    // Moves the cursor of a chart to the measured point nearest to (x, y) in axis values.
    void trackValue(int chart, const QPointF &value);

    bool saveAs(const QString &path, QString *error) const;
    void copyToClipboard() const;
    void printTo(QPrinter &printer, int chart) const;

private:
    struct Panel
    {
        ChartPanel *panel = nullptr;
        PvChart chart;
        QLabel *status[5] = {};
        QLabel *corruptMeas = nullptr;
        QLabel *corruptStc = nullptr;
        QGraphicsLineItem *cursor = nullptr;
        QGraphicsEllipseItem *circle = nullptr;
    };
    void resetStatus(int chart);
    void hideCursor(int chart);
    bool eventFilter(QObject *watched, QEvent *event) override;

    const AppContext &m_ctx;
    Panel m_panels[2];
    PvGraphPlan m_plan;
    TGraphData_Solar m_data;
};

} // namespace dv
