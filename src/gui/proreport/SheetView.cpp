/*
 * Builds the on-screen editors of one sheet from its layout: a line or plain-text editor over each
 * field, a check box over each box and a table over the table body, all placed by turning the
 * layout's millimetres into pixels at the widget's logical DPI. User changes leave the view only
 * as the fieldEdited, boxClicked and cellEdited signals. The setters that load a sheet raise
 * m_loading around their writes, so those writes send no signal. A field the layout has but no
 * editor covers keeps its text in m_roomNames and is drawn by paintSheet, together with labels,
 * logo and board name. Editors are built once, in the constructor; setLayout only moves them.
 */
#include "SheetView.h"

#include "core/proreport/ProReportEditing.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>

namespace dv {
namespace {
// Set on the whole view, so every field editor shows as a tinted area over the drawn form,
// stronger while focused; borders, padding and margins are removed so the text stays inside the
// field's rectangle.
const char *const kFieldStyle =
    "QLineEdit, QPlainTextEdit { background: rgba(255, 248, 214, 200); border: none; padding: 0; margin: 0; }"
    "QLineEdit:focus, QPlainTextEdit:focus { background: rgb(255, 240, 170); }";
} // namespace

SheetView::SheetView(const SheetLayout &layout, std::function<QString(const QString &)> lookup, QWidget *parent)
    : QWidget(parent), m_layout(&layout), m_lookup(std::move(lookup))
{
    // Pixels per millimetre: at 96 logical dpi this is 96 / 25.4 ≈ 3.78, so a page 210 mm wide
    // becomes 794 pixels.
    m_dpm = logicalDpiX() / 25.4;
    setAttribute(Qt::WA_StyledBackground, false);
    // The view never stretches, so the editors' pixel positions always match what paintEvent
    // draws.
    setFixedSize(px(QRectF(QPointF(0, 0), layout.pageSize)).size());
    setStyleSheet(QString::fromLatin1(kFieldStyle));
    buildEditors();
}

// Position and size are scaled separately, then rounded outward: 10,10 mm with size 20x5 mm at
// 3.78 px/mm gives 37.8..113.4 by 37.8..56.7, which becomes QRect(37, 37, 77, 20).
QRect SheetView::px(const QRectF &mm) const
{
    return QRectF(mm.topLeft() * m_dpm, mm.size() * m_dpm).toAlignedRect();
}

// The layout is kept by address, so it must outlive the view. Only elements that already have an
// editor are moved; the table keeps its place, and no editors are created or removed.
void SheetView::setLayout(const SheetLayout &layout)
{
    m_layout = &layout;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (const SheetElement *e = layout.field(it.key()))
            it.value()->setGeometry(px(e->rect));
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (const SheetElement *e = layout.box(it.key()))
            it.value()->move(px(e->rect).center() - QPoint(it.value()->width() / 2, it.value()->height() / 2));
    update();
}

void SheetView::buildEditors()
{
    const SheetKind kind = m_layout->kind;
    for (const SheetElement &e : m_layout->elements) {
        if (e.kind == ElementKind::Field) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(e.pointSize);
            const int n = e.number;
            // Multiline fields get a plain-text editor with no scroll bars, so their text can't
            // scroll out of the printed rectangle; the rest get a single-line editor.
            if (e.flags & Multiline) {
                auto *ed = new QPlainTextEdit(this);
                ed->setObjectName(e.name);
                ed->setFont(f);
                ed->setFrameShape(QFrame::NoFrame);
                ed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                ed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                ed->document()->setDocumentMargin(1);
                ed->setTabChangesFocus(true);
                // Lets eventFilter refuse Enter where the form has no room for another line.
                ed->installEventFilter(this);
                connect(ed, &QPlainTextEdit::textChanged, this, [this, ed, n, kind] {
                    // setField sets the text with m_loading raised, so loading a sheet does not
                    // count as an edit.
                    if (m_loading)
                        return;
                    QString t = ed->toPlainText();
                    // When the text breaks the field's line limit, only the first
                    // allowedLineBreaks + 1 lines are kept: with two breaks allowed, a pasted
                    // five-line text keeps three. setPlainText would trigger this handler again,
                    // so m_loading is raised around it, and the signal carries the trimmed text.
                    if (!acceptsText(kind, n, t)) {
                        // More lines than the form has room for (pasted text): keep the first ones.
                        QStringList lines = t.split(u'\n');
                        t = lines.mid(0, allowedLineBreaks(kind, n) + 1).join(u'\n');
                        m_loading = true;
                        ed->setPlainText(t);
                        ed->moveCursor(QTextCursor::End);
                        m_loading = false;
                    }
                    emit fieldEdited(n, t);
                });
                m_fields.insert(n, ed);
            } else {
                auto *ed = new QLineEdit(this);
                ed->setObjectName(e.name);
                ed->setFont(f);
                ed->setFrame(false);
                ed->setTextMargins(1, 0, 1, 0);
                if (e.flags & TextAlignCenter)
                    ed->setAlignment(Qt::AlignCenter);
                if (e.flags & PageFrame)
                    ed->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid rgb(150,150,150); }"));
                ed->installEventFilter(this);
                // textEdited fires only for user input, but the m_loading check matches the other
                // editors.
                connect(ed, &QLineEdit::textEdited, this, [this, n](const QString &t) {
                    if (!m_loading)
                        emit fieldEdited(n, t);
                });
                m_fields.insert(n, ed);
            }
            // The editor just inserted under this number is placed on the field's rectangle.
            m_fields.value(n)->setGeometry(px(e.rect));
        } else if (e.kind == ElementKind::Box) {
            auto *cb = new QCheckBox(this);
            cb->setObjectName(e.name);
            cb->setStyleSheet(QStringLiteral("QCheckBox { background: transparent; }"));
            cb->adjustSize();
            // Made square, at the height of its size hint, then centred on the box's rectangle one
            // pixel to the right.
            cb->resize(cb->sizeHint().height(), cb->sizeHint().height());
            const QRect r = px(e.rect);
            cb->move(r.center() - QPoint(cb->width() / 2 - 1, cb->height() / 2));
            const int n = e.number;
            connect(cb, &QCheckBox::clicked, this, [this, n](bool on) {
                if (!m_loading)
                    emit boxClicked(n, on);
            });
            m_boxes.insert(n, cb);
        }
    }
    const SheetTable &t = m_layout->table;
    // A layout without table rows gets no table; m_table stays null and usableRows() stays 0.
    if (!t.rows)
        return;
    m_table = new QTableWidget(t.rows, int(t.columnWidths.size()), this);
    // The name ends in the sheet kind's 1-based number.
    m_table->setObjectName(QStringLiteral("sgStringGrid_DE_P%1").arg(int(m_layout->kind) + 1));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setShowGrid(false); // the sheet draws the grid, where the printed page has it
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; gridline-color: black; }"
                                          "QTableWidget::item { padding: 0; }"));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Half a point larger than the layout's table font.
    f.setPointSizeF(t.pointSize + 0.5);
    m_table->setFont(f);
    const QRect body = px(t.bodyRect());
    m_table->setGeometry(body);
    // Column edges follow the millimetre positions, so the grid lines meet the printed header.
    int used = 0;
    for (int c = 0; c < t.columnWidths.size(); ++c) {
        // Each width is the difference between rounded edges, so rounding errors don't add up
        // across columns.
        const int right = int(std::lround((t.columnX(c + 1) - t.bodyOrigin.x()) * m_dpm));
        m_table->setColumnWidth(c, right - used);
        used = right;
    }
    used = 0;
    // Same method for the rows: at 6 mm and 3.78 px/mm the edges 22.7, 45.4, 68.0 round to 23, 45,
    // 68, giving heights 23, 22, 23, whose sum 68 matches the page; rounding each height alone
    // would give 69.
    for (int r = 0; r < t.rows; ++r) {
        const int bottom = int(std::lround((r + 1) * t.rowHeight * m_dpm));
        m_table->setRowHeight(r, bottom - used);
        used = bottom;
    }
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Copy and Paste only emit requests; the window does the copying and pasting.
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(tr("Copy"), this, &SheetView::copyRequested);
        menu.addAction(tr("Paste"), this, &SheetView::pasteRequested);
        menu.exec(m_table->viewport()->mapToGlobal(pos));
    });
    // itemChanged also fires for changes made in code (setItem, setFlags, setBackground in
    // setUsableRows), which is why those run with m_loading raised.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_loading)
            emit cellEdited(item->row(), item->column(), item->text());
    });
    // Every row can be used until setUsableRows limits them.
    m_usableRows = t.rows;
}

