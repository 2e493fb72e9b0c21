#include "Screenshots.h"

#include "i18n/LanguageDialog.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>

namespace dv {
namespace {
bool grabTo(QWidget *w, const QString &path)
{
    w->show();
    w->raise();
    QApplication::processEvents();
    return w->grab().save(path);
}
} // namespace

int saveScreenshots(MainWindow &window, const QString &dir)
{
    QDir().mkpath(dir);
    int n = 0;
    n += grabTo(&window, dir + QStringLiteral("/main-window.png"));
    LanguageDialog *lang = window.languageDialog();
    n += grabTo(lang, dir + QStringLiteral("/language-dialog.png"));
    lang->hide();
    return n;
}

} // namespace dv
