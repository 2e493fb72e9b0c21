#pragma once
// Instrument, PV Moduls: the module list of a PV tester beside the user's private module database.
// Modules move from the database into the instrument's list (at most 20), are ordered and deleted
// there, and the list is received from or sent to the instrument.
#include "core/pv/PvModule.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QLabel;

namespace dv {

class AppContext;
class InstrumentLink;

class PvModulesDialog : public QDialog
{
    Q_OBJECT
public:
    PvModulesDialog(AppContext &ctx, InstrumentLink &link, QWidget *parent = nullptr);

    // The workbook of the private database: the setting "PVPrivateDB", by default "Privat DB.xls"
    // in the folder "PV" of the user's data folder.
    QString databasePath() const;
    // Reads the database into its list (messages for a missing or unreadable workbook and for
    // rows out of range). Also run when the dialog is shown.
    void loadDatabase();

    const QList<TPV_Modul> &instrumentModules() const { return m_instrument; }
    const QList<TPV_Modul> &databaseModules() const { return m_database; }
    void setInstrumentModules(const QList<TPV_Modul> &modules);

    // The buttons, for the window's own use and for tests.
    void moveLeft();
    void deleteModule();
    void moveUp();
    void moveDown();
    void receive();
    void send();
    void chooseDatabase();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void updateButtons();
    void markActive(QListWidget *list);

    AppContext &m_ctx;
    InstrumentLink &m_link;
    QList<TPV_Modul> m_instrument;
    QList<TPV_Modul> m_database;
    QListWidget *m_instrumentList = nullptr;
    QListWidget *m_databaseList = nullptr;
    QLabel *m_databaseLabel = nullptr;
    QPushButton *m_left = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_receive = nullptr;
};

} // namespace dv
