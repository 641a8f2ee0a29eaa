// The base edit's mouse commands and context menu through real Qt events
// on a shown edit: placing and extending with the mouse, the auto-repeat
// timer, double and triple click, dragging a selection to move it, and the
// default menu with the spelling entries on top.

#include "CommandFixture.h"

#include "spell/FakeSpellParties.h"
#include "spell/XQZSpellMenu.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

using namespace commands;

namespace {

// ---------------------------------------------------------------------------
// Mouse

TEST_F(CommandTest, ClickPlacesTheCaretAndDraggingSelects)
{
    // Caret at the start of "abcdef".
    Setup("abcdef", 1);
    // At gives the point the fixture uses for a character position; a click there places the caret
    // and selects nothing.
    QTest::mouseClick(&Edit, Qt::LeftButton, Qt::NoModifier, At(4));
    EXPECT_EQ(Edit.CurrentChar(), 4);
    EXPECT_EQ(Edit.SelLength(), 0);

    QTest::mousePress(&Edit, Qt::LeftButton, Qt::NoModifier, At(2));
    QTest::mouseMove(&Edit, At(5));
    // Pressing at 2 and releasing at 5 selects "cde", with the caret at the end of the drag.
    QTest::mouseRelease(&Edit, Qt::LeftButton, Qt::NoModifier, At(5));
    EXPECT_EQ(Edit.CurrentChar(), 5);
    EXPECT_EQ(Edit.SelStart(), 2);
    EXPECT_EQ(Edit.SelLength(), 3);

    // Shift+click extends from the caret.
    QTest::mouseClick(&Edit, Qt::LeftButton, Qt::ShiftModifier, At(7));
    // The anchor stays at 2; Shift+click behind the text at 7 widens the selection to length 5.
    EXPECT_EQ(Edit.SelStart(), 2);
    EXPECT_EQ(Edit.SelLength(), 5);
}

TEST_F(CommandTest, RightButtonLeavesTheCaret)
{
    Setup("abcdef", 3);
    // A right click leaves the caret at 3.
    QTest::mousePress(&Edit, Qt::RightButton, Qt::NoModifier, At(6));
    QTest::mouseRelease(&Edit, Qt::RightButton, Qt::NoModifier, At(6));
    EXPECT_EQ(Edit.CurrentChar(), 3);
}

// A descendant whose view scrolls: the text under a resting pointer moves
// on by Scroll characters.
class ScrollingEdit : public TRowEdit
{
public:
    // How many characters the view has moved on since the pointer stopped; the test sets it
    // between timer ticks.
    int Scroll = 0;

protected:
    int GetCharNear(QPoint P) override
    {
        // Clamped to GetLength() + 1, the position behind the last character: in the twelve-letter
        // text, 4 + 5 gives 9, while any value above 13 becomes 13.
        return std::min(TRowEdit::GetCharNear(P) + Scroll, GetLength() + 1);
    }
};

TEST_F(CommandTest, AutoRepeatExtendsTheSelectionWhileTheButtonIsHeld)
{
    // An instance of its own, since the fixture's edit lacks the scrolling override.
    ScrollingEdit edit;
    edit.resize(300, 24);
    edit.show();
    edit.SetText("abcdefghijkl");
    // No timer exists until a drag starts.
    EXPECT_EQ(edit.AutoRepeatTimer(), nullptr);
    // The points are 5 pixels below each character's point.
    QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, edit.CharPoint(2) + QPoint(0, 5));
    QTest::mouseMove(&edit, edit.CharPoint(4) + QPoint(0, 5));
    // Moving with the button held creates the timer and starts it at 200 ms.
    ASSERT_NE(edit.AutoRepeatTimer(), nullptr);
    EXPECT_TRUE(edit.AutoRepeatTimer()->isActive());
    EXPECT_EQ(edit.AutoRepeatTimer()->interval(), 200);
    // A drag from 2 to 4 selects two characters.
    EXPECT_EQ(edit.SelLength(), 2);

