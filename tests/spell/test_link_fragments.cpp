// The link's fragment-wise invalidation: an edit that names the fragments it
// touched costs the spelling of those fragments only; every other fragment
// keeps its errors, renumbered and moved to where the host has it now, and
// answers exactly as a link that spelled the new text from scratch.

#include "FakeSpellParties.h"

#include "framework/XQZExceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>
#include <vector>

using namespace fakes;

namespace {

const QStringList BASE = {
    "alpha brwn beta",    // 0
    "ovr gamma delta",    // 1
    "epsilon qick zeta",  // 2
    "eta brwn ovr theta", // 3
    "iota kappa lambda",  // 4 (no errors)
    "mu qick nu",         // 5
};

using TErr = std::tuple<int, int, int>; // fragment, start, count

struct TLinkUnderTest
{
    FakeChecker Checker;
    FakeHost *Host;
    std::unique_ptr<TXQZSpellLink> Link;

    explicit TLinkUnderTest(const QStringList &ALines, int ACaretLine = -1, int ACaretCol = 0)
        : Host(new FakeHost(ALines)), Link(new TXQZSpellLink(nullptr, Host))
    {
        Checker.Wrong = {"brwn", "ovr", "qick"};
        Host->SetCaret(ACaretLine, ACaretCol);
        Link->SetSpellChecker(&Checker);
    }

    std::vector<TErr> Errors(int AFragmentId)
    {
        std::vector<TErr> result;
        for (PSpellError e = Link->Data()->GetErrors(AFragmentId); e; e = e->Next)
            result.emplace_back(e->FragmentId, e->Start, e->Count);
        return result;
    }

    void ScanAll()
    {
        for (int f = 0; f < Host->Lines.size(); ++f)
            Link->Data()->GetErrors(f);
    }