// Stored even when there is no table. Creates any missing items so every cell gets flags and a
// background. With 12 rows usable in a 30-row table, rows 0-11 can be edited and rows 12-29 are
// greyed and read-only. On the measurements sheet column 1 is left-aligned and all other columns
// are centred.
void SheetView::setUsableRows(int rows)
{
    m_usableRows = rows;
    if (!m_table)
        return;
    m_loading = true;
    for (int r = 0; r < m_table->rowCount(); ++r)
        for (int c = 0; c < m_table->columnCount(); ++c) {
            QTableWidgetItem *it = m_table->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                m_table->setItem(r, c, it);
            }
            Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (r < rows)
                f |= Qt::ItemIsEditable;
            it->setFlags(f);
            it->setTextAlignment(c == 1 && m_layout->kind == SheetKind::Measurements ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                     : Qt::Alignment(Qt::AlignCenter));
            it->setBackground(r < rows ? QBrush(Qt::transparent) : QBrush(QColor(235, 235, 235, 160)));
        }
    m_loading = false;
}

// A line editor's cursor goes to position 0 so a long text shows its start. A field without an
// editor that the layout still knows is kept in m_roomNames and repainted. A number the layout
// doesn't have is ignored.
void SheetView::setField(int field, const QString &text)
{
    m_loading = true;
    if (QWidget *w = m_fields.value(field)) {
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            le->setText(text);
            le->setCursorPosition(0);
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
            pe->setPlainText(text);
        }
    } else if (m_layout->field(field)) {
        m_roomNames.insert(field, text);
        update();
    }
    m_loading = false;
}

