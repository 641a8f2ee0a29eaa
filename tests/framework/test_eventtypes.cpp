// Fixed event type numbers reserved with Qt.

#include "framework/XQZEventTypes.h"
#include "framework/XQZExceptions.h"

#include <gtest/gtest.h>

TEST(EventTypes, ReservedOnceAndRefusedWhenTaken)
{
    const int number = 51234;
    EXPECT_EQ(int(XQZReserveEventType(number, "Test")), number);
    // Taken now: Qt would hand out another number, and the clash is reported.
    EXPECT_THROW(XQZReserveEventType(number, "Test"), EAssertionFailed);
}