    int WordsIn(const QStringList &ALines) const
    {
        int n = 0;
        for (const QString &line : ALines)
            Link->Scanner().ForEachWord(line, [&](int, int) { ++n; });
        return n;
    }
};

struct TEditCase
{
    const char *Name;
    int First;
    int Removed;
    QStringList New;
    int CaretLine;
    int CaretCol;
};

std::ostream &operator<<(std::ostream &AOut, const TEditCase &ACase) { return AOut << ACase.Name; }

class FragmentEdits : public ::testing::TestWithParam<TEditCase>
{
};

TEST_P(FragmentEdits, OnlyTouchedFragmentsAreSpelledAndAllAnswerAsAfterAFullScan)
{
    const TEditCase &c = GetParam();
    TLinkUnderTest t(BASE, 0, 0);
    t.ScanAll();

    t.Checker.SpellCalls = 0;
    t.Host->GetTextCalls = 0;
    t.Host->EditLines(c.First, c.Removed, c.New, c.CaretLine, c.CaretCol);

    TLinkUnderTest fresh(t.Host->Lines, c.CaretLine, c.CaretCol);
    for (int f = 0; f < t.Host->Lines.size(); ++f)
        EXPECT_EQ(t.Errors(f), fresh.Errors(f)) << "fragment " << f;
    // Only the new fragments were read and spelled, each once (the caret's
    // re-evaluation included).
    EXPECT_EQ(t.Checker.SpellCalls, t.WordsIn(c.New));
    EXPECT_EQ(t.Host->GetTextCalls, int(c.New.size()));
    EXPECT_EQ(t.Host->BadTextRequests, 0);

    // The error under the caret and the walk from the caret agree too.
    int f1 = -2, s1 = -2, n1 = -2, f2 = -2, s2 = -2, n2 = -2;
    EXPECT_EQ(t.Link->GetCaretError(f1, s1, n1), fresh.Link->GetCaretError(f2, s2, n2));
    EXPECT_EQ(std::tie(f1, s1, n1), std::tie(f2, s2, n2));
    const bool found = t.Link->MoveToNextError(false);
    EXPECT_EQ(found, fresh.Link->MoveToNextError(false));
    if (found) {
        ASSERT_EQ(t.Host->Selections.size(), 1);
        ASSERT_EQ(fresh.Host->Selections.size(), 1);
        EXPECT_EQ(t.Host->Selections[0].Fragment, fresh.Host->Selections[0].Fragment);
        EXPECT_EQ(t.Host->Selections[0].Start, fresh.Host->Selections[0].Start);
        EXPECT_EQ(t.Host->Selections[0].Count, fresh.Host->Selections[0].Count);
    }
    // And so does a walk over the whole text.
    t.Host->Selections.clear();
    fresh.Host->Selections.clear();
    t.Link->MoveToNextError(true);
    fresh.Link->MoveToNextError(true);
    ASSERT_EQ(t.Host->Selections.size(), fresh.Host->Selections.size());
    for (int i = 0; i < t.Host->Selections.size(); ++i)
        EXPECT_EQ(t.Host->Selections[i].Start, fresh.Host->Selections[i].Start);
}

INSTANTIATE_TEST_SUITE_P(
    Link, FragmentEdits,
    ::testing::Values(
        // Typing in a line: the later lines move by one position.
        TEditCase{"TypingInTheMiddle_CaretInTheEdit", 2, 1, {"epsilonx qick zeta"}, 2, 8},
        TEditCase{"TypingInTheMiddle_CaretAfterTheEdit", 2, 1, {"epsilonx qick zeta"}, 3, 5},
        TEditCase{"TypingInTheFirstLine", 0, 1, {"alphaa brwn beta"}, 0, 6},
        TEditCase{"TypingInTheLastLine", 5, 1, {"mu qick nuu"}, 5, 4},
        TEditCase{"EnterSplitsALine", 2, 1, {"epsilon qi", "ck zeta"}, 3, 0},
        TEditCase{"BackspaceJoinsTwoLines", 1, 2, {"ovr gamma deltaepsilon qick zeta"}, 1, 4},
        TEditCase{"LinesOnlyAdded", 3, 0, {"brwn new", "qick"}, 4, 0},
        TEditCase{"LinesOnlyRemoved_CaretAfter", 1, 2, {}, 2, 5},
        TEditCase{"AddedAtTheEnd", 6, 0, {"ovr"}, 6, 0},
        TEditCase{"AllRemoved", 0, 6, {""}, 0, 0},
        TEditCase{"AllReplaced", 0, 6, {"qick brwn", "ovr"}, 0, 1}),
    [](const ::testing::TestParamInfo<TEditCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST(LinkFragments, KeptFragmentsAreMovedOnceAndStayCached)
{
    TLinkUnderTest t(BASE);
    t.ScanAll();
    t.Host->EditLines(0, 1, {"alphaaaa brwn beta"}, 0, 3);
    t.Link->Data()->GetErrors(0);
    t.Host->SpanCalls = 0;
    t.Checker.SpellCalls = 0;
    const int start = t.Host->LineStart(3);
    const std::vector<TErr> moved{{3, start + 4, 4}, {3, start + 9, 3}};
    EXPECT_EQ(t.Errors(3), moved);
    EXPECT_EQ(t.Errors(3), moved);
    EXPECT_EQ(t.Host->SpanCalls, 1); // the position is taken once after the edit
    EXPECT_EQ(t.Checker.SpellCalls, 0);
    // Fragments before the edit are not even asked where they are.
    TLinkUnderTest u(BASE);
    u.ScanAll();
    u.Host->EditLines(4, 1, {"iota kappa"}, 4, 0);
    u.Host->SpanCalls = 0;
    u.Errors(0);
    u.Errors(3);
    EXPECT_EQ(u.Host->SpanCalls, 0);
}

TEST(LinkFragments, AHostWithoutSpansIsAskedForTheTextButNothingIsSpelled)
{
    TLinkUnderTest t(BASE);
    t.Host->SpanFromText = true;
    t.ScanAll();
    t.Host->EditLines(1, 1, {"ovr gammma delta"}, 1, 0);
    t.Checker.SpellCalls = 0;
    t.Host->GetTextCalls = 0;
    TLinkUnderTest fresh(t.Host->Lines);
    for (int f = 2; f < t.Host->Lines.size(); ++f)
        EXPECT_EQ(t.Errors(f), fresh.Errors(f));
    EXPECT_EQ(t.Checker.SpellCalls, 0);
    EXPECT_EQ(t.Host->GetTextCalls, 4);
}

TEST(LinkFragments, AFragmentChangedWithoutNoticeIsSpelledAgain)
{
    // The host names line 0 only, yet line 3 changed too: its length tells.
    TLinkUnderTest t(BASE);
    t.ScanAll();
    t.Host->Lines[3] = "eta brwn ovr thetaa qick";
    t.Host->EditLines(0, 1, {"alpha brwn betaa"}, 0, 0);
    TLinkUnderTest fresh(t.Host->Lines);
    EXPECT_EQ(t.Errors(3), fresh.Errors(3));
}

TEST(LinkFragments, EmptiedSlotsAreTakenBeforeTheRingGivesUpAList)
{
    QStringList lines;
    for (int i = 0; i < TLinkData::MAX_SIZE; ++i)
        lines << QStringLiteral("line brwn %1").arg(i);
    TLinkUnderTest t(lines);
    t.ScanAll(); // the cache is full
    t.Host->EditLines(5, 2, {"line ovr new"}, 5, 0);
    t.Errors(5); // fills one emptied slot
    t.Host->GetTextCalls = 0;
    t.Checker.SpellCalls = 0;
    for (int f = 0; f < t.Host->Lines.size(); ++f)
        t.Errors(f);
    EXPECT_EQ(t.Host->GetTextCalls, 0) << "a kept list was given up";
    EXPECT_EQ(t.Checker.SpellCalls, 0);
}

TEST(LinkFragments, TheHiddenCaretErrorFollowsItsFragment)
{
    // The caret sits behind a typed misspelling in line 3; a line inserted
    // above it moves it to line 4, and the error found under the caret is
    // the moved one, still hidden until the timer.
    TLinkUnderTest t(BASE, 3, 8);
    t.ScanAll();
    bool redraw = false;
    t.Link->InvalidateCaret(true, redraw);
    ASSERT_TRUE(t.Link->CaretHidden());
    t.Host->EditLines(1, 0, {"new line"}, 4, 8);
    EXPECT_TRUE(t.Link->CaretHidden());
    int f = -1, s = -1, n = -1;
    ASSERT_TRUE(t.Link->GetCaretError(f, s, n));
    EXPECT_EQ(std::tie(f, s, n), std::make_tuple(4, t.Host->LineStart(4) + 4, 4));
    QString word;
    EXPECT_TRUE(t.Link->GetCaretError(word));
    EXPECT_EQ(word, QStringLiteral("brwn"));
}

TEST(LinkFragments, NegativeArgumentsAreRefused)
{
    TLinkUnderTest t(BASE);
    EXPECT_THROW(t.Link->InvalidateFragments(-1, 0, 0), EAssertionFailed);
    EXPECT_THROW(t.Link->InvalidateFragments(0, -1, 0), EAssertionFailed);
    EXPECT_THROW(t.Link->InvalidateFragments(0, 0, -1), EAssertionFailed);
    // Huge counts are no overflow: everything from the first on goes.
    t.ScanAll();
    t.Link->InvalidateFragments(2, std::numeric_limits<int>::max(), 3);
    EXPECT_EQ(t.Link->Data()->Slot(1)->FragmentId, 1);
    for (int i = 0; i < t.Link->Data()->SlotCount(); ++i)
        if (PSpellError list = t.Link->Data()->Slot(i))
            EXPECT_LT(list->FragmentId, 2);
}

} // namespace
