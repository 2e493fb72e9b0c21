#pragma once
// The record of one structure item. Plain data, copied whole when an item is duplicated or moved
// into another document; the text lists it holds are its own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include "HeapValue.h"
#include "LineBlock.h"

#include <array>

namespace dv {

// One circuit row of a distribution board's German report (sheet 2).
struct TFuseRCD_PrVal_DE
{
    QString NumberText;              // column 0 when not empty
    std::array<QString, 19> Columns; // columns 1 to 19 (Columns[0] is column 1)
    qint32 CircuitKey = 0;           // show index of the circuit item
    qint32 TreeOrder = 0;            // only used to sort the rows
    quint8 Flag1 = 0;
    quint8 Flag2 = 0;

    friend bool operator==(const TFuseRCD_PrVal_DE &, const TFuseRCD_PrVal_DE &) = default;
};

// The German report data of an item: edit texts and check flags of the Object's and the
// boards' sheets, the boards' circuit rows and installation grid. Most items never have any, so
// the lists stay empty until a value is set (an absent value reads as empty or 0).
struct TProtocolData_DE
{
    static constexpr int kEditTextCount = 98;
    static constexpr int kCheckFlagCount = 87;
    static constexpr int kDeviceRows = 25;
    static constexpr int kDeviceColumns = 22;

    bool Created = false;
    QList<TFuseRCD_PrVal_DE> Rows;

    // Edit text k (1..98), check flag k (1..87), device cell (row 0..24, column 0..21).
    QString editText(int k) const;
    void setEditText(int k, const QString &text);
    quint8 checkFlag(int k) const;
    void setCheckFlag(int k, quint8 value);
    QString deviceCell(int row, int column) const;
    void setDeviceCell(int row, int column, const QString &text);

    // Texts, flags, rows and the created mark; what a new item must not inherit.
    void clearEntries();

    friend bool operator==(const TProtocolData_DE &a, const TProtocolData_DE &b);

private:
    // Filled only up to the last value set (see the setters); on the heap only once one is.
    struct Entries
    {
        QStringList edits;
        QByteArray checks;
        QList<QStringList> device;
        friend bool operator==(const Entries &, const Entries &) = default;
    };
    HeapValue<Entries> m_entries;
};

// Report data of forms this edition does not show. Carried along and copied with the record so
// that nothing is lost; never interpreted here. Nearly every item has none, so the data lives
// on the heap only once something is set: an empty block is one null pointer.
class TOpaqueProtocolData
{
public:
    bool created() const { return m_data.get().Created; }
    void setCreated(bool created);

    friend bool operator==(const TOpaqueProtocolData &, const TOpaqueProtocolData &) = default;

private:
    struct Data
    {
        bool Created = false;
        friend bool operator==(const Data &, const Data &) = default;
    };
    HeapValue<Data> m_data;
};

using TProtocolData = TOpaqueProtocolData;
using TProtocolData_AN = TOpaqueProtocolData;
using TProtocolData_NCIC = TOpaqueProtocolData;
using TProtocolData_REBT = TOpaqueProtocolData;
using TProtocolData_SINA = TOpaqueProtocolData;
using TProtocolData_HD384 = TOpaqueProtocolData;
using TProtocolData_KEHE = TOpaqueProtocolData;
using TProtocolData_PV = TOpaqueProtocolData;
using TProtocolData_RS = TOpaqueProtocolData;

// Curve data of a measurement item (the time series or the PV curve), rebuilt from its results by
// the graph code (src/core/graphs) and never stored in a document; the structure only carries and
// copies it.
class GraphDataSlot
{
public:
    const QVariant &data() const { return m_data.get(); }
    void setData(const QVariant &data) { m_data.edit() = data; }
    void clear() { m_data.reset(); }
    friend bool operator==(const GraphDataSlot &, const GraphDataSlot &) = default;

private:
    HeapValue<QVariant> m_data;
};

// 40 bits of required measurements: bit i is byte i / 8, bit i % 8, least significant first.
struct MeasureMask
{
    std::array<quint8, 5> bytes{};

