/*
 * Builds the settings group box and moves values between the selected structure item and its
 * widgets. The constructor lays out a visible row with the editable name box and the type button.
 * The button's popup holds one action for each type the item may change into. A hidden form holds
 * the nine value boxes, the number, the comment and the measurement list. showItem and
 * loadValueLists fill these widgets with m_showing set, and every change handler checks that flag,
 * so only user input becomes an edit signal; the event filter turns Enter and focus loss in the
 * name box into nameEditingFinished.
 */
#include "SettingsPanel.h"

#include "core/app/AppContext.h"
#include "core/structure/ItemType.h"
#include "core/structure/MeasureChecklist.h"
#include "core/structure/StructureTree.h"
#include "print/Icons.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// One value box of the hidden form; kBoxes holds one for each ItemSetting, indexed by the
// setting's value.
struct BoxInfo
{
    const char *name;
    int tag;
    const char *labelKey;
    // Section name handed to loadValueLists' listOf to fetch this box's entries.
    const char *section;
};
// In ItemSetting order.
constexpr BoxInfo kBoxes[kItemSettingCount] = {
    {"cbPhase", 102, "lbPhase_15", "PHASE"},
    {"cbCrossSect", 104, "lbCrossSect_15", "CROSS_SECTION"},
    {"cbWiring", 105, "lbWiring_15", "WIRING_TYPE"},
    {"cbInsulation", 106, "lbInsulation_15", "INSULATION_TYPE"},
    {"cbCircBreak", 107, "lbCircBreak_15", "CIRCUIT_BREAKER"},
    {"cbTime", 108, "lbTime_15", "TRIPING_TIME"},
    {"cbType", 109, "lbType_15", "RCD_TYPE"},
    {"cbNomCurr", 110, "lbNomCurr_15", "NOM_CURRENT"},
    {"cbDiffCurr", 111, "lbDiffCurr_15", "DIFF_CURRENT"},
};
// The type popup offers these in this edition; the others exist hidden.
bool shownInTypeMenu(int type)
{
    // Depends on the numeric order of ItemType: every type up to Earthing is shown, plus
    // Connection beyond it. The other type-change targets still get an action, so typeAction and
    // prepareTypeMenu can reach them.
    return type <= ItemType::Earthing || type == ItemType::Connection;
}
} // namespace

