// The icon class of a step's state in the long maintenance runs: -1 not
// started, 0 running, 1 done, 2 failed, 3 left out by choice (an
// information mark, not a failure's).
#pragma once

#include <QString>

inline QString stepStateIconClass(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral("TAPE_PLAY");
    case 1:
        return QStringLiteral("CHECKICON");
    case 2:
        return QStringLiteral("CANCELICON");
    case 3:
        return QStringLiteral("ICON_INFO_16_256");
    default:
        return QStringLiteral("EMPTYICON");
    }
}
