// Word scanning, the separator set and the fragment error cache.

#include "FakeSpellParties.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fakes;

namespace {

// Each test gets a fresh checker, host and link. The tests drive the link through the host's lines
// and caret, then inspect the cache behind Data().
struct ScanFixture : ::testing::Test
{
    // Declared first, so it is destroyed last, after the link that holds its address from SetUp
    // onward.
    FakeChecker checker;
    FakeHost *host = new FakeHost();
    // Members are initialized in declaration order, so host is already set when the link receives
    // it.
    std::unique_ptr<TXQZSpellLink> link{new TXQZSpellLink(nullptr, host)};

    // Runs before each test body. Tests that need no checker detach it again with
    // SetSpellChecker(nullptr).
    void SetUp() override { link->SetSpellChecker(&checker); }

    // Returns the link's cache data by reference; the tests read slots, free-list counts and caret
    // state through it.
    TLinkData &Data() { return *link->Data(); }

    // Sets the lines, forgetting every cached error.
    void SetLines(const QStringList &ALines)
    {
        host->Lines = ALines;
        // Without this the cache could still answer from slots filled for the previous lines, and
        // counts of GetTextCalls would miss the rescan.
        link->Invalidate(liErrors);
    }
};

// ---------------------------------------------------------------------------
// Scanning

struct ScanCase
{
    const char *Name;
    QString Text;
    QString Separators; // settings' WordSeparators; empty: the checker's default
    // Copied into the checker's rejected set; with an empty list the rows report no errors.
    QStringList Wrong;
    // Added to every reported start: in TwoSpacesOffset10, "def" sits at index 5, so it is
    // reported at 15.
    int Offset;
    QStringList Words;            // words put to the checker (up to a NUL)
    QList<QPair<int, int>> Errors; // reported (start, count)
};

// Lets the test runner print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ScanCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

class ScanTable : public ScanFixture, public ::testing::WithParamInterface<ScanCase>
{
};

// Runs one table row. The row's separators and rejected words go to the spell object and the
// checker, and the text is scanned once. Both the asked words and the (start, count) errors are
// then compared in order.
TEST_P(ScanTable, ReportsWordsAndErrors)
{
    const ScanCase &c = GetParam();
    // An empty string here leaves the checker's default separators in force.
    link->SpellObject()->SetWordSeps(c.Separators);
    checker.Wrong = QSet<QString>(c.Wrong.begin(), c.Wrong.end());
    // Makes the checker append each word it is asked to SpelledWords.
    checker.RecordWords = true;
    CollectingAdder adder;
    link->Spell(c.Text.constData(), int(c.Text.size()), c.Offset, &adder);
    EXPECT_EQ(checker.SpelledWords, c.Words);
    QList<QPair<int, int>> errors;
    for (const auto &e : adder.Errors)
        errors.append({e.Start, e.Count});
    EXPECT_EQ(errors, c.Errors);
}

// The explicit length of 5 keeps the NUL and the two letters after it; without it fromUtf16 would
// stop at the NUL and yield only "ab".
const QString NUL_WORD = QString::fromUtf16(u"ab\0cd", 5);

// In EndClosesLastWord, "abc" starts at index 2 and the text ends without a separator, so with
// offset 1 it is reported as (3, 3). In RejectedJoinedRunIsOneError, the piece "s" is rejected,
// "it's" is then asked and also rejected, so one error spans all four units from 0. The final
// lambda names each instantiated test after the row's Name.
INSTANTIATE_TEST_SUITE_P(
    Scan, ScanTable,
    ::testing::Values(
        ScanCase{"TwoSpacesOffset10", "abc  def", "", {"def"}, 10, {"abc", "def"}, {{15, 3}}},
        ScanCase{"EndClosesLastWord", "x abc", "", {"abc"}, 1, {"x", "abc"}, {{3, 3}}},
        ScanCase{"LeadingAndTrailingSeparators", "  ab\tcd  ", "", {"ab", "cd"}, 0, {"ab", "cd"},
                 {{2, 2}, {5, 2}}},
        // The apostrophe splits; the question mark ends a word. A rejected
        // piece sends the joined run to the checker, whose answer decides
        // for all of it.
        ScanCase{"ApostropheSplitsAndJoins", "it's end?", "", {"s"}, 0, {"it", "s", "it's", "end"}, {}},
        ScanCase{"RejectedJoinedRunIsOneError", "it's end?", "", {"s", "it's"}, 0, {"it", "s", "it's", "end"},
                 {{0, 4}}},
        ScanCase{"SeparatorsOnly", " ,.;  ", "", {}, 0, {}, {}},
        ScanCase{"Empty", "", "", {}, 0, {}, {}},
        // Letters beyond Latin-1 are compared whole: U+0105 is no control
        // character, U+0120 no space, U+0440 no '@'.
        ScanCase{"LettersAboveLatin1StayInWords", QString::fromUtf16(u"ab\u0105cd \u0440\u0120x"), "", {}, 0,
                 {QString::fromUtf16(u"ab\u0105cd"), QString::fromUtf16(u"\u0440\u0120x")}, {}},
        // The whole word, NUL included, is one error of 5 code units.
        ScanCase{"NulIsAWordCharacter", NUL_WORD, "", {"ab"}, 0, {"ab"}, {{0, 5}}},
        ScanCase{"OwnSeparatorsReplaceDefault", "it's a-b", "x", {}, 0, {"it's", "a-b"}, {}},
        // A listed U+00E9 separates; U+01E9, which shares its low byte, does not.
        ScanCase{"ListedLatin1SeparatesAlone", QString::fromUtf16(u"a\u00E9b\u01E9c"), QString::fromUtf16(u"\u00E9"),
                 {QString::fromUtf16(u"b\u01E9c")}, 0, {"a", QString::fromUtf16(u"b\u01E9c")}, {{2, 3}}},
        // Listed 'N' and 'O' do not reach U+044E and U+044F.
        ScanCase{"NoLowByteAliasing", QString::fromUtf16(u"aNb\u044Ec\u044Fd"), "NO", {}, 0,
                 {"a", QString::fromUtf16(u"b\u044Ec\u044Fd")}, {}},
        // A listed character above Latin-1 separates, and only that one.
        ScanCase{"HighSeparatorListed", QString::fromUtf16(u"ban\u0461ana"), QString::fromUtf16(u"\u0461"), {},
                 0, {"ban", "ana"}, {}}),
    [](const ::testing::TestParamInfo<ScanCase> &AInfo) { return std::string(AInfo.param.Name); });

// With no word characters, '-' and '.' split "a-b c.d" into four words. The checker's Changed
// signal is what makes the link pick up new word characters, which then win even over separators
// given to the link itself.
TEST_F(ScanFixture, CheckersWordCharactersJoinWordsAfterItsChange)
{
    checker.RecordWords = true;
    CollectingAdder adder;
    const QString text = QStringLiteral("a-b c.d");
    link->Spell(text.constData(), int(text.size()), 0, &adder);
    EXPECT_EQ(checker.SpelledWords, (QStringList{"a", "b", "c", "d"}));

    // Switching dictionaries on or off is a change of the checker: the link
    // takes the word characters of those switched on then, also under its
    // own separators.
    checker.WordChars = QStringLiteral("-.");
    // Setting WordChars alone is not enough; the link rereads them only on this notification.
    checker.Changed();
    checker.SpelledWords.clear();
    link->Spell(text.constData(), int(text.size()), 0, &adder);
    EXPECT_EQ(checker.SpelledWords, (QStringList{"a-b", "c.d"}));

    // '-' and '.' are listed here as own separators, yet the checker's word characters still keep
    // them inside words.
    link->SpellObject()->SetWordSeps(QStringLiteral("-. "));
    checker.SpelledWords.clear();
    link->Spell(text.constData(), int(text.size()), 0, &adder);
    EXPECT_EQ(checker.SpelledWords, (QStringList{"a-b", "c.d"}));

    // Clearing the characters and signalling again returns to the default split.
    checker.WordChars.clear();
    checker.Changed();
    checker.SpelledWords.clear();
    link->Spell(text.constData(), int(text.size()), 0, &adder);
    EXPECT_EQ(checker.SpelledWords, (QStringList{"a", "b", "c", "d"}));
}

// Checks the layers of the separator set. Codes 1 to 32 always separate and NUL never does. The
// remaining entries come either from the own list, which replaces the checker's, or from the
// checker.
TEST_F(ScanFixture, SeparatorSetHoldsBaseSetAndOwnCharacters)
{
    EXPECT_FALSE(link->IsSeparator(0));
    // The whole range 1..32, space included, belongs to the base set whatever list is active.
    for (char16_t c = 1; c <= 32; ++c)
        EXPECT_TRUE(link->IsSeparator(c)) << int(c);
    EXPECT_TRUE(link->IsSeparator(u'\''));
    EXPECT_TRUE(link->IsSeparator(u'-'));
    EXPECT_TRUE(link->IsSeparator(u'?'));
    EXPECT_FALSE(link->IsSeparator(u'a'));

    // An own list replaces the checker's default list instead of extending it.
    link->SpellObject()->SetWordSeps(QStringLiteral("?"));
    EXPECT_TRUE(link->IsSeparator(u'?'));
    EXPECT_FALSE(link->IsSeparator(u'\'')); // replaced, not added
    EXPECT_TRUE(link->IsSeparator(u' '));
    EXPECT_FALSE(link->IsSeparator(u'\u013F')); // shares the low byte of '?'

    // With no checker and an empty own list, only the base set is left.
    link->SetSpellChecker(nullptr);
    link->SpellObject()->SetWordSeps(QString());
    EXPECT_FALSE(link->IsSeparator(u'?')); // neither own nor checker separators
    EXPECT_TRUE(link->IsSeparator(u'\n'));
}

// ---------------------------------------------------------------------------
// The cache

TEST_F(ScanFixture, FragmentWithoutErrorsIsCachedAsMarker)
{
    // Three fragments without errors: only correct words, only separators, and an empty line.
    SetLines({"all good here", " ,, ", ""});
    for (int f = 0; f < 3; ++f) {
        // Reset per fragment so the count below covers just this fragment's two lookups.
        host->GetTextCalls = 0;
        EXPECT_EQ(Data().GetErrors(f), nullptr);
        EXPECT_EQ(Data().GetErrors(f), nullptr);
        // The second lookup must come from the cache, so the text is fetched exactly once.
        EXPECT_EQ(host->GetTextCalls, 1) << "fragment " << f << " scanned twice";
        // Although GetErrors reports nullptr, the slot holds a zero-length record, which marks the
        // fragment as scanned with no errors rather than never scanned.
        const PSpellError marker = Data().Slot(f);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->FragmentId, f);
        EXPECT_EQ(marker->Start, 0);
        EXPECT_EQ(marker->Count, 0);
        EXPECT_EQ(marker->Next, nullptr);
    }
}