    // The pointer rests; the view scrolls on under it.
    edit.Scroll = 3;
    // Emitting the signal directly runs one tick at once instead of waiting 200 ms.
    QMetaObject::invokeMethod(edit.AutoRepeatTimer(), "timeout");
    EXPECT_EQ(edit.SelStart(), 2);
    // The pointer's position 4 plus Scroll 3 gives 7; counted from the anchor at 2, that is length
    // 5.
    EXPECT_EQ(edit.SelLength(), 5);
    edit.Scroll = 5;
    QMetaObject::invokeMethod(edit.AutoRepeatTimer(), "timeout");
    // 4 + 5 gives 9, so length 7 from the anchor.
    EXPECT_EQ(edit.SelLength(), 7);
    // Nothing new under the pointer: nothing changes.
    QMetaObject::invokeMethod(edit.AutoRepeatTimer(), "timeout");
    EXPECT_EQ(edit.SelLength(), 7);

    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, edit.CharPoint(4) + QPoint(0, 5));
    // Releasing the button removes the timer altogether.
    EXPECT_EQ(edit.AutoRepeatTimer(), nullptr);
}

TEST_F(CommandTest, DoubleClickSelectsTheWord)
{
    // Text, where the double click lands, and the expected selection.
    struct Row { QString Text; int Pos; int Start; int Length; };
    const Row rows[] = {
        {"abc def", 6, 5, 3},   // inside the second word
        {"abc def", 2, 1, 3},   // inside the first word
        {" abc", 3, 2, 3},      // a text starting with a delimiter
        {"abc  def", 5, 5, 0},  // between two delimiters: nothing
    };
    // Each row starts fresh; "abc def" at 6 selects "def" from 5 with length 3, while two spaces
    // around 5 give no word and length 0.
    for (const Row &r : rows) {
        Setup(r.Text, 1);
        QTest::mouseDClick(&Edit, Qt::LeftButton, Qt::NoModifier, At(r.Pos));
        EXPECT_EQ(Edit.SelStart(), r.Start) << r.Text.toStdString() << " at " << r.Pos;
        EXPECT_EQ(Edit.SelLength(), r.Length) << r.Text.toStdString() << " at " << r.Pos;
        // A click far away ends the click series.
        QTest::mouseClick(&Edit, Qt::LeftButton, Qt::NoModifier, QPoint(290, 5));
    }
}

TEST_F(CommandTest, TripleClickSelectsAllAndAFourthStartsAgain)
{
    Setup("abc def ghi", 1);
    // Events with set timestamps in milliseconds, so the click series depends on these numbers and
    // not on real time.
    Mouse(QEvent::MouseButtonPress, 6, 1000);
    Mouse(QEvent::MouseButtonRelease, 6, 1010);
    // Qt's order for a double click: press, release, double click, release; it selects the word
    // "def".
    Mouse(QEvent::MouseButtonDblClick, 6, 1100);
    Mouse(QEvent::MouseButtonRelease, 6, 1110);
    EXPECT_EQ(Edit.GetSelText(), "def");
    // A third press in time and at the same place selects all eleven characters from 1.
    Mouse(QEvent::MouseButtonPress, 6, 1200);
    Mouse(QEvent::MouseButtonRelease, 6, 1210);
    EXPECT_EQ(Edit.SelStart(), 1);
    EXPECT_EQ(Edit.SelLength(), 11);
    // A fourth press starts a new series: only the caret, at 6.
    Mouse(QEvent::MouseButtonPress, 6, 1300);
    Mouse(QEvent::MouseButtonRelease, 6, 1310);
    EXPECT_EQ(Edit.SelLength(), 0);
    EXPECT_EQ(Edit.CurrentChar(), 6);

    // Too late or too far away: a new series.
    const quint64 late = 1400 + quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
    // Two ways to break the series: a press far away at 11 in time, and a press at the same place
    // too late.
    for (const auto &[pos, time] : {std::pair<int, quint64>{11, 1400}, {6, late}}) {
        Setup("abc def ghi", 1);
        Mouse(QEvent::MouseButtonPress, 6, 1300);
        Mouse(QEvent::MouseButtonRelease, 6, 1310);
        Mouse(QEvent::MouseButtonDblClick, 6, 1350);
        Mouse(QEvent::MouseButtonRelease, 6, 1360);
        Mouse(QEvent::MouseButtonPress, pos, time);
        Mouse(QEvent::MouseButtonRelease, pos, time + 10);
        EXPECT_EQ(Edit.SelLength(), 0) << pos << " at " << time;
        EXPECT_EQ(Edit.CurrentChar(), pos) << pos << " at " << time;
    }
}

