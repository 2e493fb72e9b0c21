#pragma once
// The measurement table window: time, resistance and voltage of a series at twelve fixed
// instants; Print and Close.
#include "core/graphs/MeasurementTable.h"

#include <QDialog>

class QPrinter;
class QTableWidget;

namespace dv {

class AppContext;

class MeasurementTableWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MeasurementTableWindow(const AppContext &ctx, QWidget *parent = nullptr);

    void fillMeasurementTable(const TGraphData &g);
    QTableWidget *grid() const { return m_grid; }
    const MeasurementTable &table() const { return m_table; }
    void printTo(QPrinter &printer);

private:
    void askPrint();

    const AppContext &m_ctx;
    QTableWidget *m_grid;
    MeasurementTable m_table;
};

} // namespace dv
