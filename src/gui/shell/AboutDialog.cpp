/*
 * Builds the Help, About dialog: a logo on the left, then the product name, version and two link
 * labels, and an OK button across the bottom. Every link activation goes through openLink, which
 * calls the replaceable opener, reports a failure in a message box and recolours the link as
 * visited either way.
 */
#include "AboutDialog.h"

#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "print/Icons.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace dv {

AboutDialog::AboutDialog(AppContext &ctx, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(ctx.text("frmAbout_20"));
    // This is the default opener; setUrlOpener replaces it, and openLink reads it anew on each
    // activation.
    m_opener = [](const QString &url) { return QDesktopServices::openUrl(QUrl(url)); };

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    auto *logo = new QLabel(this);
    logo->setPixmap(appIcon().pixmap(64, 64));
    // The logo spans rows 0 to 3 beside the four text rows, and the button box in row 4 spans both
    // columns.
    grid->addWidget(logo, 0, 0, 4, 1, Qt::AlignTop);

    auto *product = new QLabel(QString::fromLatin1(EditionProfile::ProductName), this);
    QFont f = product->font();
    // The name is 1.4 times the label's default size, so 9 pt becomes 12.6 pt.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    product->setFont(f);
    product->setObjectName(QStringLiteral("labProduct"));
    grid->addWidget(product, 0, 1);
    auto *version = new QLabel(ctx.text("labVers_12") + u' ' + QCoreApplication::applicationVersion(), this);
    version->setObjectName(QStringLiteral("labVers"));
    grid->addWidget(version, 1, 1);
    m_web = makeLink(QString::fromLatin1(kWebSite), QString::fromLatin1(kWebSite));
    m_web->setObjectName(QStringLiteral("labWeb"));
    grid->addWidget(m_web, 2, 1);
    // Only the target gets the mailto: prefix; the shown text stays the bare address.
    m_mail = makeLink(QString::fromLatin1(kSupportMail), QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail));
    m_mail->setObjectName(QStringLiteral("labMail"));
    grid->addWidget(m_mail, 3, 1);

    auto *box = new QDialogButtonBox(this);
    QPushButton *ok = box->addButton(ctx.text("btnOK_8"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(box, 4, 0, 1, 2);
}

QLabel *AboutDialog::makeLink(const QString &text, const QString &url)
{
    auto *label = new QLabel(this);
    // Escaping keeps characters such as & or quotes from breaking the anchor, and openLink later
    // swaps this exact inline colour.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0645ad\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, [this, label](const QString &link) { openLink(label, link); });
    return label;
}

void AboutDialog::openLink(QLabel *label, const QString &url)
{
    if (!m_opener(url)) {
        // The desktop gives no error number; 0 stands for "could not be opened".
        showMessage(this, {QMessageBox::Critical, QStringLiteral("Error"),
                           QStringLiteral("Can not open ") + url + QStringLiteral("\rError Code: 0"), QMessageBox::Ok});
    }
    // A visited link turns maroon.
    const QString text = label->text();
    QString visited = text;
    // The replace depends on the colour string makeLink wrote, and a later activation finds
    // nothing left to change.
    visited.replace(QStringLiteral("color:#0645ad"), QStringLiteral("color:#800000"));
    label->setText(visited);
}

} // namespace dv
