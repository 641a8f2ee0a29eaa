// Configuration text that is damaged or written by hand: what the INI store
// makes of it.

#include "framework/XQZIniStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Integer values at the edges of the 32 bits the store reads: the smallest
// int written in hexadecimal with a minus sign used to overflow when negated.
TEST(ConfigIntegerEdges, ReadWithoutOverflow)
{
    struct Case { const char *Text; int Expected; };
    const Case cases[] = {
        {"-$80000000", INT_MIN},   {"-0x80000000", INT_MIN}, {"$80000000", INT_MIN},
        {"-$FFFFFFFF", 1},         {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
        {"2147483648", -7},        {"-$100000000", -7},      {"--1", -7},
        {"-$-1", -7},
    };
    for (const Case &c : cases) {
        TXQZMemIniFile ini;
        ini.LoadFromBytes(QByteArray("[Files]\r\n\"a.oxt\"=") + c.Text + "\r\n");
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Files"), QStringLiteral("\"a.oxt\""), -7), c.Expected)
            << c.Text;
    }
}

} // namespace
