// What assistive tools see of the own edits, through Qt's accessibility
// interfaces: role and states, text, caret and selection, text by
// boundaries, character geometry, editing that is undoable, and a masked
// edit that never hands out its text. The events reach a real assistive
// tool only through a platform bridge: the AT-SPI test in tests/a11y
// follows them.

#include "EditFixture.h"

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>


using namespace editfixture;

namespace {

class Accessible : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&FWindow);
        // The buddy link gives the memo its accessible name: the label's text without the
        // ampersand, "Notes:", as RolesStatesAndNames expects.
        FLabel = new QLabel(QStringLiteral("&Notes:"), &FWindow);
        FMemo = new TXQZMemo(&FWindow);
        FLabel->setBuddy(FMemo);
        FEdit = new TXQZEdit(&FWindow);
        FEdit->setAccessibleName(QStringLiteral("Title"));
        FPassword = new TXQZEdit(&FWindow);
        FPassword->SetPasswordChar(QChar(u'*'));
        layout->addWidget(FLabel);
        layout->addWidget(FMemo);
        layout->addWidget(FEdit);
        layout->addWidget(FPassword);
        FWindow.resize(300, 300);
        // The window is shown and active before every test, since hit-testing and character
        // rectangles are read in screen coordinates.
        ShowActive(&FWindow);
    }

    // Returns null for a widget without an accessible interface; TextOf dereferences that result
    // unchecked, so it is only called on widgets whose interface the tests expect to exist, as the
    // memo's is asserted at the start of RolesStatesAndNames.
    static QAccessibleInterface *Of(QWidget *AWidget) { return QAccessible::queryAccessibleInterface(AWidget); }
    static QAccessibleTextInterface *TextOf(QWidget *AWidget) { return Of(AWidget)->textInterface(); }

    QWidget FWindow;
    QLabel *FLabel = nullptr;
    TXQZMemo *FMemo = nullptr;
    TXQZEdit *FEdit = nullptr;
    TXQZEdit *FPassword = nullptr;
};

TEST_F(Accessible, RolesStatesAndNames)
{
    QAccessibleInterface *memo = Of(FMemo);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->role(), QAccessible::EditableText);
    EXPECT_TRUE(memo->state().multiLine);
    EXPECT_TRUE(memo->state().editable);
    EXPECT_FALSE(memo->state().passwordEdit);
    // The memo has no name of its own, so this checks that the name comes through the buddy label.
    EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("Notes:"));  // from the buddy label
    ASSERT_NE(memo->textInterface(), nullptr);
    ASSERT_NE(memo->editableTextInterface(), nullptr);

    QAccessibleInterface *edit = Of(FEdit);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    EXPECT_FALSE(edit->state().multiLine);
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Title"));

    // The same interface pointer is queried again after the change: its state follows the edit's
    // read-only flag.
    FEdit->SetReadOnly(true);
    EXPECT_TRUE(edit->state().readOnly);
    EXPECT_FALSE(edit->state().editable);
    EXPECT_TRUE(Of(FPassword)->state().passwordEdit);
}

