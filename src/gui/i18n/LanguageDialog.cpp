/*
 * Builds the language picker. The constructor asks LanguageChoices for the usable languages and
 * makes one radio button per name, with its list index as the button id. It then checks the button
 * at the stored index. runAndApply runs the dialog and passes the checked id to
 * LanguageChoices::apply, and tells the user only when apply reports a change.
 */
#include "LanguageDialog.h"

#include "core/app/AppContext.h"
#include "gui/shell/MessageBoxes.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

LanguageDialog::LanguageDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmLanguage"));
    setWindowTitle(ctx.text("frmLanguage_25"));
    auto *layout = new QVBoxLayout(this);
    m_group = new QGroupBox(QStringLiteral("  ") + ctx.text("rgLang_15") + QStringLiteral("  "), this);
    m_group->setObjectName(QStringLiteral("rgLanguage"));
    auto *groupLayout = new QVBoxLayout(m_group);
    m_buttons = new QButtonGroup(this);
    layout->addWidget(m_group);

    // m_choices keeps the full list even when the buttons fall back below, so apply always works
    // on what build returned.
    m_choices = LanguageChoices::build(ctx.mainIni(), ctx.paths(), ctx.language().section);
    QStringList entries = m_choices.displayNames;
    // When the current language is not described, the dialog offers a single fallback entry, so
    // its only button has id 0.
    if (!m_choices.currentDescribed) {
        informUser(this, ctx.text("msgLangError_30"));
        entries = {ctx.text("rgLangEn_15")};
    }
    for (int i = 0; i < entries.size(); ++i) {
        auto *rb = new QRadioButton(entries.at(i), m_group);
        rb->setMinimumHeight(20);
        groupLayout->addWidget(rb);
        m_buttons->addButton(rb, i);
    }
    // The stored index may name no button, for example index 3 when only the fallback entry
    // exists. setSelectedIndex then checks button 0.
    setSelectedIndex(LanguageChoices::storedIndex(ctx.settings()));

    auto *box = new QDialogButtonBox(this);
    box->addButton(ctx.text("btnOK_8"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    box->addButton(ctx.text("btnCancel_8"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Each language beyond the first adds a 20-pixel row.
    setMinimumHeight(languageDialogHeight(120, int(entries.size())));
    setMinimumWidth(300);
}

// QButtonGroup returns -1 when nothing is checked. The group is exclusive, and the constructor
// checks a button whenever at least one exists.
int LanguageDialog::selectedIndex() const { return m_buttons->checkedId(); }

void LanguageDialog::setSelectedIndex(int index)
{
    // An index without a button falls back to the first one. With an empty group nothing is
    // checked.
    if (auto *b = m_buttons->button(index))
        b->setChecked(true);
    else if (auto *first = m_buttons->button(0))
        first->setChecked(true);
}

bool LanguageDialog::runAndApply()
{
    if (exec() != QDialog::Accepted)
        return false;
    // A false result from apply ends the run quietly, with no message box.
    if (!m_choices.apply(m_ctx.settings(), selectedIndex(), m_ctx.language()))
        return false;
    // The box is parented to the caller's window, because this dialog has already closed after
    // exec.
    informUser(parentWidget(), m_ctx.text("msgChangeLanguage_70"));
    return true;
}

} // namespace dv
