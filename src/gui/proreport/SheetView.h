#pragma once
// One sheet kind on screen: the form drawn from its layout, with an editor over every field, a
// check box over every box and a table over the table body, all placed at the layout's
// millimetres. Edits are reported as signals; the window stores them into the items.
#include "core/proreport/SheetLayout.h"
#include "print/SheetPainter.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QTableWidget;

namespace dv {

class SheetView : public QWidget
{
    Q_OBJECT
public:
    SheetView(const SheetLayout &layout, std::function<QString(const QString &)> lookup, QWidget *parent = nullptr);

    const SheetLayout &layout() const { return *m_layout; }
    // Sheet 1 switches between the ZVEH and the ÖVE form; the fields stay.
    void setLayout(const SheetLayout &layout);

    // Loading a sheet: no signals.
    void setField(int field, const QString &text);
    QString fieldText(int field) const;
    void setBox(int box, bool checked);
    bool boxChecked(int box) const;
    QString pageText() const;
    void setLogo(const QImage &logo);
    // The board the sheet belongs to, named under the title of the installation sheet.
    void setBoardName(const QString &name);
    QTableWidget *table() const { return m_table; }
    QWidget *editor(int field) const { return m_fields.value(field); }
    QCheckBox *checkBox(int box) const { return m_boxes.value(box); }
    // Cells beyond this row are greyed and take no input (sheet 2: beyond the board's circuits).
    void setUsableRows(int rows);
    int usableRows() const { return m_usableRows; }

signals:
    void fieldEdited(int field, const QString &text);
    void boxClicked(int box, bool checked);
    void cellEdited(int row, int column, const QString &text);
    void copyRequested();
    void pasteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditors();
    QRect px(const QRectF &mm) const;

    const SheetLayout *m_layout;
    std::function<QString(const QString &)> m_lookup;
    double m_dpm;
    QHash<int, QWidget *> m_fields;
    QHash<int, QCheckBox *> m_boxes;
    QHash<int, QString> m_roomNames;
    QString m_boardName;
    QTableWidget *m_table = nullptr;
    QImage m_logo;
    int m_usableRows = 0;
    bool m_loading = false;
};

} // namespace dv
