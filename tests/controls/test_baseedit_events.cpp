// The base edit's change batching and events: the implication table, nested
// updates with one cycle at the outermost end, the order of the change
// events with and without a window, and the spell link it owns.

#include "RowEdit.h"

#include "framework/XQZValidationEntity.h"
#include "spell/FakeSpellParties.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

using rowedit::TRowEdit;

namespace {

// A validator that writes into the event log when asked.
class LoggingValidator : public TXQZValidationEntity
{
public:
    // Logs the value it is asked to check and reports FErrorLevel back through RespondToError;
    // level 0 clears the control's error indication.
    explicit LoggingValidator(QStringList &ALog, int AErrorLevel = 0)
        : FLog(ALog), FErrorLevel(AErrorLevel) {}
    void Validate(IXQZValidatedControl *AControl) override
    {
        FLog << QStringLiteral("Validate(%1)").arg(AControl->GetValueToValidate());
        AControl->RespondToError(FErrorLevel);
    }

private:
    QStringList &FLog;
    int FErrorLevel;
};

// Each handler and the validator append to the same FLog, so a test checks the events' order as
// well as whether they fire. FEdit is declared last and so is destroyed first, before the
// validator and the log that its callbacks use.
class BaseEditEvents : public ::testing::Test
{
protected:
    BaseEditEvents()
    {
        FEdit.SetOnTextChangedAt([this](QObject *, int At) { FLog << QStringLiteral("TextChangedAt(%1)").arg(At); });
        FEdit.SetOnChange([this](QObject *) { FLog << QStringLiteral("Change"); });
        FEdit.SetOnModified([this](QObject *) { FLog << QStringLiteral("Modified"); });
        FEdit.SetOnCursorPosChanged([this](QObject *) { FLog << QStringLiteral("CursorPosChanged"); });
        FEdit.SetValidator(&FValidator);
    }
    // Puts back the application edit mode captured when the fixture was built, so a test that
    // changes it does not leak into later ones.
    ~BaseEditEvents() override { XQZApplication().SetEditMode(FSavedMode); }

