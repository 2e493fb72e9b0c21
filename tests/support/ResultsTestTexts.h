#pragma once
// A text source for the results tests: every key shows as "[key]", so expected lines say which
// language text goes where without depending on the shipped wording.
#include "core/results/DisplayLines.h"

#include <QHash>

class KeyTexts : public dv::ResultTexts
{
public:
    QString text(const QByteArray &key) const override
    {
        const auto it = overrides.constFind(key);
        if (it != overrides.cend())
            return *it;
        return QLatin1Char('[') + QString::fromLatin1(key) + QLatin1Char(']');
    }
    QHash<QByteArray, QString> overrides; // real-looking texts where a test needs them
};
