#pragma once
// Config, Language: a radio list of the usable languages. The choice is stored and applies at the
// next start.
#include "core/i18n/LanguageState.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QVBoxLayout;

namespace dv {

class AppContext;

class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LanguageDialog(AppContext &ctx, QWidget *parent = nullptr);

    int selectedIndex() const;
    void setSelectedIndex(int index);

    // Shows the dialog and stores the choice; true when the language for the next start changed.
    bool runAndApply();

private:
    AppContext &m_ctx;
    LanguageChoices m_choices;
    QGroupBox *m_group = nullptr;
    QButtonGroup *m_buttons = nullptr;
};

} // namespace dv
