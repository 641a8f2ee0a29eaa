// The base edit's key table through real key events on a shown edit: a
// table of (text, caret, selection, keys -> text, caret, selection), then
// the keys that reach beyond one control (insert mode, focus, undo), typed
// text, input-method text and the clipboard.

#include "CommandFixture.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <ostream>
#include <utility>
#include <vector>

using namespace commands;

namespace {

// Every test of this executable starts in insert mode with no modifier key
// held. The edit mode is process-wide, and QTest leaves the application's
// modifier state as its last key event had it, which the next focus-in of
// an edit reads; so the order of the tests must not carry either over.
class CleanEditModeAtEveryTest : public ::testing::EmptyTestEventListener
{
    // Runs before the body of each test, after the previous test's fixture is gone.
    void OnTestStart(const ::testing::TestInfo &) override
    {
        // A spare widget of its own takes the release, so no edit of a test sees that key event;
        // it is made on the first call and reused.
        static QWidget *receiver = new QWidget;  // lives as long as the process
        QTest::keyRelease(receiver, Qt::Key_Shift, Qt::NoModifier);
        // Sets exactly the insert mode, whatever an earlier Insert key switched it to.
        XQZApplication().SetEditMode(TXQZEditModes{emInsert});
    }
};

// The lambda runs while this file's statics are initialised, so the listener is in place before
// the first test starts; the listener list takes ownership of it.
const bool CLEAN_EDIT_MODE_REGISTERED = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanEditModeAtEveryTest);
    // The value only forces the call and is never read.
    return true;
}();

using KeyPress = std::pair<Qt::Key, Qt::KeyboardModifiers>;
// Short modifier names that keep the table rows readable; CTRL | SHIFT gives both.
constexpr Qt::KeyboardModifiers NONE = Qt::NoModifier;
constexpr Qt::KeyboardModifiers CTRL = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers SHIFT = Qt::ShiftModifier;

// One row of the key table: the start state, the keys in order and the expected end state.
// Positions are 1-based: 1 is before the first character and length + 1 is behind the last, as
// "abc" with caret 4 is its end in DeleteAtTheEndDoesNothing.
struct KeyCase
{
    // Becomes the suffix of the generated test name, so each row needs its own name made only of
    // letters, digits and underscores.
    const char *Name;
    QString Text;
    int Caret;
    int SelStart;   // with SelLength > 0, the selection before the keys
    int SelLength;
    // When true the edit uses MemoDelimiters() for word moves, so a comma or full stop ends a
    // word; when false, a line break does not end one, as WordsRunOverLineBreaksWithSpacesOnly
    // shows.
    bool MemoDelimiters;
    std::vector<KeyPress> Keys;
    QString ExpectText;
    int ExpectCaret;
    int ExpectSelStart;  // 0: the caret
    int ExpectSelLength;
};

// Found by gtest through argument-dependent lookup next to KeyCase, so a failing row is printed as
// its name instead of as raw bytes.
void PrintTo(const KeyCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

// Fixture for the table: the shown edit from CommandTest plus one KeyCase for each generated test.
class KeyTable : public CommandTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyTable, KeysGiveTextCaretAndSelection)
{
    const KeyCase &c = GetParam();
    // Only rows marked MemoDelimiters change the delimiters; every other row keeps those the
    // fixture's edit starts with.
    if (c.MemoDelimiters)
        Edit.SetDelimiters(MemoDelimiters());
    // With SelLength 0 there is no selection; otherwise, for example, ("abcdef", 2, 2, 3) selects
    // "bcd", which Backspace turns into "aef".
    Setup(c.Text, c.Caret, c.SelStart, c.SelLength);
    // Keys go out one by one in the row's order; the undo rows depend on it, since x, Ctrl+Z,
    // Ctrl+Shift+Z types, takes back and brings back the x.
    for (const KeyPress &k : c.Keys)
        Key(k.first, k.second);
    EXPECT_EQ(Edit.Text(), c.ExpectText);
    EXPECT_EQ(Edit.CurrentChar(), c.ExpectCaret);
    // ShiftRightSelectsOne expects caret 4, SelStart 3 and length 1; rows with no selection put 0
    // there, so SelStart must equal the caret, as 1 in BackspaceAtTheStartDoesNothing.
    EXPECT_EQ(Edit.SelStart(), c.ExpectSelStart == 0 ? c.ExpectCaret : c.ExpectSelStart);
    EXPECT_EQ(Edit.SelLength(), c.ExpectSelLength);
}

