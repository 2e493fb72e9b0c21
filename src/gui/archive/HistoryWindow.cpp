/*
 * Shows one item's history from an archive index in a dialog: a table with one row per inspection,
 * and below it a trend chart for one chosen quantity. showItem() sets the target and item path;
 * refresh() reads history and the same-item link from the index, rebuilds the quantity list, fills
 * the table and redraws the chart. The index connection is opened lazily by index() and reset when
 * the target changes. The same-item button lets the user link the item to an earlier path in the
 * same top-level object or remove that link, and refreshes afterwards.
 */
#include "HistoryWindow.h"

#include "ArchiveTexts.h"
#include "core/app/AppContext.h"
#include "gui/shell/MessageBoxes.h"
#include "print/ComparisonReport.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dv {
namespace {

// Red for values past their limit, for the status codes 1 and 7, and for the limit line.
const QColor kFailed(0xC0, 0x00, 0x00);
constexpr qint64 kDayMs = 24 * 3600 * 1000;

// Returns the first fact with that name, or nullptr when the entry has none, which leaves an empty
// cell or no point.
const QuantityFact *quantityOf(const HistoryEntry &e, const QString &name)
{
    for (const QuantityFact &q : e.quantities)
        if (q.name == name)
            return &q;
    return nullptr;
}

} // namespace

