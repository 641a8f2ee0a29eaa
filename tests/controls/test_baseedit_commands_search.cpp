// Search and replace with their prompts answered from a script, word
// selection and counting, and the standard edit requests.

#include "RowEdit.h"

#include "support/ScriptedUserDialogs.h"

#include <gtest/gtest.h>

#include <climits>

using rowedit::TRowEdit;

namespace {

// The exact questions a search asks when it runs past the last character going down (AT_BOTTOM) or
// past the first going up (AT_TOP); the tests compare the recorded prompt texts against them.
const QString AT_BOTTOM = QStringLiteral("At bottom ... restart from top?");
const QString AT_TOP = QStringLiteral("At top ... restart from bottom?");

// Each test gets a fresh edit and a fresh script: Dialogs records every prompt the edit raises and
// answers Ask prompts in turn from AskAnswers, so an empty Calls list proves that nothing was
// asked.
class SearchTest : public ::testing::Test
{
protected:
    // The caret is set after the text because positions are 1-based into the new text. Setup
    // resets only the edit and never Dialogs.Calls, which is why a test that reuses it clears
    // Calls itself.
    void Setup(const QString &AText, int ACaret)
    {
        Edit.SetText(AText);
        Edit.SetCurrentChar(ACaret);
    }

    ScriptedUserDialogs Dialogs;
    TRowEdit Edit;
};

// Search takes the pattern, the start, case sensitivity, whole words and the direction. In "xab
// ab" the "ab" at 2 is inside "xab" and is skipped, so the hit is at 5 and the caret ends past it
// at 5 + 2 = 7.
TEST_F(SearchTest, WholeWordsSkipsAHitInsideAWord)
{
    Setup("xab ab", 1);
    EXPECT_TRUE(Edit.Search("ab", stTop, false, true, sdDown));
    EXPECT_EQ(Edit.SelStart(), 5);
    EXPECT_EQ(Edit.SelLength(), 2);
    EXPECT_EQ(Edit.FoundAtPos(), 5);
    EXPECT_EQ(Edit.CurrentChar(), 7);
    EXPECT_TRUE(Dialogs.Calls.isEmpty());

    Setup("xab ab", 1);
    // Case-insensitive and not whole words, "AB" matches inside "xab" at 2. Case-sensitive, it
    // matches nothing, and FoundAtPos falls back to 0.
    EXPECT_TRUE(Edit.Search("AB", stTop, false, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 2);
    Edit.SetAskForLoop(false);
    EXPECT_FALSE(Edit.Search("AB", stTop, true, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 0);
}

// From caret 1 the hit at the caret itself counts. After each hit the caret sits past it, so the
// hits come at 1, 4 and 7 without any question. The fourth search starts at 9, reaches the bottom
// and, with AskForLoop at its default, asks once.
TEST_F(SearchTest, DownwardsRepeatedFromTheCaretAndWrappingAfterAQuestion)
{
    Setup("ab ab ab", 1);
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 1);
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 4);
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 7);
    EXPECT_TRUE(Dialogs.Calls.isEmpty());

    Dialogs.AskAnswers = {dbYes};
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 1);
    ASSERT_EQ(Dialogs.Calls.size(), 1);
    EXPECT_EQ(Dialogs.Calls[0].Caption, "Search");
    EXPECT_EQ(Dialogs.Calls[0].Text, AT_BOTTOM);
}

// In "aba" the hits are at 1 and then 3, which leaves the caret at 4, the end of the text. The
// next search starts there, so the final "a" is not matched a second time, and with no wrap the
// search fails.
TEST_F(SearchTest, AOneCharacterHitAtTheEndIsNotFoundAgain)
{
    Setup("aba", 1);
    Edit.SetAskForLoop(false);
    EXPECT_TRUE(Edit.Search("a", stCursor, true, false, sdDown));
    EXPECT_TRUE(Edit.Search("a", stCursor, true, false, sdDown));
    EXPECT_EQ(Edit.FoundAtPos(), 3);
    EXPECT_FALSE(Edit.Search("a", stCursor, true, false, sdDown));
}

