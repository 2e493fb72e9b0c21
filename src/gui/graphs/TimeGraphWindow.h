#pragma once
// The measurement time graph window: resistance over time (and the test voltage of a
// step-voltage test), the values under the mouse in the status bar, Auto Range and Restore
// Range, Refresh, Save As (PNG, SVG, PDF), Copy, Print and Close.
#include "charts/GraphCharts.h"
#include "core/graphs/GraphParsing.h"

#include <QDialog>

class QAction;
class QLabel;
class QPrinter;

namespace dv {

class AppContext;

class TimeGraphWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TimeGraphWindow(const AppContext &ctx, QWidget *parent = nullptr);

    // DrawTimeGraph: fills the window from a series; autoRange lowers the resistance axis to the
    // samples.
    void drawTimeGraph(const TGraphData &g, bool autoRange);
    void refresh() { drawTimeGraph(m_data, m_autoRange); }

    ChartPanel *panel() const { return m_panel; }
    const TimeGraphChart &current() const { return m_chart; }
    QString statusText(int panel) const;
    QAction *action(const QString &name) const;
    // The status texts for the sample nearest to time t.
    void showValuesAt(double t);

    bool saveAs(const QString &path, QString *error) const;
    void copyToClipboard() const;
    void printTo(QPrinter &printer) const;

private:
    void resetStatus();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const AppContext &m_ctx;
    ChartPanel *m_panel;
    QLabel *m_status[4];
    TGraphData m_data;
    bool m_autoRange = false;
    TimeGraphChart m_chart;
};

} // namespace dv
