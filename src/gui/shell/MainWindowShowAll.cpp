// Config, Show All Functions: the commands this edition hides at start-up are built whole; the
// switch (setting "ShowAllFunctions", off by default) lets a user reach them. The "_AN" item
// family and the general toolbar stay hidden either way: they add items this edition's documents
// do not offer.
#include "MainWindow.h"

#include "MainMenu.h"
#include "core/app/AppContext.h"
#include "core/instrument/InstrumentTable.h"

namespace dv {
namespace {
const char *const kRevealed[] = {
    "mmFilePrintPROreporttoPDF",
    "mmFileSepShowTable", "mmFileShowTable",
    "mmFileSepDrawGraph", "mmFileDrawGraph",
    "mmFileSepPVAnalyse", "mmFilePVAnalyse",
    "mmInstrPVModuls",
    "mmConfigSepOptions", "mmConfigOptions",
    "mmConfigSepToolbars", "mmConfigToolbars",
    "tbnTableGr", "tbnGraph", "tbnPVAnalyse",
};
} // namespace

QStringList MainWindow::showAllFunctionsEntries()
{
    QStringList names;
    for (const char *n : kRevealed)
        names << QString::fromLatin1(n);
    return names;
}

void MainWindow::connectShowAllFunctions()
{
    QAction *a = action(QStringLiteral("mmConfigShowAll"));
    a->setCheckable(true);
    a->setChecked(m_ctx.settings().readBool(QStringLiteral("ShowAllFunctions"), false));
    applyShowAllFunctions(a->isChecked());
    connect(a, &QAction::toggled, this, [this](bool on) {
        m_ctx.settings().writeBool(QStringLiteral("ShowAllFunctions"), on);
        applyShowAllFunctions(on);
    });
}

void MainWindow::applyShowAllFunctions(bool on)
{
    for (const char *n : kRevealed) {
        const QString name = QString::fromLatin1(n);
        bool shown = on || entryShownInEdition(name);
        if (name == u"mmConfigOptions" || name == u"mmConfigSepOptions")
            shown = shown || m_ctx.switches().optionsSwitch();
        action(name)->setVisible(shown);
    }
    // The models this edition does not list come with their commands (a KT 1470 for PV Moduls).
    for (const InstrumentModel &m : instrumentModels())
        action(QString::fromLatin1(m.key))->setVisible(on || m.shownInEdition);
    placeToolBars();
}

} // namespace dv
