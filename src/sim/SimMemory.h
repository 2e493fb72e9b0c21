#pragma once
// What a simulated instrument keeps in its memory: the installation structure (locations with
// names and type codes) and the results stored under its locations.
//
// The instruments address a location in two ways, and the memory serves both:
// - by location numbers l1..l4 (the record path, "P;"/"P2" lines, and the numbered upload
//   "MAS;n1;n2;n3;code;name"): the path of sibling positions from the top, 0 = no part on that
//   level;
// - by object IDs (the structure path, "MST"/"MRA", and the older upload "MAS" + five lines):
//   each location has an ID and its parent's ID (-1 at the top).
// Type codes are the instruments' own (1 object, 3 block, 5 fuse, 6 circuit, 22 connection ...),
// as the structure type code table maps them to item types.
//
// Results are kept in the program's numbering of functions ("F;52;..."); the engine rewrites the
// function codes into the numbering of the instrument it plays when it sends them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace dvsim {

struct SimLocation
{
    int id = 0;                      // object ID, unique, above 0
    int parentId = -1;               // -1: a top location
    std::array<int, 4> numbers{};    // l1..l4
    int code = 0;                    // instrument type code
    QString name;
    QByteArray settings;             // older upload: the five setting bytes as sent

    int level() const;               // 1..4: the position of the last non-zero number
};

struct SimResult
{
    int locationId = 0;
    QByteArray dateLine;             // "D;13;12;2026;10;22;33"
    QByteArray displayLine;          // "X#PN..." for the older line models (optional)
    QByteArray autoLine;             // "A;n;…;kind" of an automatic test sequence (optional)
    QList<QByteArray> functionLines; // "F;52;0;0;…;" in the program's numbering
    int protVer = 1;                 // above 1: a "V" line is sent before the others
};

class SimMemory
{
public:
    int levels = 3;                  // 3, or 4 for instruments that report "12." 4
    QList<SimLocation> locations;    // in tree order
    QList<SimResult> results;        // in the order they were measured

    bool isEmpty() const { return locations.isEmpty() && results.isEmpty(); }
    void clear();                    // "MCM": structure and results go

    const SimLocation *find(int id) const;
    const SimLocation *findByNumbers(const std::array<int, 4> &numbers) const;
    QList<const SimLocation *> children(int parentId) const;
    // The location and its ancestors from the top.
    QList<const SimLocation *> path(int id) const;

    // Numbered upload: stores a location at n1..n4 (the parent must exist unless it is a top
    // location). Returns its ID, or 0 when it cannot be placed (missing parent, a number above
    // 199, a level beyond levels). An existing location with the same numbers is replaced.
    int storeNumbered(const std::array<int, 4> &numbers, int code, const QString &name);
    // Older upload: stores a location under parentId (-1: at the top) as its next child; returns
    // the new ID, 0 when the parent does not exist.
    int storeObject(int parentId, int code, const QString &name, const QByteArray &settings = {});

    // "Measures" on the stored structure: plausible results of several functions under each
    // location that ends a branch (circuits, sockets, fuses without sub-locations ...), dated
    // from the given date and time on. Returns how many results were added.
    int measure(const QByteArray &dateTime = "13;12;2026;10;00;00");
    // The installation some years older: every result is measured again, dated that many years
    // later, with the insulation falling and the loop impedance, the continuity resistance and
    // the RCD trip times rising with age (at 2 years the insulation has halved and the loop
    // impedance risen by more than a fifth).
    void age(int years);
    int agedYears = 0; // how old the installation is; measure() takes it into account

    // A house: main board and two sub-boards with fuses, RCDs, circuits and sockets, with loop
    // impedance, RCD (single and automatic sequence), insulation, continuity, voltage and earth
    // results. fourLevels: the same house on four levels (connections under the circuits).
    static SimMemory demoHouse(bool fourLevels = false);
    // n results on a small structure (speed measurements).
    static SimMemory bulk(int results);

private:
    int nextId() const;
};

} // namespace dvsim
