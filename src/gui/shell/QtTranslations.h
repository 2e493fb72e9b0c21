#pragma once
// Qt's own texts (standard buttons, shortcut names, file dialogs) in the interface language.
class QObject;

namespace dv {

class AppContext;

// Installs Qt's translations for the language in use (German: "qtbase_de"); English needs none.
// Returns whether a translation was installed. The translator is a child of owner.
bool installQtTranslations(const AppContext &ctx, QObject *owner);

} // namespace dv
