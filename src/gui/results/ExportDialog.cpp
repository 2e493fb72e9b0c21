/*
 * A modal options dialog with three radio groups. They start from file-scope choices that last for
 * the program's run, and OK writes the choices back to them. ask either runs the dialog or takes
 * the test preset. options then maps the checked button ids to a delimiter string, a line-end
 * string and a format. Choosing a format other than text disables the delimiter and line-end
 * groups.
 */
#include "ExportDialog.h"

#include "core/app/AppContext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// Remembered button ids, shared by every dialog instance; a g_preset of -1 means there is no
// preset answer.
int g_delimiter = 0;
int g_lineEnd = 0;
int g_format = 0;
int g_preset = -1;
} // namespace

void ExportDialog::presetAnswer(int answer) { g_preset = answer; }

void ExportDialog::setChoices(int delimiter, int lineEnd, ExportFormat format)
{
    g_delimiter = delimiter;
    g_lineEnd = lineEnd;
    g_format = int(format);
}

ExportDialog::ExportDialog(const AppContext &ctx, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(ctx.text("frmExport_25"));
    // Builds one captioned group whose radio button ids are their positions in keys; checked picks
    // the starting button.
    auto group = [&](const char *captionKey, const char *name, const QList<const char *> &keys, QButtonGroup *&buttons,
                     int checked) {
        auto *box = new QGroupBox(u' ' + ctx.text(captionKey) + u' ', this);
        box->setObjectName(QString::fromLatin1(name));
        auto *l = new QVBoxLayout(box);
        buttons = new QButtonGroup(box);
        for (int i = 0; i < keys.size(); ++i) {
            auto *b = new QRadioButton(ctx.text(keys[i]), box);
            buttons->addButton(b, i);
            l->addWidget(b);
        }
        // A remembered id with no matching button leaves the group with nothing checked.
        if (QAbstractButton *b = buttons->button(checked))
            b->setChecked(true);
        return box;
    };
    m_delimiterBox = group("rgDelim_15", "rgDelim", {"DelimTAB_10", "DelimSem_15"}, m_delimiter, g_delimiter);
    m_lineEndBox = group("rgEOLSign_15", "rgEOLSign", {"EOLSignCRLF_10", "EOLSignCR_5", "EOLSignLF_5"}, m_lineEnd, g_lineEnd);
    QGroupBox *formatBox = group("rgExpFormat_15", "rgExpFormat", {"ExpFormatText_15", "ExpFormatCSV_15", "ExpFormatJSON_15"},
                                 m_format, g_format);
    auto *row = new QHBoxLayout;
    row->addWidget(m_delimiterBox);
    row->addWidget(m_lineEndBox);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(ctx.text("btnOK_8"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(ctx.text("btnCancel_8"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(formatBox);
    layout->addWidget(buttons);
    connect(m_format, &QButtonGroup::idToggled, this, [this] { formatChanged(); });
    // Called once so the enabled state matches the starting format before any toggle.
    formatChanged();
}

void ExportDialog::formatChanged()
{
    // CSV and JSON have their own delimiters and line ends.
    const bool text = m_format->checkedId() == int(ExportFormat::Text);
    m_delimiterBox->setEnabled(text);
    m_lineEndBox->setEnabled(text);
}

bool ExportDialog::ask()
{
    // With a preset, the dialog is never shown: 1 counts as OK and any other non-negative value as
    // Cancel. The preset stays in force for later calls.
    const bool ok = g_preset >= 0 ? g_preset == 1 : exec() == QDialog::Accepted;
    if (ok) {
        // Only OK stores the choices; Cancel keeps the earlier ones.
        g_delimiter = m_delimiter->checkedId();
        g_lineEnd = m_lineEnd->checkedId();
        g_format = m_format->checkedId();
    }
    return ok;
}

ExportOptions ExportDialog::options() const
{
    ExportOptions o;
    // Any id other than 1, including -1 when nothing is checked, gives TAB. Line end 1 is CR, 2 is
    // LF, and anything else is CR LF.
    o.delimiter = m_delimiter->checkedId() == 1 ? QStringLiteral(";") : QStringLiteral("\t");
    const int eol = m_lineEnd->checkedId();
    o.lineEnd = eol == 1 ? QStringLiteral("\r") : eol == 2 ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // With no format checked (id -1), format 0 is used.
    o.format = ExportFormat(std::max(0, m_format->checkedId()));
    return o;
}

} // namespace dv
