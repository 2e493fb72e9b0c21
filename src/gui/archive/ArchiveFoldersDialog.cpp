/*
 * The dialog lets the user choose where the archive lives and which folders feed its index, and it
 * keeps both choices in the settings. At construction the "where" fields are filled from the
 * stored server text, which is written back only when Use is pressed; the folder list, by
 * contrast, is written back after every add or remove. Index now hands the folder list to the
 * indexer and keeps the job number it returns. Progress and finished signals carrying any other
 * number are ignored, and m_job returning to zero is what ends the busy state. After each change,
 * updateButtons recomputes which controls are enabled.
 */
#include "ArchiveFoldersDialog.h"

#include "ArchiveIndexer.h"
#include "ArchiveTexts.h"
#include "core/app/AppContext.h"
#include "core/settings/SettingsStore.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace dv {
namespace {
// Holds the folder list as one string, with the folders joined by line feeds.
const QString kSetting = QStringLiteral("ArchiveFolders");
// Holds the server's connection text; useArchive writes empty text when the user picks this
// computer.
const QString kServerSetting = QStringLiteral("ArchiveServer");
} // namespace

// Returns true only when the stored text parses and names a server. In any other case *location is
// left untouched and the parse problem is discarded, so empty or unparsable text counts as this
// computer.
bool archiveServer(const SettingsStore &settings, ArchiveLocation *location)
{
    QString problem;
    ArchiveLocation l;
    if (!ArchiveLocation::parse(settings.readString(kServerSetting), &l, &problem) || !l.isServer())
        return false;
    *location = l;
    return true;
}

// SkipEmptyParts turns an empty setting into an empty list and drops blank lines.
QStringList archiveFolders(const SettingsStore &settings)
{
    // One folder a line: a line feed is the one character no folder name has in practice.
    return settings.readString(kSetting).split(u'\n', Qt::SkipEmptyParts);
}

