#pragma once
// File operations of a save that leave either the old or the new state on disk, whenever the
// program stops: a file is written beside its target under a temporary name and then put in its
// place in one step; a file gets a second name by a hard link (a copy where links are not
// possible), so that it is never missing while it changes names.
#include <QByteArray>
#include <QString>

#include <functional>

namespace dv {

enum class AtomicWrite { Written, Failed, Interrupted };

// Writes bytes to path through a temporary file ".NAME.saving-XXXXXX" in the same folder.
// beforeReplace (if given) runs when the temporary file is complete; returning false leaves it
// there as a stopped program would (Interrupted). On failure the old file is untouched.
AtomicWrite writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                                const std::function<bool()> &beforeReplace = {});

// Removes the temporary files writeFileAtomically left for path when a program stopped.
void removeStaleTemporaries(const QString &path);

// Gives the file at from the further name to (which must not exist).
bool linkOrCopy(const QString &from, const QString &to);

} // namespace dv
