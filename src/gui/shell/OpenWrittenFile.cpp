#include "OpenWrittenFile.h"

#include "MessageBoxes.h"
#include "core/app/AppContext.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

bool openWrittenFile(QWidget *parent, const AppContext &ctx, const QString &path, const UrlOpener &opener)
{
    if (opener(QUrl::fromLocalFile(path)))
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    const QString text = ctx.text("msgFileWrittenNoViewer_35").arg(QDir::toNativeSeparators(path));
    if (askUser(parent, text, ctx.text("mbcConfirmation_20")) && !opener(QUrl::fromLocalFile(folder)))
        informUser(parent, ctx.text("msgFolderNotOpened_35").arg(QDir::toNativeSeparators(folder)));
    return false;
}

} // namespace dv
