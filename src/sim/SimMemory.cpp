/*
 * Holds the simulated instrument's memory: a flat list of locations that forms a tree of up to
 * four levels through their numbers and parentId, and results tied to location ids. storeNumbered
 * checks a numbering and inserts the location in tree order. storeObject picks the next number
 * under a parent and then calls storeNumbered. measure generates made-up results for the stored
 * locations. age raises agedYears and measures again. demoHouse and bulk build ready-made
 * memories.
 */
#include "SimMemory.h"

#include <algorithm>

namespace dvsim {

namespace {

// Each position of a location number runs from 1 to this value, with 0 meaning the level is
// unused.
constexpr int kMaxChildren = 199;

// Instrument type codes of the demo.
constexpr int kObject = 1;
constexpr int kBlock = 3;
constexpr int kFuse = 5;
constexpr int kRcd = 23;
constexpr int kConnection = 22;

QByteArray num(double v, int decimals)
{
    return QByteArray::number(v, 'f', decimals);
}

} // namespace

// Level is the last non-zero position plus one: {1,2,0,0} is level 2, and all zeros is level 0.
int SimLocation::level() const
{
    for (int i = 3; i >= 0; --i)
        if (numbers[size_t(i)] != 0)
            return i + 1;
    return 0;
}

void SimMemory::clear()
{
    locations.clear();
    results.clear();
}

// The returned pointers point into locations, so they stay valid only until locations is changed.
const SimLocation *SimMemory::find(int id) const
{
    for (const SimLocation &l : locations)
        if (l.id == id)
            return &l;
    return nullptr;
}

const SimLocation *SimMemory::findByNumbers(const std::array<int, 4> &numbers) const
{
    for (const SimLocation &l : locations)
        if (l.numbers == numbers)
            return &l;
    return nullptr;
}

QList<const SimLocation *> SimMemory::children(int parentId) const
{
    QList<const SimLocation *> out;
    for (const SimLocation &l : locations)
        if (l.parentId == parentId)
            out << &l;
    return out;
}

// Root first. Stops after 8 entries even if parent links lead back on themselves.
QList<const SimLocation *> SimMemory::path(int id) const
{
    QList<const SimLocation *> out;
    for (const SimLocation *l = find(id); l && out.size() < 8; l = find(l->parentId))
        out.prepend(l);
    return out;
}

// The largest id plus one, so an empty memory starts at 1 and 0 never becomes an id; callers use 0
// for failure.
int SimMemory::nextId() const
{
    int id = 0;
    for (const SimLocation &l : locations)
        id = std::max(id, l.id);
    return id + 1;
}

int SimMemory::storeNumbered(const std::array<int, 4> &numbers, int code, const QString &name)
{
    SimLocation loc;
    loc.numbers = numbers;
    const int level = loc.level();
    if (level == 0 || level > levels)
        return 0;
    for (int i = 0; i < 4; ++i) {
        const int n = numbers[size_t(i)];
        // Positions up to the level must be non-zero and the ones after it zero: {1,0,3,0} is
        // level 3 but has a gap, so it is rejected.
        if (n < 0 || n > kMaxChildren || (i < level && n == 0) || (i >= level && n != 0))
            return 0;
    }
    if (level > 1) {
        std::array<int, 4> parent = numbers;
        // The parent clears the last non-zero position, so {1,2,3,0} needs {1,2,0,0} to exist
        // already; parents must be stored before their children.
        parent[size_t(level - 1)] = 0;
        const SimLocation *p = findByNumbers(parent);
        if (!p)
            return 0;
        loc.parentId = p->id;
    }
    loc.code = code;
    loc.name = name;
    for (SimLocation &existing : locations) {
        // Storing the same numbers again keeps the id and position and changes only the code and
        // name.
        if (existing.numbers == numbers) {
            existing.code = code;
            existing.name = name;
            return existing.id;
        }
    }
    loc.id = nextId();
    // Kept in tree order: after the parent's last descendant.
    qsizetype at = locations.size();
    if (loc.parentId >= 0) {
        qsizetype i = 0;
        while (i < locations.size() && locations[i].id != loc.parentId)
            ++i;
        at = i + 1;
        while (at < locations.size()) {
            bool below = false;
            for (const SimLocation *a : path(locations[at].id))
                below = below || a->id == loc.parentId;
            if (!below)
                break;
            ++at;
        }
    }
    locations.insert(at, loc);
    return loc.id;
}

int SimMemory::storeObject(int parentId, int code, const QString &name, const QByteArray &settings)
{
    std::array<int, 4> numbers{};
    if (parentId >= 0) {
        const SimLocation *p = find(parentId);
        if (!p)
            return 0;
        numbers = p->numbers;
        const int level = p->level();
        if (level >= 4)
            return 0;
        // The new number is the child count plus one. With children numbered 1 and 3 this gives 3,
        // and storeNumbered then updates that existing location.
        numbers[size_t(level)] = int(children(parentId).size()) + 1;
    } else {
        numbers[0] = int(children(-1).size()) + 1;
    }
    const int id = storeNumbered(numbers, code, name);
    if (id == 0)
        return 0;
    // Settings are set after storeNumbered, so an update of an existing location replaces its
    // settings too.
    for (SimLocation &l : locations)
        if (l.id == id)
            l.settings = settings;
    return id;
}

int SimMemory::measure(const QByteArray &dateTime)
{
    // Fields 0 to 2 are copied into every stamp, field 3 is the hour and field 4 the minute.
    const QList<QByteArray> dt = dateTime.split(';');
    int minute = dt.value(4).toInt();
    int hour = dt.value(3).toInt();
    int added = 0;
    int k = 0;
    auto stamp = [&]() -> QByteArray {
        // Each result is two minutes after the last: starting at 10:58 the first stamp is 11:00,
        // the next 11:02.
        minute += 2;
        if (minute >= 60) {
            minute -= 60;
            hour = (hour + 1) % 24;
        }
        return "D;" + dt.value(0) + ';' + dt.value(1) + ';' + dt.value(2) + ';' + QByteArray::number(hour).rightJustified(2, '0')
            + ';' + QByteArray::number(minute).rightJustified(2, '0') + ';' + QByteArray::number(10 + k % 50);
    };
    auto add = [&](const SimLocation &loc, QList<QByteArray> functions, QByteArray autoLine = {}, int protVer = 1) {
        SimResult r;
        r.locationId = loc.id;
        r.dateLine = stamp();
        r.autoLine = std::move(autoLine);
        r.functionLines = std::move(functions);
        r.protVer = protVer;
        results << r;
        ++added;
        ++k;
    };
    const QList<SimLocation> snapshot = locations;
    for (const SimLocation &loc : snapshot) {
        const bool leaf = children(loc.id).isEmpty();
        // Values come from k before this location's results are added, so both RCD records share
        // one trip time. With k=0 and no ageing, z=0.28 and isc=821; one year of ageing gives
        // z=0.3108, isc=740, riso=120 and trip=22.
        const double z = (0.28 + 0.07 * (k % 9)) * (1 + 0.11 * agedYears);     // loop impedance, ohms
        const int isc = int(230.0 / z);
        const double riso = (180 + 37 * (k % 11)) / (1 + 0.5 * agedYears);     // insulation, megohms
        const double rlow = (0.12 + 0.03 * (k % 7)) * (1 + 0.25 * agedYears);  // continuity, ohms
        const int trip = int((18 + 3 * (k % 8)) * (1 + 0.25 * agedYears));      // trip time, ms
        // Objects get one earth result and blocks one voltage record with protocol version 2. RCDs
        // get a single test and a three-function sequence. Other codes get results only when they
        // have no children.
        switch (loc.code) {
        case kObject:
            // Earth resistance in the numbering every line-protocol model can send (the PV testers
            // have no clamp earth measurement).
            add(loc, {"F;57;4;0;;" + num(1.4 + 0.3 * (k % 5), 1) + ";12;"});
            break;
        case kBlock:
            add(loc, {"F;51;0;0;1;0;" + QByteArray::number(229 + k % 4) + ';' + QByteArray::number(230 + k % 3) + ";-;50;"}, {}, 2);
            break;
        case kRcd:
            add(loc, {"F;54;1;0;30m;AC;x1;;" + QByteArray::number(trip) + "m;12;"});
            // An automatic test sequence: three measurements in one record.
            add(loc,
                {"F;54;3;0;30m;A;x1;" + QByteArray::number(trip) + "m;" + QByteArray::number(trip + 1) + "m;15m;16m;",
                 "F;53;10;0;B16;16;0.4;80;" + num(z, 2) + ';' + QByteArray::number(isc) + ";" + num(z * 0.9, 2) + ";0.1;",
                 "F;55;0;0;500;1M;" + num(riso, 0) + "M;500;12;2;300M;"},
                "A;3;0;2");
            break;
        default:
            if (!leaf)
                break;
            add(loc, {"F;53;10;0;B16;16;0.4;80;" + num(z, 2) + ';' + QByteArray::number(isc) + ";" + num(z * 0.9, 2) + ";0.1;"});
            add(loc, {"F;55;0;0;500;1M;" + num(riso, 0) + "M;500;12;2;300M;"});
            add(loc, {"F;56;1;0;2;" + num(rlow, 2) + ';' + num(rlow + 0.01, 2) + ';' + num(rlow - 0.01, 2) + ';'});
            // k here already counts this location's three added results.
            if (loc.code == kFuse && k % 3 == 0)
                add(loc, {"F;52;0;0;B16;16;0.4;80;" + num(z * 0.8, 2) + ';' + QByteArray::number(int(isc * 1.2)) + ";1;2;3;"});
            break;
        }
    }
    return added;
}

void SimMemory::age(int years)
{
    // A non-positive count or an empty memory changes nothing, not even agedYears.
    if (years <= 0 || results.isEmpty())
        return;
    // Measured again on the same day of the year, as a periodic inspection would be.
    const QList<QByteArray> first = results.first().dateLine.split(';');
    agedYears += years;
    results.clear();
    // The first result's day and month are kept and its year field is raised by years. With
    // "10;00;00" as hour, minute and second, the new stamps start at 10:02.
    measure(first.value(1) + ';' + first.value(2) + ';' + QByteArray::number(first.value(3).toInt() + years) + ";10;00;00");
}

SimMemory SimMemory::demoHouse(bool fourLevels)
{
    SimMemory m;
    // Set before storing, so four-level numbers pass the level check in storeNumbered.
    m.levels = fourLevels ? 4 : 3;
    auto at = [&](int a, int b, int c, int code, const char *name) {
        return m.storeNumbered({a, b, c, 0}, code, QString::fromUtf8(name));
    };
    at(1, 0, 0, kObject, "House Lindenweg 5");
    at(1, 1, 0, kBlock, "Main board");
    at(1, 1, 1, kRcd, "Q1 RCD 40A 30mA");
    at(1, 1, 2, kFuse, "F1 Lighting ground floor");
    at(1, 1, 3, kFuse, "F2 Kitchen sockets");
    at(1, 1, 4, kFuse, "F3 Cooker");
    at(1, 2, 0, kBlock, "Sub-board first floor");
    at(1, 2, 1, kRcd, "Q2 RCD 25A 30mA");
    at(1, 2, 2, kFuse, "F4 Bedroom sockets");
    at(1, 2, 3, kFuse, "F5 Bathroom");
    at(1, 3, 0, kBlock, "Garage board");
    at(1, 3, 1, kRcd, "Q3 RCD 40A 30mA type A");
    at(1, 3, 2, kFuse, "F6 Garage sockets");
    if (fourLevels) {
        // With fourLevels, the circuits at {1,1,2}, {1,1,3} and {1,3,2} get children, so measure
        // gives them no results of their own.
        for (const int fuse : {2, 3}) {
            for (int s = 1; s <= 3; ++s)
                m.storeNumbered({1, 1, fuse, s}, kConnection, QStringLiteral("Socket %1").arg(s));
        }
        m.storeNumbered({1, 3, 2, 1}, kConnection, QStringLiteral("Socket workbench"));
    }
    m.measure();
    return m;
}

// One object, four blocks and forty fuses. Results take the fuses in turn: result 75 goes to the
// 36th fuse, stamped 09:15 with z=0.55.
SimMemory SimMemory::bulk(int count)
{
    SimMemory m;
    m.storeNumbered({1, 0, 0, 0}, kObject, QStringLiteral("Plant"));
    for (int b = 1; b <= 4; ++b) {
        m.storeNumbered({1, b, 0, 0}, kBlock, QStringLiteral("Board %1").arg(b));
        for (int f = 1; f <= 10; ++f)
            m.storeNumbered({1, b, f, 0}, kFuse, QStringLiteral("F%1.%2").arg(b).arg(f));
    }
    const QList<SimLocation> fuses = [&] {
        QList<SimLocation> out;
        for (const SimLocation &l : m.locations)
            if (l.code == kFuse)
                out << l;
        return out;
    }();
    for (int i = 0; i < count; ++i) {
        SimResult r;
        r.locationId = fuses[i % fuses.size()].id;
        r.dateLine = "D;13;12;2026;" + QByteArray::number(8 + i / 60 % 10).rightJustified(2, '0') + ';'
            + QByteArray::number(i % 60).rightJustified(2, '0') + ";00";
        const double z = 0.3 + 0.01 * (i % 50);
        r.functionLines << "F;53;10;0;B16;16;0.4;80;" + num(z, 2) + ';' + QByteArray::number(int(230 / z)) + ";" + num(z * 0.9, 2) + ";0.1;";
        m.results << r;
    }
    return m;
}

} // namespace dvsim