// In "aa bb cc dd" the rejected "bb" and "dd" start at indexes 3 and 9 of the line. Errors are
// stored as positions in the whole text, so the expected starts add the host's line start.
TEST_F(ScanFixture, ErrorListIsAscendingAndCached)
{
    checker.Wrong = {"bb", "dd"};
    SetLines({"first", "aa bb cc dd"});
    const PSpellError e = Data().GetErrors(1);
    ASSERT_NE(e, nullptr);
    const int base = host->LineStart(1);
    EXPECT_EQ(e->FragmentId, 1);
    EXPECT_EQ(e->Start, base + 3);
    EXPECT_EQ(e->Count, 2);
    ASSERT_NE(e->Next, nullptr);
    EXPECT_EQ(e->Next->Start, base + 9);
    EXPECT_EQ(e->Next->Next, nullptr);
    // The same list pointer comes back, so the second call answered from the cache.
    EXPECT_EQ(Data().GetErrors(1), e);
    // GetErrorText points into the fragment's text at the error's start; two characters read from
    // it give "dd".
    EXPECT_EQ(QString(Data().GetErrorText(e->Next), 2), QStringLiteral("dd"));
}

// Slots are created on demand, doubling from 4 and capped at 100 instead of 128. Once they are
// full, new fragments overwrite slots in turn starting from slot 0, and NextFrag names the next
// slot to overwrite.
TEST_F(ScanFixture, SlotsGrowInStepsUpTo100ThenWrap)
{
    QStringList lines;
    for (int i = 0; i < 130; ++i)
        lines << QStringLiteral("line %1").arg(i);
    SetLines(lines);
    EXPECT_EQ(Data().SlotCount(), 0);
    QList<int> sizes;
    for (int f = 0; f < 130; ++f) {
        Data().GetErrors(f);
        // Records each distinct slot count once, so the list shows the growth steps.
        if (sizes.isEmpty() || sizes.last() != Data().SlotCount())
            sizes << Data().SlotCount();
    }
    EXPECT_EQ(sizes, (QList<int>{4, 8, 16, 32, 64, 100}));
    // Fragments 100..129 replaced the oldest in slots 0..29.
    EXPECT_EQ(Data().Slot(0)->FragmentId, 100);
    EXPECT_EQ(Data().Slot(29)->FragmentId, 129);
    EXPECT_EQ(Data().Slot(30)->FragmentId, 30);
    // After 30 replacements, the next slot to be overwritten is slot 30.
    EXPECT_EQ(Data().NextFrag(), 30);

    host->GetTextCalls = 0;
    // Fragment 30 kept its slot, so no text is fetched.
    Data().GetErrors(29 + 1); // still cached
    EXPECT_EQ(host->GetTextCalls, 0);
    // Fragment 0 lost slot 0 to fragment 100, so it is fetched again and takes slot 30, the next
    // in turn.
    Data().GetErrors(0); // replaced long ago: scanned again, into slot 30
    EXPECT_EQ(host->GetTextCalls, 1);
    EXPECT_EQ(Data().Slot(30)->FragmentId, 0);

    // 100 markers in the slots plus one spare: a new fragment's marker is
    // taken before the replaced one is released, and replaced ones are reused.
    const int records = 101;
    // Clearing errors empties every slot and restarts the replacement order at slot 0, but keeps
    // the slot array at its size.
    link->Invalidate(liErrors);
    EXPECT_EQ(Data().SlotCount(), 100); // never shrinks
    EXPECT_EQ(Data().NextFrag(), 0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Data().Slot(i), nullptr);
    // Every fragment here is free of errors, so each slot held only a marker record.
    EXPECT_EQ(Data().FreeErrorCount(), records); // every marker went to the free list
}

