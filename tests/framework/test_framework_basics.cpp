/*
 * Checks the enum set kept in 64 bits, the rectangle with exclusive right and bottom edges and its
 * conversion to and from QRect, and the assertion and exception messages.
 */
#include "framework/XQZExceptions.h"
#include "framework/XQZRect.h"
#include "framework/XQZSet.h"

#include <gtest/gtest.h>

namespace {

enum TColourKind { ckRed, ckGreen, ckBlue, ckLast = 40 };
using TColourKinds = TXQZSet<TColourKind>;

TEST(XQZSet, MembershipAndOperators)
{
    TColourKinds s{ckRed, ckLast};
    EXPECT_TRUE(s.Contains(ckRed));
    EXPECT_FALSE(s.Contains(ckGreen));
    EXPECT_TRUE(s.Contains(ckLast));
    // ckLast = 40 uses bit 40 and ckRed uses bit 0, so Bits is 2^40 + 1.
    EXPECT_EQ(s.Bits(), (std::uint64_t(1) << 40) | 1u);

    const TColourKinds t{ckGreen, ckRed};
    EXPECT_EQ(s + t, (TColourKinds{ckRed, ckGreen, ckLast}));
    EXPECT_EQ(s - t, TColourKinds{ckLast});
    EXPECT_EQ(s * t, TColourKinds{ckRed});
    EXPECT_TRUE(TColourKinds{ckRed} <= s);
    EXPECT_FALSE(t <= s);
    EXPECT_TRUE(TColourKinds{}.IsEmpty());
    s.Exclude(ckRed).Exclude(ckLast);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(XQZRect, ExclusiveEdgesSurviveTheQtRoundTrip)
{
    const TRect r{10, 20, 30, 25};
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 5);
    // Left 10, top 20, right 30 and bottom 25 give width 20 and height 5; QRect's own right() for
    // that rectangle would be 29.
    EXPECT_EQ(r.ToQRect(), QRect(10, 20, 20, 5));
    EXPECT_EQ(TRect::FromQRect(r.ToQRect()), r);
    EXPECT_TRUE((TRect{5, 5, 5, 10}).IsEmpty());
}

TEST(XQZExceptions, AssertionNamesUnitAndLine)
{
    // XQZ_ASSERT stands two lines below, and the message must name that line, so moving either
    // line breaks the check.
    const int line = __LINE__ + 2;
    try {
        XQZ_ASSERT(1 + 1 == 3, "XQZOxtReader");
        FAIL() << "no exception";
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Assertion failure (XQZOxtReader, line %1)").arg(line));
        EXPECT_STREQ(e.what(), e.Message().toUtf8().constData());
    }
    EXPECT_NO_THROW(XQZ_ASSERT(true, "X"));
}

TEST(XQZExceptions, MessageKeepsNonAsciiText)
{
    const Exception e(QStringLiteral("Wörterbuch „de_DE.oxt“ fehlt"));
    EXPECT_EQ(QString::fromUtf8(e.what()), e.Message());
}

} // namespace