// Grab is where the press lands inside the selection and Drop where the release lands.
struct DragCase
{
    const char *Name;
    QString Text;
    int SelStart, SelLength, Grab, Drop;
    QString ExpectText;
    int ExpectCaret;
};

class DragMove : public CommandTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(DragMove, MovesTheSelectionAsTwoUndoSteps)
{
    const DragCase &c = GetParam();
    // The caret sits at the end of the selection.
    Setup(c.Text, c.SelStart + c.SelLength, c.SelStart, c.SelLength);
    QTest::mousePress(&Edit, Qt::LeftButton, Qt::NoModifier, At(c.Grab));
    // Pressing inside the selection starts a drag instead of placing the caret.
    EXPECT_TRUE(Edit.Dragging());
    QTest::mouseMove(&Edit, At(c.Drop));
    // The selection stays while it is carried.
    EXPECT_EQ(Edit.SelStart(), c.SelStart);
    EXPECT_EQ(Edit.SelLength(), c.SelLength);
    QTest::mouseRelease(&Edit, Qt::LeftButton, Qt::NoModifier, At(c.Drop));
    EXPECT_FALSE(Edit.Dragging());
    EXPECT_EQ(Edit.Text(), c.ExpectText);
    // WordToTheEnd: without "two" the text is ten characters long, so 14 falls behind it at 11,
    // and the caret lands at 11 where "two" now begins.
    EXPECT_EQ(Edit.CurrentChar(), c.ExpectCaret);
    EXPECT_EQ(Edit.SelLength(), 0);
    // Two undo steps; undoing both gives back the start text.
    EXPECT_EQ(Edit.UndoDepth(), 2);
    Edit.Undo();
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    BaseEditCommands, DragMove,
    ::testing::Values(DragCase{"WordToTheFront", "one two three", 5, 3, 6, 1, "twoone  three", 1},
                      DragCase{"WordToTheEnd", "one two three", 5, 3, 6, 14, "one  threetwo", 11},
                      DragCase{"SelectionEndingOnCRLeavesTheLineBreak", "ab\r\ncd", 2, 2, 3, 7, "a\r\ncdb", 6}),
    [](const ::testing::TestParamInfo<DragCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST_F(CommandTest, ReleasingInsideTheSelectionJustPlacesTheCaret)
{
    // "two" is selected from 5, caret at 8.
    Setup("one two three", 8, 5, 3);
    QTest::mousePress(&Edit, Qt::LeftButton, Qt::NoModifier, At(6));
    // Pressing and releasing on the same point inside the selection moves nothing.
    QTest::mouseRelease(&Edit, Qt::LeftButton, Qt::NoModifier, At(6));
    EXPECT_EQ(Edit.Text(), "one two three");
    EXPECT_EQ(Edit.CurrentChar(), 6);
    EXPECT_EQ(Edit.SelLength(), 0);
    // Nothing was moved, so no undo step was added.
    EXPECT_EQ(Edit.UndoDepth(), 0);
}

// A plain test with a form of its own, since it needs a second widget that holds the focus.
TEST(BaseEditMouse, FocusOnMouseAboveTakesTheFocusWhenTheMouseEnters)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new rowedit::TRowEdit;
    auto *other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    form.show();
    form.activateWindow();
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(other->hasFocus());
    // Built by hand and sent directly, so no real pointer movement is needed.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(edit, &enter);
    // By default entering with the pointer does not take the focus.
    EXPECT_TRUE(other->hasFocus());
    edit->SetFocusOnMouseAbove(true);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(edit->hasFocus());
}

// ---------------------------------------------------------------------------
// Context menu

QStringList Entries(QMenu *AMenu)
{
    // Separators appear as "-", other entries with their text, ampersands kept; a null menu gives
    // an empty list, so comparing a missing menu fails with readable output.
    QStringList entries;
    if (!AMenu)
        return entries;
    for (QAction *a : AMenu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return entries;
}

QAction *Entry(QMenu *AMenu, const QString &AText)
{
    // Matches the whole text, ampersand included, and returns the first hit or nullptr; callers
    // dereference the result, so the entry must exist except where its absence is checked.
    for (QAction *a : AMenu->actions())
        if (a->text() == AText)
            return a;
    return nullptr;
}

// The standard entries in their expected order, as Entries reports them.
const QStringList STANDARD{"&Undo", "-", "&Cut", "&Copy", "&Paste", "&Delete", "-", "Select all"};

class MenuTest : public CommandTest
{
protected:
    MenuTest()
    {
        // Both words count as wrong, but only "wrng" has suggestions.
        Checker.Wrong = {"wrng", "xqzt"};
        Checker.Suggestions.insert("wrng", {"wrong", "wring"});
        // The edit keeps a pointer to this member.
        Edit.SetSpellChecker(&Checker);
    }

    // Text and caret, with the caret re-evaluated by the link as a
    // descendant's update does.
    void Place(const QString &AText, int ACaret)
    {
        Setup(AText, ACaret);
        bool redraw = false;
        // The redraw flag it sets is not used here.
        Edit.SpellLink()->InvalidateCaret(false, redraw);
    }

    QMenu *RightClick(int APos)
    {
        // Sent synchronously; the menu is opened without a nested event loop, so it is the active
        // popup once sendEvent returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, At(APos), Edit.mapToGlobal(At(APos)));
        QCoreApplication::sendEvent(&Edit, &event);
        // nullptr when no menu was opened.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    void CloseMenu()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Lets the close finish before the next right click opens a menu.
        QCoreApplication::processEvents();
    }

    fakes::FakeChecker Checker;
};

TEST_F(MenuTest, SuggestionsComeFirstThenTheStandardEntries)
{
    // Caret 4 is inside "wrng", while the click at 9 lands on "word"; the spelling entries follow
    // the caret and not the click.
    Place("a wrng word", 4);
    QMenu *menu = RightClick(9);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, Edit.DefaultPopupMenu());
    EXPECT_EQ(Entries(menu), QStringList({"wrong", "wring", "-"}) + STANDARD);
    // The suggestions are TSpellMenuItem actions.
    EXPECT_NE(qobject_cast<TSpellMenuItem *>(menu->actions().at(0)), nullptr);
    CloseMenu();

    // Asked again on a correct word: the spelling entries are gone.
    Place("a wrng word", 9);
    EXPECT_EQ(Entries(RightClick(9)), STANDARD);
}

TEST_F(MenuTest, AWordWithoutSuggestionsSaysSo)
{
    Place("xqzt", 2);
    QMenu *menu = RightClick(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), QStringList({"No suggestions", "-"}) + STANDARD);
    // The "No suggestions" entry is shown but disabled.
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
}