// Four UTF-16 units, so position 5 is behind the text; Backspace at 4 removes units 2 and 3 and
// leaves "ab" with the caret at 2.
const QString PAIR_TEXT = QStringLiteral("a") + EMOJI + QStringLiteral("b");  // a, pair at 2-3, b at 4

// The last argument names each generated test after its row's Name.
INSTANTIATE_TEST_SUITE_P(
    BaseEditCommands, KeyTable,
    ::testing::Values(
        // Backspace and Delete
        KeyCase{"BackspaceAtTheStartDoesNothing", "abc", 1, 0, 0, false, {{Qt::Key_Backspace, NONE}}, "abc", 1, 0, 0},
        KeyCase{"BackspaceAfterALineBreakTakesCRAndLF", "ab\r\ncd", 5, 0, 0, false, {{Qt::Key_Backspace, NONE}},
                "abcd", 3, 0, 0},
        KeyCase{"BackspaceAfterASurrogatePairTakesThePair", PAIR_TEXT, 4, 0, 0, false, {{Qt::Key_Backspace, NONE}},
                "ab", 2, 0, 0},
        KeyCase{"BackspaceDeletesTheSelection", "abcdef", 2, 2, 3, false, {{Qt::Key_Backspace, NONE}}, "aef", 2, 0, 0},
        KeyCase{"DeleteAtTheEndDoesNothing", "abc", 4, 0, 0, false, {{Qt::Key_Delete, NONE}}, "abc", 4, 0, 0},
        KeyCase{"DeleteOnCRTakesTheLF", "ab\r\ncd", 3, 0, 0, false, {{Qt::Key_Delete, NONE}}, "abcd", 3, 0, 0},
        KeyCase{"DeleteOnASurrogatePairTakesThePair", PAIR_TEXT, 2, 0, 0, false, {{Qt::Key_Delete, NONE}}, "ab", 2,
                0, 0},
        // Steps
        KeyCase{"LeftStepsOverCRLF", "ab\r\ncd", 5, 0, 0, false, {{Qt::Key_Left, NONE}}, "ab\r\ncd", 3, 0, 0},
        KeyCase{"RightStepsOverCRLF", "ab\r\ncd", 3, 0, 0, false, {{Qt::Key_Right, NONE}}, "ab\r\ncd", 5, 0, 0},
        KeyCase{"RightStepsOverASurrogatePair", PAIR_TEXT, 2, 0, 0, false, {{Qt::Key_Right, NONE}}, PAIR_TEXT, 4, 0,
                0},
        KeyCase{"LeftStepsOverASurrogatePair", PAIR_TEXT, 4, 0, 0, false, {{Qt::Key_Left, NONE}}, PAIR_TEXT, 2, 0, 0},
        KeyCase{"RightAtTheEndRemovesTheSelection", "abc", 4, 1, 3, false, {{Qt::Key_Right, NONE}}, "abc", 4, 0, 0},
        KeyCase{"LeftAtTheStartRemovesTheSelection", "abc", 1, 1, 3, false, {{Qt::Key_Left, NONE}}, "abc", 1, 0, 0},
        KeyCase{"ShiftRightSelectsOne", "abcdef", 3, 0, 0, false, {{Qt::Key_Right, SHIFT}}, "abcdef", 4, 3, 1},
        KeyCase{"ShiftRightThenShiftLeftSelectsNothing", "abcdef", 3, 0, 0, false,
                {{Qt::Key_Right, SHIFT}, {Qt::Key_Left, SHIFT}}, "abcdef", 3, 0, 0},
        KeyCase{"ShiftRightOverCRLFSelectsThePair", "ab\r\ncd", 3, 0, 0, false, {{Qt::Key_Right, SHIFT}}, "ab\r\ncd",
                5, 3, 2},
        // Lines
        KeyCase{"HomeGoesToTheLineStart", "ab\r\ncd\r\nef", 6, 0, 0, false, {{Qt::Key_Home, NONE}}, "ab\r\ncd\r\nef",
                5, 0, 0},
        KeyCase{"EndStopsBeforeTheCR", "ab\r\ncd\r\nef", 5, 0, 0, false, {{Qt::Key_End, NONE}}, "ab\r\ncd\r\nef", 7, 0,
                0},
        KeyCase{"CtrlHomeAndCtrlEnd", "ab\r\ncd\r\nef", 6, 0, 0, false, {{Qt::Key_Home, CTRL}}, "ab\r\ncd\r\nef", 1, 0,
                0},
        KeyCase{"CtrlEndGoesBehindTheText", "ab\r\ncd\r\nef", 6, 0, 0, false, {{Qt::Key_End, CTRL}},
                "ab\r\ncd\r\nef", 11, 0, 0},
        KeyCase{"ShiftEndSelectsToTheLineEnd", "abc def", 2, 0, 0, false, {{Qt::Key_End, SHIFT}}, "abc def", 8, 2, 6},
        // Word moves: onto the delimiter that ends the next word, back onto
        // the delimiter before the word.
        KeyCase{"CtrlRightLandsOnTheSpaceAfterTheWord", "abc def", 1, 0, 0, false, {{Qt::Key_Right, CTRL}},
                "abc def", 4, 0, 0},
        KeyCase{"CtrlRightTwiceReachesTheEnd", "abc def", 1, 0, 0, false,
                {{Qt::Key_Right, CTRL}, {Qt::Key_Right, CTRL}}, "abc def", 8, 0, 0},
        KeyCase{"CtrlLeftFromTheEndLandsOnTheSpace", "abc def", 8, 0, 0, false, {{Qt::Key_Left, CTRL}}, "abc def", 4,
                0, 0},
        KeyCase{"CtrlLeftTwiceReachesTheStart", "abc def", 8, 0, 0, false,
                {{Qt::Key_Left, CTRL}, {Qt::Key_Left, CTRL}}, "abc def", 1, 0, 0},
        KeyCase{"CtrlRightStopsAtPunctuation", "Hi, you.", 1, 0, 0, true, {{Qt::Key_Right, CTRL}}, "Hi, you.", 3, 0,
                0},
        KeyCase{"CtrlRightOverCommaAndSpace", "Hi, you.", 3, 0, 0, true, {{Qt::Key_Right, CTRL}}, "Hi, you.", 8, 0, 0},
        KeyCase{"CtrlRightFromTheLastDelimiter", "Hi, you.", 8, 0, 0, true, {{Qt::Key_Right, CTRL}}, "Hi, you.", 9,
                0, 0},
        KeyCase{"CtrlLeftOverPunctuation", "Hi, you.", 9, 0, 0, true, {{Qt::Key_Left, CTRL}, {Qt::Key_Left, CTRL}},
                "Hi, you.", 1, 0, 0},
        KeyCase{"CtrlRightStopsAtALineBreak", "ab\r\ncd", 1, 0, 0, true, {{Qt::Key_Right, CTRL}}, "ab\r\ncd", 3, 0, 0},
        KeyCase{"CtrlRightCrossesALineBreak", "ab\r\ncd", 3, 0, 0, true, {{Qt::Key_Right, CTRL}}, "ab\r\ncd", 7, 0, 0},
        KeyCase{"CtrlLeftNeverStopsInsideALineBreak", "ab\r\ncd", 7, 0, 0, true, {{Qt::Key_Left, CTRL}}, "ab\r\ncd", 3,
                0, 0},
        KeyCase{"WordsRunOverLineBreaksWithSpacesOnly", "ab\r\ncd", 1, 0, 0, false, {{Qt::Key_Right, CTRL}},
                "ab\r\ncd", 7, 0, 0},
        KeyCase{"CtrlRightOverASurrogatePair", QStringLiteral("a") + EMOJI + QStringLiteral("b c"), 1, 0, 0, false,
                {{Qt::Key_Right, CTRL}}, QStringLiteral("a") + EMOJI + QStringLiteral("b c"), 5, 0, 0},
        KeyCase{"CtrlLeftOverASurrogatePair", QStringLiteral("a") + EMOJI + QStringLiteral("b c"), 5, 0, 0, false,
                {{Qt::Key_Left, CTRL}}, QStringLiteral("a") + EMOJI + QStringLiteral("b c"), 1, 0, 0},
        KeyCase{"ShiftCtrlRightSelectsTheWord", "abc def", 1, 0, 0, false, {{Qt::Key_Right, CTRL | SHIFT}}, "abc def",
                4, 1, 3},
        // Escape, Ctrl+A
        KeyCase{"EscapeRemovesTheSelection", "abc", 4, 1, 3, false, {{Qt::Key_Escape, NONE}}, "abc", 4, 0, 0},
        KeyCase{"CtrlASelectsAll", "abc def", 3, 0, 0, false, {{Qt::Key_A, CTRL}}, "abc def", 3, 1, 7},
        KeyCase{"CtrlAltADoesNotSelect", "abc def", 3, 0, 0, false, {{Qt::Key_A, CTRL | Qt::AltModifier}}, "abc def",
                3, 0, 0},
        // Undo and redo keys (a redo selects what it brought back)
        KeyCase{"CtrlZUndoes", "abc", 4, 0, 0, false, {{Qt::Key_X, NONE}, {Qt::Key_Z, CTRL}}, "abc", 4, 0, 0},
        KeyCase{"CtrlShiftZRedoes", "abc", 4, 0, 0, false,
                {{Qt::Key_X, NONE}, {Qt::Key_Z, CTRL}, {Qt::Key_Z, CTRL | SHIFT}}, "abcx", 5, 4, 1},
        KeyCase{"CtrlYRedoes", "abc", 4, 0, 0, false, {{Qt::Key_X, NONE}, {Qt::Key_Z, CTRL}, {Qt::Key_Y, CTRL}},
                "abcx", 5, 4, 1}),
    [](const ::testing::TestParamInfo<KeyCase> &AInfo) { return std::string(AInfo.param.Name); });

