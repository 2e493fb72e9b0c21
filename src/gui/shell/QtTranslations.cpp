#include "QtTranslations.h"

#include "core/app/AppContext.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace dv {

bool installQtTranslations(const AppContext &ctx, QObject *owner)
{
    if (ctx.language().section != u"DEUTSCH")
        return false;
    auto *translator = new QTranslator(owner);
    // Beside the executable first (a portable or Windows copy), then Qt's own folder.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    if (!translator->load(QStringLiteral("qtbase_de"), dir)
        && !translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace dv
