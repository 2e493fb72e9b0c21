/*
 * Edits the name lists and current names of the structure item types, with one editable combo box
 * for each row of kRows that this edition has a box for. The boxes are filled from StructureNames
 * by reloadBoxes each time the program shows the dialog. Focus events and edit text changes decide
 * which box is active, and "Add Name" adds that box's trimmed text to the front of its list. OK
 * and Cancel both copy every box back into the shared StructureNames, but only OK writes them to
 * storage.
 */
#include "StructNamesDialog.h"

#include "core/app/AppContext.h"
#include "core/names/StructureNames.h"
#include "core/structure/ItemType.h"
#include "gui/shell/MessageBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace dv {
namespace {

// Top is the grid above the tab pages; Installation and General each become a tab.
enum class Page { Top, Installation, General };

// The rows of the dialog in their order. Types this edition has no box for (the general page)
// are not built; rows marked hidden exist (their lists are kept and stored) but are not shown.
struct NameRow
{
    int type;
    const char *boxName;
    Page page;
    bool shown;
};

// The order here is the order of the rows within each page, and it also decides the order of the
// tabs.
constexpr NameRow kRows[] = {
    {ItemType::Object, "cbObject", Page::Top, true},
    {ItemType::Block, "cbBlock", Page::Installation, true},
    {ItemType::LightningRod, "cbLightRod", Page::Installation, true},
    {ItemType::MPE, "cbMPE", Page::Installation, true},
    {ItemType::Fuse, "cbFuse", Page::Installation, true},
    {ItemType::RCD, "cbRCD", Page::Installation, true},
    {ItemType::Connection, "cbConnection", Page::Installation, true},
    {ItemType::Electrode, "cbElectrode", Page::Installation, true},
    {ItemType::ConnectionEl, "cbConnectionEl", Page::Installation, true},
    {ItemType::ConnectionMPE, "cbConnectionMPE", Page::Installation, true},
    {ItemType::Earthing, "cbEarthing", Page::Installation, true},
    {ItemType::Inverter, "cbInverter", Page::Installation, false},
    {ItemType::Panel, "cbPanel", Page::Installation, false},
    {ItemType::String, "cbString", Page::Installation, false},
    {ItemType::Floor, "cbFloor", Page::General, true},
    {ItemType::Room, "cbRoom", Page::General, true},
    {ItemType::Table, "cbTable", Page::General, true},
};

constexpr int kMaxNameLength = 13;

// Limits what is typed to 13 characters. Unlike a line edit's maximum length it leaves a longer
// name alone that comes from the file or the settings (a German default name may be longer), so
// that showing a name never cuts it.
class NameLengthValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // The validator runs only on typed input: with 13 characters in the box, a 14th keypress is
    // rejected.
    State validate(QString &input, int &) const override
    {
        return input.size() <= kMaxNameLength ? Acceptable : Invalid;
    }
};

// Example: a list holding "Room" makes "room" count as already present.
bool listHolds(const QComboBox *box, const QString &text)
{
    // The file compares names without regard to case, so it cannot keep two that differ only so.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

} // namespace