// ---------------------------------------------------------------------------

TEST_F(CommandTest, CtrlAIsConsumed)
{
    // Caret between "a" and "b", nothing selected.
    Setup("abc", 2);
    // Built by hand and sent directly, so that isAccepted can be read once sendEvent returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QCoreApplication::sendEvent(&Edit, &press);
    // An accepted key press is not passed on to the parent widget.
    EXPECT_TRUE(press.isAccepted());
    // Select all over "abc" gives length 3.
    EXPECT_EQ(Edit.SelLength(), 3);
    // The edit's keys win over an application shortcut.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
    // Key events start out accepted, so it is cleared first; only the edit's own handling can set
    // it again.
    override.ignore();
    QCoreApplication::sendEvent(&Edit, &override);
    // Accepting ShortcutOverride makes Qt deliver Ctrl+A to the edit as a key press instead of
    // firing a shortcut with the same keys.
    EXPECT_TRUE(override.isAccepted());
}

TEST_F(CommandTest, EscapeWithoutSelectionIsLeftToTheDialog)
{
    Setup("abc", 2);
    // With no selection Escape has nothing to do, so the event stays ignored and travels on to a
    // parent such as a dialog.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&Edit, &press);
    EXPECT_FALSE(press.isAccepted());
}

TEST_F(CommandTest, InsertSwitchesEveryEditToOverwrite)
{
    // A second edit, never shown or focused, shows that the mode is shared by all edits and not
    // kept per control.
    TRowEdit other;
    other.SetText("abcd");
    other.SetCurrentChar(3);
    Setup("abcd", 3);
    // Insert switches the process-wide mode; the listener puts insert mode back before the next
    // test.
    Key(Qt::Key_Insert);
    EXPECT_FALSE(XQZApplication().EditMode().Contains(emInsert));
    other.Type("x");
    // In overwrite mode "x" at caret 3 replaces the "c": "abcd" becomes "abxd".
    EXPECT_EQ(other.Text(), "abxd");
    Key(Qt::Key_Y);
    // The focused edit overwrites as well: "y" replaces its own "c".
    EXPECT_EQ(Edit.Text(), "abyd");
    Key(Qt::Key_Insert);
    EXPECT_TRUE(XQZApplication().EditMode().Contains(emInsert));
    Key(Qt::Key_Z);
    // Back in insert mode the caret is at 4 after "y", so "z" goes before "d" and nothing is
    // replaced.
    EXPECT_EQ(Edit.Text(), "abyzd");
}

