#pragma once
// The settings panel beside the tree: the selected item's name, type, electrical settings,
// comment and measurement check-list. This edition shows only the name box and the type button;
// the other boxes exist, are filled, enabled and disabled, but stay hidden.
#include "core/structure/StructItemData.h"

#include <QGroupBox>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QToolButton;

namespace dv {

class AppContext;
class StructureNode;

class SettingsPanel : public QGroupBox
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 16;

    explicit SettingsPanel(AppContext &ctx, QWidget *parent = nullptr);

    // LoadValueLists: the lists of the nine value boxes, by "StructureNames.ini" section.
    void loadValueLists(const std::function<QStringList(const QString &section)> &listOf);
    // Shows an item (nullptr: nothing selected). names: the type's name list followed by the
    // document's name history.
    void showItem(const StructureNode *node, const QStringList &names);
    // Enables the type popup's entries that pass the check for the selected item.
    void prepareTypeMenu(const std::function<bool(int type)> &allowed);

    QComboBox *nameBox() const { return m_name; }
    QToolButton *typeButton() const { return m_typeButton; }
    QMenu *typeMenu() const { return m_typeMenu; }
    QAction *typeAction(int type) const;

signals:
    void nameEdited(const QString &name);
    void nameEditingFinished();
    void nameEnterPressed();
    void settingEdited(dv::ItemSetting setting, const QString &value);
    void numberEdited(int value);
    void commentEdited(const QString &comment);
    void measureToggled(int bit, bool on);
    void typeChosen(int type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_ctx;
    QComboBox *m_name = nullptr;
    QToolButton *m_typeButton = nullptr;
    QMenu *m_typeMenu = nullptr;
    std::array<QComboBox *, kItemSettingCount> m_boxes{};
    std::array<QLabel *, kItemSettingCount> m_labels{};
    QSpinBox *m_number = nullptr;
    QLineEdit *m_comment = nullptr;
    QListWidget *m_measure = nullptr;
    QWidget *m_hidden = nullptr;
    bool m_showing = false; // filling the boxes from an item is no edit
};

} // namespace dv