// The caret error points into a slot's list. When that slot is overwritten its records may be
// reused, so the link must drop the pointer and mark it as needing a new lookup.
TEST_F(ScanFixture, ReplacingTheCaretErrorsListMakesItUndetermined)
{
    checker.Wrong = {"wrng"};
    QStringList lines{"a wrng word"};
    for (int i = 1; i < 101; ++i)
        lines << QStringLiteral("fine %1").arg(i);
    SetLines(lines);
    host->SetCaret(0, 4); // inside "wrng"
    link->Invalidate(liErrors);
    const PSpellError ce = Data().GetCaretError();
    ASSERT_NE(ce, nullptr);
    EXPECT_EQ(ce, Data().Slot(0));
    EXPECT_EQ(Data().CaretErrorField(), ce);
    for (int f = 1; f < 100; ++f)
        Data().GetErrors(f);
    // Filling slots 1 to 99 leaves slot 0, and with it the caret error, untouched.
    EXPECT_EQ(Data().CaretErrorField(), ce);
    Data().GetErrors(100); // the 101st distinct fragment takes slot 0
    EXPECT_EQ(Data().Slot(0)->FragmentId, 100);
    // PTR_NEED_INIT, unlike nullptr, means the caret error is not known yet, rather than known to
    // be absent.
    EXPECT_EQ(Data().CaretErrorField(), PTR_NEED_INIT);
    // Determined again on demand (rescanning fragment 0).
    const PSpellError again = Data().GetCaretError();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FragmentId, 0);
}