TEST_F(CommandTest, EnterMovesTheFocusOnlyWithTabEnter)
{
    QWidget form;
    // The layout makes the form the parent of both widgets, so they are destroyed with it.
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new TRowEdit;
    auto *next = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(next);
    form.show();
    // The window must be active for setFocus to give real focus; processEvents delivers the focus
    // events before the assertion.
    form.activateWindow();
    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_Return);
    // Without TabEnter, Return keeps the focus in the edit.
    EXPECT_TRUE(edit->hasFocus());
    edit->SetTabEnter(true);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    // Even with TabEnter, Ctrl+Return does not move on.
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Return);
    // Lets any events the focus move posted run before the check; the plain QLineEdit is next in
    // tab order.
    QCoreApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(CommandTest, TypedTextFollowsCharCaseAndIsOneStepPerKey)
{
    // Caret 3 is behind "ab".
    Setup("ab", 3);
    Edit.SetCharCase(ecUpperCase);
    QTest::keyClicks(&Edit, "xy");
    // keyClicks sends "x" and "y" as two separate key presses; ecUpperCase turns them into "XY",
    // and each is its own undo step, so the depth is 2.
    EXPECT_EQ(Edit.Text(), "abXY");
    EXPECT_EQ(Edit.UndoDepth(), 2);
    Edit.SetCharCase(ecLowerCase);
    // Shift+Q types "Q", which ecLowerCase turns into "q"; the "XY" typed before stays upper case.
    Key(Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_EQ(Edit.Text(), "abXYq");
}

TEST_F(CommandTest, KeyInputOffRefusesTypingAndEditingKeys)
{
    Setup("abc", 2);
    Edit.SetEnableKeyInput(false);
    // The typed "x", Backspace and Delete must all leave "abc" as it was.
    QTest::keyClicks(&Edit, "x");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Edit.Text(), "abc");
    // Keys that only move are still handled: Right takes the caret from 2 to 3.
    Key(Qt::Key_Right);
    EXPECT_EQ(Edit.CurrentChar(), 3);
}

