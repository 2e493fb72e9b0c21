#include "MainWindow.h"

#include "i18n/LanguageDialog.h"
#include "shell/AppContext.h"
#include "shell/MessageBoxes.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>

namespace dv {

MainWindow::MainWindow(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmMainForm"));
    setWindowTitle(QString::fromLatin1(EditionProfile::ApplicationTitle));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    buildMenus();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    auto action = [this](QMenu *menu, const char *name, auto slot) {
        QAction *a = menu->addAction(m_ctx.text(QByteArray(name) + "_15"));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = menuBar()->addMenu(m_ctx.text("mmFile_15"));
    file->setObjectName(QStringLiteral("mmFile"));
    action(file, "mmFileExit", &MainWindow::close);
    QMenu *config = menuBar()->addMenu(m_ctx.text("mmConfig_15"));
    config->setObjectName(QStringLiteral("mmConfig"));
    action(config, "mmConfigLanguage", &MainWindow::chooseLanguage);
    QMenu *help = menuBar()->addMenu(m_ctx.text("mmHelp_15"));
    help->setObjectName(QStringLiteral("mmHelp"));
}

LanguageDialog *MainWindow::languageDialog()
{
    // Created once and kept, so its list stays as it was built at the first use.
    if (!m_languageDialog)
        m_languageDialog = new LanguageDialog(m_ctx, this);
    return m_languageDialog;
}

void MainWindow::chooseLanguage() { languageDialog()->runAndApply(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!askUser(this, m_ctx.text("msgTerminate_35"), m_ctx.text("mbcConfirmation_20"))) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace dv
