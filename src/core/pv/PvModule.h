#pragma once
// A PV module type as the KT 1470 and KT 1480 keep it in their list of up to 20, and as the
// private module database holds it (one workbook row, columns 1 to 18). All fields are texts.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace dv {

struct TPV_Modul
{
    // Fields 1 to 18 by column: 1 ModName, 2 and 3 texts, 4 to 13 the values ModValue4 ..
    // ModValue13, 14 to 18 further texts.
    std::array<QString, 18> fields;
    QString ModLine; // the raw line: every non-empty cell followed by ";" (import), or the received line

    QString &field(int column) { return fields[size_t(column - 1)]; }
    const QString &field(int column) const { return fields[size_t(column - 1)]; }
    const QString &ModName() const { return field(1); }

    friend bool operator==(const TPV_Modul &, const TPV_Modul &) = default;
};

inline constexpr int kMaxInstrumentModules = 20;

// Rows of the private database as read from a workbook: row 1 is the heading.
struct PvDatabaseImport
{
    QList<TPV_Modul> modules;
    bool outOfRange = false; // one or more rows were dropped for a missing name or a value out of range
};
PvDatabaseImport importPvDatabaseRows(const QList<QStringList> &rows);

// Move left: appends the chosen database modules in order while the instrument list holds fewer
// than 20. Returns how many were appended.
int appendToInstrumentList(QList<TPV_Modul> &instrument, const QList<TPV_Modul> &chosen);

// The module line the instrument takes: "M;" and fields 1 to 12, each followed by ";" (no check
// value).
QString pvModuleLine(const TPV_Modul &module);
// A received line ("M;…;!" + check value) as a module; an empty name reads "UNKNOWN".
TPV_Modul parsePvModuleLine(const QString &line);

} // namespace dv
