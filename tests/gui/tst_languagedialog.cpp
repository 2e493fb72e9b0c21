// The language dialog as a user meets it, offscreen.
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "core/app/AppContext.h"
#include "gui/i18n/LanguageDialog.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace dv;

namespace {
using dvtest::makeContext;

// Accepts the next modal dialog after choosing the radio entry at index.
void chooseInNextDialog(LanguageDialog *dlg, int index, bool accept)
{
    // A zero-delay single shot runs on the next pass of the event loop. Inside chooseLanguage()
    // that pass belongs to the dialog's own loop, so this must be called before chooseLanguage().
    // Using dlg as the context object drops the lambda if the dialog is destroyed first.
    QTimer::singleShot(0, dlg, [dlg, index, accept] {
        // at() asserts when index is past the number of radio buttons, so callers must stay within
        // the offered languages.
        dlg->findChildren<QRadioButton *>().at(index)->click();
        // Rejecting after a click checks that a cancelled choice is thrown away even though a
        // radio button changed.
        accept ? dlg->accept() : dlg->reject();
    });
}
} // namespace

class TestLanguageDialog : public QObject
{
    Q_OBJECT
    QStringList m_messages;
private slots:
    // init() runs before every slot. The handler records each message text and answers Ok, so no
    // box ever waits for a user.
    void init()
    {
        m_messages.clear();
        setMessageHandler([this](const MessageRequest &r) {
            m_messages << r.text;
            return QMessageBox::Ok;
        });
    }

    void listsBothLanguagesInGermanOnFirstStart()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf);
        MainWindow w(*ctx);
        LanguageDialog *dlg = w.languageDialog();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Sprache"));
        const auto radios = dlg->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 2);
        QCOMPARE(radios.at(0)->text(), QStringLiteral("English"));
        QCOMPARE(radios.at(1)->text(), QStringLiteral("Deutsch"));
        // Index 1 is German, matching the German title. A first start selects it without any
        // stored choice.
        QCOMPARE(dlg->selectedIndex(), 1);
        // No caption anywhere is a missing text.
        for (QAction *a : w.menuBar()->findChildren<QAction *>())
            QVERIFY2(!a->text().contains(QStringLiteral("**")), qPrintable(a->objectName()));
    }

    void changeTakesEffectAtNextStartOnly()
    {
        dvtest::ProgramFolder pf;
        {
            auto ctx = makeContext(pf);
            MainWindow w(*ctx);
            // Picking the language already in use raises no message, so only a real change is
            // reported.
            chooseInNextDialog(w.languageDialog(), 1, true); // the same language again
            w.chooseLanguage();
            QVERIFY(m_messages.isEmpty());

            chooseInNextDialog(w.languageDialog(), 0, false); // cancelled
            w.chooseLanguage();
            QVERIFY(m_messages.isEmpty());

            chooseInNextDialog(w.languageDialog(), 0, true);
            w.chooseLanguage();
            // Only a confirmed change to English produces exactly one message, the
            // change-at-next-start notice.
            QCOMPARE(m_messages, QStringList{ctx->text("msgChangeLanguage_70")});
            QVERIFY(m_messages.first().contains(QStringLiteral("nächsten Start")));
            QCOMPARE(ctx->text("btnCancel_8"), QStringLiteral("Abbrechen")); // still German
            // The choice is stored at once in chosenSection, while the texts of this context
            // remain German.
            QCOMPARE(ctx->language().chosenSection, QStringLiteral("ENGLISH"));
        }
        // A new context over the same program folder stands in for the next start. It reads the
        // stored choice, so the texts now come out in English.
        auto next = makeContext(pf);
        QCOMPARE(next->language().section, QStringLiteral("ENGLISH"));
        QCOMPARE(next->text("btnCancel_8"), QStringLiteral("Cancel"));
    }

    void undescribedLanguageOffersEnglishOnly()
    {
        dvtest::ProgramFolder pf;
        {
            SettingsStore s(QStringLiteral("P"), pf.settingsFile());
            // The store is written and then closed by leaving the block, before the context reads
            // the same settings file.
            s.writeString(QStringLiteral("Language"), QStringLiteral("KLINGON"));
        }
        auto ctx = makeContext(pf);
        MainWindow w(*ctx);
        LanguageDialog *dlg = w.languageDialog();
        // An unknown language in the settings raises exactly one error message. Only English is
        // then offered, with its caption read from the language file.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first(), ctx->text("msgLangError_30"));
        const auto radios = dlg->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 1);
        QCOMPARE(radios.first()->text(), ctx->text("rgLangEn_15"));
        QVERIFY(!radios.first()->text().contains(QStringLiteral("**")));
    }
};

QTEST_MAIN(TestLanguageDialog)
#include "tst_languagedialog.moc"