ArchiveFoldersDialog::ArchiveFoldersDialog(AppContext &ctx, ArchiveIndexer &indexer, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_indexer(indexer)
{
    setObjectName(QStringLiteral("ArchiveFoldersDialog"));
    setWindowTitle(ctx.text("arcFoldersTitle_30"));
    auto *layout = new QVBoxLayout(this);
    auto *where = new QGroupBox(ctx.text("arcWhere_30"), this);
    auto *whereLayout = new QVBoxLayout(where);
    m_local = new QRadioButton(ctx.text("arcThisComputer_40"), where);
    m_local->setObjectName(QStringLiteral("rbArchiveLocal"));
    m_shared = new QRadioButton(ctx.text("arcSharedServer_40"), where);
    m_shared->setObjectName(QStringLiteral("rbArchiveShared"));
    whereLayout->addWidget(m_local);
    whereLayout->addWidget(m_shared);
    auto *form = new QFormLayout;
    m_host = new QLineEdit(where);
    m_host->setObjectName(QStringLiteral("edArchiveHost"));
    m_port = new QSpinBox(where);
    m_port->setObjectName(QStringLiteral("sbArchivePort"));
    m_port->setRange(1, 65535);
    m_port->setValue(5432);
    m_database = new QLineEdit(where);
    m_database->setObjectName(QStringLiteral("edArchiveDatabase"));
    m_user = new QLineEdit(where);
    m_user->setObjectName(QStringLiteral("edArchiveUser"));
    form->addRow(ctx.text("arcHost_20"), m_host);
    form->addRow(ctx.text("arcPort_15"), m_port);
    form->addRow(ctx.text("arcDatabase_20"), m_database);
    form->addRow(ctx.text("arcUser_20"), m_user);
    whereLayout->addLayout(form);
    auto *useRow = new QHBoxLayout;
    m_state = new QLabel(where);
    m_state->setObjectName(QStringLiteral("lblArchiveState"));
    m_state->setWordWrap(true);
    m_state->setTextFormat(Qt::PlainText);
    m_use = new QPushButton(ctx.text("arcUse_20"), where);
    m_use->setObjectName(QStringLiteral("btnUseArchive"));
    useRow->addWidget(m_state, 1);
    useRow->addWidget(m_use);
    whereLayout->addLayout(useRow);
    layout->addWidget(where);
    // When the stored text names no server, "this computer" is checked, the fields keep their
    // defaults (port 5432) and m_sslMode stays "prefer".
    ArchiveLocation server;
    const bool shared = archiveServer(ctx.settings(), &server);
    (shared ? m_shared : m_local)->setChecked(true);
    if (shared) {
        m_host->setText(server.host);
        m_port->setValue(server.port);
        m_database->setText(server.database);
        m_user->setText(server.user);
        m_sslMode = server.sslMode;
    }
    // Both radio buttons sit in one group box, so they exclude each other and toggling m_shared
    // covers a change to either of them. Edits to the fields are stored only when Use is pressed.
    connect(m_shared, &QRadioButton::toggled, this, &ArchiveFoldersDialog::updateButtons);
    connect(m_use, &QPushButton::clicked, this, &ArchiveFoldersDialog::useArchive);
    connect(&m_indexer, &ArchiveIndexer::statusChanged, this, &ArchiveFoldersDialog::showState);
    // Reads the indexer's status once, so the label shows a state before the first statusChanged
    // arrives.
    showState(m_indexer.status());

    auto *intro = new QLabel(ctx.text("arcFoldersText_80"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *row = new QHBoxLayout;
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("lbFolders"));
    m_folders->addItems(archiveFolders(ctx.settings()));
    row->addWidget(m_folders, 1);
    auto *side = new QVBoxLayout;
    m_add = new QPushButton(ctx.text("arcAdd_15"), this);
    m_add->setObjectName(QStringLiteral("btnAddFolder"));
    m_remove = new QPushButton(ctx.text("arcRemove_15"), this);
    m_remove->setObjectName(QStringLiteral("btnRemoveFolder"));
    m_index = new QPushButton(ctx.text("arcIndexNow_20"), this);
    m_index->setObjectName(QStringLiteral("btnIndexNow"));
    m_cancel = new QPushButton(ctx.text("arcCancel_15"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelIndexing"));
    for (QPushButton *b : {m_add, m_remove, m_index, m_cancel})
        side->addWidget(b);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbIndexing"));
    // A range of 0..1 at value 0 draws an empty bar; indexNow switches the range to 0..0, which
    // draws a busy bar.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    // Shown from the first scan on; its place is kept so that the dialog does not jump.
    QSizePolicy keepPlace = m_progress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepPlace);
    m_progress->hide();
    layout->addWidget(m_progress);
    m_current = new QLabel(this);
    m_current->setTextFormat(Qt::PlainText);
    m_current->setMinimumWidth(100);
    layout->addWidget(m_current);
    m_report = new QLabel(this);
    m_report->setObjectName(QStringLiteral("lblIndexReport"));
    m_report->setWordWrap(true);
    layout->addWidget(m_report);
    m_skippedCaption = new QLabel(ctx.text("arcSkipped_40"), this);
    layout->addWidget(m_skippedCaption);
    m_skipped = new QListWidget(this);
    m_skipped->setObjectName(QStringLiteral("lbSkipped"));
    layout->addWidget(m_skipped, 1);
    m_skippedCaption->hide();
    m_skipped->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);

    // The chooser opens at the selected folder. If the user cancels it, it returns an empty string
    // and nothing is added.
    connect(m_add, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, m_ctx.text("arcChooseFolder_30"),
                                                                 m_folders->currentItem() ? m_folders->currentItem()->text() : QString());
        if (!folder.isEmpty())
            addFolder(folder);
    });
    connect(m_remove, &QPushButton::clicked, this, &ArchiveFoldersDialog::removeSelected);
    connect(m_index, &QPushButton::clicked, this, &ArchiveFoldersDialog::indexNow);
    connect(m_cancel, &QPushButton::clicked, this, &ArchiveFoldersDialog::cancelIndexing);
    connect(m_folders, &QListWidget::currentRowChanged, this, &ArchiveFoldersDialog::updateButtons);
    // Signals for any job other than m_job are dropped. A total of 0 would give a range of 0..0,
    // which draws a busy bar, so the range is at least 0..1. The path is elided in the middle to
    // the label's width, never below 100 pixels, so both its start and its end stay visible.
    connect(&m_indexer, &ArchiveIndexer::progress, this, [this](int job, int done, int total, const QString &path) {
        if (job != m_job)
            return;
        m_progress->setRange(0, std::max(1, total));
        m_progress->setValue(done);
        m_current->setText(fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle,
                                                    std::max(100, m_current->width())));
    });
    connect(&m_indexer, &ArchiveIndexer::finished, this, [this](int job, const IndexReport &report) {
        if (job == m_job)
            indexingFinished(report);
    });
    resize(620, 600);
    // Sets the initial enabled state; for example, with no stored folders Index now starts
    // disabled.
    updateButtons();
}

QStringList ArchiveFoldersDialog::folders() const
{
    QStringList out;
    for (int i = 0; i < m_folders->count(); ++i)
        out << m_folders->item(i)->text();
    return out;
}

void ArchiveFoldersDialog::addFolder(const QString &folder)
{
    // The path is made absolute and cleaned, so "C:/a/../b/" and "C:/b" give the same entry. The
    // comparison with the list is case-sensitive. A folder that is already listed is neither added
    // nor stored again, but it still becomes the selected row.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!folders().contains(clean)) {
        m_folders->addItem(clean);
        storeFolders();
    }
    m_folders->setCurrentRow(int(folders().indexOf(clean)));
    updateButtons();
}

void ArchiveFoldersDialog::removeSelected()
{
    // When no row is selected, takeItem(-1) returns null and deleting null does nothing; the list
    // is then stored unchanged.
    delete m_folders->takeItem(m_folders->currentRow());
    storeFolders();
    updateButtons();
}

