/*
 * Shows the certificate form chosen on each of four tabs and whether the German report starts with
 * the last used texts. Each tab holds one radio group built by addGroup, but only the German group
 * is kept, connected and stored: loadOptions and saveOptions touch just its entry and the check
 * box. A click on that group's entry 0 or 2 sets the sheet 1 form and emits sheet1FormChanged,
 * while entries 1 and 3 leave the form as it was. Showing the dialog remembers the entry so that
 * Cancel can restore it, and OK writes both values to the settings.
 */
#include "OptionsDialog.h"

#include "core/app/AppContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {

OptionsDialog::OptionsDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(ctx.text("frmOptions_25"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);
    // Each page is named after the forms it offers, so the four tabs can be told apart.
    auto page = [&](const char *name, const char *captionKey) {
        auto *w = new QWidget(m_pages);
        w->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(w);
        m_pages->addTab(w, ctx.text(captionKey));
        return w;
    };
    const QString pv = ctx.text("CertType_PH_VOLT_25");
    const QString general = ctx.text("CertType_GENERAL_25");

    // The four pages are built in a fixed order, and the German page is then made current, so it
    // is the tab seen first.
    QWidget *uk = page("tsNICEICReport", "tsNICEICReport_25");
    addGroup(uk, QStringLiteral("rgCertifType_NCIC_PV"),
             {QStringLiteral("Electrical Installation Certificate"), QStringLiteral("Minor Works Certificate"),
              QStringLiteral("Periodic Inspection Report"), QStringLiteral("Domestic Installation Certificate"),
              QStringLiteral("Domestic Periodic Inspection Report"), pv});
    addGroup(uk, QStringLiteral("rgPrintForm"), {QStringLiteral("Red"), QStringLiteral("Green")});
    QWidget *es = page("tsGeneral_REBT", "tsGeneral_REBT_25");
    addGroup(es, QStringLiteral("rgCertType_REB_GEN"), {ctx.text("CertType_REBT_25"), general, pv});
    QWidget *de = page("tsZVEH_SiNa", "tsZVEH_SiNa_25");
    m_german = addGroup(de, QStringLiteral("rgCertType_ZVEH_SINA_OVE"),
                        {QStringLiteral("gem. ZVEH    (Deutschland)"), QStringLiteral("gem. SiNa      (Schweiz)"),
                         QStringLiteral("gem. ÖVE       (Österreich)"), pv});
    QWidget *gen = page("tsGeneral_PV", "tsGeneral_PV_25");
    addGroup(gen, QStringLiteral("rgCertType_GEN_PV"),
             {general, pv, QStringLiteral("Greek installation report"), QStringLiteral("Greek photovoltaic report"),
              QStringLiteral("Russian installation report")});
    m_pages->setCurrentWidget(de);

    m_loadTexts = new QCheckBox(ctx.text("LoadLastCont_35"), this);
    m_loadTexts->setObjectName(QStringLiteral("cbLoadTextFields"));
    m_loadTexts->setChecked(true);
    layout->addWidget(m_loadTexts);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ctx.text("btnOK_8"));
    buttons->button(QDialogButtonBox::Cancel)->setText(ctx.text("btnCancel_8"));
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
    layout->addWidget(buttons);
    // Only this group drives the sheet 1 form; the other three groups are never read outside
    // group().
    connect(m_german, &QButtonGroup::idClicked, this, &OptionsDialog::germanFormClicked);
    // Runs last, because it needs m_german and m_loadTexts and may emit sheet1FormChanged through
    // germanFormClicked.
    loadOptions();
}

QButtonGroup *OptionsDialog::addGroup(QWidget *page, const QString &name, const QStringList &entries)
{
    // All four boxes share one caption key. The group box and the button group carry the same
    // object name, but group() searches only m_groups, so it returns the button group.
    auto *box = new QGroupBox(u' ' + m_ctx.text("rgCertType_REBT_25") + u' ', page);
    box->setObjectName(name);
    auto *v = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < entries.size(); ++i) {
        auto *r = new QRadioButton(entries[i], box);
        // The button id is the entry's index, so checkedId() and button(id) use the same 0-based
        // numbers as the stored setting.
        group->addButton(r, i);
        v->addWidget(r);
    }
    group->button(0)->setChecked(true);
    // Relies on the page having the QVBoxLayout that the page lambda gives it.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(box);
    m_groups.append(group);
    return group;
}

QButtonGroup *OptionsDialog::group(const QString &name) const
{
    for (QButtonGroup *g : m_groups)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

void OptionsDialog::loadOptions()
{
    const SettingsStore &s = m_ctx.settings();
    // Without a settings store the constructor's defaults stay: entry 0 and the check box ticked.
    if (!s.exists())
        return;
    if (s.contains(QStringLiteral("CertType_ZVEH_SiNa_OVE"))) {
        const int entry = s.readInt(QStringLiteral("CertType_ZVEH_SiNa_OVE"), 0);
        // A stored entry with no button, such as 7, leaves entry 0 checked, and that entry is then
        // announced.
        if (QAbstractButton *b = m_german->button(entry))
            b->setChecked(true);
        germanFormClicked(germanFormEntry());
    }
    if (s.contains(QStringLiteral("LoadTexts")))
        m_loadTexts->setChecked(s.readBool(QStringLiteral("LoadTexts"), true));
}

void OptionsDialog::saveOptions()
{
    SettingsStore &s = m_ctx.settings();
    s.writeInt(QStringLiteral("CertType_ZVEH_SiNa_OVE"), germanFormEntry());
    s.writeBool(QStringLiteral("LoadTexts"), m_loadTexts->isChecked());
}

// checkedId() is -1 when no button is checked, which is read as entry 0.
int OptionsDialog::germanFormEntry() const { return std::max(m_german->checkedId(), 0); }

void OptionsDialog::setGermanFormEntry(int entry)
{
    if (QAbstractButton *b = m_german->button(entry)) {
        b->setChecked(true);
        germanFormClicked(entry);
    }
}

bool OptionsDialog::loadLastUsed() const { return m_loadTexts->isChecked(); }

bool OptionsDialog::germanReportChosen() const
{
    const int e = germanFormEntry();
    // Entries 1 and 3 give false, so the report is then offered only through the edition switch.
    return e == 0 || e == 2;
}

void OptionsDialog::germanFormClicked(int entry)
{
    // Entry 0 gives one form and entry 2 the other; for entries 1 and 3 the previous form stays
    // and nothing is emitted.
    if (entry == 0)
        m_form = ProForm::Zveh;
    else if (entry == 2)
        m_form = ProForm::Ove;
    else
        return;
    emit sheet1FormChanged(m_form);
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    // Taken at every show, so Cancel goes back to the entry the dialog opened with, not to the one
    // stored in the settings.
    m_entryWhenShown = germanFormEntry();
    germanFormClicked(m_entryWhenShown);
    QDialog::showEvent(event);
}

void OptionsDialog::accept()
{
    saveOptions();
    QDialog::accept();
}

void OptionsDialog::reject()
{
    // Goes through setGermanFormEntry so that sheet1FormChanged fires again and the report's sheet
    // 1 layout follows the restored entry.
    setGermanFormEntry(m_entryWhenShown);
    QDialog::reject();
}

} // namespace dv
