// The module list of the PV testers from the instrument's side: "MNM" (how many), "MM1;" i (one
// module line with its check value), "MCP" (erase the list) and "MAM;" i followed by a module line
// (store it). The record faults apply to module numbers too, and the memory runs full after as
// many stored modules as after uploaded items.
#include "SimEngine.h"
#include "SimLineCheck.h"

namespace dvsim {

bool SimEngine::keepsPvModules() const
{
    const QString model = m_instrument.value("Model").trimmed();
    return model == u"KT 1470" || model == u"KT 1480";
}

QList<SimChunk> SimEngine::pvModuleCommand(const QByteArray &command, const QByteArray &rest)
{
    QList<SimChunk> out;
    const int number = rest.startsWith(';') ? rest.mid(1).trimmed().toInt() : 0;
    if (command == "MNM") {
        out << SimChunk{0, QByteArray::number(m_pvModules.size()) + ";\rSER\r"};
    } else if (command == "MCP") {
        m_pvModules.clear();
        out << SimChunk{0, "SER\r"};
    } else if (command == "MAM") {
        m_pvModuleSlot = number; // the module line follows
    } else if (command == "MM1") {
        if (number < 1 || number > m_pvModules.size())
            return {SimChunk{0, "SER2\r"}};
        int &shown = m_faultCounts[number];
        const QByteArray line = m_pvModules[number - 1];
        if (m_faults.ser2Record == number && shown < m_faults.ser2Times) {
            ++shown;
            return {SimChunk{0, "SER2\r"}};
        }
        if (m_faults.stallRecord == number && shown < m_faults.stallTimes) {
            ++shown;
            return {}; // silent: the program's read times out
        }
        if (m_faults.badCheckRecord == number && shown < m_faults.badCheckTimes) {
            ++shown;
            return {SimChunk{0, withWrongLineCheck(line) + "\rSER\r"}};
        }
        out << SimChunk{0, withLineCheck(line) + "\rSER\r"};
    }
    return out;
}

QList<SimChunk> SimEngine::pvModuleLine(const QByteArray &line)
{
    const int slot = m_pvModuleSlot;
    m_pvModuleSlot = 0;
    if (m_faults.memoryFullAfter >= 0 && slot > m_faults.memoryFullAfter)
        return {SimChunk{0, "SER99\r"}};
    if (slot < 1 || slot > 20 || !line.startsWith("M;"))
        return {SimChunk{0, "SER1\r"}};
    while (m_pvModules.size() < slot)
        m_pvModules.append(QByteArray());
    m_pvModules[slot - 1] = line;
    return {SimChunk{0, "SER\r"}};
}

QList<QByteArray> SimEngine::defaultPvModules()
{
    return {
        "M;SunPower 300;300.00;12;45.0;54.70;5.49;5.87;64.90;0.002900;-0.177;-0.380;0.35;",
        "M;Poly 250;250.00;12;46.0;30.10;8.30;8.90;37.60;0.004450;-0.130;-0.430;0.50;",
        "M;Thin 120;120.00;12;42.0;30.50;3.90;4.20;40.00;0.002100;-0.140;-0.440;0.50;",
    };
}

} // namespace dvsim
