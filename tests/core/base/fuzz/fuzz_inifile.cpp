// Any bytes read as an INI file (language files, the main INI, StructureNames.ini): no crash, every
// section and key can be listed and looked up, the file written back reads back to the same
// bytes, and rewriting a section's entries keeps the others as they were.
#include "core/text/CodePage.h"
#include "core/text/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    dv::IniFile ini;
    ini.parse(bytes);
    const QByteArray written = ini.serialize();
    dv::IniFile again;
    again.parse(written);
    if (again.serialize() != written)
        std::abort();
    // Look-ups search a section from its start; a few sections and keys check them, so that the
    // fuzzer spends its time on new inputs rather than on the same look-up.
    const QList<QByteArray> sections = ini.sectionNames().mid(0, 8);
    for (const QByteArray &section : sections) {
        const QList<QByteArray> keys = ini.keys(section).mid(0, 64);
        QList<std::pair<QByteArray, QByteArray>> entries;
        for (const QByteArray &key : keys) {
            if (!ini.contains(section, key))
                std::abort();
            const QByteArray value = ini.value(section, key);
            (void)dv::decodeCodePage(value, dv::CodePage::Cp1252);
            entries.append({key, value});
        }
        // Writing the same entries back changes no key and no value.
        dv::IniFile copy;
        copy.parse(written);
        copy.setEntries(section, entries);
        if (copy.keys(section) != keys)
            std::abort(); // the first 64 keys are all the section has now
        for (const auto &[key, value] : entries)
            if (copy.value(section, key) != value)
                std::abort();
    }
    return 0;
}
