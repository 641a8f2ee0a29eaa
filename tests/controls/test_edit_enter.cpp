// Enter inside a dialog: the single-line edit and a memo without WantReturns
// leave the key to the dialog, whose default button fires; a memo with
// WantReturns, TabOnEnter and Ctrl+Enter keep it.

#include "EditFixture.h"

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace editfixture;

namespace {

// Builds a dialog holding two single-line edits, a memo and a default OK button, shows it active,
// and counts the button's clicks in FClicks. Each test focuses one control, sends Enter through
// Key, then checks whether the text changed and whether FClicks rose. FOther sits after FEdit in
// the layout, so focus has a later control to move to.
class EnterInDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&FDialog);
        FEdit = new TXQZEdit(&FDialog);
        FMemo = new TXQZMemo(&FDialog);
        FOther = new TXQZEdit(&FDialog);
        FButton = new QPushButton(QStringLiteral("OK"), &FDialog);
        // Being the default button, it is the one the dialog clicks on an Enter that no child
        // keeps; without this no test would see a click.
        FButton->setDefault(true);
        layout->addWidget(FEdit);
        layout->addWidget(FMemo);
        layout->addWidget(FOther);
        layout->addWidget(FButton);
        QObject::connect(FButton, &QPushButton::clicked, [this] { ++FClicks; });
        ShowActive(&FDialog);
    }

    QDialog FDialog;
    TXQZEdit *FEdit = nullptr;
    TXQZMemo *FMemo = nullptr;
    TXQZEdit *FOther = nullptr;
    QPushButton *FButton = nullptr;
    int FClicks = 0;
};

TEST_F(EnterInDialog, SingleLineEditLeavesEnterToTheDefaultButton)
{
    FEdit->setFocus();
    FEdit->SetText(QStringLiteral("abc"));
    // Return and keypad Enter must each click the button exactly once.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        const int before = FClicks;
        Key(FEdit, key, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(FClicks, before + 1) << key;
    }
    EXPECT_EQ(FEdit->Text(), QStringLiteral("abc"));
}

TEST_F(EnterInDialog, TabOnEnterMovesTheFocusInsteadOfPressingTheButton)
{
    FEdit->SetTabOnEnter(true);
    FEdit->setFocus();
    // Lets the focus change take effect before the key is sent.
    QApplication::processEvents();
    Key(FEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(FClicks, 0);
    EXPECT_NE(QApplication::focusWidget(), FEdit);
}

TEST_F(EnterInDialog, MemoFollowsWantReturns)
{
    struct Case
    {
        bool WantReturns;
        Qt::KeyboardModifiers Modifiers;
        bool LineBreak;
    };
    const Case cases[] = {
        {false, Qt::NoModifier, false},
        {false, Qt::ControlModifier, true},  // Ctrl+Enter always breaks the line
        {true, Qt::NoModifier, true},
    };
    for (const Case &c : cases) {
        FMemo->SetText(QStringLiteral("ab"));
        FMemo->SetWantReturns(c.WantReturns);
        FMemo->setFocus();
        // Positions count from 1, so the caret stands between "a" and "b", and a line break gives
        // "a\r\nb".
        FMemo->SetCurrentChar(2);
        const int before = FClicks;
        Key(FMemo, Qt::Key_Return, c.Modifiers, QStringLiteral("\r"));
        EXPECT_EQ(FMemo->Text(), c.LineBreak ? QStringLiteral("a\r\nb") : QStringLiteral("ab")) << c.WantReturns;
        // Each case has exactly one outcome: either a line break and no click, or unchanged text
        // and one click.
        EXPECT_EQ(FClicks, before + (c.LineBreak ? 0 : 1)) << c.WantReturns;
    }
}

} // namespace