    TXQZEditModes FSavedMode = XQZApplication().EditMode();
    QStringList FLog;
    LoggingValidator FValidator{FLog};
    TRowEdit FEdit;
};

// NormalizeEditChanges adds every flag that a flag implies, again and again until nothing new
// appears. So euTextChanged pulls in layout, which pulls in the scrollbar and the text and cursor
// appearance, while euModified stands alone. A set of two flags yields the union of their
// closures.
TEST(EditChanges, ClosedUnderTheImplicationTable)
{
    struct Row { TXQZEditChange Flag; TXQZEditChanges Closed; };
    const Row rows[] = {
        {euScrbarParams, {euScrbarParams}},
        {euScrbarShowing, {euScrbarShowing, euScrbarParams}},
        {euCursorAppearance, {euCursorAppearance}},
        {euCursorChanged, {euCursorChanged, euCursorAppearance}},
        {euTextAppearance, {euTextAppearance, euScrbarParams}},
        {euTextLayout, {euTextLayout, euScrbarShowing, euScrbarParams, euCursorAppearance, euTextAppearance}},
        {euTextChanged, {euTextChanged, euTextLayout, euScrbarShowing, euScrbarParams, euCursorAppearance,
                         euTextAppearance}},
        {euModified, {euModified}},
        {euSpellSettings, {euSpellSettings, euTextAppearance, euScrbarParams}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(NormalizeEditChanges(TXQZEditChanges{r.Flag}).Bits(), r.Closed.Bits()) << "flag " << r.Flag;
    EXPECT_EQ(NormalizeEditChanges(TXQZEditChanges{euModified, euCursorChanged}).Bits(),
              (TXQZEditChanges{euModified, euCursorChanged, euCursorAppearance}).Bits());
}

TEST_F(BaseEditEvents, TypingRaisesTheEventsInOrderWithoutAWindow)
{
    ASSERT_FALSE(FEdit.isVisible());
    FEdit.SetText("abcd");
    FEdit.SetCurrentChar(3);
    FLog.clear();
    FEdit.Type("x");
    // Inserting at caret 3 turns "abcd" into "abxcd". Validation sees the new text before
    // Modified, which is raised only on the first change, and the caret event comes last.
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(3)", "Change", "Validate(abxcd)", "Modified", "CursorPosChanged"}));

    // Modified is already set: the second keystroke does not report it again.
    FLog.clear();
    FEdit.Type("y");
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(4)", "Change", "Validate(abxycd)", "CursorPosChanged"}));
}

TEST_F(BaseEditEvents, TypingRaisesTheSameEventsWithAWindow)
{
    FEdit.show();
    ASSERT_TRUE(FEdit.isVisible());
    FEdit.SetText("abcd");
    FEdit.SetCurrentChar(3);
    FLog.clear();
    FEdit.Type("x");
    // A shown window produces exactly the same order as a hidden one.
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(3)", "Change", "Validate(abxcd)", "Modified", "CursorPosChanged"}));
}

TEST_F(BaseEditEvents, TextChangedAtIsTakenAfterTheLineBreakIsWidened)
{
    // In "ab\r\ncd" the CR is at 3 and the LF at 4. Backspace from 5 removes the whole pair, and
    // the reported position is 3, not 4.
    FEdit.SetText("ab\r\ncd");
    FEdit.SetCurrentChar(5);
    FLog.clear();
    FEdit.Backspace();
    ASSERT_FALSE(FLog.isEmpty());
    EXPECT_EQ(FLog.first(), QString("TextChangedAt(3)"));

    // A selection starting on the LF of a pair changes the text from the CR.
    FEdit.SetText("ab\r\ncd");
    FEdit.Select(4, 2);
    FLog.clear();
    FEdit.ClearSelection();
    ASSERT_FALSE(FLog.isEmpty());
    EXPECT_EQ(FLog.first(), QString("TextChangedAt(3)"));
}

// Positions 7, 3 and 5 are collected across the nested levels, and the inner EndUpdate stays
// silent. Only the outer one fires, once, with the smallest position, 3. Only euTextChanged was
// flagged, so neither Modified nor a caret event follows.
TEST_F(BaseEditEvents, BatchReportsTheSmallestPositionOnceAtTheOutermostEnd)
{
    FEdit.BeginUpdate();
    FEdit.InvalidateLayout(euTextChanged, 7);
    FEdit.BeginUpdate();
    FEdit.InvalidateLayout(euTextChanged, 3);
    FEdit.InvalidateLayout(euTextChanged, 5);
    FEdit.EndUpdate();
    EXPECT_TRUE(FLog.isEmpty());
    EXPECT_TRUE(FEdit.IsUpdating());
    FEdit.EndUpdate();
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(3)", "Change", "Validate()"}));
    EXPECT_FALSE(FEdit.IsUpdating());
    EXPECT_TRUE(FEdit.PendingUpdate().Changes.IsEmpty());
}

TEST_F(BaseEditEvents, EditsInsideOneUpdateMakeOneCycle)
{
    // "x" goes in before "f", giving "abcdexf", and "y" goes in at 2, giving "aybcdexf". The
    // events are reported once, at the earlier position 2, while the undo history still keeps two
    // separate steps.
    FEdit.SetText("abcdef");
    FEdit.SetCurrentChar(6);
    FLog.clear();
    FEdit.BeginUpdate();
    FEdit.Type("x");
    FEdit.SetCurrentChar(2);
    FEdit.Type("y");
    EXPECT_TRUE(FLog.isEmpty());
    FEdit.EndUpdate();
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(2)", "Change", "Validate(aybcdexf)", "Modified", "CursorPosChanged"}));
    EXPECT_EQ(FEdit.UndoDepth(), 2);
}

TEST_F(BaseEditEvents, EndUpdateNeverGoesBelowZero)
{
    // An EndUpdate without a matching BeginUpdate is ignored, so a later pair still opens and
    // closes one batch.
    FEdit.EndUpdate();
    EXPECT_FALSE(FEdit.IsUpdating());
    FEdit.BeginUpdate();
    EXPECT_TRUE(FEdit.IsUpdating());
    FEdit.EndUpdate();
    EXPECT_FALSE(FEdit.IsUpdating());
}

// The events wait for EndUpdate, but the layout receives the already closed set and its position
// at once.
TEST_F(BaseEditEvents, LayoutSeesEveryClosedSetAtOnce)
{
    FEdit.Invalidations.clear();
    FEdit.BeginUpdate();
    FEdit.InvalidateLayout(euTextChanged, 4);
    ASSERT_EQ(FEdit.Invalidations.size(), 1u);
    EXPECT_EQ(FEdit.Invalidations[0].Changes.Bits(), NormalizeEditChanges({euTextChanged}).Bits());
    EXPECT_EQ(FEdit.Invalidations[0].At, 4);
    FEdit.EndUpdate();
}

TEST_F(BaseEditEvents, EventsOfOneUndoAndRedo)
{
    FEdit.SetText("abcd");
    FEdit.SetCurrentChar(3);
    FEdit.Type("x");
    FLog.clear();
    FEdit.Undo();
    // Undo and Redo each report the text change at 3 and move the caret. Neither reports Modified,
    // which was already set by the typing.
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(3)", "Change", "Validate(abcd)", "CursorPosChanged"}));
    FLog.clear();
    FEdit.Redo();
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(3)", "Change", "Validate(abxcd)", "CursorPosChanged"}));
}

TEST_F(BaseEditEvents, AnEditThatChangesNothingRaisesNothing)
{
    // With the caret at the end of "abc", Delete, a zero-length Cut and an empty SetSelText with
    // no selection change nothing, so no event fires and Modified stays false.
    FEdit.SetText("abc");
    FEdit.SetCurrentChar(4);
    FLog.clear();
    FEdit.Delete();
    FEdit.Cut(2, 0);
    FEdit.SetSelText(QString());
    EXPECT_TRUE(FLog.isEmpty()) << FLog.join(", ").toStdString();
    EXPECT_FALSE(FEdit.Modified());
}

TEST_F(BaseEditEvents, SetTextRaisesTextChangeButNotModified)
{
    // SetText reports the change at 1 but does not set Modified. Setting the same text again is a
    // no-op and does not call SetNewText.
    FEdit.SetText("hello");
    EXPECT_EQ(FLog.first(), QString("TextChangedAt(1)"));
    EXPECT_FALSE(FLog.contains("Modified"));
    EXPECT_EQ(FEdit.SetNewTextCalls, 1);
    FLog.clear();
    FEdit.SetText("hello");
    EXPECT_TRUE(FLog.isEmpty());
    EXPECT_EQ(FEdit.SetNewTextCalls, 1);
}

TEST_F(BaseEditEvents, ValidatorVerdictReachesTheControl)
{
    // Level 2 turns the error indication on and is passed to OnValidationError. Going back to the
    // level-0 validator clears it at the next edit.
    LoggingValidator failing(FLog, 2);
    int reported = -1;
    FEdit.SetValidator(&failing);
    FEdit.SetOnValidationError([&reported](QObject *, int ALevel) { reported = ALevel; });
    FEdit.Type("x");
    EXPECT_TRUE(FEdit.ErrorIndication());
    EXPECT_EQ(reported, 2);
    FEdit.SetValidator(&FValidator);
    FEdit.Type("y");
    EXPECT_FALSE(FEdit.ErrorIndication());
}

TEST_F(BaseEditEvents, ADestroyedValidatorIsForgotten)
{
    // Once the validator is deleted the edit holds no pointer to it, and the next edit runs its
    // events with no Validate entry.
    auto *validator = new LoggingValidator(FLog);
    FEdit.SetValidator(validator);
    delete validator;
    EXPECT_EQ(FEdit.Validator(), nullptr);
    FEdit.Type("x");
    EXPECT_EQ(FLog, (QStringList{"TextChangedAt(1)", "Change", "Modified", "CursorPosChanged"}));
}

// ---------------------------------------------------------------------------
// The window side: focus, caret placement, painting

// Shows AEdit as the active window and gives it the keyboard focus.
bool ShowFocused(TRowEdit &AEdit)
{
    // processEvents lets the focus events arrive. The result tells the caller whether focus really
    // landed, because the platform may refuse it.
    AEdit.show();
    AEdit.activateWindow();
    QApplication::setActiveWindow(&AEdit);
    AEdit.setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return AEdit.hasFocus();
}

TEST(BaseEditWindow, FocusedControlPlacesAndShowsItsCaret)
{
    TRowEdit edit;
    edit.SetText("abcdef");
    ASSERT_TRUE(ShowFocused(edit));
    EXPECT_TRUE(edit.Caret()->Enabled());
    EXPECT_EQ(edit.Caret()->FontHeight(), edit.RowHeight());
    edit.SetCurrentChar(4);
    // The caret follows CharPoint for the 1-based caret position, which lies right of the text
    // rectangle's left edge.
    const QPoint at = edit.CharPoint(4);
    EXPECT_EQ(edit.Caret()->Pos(), at);
    EXPECT_GT(at.x(), edit.TextRect().Left);

    // A caret beyond the text rectangle is put out of sight.
    edit.resize(30, 21);
    edit.SetText("a long text that does not fit in thirty pixels");
    edit.SetCurrentChar(40);
    EXPECT_EQ(edit.Caret()->Pos(), QPoint(-100, -100));

    edit.clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit.Caret()->Enabled());
}

TEST(BaseEditWindow, AutoSelectSelectsAllUnlessTheFocusCameFromTheMouse)
{
    TRowEdit edit;
    edit.SetText("abc");
    edit.SetAutoSelect(true);
    // The focus events are sent directly. Mouse focus leaves the selection empty, while tab focus
    // selects all 3 characters from 1.
    QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&edit, &byMouse);
    EXPECT_EQ(edit.SelLength(), 0);
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &byTab);
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 3);
}