StructNamesDialog::StructNamesDialog(AppContext &ctx, StructureNames &names, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_names(names)
{
    setObjectName(QStringLiteral("frmStructNames"));
    setWindowTitle(ctx.text("frmStructNames_30"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcStructNames"));
    layout->addWidget(m_pages);

    QMap<Page, QGridLayout *> grids;
    grids.insert(Page::Top, top);
    // Tabs are created on first use, so a page with no rows in this edition gets no tab. The top
    // grid is registered beforehand and never becomes a tab.
    const auto gridOf = [&](Page page) {
        if (!grids.contains(page)) {
            auto *tab = new QWidget(m_pages);
            const bool installation = page == Page::Installation;
            tab->setObjectName(installation ? QStringLiteral("tsInstalation") : QStringLiteral("tsGeneral"));
            m_pages->addTab(tab, ctx.text(installation ? "tsInstalation_15" : "tsGeneral_15"));
            auto *g = new QGridLayout(tab);
            // Row 100 takes the spare height so the rows stay at the top. Column 1 takes the spare
            // width for the boxes.
            g->setRowStretch(100, 1);
            g->setColumnStretch(1, 1);
            grids.insert(page, g);
        }
        return grids.value(page);
    };

    int labelWidth = 0;
    QList<QLabel *> labels;
    for (const NameRow &row : kRows) {
        // Types without a box get no row and no entry in m_boxes, so nothing below ever reads or
        // writes their names.
        if (!StructureNames::editionHasBox(row.type))
            continue;
        QGridLayout *grid = gridOf(row.page);
        auto *label = new QLabel(ctx.text(itemTypeInfo(row.type)->labelKey).toUpper() + QStringLiteral(" :"));
        auto *box = new QComboBox;
        box->setObjectName(QString::fromLatin1(row.boxName));
        // The item type is also stored on the box as the "tag" property.
        box->setProperty("tag", row.type);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert); // Enter does not add; "Add Name" does
        box->lineEdit()->setValidator(new NameLengthValidator(box));
        // Leaves room for 13 characters plus two, so a full-length name is not clipped.
        box->setMinimumContentsLength(kMaxNameLength + 2);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        label->setBuddy(box);
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        // Hidden rows still enter m_boxes, so their lists are loaded, taken and saved like the
        // others.
        if (!row.shown) {
            label->hide();
            box->hide();
        }
        labels.append(label);
        labelWidth = qMax(labelWidth, label->sizeHint().width());
        m_boxes.insert(row.type, box);
        // The filter is installed on both the box and its line edit, because focus may land on
        // either.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, [this] { updateAddName(); });
    }
    // The Object row above the pages lines up with the rows on them: same label width, and
    // indented by the page's frame and margin.
    for (QLabel *label : labels)
        label->setMinimumWidth(labelWidth);
    const int inset = style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
        + style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    top->setContentsMargins(inset, 0, inset, 0);
    top->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_addName = new QPushButton(ctx.text("btnAddName_10"), this);
    m_addName->setObjectName(QStringLiteral("btnAddName"));
    m_defaultNames = new QPushButton(ctx.text("btnDefNames_15"), this);
    m_defaultNames->setObjectName(QStringLiteral("btnDefNames"));
    m_ok = new QPushButton(ctx.text("btnOK_8"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(ctx.text("btnCancel_8"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {m_addName, m_defaultNames})
        b->setAutoDefault(false);
    buttons->addWidget(m_addName);
    buttons->addWidget(m_defaultNames);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    connect(m_addName, &QPushButton::clicked, this, &StructNamesDialog::addName);
    connect(m_defaultNames, &QPushButton::clicked, this, &StructNamesDialog::setDefaultNames);
    connect(m_ok, &QPushButton::clicked, this, &StructNamesDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &StructNamesDialog::reject);

    // Starts disabled; it is enabled only once a box is active and its text can be added.
    m_addName->setEnabled(false);
    reloadBoxes();
    layout->setSizeConstraint(QLayout::SetFixedSize); // hidden rows take no room
}

// Signals are blocked while refilling, so the clear, the new items and the edit text do not reach
// updateAddName. The active box is then forgotten.
void StructNamesDialog::reloadBoxes()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        QComboBox *box = it.value();
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(m_names.nameList(it.key()));
        box->setEditText(m_names.currentName(it.key()));
    }
    m_active = nullptr;
    m_addName->setEnabled(false);
}

void StructNamesDialog::showEvent(QShowEvent *event)
{
    // Only a show the program asks for reloads from storage. A spontaneous show from the window
    // system, such as restoring a minimized window, keeps the state of the boxes.
    if (!event->spontaneous()) {
        m_names.loadNameLists();
        m_names.loadCurrentNames();
        reloadBoxes();
    }
    QDialog::showEvent(event);
}

// On every FocusIn on a box or its line edit, that box becomes the active one. The event is never
// consumed.
bool StructNamesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (QComboBox *box : std::as_const(m_boxes))
            if (watched == box || watched == box->lineEdit())
                boxEntered(box);
    }
    return QDialog::eventFilter(watched, event);
}

void StructNamesDialog::boxEntered(QComboBox *box)
{
    // Refocusing the same box keeps the button state. Only a change of box disables "Add Name"
    // until the next edit.
    if (m_active == box)
        return;
    m_active = box;
    m_addName->setEnabled(false);
}

void StructNamesDialog::updateAddName()
{
    // A box that is typed into has been entered; "Add Name" acts on it.
    if (auto *box = qobject_cast<QComboBox *>(sender()); box && (box->hasFocus() || box->lineEdit()->hasFocus()))
        m_active = box;
    m_addName->setEnabled(false);
    if (!m_active)
        return;
    const QString text = m_active->currentText().trimmed();
    // Enabled only for text StructureNames accepts as storable that the list does not already hold
    // in any case.
    m_addName->setEnabled(StructureNames::isStorableName(text) && !listHolds(m_active, text));
}

void StructNamesDialog::addName()
{
    if (!m_active)
        return;
    const QString text = m_active->currentText().trimmed();
    // Repeats the checks from updateAddName, since the button state may no longer match the text
    // when it is clicked.
    if (!StructureNames::isStorableName(text) || listHolds(m_active, text))
        return;
    {
        const QSignalBlocker block(m_active);
        // With signals blocked, the insert at the top and the restored edit text cause no
        // updateAddName. The button is disabled by hand afterwards, because the text is now in the
        // list.
        m_active->insertItem(0, text);
        m_active->setEditText(text);
    }
    m_addName->setEnabled(false);
}

void StructNamesDialog::setDefaultNames()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setEditText(m_names.defaultName(it.key()));
    updateAddName();
}

void StructNamesDialog::takeBoxesIntoNames()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        m_names.setNameList(it.key(), itemsOf(it.value()));
        // The current name is whatever the edit field shows, even if it was never added to the
        // list.
        m_names.setCurrentName(it.key(), it.value()->currentText());
    }
}

void StructNamesDialog::accept()
{
    takeBoxesIntoNames();
    m_names.saveNameLists();
    m_names.saveCurrentNames();
    // A write error is reported, but the dialog still closes as accepted, and the taken names stay
    // in memory.
    if (!m_names.lastWriteError().isEmpty())
        warnUser(this, m_ctx.text("msgNamesNotSaved_35") + QStringLiteral("\n\n") + m_names.lastWriteError());
    QDialog::accept();
}

void StructNamesDialog::reject()
{
    // Nothing is stored, but what was typed stays in use until the dialog is shown again.
    takeBoxesIntoNames();
    QDialog::reject();
}

} // namespace dv