TEST_F(CommandTest, OnKeyPressMayChangeOrCancelTypedText)
{
    // An empty edit, caret at its only position.
    Setup("", 1);
    // The handler gets the text by reference: clearing it drops the key, and assigning replaces
    // what is inserted.
    Edit.SetOnKeyPress([](QObject *, QString &AText) {
        if (AText == "q")
            AText.clear();
        else if (AText == "a")
            AText = "A";
    });
    // "q" is dropped, "a" arrives as "A" and "b" unchanged, giving "Ab".
    QTest::keyClicks(&Edit, "qab");
    EXPECT_EQ(Edit.Text(), "Ab");
}

TEST_F(CommandTest, InputMethodCommitIsTypedTextAndPreeditStaysOut)
{
    Setup("ab", 3);
    Edit.SetCharCase(ecUpperCase);
    // A preedit string with no attributes: shown as composition, kept out of Text and of the undo
    // stack.
    QInputMethodEvent preedit(QStringLiteral("\u00e9t"), {});
    QCoreApplication::sendEvent(&Edit, &preedit);
    EXPECT_EQ(Edit.Text(), "ab");
    EXPECT_EQ(Edit.PreeditText(), QStringLiteral("\u00e9t"));
    EXPECT_EQ(Edit.UndoDepth(), 0);

    // A commit with no preedit ends the composition; the committed text goes through CharCase like
    // typed text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9t\u00e9"));
    QCoreApplication::sendEvent(&Edit, &commit);
    EXPECT_EQ(Edit.Text(), QStringLiteral("ab\u00c9T\u00c9"));
    EXPECT_EQ(Edit.PreeditText(), QString());
    EXPECT_EQ(Edit.UndoDepth(), 1);
    // Caret 6 is behind five characters in the edit's 1-based count; the input method query
    // answers 5 because Qt counts from 0.
    EXPECT_EQ(Edit.CurrentChar(), 6);
    EXPECT_EQ(Edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
    EXPECT_EQ(Edit.inputMethodQuery(Qt::ImSurroundingText).toString(), Edit.Text());

    // Read-only refuses a committed string just as it refuses typed text.
    Edit.SetReadOnly(true);
    QInputMethodEvent refused;
    refused.setCommitString(QStringLiteral("x"));
    QCoreApplication::sendEvent(&Edit, &refused);
    EXPECT_EQ(Edit.Text(), QStringLiteral("ab\u00c9T\u00c9"));
}

// ---------------------------------------------------------------------------
// Clipboard

TEST_F(CommandTest, CopyWritesLFAndPasteBringsCRLF)
{
    // Selects all eight characters of "one\r\ntwo" from position 1.
    Setup("one\r\ntwo", 1, 1, 8);
    Key(Qt::Key_C, Qt::ControlModifier);
    // The copy drops each CR of a CR LF pair.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo");

    Setup("ab", 2);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The LF from the clipboard comes back as CR LF; eight characters pasted at caret 2 leave the
    // caret at 10, as one undo step.
    EXPECT_EQ(Edit.Text(), "aone\r\ntwob");
    EXPECT_EQ(Edit.CurrentChar(), 10);
    EXPECT_EQ(Edit.UndoDepth(), 1);

    // Lone CR and LF from other programs become CR LF too.
    QGuiApplication::clipboard()->setText("x\ry\nz");
    // Shift+Insert pastes the same way as Ctrl+V.
    Setup("", 1);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Edit.Text(), "x\r\ny\r\nz");
}

