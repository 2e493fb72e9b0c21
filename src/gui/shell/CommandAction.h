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

    // Something besides the menus and toolbars showing it is connected to triggered() or
    // toggled() (those connect too, to show the command; settleShownIn() counts them).
    // A toggle (the reorder button) does its work by its check mark.
    bool isWired() const { return m_handlers > m_shownIn || isCheckable(); }
    void settleShownIn() { m_shownIn = m_handlers; }

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    int m_handlers = 0;
    int m_shownIn = 0;
};

} // namespace dv
