/*
 * Keeps the used paths in order of use and maps the last four to the settings keys File_1 to
 * File_4 and to a short menu form.
 */
#include "RecentFiles.h"

#include "core/settings/SettingsStore.h"

namespace dv {

void RecentFiles::add(const QString &path)
{
    // Only the last entry is compared, so a path used earlier stays and can appear twice.
    if (m_paths.isEmpty() || m_paths.last() != path)
        m_paths.append(path);
}

QString RecentFiles::mostRecent(int k) const
{
    if (k < 1 || k > shownCount())
        return {};
    return m_paths.at(m_paths.size() - k);
}

void RecentFiles::load(const SettingsStore &settings)
{
    if (!settings.exists())
        return;
    // File_4 is appended first, so File_1 ends last and counts as the most recent.
    for (int k = kShown; k >= 1; --k) {
        const QString v = settings.readString(QStringLiteral("File_%1").arg(k));
        if (!v.isEmpty())
            m_paths.append(v);
    }
}

void RecentFiles::save(SettingsStore &settings) const
{
    // An empty list writes nothing; otherwise all four keys are written, and a key past the stored
    // paths gets an empty string.
    if (m_paths.isEmpty())
        return;
    for (int k = 1; k <= kShown; ++k)
        settings.writeString(QStringLiteral("File_%1").arg(k), mostRecent(k));
}

QString RecentFiles::shortened(const QString &path)
{
    QString taken;
    // Example: C:\Data\Projects\House.TSR grows from the end to \Projects\House.TSR, which is 19
    // characters, so "...\Projects\House.TSR" is returned.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        taken.prepend(c);
        // Both separators count, so Linux paths shorten the same way as Windows ones.
        if ((c == u'\\' || c == u'/') && taken.size() > 15)
            return QStringLiteral("...") + taken;
    }
    return taken;
}

} // namespace dv
