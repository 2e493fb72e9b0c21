#include "Application.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PrinterCheck.h"
#include "QtTranslations.h"
#include "Screenshots.h"
#include "WaitForm.h"
#include "core/app/AppContext.h"
#include "gui/link/InstrumentLink.h"
#include "gui/link/ServiceModes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

namespace dv {

int runApplication(int argc, char **argv)
{
    // --version answers before the application connects to a display, so it works anywhere.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("dorvane %s\n", DV_VERSION);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(DV_VERSION));
    QApplication::setApplicationName(QStringLiteral("dorvane"));
    QApplication::setOrganizationName(QStringLiteral("dorvane"));
    // No application display name: the platform would append it to every window's title, after
    // the main window's own product name and after each dialog's caption.

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(EditionProfile::ProductName));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption settingsOpt(QStringLiteral("settings"),
                                   QStringLiteral("Keep the settings in FILE instead of the user's own."),
                                   QStringLiteral("FILE"));
    QCommandLineOption shotsOpt(QStringLiteral("screenshots"),
                                QStringLiteral("Save PNG pictures of the main window and the dialogs into DIR, then quit."),
                                QStringLiteral("DIR"));
    QCommandLineOption portOpt(QStringLiteral("port"),
                               QStringLiteral("Offer DEVICE in the port list and select it (an adapter the system does not list, or a simulator's pseudo-terminal)."),
                               QStringLiteral("DEVICE"));
    parser.addOption(portOpt);
    parser.addOption(settingsOpt);
    parser.addOption(shotsOpt);
    parser.addPositionalArgument(QStringLiteral("document"), QStringLiteral("A document to open."), QStringLiteral("[document]"));
    parser.process(app);

    AppContext ctx(AppPaths::forApplication(QString::fromLatin1(EditionProfile::MainIniName)),
                   std::make_unique<SettingsStore>(QString::fromLatin1(EditionProfile::ProductName),
                                                   parser.value(settingsOpt)));
    ctx.resolveLanguage();
    installQtTranslations(ctx, &app);
    if (!ctx.texts().languageFileExists()) {
        // Without a language file no text could be shown; this one message is fixed.
        informUser(nullptr, QStringLiteral("Language Error !"));
        return 1;
    }
    if (!checkPrinters(availablePrinters()))
        return 1;

    MainWindow window(ctx);
    window.showMaximized();
    if (parser.isSet(portOpt))
        window.instrumentCommands().link().addDevice(parser.value(portOpt));
    auto *wait = new WaitForm(ctx, &window);
    const bool screenshots = parser.isSet(shotsOpt);
    if (!screenshots)
        wait->showFor(3000);

    QStringList args = parser.positionalArguments();
    // The link's "debug" and the service words are switches, not documents.
    args.removeIf([](const QString &a) { return a == u"debug" || ServiceModes::isServiceWord(a); });
    if (!args.isEmpty() && !args.first().isEmpty()) {
        const QString path = args.first();
        QTimer::singleShot(0, &window, [&window, path] { window.documentController().openDocument(path); });
    }
    if (screenshots) {
        // Without a window manager nothing maximises the window; give it the screen.
        if (QScreen *screen = window.screen())
            window.setGeometry(screen->availableGeometry());
        const QString dir = parser.value(shotsOpt);
        QTimer::singleShot(300, &window, [&window, dir] {
            saveScreenshots(window, dir);
            QApplication::exit(0);
        });
    }
    return QApplication::exec();
}

} // namespace dv