TEST_F(CommandTest, CopyWithNothingSelectedKeepsTheClipboard)
{
    // A known clipboard text shows whether anything was written.
    QGuiApplication::clipboard()->setText("kept");
    Setup("abc", 2);
    // Ctrl+C, Ctrl+Insert and Ctrl+X each do nothing when nothing is selected; the cut also leaves
    // the text unchanged.
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_EQ(Edit.Text(), "abc");
}

TEST_F(CommandTest, ASelectionCuttingAPairCopiesThePairWhole)
{
    // The selection covers "a" and only the first half of the surrogate pair.
    Setup(QStringLiteral("a") + EMOJI + QStringLiteral("b"), 1, 1, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Copying widens to the whole pair, so no lone half reaches the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a") + EMOJI);
    Key(Qt::Key_X, Qt::ControlModifier);
    // The cut removes "a" and the whole pair, leaving only "b".
    EXPECT_EQ(Edit.Text(), "b");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a") + EMOJI);
}

TEST_F(CommandTest, CutMovesTheSelectionToTheClipboardAsOneStep)
{
    // Selects "bcd".
    Setup("abcdef", 2, 2, 3);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), "aef");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bcd");
    // A single Undo brings the text back, so removal and clipboard write were one step.
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), "abcdef");

    Setup("abcdef", 5, 5, 2);
    // Shift+Delete cuts the "ef" selected from position 5.
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Edit.Text(), "abcd");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ef");
}

TEST_F(CommandTest, ReadOnlyCopiesButKeepsItsText)
{
    Setup("abcdef", 2, 2, 3);
    Edit.SetReadOnly(true);
    // In read-only mode Ctrl+X still copies but removes nothing.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bcd");
    EXPECT_EQ(Edit.Text(), "abcdef");
    // Paste is refused, so the text stays the same.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), "abcdef");
}

TEST_F(CommandTest, PasteInsertsAlsoInOverwriteModeAndAnEmptyClipboardKeepsTheSelection)
{
    Setup("abcd", 2);
    Key(Qt::Key_Insert);  // overwrite
    QGuiApplication::clipboard()->setText("XY");
    Key(Qt::Key_V, Qt::ControlModifier);
    // Even in overwrite mode the pasted "XY" goes in before "b" and replaces nothing.
    EXPECT_EQ(Edit.Text(), "aXYbcd");

    QGuiApplication::clipboard()->clear();
    // With an empty clipboard, pasting over the selected "bc" changes nothing and keeps the
    // selection.
    Setup("abcd", 2, 2, 2);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), "abcd");
    EXPECT_EQ(Edit.SelLength(), 2);
}

// A control that refuses copy and paste, as a password edit does.
class SecretEdit : public TRowEdit
{
protected:
    // The only difference from TRowEdit is this hook returning false.
    bool AllowCopyPaste() override { return false; }
};

TEST_F(CommandTest, AllowCopyPasteFalseRefusesEveryClipboardCommand)
{
    SecretEdit secret;
    // Shown and focused so that key clicks reach it as they reach the fixture's edit.
    secret.show();
    secret.setFocus();
    secret.SetText("secret");
    // Everything is selected, so copy and cut would have text to take.
    secret.SelectAll();
    QGuiApplication::clipboard()->setText("kept");
    QTest::keyClick(&secret, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&secret, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(&secret, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_EQ(secret.Text(), "secret");
    QTest::keyClick(&secret, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(secret.Text(), "secret");
    // Calling the methods directly is refused as well, not only the keys.
    secret.CopyToClipboard();
    secret.CutToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

    // The base's own rule: without eoAllowPaste nothing is copied either.
    Setup("abc", 1, 1, 3);
    // The option set is exactly copy and cut, with eoAllowPaste left out.
    Edit.SetOptions(TXQZEditOptions{eoAllowCopy, eoAllowCut});
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

} // namespace