TEST(BaseEditWindow, PaintsFrameBackgroundAndText)
{
    TRowEdit edit;
    edit.resize(120, 24);
    const QImage empty = edit.grab().toImage();
    edit.SetText("MMMM");
    const QImage withText = edit.grab().toImage();
    ASSERT_EQ(empty.size(), withText.size());
    // The text shows inside the text rectangle and nowhere else.
    int changed = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            if (empty.pixel(x, y) != withText.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(edit.TextRect().ToQRect().contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

// ---------------------------------------------------------------------------
// The spell link

TEST(BaseEditSpellLink, AnsweredToTheLinkQuery)
{
    TRowEdit edit;
    // The link exists from construction. Queries from the edit find it, its host is a TRowEditHost
    // that points back to it, and Spelling() is the link's spell object.
    ASSERT_NE(edit.SpellLink(), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&edit), edit.SpellLink());
    EXPECT_NE(dynamic_cast<rowedit::TRowEditHost *>(edit.SpellLink()->Host()), nullptr);
    EXPECT_EQ(edit.SpellLink()->Host()->Link(), edit.SpellLink());
    EXPECT_EQ(edit.Spelling(), edit.SpellLink()->SpellObject());
}

TEST(BaseEditSpellLink, CheckerAttachesAndReplacementIsOneStep)
{
    fakes::FakeChecker checker;
    checker.Wrong = {"helo"};
    checker.Suggestions.insert("helo", {"hello"});
    TRowEdit edit;
    edit.SetSpellChecker(&checker);
    EXPECT_EQ(edit.SpellChecker(), &checker);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&edit, &checker), edit.SpellLink());
    edit.SetText("helo world");
    // Caret 3 is inside "helo", the word the fake marks wrong. The replacement is one undo step,
    // and "hello" leaves the caret at 6, just past the word.
    edit.SetCurrentChar(3);

    QStringList suggestions;
    ASSERT_TRUE(edit.SpellLink()->Suggest(suggestions));
    EXPECT_EQ(suggestions, QStringList{"hello"});
    ASSERT_TRUE(edit.SpellLink()->SetCaretError("hello"));
    EXPECT_EQ(edit.Text(), QString("hello world"));
    EXPECT_EQ(edit.UndoDepth(), 1);
    // The caret stands after the word and nothing is selected, so typing goes there.
    EXPECT_EQ(edit.CurrentChar(), 6);
    EXPECT_EQ(edit.SelStart(), 6);
    edit.Undo();
    EXPECT_EQ(edit.Text(), QString("helo world"));
}