TEST_F(MenuTest, SuppressDefaultMenuShowsNothing)
{
    Place("a wrng word", 4);
    // Adds the option to the set the edit already has.
    Edit.SetOptions(Edit.Options() + TXQZEditOptions{eoSuppressDefaultMenu});
    EXPECT_EQ(RightClick(4), nullptr);
    EXPECT_EQ(Edit.DefaultPopupMenu(), nullptr);
}

TEST_F(MenuTest, TheControlsOwnMenuWins)
{
    QMenu own;
    own.addAction("mine");
    Edit.SetPopupMenu(&own);
    Place("a wrng word", 4);
    // The control's own menu is opened unchanged, with no spelling or standard entries added.
    EXPECT_EQ(RightClick(4), &own);
    EXPECT_EQ(Entries(&own), QStringList({"mine"}));
}

TEST_F(MenuTest, ChoosingASuggestionIsOneStepAndTypingGoesOnBehindIt)
{
    // Caret 3 inside "wrng".
    Place("wrng", 3);
    QMenu *menu = RightClick(3);
    ASSERT_NE(menu, nullptr);
    Entry(menu, "wrong")->trigger();
    CloseMenu();
    EXPECT_EQ(Edit.Text(), "wrong");
    // The caret ends behind the five letters of "wrong", at 6, and the replacement is one undo
    // step.
    EXPECT_EQ(Edit.CurrentChar(), 6);
    EXPECT_EQ(Edit.UndoDepth(), 1);
    QTest::keyClicks(&Edit, "!");
    EXPECT_EQ(Edit.Text(), "wrong!");
    Edit.Undo();
    // One Undo for "!" and one for the replacement.
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), "wrng");
}

