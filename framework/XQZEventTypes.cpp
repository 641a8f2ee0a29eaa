#include "framework/XQZEventTypes.h"

#include "framework/XQZExceptions.h"

QEvent::Type XQZReserveEventType(int AType, const char *AUnit)
{
    // Qt answers the number asked for while it is free, another one when it
    // is taken. Asking twice for the same number (two call sites of one
    // type) finds it taken by ourselves, so each type is reserved only once.
    const int granted = QEvent::registerEventType(AType);
    XQZ_ASSERT(granted == AType, AUnit);
    return static_cast<QEvent::Type>(AType);
}