// Walks the cases where no caret error exists: no caret fragment, caret on a correct word, caret
// on an error-free line, and an inactive checker. The one error in between is "bad" at positions 6
// to 8.
TEST_F(ScanFixture, CaretErrorIsNilWithoutFragmentOrOnCorrectWordOrMarker)
{
    checker.Wrong = {"bad"};
    SetLines({"good bad", "fine"});
    // Fragment -1 means no fragment holds the caret.
    host->SetCaret(-1, 0);
    Data().ResetCaretError();
    EXPECT_EQ(Data().GetCaretError(), nullptr);
    // This nil answer is stored as nil, not PTR_NEED_INIT, and it needed no text.
    EXPECT_EQ(Data().CaretErrorField(), nullptr);
    EXPECT_EQ(host->GetTextCalls, 0);

    // Position 2 lies in "good", which the checker accepts.
    host->MoveCaret(0, 2);
    EXPECT_EQ(Data().GetCaretError(), nullptr);
    host->MoveCaret(1, 2);
    EXPECT_EQ(Data().GetCaretError(), nullptr);
    // "bad" starts at index 5, which is position 6 counting from 1, and 8 is its last character,
    // so the caret finds it.
    host->MoveCaret(0, 8);
    ASSERT_NE(Data().GetCaretError(), nullptr);
    EXPECT_EQ(Data().GetCaretError()->Count, 3);

    // Inactive: always nil.
    checker.Active = false;
    checker.Changed();
    host->MoveCaret(0, 8);
    EXPECT_EQ(Data().GetCaretError(), nullptr);
}

