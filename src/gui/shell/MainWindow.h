#pragma once
// The program's frame: menus, toolbars and the area in which document windows open.
#include <QMainWindow>

class QMdiArea;

namespace dv {

class AppContext;
class LanguageDialog;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppContext &ctx, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppContext &context() { return m_ctx; }
    QMdiArea *mdiArea() const { return m_mdi; }
    LanguageDialog *languageDialog();

public slots:
    void chooseLanguage();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();

    AppContext &m_ctx;
    QMdiArea *m_mdi = nullptr;
    LanguageDialog *m_languageDialog = nullptr;
};

} // namespace dv
