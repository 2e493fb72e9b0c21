#pragma once
// The instruments number item types in their own code. One table serves both directions: a
// download turns an instrument code into an item type, an upload an item type into the code.
namespace dv {

// The item type of an instrument code; 22 (undefined) for codes the table does not list.
int ItemTypeOfInstrumentCode(int code);
// The instrument code of an item type; -1 when the instruments have no code for it.
int InstrumentCodeOfItemType(int type);

} // namespace dv
