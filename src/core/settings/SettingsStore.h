#pragma once
// The program's one flat per-user settings key. On Windows it is the registry key
// HKEY_CURRENT_USER\Software\<product name>; elsewhere one INI file per user in the standard
// configuration folder. The file can be moved with --settings FILE or the DORVANE_SETTINGS
// environment variable, so that tests never touch a user's settings.
//
// Values are plain: read with a default when missing, written without reporting failures.
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace dv {

class SettingsStore
{
public:
    // Uses the override path when given, else DORVANE_SETTINGS, else the platform's place.
    explicit SettingsStore(const QString &productName, const QString &overridePath = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString defaultLocation(const QString &productName);
    QString location() const { return m_location; }

    // Whether the key exists already (opening without creating it).
    bool exists() const;
    // Whether the key can be opened for writing (creating it when needed).
    bool canOpen() const;

    bool contains(const QString &name) const;
    QString readString(const QString &name, const QString &def = {}) const;
    int readInt(const QString &name, int def = 0) const;
    bool readBool(const QString &name, bool def = false) const;

    void writeString(const QString &name, const QString &value);
    void writeInt(const QString &name, int value);
    void writeBool(const QString &name, bool value);
    void remove(const QString &name);
    void sync();

private:
    QString m_location;
    bool m_native = false;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace dv
