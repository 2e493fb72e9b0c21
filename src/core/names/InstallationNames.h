#pragma once
// The connection and location names the German report prints on its third page: connections in
// rows 1 to 22, locations in rows 1 to 25. Kept in the settings key as "Connect_0" to
// "Connect_21" and "Location_0" to "Location_24" (0-based rows); the defaults of rows 1 to 19
// come from the language file ("Connect_1", "Location_1", ...).
#include <QString>
#include <QStringList>

namespace dv {

class AppContext;

class InstallationNames
{
public:
    static constexpr int ConnectionRows = 22;
    static constexpr int LocationRows = 25;
    static constexpr int DefaultRows = 19;

    explicit InstallationNames(AppContext &ctx);

    // Rows 1 to 19 from the language file; rows 20 to 25 are not touched.
    void loadDefaults();
    // Takes every stored value that exists. False (and nothing changed) when the settings hold no
    // installation names yet ("Connect_1" is missing).
    bool loadStored();
    // Empties every row, then the stored names or, when none are stored, the defaults: what a
    // fresh start shows.
    void reload();
    void save();

    // row0 is the 0-based row; rows outside the column give an empty text and ignore a set.
    QString connection(int row0) const;
    QString location(int row0) const;
    void setConnection(int row0, const QString &name);
    void setLocation(int row0, const QString &name);

private:
    AppContext &m_ctx;
    QStringList m_connections;
    QStringList m_locations;
};

} // namespace dv
