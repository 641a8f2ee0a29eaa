// The array builder that collects values without duplicates.

#include "spell/XQZSpellUtils.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Capacity starts at 0, jumps to 8 on the first Add and doubles when full, so 20 values pass
// through 8, 16 and 32. ToArray then trims the capacity to the count; the last value is 19 * 3 =
// 57.
TEST(XQZArrayBuilder, GrowsFromEightByDoublingAndTrims)
{
    TXQZArrayBuilder<int> b;
    EXPECT_EQ(b.Capacity(), 0);
    QList<int> capacities;
    for (int i = 0; i < 20; ++i) {
        b.Add(i * 3);
        if (capacities.isEmpty() || capacities.last() != b.Capacity())
            capacities << b.Capacity();
    }
    EXPECT_EQ(capacities, (QList<int>{8, 16, 32}));
    EXPECT_EQ(b.Count(), 20);
    const QList<int> a = b.ToArray();
    ASSERT_EQ(a.size(), 20);
    EXPECT_EQ(a.first(), 0);
    EXPECT_EQ(a.last(), 57);
    EXPECT_EQ(b.Capacity(), 20);
    EXPECT_TRUE(TXQZArrayBuilder<int>().ToArray().isEmpty());
}

// Contains compares exactly, case included, and looks only at the first Count slots. Unused slots
// hold default-constructed strings, which equal QString().
TEST(XQZArrayBuilder, ContainsIsExactForStrings)
{
    TXQZArrayBuilder<QString> b;
    for (const char *s : {"Colour", "color", "Colour", "colour"})
        if (!b.Contains(QString::fromLatin1(s)))
            b.Add(QString::fromLatin1(s));
    EXPECT_EQ(b.ToArray(), (QList<QString>{"Colour", "color", "colour"}));
    EXPECT_FALSE(b.Contains(QStringLiteral("COLOR")));
    // Slots beyond the count hold nothing that Contains could find.
    TXQZArrayBuilder<QString> e;
    e.Add(QStringLiteral("x"));
    EXPECT_FALSE(e.Contains(QString()));
}

} // namespace
