#pragma once
// For main window tests: the program as a user starts it on a throw-away program folder (the
// folder, a context on it, message boxes answered by a recorder, the main window) and, where the
// test needs an instrument, dorvane-sim on a pseudo-terminal offered to the window's link.
// Header only, as the windows are linked by the GUI tests alone.
#include "GuiTestSupport.h"
#include "SimulatorProcess.h"
#include "gui/shell/InstrumentCommands.h"
#include "gui/link/InstrumentLink.h"
#include "gui/shell/MainWindow.h"

#include <QStringList>
#include <memory>

namespace dvtest {

class MainWindowRig
{
    // First, so that it ends after the window has let go of its port.
    std::unique_ptr<Simulator> m_sim;

public:
    ProgramFolder folder;
    std::unique_ptr<dv::AppContext> ctx = makeContext(folder);
    MessageRecorder messages;

    // Made on first use, so that a test can write settings before the program starts.
    dv::MainWindow &window()
    {
        if (!m_window) {
            m_window = std::make_unique<dv::MainWindow>(*ctx);
            offerSimulator();
        }
        return *m_window;
    }
    dv::InstrumentLink &link() { return window().instrumentCommands().link(); }

    // Starts dorvane-sim with args; its device is offered (and selected) in the window's port
    // list. A test that needs it fails when it did not start:
    //     QVERIFY2(rig.startSimulator({...}), qPrintable(rig.simulatorProblem()));
    bool startSimulator(const QStringList &args)
    {
        m_sim = std::make_unique<Simulator>(args);
        if (!m_sim->started())
            return false;
        if (m_window)
            offerSimulator();
        return true;
    }
    QString simulatorPath() const { return m_sim ? m_sim->path() : QString(); }
    QString simulatorProblem() const { return m_sim ? m_sim->problem() : QStringLiteral("dorvane-sim was not started"); }

    // The baud rate (index in the port list's rates) chosen and set on the line, as Auto Find
    // leaves it.
    void useBaud(int index)
    {
        dv::InstrumentLink &l = link();
        l.ports().setBaudIndex(index);
        l.session().setCurrentBaud(l.ports().apply(l.line()));
    }

private:
    void offerSimulator()
    {
        if (m_sim && m_sim->started())
            link().addDevice(m_sim->path());
    }

    std::unique_ptr<dv::MainWindow> m_window;
};

} // namespace dvtest
