#pragma once
// Hands a file the program has written (a PDF, a workbook) to the desktop's program for it. When
// no program takes it, the user is told where the file was written and may open its folder
// instead, so a missing viewer never leaves the command without a visible outcome.
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace dv {

class AppContext;

using UrlOpener = std::function<bool(const QUrl &)>;

// Opens path with opener; on failure says where it is ("msgFileWrittenNoViewer_35") and, when
// the user agrees, opens its folder. Returns whether the file itself was opened.
bool openWrittenFile(QWidget *parent, const AppContext &ctx, const QString &path, const UrlOpener &opener);

} // namespace dv
