/*
 * Keeps the port list the dialog shows, the selected entry and the baud index, and moves them
 * between the settings and the serial line. rebuild merges the system's names, ordered by
 * sortedPorts, with devices added by path and tries to keep the previous selection; addDevice
 * appends and selects a path. load matches the stored port against the current entries, so the
 * list must be built first; save writes the selection back and apply copies it onto the line.
 */
#include "PortChoice.h"

#include "SerialLine.h"
#include "core/settings/SettingsStore.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace dv {

namespace {
// "ttyUSB2" before "ttyUSB10": runs of digits compare by their value.
bool naturalLess(const QString &a, const QString &b)
{
    // Walks both names together; a run of digits in each is compared as a whole number, any other
    // character by its code.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const qulonglong na = a.mid(i, ei - i).toULongLong();
            const qulonglong nb = b.mid(j, ej - j).toULongLong();
            // "ttyUSB2" and "ttyUSB10" reach the runs 2 and 10, so 2 < 10 decides; equal values
            // such as "01" and "1" let the comparison go on past the runs.
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // One name used up: the one with less left is smaller, so "COM" precedes "COM1", and two equal
    // names are not less than each other, as std::sort requires.
    return a.size() - i < b.size() - j;
}
} // namespace

int PortChoice::portNumber(const QString &name)
{
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(name.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList PortChoice::sortedPorts(const QStringList &systemNames)
{
    QStringList numbered;
    QStringList named;
    for (const QString &raw : systemNames) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        (portNumber(name) >= 0 ? numbered : named) << name;
    }
    // By number; of two entries with one number the later one goes.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const QString &a, const QString &b) { return portNumber(a) < portNumber(b); });
    QStringList out;
    // Equal numbers are adjacent after the sort, so "COM3" followed by "com3" keeps "COM3".
    for (const QString &name : numbered)
        if (out.isEmpty() || portNumber(out.last()) != portNumber(name))
            out << name;
    std::sort(named.begin(), named.end(), naturalLess);
    named.removeDuplicates();
    return out + named;
}

void PortChoice::rebuild(const QStringList &systemNames)
{
    const QString remembered = selectedPort();
    m_system = sortedPorts(systemNames);
    m_entries = m_system;
    for (const QString &device : m_added)
        if (!m_entries.contains(device))
            m_entries << device;
    // Exact name first; otherwise a COM name with the same number, so a remembered "COM3" finds
    // "com3"; else the first entry, leaving -1 only for an empty list.
    m_selected = m_entries.indexOf(remembered);
    if (m_selected < 0 && remembered.size() && portNumber(remembered) >= 0) {
        for (int i = 0; i < m_entries.size(); ++i)
            if (portNumber(m_entries.at(i)) == portNumber(remembered))
                m_selected = i;
    }
    if (m_selected < 0 && !m_entries.isEmpty())
        m_selected = 0;
}

void PortChoice::addDevice(const QString &path)
{
    const QString device = path.trimmed();
    if (device.isEmpty())
        return;
    // A path the system already lists is not kept in m_added, so it drops out when a later rebuild
    // no longer finds it.
    if (!m_added.contains(device) && !m_entries.contains(device))
        m_added << device;
    if (!m_entries.contains(device))
        m_entries << device;
    m_selected = int(m_entries.indexOf(device));
}

void PortChoice::select(int index)
{
    // An index out of range clears the selection rather than keeping the old one.
    m_selected = (index >= 0 && index < m_entries.size()) ? index : -1;
}

bool PortChoice::selectName(const QString &name)
{
    const int i = int(m_entries.indexOf(name));
    if (i < 0)
        return false;
    m_selected = i;
    return true;
}

QString PortChoice::selectedPort() const
{
    return (m_selected >= 0 && m_selected < m_entries.size()) ? m_entries.at(m_selected) : QString();
}

void PortChoice::setBaudIndex(int index)
{
    if (index >= 0 && index < kBaudCount)
        m_baudIndex = index;
}

void PortChoice::load(const SettingsStore &settings)
{
    if (!m_entries.isEmpty())
        m_selected = 0;
    if (settings.contains(QStringLiteral("COMPort"))) {
        const QString stored = settings.readString(QStringLiteral("COMPort"));
        bool isNumber = false;
        const int value = stored.toInt(&isNumber);
        // The number is stored one below the port number: a stored 2 selects COM3; when no entry
        // has that number the first entry stays selected.
        if (isNumber) {
            for (int i = 0; i < m_entries.size(); ++i)
                if (portNumber(m_entries.at(i)) == value + 1)
                    m_selected = i;
        } else if (!stored.isEmpty() && !selectName(stored) && QFileInfo::exists(stored)) {
            // A device the system does not list, chosen in an earlier run.
            addDevice(stored);
        }
    }
    if (settings.contains(QStringLiteral("BaudRate")))
        setBaudIndex(settings.readInt(QStringLiteral("BaudRate"), m_baudIndex));
}

void PortChoice::save(SettingsStore &settings) const
{
    const QString port = selectedPort();
    const int number = portNumber(port);
    // COM1 is written as 0; an empty selection writes no "COMPort", leaving any earlier value.
    if (number >= 0)
        settings.writeInt(QStringLiteral("COMPort"), number - 1);
    else if (!port.isEmpty())
        settings.writeString(QStringLiteral("COMPort"), port);
    settings.writeInt(QStringLiteral("BaudRate"), m_baudIndex);
    settings.sync();
}

int PortChoice::apply(SerialLine &line) const
{
    const QString port = selectedPort();
    if (!port.isEmpty())
        line.setPortName(port);
    else if (!m_entries.isEmpty())
        line.setPortName(m_entries.first());
    line.setBaudRate(baud());
    return baud();
}

} // namespace dv
