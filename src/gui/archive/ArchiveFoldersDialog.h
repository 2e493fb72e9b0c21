#pragma once
// Config, Archive folders …: where the archive is (this computer, or a shared PostgreSQL server:
// host, port, database, user; the setting "ArchiveServer" holds its connection text, never a
// password) and the archive's state; the folders whose documents go into the archive index (kept
// in the setting "ArchiveFolders"), and "Index now", which scans them in the background with
// progress and Cancel and lists the files it skipped (damaged or unreadable) at the end.
#include "ArchiveIndexer.h"
#include "core/archive/ArchiveIndex.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QProgressBar;
class QPushButton;

namespace dv {

class AppContext;
class ArchiveIndexer;
class SettingsStore;

// The folders the user chose, as stored in the settings.
QStringList archiveFolders(const SettingsStore &settings);
// The shared server the user chose ("ArchiveServer"); false when the archive is on this computer.
bool archiveServer(const SettingsStore &settings, ArchiveLocation *location);

class ArchiveFoldersDialog : public QDialog
{
    Q_OBJECT
public:
    ArchiveFoldersDialog(AppContext &ctx, ArchiveIndexer &indexer, QWidget *parent = nullptr);

    QStringList folders() const;
    // Adds a folder (once) and stores the list.
    void addFolder(const QString &folder);
    void removeSelected();
    // Starts a scan of the folders in the background; returns at once.
    void indexNow();
    void cancelIndexing();
    bool isIndexing() const { return m_job != 0; }

    QListWidget *skippedList() const { return m_skipped; }
    QString reportText() const;

    // Stores the choice of the "where" fields ("ArchiveServer") and emits archiveChosen; false
    // (and said) when a shared server's fields are incomplete.
    bool useArchive();
    QString stateText() const;

signals:
    // The setting "ArchiveServer" changed: the program connects to the archive it names.
    void archiveChosen();

private:
    void showState(const ArchiveStatus &status);
    void storeFolders();
    void updateButtons();
    void indexingFinished(const IndexReport &report);

    AppContext &m_ctx;
    ArchiveIndexer &m_indexer;
    int m_job = 0;
    QListWidget *m_folders = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_index = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_current = nullptr;
    QLabel *m_report = nullptr;
    QLabel *m_skippedCaption = nullptr;
    QListWidget *m_skipped = nullptr;
    QRadioButton *m_local = nullptr;
    QRadioButton *m_shared = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QPushButton *m_use = nullptr;
    QLabel *m_state = nullptr;
    QString m_sslMode = QStringLiteral("prefer"); // kept from the setting (no field for it)
};

} // namespace dv
