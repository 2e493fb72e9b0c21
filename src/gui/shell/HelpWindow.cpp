/*
 * Shows the current language's help in a top-level window: a splitter with a tab widget on the
 * left and a text browser on the right, the tabs holding a contents tree and a sorted index list.
 * Each show call reloads the help file, puts its HTML into the browser, and rebuilds the tree from
 * anchored h2/h3 headings and the index from anchors named "idx-..." that carry a title. Clicking
 * or activating an entry scrolls the browser to the anchor kept in the item's user-role data. When
 * the file can't be read, the browser shows a message with the path and both lists stay empty.
 */
#include "HelpWindow.h"

#include "core/app/AppContext.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace dv {

// Qt::Window makes this a separate top-level window even though it has a parent.
HelpWindow::HelpWindow(AppContext &ctx, QWidget *parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(ctx.text("mmHelp_15").remove(u'&') + QStringLiteral(" - ") + QString::fromLatin1(EditionProfile::ProductName));
    resize(960, 680);
    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(this);
    layout->addWidget(split);
    m_tabs = new QTabWidget(split);
    m_contents = new QTreeWidget(m_tabs);
    m_contents->setHeaderHidden(true);
    m_index = new QListWidget(m_tabs);
    m_index->setSortingEnabled(true);
    m_tabs->addTab(m_contents, ctx.text("HelpContents_15"));
    m_tabs->addTab(m_index, ctx.text("HelpIndex_15"));
    m_browser = new QTextBrowser(split);
    m_browser->setOpenExternalLinks(true);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 3);
    // A single click and an activation lead to the same jump; each handler passes the anchor name
    // stored under Qt::UserRole to this lambda.
    auto go = [this](const QString &anchor) { m_browser->scrollToAnchor(anchor); };
    connect(m_contents, &QTreeWidget::itemActivated, this, [go](QTreeWidgetItem *i) { go(i->data(0, Qt::UserRole).toString()); });
    connect(m_contents, &QTreeWidget::itemClicked, this, [go](QTreeWidgetItem *i) { go(i->data(0, Qt::UserRole).toString()); });
    connect(m_index, &QListWidget::itemActivated, this, [go](QListWidgetItem *i) { go(i->data(Qt::UserRole).toString()); });
    connect(m_index, &QListWidget::itemClicked, this, [go](QListWidgetItem *i) { go(i->data(Qt::UserRole).toString()); });
}

void HelpWindow::load()
{
    // Cleared first, so each reload replaces the entries instead of adding to them.
    m_contents->clear();
    m_index->clear();
    const QString path = m_ctx.language().helpFilePath;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        m_browser->setHtml(QStringLiteral("<p>") + m_ctx.text("msgHelpMissing_35").toHtmlEscaped()
                           + QStringLiteral("</p><p><code>") + path.toHtmlEscaped() + QStringLiteral("</code></p>"));
        return;
    }
    const QString html = QString::fromUtf8(f.readAll());
    // Relative images and links in the page resolve against the help file's own folder.
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setHtml(html);
    // Contents: <h2><a name="x">Title</a></h2> and <h3> below them.
    static const QRegularExpression heading(QStringLiteral("<h([23])[^>]*>\\s*<a name=\"([^\"]+)\"[^>]*>(.*?)</a>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QTreeWidgetItem *current = nullptr;
    for (auto m = heading.globalMatch(html); m.hasNext();) {
        const auto h = m.next();
        QString title = h.captured(3);
        // Inner tags are stripped from the title, so "<b>Setup</b>" becomes "Setup".
        title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // An h2 starts a top-level item and becomes the parent of the h3s after it, and an h3
        // before any h2 stays top-level. For example, h3 A, h2 B, h3 C gives A and B at the top
        // and C under B.
        auto *item = h.captured(1) == u"2" || !current ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(current);
        if (h.captured(1) == u"2")
            current = item;
        item->setText(0, title.simplified());
        item->setData(0, Qt::UserRole, h.captured(2));
    }
    m_contents->expandAll();
    // Index: <a name="idx-..." title="Term">.
    static const QRegularExpression entry(QStringLiteral("<a name=\"(idx-[^\"]+)\" title=\"([^\"]+)\""));
    for (auto m = entry.globalMatch(html); m.hasNext();) {
        const auto e = m.next();
        auto *item = new QListWidgetItem(e.captured(2), m_index);
        item->setData(Qt::UserRole, e.captured(1));
    }
}

// The file is read afresh on every call, so changes to it or to the language's help path show up
// the next time.
void HelpWindow::showContents()
{
    load();
    m_tabs->setCurrentIndex(0);
    show();
    raise();
    activateWindow();
}

void HelpWindow::showIndex()
{
    load();
    m_tabs->setCurrentIndex(1);
    show();
    raise();
    activateWindow();
}

} // namespace dv
