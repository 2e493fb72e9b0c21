#pragma once
// The program's help: HTML pages shipped with it, shown with a table of contents and an index.
// The page is the language's help file; its headings make the contents, and its anchors
// <a name="idx-..."> with a title make the index.
#include <QWidget>

class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace dv {

class AppContext;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(AppContext &ctx, QWidget *parent = nullptr);

    void showContents();
    void showIndex();
    QTreeWidget *contents() const { return m_contents; }
    QListWidget *index() const { return m_index; }

private:
    void load();

    AppContext &m_ctx;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_contents = nullptr;
    QListWidget *m_index = nullptr;
    QTextBrowser *m_browser = nullptr;
};

} // namespace dv
