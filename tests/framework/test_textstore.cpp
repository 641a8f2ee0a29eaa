// The text store in blocks of lines against a flat QString: every edit of a
// table (and a long random run) is applied to both, and every answer of the
// store is compared with the one the flat string gives.

#include "framework/XQZTextStore.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// LF is a break, and CR is one only when no LF follows. In a CRLF pair the LF is therefore the
// break: in a, CR, LF, b the next line starts at 3.
bool IsBreakAt(const QString &AText, int I)
{
    const char16_t c = AText.at(I).unicode();
    return c == u'\n' || (c == u'\r' && (I + 1 >= AText.size() || AText.at(I + 1).unicode() != u'\n'));
}

// Line starts of a flat text: a line begins behind every break.
std::vector<int> FlatLineStarts(const QString &AText)
{
    // A text ending in a break has an empty last line: ab followed by CR gives starts 0 and 3, and
    // empty text has one line.
    std::vector<int> starts{0};
    for (int i = 0; i < AText.size(); ++i)
        if (IsBreakAt(AText, i))
            starts.push_back(i + 1);
    return starts;
}

// Every answer of AStore against AFlat; positions sampled every AStep.
void ExpectSameAsFlat(const TXQZTextStore &AStore, const QString &AFlat, int AStep = 0)
{
    // By default there are about 3000 samples: for 22000 units the step is 7.
    if (AStep <= 0)
        AStep = std::max(1, int(AFlat.size()) / 3000);
    QString why;
    // Consistency is checked first, so a broken structure reports its own reason.
    ASSERT_TRUE(AStore.CheckConsistency(&why)) << why.toStdString();
    ASSERT_EQ(AStore.Length(), AFlat.size());
    ASSERT_EQ(AStore.Text(), AFlat);
    const std::vector<int> starts = FlatLineStarts(AFlat);
    ASSERT_EQ(AStore.LineCount(), int(starts.size()));
    // Lines are sampled eight times as densely as positions.
    for (int line = 0; line < int(starts.size()); line += std::max(1, AStep / 8)) {
        const int start = starts[std::size_t(line)];
        int end = start;
        // A line ends at its first CR or LF, so LineLength leaves the break out.
        while (end < AFlat.size() && AFlat.at(end) != u'\r' && AFlat.at(end) != u'\n')
            ++end;
        ASSERT_EQ(AStore.LineStart(line), start) << "line " << line;
        ASSERT_EQ(AStore.LineLength(line), end - start) << "line " << line;
        ASSERT_EQ(AStore.LineView(line), QStringView(AFlat).mid(start, end - start)) << "line " << line;
        // A line with its break lies inside one block.
        const int breakLength = end < AFlat.size() ? (AFlat.mid(end, 2) == QStringLiteral("\r\n") ? 2 : 1) : 0;
        // The break is 2 units for CRLF, 1 for a lone CR or LF and 0 on the last line, and the
        // line together with its break must lie in one block.
        ASSERT_TRUE(AStore.IsContiguous(start, end - start + breakLength)) << "line " << line;
    }
    for (int pos = 0; pos <= AFlat.size(); pos += AStep) {
        if (pos < AFlat.size()) {
            ASSERT_EQ(AStore.At(pos), AFlat.at(pos)) << "pos " << pos;
        }
        // The line of pos is the last start not above it, so a position on the LF of a CRLF pair
        // still belongs to the line before.
        const int line = int(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
        ASSERT_EQ(AStore.LineFromPos(pos), line) << "pos " << pos;
        // Near the end Mid returns fewer than 37 units, as QString::mid does.
        ASSERT_EQ(AStore.Mid(pos, 37), AFlat.mid(pos, 37)) << "pos " << pos;
    }
    // The chunks cover the text in order.
    QString joined;
    for (int pos = 0; pos < AStore.Length();) {
        const QStringView chunk = AStore.Chunk(pos);
        // An empty chunk would keep the walk from advancing.
        ASSERT_FALSE(chunk.isEmpty());
        joined += chunk;
        pos += int(chunk.size());
    }
    ASSERT_EQ(joined, AFlat);
}

QString Lines(int ACount, const QString &ABreak = QStringLiteral("\r\n"), int AWidth = 20)
{
    QString text;
    for (int i = 0; i < ACount; ++i) {
        text += QStringLiteral("line %1 ").arg(i).leftJustified(AWidth, QLatin1Char('x'));
        text += ABreak;
    }
    return text;
}

// Pos and Removed may reach past the text; both the store and the check clamp them.
struct TEditCase
{
    const char *Name;
    QString Start;
    int Pos;
    int Removed;
    QString Inserted;
};

// Lets gtest print a case by its name.
void PrintTo(const TEditCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

class TextStoreEdits : public ::testing::TestWithParam<TEditCase>
{
};

TEST_P(TextStoreEdits, MatchTheFlatString)
{
    const TEditCase &edit = GetParam();
    TXQZTextStore store;
    store.SetText(edit.Start);
    ExpectSameAsFlat(store, edit.Start);
    QString flat = edit.Start;
    const int pos = std::clamp(edit.Pos, 0, int(flat.size()));
    // In ClampedRange, Lines(5) is 110 units long, so pos 90 stays 90 and the 1000 removed become
    // 20.
    const int removed = std::clamp(edit.Removed, 0, int(flat.size()) - pos);
    const int linesBefore = store.LineCount();
    // The store gets the unclamped values and must clamp them itself.
    const TXQZTextStore::TEdit report = store.Replace(edit.Pos, edit.Removed, edit.Inserted);
    const std::vector<int> oldStarts = FlatLineStarts(flat);
    // The first line is found in the old text, before flat changes.
    const int firstLine = int(std::upper_bound(oldStarts.begin(), oldStarts.end(), pos) - oldStarts.begin()) - 1;
    flat.replace(pos, removed, edit.Inserted);
    ExpectSameAsFlat(store, flat);
    EXPECT_EQ(report.Pos, pos);
    EXPECT_EQ(report.Removed, removed);
    EXPECT_EQ(report.Inserted, edit.Inserted.size());
    EXPECT_EQ(report.FirstLine, firstLine);
    // Whatever the edit, LinesAdded less LinesRemoved equals the net change in LineCount.
    EXPECT_EQ(report.LinesAdded - report.LinesRemoved, store.LineCount() - linesBefore);
}

// BIG holds 1000 lines of 22 units, 22000 in all, and HUGE_LINE is one 50000-unit line without a
// break.
const QString BIG = Lines(1000);
const QString HUGE_LINE = QString(50000, QLatin1Char('w'));

INSTANTIATE_TEST_SUITE_P(
    Table, TextStoreEdits,
    ::testing::Values(
        TEditCase{"TypeIntoEmpty", QString(), 0, 0, QStringLiteral("a")},
        TEditCase{"BreakIntoEmpty", QString(), 0, 0, QStringLiteral("\r\n")},
        TEditCase{"DeleteAll", BIG, 0, int(BIG.size()), QString()},
        TEditCase{"ReplaceAllByOneWord", BIG, 0, int(BIG.size()), QStringLiteral("word")},
        TEditCase{"TypeInTheMiddle", BIG, int(BIG.size()) / 2, 0, QStringLiteral("x")},
        TEditCase{"TypeAtTheEnd", BIG, int(BIG.size()), 0, QStringLiteral("x")},
        TEditCase{"TypeAtTheStart", BIG, 0, 0, QStringLiteral("x")},
        TEditCase{"JoinTwoLines", BIG, 20, 2, QString()},
        TEditCase{"DeleteAcrossManyBlocks", BIG, 50, 15000, QString()},
        TEditCase{"PasteManyLines", BIG, 110, 0, Lines(700)},
        TEditCase{"PasteOverBlocks", BIG, 7, 9000, Lines(300, QStringLiteral("\n"))},
        TEditCase{"SplitACrLfPair", Lines(3), 21, 0, QStringLiteral("x")},
        TEditCase{"JoinCrAndLf", QStringLiteral("a\rb\nc"), 2, 1, QString()},
        TEditCase{"LoneBreaks", QStringLiteral("a\rb\nc\r\nd"), 3, 0, QStringLiteral("\r")},
        TEditCase{"CrAtTheEnd", QStringLiteral("ab\r"), 3, 0, QStringLiteral("\n")},
        TEditCase{"ClampedRange", Lines(5), 90, 1000, QStringLiteral("z")},
        TEditCase{"TypeIntoAHugeLine", Lines(10) + HUGE_LINE + QStringLiteral("\r\n") + Lines(10), 30000, 0,
                  QStringLiteral("y")},
        TEditCase{"BreakAHugeLine", HUGE_LINE, 25000, 0, QStringLiteral("\r\n")},
        TEditCase{"EmptyTheBlockBehindAHugeLine", HUGE_LINE + QStringLiteral("\r\ntail"), 50002, 4, QString()},
        TEditCase{"HugeLastLineWithItsBreak", Lines(10) + HUGE_LINE + QStringLiteral("\r\n"), 5, 0,
                  QStringLiteral("v")},
        TEditCase{"ManyEmptyLines", QString(), 0, 0, QString(5000, QLatin1Char('\n'))},
        TEditCase{"CutAWholeBlock", BIG, 0, 64 * 22, QString()}),
    [](const ::testing::TestParamInfo<TEditCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST(TextStore, TypingTouchesOneBlockAndKeepsBlocksBounded)
{
    TXQZTextStore store;
    QString flat = Lines(20000);
    store.SetText(flat);
    const int blocks = store.BlockCount();
    // 20000 lines of 22 units, 440000 in all, must fill more than 100 blocks.
    EXPECT_GT(blocks, 100);
    // Typing a long run into one line, then taking it out again, keeps the
    // block count near where it was and every block within its bounds.
    const int pos = int(flat.size()) / 3 + 5;
    for (int i = 0; i < 3000; ++i) {
        store.Replace(pos + i, 0, QStringLiteral("k"));
        flat.insert(pos + i, QLatin1Char('k'));
    }
    for (int i = 0; i < 3000; ++i) {
        store.Replace(pos, 1, QString());
        flat.remove(pos, 1);
    }
    ExpectSameAsFlat(store, flat, 97);
    EXPECT_LE(std::abs(store.BlockCount() - blocks), 2);
}

TEST(TextStore, EnterSplitsAndBackspaceMergesBlocks)
{
    TXQZTextStore store;
    QString flat = Lines(300);
    store.SetText(flat);
    const int pos = int(flat.size()) / 2;
    for (int i = 0; i < 400; ++i) {
        store.Replace(pos, 0, QStringLiteral("\r\n"));
        flat.insert(pos, QStringLiteral("\r\n"));
    }
    ExpectSameAsFlat(store, flat, 7);
    const int grown = store.BlockCount();
    for (int i = 0; i < 400; ++i) {
        store.Replace(pos, 2, QString());
        flat.remove(pos, 2);
    }
    ExpectSameAsFlat(store, flat, 7);
    // Merging must bring the block count below its peak.
    EXPECT_LT(store.BlockCount(), grown);
}

TEST(TextStore, TextIsSharedWithASingleBlockAndCurrentAfterEdits)
{
    TXQZTextStore store;
    store.SetText(QStringLiteral("one line"));
    const QString &text = store.Text();
    EXPECT_EQ(text, QStringLiteral("one line"));
    store.Replace(3, 1, QStringLiteral("-"));
    EXPECT_EQ(store.Text(), QStringLiteral("one-line"));
    store.SetText(Lines(500));
    EXPECT_EQ(store.Text(), Lines(500));
    store.Replace(0, 0, QStringLiteral("a"));
    EXPECT_EQ(store.Text(), QStringLiteral("a") + Lines(500));
}

// Random edits of every size, kind of break and place; seed and step count
// from XQZ_STORE_STEPS / the parameter so that a long run can be asked for.
class TextStoreRandom : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(TextStoreRandom, RandomEditsMatchTheFlatString)
{
    QRandomGenerator random(GetParam());
    TXQZTextStore store;
    // 400 lines of 30 + 2 units, 12800 in all.
    QString flat = Lines(400, QStringLiteral("\r\n"), 30);
    store.SetText(flat);
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("word "), QStringLiteral("\r\n"),
                                QStringLiteral("\n"), QStringLiteral("\r"), Lines(3),
                                Lines(90, QStringLiteral("\n")), QString(3000, QLatin1Char('q')),
                                QStringLiteral("\r\n\r\n\r\n")};
    // XQZ_STORE_STEPS above 0 sets the step count; otherwise it is 1500.
    const int steps = qEnvironmentVariableIntValue("XQZ_STORE_STEPS") > 0
        ? qEnvironmentVariableIntValue("XQZ_STORE_STEPS") : 1500;
    for (int step = 0; step < steps; ++step) {
        const int length = int(flat.size());
        const int pos = int(random.bounded(length + 1));
        int removed = 0;
        switch (random.bounded(4)) {
        case 0: removed = 0; break;
        case 1: removed = int(random.bounded(3)); break;
        case 2: removed = int(random.bounded(200)); break;
        // One in 20 of these removals may take any length up to the whole rest of the text.
        default: removed = random.bounded(20) == 0 ? int(random.bounded(length + 1)) : int(random.bounded(40)); break;
        }
        removed = std::min(removed, length - pos);
        QString inserted;
        // In a third of the steps nothing is inserted.
        if (random.bounded(3) != 0)
            inserted = pieces[int(random.bounded(int(pieces.size())))];
        store.Replace(pos, removed, inserted);
        flat.replace(pos, removed, inserted);
        // Past 200000 units, both start over from their first 50000 units.
        if (flat.size() > 200000) {
            store.SetText(flat.left(50000));
            flat = flat.left(50000);
        }
        // A full comparison runs every 50th step and at the last one; the other steps check only
        // consistency and length.
        if (step % 50 == 0 || step + 1 == steps)
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsFlat(store, flat, 13)) << "step " << step;
        else {
            QString why;
            ASSERT_TRUE(store.CheckConsistency(&why)) << "step " << step << ": " << why.toStdString();
            ASSERT_EQ(store.Length(), flat.size());
        }
    }
}

// Three seeds give three fixed runs.
INSTANTIATE_TEST_SUITE_P(Seeds, TextStoreRandom, ::testing::Values(1u, 2u, 3u));

} // namespace
