#pragma once
// The program's message boxes. Question boxes take their caption from "mbcConfirmation_20" or
// "mbcWarning_20"; other messages are information boxes with an OK button and the application
// title as caption.
//
// Tests replace the boxes with a handler that records the text and gives a preset answer, so that
// no modal box blocks an offscreen run.
#include <QMessageBox>
#include <QString>
#include <functional>

namespace dv {

struct MessageRequest
{
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
// Installs a handler for all boxes (nullptr restores the real boxes). Returns the previous one.
MessageHandler setMessageHandler(MessageHandler handler);

QMessageBox::StandardButton showMessage(QWidget *parent, const MessageRequest &request);
void informUser(QWidget *parent, const QString &text, const QString &caption = {});
void warnUser(QWidget *parent, const QString &text, const QString &caption = {});
// Yes/No question; true for Yes.
bool askUser(QWidget *parent, const QString &text, const QString &caption);

} // namespace dv
