// The base edit's text model through a one-row descendant: a table of edits
// (text, caret or selection, mode, action -> text, caret, selection,
// Modified, undo and redo depth), then the properties around it.

#include "RowEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using rowedit::TRowEdit;

namespace {

// Takes two positions in the text, so in "a" + EMOJI + "b" the pair fills positions 2 and 3 and
// "b" is at 4.
const QString EMOJI = QString::fromUtf8("\xF0\x9F\x98\x80"); // one surrogate pair

// Restores the process-wide edit mode, which every edit control shares.
class EditModeGuard
{
public:
    // The mode is saved on construction and restored on destruction, so that a test switching
    // overwrite or Shift does not change the tests run after it.
    EditModeGuard() : FSaved(XQZApplication().EditMode()) {}
    ~EditModeGuard() { XQZApplication().SetEditMode(FSaved); }

private:
    TXQZEditModes FSaved;
};

// Overwrite is the shared mode without emInsert.
void SetOverwrite(bool AOn)
{
    TXQZEditModes mode = XQZApplication().EditMode();
    if (AOn)
        mode.Exclude(emInsert);
    else
        mode.Include(emInsert);
    XQZApplication().SetEditMode(mode);
}

// Positions are 1-based, like the caret, so caret 3 in "abcd" sits before "c". ExpectUndo and
// ExpectRedo are the depths of the stacks after the action.
struct EditCase
{
    const char *Name;
    QString Text;
    int Caret;          // the caret before the action
    int SelStart;       // with SelLength > 0: the selection before the action
    int SelLength;
    bool Overwrite;
    int MaxLength;
    std::function<void(TRowEdit &)> Action;
    QString ExpectText;
    int ExpectCaret;
    int ExpectSelStart;  // 0: the caret
    int ExpectSelLength;
    bool ExpectModified;
    int ExpectUndo;
    int ExpectRedo;
};

// Lets gtest print a failing case by its name.
void PrintTo(const EditCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

class BaseEditTable : public ::testing::TestWithParam<EditCase>
{
protected:
    EditModeGuard FModeGuard;
};

// Steps are applied in a fixed order: the text, then the length limit, then the caret and
// selection, because SetText puts the caret back at 1. The shared mode is set last, just before
// the action.
TEST_P(BaseEditTable, EditGivesTextCaretSelectionAndSteps)
{
    const EditCase &c = GetParam();
    TRowEdit edit;
    edit.SetText(c.Text);
    edit.SetMaxLength(c.MaxLength);
    edit.SetCurrentChar(c.Caret);
    if (c.SelLength > 0)
        edit.Select(c.SelStart, c.SelLength);
    SetOverwrite(c.Overwrite);

    c.Action(edit);

    EXPECT_EQ(edit.Text(), c.ExpectText);
    EXPECT_EQ(edit.CurrentChar(), c.ExpectCaret);
    // An expected selection start of 0 means the start equals the expected caret.
    EXPECT_EQ(edit.SelStart(), c.ExpectSelStart == 0 ? c.ExpectCaret : c.ExpectSelStart);
    EXPECT_EQ(edit.SelLength(), c.ExpectSelLength);
    EXPECT_EQ(edit.Modified(), c.ExpectModified);
    EXPECT_EQ(edit.UndoDepth(), c.ExpectUndo);
    EXPECT_EQ(edit.RedoDepth(), c.ExpectRedo);
    EXPECT_EQ(edit.CanUndo(), c.ExpectUndo > 0);
    EXPECT_EQ(edit.CanRedo(), c.ExpectRedo > 0);
}

// Each helper returns an action for the table, and the one-argument helpers capture their text by
// value.
const auto Type = [](const QString &S) { return [S](TRowEdit &E) { E.Type(S); }; };
const auto Paste = [](const QString &S) { return [S](TRowEdit &E) { E.Paste(S); }; };
const auto SelText = [](const QString &S) { return [S](TRowEdit &E) { E.SetSelText(S); }; };
const auto Backspace = [](TRowEdit &E) { E.Backspace(); };
const auto Delete = [](TRowEdit &E) { E.Delete(); };
const auto ClearSel = [](TRowEdit &E) { E.ClearSelection(); };
template <typename... TSteps>
std::function<void(TRowEdit &)> Then(TSteps... ASteps)
{
    // The fold expression runs the steps left to right on the same edit.
    return [=](TRowEdit &E) { (ASteps(E), ...); };
}
const auto Undo = [](TRowEdit &E) { E.Undo(); };
const auto Redo = [](TRowEdit &E) { E.Redo(); };
const auto Right = [](TRowEdit &E) { E.Right(); };
const auto Left = [](TRowEdit &E) { E.Left(); };
const auto SelectRange = [](int S, int L) { return [S, L](TRowEdit &E) { E.Select(S, L); }; };
const auto ReplaceAt = [](int S, int N, const QString &T) {
    return [S, N, T](TRowEdit &E) { E.Replace(S, N, T); };
};
const auto NoMod = [](TRowEdit &E) { E.SetModified(false); };

// Line breaks are stored as CR LF, and pasted lone CRs or LFs become CR LF. Example: pasting
// "\r\rx\r" at caret 2 in "ab" gives "a\r\n\r\nx\r\nb". The seven inserted units fill positions 2
// to 8, so the caret ends at 9.
const QString CRLF = QStringLiteral("\r\n");

// clang-format off
const EditCase EDIT_CASES[] = {
    // Typing, and undo and redo of it.
    {"TypeInsert", "abcd", 3, 0, 0, false, 0, Type("x"), "abxcd", 4, 0, 0, true, 1, 0},
    {"TypeThenUndo", "abcd", 3, 0, 0, false, 0, Then(Type("x"), Undo), "abcd", 3, 0, 0, true, 0, 1},
    {"TypeUndoRedo", "abcd", 3, 0, 0, false, 0, Then(Type("x"), Undo, Redo), "abxcd", 4, 3, 1, true, 1, 0},
    {"TypeOverSelection", "abcd", 1, 2, 2, false, 0, Type("x"), "axd", 3, 0, 0, true, 1, 0},
    // Overwrite mode.
    {"OverwriteChar", "abcd", 3, 0, 0, true, 0, Type("x"), "abxd", 4, 0, 0, true, 1, 0},
    {"OverwriteLineBreak", "ab\r\ncd", 3, 0, 0, true, 0, Type("x"), "abxcd", 4, 0, 0, true, 1, 0},
    {"OverwriteAtEnd", "ab", 3, 0, 0, true, 0, Type("x"), "abx", 4, 0, 0, true, 1, 0},
    {"OverwriteUndo", "abcd", 3, 0, 0, true, 0, Then(Type("x"), Undo), "abcd", 3, 3, 1, true, 0, 1},
    {"OverwritePasteInserts", "abcd", 3, 0, 0, true, 0, Paste("xy"), "abxycd", 5, 0, 0, true, 1, 0},
    {"OverwriteLineBreakInserts", "abcd", 3, 0, 0, true, 0, SelText(CRLF), "ab\r\ncd", 5, 0, 0, true, 1, 0},
    {"OverwriteDeleteNothingSelected", "abcd", 3, 0, 0, true, 0, ClearSel, "abcd", 3, 0, 0, false, 0, 0},
    {"OverwriteUndoRedoExact", "abcd", 3, 0, 0, true, 0, Then(Type("x"), Undo, Redo), "abxd", 4, 3, 1, true, 1, 0},
    {"OverwritePair", "a" + EMOJI + "b", 2, 0, 0, true, 0, Type("x"), "axb", 3, 0, 0, true, 1, 0},
    // Line breaks.
    {"DeleteThroughCR", "ab\r\ncd", 1, 2, 2, false, 0, ClearSel, "acd", 2, 0, 0, true, 1, 0},
    {"DeleteFromLF", "ab\r\ncd", 1, 4, 2, false, 0, ClearSel, "abd", 3, 0, 0, true, 1, 0},
    {"BackspaceLineBreak", "ab\r\ncd", 5, 0, 0, false, 0, Backspace, "abcd", 3, 0, 0, true, 1, 0},
    {"BackspaceLineBreakUndo", "ab\r\ncd", 5, 0, 0, false, 0, Then(Backspace, Undo), "ab\r\ncd", 5, 3, 2, true, 0, 1},
    {"DeleteAtCR", "ab\r\ncd", 3, 0, 0, false, 0, Delete, "abcd", 3, 0, 0, true, 1, 0},
    {"PasteLoneLF", "ab", 2, 0, 0, false, 0, Paste("x\ny"), "ax\r\nyb", 6, 0, 0, true, 1, 0},
    {"PasteLoneCRs", "ab", 2, 0, 0, false, 0, Paste("\r\rx\r"), "a\r\n\r\nx\r\nb", 9, 0, 0, true, 1, 0},
    {"TypedCRFromInputMethod", "ab", 2, 0, 0, false, 0, Type("\r"), "a\r\nb", 4, 0, 0, true, 1, 0},
    {"BackspaceAfterPastedLF", "ab", 2, 0, 0, false, 0, Then(Paste("\n"), Backspace), "ab", 2, 0, 0, true, 2, 0},
    {"RightOverLineBreak", "a\r\nb", 2, 0, 0, false, 0, Right, "a\r\nb", 4, 0, 0, false, 0, 0},
    {"LeftOverLineBreak", "a\r\nb", 4, 0, 0, false, 0, Left, "a\r\nb", 2, 0, 0, false, 0, 0},
    // Surrogate pairs are one unit.
    {"RightOverPair", "a" + EMOJI + "b", 2, 0, 0, false, 0, Right, "a" + EMOJI + "b", 4, 0, 0, false, 0, 0},
    {"LeftOverPair", "a" + EMOJI + "b", 4, 0, 0, false, 0, Left, "a" + EMOJI + "b", 2, 0, 0, false, 0, 0},
    {"BackspacePair", "a" + EMOJI + "b", 4, 0, 0, false, 0, Backspace, "ab", 2, 0, 0, true, 1, 0},
    {"DeletePair", "a" + EMOJI + "b", 2, 0, 0, false, 0, Delete, "ab", 2, 0, 0, true, 1, 0},
    {"DeleteHalfPairSelected", "a" + EMOJI + "b", 1, 3, 1, false, 0, ClearSel, "ab", 2, 0, 0, true, 1, 0},
    {"MaxLengthPairRefused", "ab", 3, 0, 0, false, 3, Type(EMOJI), "ab", 3, 0, 0, false, 0, 0},
    // MaxLength.
    {"MaxLengthFull", "abcde", 6, 0, 0, false, 5, Type("f"), "abcde", 6, 0, 0, false, 0, 0},
    {"MaxLengthReplaceFits", "abcde", 1, 2, 2, false, 5, Type("xy"), "axyde", 4, 0, 0, true, 1, 0},
    {"MaxLengthReplaceTooLong", "abcde", 1, 2, 2, false, 5, Type("xyz"), "ade", 2, 0, 0, true, 1, 0},
    {"MaxLengthTooLongUndo", "abcde", 1, 2, 2, false, 5, Then(Type("xyz"), Undo), "abcde", 1, 2, 2, true, 0, 1},
    {"MaxLengthOverwriteRefusedKeepsChar", "abcde", 3, 0, 0, true, 5, Type("xy"), "abcde", 3, 0, 0, false, 0, 0},
    {"MaxLengthOverwriteFits", "abcde", 3, 0, 0, true, 5, Type("x"), "abxde", 4, 0, 0, true, 1, 0},
    // Edits that change nothing.
    {"DeleteAtEnd", "abc", 4, 0, 0, false, 0, Delete, "abc", 4, 0, 0, false, 0, 0},
    {"BackspaceAtStart", "abc", 1, 0, 0, false, 0, Backspace, "abc", 1, 0, 0, false, 0, 0},
    {"CutNothing", "abc", 2, 0, 0, false, 0, [](TRowEdit &E) { E.Cut(2, 0); }, "abc", 2, 0, 0, false, 0, 0},
    {"NoOpKeepsRedo", "abc", 4, 0, 0, false, 0, Then(Type("x"), Undo, NoMod, Delete), "abc", 4, 0, 0, false, 0, 1},
    // Undo and redo stacks.
    {"EditAfterUndoClearsRedo", "ab", 3, 0, 0, false, 0, Then(Type("x"), Undo, Type("y")), "aby", 4, 0, 0, true, 1, 0},
    {"EditAfterRedoClearsRedo", "", 1, 0, 0, false, 0, Then(Type("x"), Type("y"), Undo, Undo, Redo, [](TRowEdit &E) { E.SetCurrentChar(2); }, Type("z")), "xz", 3, 0, 0, true, 2, 0},
    {"RedoKeepsRedo", "", 1, 0, 0, false, 0, Then(Type("x"), Type("y"), Undo, Undo, Redo), "x", 2, 1, 1, true, 1, 1},
    {"ClearUndo", "ab", 3, 0, 0, false, 0, Then(Type("x"), Undo, [](TRowEdit &E) { E.ClearUndo(); }, Undo, Redo), "ab", 3, 0, 0, true, 0, 0},
    {"UndoDeletionWithOtherSelection", "abcdef", 1, 2, 2, false, 0, Then(ClearSel, SelectRange(3, 2), Undo), "abcdef", 1, 2, 2, true, 0, 1},
    {"UndoDeletionCaretElsewhere", "abcdef", 1, 2, 2, false, 0, Then(ClearSel, [](TRowEdit &E) { E.SetCurrentChar(5); }, Undo), "abcdef", 1, 2, 2, true, 0, 1},
    {"UndoEmptyDoesNothing", "ab", 2, 0, 0, false, 0, Undo, "ab", 2, 0, 0, false, 0, 0},
    {"SetTextClearsUndo", "ab", 3, 0, 0, false, 0, Then(Type("x"), [](TRowEdit &E) { E.SetText("other"); }, Undo), "other", 1, 0, 0, true, 0, 0},
    // Replace.
    {"ReplaceNoSelection", "abcdef", 1, 0, 0, false, 0, ReplaceAt(2, 3, "xy"), "axyef", 4, 0, 0, true, 1, 0},
    {"ReplaceThenType", "helo world", 3, 0, 0, false, 0, Then(ReplaceAt(1, 4, "hello"), Type("!")), "hello! world", 7, 0, 0, true, 2, 0},
    {"ReplaceKeepsSelectionAfter", "abc def", 1, 5, 3, false, 0, ReplaceAt(1, 3, "abcd"), "abcd def", 5, 6, 3, true, 1, 0},
    {"ReplaceKeepsSelectionBefore", "abc def", 1, 1, 3, false, 0, ReplaceAt(5, 3, "x"), "abc x", 6, 1, 3, true, 1, 0},
    {"ReplaceOverlappingCollapses", "abc def", 1, 2, 4, false, 0, ReplaceAt(1, 3, "X"), "X def", 2, 0, 0, true, 1, 0},
    {"ReplaceInOverwriteInserts", "abcdef", 1, 0, 0, true, 0, ReplaceAt(2, 0, "xy"), "axybcdef", 4, 0, 0, true, 1, 0},
    {"ReplaceUndo", "abcdef", 1, 0, 0, false, 0, Then(ReplaceAt(2, 3, "xy"), Undo), "abcdef", 1, 2, 3, true, 0, 1},
    // Other operations on the primitive.
    {"InsertAt", "abc", 1, 0, 0, false, 0, [](TRowEdit &E) { E.Insert(3, "xy"); }, "abxyc", 5, 0, 0, true, 1, 0},
    {"ClearAll", "abc", 2, 0, 0, false, 0, [](TRowEdit &E) { E.Clear(); }, "", 1, 0, 0, true, 1, 0},
    {"TypedUpperCase", "ab", 3, 0, 0, false, 0, [](TRowEdit &E) { E.SetCharCase(ecUpperCase); E.Type("x"); E.Paste("y"); }, "abXy", 5, 0, 0, true, 2, 0},
    {"UpperRange", "abcd", 1, 0, 0, false, 0, [](TRowEdit &E) { E.Upper(2, 2); }, "aBCd", 4, 0, 0, true, 1, 0},
    {"ReadOnlyRefuses", "abc", 2, 0, 0, false, 0, [](TRowEdit &E) { E.SetReadOnly(true); E.Type("x"); E.SetSelText("y"); }, "abc", 2, 0, 0, false, 0, 0},
    {"ReadOnlyKeepsUndo", "abc", 2, 0, 0, false, 0, Then(Type("x"), [](TRowEdit &E) { E.SetReadOnly(true); }, Undo), "axbc", 3, 0, 0, true, 1, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Edits, BaseEditTable, ::testing::ValuesIn(EDIT_CASES),
                         [](const ::testing::TestParamInfo<EditCase> &AInfo) { return std::string(AInfo.param.Name); });

// ---------------------------------------------------------------------------

class BaseEdit : public ::testing::Test
{
protected:
    EditModeGuard FModeGuard;
    TRowEdit FEdit;
};

// Cut(2, 2) starts at "b" and would end between CR and LF, so it widens to take the LF as well: it
// returns "b\r\n", leaves "acd" and records one undo step.
TEST_F(BaseEdit, CutReturnsWhatWasRemovedAndIsOneStep)
{
    FEdit.SetText("ab\r\ncd");
    EXPECT_EQ(FEdit.Cut(2, 2), QString("b\r\n"));
    EXPECT_EQ(FEdit.Text(), QString("acd"));
    EXPECT_EQ(FEdit.UndoDepth(), 1);
    // Copy from position 2 with length 5 on "acd" returns only the "cd" that exists.
    EXPECT_EQ(FEdit.Copy(2, 5), QString("cd"));
}

TEST_F(BaseEdit, UndoRecordDescribesTheWidenedRange)
{
    FEdit.SetText("ab\r\ncd");
    // The selection of "b" and the CR ends inside the line break. The recorded step covers three
    // units from position 2, including the LF.
    FEdit.Select(2, 2); // "b" and the CR
    FEdit.ClearSelection();
    const TXQZUndoRecord *step = FEdit.PeekUndo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->selstart, 2);
    EXPECT_EQ(step->sellength, 3);
    EXPECT_EQ(step->oldText, QString("b\r\n"));
    EXPECT_EQ(step->newText, QString());
    EXPECT_EQ(step->newlength, 0);
    EXPECT_EQ(step->current, 1);
}

TEST_F(BaseEdit, UndoRecordOfARefusedInsertionHoldsOnlyTheRemoval)
{
    // Replacing "bc" with "xyz" would make six characters against a limit of five. The insertion
    // is refused, so the step records only the removal of "bc".
    FEdit.SetText("abcde");
    FEdit.SetMaxLength(5);
    FEdit.Select(2, 2);
    FEdit.SetSelText("xyz");
    const TXQZUndoRecord *step = FEdit.PeekUndo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->oldText, QString("bc"));
    EXPECT_EQ(step->newText, QString());
    EXPECT_EQ(step->newlength, 0);
}

TEST_F(BaseEdit, SetTextNormalisesCutsAndPutsTheCaretAtOne)
{
    // The text typed before SetText gives an undo step and Modified. SetText then clears both,
    // cuts "hello" to the limit of 3, and puts the caret and an empty selection at 1.
    FEdit.SetMaxLength(3);
    FEdit.Type("x");
    FEdit.SetModified(false);
    FEdit.SetText("hello");
    EXPECT_EQ(FEdit.Text(), QString("hel"));
    EXPECT_EQ(FEdit.CurrentChar(), 1);
    EXPECT_EQ(FEdit.SelStart(), 1);
    EXPECT_EQ(FEdit.SelLength(), 0);
    EXPECT_FALSE(FEdit.Modified());
    EXPECT_FALSE(FEdit.CanUndo());

    FEdit.SetMaxLength(0);
    // Each lone LF and lone CR becomes CR LF, while an existing CR LF stays as it is.
    FEdit.SetText("a\nb\rc\r\nd");
    EXPECT_EQ(FEdit.Text(), QString("a\r\nb\r\nc\r\nd"));
}

TEST_F(BaseEdit, SetTextCutNeverSplitsAPair)
{
    // With a limit of 2, keeping two units would cut the pair or the CR LF in half, so only "a" is
    // kept.
    FEdit.SetMaxLength(2);
    FEdit.SetText("a" + EMOJI + "b");
    EXPECT_EQ(FEdit.Text(), QString("a"));
    FEdit.SetMaxLength(2);
    FEdit.SetText("a\nb");
    EXPECT_EQ(FEdit.Text(), QString("a"));
}

TEST_F(BaseEdit, CaretIsLimitedAndNeverInsideAPair)
{
    // "ab\r\n" + EMOJI has six units, so valid carets run from 1 to 7. Values below are raised to
    // 1 and values above are lowered to 7.
    FEdit.SetText("ab\r\n" + EMOJI);
    FEdit.SetCurrentChar(0);
    EXPECT_EQ(FEdit.CurrentChar(), 1);
    FEdit.SetCurrentChar(99);
    EXPECT_EQ(FEdit.CurrentChar(), 7);
    FEdit.SetCurrentChar(6); // between the halves, coming from the right
    EXPECT_EQ(FEdit.CurrentChar(), 5);
    FEdit.SetCurrentChar(4); // between CR and LF, coming from the right
    EXPECT_EQ(FEdit.CurrentChar(), 3);
    // NextCharPos and PrevCharPos step over a CR LF or a pair as one unit and never go below 1.
    EXPECT_EQ(FEdit.NextCharPos(3), 5);
    EXPECT_EQ(FEdit.NextCharPos(5), 7);
    EXPECT_EQ(FEdit.PrevCharPos(7), 5);
    EXPECT_EQ(FEdit.PrevCharPos(5), 3);
    EXPECT_EQ(FEdit.PrevCharPos(1), 1);
}

// Shift held: the caret extends the selection from its anchor.
TEST_F(BaseEdit, SelectionAnchoring)
{
    FEdit.SetText("abcdefgh");
    FEdit.SetCurrentChar(3);
    // Adding emShift to the shared mode makes caret moves extend the selection from the anchor 3.
    XQZApplication().SetEditMode(XQZApplication().EditMode() + TXQZEditModes{emShift});
    FEdit.Right();
    EXPECT_EQ(FEdit.SelStart(), 3);
    EXPECT_EQ(FEdit.SelLength(), 1);
    FEdit.Left();
    EXPECT_EQ(FEdit.SelLength(), 0);

    struct Step { int Caret; int Start; int Length; };
    // From (3, 0): right to 6 selects 3..6; left to 4 shrinks from the right;
    // left past the anchor to 1 turns the selection around the anchor 3.
    const Step steps[] = {{6, 3, 3}, {4, 3, 1}, {1, 1, 2}, {2, 2, 1}, {5, 3, 2}};
    // Each step moves the caret from where the previous step left it, always measured against
    // anchor 3. Caret 2 selects 2..3, length 1, and caret 5 selects 3..5, length 2.
    for (const Step &s : steps) {
        FEdit.SetCurrentChar(s.Caret);
        EXPECT_EQ(FEdit.SelStart(), s.Start) << "caret " << s.Caret;
        EXPECT_EQ(FEdit.SelLength(), s.Length) << "caret " << s.Caret;
    }

    // Without Shift, moving the caret drops the selection.
    XQZApplication().SetEditMode(XQZApplication().EditMode() - TXQZEditModes{emShift});
    FEdit.SetCurrentChar(2);
    EXPECT_EQ(FEdit.SelStart(), 2);
    EXPECT_EQ(FEdit.SelLength(), 0);
}

TEST_F(BaseEdit, WithoutUserSelectShiftDoesNotSelect)
{
    FEdit.SetText("abcd");
    // When user selection is off, a held Shift selects nothing and emShift is removed from the
    // shared mode itself.
    FEdit.SetUserSelect(false);
    XQZApplication().SetEditMode(XQZApplication().EditMode() + TXQZEditModes{emShift});
    FEdit.SetCurrentChar(3);
    EXPECT_EQ(FEdit.SelLength(), 0);
    EXPECT_FALSE(XQZApplication().EditMode().Contains(emShift));
}

TEST_F(BaseEdit, TypingWithShiftHeldLeavesNoSelection)
{
    FEdit.SetText("abcd");
    FEdit.SetCurrentChar(2);
    XQZApplication().SetEditMode(XQZApplication().EditMode() + TXQZEditModes{emShift});
    // Typed text replaces no selection even with Shift held: the caret moves past "X" and the
    // selection stays empty.
    FEdit.Type("X");
    EXPECT_EQ(FEdit.Text(), QString("aXbcd"));
    EXPECT_EQ(FEdit.CurrentChar(), 3);
    EXPECT_EQ(FEdit.SelStart(), 3);
    EXPECT_EQ(FEdit.SelLength(), 0);
}

TEST_F(BaseEdit, SelectAllSelectsWithoutMovingTheCaret)
{
    FEdit.SetText("abcd");
    FEdit.SetCurrentChar(3);
    // The selection covers all four characters from 1, while the caret stays at 3.
    FEdit.SelectAll();
    EXPECT_EQ(FEdit.SelStart(), 1);
    EXPECT_EQ(FEdit.SelLength(), 4);
    EXPECT_EQ(FEdit.CurrentChar(), 3);
    EXPECT_EQ(FEdit.GetSelText(), QString("abcd"));
}

TEST_F(BaseEdit, ForceOverwriteModeOverwritesInInsertMode)
{
    FEdit.SetText("abcd");
    FEdit.SetCurrentChar(2);
    // The forced mode overwrites "b" at caret 2 without the shared mode being changed.
    FEdit.SetForceOverwriteMode(true);
    FEdit.Type("x");
    EXPECT_EQ(FEdit.Text(), QString("axcd"));
}

TEST_F(BaseEdit, EditModeIsSharedByAllControls)
{
    TRowEdit other;
    FEdit.SetText("abcd");
    other.SetText("abcd");
    FEdit.SetCurrentChar(2);
    other.SetCurrentChar(2);
    // One shared switch to overwrite makes both edits overwrite at caret 2.
    SetOverwrite(true);
    FEdit.Type("x");
    other.Type("y");
    EXPECT_EQ(FEdit.Text(), QString("axcd"));
    EXPECT_EQ(other.Text(), QString("aycd"));
}

TEST_F(BaseEdit, SelLengthZeroPutsSelStartOnTheCaret)
{
    FEdit.SetText("abcdef");
    FEdit.SetCurrentChar(4);
    FEdit.Select(2, 2);
    // A zero length puts SelStart on the caret at 4, not at the old selection start 2.
    FEdit.SetSelLength(0);
    EXPECT_EQ(FEdit.SelStart(), 4);
}

TEST_F(BaseEdit, AddAppendsThroughSetText)
{
    FEdit.SetText("ab");
    FEdit.SetCurrentChar(3);
    // The text is appended through SetText: "\n" becomes CR LF, the caret goes back to 1 and no
    // undo step is recorded.
    FEdit.Add("c\nd");
    EXPECT_EQ(FEdit.Text(), QString("abc\r\nd"));
    EXPECT_EQ(FEdit.CurrentChar(), 1);
    EXPECT_EQ(FEdit.UndoDepth(), 0);
}

TEST_F(BaseEdit, DelimitersDefaultToSpaceOnly)
{
    // Of the three characters tried, only the space is a delimiter.
    EXPECT_TRUE(FEdit.Delimiters().Contains(' '));
    EXPECT_FALSE(FEdit.Delimiters().Contains('.'));
    EXPECT_FALSE(FEdit.Delimiters().Contains(char16_t(0x120)));
}

} // namespace
