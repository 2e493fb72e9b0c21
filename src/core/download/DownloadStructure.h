#pragma once
// The structure a download builds from what arrived: structure nodes from the records' location
// lines (three or four levels), named by the instrument's name list or by their location codes,
// with IDs, parents and sibling order, and one measurement node per kept record under its
// location. The nodes are written as the items of an exchange file.
#include "FunctionCodes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace dv {

// One measurement as it arrived on the record path.
struct DownloadRecord
{
    QByteArray locationLine;          // "P;..." / "P2;..."; empty for a record that was given up
    QByteArray resultLine;            // "X" (older models) or "D" line
    QByteArray autoLine;              // "A" line of an automatic test
    QList<QByteArray> functionLines;  // normalised "F" lines, each ending in ";"
    QByteArray graphText;
    QString name;
    int protVer = 1;
};

struct DownloadNode
{
    std::array<int, 4> numbers{};     // l1..l4, 0: no part on that level
    std::array<int, 4> codes{};       // location codes t1..t4
    QByteArray locationLine;
    QString name;
    int type = -1;                    // instrument location code, item type after naming, -1 none
    bool named = false;               // named by the instrument's name list (type is an item type)
    int id = 0;
    int parentId = -1;
    int previousId = -1;
    int measurementsBelow = 0;
    bool measurement = false;
    // measurement nodes
    QByteArray resultLine;
    QByteArray autoLine;
    QList<QByteArray> functionLines;
    QByteArray graphText;
    int protVer = 1;

    int level() const;
};

// The location numbers and codes of a "P;" or "P2" line.
struct Location
{
    std::array<int, 4> numbers{};
    std::array<int, 4> codes{};
    bool valid = false;
};
Location parseLocationLine(const QByteArray &line);

// Instrument location code -> item type (the structure type code table); 22 for codes it lacks.
int itemTypeOfInstrumentCode(int code);
// Item type -> instrument code; -1 when the type has none.
int instrumentCodeOfItemType(int type);

struct Synthesis
{
    QList<DownloadNode> nodes;        // structure nodes first, then measurement nodes
    int levels = 3;
    bool structureBuilt = false;      // false: the first location line had no known form
    bool fourLevelRules = false;      // the location lines are of the "P2" form
};

// Steps 1-4 of the synthesis: the number of levels and the structure nodes of the records.
// identLine12: the twelfth identification line (a level count when it holds a number).
Synthesis buildStructureNodes(QList<DownloadRecord> &records, const QString &identLine12);
// A name from the instrument's name list ("S;" or "S2" line): names the node with these numbers
// or appends one. False when the line has no usable numbers.
bool applyNameLine(Synthesis &s, const QByteArray &nameLine);
// Steps 6-7: IDs, parents, sibling order of the structure nodes, then the measurement nodes.
void finishSynthesis(Synthesis &s, const QList<DownloadRecord> &records);
// Only step 6 (for paths that add their measurement nodes themselves).
void numberStructureNodes(QList<DownloadNode> &nodes);
// Appends a measurement node under the structure node with these numbers (k: its download index).
void appendMeasurementNode(QList<DownloadNode> &nodes, const std::array<int, 4> &numbers, int k, DownloadNode m);

// How the record path writes the nodes of a model.
struct NodeStyle
{
    QString modelKey;
    QString instrCode;
    QString firmwareVariant;
};
// The item lines of every node, in list order, each node ended by "----------" + its position
// counted from 1.
QStringList writeRecordPathNodes(const Synthesis &s, const NodeStyle &style, const TextOf &text);

// A node's "ID:", "PID:", "BID:" lines.
QStringList identityLines(const DownloadNode &n);

} // namespace dv
