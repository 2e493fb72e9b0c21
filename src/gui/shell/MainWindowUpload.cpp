// The main window's instrument commands that write into the instrument: Send Structure (the
// active document's structure) and Instrument data (the dialog that reads the instrument's
// identity and sets its clock, user and firm data).
#include "MainWindow.h"

#include "gui/link/InstrumentDataDialog.h"
#include "gui/link/InstrumentLink.h"
#include "gui/link/ServiceModes.h"
#include "core/app/AppContext.h"
#include "MessageBoxes.h"
#include "gui/structure/DocumentWindow.h"
#include "core/upload/StructureUpload.h"

#include <QAction>
#include <QCoreApplication>
#include <memory>

namespace dv {

void MainWindow::connectUploadCommands()
{
    for (const char *name : {"mmInstrSendStruct", "tbnSend"})
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] { sendStructure(); });
    connect(action(QStringLiteral("mmInstrInstrData")), &QAction::triggered, this, [this] { instrumentDataDialog()->exec(); });
}

UploadOutcome MainWindow::sendStructure()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return {};
    auto guard = std::make_unique<TransferGuard>(m_link->session());
    if (!guard->ok())
        return {};
    updateMainControls();
    UploadQuestions questions;
    questions.ask = [this](const char *key, bool withCancel) {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel)
            buttons |= QMessageBox::Cancel;
        switch (showMessage(this, {QMessageBox::Warning, m_ctx.text("mbcWarning_20"), m_ctx.text(key), buttons})) {
        case QMessageBox::Yes: return UploadQuestions::Yes;
        case QMessageBox::No: return UploadQuestions::No;
        default: return UploadQuestions::Cancel;
        }
    };
    const UploadOutcome outcome = UploadStructure(m_link->session(), doc->structure().tree, questions);
    guard.reset();
    // The items now carry the location numbers the instrument knows them by.
    doc->refreshSelection();
    updateMainControls();
    return outcome;
}

InstrumentDataDialog *MainWindow::instrumentDataDialog()
{
    if (!m_instrumentDataDialog) {
        QStringList args = QCoreApplication::arguments();
        if (!args.isEmpty())
            args.removeFirst();
        m_instrumentDataDialog = new InstrumentDataDialog(*m_link, ServiceModes::fromArguments(args),
                                                          [this] { updateMainControls(); }, this);
    }
    return m_instrumentDataDialog;
}

} // namespace dv
