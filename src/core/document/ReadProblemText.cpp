#include "ReadProblemText.h"

#include <QFileInfo>

namespace dv {

QString readProblemMessage(const ReadResult &result, const QString &path,
                           const std::function<QString(const char *)> &text)
{
    const QString name = QFileInfo(path).fileName();
    switch (result.problem) {
    case ReadProblem::None:
        return {};
    case ReadProblem::CannotOpen:
        return text("msgDocCannotRead_35").arg(name, result.systemError);
    case ReadProblem::NotANumber:
        return text("msgDocNotANumber_35").arg(name).arg(result.line);
    case ReadProblem::EndedEarly:
        break;
    }
    return text("msgDocEndedEarly_35").arg(name);
}

} // namespace dv
