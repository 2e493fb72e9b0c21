#pragma once
// The main window's instrument commands: the model menu and the checked model, the one link to
// the instrument and the port's state, Instrument, DownLoad and Send Structure, and the port,
// instrument data and PV module dialogs. The main window owns one and shows what it changes:
// stateChanged() says the commands' states may differ.
#include "core/instrument/InstrumentTable.h"

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;

namespace dv {

class AppContext;
class ComPortDialog;
class DocumentWindow;
class InstrumentDataDialog;
class InstrumentLink;
class MainWindow;
class PvModulesDialog;
struct UploadOutcome;

class InstrumentCommands : public QObject
{
    Q_OBJECT
public:
    // Creates the serial link with the stored port and baud rate.
    InstrumentCommands(AppContext &ctx, MainWindow &main);
    ~InstrumentCommands() override;

    InstrumentLink &link() { return *m_link; }

    // The model menu: one checkable entry per model (object name: the model's key, data: its
    // caption), Auto Find checked. Returns the entries.
    QList<QAction *> buildModelMenu(QMenu *models);
    QString checkedModelKey() const;
    ProtocolVariant protocolVariant() const { return m_protocolVariant; }
    void chooseModel(const QString &key); // as a click on the model's entry
    // The checked model in the settings ("InstrModel"); loading needs existing settings.
    void saveModelSetting();
    void loadModelSetting();

    bool isPortOpen() const { return m_portOpen; }
    void setPortOpen(bool open);
    bool transferRunning() const;

    // Instrument, DownLoad: the instrument's results in a new window (nullptr when none came).
    DocumentWindow *downloadResults();
    // Instrument, Send Structure: the active document's structure into the instrument.
    UploadOutcome sendStructure();

    ComPortDialog *comPortDialog();
    InstrumentDataDialog *instrumentDataDialog();
    PvModulesDialog *pvModulesDialog();

    // Connects the instrument commands of the menus and toolbars.
    void connectCommands();

signals:
    void stateChanged();

private:
    AppContext &m_ctx;
    MainWindow &m_main;
    std::unique_ptr<InstrumentLink> m_link;
    QActionGroup *m_modelGroup = nullptr;
    ProtocolVariant m_protocolVariant = ProtocolVariant::Unknown;
    bool m_portOpen = false;
    int m_downloadCounter = 0;
    ComPortDialog *m_comPortDialog = nullptr;
    InstrumentDataDialog *m_instrumentDataDialog = nullptr;
    PvModulesDialog *m_pvModulesDialog = nullptr;
};

} // namespace dv
