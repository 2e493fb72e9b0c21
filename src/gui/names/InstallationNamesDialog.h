#pragma once
// Structure, Installation (TfrmInstallation): the connection and location names the German report
// prints, in a grid of 25 rows: the row number, the connection (rows 1 to 22) and the location
// (rows 1 to 25). OK stores the grid; Cancel brings back what is stored; "Load Originals" puts the
// names of the language file into rows 1 to 19.
#include "core/names/InstallationNames.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace dv {

class AppContext;

class InstallationNamesDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Rows = 25;
    static constexpr int NameColumnWidth = 178;

    explicit InstallationNamesDialog(AppContext &ctx, QWidget *parent = nullptr);

    // The names as last stored or confirmed (what the German report takes).
    const InstallationNames &names() const { return m_names; }

    QTableWidget *grid() const { return m_grid; }
    QPushButton *loadOriginalsButton() const { return m_loadOriginals; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void accept() override;
    void reject() override;

private:
    void fillGrid();
    void takeGrid();
    void loadOriginals();

    AppContext &m_ctx;
    InstallationNames m_names;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_loadOriginals = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace dv
