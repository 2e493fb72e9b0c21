/*
 * Counts the connections to triggered() and toggled(), so that isWired can compare them with the
 * count settleShownIn recorded.
 */
#include "CommandAction.h"

#include <QMetaMethod>

namespace dv {
namespace {
bool isCommandSignal(const QMetaMethod &signal)
{
    return signal == QMetaMethod::fromSignal(&QAction::triggered)
        || signal == QMetaMethod::fromSignal(&QAction::toggled);
}
} // namespace

void CommandAction::connectNotify(const QMetaMethod &signal)
{
    if (isCommandSignal(signal))
        ++m_handlers;
    QAction::connectNotify(signal);
}

void CommandAction::disconnectNotify(const QMetaMethod &signal)
{
    // The guard keeps the count from going below zero.
    if (isCommandSignal(signal) && m_handlers > 0)
        --m_handlers;
    QAction::disconnectNotify(signal);
}

} // namespace dv