    bool test(int bit) const;
    void set(int bit, bool on = true);
    void clear() { bytes.fill(0); }
    bool isEmpty() const;

    friend bool operator==(const MeasureMask &, const MeasureMask &) = default;
};

// The nine electrical settings, in the order of the settings panel.
enum class ItemSetting {
    Phase,
    CrossSection,
    WiringType,
    InsulationType,
    CircuitBreaker,
    TripOutTime,
    RcdType,
    NominalCurrent,
    DiffCurrent,
};
inline constexpr int kItemSettingCount = 9;

// The nine settings of an item. Most items (Objects, result nodes) have none, so the texts are
// held only once one is given; a missing setting reads as empty.
class ItemSettingValues
{
public:
    const QString &operator[](ItemSetting s) const;
    QString &operator[](ItemSetting s); // makes room for all nine on first use
    void clear() { m_values.reset(); }

    friend bool operator==(const ItemSettingValues &a, const ItemSettingValues &b);

private:
    HeapValue<std::array<QString, kItemSettingCount>> m_values; // unset: every setting empty
};

// The report forms this edition does not show, each an opaque block (see TOpaqueProtocolData).
enum class ReportForm { Protocol, AN, NCIC, REBT, SINA, HD384, KEHE, PV, RS };
inline constexpr int kReportFormCount = 9;

// The four location numbers the structure upload gives an item ("0" until then). Held only
// once one differs from "0".
class ItemLocations
{
public:
    QString operator[](int k) const; // k = 1..4
    void set(int k, const QString &text);
    friend bool operator==(const ItemLocations &, const ItemLocations &) = default;

private:
    struct Values
    {
        std::array<QString, 4> texts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        friend bool operator==(const Values &, const Values &) = default;
    };
    HeapValue<Values> m_values;
};

// Members are ordered so that the small ones share the padding between the large ones: a
// document holds as many records as it has items.
struct TStructItemData
{
    qint32 ID = -1;
    qint32 PID = -1;
    qint32 BID = -1;
    qint32 Type = 0;
    QString Name;
    QString Number = QStringLiteral("1");
    ItemSettingValues Settings; // Phase, CrossSection, WiringType ... DiffCurrent: see setting()
    QString Comment;
    LineBlock ResText; // display lines
    ItemLocations Locations; // Location1 .. Location4
    qint32 FirstRow = 0;
    qint32 ShowIndex = 0;
    qint32 ResultCount = 0;
    qint32 ProtVer = 0;
    quint8 FirstInGroup = 0;
    quint8 FirstInSubgroup = 0;
    quint8 Status = 0;
    quint8 StatusSource = 0;
    quint8 ShowStatus = 0;
    quint8 GroupMarked = 0;
    dv::MeasureMask MeasureMask;
    LineBlock FP_Strings; // raw result lines
    TProtocolData_DE ProtData_DE;
    QString GraphString;
    GraphDataSlot GraphData;       // TGraphData of a time series
    GraphDataSlot GraphData_Solar; // TGraphData_Solar of a PV curve

    // ProtData, ProtData_AN, ProtData_NCIC ... ProtData_RS: one block each, all nine held only
    // once one is set.
    const TOpaqueProtocolData &reportForm(ReportForm form) const;
    TOpaqueProtocolData &reportForm(ReportForm form);

    QString &setting(ItemSetting s);
    const QString &setting(ItemSetting s) const;
    void clearSettings();
    // Report texts, check flags and created marks of every report form.
    void clearReportData();

    friend bool operator==(const TStructItemData &, const TStructItemData &) = default;

private:
    HeapValue<std::array<TOpaqueProtocolData, kReportFormCount>> m_reportForms;
};

} // namespace dv
