#include "MessageBoxes.h"

#include "core/app/EditionProfile.h"

namespace dv {
namespace {
MessageHandler &handlerSlot()
{
    static MessageHandler handler;
    return handler;
}
QString titleOr(const QString &caption)
{
    return caption.isEmpty() ? QString::fromLatin1(EditionProfile::ApplicationTitle).trimmed() : caption;
}
} // namespace

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

QMessageBox::StandardButton showMessage(QWidget *parent, const MessageRequest &r)
{
    if (handlerSlot())
        return handlerSlot()(r);
    QMessageBox box(r.icon, r.caption, r.text, r.buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void informUser(QWidget *parent, const QString &text, const QString &caption)
{
    showMessage(parent, {QMessageBox::Information, titleOr(caption), text, QMessageBox::Ok});
}

void warnUser(QWidget *parent, const QString &text, const QString &caption)
{
    showMessage(parent, {QMessageBox::Warning, titleOr(caption), text, QMessageBox::Ok});
}

bool askUser(QWidget *parent, const QString &text, const QString &caption)
{
    return showMessage(parent, {QMessageBox::Question, titleOr(caption), text,
                                QMessageBox::Yes | QMessageBox::No})
        == QMessageBox::Yes;
}

} // namespace dv
