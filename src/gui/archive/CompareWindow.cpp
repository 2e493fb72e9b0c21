/*
 * Shows the comparison of two inspections in a dialog. compare() or swapSides() sets the old and
 * new side and calls fill(). fill() runs compareInspections, rebuilds the side labels, the summary
 * and the tree, and keeps the result in m_comparison for export and preview. Each tree row is an
 * item and its children are quantities, and deteriorations get red text, bold and a warning sign.
 * The item column's natural width is stored so that resizeEvent can refit it to the window.
 */
#include "CompareWindow.h"

#include "ArchiveTexts.h"
#include "core/app/AppContext.h"
#include "gui/reports/ReportPreview.h"
#include "gui/shell/MessageBoxes.h"
#include "print/ComparisonReport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace dv {
namespace {

// Red for deteriorated names, values and rules; grey for the status of items that only one side
// has.
const QColor kWorse(0xC0, 0x00, 0x00);
const QColor kGrey(0x70, 0x70, 0x70);

// The order of this enum is the order of the header labels, and ColumnCount is the number of
// columns.
enum Column { ItemColumn, OldColumn, NewColumn, ChangeColumn, StatusColumn, RuleColumn, ColumnCount };

// The name, the values and the rule of a deterioration in red and bold (the status keeps its own
// colour: an item may still pass).
void markWorse(QTreeWidgetItem *row)
{
    // The old value and the status keep their normal colour; only the new side, the change and the
    // rule are marked.
    for (int c : {ItemColumn, NewColumn, ChangeColumn, RuleColumn})
        row->setForeground(c, kWorse);
    QFont f = row->font(ItemColumn);
    f.setBold(true);
    row->setFont(ItemColumn, f);
    row->setFont(RuleColumn, f);
}

} // namespace

QString CompareWindow::deteriorationSign()
{
    return QStringLiteral("\u26A0");
}