SettingsPanel::SettingsPanel(AppContext &ctx, QWidget *parent) : QGroupBox(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("gbSettings"));
    setTitle(u' ' + ctx.text("gbSettings_15") + u' ');
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);

    auto *nameLabel = new QLabel(ctx.text("lbObjectName_15"), this);
    nameLabel->setObjectName(QStringLiteral("lbObjectName"));
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("cbItemName"));
    m_name->setProperty("tag", 101);
    m_name->setEditable(true);
    // Typed names are never added to the list, because showItem rebuilds the list for each item.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->lineEdit()->setMaxLength(kMaxNameLength);
    m_name->setMinimumContentsLength(kMaxNameLength);
    // Both the combo and its line edit are filtered, since an editable combo's keys and focus
    // reach its line edit.
    m_name->installEventFilter(this);
    m_name->lineEdit()->installEventFilter(this);
    nameLabel->setBuddy(m_name);
    auto *typeLabel = new QLabel(ctx.text("lbItemType_15"), this);
    typeLabel->setObjectName(QStringLiteral("lbItemType"));
    m_typeButton = new QToolButton(this);
    m_typeButton->setObjectName(QStringLiteral("tbnType"));
    m_typeButton->setPopupMode(QToolButton::InstantPopup);
    m_typeButton->setIconSize(QSize(24, 24));
    m_typeButton->setToolTip(ctx.text("lbItemType_15"));
    m_typeMenu = new QMenu(m_typeButton);
    m_typeMenu->setObjectName(QStringLiteral("pmType"));
    m_typeButton->setMenu(m_typeMenu);
    for (int type : allItemTypes()) {
        // Only types the item may change into get an action, so typeAction returns nullptr for the
        // rest.
        if (!isTypeChangeTarget(type))
            continue;
        const ItemTypeInfo *info = itemTypeInfo(type);
        // Without type info or a label key, the entry is labelled with the bare type number.
        QAction *a = m_typeMenu->addAction(itemIcon(type), info && info->labelKey ? ctx.text(QByteArray(info->labelKey)) : QString::number(type));
        // typeAction matches on the type in the action's data, and prepareTypeMenu checks it.
        a->setData(type);
        a->setObjectName(QStringLiteral("pmType_%1").arg(type));
        a->setVisible(shownInTypeMenu(type));
        connect(a, &QAction::triggered, this, [this, type] { emit typeChosen(type); });
    }
    // The name box is as wide as its sixteen characters, not the whole panel.
    m_name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(nameLabel);
    row->addWidget(m_name);
    row->addSpacing(8);
    row->addWidget(typeLabel);
    row->addWidget(m_typeButton);
    row->addStretch(1);

    // The boxes this edition keeps hidden.
    m_hidden = new QWidget(this);
    m_hidden->setObjectName(QStringLiteral("panHiddenSettings"));
    auto *form = new QFormLayout(m_hidden);
    for (int i = 0; i < kItemSettingCount; ++i) {
        auto *box = new QComboBox(m_hidden);
        box->setObjectName(QString::fromLatin1(kBoxes[i].name));
        box->setProperty("tag", kBoxes[i].tag);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        auto *label = new QLabel(ctx.text(QByteArray(kBoxes[i].labelKey)), m_hidden);
        // The label's name is the box's name with "cb" swapped for "lb", so "cbPhase" gives
        // "lbPhase".
        label->setObjectName(QStringLiteral("lb") + box->objectName().mid(2));
        form->addRow(label, box);
        m_boxes[size_t(i)] = box;
        m_labels[size_t(i)] = label;
        const auto setting = ItemSetting(i);
        // The focus test drops changes made by code outside showItem, so only a box the user is in
        // reports an edit.
        connect(box, &QComboBox::currentTextChanged, this, [this, box, setting](const QString &t) {
            if (!m_showing && box->hasFocus())
                emit settingEdited(setting, t);
        });
    }
    m_number = new QSpinBox(m_hidden);
    m_number->setObjectName(QStringLiteral("seNumber"));
    m_number->setProperty("tag", 103);
    m_number->setRange(1, 1000);
    m_number->setValue(1);
    form->addRow(new QLabel(ctx.text("lbNumber_15"), m_hidden), m_number);
    connect(m_number, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_showing && m_number->hasFocus())
            emit numberEdited(v);
    });
    m_comment = new QLineEdit(m_hidden);
    m_comment->setObjectName(QStringLiteral("edComment"));
    m_comment->setProperty("tag", 112);
    form->addRow(new QLabel(ctx.text("lbComment_15"), m_hidden), m_comment);
    connect(m_comment, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_showing && m_comment->hasFocus())
            emit commentEdited(t);
    });
    auto *measureGroup = new QGroupBox(ctx.text("gbMeasure_15"), m_hidden);
    measureGroup->setObjectName(QStringLiteral("gbMeasure"));
    auto *mg = new QVBoxLayout(measureGroup);
    m_measure = new QListWidget(measureGroup);
    m_measure->setObjectName(QStringLiteral("clbMeasure"));
    for (int bit = 0; bit < kMeasureCheckCount; ++bit) {
        auto *item = new QListWidgetItem(ctx.text(QByteArray(measureCheckEntry(bit).captionKey)), m_measure);
        // Items start checkable but disabled; showItem enables only the bits the item's type
        // offers.
        item->setFlags(Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    mg->addWidget(m_measure);
    form->addRow(measureGroup);
    // Rows were added in bit order, so an item's row is its measurement bit. With no focus test
    // here, only m_showing keeps showItem's setCheckState calls from reporting toggles.
    connect(m_measure, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_showing)
            emit measureToggled(m_measure->row(item), item->checkState() == Qt::Checked);
    });
    outer->addWidget(m_hidden);
    m_hidden->hide();

    // The name box has no focus test, so any change outside showItem reports nameEdited, whether
    // typed or picked.
    connect(m_name, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_showing)
            emit nameEdited(t);
    });
    // Choosing an entry from the list commits it, as Enter and leaving the box do.
    connect(m_name, &QComboBox::activated, this, [this] {
        if (!m_showing)
            emit nameEditingFinished();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// Searches all the popup's actions, hidden ones included, for the type stored in their data.
QAction *SettingsPanel::typeAction(int type) const
{
    for (QAction *a : m_typeMenu->actions())
        if (a->data().toInt() == type)
            return a;
    return nullptr;
}

// clear would also empty an editable combo's text. So each box's text is read first and set back
// after the refill, even when the new list lacks it. m_showing keeps the refill from reporting
// edits.
void SettingsPanel::loadValueLists(const std::function<QStringList(const QString &)> &listOf)
{
    m_showing = true;
    for (int i = 0; i < kItemSettingCount; ++i) {
        QComboBox *box = m_boxes[size_t(i)];
        const QString text = box->currentText();
        box->clear();
        box->addItems(listOf(QString::fromLatin1(kBoxes[i].section)));
        box->setCurrentText(text);
    }
    m_showing = false;
}

void SettingsPanel::showItem(const StructureNode *node, const QStringList &names)
{
    m_showing = true;
    // With no node the type is -1, and every widget that depends on the node is emptied or
    // disabled.
    const int type = node ? node->item.Type : -1;
    // For types without item settings, the boxes are disabled and blanked instead of keeping the
    // last item's values.
    const bool settings = node && hasItemSettings(type);
    for (int i = 0; i < kItemSettingCount; ++i) {
        m_boxes[size_t(i)]->setEnabled(settings);
        m_labels[size_t(i)]->setEnabled(settings);
        m_boxes[size_t(i)]->setCurrentText(settings ? node->item.setting(ItemSetting(i)) : QString());
    }
    // The list is replaced before the text is set, so the item's own name shows even when the list
    // lacks it.
    m_name->clear();
    m_name->addItems(names);
    // A result node's name (read-only here) is shown whole; the limit is for names typed in.
    m_name->lineEdit()->setMaxLength(node && isMeasurementType(type) ? 32767 : kMaxNameLength);
    m_name->setCurrentText(node ? node->item.Name : QString());
    // The root and measurement results cannot be renamed or retyped.
    m_name->setEnabled(node && !node->isRoot() && !isMeasurementType(type));
    m_typeButton->setIcon(node ? itemIcon(type) : QIcon());
    m_typeButton->setEnabled(node && !node->isRoot() && !isMeasurementType(type));
    if (node) {
        // An empty Number leaves the spin box as it was. Text that is not a number shows 1, and
        // numbers are clamped, so "2500" shows 1000 and "0" shows 1.
        bool ok = false;
        const int number = node->item.Number.toInt(&ok);
        if (!node->item.Number.isEmpty())
            m_number->setValue(ok ? qBound(1, number, 1000) : 1);
        m_comment->setText(node->item.Comment);
    }
    // Offered bits are enabled and show the item's MeasureMask; the rest are disabled and
    // unchecked. Without a node, offered is empty, so node is never dereferenced there.
    const QList<int> offered = node ? measureBitsOffered(type) : QList<int>();
    for (int bit = 0; bit < kMeasureCheckCount; ++bit) {
        QListWidgetItem *item = m_measure->item(bit);
        const bool on = offered.contains(bit);
        item->setFlags(on ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
        item->setCheckState(on && node->item.MeasureMask.test(bit) ? Qt::Checked : Qt::Unchecked);
    }
    m_showing = false;
}

// The check runs for every action, hidden ones included.
void SettingsPanel::prepareTypeMenu(const std::function<bool(int)> &allowed)
{
    for (QAction *a : m_typeMenu->actions())
        a->setEnabled(allowed(a->data().toInt()));
}

bool SettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the name box commits the typed name, and the event still passes on.
    if (event->type() == QEvent::FocusOut && (watched == m_name || watched == m_name->lineEdit()))
        emit nameEditingFinished();
    if (event->type() == QEvent::KeyPress && (watched == m_name || watched == m_name->lineEdit())) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit nameEditingFinished();
            emit nameEnterPressed();
            // Returning true keeps the combo from also handling Enter after the two signals.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace dv
