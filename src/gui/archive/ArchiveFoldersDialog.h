#pragma once
// Config, Archive folders …: the folders whose documents go into the archive index (kept in the
// setting "ArchiveFolders"), and "Index now", which scans them in the background with progress
// and Cancel and lists the files it skipped (damaged or unreadable) at the end.
#include "core/archive/ArchiveIndex.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace dv {

class AppContext;
class ArchiveIndexer;
class SettingsStore;

// The folders the user chose, as stored in the settings.
QStringList archiveFolders(const SettingsStore &settings);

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

private:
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
};

} // namespace dv
