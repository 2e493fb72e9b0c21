#pragma once
// Structure, Structure Names (TfrmStructNames): one editable box per item type with the type's
// name list and its current name. "Add Name" puts a new name at the top of a list, "Default
// Names" sets every box to its type's default name. OK stores the lists and the current names;
// Cancel stores nothing, but new items still take their base names from what was typed until the
// dialog is shown again, which reloads both from the file and the settings.
#include <QDialog>
#include <QMap>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace dv {

class AppContext;
class StructureNames;

class StructNamesDialog : public QDialog
{
    Q_OBJECT
public:
    StructNamesDialog(AppContext &ctx, StructureNames &names, QWidget *parent = nullptr);

    // The box of a type (its tag), nullptr when this edition has none.
    QComboBox *nameBox(int type) const { return m_boxes.value(type); }
    // The box "Add Name" acts on: the one entered last.
    QComboBox *activeBox() const { return m_active; }
    QPushButton *addNameButton() const { return m_addName; }
    QPushButton *defaultNamesButton() const { return m_defaultNames; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QTabWidget *pages() const { return m_pages; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadBoxes();
    void takeBoxesIntoNames();
    void boxEntered(QComboBox *box);
    void updateAddName();
    void addName();
    void setDefaultNames();

    AppContext &m_ctx;
    StructureNames &m_names;
    QMap<int, QComboBox *> m_boxes;
    QComboBox *m_active = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_addName = nullptr;
    QPushButton *m_defaultNames = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace dv
