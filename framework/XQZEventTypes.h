#pragma once
// The component set's own event types have fixed numbers (the control
// messages other code may already send by number). Each is reserved with Qt
// once, so that no other registration hands the same number out.

#include "framework/XQZExport.h"

#include <QEvent>

// Reserves event type AType with Qt and returns it; raises EAssertionFailed
// naming AUnit when Qt has already given that number to someone else.
XQZ_EXPORT QEvent::Type XQZReserveEventType(int AType, const char *AUnit);
