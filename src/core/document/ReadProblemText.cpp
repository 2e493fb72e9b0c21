/*
 * Turns a reader or package-import result into the message the user sees. The problem picks a
 * language key, looked up through text. The file name, not the full path, fills the first
 * placeholder. The line number, the system's reason or the offending entry fills the second.
 * Problems without a case of their own fall out of the switch to the last key.
 */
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
        // One arg call fills %1 with the file name and %2 with the system's reason.
        return text("msgDocCannotRead_35").arg(name, result.systemError);
    case ReadProblem::NotANumber:
        return text("msgDocNotANumber_35").arg(name).arg(result.line);
    // EndedEarly, and any value the switch does not list, take the message after the switch.
    case ReadProblem::EndedEarly:
        break;
    }
    return text("msgDocEndedEarly_35").arg(name);
}

QString packageProblemMessage(const PackageImportResult &result, const QString &packagePath,
                              const std::function<QString(const char *)> &text)
{
    const QString name = QFileInfo(packagePath).fileName();
    switch (result.problem) {
    case PackageImportResult::None:
    // Declined gives no message, because the user chose to keep the existing file.
    case PackageImportResult::Declined:
        return {};
    case PackageImportResult::FileNotExist:
        // Only this message goes without the package's name.
        return text("msgFileNotExist_35");
    case PackageImportResult::NoDocument:
        return text("msgPackageNoDocument_35").arg(name);
    case PackageImportResult::SeveralDocuments:
        return text("msgPackageSeveral_35").arg(name, result.detail);
    case PackageImportResult::NotAnArchive:
        return text("msgPackageDamaged_35").arg(name, result.detail);
    case PackageImportResult::UnsafeEntry:
        return text("msgPackageUnsafe_35").arg(name, result.detail);
    case PackageImportResult::BadName:
        return text("msgPackageBadName_35").arg(name, result.detail);
    case PackageImportResult::NameTooLong:
        return text("msgPackageNameTooLong_35").arg(name, result.detail);
    case PackageImportResult::Encrypted:
        return text("msgPackageEncrypted_35").arg(name, result.detail);
    case PackageImportResult::Unsupported:
        return text("msgPackageMethod_35").arg(name, result.detail);
    case PackageImportResult::ExpandsTooMuch:
        return text("msgPackageExpands_35").arg(name, result.detail);
    case PackageImportResult::TooLarge:
        return text("msgPackageLimits_35").arg(name, result.detail);
    case PackageImportResult::NoSpace:
        return text("msgPackageTooLarge_35").arg(name, result.detail);
    case PackageImportResult::Damaged:
        return text("msgPackageCrc_35").arg(name, result.detail);
    case PackageImportResult::SizeMismatch:
        return text("msgPackageSize_35").arg(name, result.detail);
    // ExtractError, and any value the switch does not list, take the extract message after the
    // switch.
    case PackageImportResult::ExtractError:
        break;
    }
    return text("msgPackageExtract_35").arg(name, result.detail);
}

} // namespace dv