// For a field without an editor the casts get null and the stored text is returned, empty when
// none was set.
QString SheetView::fieldText(int field) const
{
    QWidget *w = m_fields.value(field);
    if (auto *le = qobject_cast<QLineEdit *>(w))
        return le->text();
    if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        return pe->toPlainText();
    return m_roomNames.value(field);
}

void SheetView::setBox(int box, bool checked)
{
    m_loading = true;
    if (QCheckBox *cb = m_boxes.value(box))
        cb->setChecked(checked);
    m_loading = false;
}

bool SheetView::boxChecked(int box) const
{
    QCheckBox *cb = m_boxes.value(box);
    // False for a number that has no check box.
    return cb && cb->isChecked();
}

// The text of the field that holds this kind's page number.
QString SheetView::pageText() const { return fieldText(pageField(m_layout->kind)); }

void SheetView::setLogo(const QImage &logo)
{
    m_logo = logo;
    update();
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    // Enter only where the form leaves room for further lines; elsewhere it is refused.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The field number is found by its editor, 0 when the widget isn't one. Line editors
            // always refuse Enter. A plain-text editor takes it only when its whole text plus one
            // more line break is still accepted, wherever the cursor is. A refused key beeps and
            // is consumed.
            int field = m_fields.key(qobject_cast<QWidget *>(watched), 0);
            const auto *pe = qobject_cast<QPlainTextEdit *>(watched);
            if (!pe || !acceptsText(m_layout->kind, field, pe->toPlainText() + u'\n')) {
                QApplication::beep();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetView::setBoardName(const QString &name)
{
    // Repaints only when the name changes.
    if (name == m_boardName)
        return;
    m_boardName = name;
    update();
}

void SheetView::paintEvent(QPaintEvent *)
{
    // The form is painted beneath the child editors. Field texts come only from m_roomNames, since
    // fields with editors show their own text, and labels are looked up through m_lookup.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    SheetValues v;
    v.label = [this](const SheetElement &e) { return sheetLabel(e, m_lookup); };
    v.field = [this](int n) { return m_roomNames.value(n); };
    v.logo = m_logo;
    v.board = m_boardName;
    SheetPaintOptions o;
    o.values = false;
    ReportCanvas canvas(p, *this);
    paintSheet(canvas, *m_layout, v, o);
}

} // namespace dv
