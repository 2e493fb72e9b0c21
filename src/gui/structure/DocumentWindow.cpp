#include "DocumentWindow.h"

#include "shell/AppContext.h"
#include "shell/MainWindow.h"
#include "shell/MessageBoxes.h"
#include "structure/ItemType.h"
#include "structure/StructureItemModel.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace dv {

DocumentWindow::DocumentWindow(AppContext &ctx, MainWindow &main, int windowTag, const QString &path,
                               QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_main(main), m_path(path), m_windowTag(windowTag)
{
    setObjectName(QStringLiteral("frmChildForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_model = new StructureItemModel(m_doc.tree, ctx.text("Structure_15"), this);
    m_model->setRootCaption(ctx.text("AllItems_15"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);

    auto *left = new QWidget(m_splitter);
    left->setObjectName(QStringLiteral("panTree"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    m_tree = new QTreeView(left);
    m_tree->setObjectName(QStringLiteral("tlTreeList"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    leftLayout->addWidget(m_tree, 1);
    m_settings = new QGroupBox(left);
    m_settings->setObjectName(QStringLiteral("gbSettings"));
    leftLayout->addWidget(m_settings);
    m_settings->hide();

    m_results = new QTableWidget(m_splitter);
    m_results->setObjectName(QStringLiteral("sgResults"));
    m_results->setColumnCount(4);
    m_results->horizontalHeader()->setStretchLastSection(true);
    m_results->verticalHeader()->hide();
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_results);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { selectionChanged(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { fitTreeColumn(); });
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setModified(bool on) { m_modified = on; }

void DocumentWindow::startNewStructure()
{
    m_settings->show();
    showResultsTable(false);
    m_doc.tree.clear();
    m_doc.LastItemId = -1;
    const ItemTemplateSource src = templateSource();
    const QString rootCaption = m_ctx.text("AllItems_15");
    // The first add makes the root, the second the first Object.
    AddStructureItem(m_doc, ItemType::Object, nullptr, src, rootCaption);
    const AddItemResult r = AddStructureItem(m_doc, ItemType::Object, nullptr, src, rootCaption);
    if (m_ctx.switches().multiObjectSwitch())
        AddStructureItem(m_doc, ItemType::Object, nullptr, src, rootCaption);
    m_tree->expandAll();
    selectNode(r.node ? r.node : m_doc.tree.root());
}

void DocumentWindow::documentLoaded()
{
    m_tree->expandAll();
    fitTreeColumn();
    selectNode(m_doc.tree.root());
}

StructureNode *DocumentWindow::selectedNode() const { return m_model->node(m_tree->currentIndex()); }

int DocumentWindow::selectedLevel() const
{
    const StructureNode *n = selectedNode();
    return n ? n->level() : -1;
}

void DocumentWindow::selectNode(const StructureNode *node)
{
    const QModelIndex i = m_model->indexOf(node);
    if (!i.isValid())
        return;
    m_tree->setCurrentIndex(i);
    m_tree->scrollTo(i);
}

AddItemControls DocumentWindow::addItemControls() const { return UpdateAddItemControls(selectedNode()); }

bool DocumentWindow::selectedHasCurveData() const
{
    const StructureNode *n = selectedNode();
    return n && !n->item.GraphString.isEmpty();
}

bool DocumentWindow::selectedHasTableData() const { return selectedHasCurveData(); }

bool DocumentWindow::selectedIsPvAnalysable() const { return false; }

bool DocumentWindow::hasObjectItems() const
{
    bool found = false;
    m_doc.tree.walk([&found](StructureNode &n) {
        found = found || n.item.Type == ItemType::Object || n.item.Type == ItemType::Object_AN;
    });
    return found;
}

ItemTemplateSource DocumentWindow::templateSource() const
{
    ItemTemplateSource src;
    for (int type : allItemTypes()) {
        if (const ItemTypeInfo *info = itemTypeInfo(type); info && info->labelKey)
            src.currentNames.insert(type, m_ctx.text(QByteArray(info->labelKey)));
    }
    return src;
}

void DocumentWindow::addItem(int type)
{
    const AddItemResult r = AddStructureItem(m_doc, type, selectedNode(), templateSource(),
                                             m_ctx.text("AllItems_15"));
    if (r.error == AddItemError::MaxLevel) {
        informUser(this, m_ctx.text("msgMaxLevel_35"));
        return;
    }
    if (!r.node)
        return;
    setModified(true);
    m_tree->expand(m_model->indexOf(r.node->parent()));
    selectNode(r.node);
    m_main.updateMainControls();
}

void DocumentWindow::deleteSelectedItem()
{
    StructureNode *n = selectedNode();
    if (!n || n->isRoot())
        return;
    const QString name = n->item.Name;
    // German puts the name before the question.
    const QString text = m_ctx.language().section == u"DEUTSCH"
        ? QString(name + u' ' + m_ctx.text("msgDelItemConfirm_3"))
        : QString(m_ctx.text("msgDelItemConfirm_3") + u' ' + name + u'?');
    if (!askUser(this, text, m_ctx.text("mbcConfirmation_20")))
        return;
    StructureNode *parent = n->parent();
    m_doc.tree.removeSubtree(n);
    setModified(true);
    selectNode(parent);
    m_main.updateMainControls();
}

bool DocumentWindow::resultsTableVisible() const { return m_results->isVisible(); }

bool DocumentWindow::resultsTableHasFocus() const { return m_results->hasFocus(); }

void DocumentWindow::showResultsTable(bool on) { m_results->setVisible(on); }

void DocumentWindow::selectionChanged()
{
    const StructureNode *n = selectedNode();
    m_main.updateAddItemControls(n ? n->item.Type : -1);
    m_main.updateMainControls();
}

void DocumentWindow::fitTreeColumn()
{
    m_tree->resizeColumnToContents(0);
}

void DocumentWindow::activated()
{
    const StructureNode *n = selectedNode();
    m_main.updateAddItemControls(n ? n->item.Type : -1);
    m_saveAsCancelled = false;
}

QString DocumentWindow::askSaveQuestion(const char *key) const
{
    return m_ctx.text(key) + QStringLiteral("      ''") + QFileInfo(m_path).completeBaseName()
        + QStringLiteral("''");
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (m_loading) {
        event->ignore();
        return;
    }
    const QString caption = m_ctx.text("mbcConfirmation_20");
    if (!m_hasFile) {
        const auto answer = showMessage(this, {QMessageBox::Question, caption, askSaveQuestion("msgWantSaveFile_50"),
                                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) {
            if (!m_main.saveDocument(this) || m_saveAsCancelled) {
                m_saveAsCancelled = false;
                event->ignore();
                return;
            }
        } else {
            m_modified = false;
            if (!m_tempFiles.isEmpty())
                QFile::remove(m_tempFiles.first());
        }
    }
    if (m_modified) {
        const auto answer = showMessage(this, {QMessageBox::Question, caption, askSaveQuestion("msgWantSaveChanges_50"),
                                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes && !m_main.saveDocument(this)) {
            event->ignore();
            return;
        }
    }
    event->accept();
    m_main.documentClosed(this);
}

} // namespace dv
