/*
 * Holds two fixed-length name columns in memory, 22 connection rows and 25 location rows, and
 * moves them between the settings store and the language texts through the context. reload() sets
 * both columns to empty rows, then takes the stored names, and uses the language defaults only
 * when the settings hold none. save() writes every row back. Callers use 0-based rows: a read
 * outside a column gives an empty text and a set there is dropped.
 */
#include "InstallationNames.h"

#include "core/app/AppContext.h"

namespace dv {
namespace {
QString connectionValue(int row0) { return QStringLiteral("Connect_") + QString::number(row0); }
QString locationValue(int row0) { return QStringLiteral("Location_") + QString::number(row0); }
} // namespace

InstallationNames::InstallationNames(AppContext &ctx)
    : m_ctx(ctx), m_connections(ConnectionRows), m_locations(LocationRows)
{
}

void InstallationNames::loadDefaults()
{
    // Language keys count rows from 1, the stored values from 0.
    for (int n = 1; n <= DefaultRows; ++n) {
        m_connections[n - 1] = m_ctx.text(QStringLiteral("Connect_") + QString::number(n));
        m_locations[n - 1] = m_ctx.text(QStringLiteral("Location_") + QString::number(n));
    }
}

bool InstallationNames::loadStored()
{
    const SettingsStore &s = m_ctx.settings();
    // Stored names count as present only when the key of row 1 ("Connect_1") exists; a store that
    // holds only "Connect_0" falls back to the defaults.
    if (!s.contains(connectionValue(1)))
        return false;
    for (int r = 0; r < ConnectionRows; ++r)
        if (s.contains(connectionValue(r)))
            m_connections[r] = s.readString(connectionValue(r));
    for (int r = 0; r < LocationRows; ++r)
        if (s.contains(locationValue(r)))
            m_locations[r] = s.readString(locationValue(r));
    return true;
}

void InstallationNames::reload()
{
    // Fresh lists matter here: loadStored overwrites only rows whose key exists, and loadDefaults
    // fills only indices 0 to 18, so without this reset earlier edits would stay in the other
    // rows.
    m_connections = QStringList(ConnectionRows);
    m_locations = QStringList(LocationRows);
    if (!loadStored())
        loadDefaults();
}

void InstallationNames::save()
{
    SettingsStore &s = m_ctx.settings();
    // Empty rows are written as well, so the next loadStored finds "Connect_1" and keeps the
    // user's blanks instead of bringing back the defaults.
    for (int r = 0; r < ConnectionRows; ++r)
        s.writeString(connectionValue(r), m_connections[r]);
    for (int r = 0; r < LocationRows; ++r)
        s.writeString(locationValue(r), m_locations[r]);
}

QString InstallationNames::connection(int row0) const { return m_connections.value(row0); }

QString InstallationNames::location(int row0) const { return m_locations.value(row0); }

void InstallationNames::setConnection(int row0, const QString &name)
{
    if (row0 >= 0 && row0 < ConnectionRows)
        m_connections[row0] = name;
}

void InstallationNames::setLocation(int row0, const QString &name)
{
    if (row0 >= 0 && row0 < LocationRows)
        m_locations[row0] = name;
}

} // namespace dv