// With Start 4 and Count 3 the error covers carets 4 through 7. FindErrorAt accepts both ends,
// caret Start + Count included. FindErrorAfter wants the error to begin strictly after the caret,
// so only caret 3 finds it.
TEST_F(ScanFixture, FindErrorAtIncludesBothEndsAndFindErrorAfterIsStrict)
{
    checker.Wrong = {"xyz"};
    SetLines({"ab xyz"});
    const PSpellError e = Data().GetErrors(0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Start, 4); // positions count from 1
    struct Case { int Caret; bool At; bool After; } cases[] = {
        {3, false, true}, {4, true, false}, {6, true, false}, {7, true, false}, {8, false, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(TLinkData::FindErrorAt(e, 0, c.Caret) == e, c.At) << c.Caret;
        EXPECT_EQ(TLinkData::FindErrorAfter(e, 0, c.Caret) == e, c.After) << c.Caret;
    }
    // A fragment id that matches no record yields nil from both searches.
    EXPECT_EQ(TLinkData::FindErrorAt(e, 1, 5), nullptr);
    EXPECT_EQ(TLinkData::FindErrorAfter(e, 1, 0), nullptr);
    EXPECT_EQ(TLinkData::FindErrorAt(nullptr, 0, 5), nullptr);
}

// TErrorAdderImpl collects records for one fragment. Discard hands them back to the cache's free
// list instead of storing them in a slot.
TEST_F(ScanFixture, ErrorAdderIgnoresEmptyWordsAndKeepsOrder)
{
    TErrorAdderImpl adder;
    adder.Reset(&Data(), 7);
    // Counts of zero or below add no record.
    adder.AddError(5, 0);
    adder.AddError(5, -2);
    EXPECT_EQ(adder.Errors(), nullptr);
    adder.AddError(5, 2);
    adder.AddError(9, 1);
    ASSERT_NE(adder.Errors(), nullptr);
    EXPECT_EQ(adder.Errors()->FragmentId, 7);
    EXPECT_EQ(adder.Errors()->Start, 5);
    ASSERT_NE(adder.Errors()->Next, nullptr);
    EXPECT_EQ(adder.Errors()->Next->Start, 9);
    EXPECT_EQ(adder.Errors()->Next->Next, nullptr);
    adder.Discard();
    // Both kept records went back to the free list; the ignored calls took none.
    EXPECT_EQ(Data().FreeErrorCount(), 2);
}

// A scan that throws leaves the slots as they were. Records already made for the failed fragment
// are recycled, and the next successful scan draws from them.
TEST_F(ScanFixture, FailedScanChangesNoSlotAndRecyclesRecords)
{
    checker.Wrong = {"bad"};
    checker.ThrowOnWord = QStringLiteral("boom");
    SetLines({"bad worse bad boom", "fine"});
    // The checker throws on "boom" after both "bad" errors were recorded; "worse" is not rejected.
    EXPECT_THROW(Data().GetErrors(0), std::runtime_error);
    EXPECT_EQ(Data().SlotCount(), 0);
    EXPECT_EQ(Data().FreeErrorCount(), 2); // the two "bad" records
    host->ThrowOnText = 1;
    EXPECT_THROW(Data().GetErrors(1), std::runtime_error);
    EXPECT_EQ(Data().SlotCount(), 0);
    checker.ThrowOnWord.clear();
    // The rescan needs two records again and takes both from the free list.
    ASSERT_NE(Data().GetErrors(0), nullptr);
    EXPECT_EQ(Data().FreeErrorCount(), 0); // reused
}

// BufferWord copies Count characters into one shared buffer and ends them with a NUL, so the
// result reads as a NUL-terminated string.
TEST_F(ScanFixture, BufferWordAppendsNulAndReusesBuffer)
{
    const QString word = QStringLiteral("abcdef");
    const QChar *b = Data().BufferWord(word.constData(), 6);
    EXPECT_EQ(QString(b), word);
    EXPECT_EQ(b[6], QChar(0));
    // A shorter word reuses the same buffer and is cut by the new NUL.
    const QChar *c = Data().BufferWord(word.constData(), 3);
    EXPECT_EQ(c, b);
    EXPECT_EQ(QString(c), QStringLiteral("abc"));
    // A null pointer with length 0 yields an empty terminated string.
    EXPECT_EQ(QString(Data().BufferWord(nullptr, 0)), QString());
}

// ---------------------------------------------------------------------------
// Areas

TEST_F(ScanFixture, AreasPerTagWithoutHiddenCaretError)
{
    checker.Wrong = {"aaaa", "bbbb"};
    SetLines({"aaaa bbbb"});
    // Row 0 holds the first seven characters and row 1 the last two.
    host->CharsPerRow = 7; // "aaaa bb" | "bb"
    const PSpellError errs = Data().GetErrors(0);
    ASSERT_NE(errs, nullptr);

    Data().GetAreas(errs, 0);
    Data().GetAreas(errs, 0); // the previous areas are released first
    TSpellAreasImpl areas;
    // Reset takes the error list, the row and the error to hide; nullptr hides none.
    areas.Reset(errs, 0, nullptr);
    int x1 = 0;
    int x2 = 0;
    QList<QPair<int, int>> got;
    while (areas.Next(x1, x2))
        got.append({x1, x2});
    EXPECT_EQ(got, (QList<QPair<int, int>>{{0, 40}, {50, 70}})); // swapped into order

    // Row 1 only holds the rest of "bbbb"; computing it drops row 0's areas.
    Data().GetAreas(errs, 1);
    areas.Reset(errs, 0, nullptr);
    EXPECT_FALSE(areas.Next(x1, x2));
    areas.Reset(errs, 1, nullptr);
    ASSERT_TRUE(areas.Next(x1, x2));
    EXPECT_EQ(qMakePair(x1, x2), qMakePair(0, 20));
    EXPECT_FALSE(areas.Next(x1, x2));

    // The hidden caret error is left out.
    Data().GetAreas(errs, 0);
    // Hiding the first error, "aaaa", leaves only the area of "bb".
    areas.Reset(errs, 0, errs);
    ASSERT_TRUE(areas.Next(x1, x2));
    EXPECT_EQ(qMakePair(x1, x2), qMakePair(50, 70));
    EXPECT_FALSE(areas.Next(x1, x2));
}

// AddArea attaches to the error most recently returned by Next, so before the first Next there is
// nothing to attach to.
TEST_F(ScanFixture, AddAreaBeforeNextIsIgnored)
{
    checker.Wrong = {"bad"};
    SetLines({"bad"});
    const PSpellError errs = Data().GetErrors(0);
    TSpellErrorsImpl errors;
    errors.Reset(&Data(), errs, 0);
    errors.AddArea(1, 2);
    EXPECT_EQ(errs->Areas, nullptr);
    int s = 0;
    int n = 0;
    ASSERT_TRUE(errors.Next(s, n));
    // Given with X2 before X1, the area is stored with X1 = 3 and X2 = 9, the smaller first.
    errors.AddArea(9, 3);
    ASSERT_NE(errs->Areas, nullptr);
    EXPECT_EQ(errs->Areas->X1, 3);
    EXPECT_EQ(errs->Areas->X2, 9);
    // The list held one error, so Next reports the end.
    EXPECT_FALSE(errors.Next(s, n));
}

// Dropping areas returns their records to the free list but leaves the error lists and slots in
// place.
TEST_F(ScanFixture, InvalidateAreasKeepsErrors)
{
    checker.Wrong = {"bad"};
    SetLines({"bad bad"});
    const PSpellError errs = Data().GetErrors(0);
    Data().GetAreas(errs, 0);
    EXPECT_NE(errs->Areas, nullptr);
    link->Invalidate(liAreas);
    EXPECT_EQ(errs->Areas, nullptr);
    EXPECT_EQ(errs->Next->Areas, nullptr);
    // One area record came back from each of the two "bad" errors.
    EXPECT_EQ(Data().FreeAreaCount(), 2);
    host->GetTextCalls = 0;
    // The list is still cached: the same pointer comes back and no text is fetched.
    EXPECT_EQ(Data().GetErrors(0), errs);
    EXPECT_EQ(host->GetTextCalls, 0);
}

// Two painting passes fill the cache and the free lists. After that, each round of painting and
// invalidation must draw every error and area record from the free lists.
TEST_F(ScanFixture, PaintingReusesRecordsOnceWarm)
{
    checker.Wrong = {"bad", "worse"};
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("a bad line %1 with worse words").arg(i);
    SetLines(lines);
    auto paintAll = [&] {
        for (int f = 0; f < lines.size(); ++f)
            link->DrawErrors(nullptr, f, 0, 0, 0, nullptr);
    };
    paintAll();
    paintAll();
    link->Invalidate(liErrors);
    const int errors = Data().FreeErrorCount();
    const int areas = Data().FreeAreaCount();
    // 20 lines with two rejected words each give 40 errors, with one area apiece.
    EXPECT_EQ(errors, 40);
    EXPECT_EQ(areas, 40);
    for (int round = 0; round < 5; ++round) {
        paintAll();
        paintAll();
        link->Invalidate(liErrors);
    }
    EXPECT_EQ(Data().FreeErrorCount(), errors); // no record came from the heap
    EXPECT_EQ(Data().FreeAreaCount(), areas);
}

} // namespace