CompareWindow::CompareWindow(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(ctx.text("cmpTitle_40"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *sides = new QFormLayout;
    sides->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_oldLabel = new QLabel(this);
    m_newLabel = new QLabel(this);
    // Paths are shown as plain text and can be selected for copying.
    for (QLabel *l : {m_oldLabel, m_newLabel}) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    sides->addRow(ctx.text("cmpOld_20") + u':', m_oldLabel);
    sides->addRow(ctx.text("cmpNew_20") + u':', m_newLabel);
    layout->addLayout(sides);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvComparison"));
    m_tree->setColumnCount(ColumnCount);
    // The labels are given in the same order as the Column enum.
    m_tree->setHeaderLabels({ctx.text("cmpItem_30"), ctx.text("cmpOld_20"), ctx.text("cmpNew_20"), ctx.text("cmpChange_20"),
                             ctx.text("arcStatus_20"), ctx.text("cmpDeterioration_30")});
    m_tree->setAlternatingRowColors(true);
    m_tree->setUniformRowHeights(true);
    // Long paths keep their ends (the circuit) in sight.
    m_tree->setTextElideMode(Qt::ElideMiddle);
    // With the last section not stretched, each column keeps the width fill() gives it and a
    // narrow window scrolls.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_tree, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *swap = buttons->addButton(ctx.text("cmpSwap_25"), QDialogButtonBox::ActionRole);
    swap->setObjectName(QStringLiteral("btnSwap"));
    connect(swap, &QPushButton::clicked, this, &CompareWindow::swapSides);
    QPushButton *preview = buttons->addButton(ctx.text("cmpPreview_25"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("btnPreview"));
    connect(preview, &QPushButton::clicked, this, &CompareWindow::preview);
    QPushButton *exportButton = buttons->addButton(ctx.text("cmpExport_25"), QDialogButtonBox::ActionRole);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    connect(exportButton, &QPushButton::clicked, this, &CompareWindow::askExport);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(900, 620);
}

void CompareWindow::compare(const DocumentFacts &active, const DocumentFacts &other)
{
    // The later of the two last measurement dates is the newer inspection.
    const bool activeIsOlder = active.lastDate.isValid() && other.lastDate.isValid() && active.lastDate < other.lastDate;
    m_old = activeIsOlder ? active : other;
    m_new = activeIsOlder ? other : active;
    fill();
}

void CompareWindow::swapSides()
{
    // The sides are swapped without looking at the dates, so the user can override the order
    // compare() chose.
    std::swap(m_old, m_new);
    fill();
}

void CompareWindow::fill()
{
    // The comparison is recomputed from the two sides each time, so export and preview always
    // match what is shown.
    m_comparison = compareInspections(m_old, m_new);
    const auto text = [this](const char *k) { return m_ctx.text(k); };
    // The date range is added only when firstDate is valid; an invalid lastDate then shows as a
    // dash.
    const auto side = [this](const DocumentFacts &f) {
        QString s = QDir::toNativeSeparators(f.path);
        if (f.firstDate.isValid())
            s += QStringLiteral("   (") + archiveDateText(m_ctx, f.firstDate) + QStringLiteral(" \u2013 ")
                 + archiveDateText(m_ctx, f.lastDate) + u')';
        return s;
    };
    m_oldLabel->setText(side(m_old));
    m_newLabel->setText(side(m_new));
    // Items of one Object are named from below it; the Object heads the summary instead.
    QString object = m_comparison.items.isEmpty() ? QString() : m_comparison.items.first().path.section(u'/', 0, 0);
    for (const ItemComparison &item : std::as_const(m_comparison.items))
        if (!item.path.startsWith(object + u'/') && item.path != object)
            object.clear();
    const auto shownPath = [&object](const QString &path) {
        // An item whose path is the object itself keeps its full name instead of an empty one.
        return object.isEmpty() || path == object ? path : path.mid(object.size() + 1);
    };
    const int worse = m_comparison.deterioratedCount();
    m_summary->setText((object.isEmpty() ? QString() : object + QStringLiteral(": "))
                       + (worse > 0 ? deteriorationSign() + u' ' : QString())
                       + m_ctx.text("cmpSummary_60").arg(m_comparison.items.size()).arg(worse));
    QPalette pal = m_summary->palette();
    // The summary returns to the dialog's own text colour when nothing got worse, because fill()
    // can run again after a swap.
    pal.setColor(QPalette::WindowText, worse > 0 ? kWorse : palette().color(QPalette::WindowText));
    m_summary->setPalette(pal);

    // The old rows are cleared, because fill() runs again on every swap.
    m_tree->clear();
    for (const ItemComparison &item : std::as_const(m_comparison.items)) {
        auto *row = new QTreeWidgetItem(m_tree);
        row->setText(ItemColumn, shownPath(item.path));
        row->setToolTip(ItemColumn, item.path);
        QString state;
        // Items on one side only are named as such; otherwise a changed status shows as old → new,
        // and an unchanged one shows once.
        if (!item.inOld)
            state = m_ctx.text("cmpNewOnly_30");
        else if (!item.inNew)
            state = m_ctx.text("cmpOldOnly_30");
        else if (item.oldStatus != item.newStatus)
            state = archiveStatusText(m_ctx, item.oldStatus) + QStringLiteral(" \u2192 ") + archiveStatusText(m_ctx, item.newStatus);
        else
            state = archiveStatusText(m_ctx, item.newStatus);
        row->setText(StatusColumn, state);
        // The status of a one-sided item is grey and italic to set it apart from a real verdict.
        if (!item.inOld || !item.inNew) {
            QFont f = row->font(StatusColumn);
            f.setItalic(true);
            row->setFont(StatusColumn, f);
            row->setForeground(StatusColumn, kGrey);
        }
        if (item.statusBroken)
            row->setText(RuleColumn, deteriorationSign() + u' ' + text(item.statusBroken->key));
        for (const QuantityChange &q : item.quantities) {
            auto *child = new QTreeWidgetItem(row);
            child->setText(ItemColumn, quantityCaption(q.name, text));
            child->setToolTip(ItemColumn, q.name);
            // A quantity missing on one side shows a dash in that column.
            child->setText(OldColumn, q.before ? q.before->shown : QStringLiteral("\u2013"));
            child->setText(NewColumn, q.after ? q.after->shown : QStringLiteral("\u2013"));
            child->setText(ChangeColumn, changeText(q.change()));
            for (int c : {OldColumn, NewColumn, ChangeColumn})
                child->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            QStringList rules;
            // In the cell the rules are joined by "; "; the tooltip lists them one per line.
            for (const DeteriorationRule *r : q.broken)
                rules << text(r->key);
            if (!rules.isEmpty()) {
                child->setText(RuleColumn, deteriorationSign() + u' ' + rules.join(QStringLiteral("; ")));
                child->setToolTip(RuleColumn, rules.join(u'\n'));
                markWorse(child);
            }
        }
        if (item.deteriorated()) {
            row->setText(ItemColumn, deteriorationSign() + u' ' + shownPath(item.path));
            markWorse(row);
        }
        // Deteriorated items open, so what matters shows without a click.
        row->setExpanded(item.deteriorated() || m_comparison.items.size() <= 12);
    }
    // The columns are sized once to their contents, and the user can then drag them.
    m_tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Every column as wide as it needs (a narrow window scrolls), the rules too: a rule cut short
    // says nothing.
    for (int c = 0; c < ColumnCount; ++c)
        m_tree->resizeColumnToContents(c);
    // The natural width is stored so that a later resize can widen the column back up to it.
    m_itemWidth = m_tree->columnWidth(ItemColumn);
    fitItemColumn();
}

void CompareWindow::fitItemColumn()
{
    // Example: content 550 px in a 1000 px viewport gives min(550, 400) = 400. In a 300 px
    // viewport, 2/5 is 120, which is raised to 200. Content of 150 px stays at 150.
    m_tree->setColumnWidth(ItemColumn, std::min(m_itemWidth, std::max(200, m_tree->viewport()->width() * 2 / 5)));
}

void CompareWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // m_itemWidth is still 0 before the first fill(), so resizes before that leave the column
    // alone.
    if (m_itemWidth > 0)
        fitItemColumn();
}

bool CompareWindow::exportTo(const QString &path, QString *problem)
{
    // The suffix is matched case-insensitively, so "x.CSV" gives CSV; any other suffix gives text.
    const QByteArray bytes = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)    ? comparisonCsv(m_comparison)
                             : path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? comparisonJson(m_comparison)
                                                                                            : comparisonText(m_comparison);
    QSaveFile f(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was; the reason goes into problem.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *problem = f.errorString();
        return false;
    }
    return true;
}

void CompareWindow::askExport()
{
    const QStringList filters{m_ctx.text("cmpFilterText_30") + QStringLiteral(" (*.txt)"), QStringLiteral("CSV (*.csv)"),
                              QStringLiteral("JSON (*.json)")};
    const QStringList suffixes{QStringLiteral(".txt"), QStringLiteral(".csv"), QStringLiteral(".json")};
    QString chosenFilter;
    // The default name is the new inspection's folder and base name with "-comparison.txt".
    const QString base = QFileInfo(m_new.path).absolutePath() + QStringLiteral("/") + QFileInfo(m_new.path).completeBaseName()
                         + QStringLiteral("-comparison.txt");
    QString path = QFileDialog::getSaveFileName(this, m_ctx.text("cmpExport_25"), base, filters.join(QStringLiteral(";;")),
                                                &chosenFilter);
    if (path.isEmpty())
        return;
    // The chosen filter gives the suffix by its position. If it is not found, indexOf gives -1,
    // which becomes 0, so .txt.
    const QString suffix = suffixes.value(std::max<qsizetype>(0, filters.indexOf(chosenFilter)));
    // A suffix the user typed wins over the filter, and exportTo picks the format by that suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    QString problem;
    if (!exportTo(path, &problem))
        informUser(this, m_ctx.text("msgWriteError_35") + u'\n' + QDir::toNativeSeparators(path) + u'\n' + problem);
}

void CompareWindow::preview()
{
    // The report is built from m_comparison with default page setup and the window's language
    // texts.
    showReportPreview(this, m_ctx.text("cmpTitle_40"), PageSetup{},
                      comparisonReport(m_comparison, [this](const char *k) { return m_ctx.text(k); }));
}

} // namespace dv
