#pragma once
// One writer at a time for a file that several running programs may change (a document, the name
// lists, the settings): a lock file ".NAME.lock" beside it, held while the file is read, changed
// and written back. A lock left by a program that stopped is taken over (QLockFile knows the
// holder's process). Readers take no lock: every writer replaces the file in one step, so a
// reader sees a whole version, old or new.
#include <QLockFile>
#include <QString>

#include <memory>

namespace dv {

class WriterLock
{
public:
    // Waits up to waitMs for another writer to finish.
    explicit WriterLock(const QString &filePath, int waitMs = 5000);
    ~WriterLock();
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    bool locked() const { return m_locked; }
    // Another writer held the file for the whole wait. (Not locked for another reason, e.g. a
    // folder without write access: the write itself then fails and says why.)
    bool heldElsewhere() const { return m_heldElsewhere; }
    // Who holds it: "dorvane, process 4711"; empty when unknown.
    QString holder() const { return m_holder; }

    static QString lockPathFor(const QString &filePath);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
    bool m_heldElsewhere = false;
    QString m_holder;
};

} // namespace dv
