/*
 * Wraps QSettings and picks where the settings live when constructed. An explicit path comes
 * first, then DORVANE_SETTINGS, then the registry under HKEY_CURRENT_USER\Software\product on
 * Windows, or else an INI file in the generic config folder. m_native tells exists and canOpen
 * which kind of store it is. Every write and remove syncs at once.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace dv {

SettingsStore::SettingsStore(const QString &productName, const QString &overridePath)
{
    QString path = overridePath;
    if (path.isEmpty())
        path = qEnvironmentVariable("DORVANE_SETTINGS");
#if defined(Q_OS_WIN)
    // The registry is used only when no path was given, whether from the argument or the
    // environment.
    if (path.isEmpty()) {
        m_native = true;
        m_location = QStringLiteral("HKEY_CURRENT_USER\\Software\\") + productName;
        m_settings = std::make_unique<QSettings>(m_location, QSettings::NativeFormat);
        return;
    }
#endif
    if (path.isEmpty())
        path = defaultLocation(productName);
    // A relative path is made absolute against the current folder, so m_location is fixed from
    // here on.
    m_location = QFileInfo(path).absoluteFilePath();
    m_settings = std::make_unique<QSettings>(m_location, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultLocation(const QString &productName)
{
#if defined(Q_OS_WIN)
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + productName;
#else
    // For a product "P" this is "<config folder>/P.conf".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + productName + QStringLiteral(".conf");
#endif
}

bool SettingsStore::exists() const
{
    // A registry key counts as present only when it holds at least one value.
    if (m_native)
        return !m_settings->allKeys().isEmpty();
    return QFileInfo::exists(m_location);
}

bool SettingsStore::canOpen() const
{
    if (m_native)
        return m_settings->isWritable();
    const QFileInfo fi(m_location);
    // A file that exists decides by its own writability. Otherwise its folder is created if
    // needed, so this check can create folders, and the folder decides.
    if (fi.exists())
        return fi.isWritable();
    QDir dir = fi.absoluteDir();
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath()))
        return false;
    return QFileInfo(dir.absolutePath()).isWritable();
}

bool SettingsStore::contains(const QString &name) const { return m_settings->contains(name); }

QString SettingsStore::readString(const QString &name, const QString &def) const
{
    return m_settings->value(name, def).toString();
}

int SettingsStore::readInt(const QString &name, int def) const
{
    bool ok = false;
    // A missing or non-numeric value gives def, so "abc" returns def.
    const int v = m_settings->value(name).toInt(&ok);
    return ok ? v : def;
}

bool SettingsStore::readBool(const QString &name, bool def) const
{
    if (!m_settings->contains(name))
        return def;
    const QVariant v = m_settings->value(name);
    const QString s = v.toString().toLower();
    // Only "true", "1", "false" and "0", in any case, are understood. "yes" gives def.
    if (s == u"true" || s == u"1")
        return true;
    if (s == u"false" || s == u"0")
        return false;
    return def;
}

void SettingsStore::writeString(const QString &name, const QString &value)
{
    m_settings->setValue(name, value);
    // The value is synced right after each write, so another process or a crash still finds it.
    m_settings->sync();
}

void SettingsStore::writeInt(const QString &name, int value)
{
    m_settings->setValue(name, value);
    m_settings->sync();
}

void SettingsStore::writeBool(const QString &name, bool value)
{
    m_settings->setValue(name, value);
    m_settings->sync();
}

void SettingsStore::remove(const QString &name)
{
    m_settings->remove(name);
    m_settings->sync();
}

void SettingsStore::sync() { m_settings->sync(); }

} // namespace dv
