#pragma once
// A menu entry or toolbar button of the main window that knows whether anything carries it out.
// A command whose window is not built yet has no handler; the main window keeps such commands
// disabled instead of letting a click do nothing.
#include <QAction>

namespace dv {

class CommandAction : public QAction
{
    Q_OBJECT
public:
    using QAction::QAction;

    // Something is connected to triggered() or toggled().
    bool isWired() const { return m_handlers > 0; }

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    int m_handlers = 0;
};

} // namespace dv
