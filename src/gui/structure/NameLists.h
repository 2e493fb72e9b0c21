#pragma once
// The current item names kept per type in the settings.
namespace dv {
class AppContext;
// Clears the current name of every type, so that the next start loads them in the new language.
void clearCurrentNameLists(AppContext &ctx);
}
