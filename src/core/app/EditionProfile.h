#pragma once
// The edition this build is: fixed values, not settings. Another edition changes them here.
#include <QString>
#include <array>

namespace dv {

struct EditionProfile
{
    static constexpr const char *ApplicationTitle = "DORVANE PC-Win NV 310  "; // two blanks belong to it
    static constexpr const char *ProductName = "DORVANE PC-Win NV 310";
    static constexpr const char *HelpFileName = "HELP - DOR.html";
    // The help file name that also offers Help, Index.
    static constexpr const char *IndexedHelpFileName = "Tessaron HELP.html";
    static constexpr const char *MainIniName = "DOR_PC-Win_NV_300_Main.ini";
};

// Twelve one-byte switches of the original editions. All are cleared at start; this edition sets
// GermanProReport and PvReportForm. The two derived switches are ANDs of cleared ones.
struct EditionSwitches
{
    enum Index {
        GermanProReport = 0, // German four-page PRO report whatever the certificate type
        PvReportForm = 1,    // only counts together with switches that stay off
        Count = 12
    };
    std::array<unsigned char, Count> bytes{};

    void clear() { bytes.fill(0); }
    void setForThisEdition()
    {
        bytes[GermanProReport] = 1;
        bytes[PvReportForm] = 1;
    }
    bool isSet(int i) const { return bytes[size_t(i)] != 0; }
    // Shows Config, Options and makes a new structure start with more than one Object.
    bool optionsSwitch() const { return isSet(2) && isSet(3); }
    bool multiObjectSwitch() const { return isSet(4) && isSet(5); }
};

} // namespace dv