void ArchiveFoldersDialog::storeFolders()
{
    // Joins with line feeds, the same separator archiveFolders splits on.
    m_ctx.settings().writeString(kSetting, folders().join(u'\n'));
}

void ArchiveFoldersDialog::updateButtons()
{
    // While a scan runs, the folder list and its buttons are disabled, so the list cannot change
    // under the running job. The server fields follow only the radio choice.
    const bool busy = isIndexing();
    m_add->setEnabled(!busy);
    m_remove->setEnabled(!busy && m_folders->currentRow() >= 0);
    m_index->setEnabled(!busy && m_folders->count() > 0);
    m_cancel->setEnabled(busy);
    m_folders->setEnabled(!busy);
    for (QWidget *w : std::initializer_list<QWidget *>{m_host, m_port, m_database, m_user})
        w->setEnabled(m_shared->isChecked());
}

bool ArchiveFoldersDialog::useArchive()
{
    QString text;
    if (m_shared->isChecked()) {
        // Host, database and user must be non-blank; the port needs no check because the spin box
        // keeps it within 1..65535.
        if (m_host->text().trimmed().isEmpty() || m_database->text().trimmed().isEmpty() || m_user->text().trimmed().isEmpty()) {
            m_state->setText(m_ctx.text("arcServerIncomplete_60"));
            return false;
        }
        ArchiveLocation l;
        l.engine = ArchiveLocation::Engine::PostgreSQL;
        l.host = m_host->text().trimmed();
        l.port = m_port->value();
        l.database = m_database->text().trimmed();
        l.user = m_user->text().trimmed();
        // There is no field for the SSL mode, so the value read from the setting (or "prefer") is
        // passed through unchanged.
        l.sslMode = m_sslMode;
        text = l.text();
    }
    // For this computer the text stays empty, which archiveServer then reads as "no server".
    // archiveChosen is emitted even when the text is unchanged.
    m_ctx.settings().writeString(kServerSetting, text);
    emit archiveChosen();
    return true;
}

void ArchiveFoldersDialog::showState(const ArchiveStatus &status)
{
    // The label text is built from the status together with the location text of the indexer's
    // current target.
    m_state->setText(archiveStateText(m_ctx, status, m_indexer.target().location.text()));
}

QString ArchiveFoldersDialog::stateText() const
{
    return m_state->text();
}

void ArchiveFoldersDialog::indexNow()
{
    // A second press while a scan is busy, or an empty folder list, starts nothing.
    if (isIndexing() || m_folders->count() == 0)
        return;
    m_report->clear();
    m_skipped->clear();
    m_skipped->hide();
    m_skippedCaption->hide();
    m_progress->setRange(0, 0); // busy until the first file is counted
    m_progress->show();
    m_current->setText(m_ctx.text("arcIndexing_30"));
    // isIndexing treats any nonzero m_job as busy, so the number returned here switches the dialog
    // into its busy state.
    m_job = m_indexer.indexFolders(folders());
    updateButtons();
}

void ArchiveFoldersDialog::cancelIndexing()
{
    // Only asks the indexer to stop. The busy state ends later, when the finished signal for this
    // job reaches indexingFinished.
    if (isIndexing())
        m_indexer.cancel(m_job);
}

void ArchiveFoldersDialog::indexingFinished(const IndexReport &report)
{
    // Cleared first so that the updateButtons call at the end sees the dialog as idle.
    m_job = 0;
    m_progress->setRange(0, 1);
    // A finished scan shows a full bar; a cancelled one shows an empty bar.
    m_progress->setValue(report.cancelled ? 0 : 1);
    m_current->clear();
    // The four placeholders are filled in order with the indexed, unchanged and removed counts and
    // the number of skipped files.
    QString text = m_ctx.text("arcIndexReport_80")
                       .arg(report.indexed)
                       .arg(report.unchanged)
                       .arg(report.removed)
                       .arg(report.skipped.size());
    if (report.cancelled)
        text = m_ctx.text("arcCancelled_30") + u' ' + text;
    if (!report.problem.isEmpty())
        text += u'\n' + m_ctx.text("arcIndexProblem_50") + u' ' + report.problem;
    m_report->setText(text);
    for (const SkippedFile &s : report.skipped) {
        // simplified() turns the problem text's line breaks into single spaces so each entry fits
        // on one line. The tooltip keeps the full text, and Qt::UserRole keeps the path with its
        // original separators for users of skippedList.
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(s.path) + QStringLiteral(" \u2013 ") + s.problem.simplified(),
                                         m_skipped);
        item->setToolTip(s.problem);
        item->setData(Qt::UserRole, s.path);
    }
    // The skipped list and its caption appear only when at least one file was skipped.
    m_skipped->setVisible(!report.skipped.isEmpty());
    m_skippedCaption->setVisible(!report.skipped.isEmpty());
    updateButtons();
}

QString ArchiveFoldersDialog::reportText() const
{
    return m_report->text();
}

} // namespace dv
