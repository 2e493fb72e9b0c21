#pragma once
// For window tests: a program context on a throw-away program folder and settings file, and a
// recorder that answers message boxes instead of a user.
#include "TestSupport.h"
#include "core/app/AppContext.h"
#include "gui/shell/MessageBoxes.h"

#include <QMessageBox>
#include <QStringList>
#include <memory>

namespace dvtest {

inline std::unique_ptr<dv::AppContext> makeContext(const ProgramFolder &pf)
{
    auto ctx = std::make_unique<dv::AppContext>(
        dv::AppPaths(pf.path(), QStringLiteral("DOR_PC-Win_NV_300_Main.ini")),
        std::make_unique<dv::SettingsStore>(QStringLiteral("P"), pf.settingsFile()));
    ctx->resolveLanguage();
    return ctx;
}

// Records every message box and answers from a queue (default: Yes for questions, OK otherwise).
class MessageRecorder
{
public:
    MessageRecorder()
    {
        dv::setMessageHandler([this](const dv::MessageRequest &r) {
            texts << r.text;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~MessageRecorder() { dv::setMessageHandler(nullptr); }
    QStringList texts;
    QList<QMessageBox::StandardButton> answers;
};

} // namespace dvtest
