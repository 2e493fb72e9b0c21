// The instrument's side of the structure upload: the erase with its progress lines, the
// structure mode, the numbered item lines and the older object-by-object form. Uploaded items go
// into the instrument's memory, where the next download finds them.
#include "SimEngine.h"

namespace dvsim {

namespace {

// The line check of the instruments: CRC-16/X-25, upper-case hexadecimal.
quint16 lineCrc(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char ch : bytes) {
        crc ^= quint8(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
    }
    return quint16(~crc);
}

SimChunk result(int code)
{
    return SimChunk{0, code == 0 ? QByteArray("SER\r") : "SER" + QByteArray::number(code) + '\r'};
}

// Result codes of a refused item.
constexpr int kBadItem = 2;     // the line arrived damaged
constexpr int kCannotPlace = 5; // no parent, or a position the memory cannot take
constexpr int kMemoryFull = 99;

constexpr int kEraseSteps = 4;
constexpr int kEraseStepMs = 150;

} // namespace

std::optional<QList<SimChunk>> SimEngine::uploadCommand(const QByteArray &command, const QByteArray &rest)
{
    if (command == "MCM") {
        // Erasing takes a while; the instrument says how far it got.
        QList<SimChunk> out;
        for (int i = 1; i <= kEraseSteps; ++i)
            out << SimChunk{kEraseStepMs, '%' + QByteArray::number(i * 100 / kEraseSteps) + '\r'};
        m_memory.clear();
        m_itemsStored = 0;
        out << result(0);
        return out;
    }
    if (command == "MFM") {
        // Structure mode on or off; no answer. Switching it off ends an upload.
        if (rest.trimmed() == ";0")
            uploadEnded();
        return QList<SimChunk>{};
    }
    if (command != "MAS")
        return std::nullopt;
    if (!rest.startsWith(';')) {
        // The older form: five lines follow.
        m_collectFor = command;
        m_collected.clear();
        m_collectLines = 5;
        return QList<SimChunk>{};
    }
    const QByteArray line = "MAS" + rest;
    const qsizetype check = line.lastIndexOf(";!");
    if (check < 0 || line.mid(check + 2).trimmed().toUShort(nullptr, 16) != lineCrc(line.left(check)))
        return QList<SimChunk>{result(kBadItem)};
    if (m_faults.refuseItems > 0) {
        --m_faults.refuseItems;
        return QList<SimChunk>{result(kCannotPlace)};
    }
    if (m_faults.memoryFullAfter >= 0 && m_itemsStored >= m_faults.memoryFullAfter)
        return QList<SimChunk>{result(kMemoryFull)};
    // "MAS;n1;n2;n3;code;name" or "MAS;n1;n2;n3;n4;code;name;00"
    const QList<QByteArray> f = line.left(check).split(';');
    const bool four = f.size() >= 8 && f.last() == "00";
    if (f.size() < (four ? 8 : 6))
        return QList<SimChunk>{result(kBadItem)};
    std::array<int, 4> numbers{};
    const int levels = four ? 4 : 3;
    for (int i = 0; i < levels; ++i)
        numbers[size_t(i)] = f[1 + i].toInt();
    const int code = f[1 + levels].toInt();
    const QString name = QString::fromLatin1(f[2 + levels]);
    if (m_memory.storeNumbered(numbers, code, name) == 0)
        return QList<SimChunk>{result(kCannotPlace)};
    ++m_itemsStored;
    m_uploaded = true;
    return QList<SimChunk>{result(0)};
}

// The older form's five lines: "FFF0", the parent's object ID ("FFFF": the top), "FFF0", the
// name, and the item type followed by the five setting bytes, all in hexadecimal.
QList<SimChunk> SimEngine::storeOlderObject(const QList<QByteArray> &lines)
{
    if (lines.size() < 5)
        return {result(kBadItem)};
    if (m_faults.memoryFullAfter >= 0 && m_itemsStored >= m_faults.memoryFullAfter)
        return {result(kMemoryFull)};
    const QByteArray parentText = lines[1].trimmed().toUpper();
    const int parent = parentText == "FFFF" ? -1 : int(parentText.toUInt(nullptr, 16));
    const QByteArray code = lines[4].trimmed();
    const int type = code.left(2).toInt(nullptr, 16);
    QByteArray settings;
    for (int i = 2; i + 1 < code.size(); i += 2)
        settings += char(code.mid(i, 2).toInt(nullptr, 16));
    const int id = m_memory.storeObject(parent, type, QString::fromLatin1(lines[3]), settings);
    if (id == 0)
        return {result(kCannotPlace)};
    ++m_itemsStored;
    m_uploaded = true;
    return {SimChunk{0, QByteArray::number(id, 16).toUpper() + '\r'}, result(0)};
}

void SimEngine::uploadEnded()
{
    if (m_uploaded && m_instrument.measureAfterUpload)
        measureNow();
    m_uploaded = false;
}

int SimEngine::measureNow()
{
    return m_memory.measure(clock().toString(QStringLiteral("dd;MM;yyyy;hh;mm;ss")).toLatin1());
}

} // namespace dvsim
