/*
 * Implements the link observer with Qt. Transfer progress goes to a TransferWindow, messages go to
 * message boxes, and model, trace and transfer-state notices go to std::function hooks that the
 * owner fills in; each hook is skipped while empty. The window and the message parent are held by
 * QPointer. Calls that reach the window first check that it still exists and otherwise do nothing.
 */
#include "GuiLinkObserver.h"

#include "TransferWindow.h"
#include "gui/shell/MessageBoxes.h"

#include <QApplication>
#include <QCursor>

namespace dv {

GuiLinkObserver::GuiLinkObserver(TransferWindow *window, QWidget *messageParent)
    : m_window(window), m_parent(messageParent)
{
}

void GuiLinkObserver::pump()
{
    // Processes events for at most 5 ms per call, so a waiting loop that calls pump often gives
    // the windows regular turns.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Without a transfer window, nothing is ever cancelled.
bool GuiLinkObserver::cancelled() const { return m_window && m_window->cancelled(); }

void GuiLinkObserver::clearCancelled()
{
    if (m_window)
        m_window->setCancelled(false);
}

void GuiLinkObserver::showTransfer(const QString &text, bool gaugeVisible, bool cancelVisible)
{
    if (m_window)
        m_window->showText(text, gaugeVisible, cancelVisible);
}

void GuiLinkObserver::hideTransfer()
{
    if (m_window)
        m_window->hide();
}

void GuiLinkObserver::closeTransfer() { hideTransfer(); }

void GuiLinkObserver::setGauge(int percent)
{
    if (m_window)
        m_window->setGauge(percent);
}

void GuiLinkObserver::setGaugeVisible(bool visible)
{
    if (m_window)
        m_window->setGaugeVisible(visible);
}

void GuiLinkObserver::setSecondGauge(int percent, bool visible)
{
    if (m_window)
        m_window->setSecondGauge(percent, visible);
}

void GuiLinkObserver::setBusyCursor(bool busy)
{
    // Each busy call pushes one override cursor and counts it. A single non-busy call pops all of
    // them: three busy calls and one non-busy call restore three times. With a count of 0, a
    // non-busy call does nothing.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busy;
    } else {
        while (m_busy > 0) {
            QApplication::restoreOverrideCursor();
            --m_busy;
        }
    }
}

void GuiLinkObserver::message(const LinkMessage &message)
{
    // The hook runs before the box is shown, so a window can hide what the box would cover.
    if (beforeMessage)
        beforeMessage();
    QWidget *parent = m_parent;
    if (message.kind == LinkMessage::Information)
        informUser(parent, message.text);
    else if (message.kind == LinkMessage::Warning)
        warnUser(parent, message.text);
    else
        showMessage(parent, {QMessageBox::NoIcon, QString(), message.text, QMessageBox::Ok});
}

QString GuiLinkObserver::checkedModelKey() const
{
    // Without a checkedKey hook, "AutoFind" is reported.
    return checkedKey ? checkedKey() : QStringLiteral("AutoFind");
}

void GuiLinkObserver::checkModel(const QString &menuKey, ProtocolVariant protocolVariant)
{
    if (checkKey)
        checkKey(menuKey, protocolVariant);
}

void GuiLinkObserver::trace(const QString &line)
{
    if (traceSink)
        traceSink(line);
}

void GuiLinkObserver::transferStateChanged(bool running)
{
    if (transferSink)
        transferSink(running);
}

} // namespace dv