TEST(BaseEditSpellLink, SettingsChangeReachesTheLayoutAsSpellSettings)
{
    TRowEdit edit;
    edit.Invalidations.clear();
    // Live spelling is off, so attaching the checker must still produce a euSpellSettings
    // invalidation. Its implied euTextAppearance shows that the closed set reached the layout.
    edit.Spelling()->SetLiveSpell(false);
    fakes::FakeChecker checker;
    edit.SetSpellChecker(&checker);
    bool sawSpellSettings = false;
    for (const auto &inv : edit.Invalidations)
        if (inv.Changes.Contains(euSpellSettings))
            sawSpellSettings = inv.Changes.Contains(euTextAppearance);
    EXPECT_TRUE(sawSpellSettings);
}

TEST(BaseEditSpellLink, TheLinkGoesBeforeTheDescendantAndNoCycleRunsThen)
{
    bool hostDestroyed = false;
    int events = 0;
    {
        fakes::FakeChecker checker;
        // The second argument is set when the host is destroyed. The edit is destroyed before the
        // checker declared above it, and events count only from this point on, so any event fired
        // during teardown would show.
        TRowEdit edit(nullptr, &hostDestroyed);
        edit.SetSpellChecker(&checker);
        edit.SetOnCursorPosChanged([&events](QObject *) { ++events; });
        edit.SetOnChange([&events](QObject *) { ++events; });
        events = 0;
    }
    EXPECT_TRUE(hostDestroyed);
    EXPECT_EQ(events, 0);
}

} // namespace
