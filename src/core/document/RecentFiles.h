#pragma once
// The recently used documents. The most recent path is the last entry; the list may hold
// duplicates and grows during a run; only the last four are shown and stored ("File_1" is the
// most recent).
#include <QStringList>

namespace dv {

class SettingsStore;

class RecentFiles
{
public:
    static constexpr int kShown = 4;

    // Appends the path unless it is the most recent entry already.
    void add(const QString &path);
    // k-th most recent (1..4); empty when there is none.
    QString mostRecent(int k) const;
    int shownCount() const { return int(qMin<qsizetype>(m_paths.size(), kShown)); }
    const QStringList &all() const { return m_paths; }

    void load(const SettingsStore &settings);
    void save(SettingsStore &settings) const;

    // The menu's short form: the tail of the path from the backslash (or slash) that makes it
    // longer than 15 characters, after "..."; a short path whole.
    static QString shortened(const QString &path);

private:
    QStringList m_paths;
};

} // namespace dv