// Going up, the hit is still selected from its first character (7), but the caret goes to 6,
// before it, so the next upward search moves on to 4 and then to 1 instead of finding 7 again.
TEST_F(SearchTest, UpwardsLeavesTheCaretBeforeTheHit)
{
    Setup("ab ab ab", 1);
    EXPECT_TRUE(Edit.Search("ab", stBottom, true, false, sdUp));
    EXPECT_EQ(Edit.FoundAtPos(), 7);
    EXPECT_EQ(Edit.CurrentChar(), 6);
    EXPECT_EQ(Edit.SelStart(), 7);
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdUp));
    EXPECT_EQ(Edit.FoundAtPos(), 4);
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdUp));
    EXPECT_EQ(Edit.FoundAtPos(), 1);
    Dialogs.AskAnswers = {dbYes};
    EXPECT_TRUE(Edit.Search("ab", stCursor, true, false, sdUp));
    EXPECT_EQ(Edit.FoundAtPos(), 7);
    EXPECT_EQ(Dialogs.Texts(ScriptedUserDialogs::Kind::Ask), QStringList{AT_TOP});
}

// Caret 5 is inside the last "ab" (4–5), so no hit starts at or after it. With AskForLoop off the
// search fails and nothing is asked.
TEST_F(SearchTest, WithoutAskForLoopTheEndIsTheEnd)
{
    Setup("ab ab", 5);
    Edit.SetAskForLoop(false);
    EXPECT_FALSE(Edit.Search("ab", stCursor, true, false, sdDown));
    EXPECT_TRUE(Dialogs.Calls.isEmpty());
}

// Three Yes answers are scripted, yet each failing search asks only once. After the wrap the rest
// of the text is searched a single time, and then the search gives up.
TEST_F(SearchTest, NothingFoundAsksOnceAndGivesUpAfterOneFullPass)
{
    Setup("abc def", 4);
    Dialogs.AskAnswers = {dbYes, dbYes, dbYes};
    EXPECT_FALSE(Edit.Search("zz", stCursor, true, false, sdDown));
    EXPECT_EQ(Dialogs.Calls.size(), 1);
    EXPECT_FALSE(Edit.Search("zz", stCursor, true, false, sdUp));
    EXPECT_EQ(Dialogs.Calls.size(), 2);
    // No, and the search ends at once.
    Dialogs.AskAnswers = {dbNo};
    EXPECT_FALSE(Edit.Search("ab", stCursor, true, false, sdDown));
}

// The last two arguments are prompt and all. Caret 5 is the start of the second "cat", so only the
// hits at 5, 9 and 13 change. Each replacement is its own undo step, and one Undo restores the hit
// at 13.
TEST_F(SearchTest, ReplaceEveryHitAfterTheCaretWithoutAsking)
{
    Setup("cat cat cat cat", 5);
    Edit.SetAskForLoop(false);
    EXPECT_TRUE(Edit.SearchAndReplace("cat", "dog", stCursor, true, false, sdDown, false, true));
    EXPECT_EQ(Edit.Text(), "cat dog dog dog");
    EXPECT_TRUE(Dialogs.Calls.isEmpty());
    EXPECT_EQ(Edit.UndoDepth(), 3);
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), "cat dog dog cat");
    EXPECT_FALSE(Edit.SearchAndReplace("bird", "dog", stTop, true, false, sdDown, false, true));
}

// Caret is 1-based into "a-a-a". Wrap turns AskForLoop on, and the one wrap question is answered
// Yes.
struct GrowCase
{
    const char *Name;
    TXQZSearchStart From;
    TXQZSearchDirection Direction;
    int Caret;
    bool Wrap;  // AskForLoop, answered Yes
};

class GrowingReplacement : public SearchTest, public ::testing::WithParamInterface<GrowCase>
{
};

// A replacement that contains the pattern is never searched again: every
// "a" is doubled exactly once, in both directions, with and without wrapping.
TEST_P(GrowingReplacement, EndsAndReplacesEachHitOnce)
{
    // Hits in "a-a-a" sit at 1, 3 and 5. Down from 3 they are 3 and 5. Up from 4 they are 3 and 1.
    // Wrapping, or starting at the top or bottom, reaches all three, and each inserted "aa" is
    // never matched again.
    const GrowCase &c = GetParam();
    Setup("a-a-a", c.Caret);
    Edit.SetAskForLoop(c.Wrap);
    if (c.Wrap)
        Dialogs.AskAnswers = {dbYes};
    EXPECT_TRUE(Edit.SearchAndReplace("a", "aa", c.From, true, false, c.Direction, false, true));
    if (c.Wrap || c.From != stCursor)
        EXPECT_EQ(Edit.Text(), "aa-aa-aa");
    else if (c.Direction == sdUp)
        EXPECT_EQ(Edit.Text(), "aa-aa-a");
    else
        EXPECT_EQ(Edit.Text(), "a-aa-aa");
    // The only prompt allowed is the single wrap question.
    EXPECT_LE(Dialogs.Calls.size(), 1);
}

