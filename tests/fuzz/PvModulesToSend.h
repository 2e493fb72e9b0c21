#pragma once
// The three modules the PV module target and its seed recorder send to the instrument.
#include "core/pv/PvModule.h"

#include <QList>

namespace dvfuzz {

inline QList<dv::TPV_Modul> modulesToSend()
{
    QList<dv::TPV_Modul> list;
    for (int n = 1; n <= 3; ++n) {
        dv::TPV_Modul m;
        m.field(1) = QStringLiteral("Module %1").arg(n);
        for (int c = 4; c <= 13; ++c)
            m.field(c) = QString::number(n * 10 + c);
        list << m;
    }
    return list;
}

} // namespace dvfuzz
