#pragma once
// dorvane-cli export: the results table of a document as the program's File, Export writes it.
#include "CommandLine.h"

#include "core/table/ResultsTable.h"

namespace dv::cli {

extern const CommandDef kExportCommand;

// The results table a command shows: --item PATH, --level full|medium|low, --sub or --no-sub.
struct TableSelection
{
    QString item;
    DetailLevel level = DetailLevel::Full;
    bool sub = true;
};
QList<OptionDef> tableOptions();
// False after a usage message.
bool readTableSelection(const Call &call, TableSelection &selection);

} // namespace dv::cli