// The name generator gives each instance its GrowCase::Name, so a failure reports the case, for
// example UpFromTheMiddleWrapping.
INSTANTIATE_TEST_SUITE_P(
    BaseEditCommands, GrowingReplacement,
    ::testing::Values(GrowCase{"DownFromTop", stTop, sdDown, 1, false},
                      GrowCase{"UpFromBottom", stBottom, sdUp, 1, false},
                      GrowCase{"DownFromTheMiddle", stCursor, sdDown, 3, false},
                      GrowCase{"UpFromTheMiddle", stCursor, sdUp, 4, false},
                      GrowCase{"DownFromTheMiddleWrapping", stCursor, sdDown, 3, true},
                      GrowCase{"UpFromTheMiddleWrapping", stCursor, sdUp, 4, true}),
    [](const ::testing::TestParamInfo<GrowCase> &AInfo) { return std::string(AInfo.param.Name); });

// With prompt on and all off, each call asks "Replace?" once. No leaves "x x x" untouched and
// returns false. All replaces that hit and every later one without asking again, so both calls
// together recorded exactly two questions.
TEST_F(SearchTest, AskedReplacementWithAllCancelAndNo)
{
    const QString replaceQuestion = QStringLiteral("Replace?");
    // All replaces this hit and the rest without asking again.
    Setup("x x x", 1);
    Edit.SetAskForLoop(false);
    Dialogs.AskAnswers = {dbNo};
    EXPECT_FALSE(Edit.SearchAndReplace("x", "y", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(Edit.Text(), "x x x");
    Dialogs.AskAnswers = {dbAll};
    EXPECT_TRUE(Edit.SearchAndReplace("x", "y", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(Edit.Text(), "y y y");
    EXPECT_EQ(Dialogs.Texts(ScriptedUserDialogs::Kind::Ask), QStringList({replaceQuestion, replaceQuestion}));

    // Asking every hit: Yes, No, then Cancel keeps what was replaced and
    // reports it.
    Setup("x x x x", 1);
    // Setup does not reset the recorded prompts, so the count below has to start from zero here.
    Dialogs.Calls.clear();
    Dialogs.AskAnswers = {dbYes, dbNo, dbCancel};
    EXPECT_TRUE(Edit.SearchAndReplace("x", "y", stTop, true, false, sdDown, true, true));
    EXPECT_EQ(Edit.Text(), "y x x x");
    EXPECT_EQ(Dialogs.Calls.size(), 3);
    Dialogs.AskAnswers = {dbCancel};
    // Cancel at the first hit replaces nothing, so the call reports false.
    EXPECT_FALSE(Edit.SearchAndReplace("x", "y", stTop, true, false, sdDown, true, true));

    // Without all, one hit and done.
    Setup("x x", 1);
    Dialogs.AskAnswers = {dbYes};
    EXPECT_TRUE(Edit.SearchAndReplace("x", "y", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(Edit.Text(), "y x");
}

// Hits exist, but a read-only edit changes nothing and the call returns false.
TEST_F(SearchTest, ReadOnlyReplacesNothing)
{
    Setup("x x", 1);
    Edit.SetReadOnly(true);
    EXPECT_FALSE(Edit.SearchAndReplace("x", "y", stTop, true, false, sdDown, false, true));
    EXPECT_EQ(Edit.Text(), "x x");
}

// ---------------------------------------------------------------------------
// Words

TEST(BaseEditWords, CurrentLeftAndRightWordAndCount)
{
    // For each text and 1-based caret: the word GetCurrentWord returns without selecting anything,
    // the part from the word start to the caret that SelectLeftWord selects, and the part from the
    // caret to the word end that SelectRightWord selects. The second selection replaces the first,
    // so "def" at 6 gives "d" and then "ef".
    struct Row { QString Text; int Caret; QString Current; QString Left; QString Right; };
    const Row rows[] = {
        {"abc def", 6, "def", "d", "ef"},
        {"abc def", 4, "abc", "", ""},     // right after a word: the word ahead only
        {"abc def", 1, "abc", "", "abc"},
        {" abc", 3, "abc", "a", "bc"},     // the text starts with a delimiter
        {"abc def", 8, "def", "", ""},
    };
    for (const Row &r : rows) {
        // A new edit for each row keeps one row's selection from affecting the next.
        TRowEdit edit;
        edit.SetText(r.Text);
        edit.SetCurrentChar(r.Caret);
        const std::string where = r.Text.toStdString() + " at " + std::to_string(r.Caret);
        EXPECT_EQ(edit.GetCurrentWord(), r.Current) << where;
        EXPECT_EQ(edit.SelLength(), 0) << where;
        edit.SelectLeftWord();
        EXPECT_EQ(edit.GetSelText(), r.Left) << where;
        edit.SelectRightWord();
        EXPECT_EQ(edit.GetSelText(), r.Right) << where;
    }
    TRowEdit edit;
    // Runs of delimiters at either end or between words add no words, and an empty text counts 0.
    for (const auto &[text, count] : {std::pair<QString, int>{"", 0}, {"one", 1}, {" one  two ", 2}, {"a b c", 3}})
    {
        edit.SetText(text);
        EXPECT_EQ(edit.CountWords(), count) << text.toStdString();
    }
}

// ---------------------------------------------------------------------------
// Standard edit requests

TEST(BaseEditRequests, SetSelSwapsClampsAndReadsMinusOneAsTheEnd)
{
    // SetSel takes a 0-based start and an exclusive end, while SelStart is 1-based. For example,
    // (2, 5) covers characters 3 to 5, giving SelStart 3 and SelLength 3. GetSel returns the same
    // 0-based pair, normalized.
    struct Row { int Start; int End; int SelStart; int SelLength; };
    const Row rows[] = {
        {0, -1, 1, 7},        // all
        {2, 5, 3, 3},         // characters 3 to 5
        {5, 2, 3, 3},         // reversed
        {2, -1, 3, 5},        // to the end
        {-4, 100, 1, 7},      // limited to the text
        {3, 3, 4, 0},
    };
    for (const Row &r : rows) {
        TRowEdit edit;
        edit.SetText("abcdefg");
        edit.SetSel(r.Start, r.End);
        EXPECT_EQ(edit.SelStart(), r.SelStart) << r.Start << ", " << r.End;
        EXPECT_EQ(edit.SelLength(), r.SelLength) << r.Start << ", " << r.End;
        int start = 0;
        int end = 0;
        edit.GetSel(start, end);
        EXPECT_EQ(start, r.SelStart - 1);
        EXPECT_EQ(end, r.SelStart - 1 + r.SelLength);
    }
    TRowEdit edit;
    edit.SetText("abcdefg");
    edit.SetSel(0, -1);
    // The full selection set just before must give way to an empty one when the start is INT_MAX
    // and the end is 0.
    edit.SetSel(INT_MAX, 0);
    EXPECT_EQ(edit.SelLength(), 0);
}

TEST(BaseEditRequests, SelectionSettersStayInsideTheText)
{
    TRowEdit edit;
    edit.SetText("abc");
    // The start is clamped to one past the end (4 for "abc"). From start 2 a length of 10 is cut
    // to the 2 characters left, a negative length becomes 0, and a negative start becomes 1.
    edit.SetSelStart(10);
    EXPECT_EQ(edit.SelStart(), 4);
    edit.SetSelStart(2);
    edit.SetSelLength(10);
    EXPECT_EQ(edit.SelLength(), 2);
    edit.SetSelLength(-3);
    EXPECT_EQ(edit.SelLength(), 0);
    edit.SetSelStart(-1);
    EXPECT_EQ(edit.SelStart(), 1);
}

TEST(BaseEditRequests, ReplaceSelUndoBufferLinesAndPositions)
{
    TRowEdit edit;
    edit.SetText("abc");
    edit.SetSel(1, 2);
    edit.ReplaceSel("XY");
    EXPECT_EQ(edit.Text(), "aXYc");
    EXPECT_TRUE(edit.CanUndo());
    edit.SetSel(0, 1);
    // Passing false applies the replacement but leaves nothing to undo.
    edit.ReplaceSel("Z", false);
    EXPECT_EQ(edit.Text(), "ZXYc");
    EXPECT_FALSE(edit.CanUndo());

    // Typing after an Undo makes a new edit with a redo step pending, and EmptyUndoBuffer then
    // drops everything.
    edit.Type("q");
    edit.Undo();
    ASSERT_TRUE(edit.CanRedo());
    edit.Type("r");
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());

    EXPECT_EQ(edit.GetLineCount(), 1);
    EXPECT_EQ(edit.GetLine(0), edit.Text());
    EXPECT_EQ(edit.LineLength(0), edit.GetLength());
    EXPECT_EQ(edit.LineFromChar(3), 0);
    EXPECT_EQ(edit.LineIndex(0), 0);
    // PosFromChar is 0-based and CharPoint 1-based, so index 2 matches CharPoint(3). GetLength
    // itself is accepted, but one past it or a negative index gives no point.
    EXPECT_EQ(edit.PosFromChar(2), std::optional<QPoint>(edit.CharPoint(3)));
    EXPECT_EQ(edit.PosFromChar(edit.GetLength() + 1), std::nullopt);
    EXPECT_EQ(edit.PosFromChar(-1), std::nullopt);
}

} // namespace
