#pragma once
// Config, Options (TfrmOptions): the certificate form of the reports and whether the German
// report starts with the last used contents. Created at start-up; its values are loaded once
// and read by the German report for the whole run.
#include "core/proreport/SheetLayout.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QTabWidget;

namespace dv {

class AppContext;

class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(AppContext &ctx, QWidget *parent = nullptr);

    // LoadOptions / SaveOptions ("CertType_ZVEH_SiNa_OVE", "LoadTexts").
    void loadOptions();
    void saveOptions();

    // The German-form group's entry: 0 ZVEH, 1 SiNa, 2 ÖVE, 3 photovoltaic.
    int germanFormEntry() const;
    void setGermanFormEntry(int entry); // as a click on the entry
    bool loadLastUsed() const;
    // The form sheet 1 of the German report follows (ZVEH or ÖVE; the other entries keep it).
    ProForm sheet1Form() const { return m_form; }
    // Whether the German report is made for the chosen certificate type (ZVEH or ÖVE).
    bool germanReportChosen() const;

    QTabWidget *pages() const { return m_pages; }
    QButtonGroup *group(const QString &name) const;
    QCheckBox *loadTextsBox() const { return m_loadTexts; }

signals:
    void sheet1FormChanged(ProForm form);

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *addGroup(QWidget *page, const QString &name, const QStringList &entries);
    void germanFormClicked(int entry);

    AppContext &m_ctx;
    QTabWidget *m_pages = nullptr;
    QList<QButtonGroup *> m_groups;
    QButtonGroup *m_german = nullptr;
    QCheckBox *m_loadTexts = nullptr;
    int m_entryWhenShown = 0;
    ProForm m_form = ProForm::Zveh;
};

} // namespace dv
