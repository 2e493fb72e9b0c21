/*
 * Chooses which stored version text the firmware variant comes from, comparing the type code as
 * exact text.
 */
#include "Document.h"

namespace dv {

QString Document::firmwareVariantSource() const
{
    static const QStringList kByFirmware = {"20", "24", "25", "26"};
    return kByFirmware.contains(instrumentField(DocInstrument::TypeCode))
               ? instrumentField(DocInstrument::FirmwareVersion)
               : instrumentField(DocInstrument::HardwareVersion);
}

} // namespace dv
