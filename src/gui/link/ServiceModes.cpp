/*
 * Compares the program's arguments with service words compiled in as build settings; the build
 * stops if the lab word is not defined.
 */
#include "ServiceModes.h"

#ifndef DV_SERVICE_WORD_LAB
#error "DV_SERVICE_WORD_LAB is a setting of the build"
#endif

namespace dv {

namespace {
const QLatin1String kLabWord(DV_SERVICE_WORD_LAB);
const QLatin1String kDateWord(DV_SERVICE_WORD_CALDATE);
} // namespace

ServiceModes ServiceModes::fromArguments(const QStringList &args)
{
    ServiceModes m;
    m.calibrationLab = !args.isEmpty() && args.at(0) == kLabWord;
    // Because the date word is also accepted second, the lab word followed by the date word turns
    // on both modes.
    m.calibrationDate = (!args.isEmpty() && args.at(0) == kDateWord) || (args.size() > 1 && args.at(1) == kDateWord);
    return m;
}

bool ServiceModes::isServiceWord(const QString &arg)
{
    return arg == kLabWord || arg == kDateWord;
}

quint16 ServiceModes::serialCheckMask()
{
    return quint16(DV_SERIAL_CHECK_MASK);
}

} // namespace dv
