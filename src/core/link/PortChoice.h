#pragma once
// The port and baud rate the user chose: the port list as the dialog shows it, the selection,
// and the two settings "COMPort" and "BaudRate" that keep it between runs.
//
// Windows ports "COMn" are sorted by their number, and two entries with one number are one port.
// Other device names ("/dev/ttyUSB0") have no number: they are sorted by name after the COM
// ports, and the setting keeps the name itself. Devices the system does not list (a
// pseudo-terminal, an adapter with an unusual name) can be added by path and stay in the list.
#include <QString>
#include <QStringList>

namespace dv {

class SerialLine;
class SettingsStore;

class PortChoice
{
public:
    static constexpr int kBaudRates[7] = {4800, 9600, 19200, 38400, 57600, 115200, 256000};
    static constexpr int kBaudCount = 7;

    // "COM3" -> 3; -1 for a name without a port number.
    static int portNumber(const QString &name);
    // The system's names sorted and de-duplicated.
    static QStringList sortedPorts(const QStringList &systemNames);

    // Rebuilds the list from the system's names plus the added devices, keeping the selected
    // port when it is still there; selects the first entry when nothing else is selected.
    void rebuild(const QStringList &systemNames);
    // Adds a device path the user typed or passed on the command line, and selects it.
    void addDevice(const QString &path);
    QStringList addedDevices() const { return m_added; }

    const QStringList &entries() const { return m_entries; }
    int selected() const { return m_selected; }
    void select(int index);
    bool selectName(const QString &name);
    QString selectedPort() const;

    int baudIndex() const { return m_baudIndex; }
    void setBaudIndex(int index);
    int baud() const { return kBaudRates[m_baudIndex]; }

    // Reads "COMPort" and "BaudRate" (defaults: the first port, 4800).
    void load(const SettingsStore &settings);
    // Writes "COMPort" (port number - 1, or the device name when it has none) and "BaudRate".
    void save(SettingsStore &settings) const;
    // Sets the selected port and baud rate on the (closed) line. Without a selection the first
    // entry is used; an empty list leaves the line's port as it was. Returns the baud rate set.
    int apply(SerialLine &line) const;

private:
    QStringList m_entries;
    QStringList m_system;
    QStringList m_added;
    int m_selected = -1;
    int m_baudIndex = 0;
};

} // namespace dv
