#pragma once
// The link's view of the windows: the transfer window, message boxes, the hourglass and the
// model menu. Waiting loops of the link call pump(), which processes pending window events so
// that the windows stay alive and Cancel can be pressed.
#include "core/link/LinkObserver.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

namespace dv {

class TransferWindow;

class GuiLinkObserver : public LinkObserver
{
public:
    GuiLinkObserver(TransferWindow *window, QWidget *messageParent);

    // The main window's model menu: the checked model key, and checking an identified model.
    std::function<QString()> checkedKey;
    std::function<void(const QString &key, ProtocolVariant variant)> checkKey;
    // Where trace lines go (the port dialog's details); may be empty.
    std::function<void(const QString &)> traceSink;
    // Told before a message box shows (a window hides what the box would stand in front of).
    std::function<void()> beforeMessage;
    // Told when a transfer begins and ends (the main window refreshes its commands).
    std::function<void(bool running)> transferSink;

    void pump() override;
    bool cancelled() const override;
    void clearCancelled() override;
    void showTransfer(const QString &text, bool gaugeVisible, bool cancelVisible) override;
    void hideTransfer() override;
    void closeTransfer() override;
    void setGauge(int percent) override;
    void setGaugeVisible(bool visible) override;
    void setSecondGauge(int percent, bool visible) override;
    void setBusyCursor(bool busy) override;
    void message(const LinkMessage &message) override;
    QString checkedModelKey() const override;
    void checkModel(const QString &menuKey, ProtocolVariant protocolVariant) override;
    void trace(const QString &line) override;
    void transferStateChanged(bool running) override;

private:
    QPointer<TransferWindow> m_window;
    QPointer<QWidget> m_parent;
    int m_busy = 0;
};

} // namespace dv
