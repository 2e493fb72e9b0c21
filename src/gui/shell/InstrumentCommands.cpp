// The instrument commands: the model menu, the link and the port, Instrument, DownLoad (the
// results stored in the instrument become a new document window: the download writes the exchange
// file "#DownLoad<n>#" into "Results", keeps a copy in the downloads archive first, so that nothing
// that arrived is ever lost, and reads the file back), Send Structure, Instrument data and PV
// Moduls.
#include "InstrumentCommands.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "core/app/AppContext.h"
#include "core/document/DocumentReader.h"
#include "core/document/ReadProblemText.h"
#include "core/download/Download.h"
#include "core/download/DownloadArchive.h"
#include "core/instrument/InstrumentTable.h"
#include "core/upload/StructureUpload.h"
#include "gui/link/ComPortDialog.h"
#include "gui/link/GuiLinkObserver.h"
#include "gui/link/InstrumentDataDialog.h"
#include "gui/link/InstrumentLink.h"
#include "gui/link/ServiceModes.h"
#include "gui/pv/PvModulesDialog.h"
#include "gui/structure/DocumentFiles.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <memory>

namespace dv {

// Parented to the main window, so Qt deletes it together with the main window.
InstrumentCommands::InstrumentCommands(AppContext &ctx, MainWindow &main) : QObject(&main), m_ctx(ctx), m_main(main)
{
    // The serial line with its buffers, the stored port and baud rate.
    m_link = std::make_unique<InstrumentLink>(m_ctx, &m_main);
    // The link reads the checked model through checkedModelKey and sets one through chooseModel.
    // The variant the link passes is ignored, because chooseModel takes the variant from the model
    // table.
    m_link->setModelMenu([this] { return checkedModelKey(); }, [this](const QString &key, ProtocolVariant) { chooseModel(key); });
    m_link->loadSettings();
    // Every transfer notification emits stateChanged, so the commands' states follow the link.
    m_link->observer().transferSink = [this](bool) { emit stateChanged(); };
}

InstrumentCommands::~InstrumentCommands()
{
    // The dialogs work on the link; they go before it, and nothing is refreshed from here on.
    m_link->observer().transferSink = nullptr;
    disconnect(this, nullptr, nullptr, nullptr);
    // Deleted here in the body because m_link, a member, is only destroyed after the body ends.
    // Left to their Qt parent, the main window, the dialogs would outlive the link they work on.
    delete m_comPortDialog;
    delete m_instrumentDataDialog;
    delete m_pvModulesDialog;
}

QList<QAction *> InstrumentCommands::buildModelMenu(QMenu *models)
{
    QList<QAction *> entries;
    m_modelGroup = new QActionGroup(this);
    m_modelGroup->setExclusive(true);
    for (const InstrumentModel &m : instrumentModels()) {
        const QString key = QString::fromLatin1(m.key);
        // Only Auto Find takes a translated caption; every other entry shows the table's caption
        // as it is.
        const QString caption = key == u"AutoFind" ? m_ctx.text("mmInstrModelAutoFind_15")
                                                   : QString::fromLatin1(m.caption);
        QAction *a = models->addAction(caption);
        a->setObjectName(key);
        a->setCheckable(true);
        // Entries hidden in this edition stay in the exclusive group, so a stored setting or
        // chooseModel can still check them.
        a->setVisible(m.shownInEdition);
        a->setData(QString::fromLatin1(m.caption));
        m_modelGroup->addAction(a);
        entries.append(a);
        connect(a, &QAction::triggered, this, [this, key] { chooseModel(key); });
    }
    // Auto Find is checked only after all entries exist. Without an "AutoFind" row nothing is
    // checked, and checkedModelKey returns an empty string.
    for (QAction *a : std::as_const(entries))
        if (a->objectName() == u"AutoFind")
            a->setChecked(true);
    return entries;
}

QString InstrumentCommands::checkedModelKey() const
{
    QAction *a = m_modelGroup->checkedAction();
    return a ? a->objectName() : QString();
}

void InstrumentCommands::chooseModel(const QString &key)
{
    const InstrumentModel *m = modelByKey(key);
    QAction *a = m_main.action(key);
    // A key with no model or no action changes nothing and emits no signal.
    if (!m || !a)
        return;
    a->setChecked(true);
    // This must follow setChecked, because saveModelSetting reads the model back from the checked
    // entry.
    saveModelSetting();
    m_protocolVariant = m->protocolVariant;
    emit stateChanged();
}

void InstrumentCommands::saveModelSetting()
{
    // The model's registry name is stored, not its key; loadModelSetting maps it back with
    // modelByRegistry.
    if (const InstrumentModel *m = modelByKey(checkedModelKey()))
        m_ctx.settings().writeString(QStringLiteral("InstrModel"), QString::fromLatin1(m->registry));
}

void InstrumentCommands::loadModelSetting()
{
    const SettingsStore &s = m_ctx.settings();
    // A missing or unknown setting checks Auto Find and leaves m_protocolVariant as it was.
    if (!s.contains(QStringLiteral("InstrModel"))) {
        m_main.action(QStringLiteral("AutoFind"))->setChecked(true);
        return;
    }
    const InstrumentModel *m = modelByRegistry(s.readString(QStringLiteral("InstrModel")));
    if (!m) {
        m_main.action(QStringLiteral("AutoFind"))->setChecked(true);
        return;
    }
    m_main.action(QString::fromLatin1(m->key))->setChecked(true);
    m_protocolVariant = m->protocolVariant;
}

void InstrumentCommands::setPortOpen(bool open)
{
    m_portOpen = open;
    emit stateChanged();
}

bool InstrumentCommands::transferRunning() const
{
    return m_link->session().transferRunning();
}

void InstrumentCommands::connectCommands()
{
    // Connects the action with the given object name to the slot. Menu and toolbar entries share
    // handlers; for example, both mmInstrDownLoad and tbnDownLoad start a download.
    auto on = [this](const char *name, auto slot) {
        connect(m_main.action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mmInstrDownLoad", [this] { downloadResults(); });
    on("tbnDownLoad", [this] { downloadResults(); });
    on("mmInstrSendStruct", [this] { sendStructure(); });
    on("tbnSend", [this] { sendStructure(); });
    on("mmInstrInstrData", [this] { instrumentDataDialog()->exec(); });
    on("mmInstrPVModuls", [this] { pvModulesDialog()->exec(); });
    on("mmConfigPort", [this] { comPortDialog()->exec(); });
}

ComPortDialog *InstrumentCommands::comPortDialog()
{
    // Made on first use and then kept; the other two dialogs follow the same lazy pattern.
    if (!m_comPortDialog)
        m_comPortDialog = new ComPortDialog(*m_link, &m_main);
    return m_comPortDialog;
}

PvModulesDialog *InstrumentCommands::pvModulesDialog()
{
    if (!m_pvModulesDialog)
        m_pvModulesDialog = new PvModulesDialog(m_ctx, *m_link, &m_main);
    return m_pvModulesDialog;
}

DocumentWindow *InstrumentCommands::downloadResults()
{
    LinkSession &session = m_link->session();
    // The guard holds the session for the whole download; when it reports not ok, nothing is
    // started and nullptr is returned.
    const TransferGuard guard(session);
    if (!guard.ok())
        return nullptr;
    emit stateChanged();
    m_main.action(QStringLiteral("tbnDownLoad"))->setEnabled(false);
    m_main.action(QStringLiteral("tbnSend"))->setEnabled(false);
    session.setTexts(&m_ctx.texts());

    DownloadContext ctx{session, [this](const char *key) { return m_ctx.text(key); }};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DownloadOutcome r = runDownload(ctx);
    QApplication::restoreOverrideCursor();
    if (!r.started) {
        // Queued, so the signal is handled after this function has returned and the guard has
        // released the session.
        QMetaObject::invokeMethod(this, &InstrumentCommands::stateChanged, Qt::QueuedConnection);
        return nullptr;
    }

    const QByteArray bytes = exchangeFileBytes(r);
    // The archive copy is written before the exchange file. keptAs stays empty when archiving
    // failed, and is then left out of every message.
    const SavedFile archived = archiveDownload(downloadArchiveFolder(m_ctx.paths()), bytes, QDateTime::currentDateTime(),
                                               r.modelKey, r.instrument[InstrumentData::SerialNumber]);
    const QString keptAs = archived.ok() ? QDir::toNativeSeparators(archived.path) : QString();
    if (archived.ok())
        m_main.indexInBackground(archived.path); // the download's history is the archive copy's
    // Counted before writing, so a failed write still uses up its number: the first download is
    // "DownLoad1", and after a failed second one the next is "DownLoad3".
    const int n = ++m_downloadCounter;
    const SavedFile exchange = writeExchangeFile(m_ctx.paths().writableFolder(QStringLiteral("Results")), n, bytes);
    if (!exchange.ok()) {
        QString text = m_ctx.text("msgWriteError_35");
        if (!keptAs.isEmpty())
            text += QStringLiteral("\n\n") + m_ctx.text("msgDownloadArchive_35") + u'\n' + keptAs;
        informUser(&m_main, text);
        emit stateChanged();
        return nullptr;
    }

    DocumentWindow *doc = m_main.documentController().makeDocumentWindow(QStringLiteral("DownLoad%1").arg(n));
    // The read is bracketed by the loading and reading calls, and documentLoaded comes only after
    // both are switched off.
    doc->setLoading(true);
    doc->beginReading();
    const ReadResult read = ReadDocument(bytes, doc->document(), documentReadOptions(m_ctx));
    doc->endReading();
    doc->setLoading(false);
    // The window lists the exchange file among its temporary result files and is marked as having
    // no file of its own.
    doc->temporaryResultFiles().append(exchange.path);
    doc->setHasFile(false);
    doc->documentLoaded();
    doc->parentWidget()->show();
    m_main.documentController().activate(doc);
    // The window stays open even when the read failed. The warning then names the exchange file
    // and, when there is one, the archive copy.
    if (!read.ok()) {
        QString text = readProblemMessage(read, exchange.path, [this](const char *key) { return m_ctx.text(key); });
        if (!keptAs.isEmpty())
            text += QStringLiteral("\n\n") + m_ctx.text("msgDownloadReadBack_35") + u'\n' + keptAs;
        warnUser(&m_main, text);
    } else if (doc->document().newFunctionFound) {
        informUser(&m_main, m_ctx.text("msgNewFunct_35"));
    }
    return doc;
}

UploadOutcome InstrumentCommands::sendStructure()
{
    DocumentWindow *doc = m_main.activeDocument();
    if (!doc)
        return {};
    // Held on the heap so that reset can release the session before the selection is refreshed and
    // stateChanged is emitted.
    auto guard = std::make_unique<TransferGuard>(m_link->session());
    if (!guard->ok())
        return {};
    emit stateChanged();
    UploadQuestions questions;
    // Yes and No map directly; any other answer, Cancel included, counts as Cancel.
    questions.ask = [this](const char *key, bool withCancel) {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel)
            buttons |= QMessageBox::Cancel;
        switch (showMessage(&m_main, {QMessageBox::Warning, m_ctx.text("mbcWarning_20"), m_ctx.text(key), buttons})) {
        case QMessageBox::Yes: return UploadQuestions::Yes;
        case QMessageBox::No: return UploadQuestions::No;
        default: return UploadQuestions::Cancel;
        }
    };
    const UploadOutcome outcome = uploadStructure(m_link->session(), doc->structure().tree, questions);
    guard.reset();
    // The items now carry the location numbers the instrument knows them by.
    doc->refreshSelection();
    emit stateChanged();
    return outcome;
}

InstrumentDataDialog *InstrumentCommands::instrumentDataDialog()
{
    if (!m_instrumentDataDialog) {
        // The program name is dropped, and the remaining command-line arguments choose the service
        // modes.
        QStringList args = QCoreApplication::arguments();
        if (!args.isEmpty())
            args.removeFirst();
        m_instrumentDataDialog = new InstrumentDataDialog(*m_link, ServiceModes::fromArguments(args),
                                                          [this] { emit stateChanged(); }, &m_main);
    }
    return m_instrumentDataDialog;
}

} // namespace dv