TEST_F(Accessible, TextCaretSelectionAndLines)
{
    FMemo->SetText(QStringLiteral("first line\r\nsecond words here"));
    // CurrentChar counts from 1 and the accessible cursor from 0, so char 4 reads back as offset
    // 3.
    FMemo->SetCurrentChar(4);
    QAccessibleTextInterface *text = TextOf(FMemo);
    EXPECT_EQ(text->characterCount(), FMemo->GetLength());
    EXPECT_EQ(text->text(0, 5), QStringLiteral("first"));
    EXPECT_EQ(Of(FMemo)->text(QAccessible::Value), FMemo->Text());
    EXPECT_EQ(text->cursorPosition(), 3);

    FMemo->SetSel(6, 10);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 10);

    // "first line\r\n" takes 12 units, so offsets 12 to 18 cover "second".
    text->setSelection(0, 12, 18);
    EXPECT_EQ(FMemo->GetSelText(), QStringLiteral("second"));
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    // Offset 14 is one-based char 15.
    text->setCursorPosition(14);
    EXPECT_EQ(FMemo->CurrentChar(), 15);

    // A line includes its break; the word under an offset is the word.
    EXPECT_EQ(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("first line\r\n"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 12);
    EXPECT_EQ(text->textAtOffset(15, QAccessible::LineBoundary, &start, &end), QStringLiteral("second words here"));
    EXPECT_EQ(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("second words here"));
    EXPECT_EQ(text->textBeforeOffset(15, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("first line\r\n"));
    // In "second words here" starting at offset 12, "words" spans offsets 19 to 24, so offset 20
    // falls inside it; the result is trimmed because a word boundary may take the following space
    // with it.
    text->textAtOffset(20, QAccessible::WordBoundary, &start, &end);
    EXPECT_EQ(text->text(start, end).trimmed(), QStringLiteral("words"));
    // Offset 2 of "first" is its third letter.
    EXPECT_EQ(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QStringLiteral("r"));
}

TEST_F(Accessible, CharacterRectanglesAndHitTesting)
{
    FEdit->SetText(QStringLiteral("abc def"));
    QAccessibleTextInterface *text = TextOf(FEdit);
    const QRect widget(FEdit->mapToGlobal(QPoint(0, 0)), FEdit->size());
    int lastLeft = -1;
    // One pass per character of "abc def": each rectangle lies in the widget, has some width and
    // starts right of the one before.
    for (int i = 0; i < 7; ++i) {
        const QRect r = text->characterRect(i);
        ASSERT_TRUE(widget.contains(r.center())) << i;
        EXPECT_GT(r.left(), lastLeft) << i;
        EXPECT_GT(r.width(), 1) << i;
        lastLeft = r.left();
        // A point a quarter width left of the centre is still inside character i, so hitting it
        // must give i back.
        EXPECT_EQ(text->offsetAtPoint(r.center() - QPoint(r.width() / 4, 0)), i) << i;
    }
    // A point outside the widget hits no character.
    EXPECT_EQ(text->offsetAtPoint(widget.bottomRight() + QPoint(50, 50)), -1);

    // The memo's second line lies below its first.
    FMemo->SetText(QStringLiteral("ab\r\ncd"));
    // Offset 4 is "c", the first character after "ab\r\n".
    EXPECT_GT(TextOf(FMemo)->characterRect(4).top(), TextOf(FMemo)->characterRect(0).top());
}

TEST_F(Accessible, EditingIsUndoableAndRespectsReadOnly)
{
    FEdit->SetText(QStringLiteral("hello world"));
    QAccessibleEditableTextInterface *editable = Of(FEdit)->editableTextInterface();
    // Offset 5 is just after "hello".
    editable->insertText(5, QStringLiteral(","));
    EXPECT_EQ(FEdit->Text(), QStringLiteral("hello, world"));
    // In "hello, world" offsets 7 to 12 are "world".
    editable->replaceText(7, 12, QStringLiteral("there"));
    EXPECT_EQ(FEdit->Text(), QStringLiteral("hello, there"));
    // Offsets 0 to 7 are "hello, ".
    editable->deleteText(0, 7);
    EXPECT_EQ(FEdit->Text(), QStringLiteral("there"));
    // Each of the three calls records exactly one undo step, so three undos restore the text as it
    // was before the first.
    EXPECT_EQ(FEdit->UndoDepth(), 3);
    FEdit->Undo();
    FEdit->Undo();
    FEdit->Undo();
    EXPECT_EQ(FEdit->Text(), QStringLiteral("hello world"));

    FEdit->SetReadOnly(true);
    // Under read-only the insertion is dropped and the text stays as it was.
    editable->insertText(0, QStringLiteral("x"));
    EXPECT_EQ(FEdit->Text(), QStringLiteral("hello world"));
}

TEST_F(Accessible, MaskedEditNeverHandsOutItsText)
{
    // The focus lets the typed keys reach the masked edit.
    FPassword->setFocus();
    Type(FPassword, QStringLiteral("secret pw"));
    QAccessibleInterface *password = Of(FPassword);
    QAccessibleTextInterface *text = password->textInterface();
    // One asterisk for each of the nine characters of "secret pw".
    const QString mask(9, QChar(u'*'));
    EXPECT_EQ(text->characterCount(), 9);
    EXPECT_EQ(text->text(0, 9), mask);
    EXPECT_EQ(password->text(QAccessible::Value), mask);
    int start = 0;
    int end = 0;
    // Text by word and by line boundaries is masked too, so no boundary query gives out a word of
    // the text.
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), mask);
    EXPECT_EQ(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end), mask);
    // The name, description and help never carry the typed text either.
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Help})
        EXPECT_FALSE(password->text(kind).contains(QStringLiteral("secret")));
}

} // namespace