TEST_F(MenuTest, EntriesAreEnabledByStateAndRunTheirCommands)
{
    // An empty edit has nothing to undo, cut, copy, delete or select.
    Place("", 1);
    QMenu *menu = RightClick(1);
    ASSERT_NE(menu, nullptr);
    for (const char *name : {"&Undo", "&Cut", "&Copy", "&Paste", "&Delete", "Select all"})
        EXPECT_FALSE(Entry(menu, name)->isEnabled()) << name;
    CloseMenu();

    QGuiApplication::clipboard()->setText("clip");
    Place("abc def", 1);
    Edit.Type("x");
    // Selects the three characters "abc" from 2 in "xabc def".
    Edit.Select(2, 3);
    menu = RightClick(1);
    for (const char *name : {"&Undo", "&Cut", "&Copy", "&Paste", "&Delete", "Select all"})
        EXPECT_TRUE(Entry(menu, name)->isEnabled()) << name;
    Entry(menu, "&Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    Entry(menu, "Select all")->trigger();
    // Select all covers all eight characters.
    EXPECT_EQ(Edit.SelLength(), 8);
    Entry(menu, "&Delete")->trigger();
    EXPECT_EQ(Edit.Text(), "");
    Entry(menu, "&Undo")->trigger();
    // A single Undo brings back the whole text deleted from the menu.
    EXPECT_EQ(Edit.Text(), "xabc def");
    CloseMenu();

    // Read-only: nothing that changes the text; a password edit: no clipboard.
    Edit.SetReadOnly(true);
    Edit.SelectAll();
    menu = RightClick(1);
    EXPECT_FALSE(Entry(menu, "&Cut")->isEnabled());
    EXPECT_FALSE(Entry(menu, "&Paste")->isEnabled());
    EXPECT_TRUE(Entry(menu, "&Copy")->isEnabled());
    CloseMenu();
    Edit.SetReadOnly(false);
    // Without eoAllowPaste the Paste entry is gone and Copy and Cut are disabled, the same rule
    // the keys follow.
    Edit.SetOptions(TXQZEditOptions{eoAllowCopy, eoAllowCut});
    menu = RightClick(1);
    EXPECT_EQ(Entry(menu, "&Paste"), nullptr);
    EXPECT_FALSE(Entry(menu, "&Copy")->isEnabled());
    EXPECT_FALSE(Entry(menu, "&Cut")->isEnabled());
}

TEST_F(MenuTest, MenuKeyAndShiftF10OpenTheMenuAtTheCaret)
{
    Place("a wrng word", 4);
    // Shift+F10 opens the menu; its first entry is a suggestion because the caret is inside
    // "wrng".
    Key(Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu).first(), "wrong");
    const QPoint caret = Edit.mapToGlobal(Edit.Caret()->Pos());
    // The menu's left edge is within 2 pixels of the caret's point in screen coordinates.
    EXPECT_NEAR(menu->pos().x(), caret.x(), 2);
    CloseMenu();

    // The Menu key opens the same default menu.
    Key(Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), Edit.DefaultPopupMenu());
    CloseMenu();
}

} // namespace