// m_texts is taken from the context so that an ArchiveIndex opened by this window can use it.
HistoryWindow::HistoryWindow(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx), m_texts(ctx.texts())
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(ctx.text("arcHistoryTitle_25"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_item = new QLabel(this);
    m_item->setObjectName(QStringLiteral("lblHistoryItem"));
    m_item->setTextFormat(Qt::PlainText);
    m_item->setWordWrap(true);
    QFont bold = m_item->font();
    bold.setBold(true);
    m_item->setFont(bold);
    layout->addWidget(m_item);
    m_sameAs = new QLabel(this);
    m_sameAs->setObjectName(QStringLiteral("lblSameAs"));
    m_sameAs->setTextFormat(Qt::PlainText);
    m_sameAs->setWordWrap(true);
    layout->addWidget(m_sameAs);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("sgHistory"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setToolTip(ctx.text("arcOpenHint_40"));
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Column 0 stores the entry's index in m_entries. The placeholder row stores -1, so
        // double-clicking it opens nothing.
        const int i = m_table->item(row, 0) ? m_table->item(row, 0)->data(Qt::UserRole).toInt() : -1;
        if (i >= 0 && i < m_entries.size())
            emit openRequested(m_entries[i].documentPath, m_entries[i].nodeId);
    });
    split->addWidget(m_table);

    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *choose = new QHBoxLayout;
    auto *label = new QLabel(ctx.text("arcQuantity_25"), lower);
    m_quantity = new QComboBox(lower);
    m_quantity->setObjectName(QStringLiteral("cbQuantity"));
    m_quantity->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_quantity);
    choose->addWidget(label);
    choose->addWidget(m_quantity);
    choose->addStretch(1);
    lowerLayout->addLayout(choose);
    // Every change of the chosen quantity rebuilds the chart. refresh() blocks this while it
    // refills the box.
    connect(m_quantity, &QComboBox::currentIndexChanged, this, [this] { drawTrend(); });
    // This first chart is empty; drawTrend replaces it.
    m_chart = new QChart;
    m_view = new QChartView(m_chart, lower);
    m_view->setObjectName(QStringLiteral("cvTrend"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(280, 220);
    lowerLayout->addWidget(m_view, 1);
    split->addWidget(lower);
    // The chart gets three parts of the height and the table two.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_sameItem = buttons->addButton(ctx.text("arcSameItem_25"), QDialogButtonBox::ActionRole);
    m_sameItem->setObjectName(QStringLiteral("btnSameItem"));
    m_sameItem->setToolTip(ctx.text("arcSameItemHint_60"));
    connect(m_sameItem, &QPushButton::clicked, this, &HistoryWindow::askSameItem);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(820, 640);
}

HistoryWindow::~HistoryWindow() = default;

ArchiveIndex *HistoryWindow::index()
{
    // Nothing is opened without an index file, and a connection that opened is reused until
    // showItem resets it.
    if (!m_index && !m_indexFile.isEmpty()) {
        auto index = std::make_unique<ArchiveIndex>(m_texts, [this](const char *key) { return m_ctx.text(key); });
        if (!index->open(m_target.location, m_target.localFile, m_target.password)) {
            // Said once: the window reloads after every indexing job, the problem stays the same.
            if (index->problem() != m_warnedProblem) {
                m_warnedProblem = index->problem();
                warnUser(this, m_ctx.text("arcIndexProblem_50") + u'\n' + index->problem());
            }
            return nullptr;
        }
        // After a success the remembered problem is cleared, so a later failure warns again even
        // if the text is the same.
        m_warnedProblem.clear();
        m_index = std::move(index);
    }
    return m_index.get();
}

void HistoryWindow::showItem(const QString &itemPath, const QString &indexFile)
{
    // A local file target has no password.
    showItem(itemPath, ArchiveTarget{ArchiveLocation::sqliteFile(indexFile), indexFile, QString()});
}

void HistoryWindow::showItem(const QString &itemPath, const ArchiveTarget &target)
{
    // The connection is dropped only when the file, the location or the password differs. The same
    // target keeps the open index.
    if (target.localFile != m_indexFile || !(target.location == m_target.location) || target.password != m_target.password)
        m_index.reset();
    m_indexFile = target.localFile;
    m_target = target;
    m_itemPath = itemPath;
    refresh();
}

void HistoryWindow::refresh()
{
    // The chosen quantity is read before the box is refilled, so the same quantity can stay
    // selected after a refresh.
    const QString chosen = m_quantity->currentData().toString();
    ArchiveIndex *ix = index();
    // Without an index the history is empty, and the table shows its placeholder row.
    m_entries = ix ? ix->history(m_itemPath) : QList<HistoryEntry>();
    const QString sameAs = ix ? ix->sameItemAs(m_itemPath) : QString();
    m_item->setText(m_ctx.text("arcItem_20") + u' ' + m_itemPath);
    m_sameAs->setText(sameAs.isEmpty() ? QString() : m_ctx.text("arcSameAs_40").arg(sameAs));
    m_sameAs->setVisible(!sameAs.isEmpty());
    // Quantities are listed in the order they first appear across the entries, with no duplicates.
    m_quantities.clear();
    for (const HistoryEntry &e : std::as_const(m_entries))
        for (const QuantityFact &q : e.quantities)
            if (!m_quantities.contains(q.name))
                m_quantities << q.name;
    fillTable();
    // The blocker stops clear() and addItem() from redrawing the chart each time; it is drawn once
    // at the end.
    const QSignalBlocker block(m_quantity);
    m_quantity->clear();
    for (const QString &name : std::as_const(m_quantities))
        m_quantity->addItem(quantityCaption(name, [this](const char *k) { return m_ctx.text(k); }), name);
    const int keep = m_quantity->findData(chosen);
    // The previous quantity stays selected if it still exists; otherwise the first one is chosen,
    // or none when the box is empty.
    m_quantity->setCurrentIndex(keep >= 0 ? keep : 0);
    drawTrend();
}

void HistoryWindow::fillTable()
{
    const auto text = [this](const char *k) { return m_ctx.text(k); };
    QStringList headers{m_ctx.text("arcDate_20"), m_ctx.text("arcDocument_20")};
    for (const QString &name : std::as_const(m_quantities))
        headers << quantityCaption(name, text);
    headers << m_ctx.text("arcStatus_20");
    m_table->clear();
    // The columns are date, document, one per quantity in m_quantities order, and status last.
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    // There is always at least one row, so the empty message has a place.
    m_table->setRowCount(m_entries.isEmpty() ? 1 : int(m_entries.size()));
    if (m_entries.isEmpty()) {
        // Said in the table itself, where the rows would be.
        auto *none = new QTableWidgetItem(m_ctx.text("arcNoHistory_50"));
        none->setData(Qt::UserRole, -1);
        none->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(0, 0, none);
        m_table->setSpan(0, 0, 1, int(headers.size()));
    }
    for (int r = 0; r < m_entries.size(); ++r) {
        const HistoryEntry &e = m_entries[r];
        auto *date = new QTableWidgetItem(archiveDateText(m_ctx, e.measuredAt));
        // The entry's index is kept on the date cell, which the double-click handler reads.
        date->setData(Qt::UserRole, r);
        m_table->setItem(r, 0, date);
        auto *doc = new QTableWidgetItem(QFileInfo(e.documentPath).fileName());
        // Where the item had another name then, the tip says so.
        doc->setToolTip(e.documentPath + u'\n' + e.itemPath);
        m_table->setItem(r, 1, doc);
        for (int c = 0; c < m_quantities.size(); ++c) {
            const QuantityFact *q = quantityOf(e, m_quantities[c]);
            // An entry without this quantity gets an empty cell.
            auto *cell = new QTableWidgetItem(q ? q->shown : QString());
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (q && q->violatesLimit())
                cell->setForeground(kFailed);
            m_table->setItem(r, 2 + c, cell);
        }
        auto *status = new QTableWidgetItem(archiveStatusText(m_ctx, e.status));
        // Only the codes 1 and 7 are drawn red and bold.
        if (e.status == 1 || e.status == 7) {
            status->setForeground(kFailed);
            QFont f = status->font();
            f.setBold(true);
            status->setFont(f);
        }
        m_table->setItem(r, int(headers.size()) - 1, status);
    }
    m_table->resizeColumnsToContents();
    // The document's name is long; its middle gives way first (the tip has the whole path).
    if (!m_entries.isEmpty())
        m_table->setColumnWidth(1, std::min(m_table->columnWidth(1), 230));
    // The status column takes up the remaining width.
    m_table->horizontalHeader()->setStretchLastSection(true);
}

void HistoryWindow::chooseQuantity(const QString &name)
{
    // A name that is not in the box leaves the selection unchanged.
    const int i = m_quantity->findData(name);
    if (i >= 0)
        m_quantity->setCurrentIndex(i);
}

void HistoryWindow::drawTrend()
{
    // A new chart each time: axes removed from a chart can leave their labels behind.
    QChart *old = m_chart;
    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_view->setChart(m_chart);
    delete old;
    // The series belonged to the deleted chart, so the pointers are cleared until new ones exist.
    m_trend = nullptr;
    m_limit = nullptr;
    const QString name = m_quantity->currentData().toString();
    m_chart->setTitle(QString());
    // With no quantity chosen, the chart stays empty and has no title.
    if (name.isEmpty())
        return;
    struct Point
    {
        qint64 at;
        double value;
    };
    QList<Point> points;
    double largest = 0;
    QString unit;
    const QuantityFact *limit = nullptr;
    for (const HistoryEntry &e : std::as_const(m_entries)) {
        const QuantityFact *q = quantityOf(e, name);
        // Entries without this quantity or without a valid date give no point.
        if (!q || !e.measuredAt.isValid())
            continue;
        points << Point{e.measuredAt.toMSecsSinceEpoch(), q->value};
        largest = std::max(largest, std::fabs(q->value));
        // The unit comes from the last point, and the scale uses the largest absolute value.
        unit = q->unit;
        if (q->hasLimit())
            limit = q; // the newest result's limit
    }
    if (points.isEmpty())
        return;
    const UnitScale scale = unitScaleFor(largest, unit);
    const QString caption = m_quantity->currentText();
    m_chart->setTitle(caption + QStringLiteral(" [") + scale.unit + u']');

    m_trend = new QLineSeries;
    m_trend->setObjectName(QStringLiteral("trend"));
    m_trend->setName(caption);
    m_trend->setPointsVisible(true);
    m_trend->setMarkerSize(9);
    m_trend->setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 2));
    // The low, high, first and last values start at the first point and widen over all points in
    // display units.
    double low = points.first().value * scale.factor, high = low;
    qint64 first = points.first().at, last = first;
    for (const Point &p : std::as_const(points)) {
        const double v = p.value * scale.factor;
        m_trend->append(double(p.at), v);
        low = std::min(low, v);
        high = std::max(high, v);
        first = std::min(first, p.at);
        last = std::max(last, p.at);
    }
    // Some room on both sides; a single inspection gets a month each way.
    const qint64 pad = last > first ? (last - first) / 12 : 30 * kDayMs;
    first -= pad;
    last += pad;
    m_chart->addSeries(m_trend);
    if (limit) {
        const double v = limit->limit * scale.factor;
        m_limit = new QLineSeries;
        m_limit->setObjectName(QStringLiteral("limit"));
        m_limit->setName(m_ctx.text("arcLimit_20") + QStringLiteral(" (")
                         + (limit->limitKind == LimitKind::AtLeast ? QStringLiteral("\u2265 ") : QStringLiteral("\u2264 "))
                         + QString::number(v, 'g', 4) + u' ' + scale.unit + u')');
        m_limit->setPen(QPen(kFailed, 1.5, Qt::DashLine));
        // The limit is drawn as a flat line over the padded range. It also widens low and high, so
        // it is always in view.
        m_limit->append(double(first), v);
        m_limit->append(double(last), v);
        low = std::min(low, v);
        high = std::max(high, v);
        m_chart->addSeries(m_limit);
    }
    // Example: values 2 to 4 give a span of 2 and a range of 1.7 to 4.3 before nice numbers. Flat
    // values of 5 give a span of 5, and flat values of 0 give 1. The lower bound is never below
    // zero.
    const double span = high > low ? high - low : std::max(std::fabs(high), 1.0);
    auto *x = new QDateTimeAxis;
    // The language's date form (dd.MM.yyyy, dd/MM/yyyy), without the day over long ranges.
    QString dateForm = m_ctx.text("fmtReportDate_12");
    if (last - first > 90 * kDayMs)
        dateForm = dateForm.remove(QRegularExpression(QStringLiteral("d+[./-]")));
    x->setFormat(dateForm);
    x->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    x->setTickCount(5);
    x->setTitleText(m_ctx.text("arcDate_20"));
    auto *y = new QValueAxis;
    y->setRange(std::max(0.0, low - span * 0.15), high + span * 0.15);
    y->applyNiceNumbers();
    // The labels show three significant digits in the scaled unit.
    y->setLabelFormat(QStringLiteral("%.3g"));
    y->setTitleText(scale.unit);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    // Both series, the trend and the limit, are attached to the same axes.
    for (QAbstractSeries *s : m_chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

QStringList HistoryWindow::sameItemCandidates()
{
    ArchiveIndex *ix = index();
    if (!ix)
        return {};
    // Candidates are the paths under the same top-level object, minus every path whose key equals
    // this item's key, this item included.
    const QString key = itemPathKey(m_itemPath);
    QStringList out = ix->itemPaths(m_itemPath.section(u'/', 0, 0));
    out.removeIf([&key](const QString &p) { return itemPathKey(p) == key; });
    return out;
}

bool HistoryWindow::linkSameItem(const QString &earlierPath)
{
    ArchiveIndex *ix = index();
    // askSameItem passes an empty path for Unlink. The window reloads only when the index accepts
    // the change.
    if (!ix || !ix->setSameItem(m_itemPath, earlierPath))
        return false;
    refresh();
    return true;
}

void HistoryWindow::askSameItem()
{
    const QStringList candidates = sameItemCandidates();
    if (candidates.isEmpty()) {
        informUser(this, m_ctx.text("arcSameItemNone_50"));
        return;
    }
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("SameItemDialog"));
    ask.setWindowTitle(m_ctx.text("arcSameItemTitle_40"));
    auto *layout = new QVBoxLayout(&ask);
    auto *text = new QLabel(m_ctx.text("arcSameItemText_60").arg(m_itemPath), &ask);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto *box = new QComboBox(&ask);
    box->addItems(candidates);
    // The current link is preselected when the window shows one.
    const int linked = candidates.indexOf(m_sameAs->isVisible() && index() ? index()->sameItemAs(m_itemPath) : QString());
    if (linked >= 0)
        box->setCurrentIndex(linked);
    layout->addWidget(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    QPushButton *unlink = nullptr;
    if (m_sameAs->isVisible()) {
        unlink = buttons->addButton(m_ctx.text("arcUnlink_25"), QDialogButtonBox::ResetRole);
        // Unlink closes the dialog with result 2, which is distinct from Accepted and Rejected, so
        // the code below can tell it apart.
        connect(unlink, &QPushButton::clicked, &ask, [&ask] { ask.done(2); });
    }
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel or closing the dialog changes nothing.
    const int answer = ask.exec();
    if (answer == QDialog::Accepted)
        linkSameItem(box->currentText());
    else if (answer == 2)
        linkSameItem(QString());
}

} // namespace dv
