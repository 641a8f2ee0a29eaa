// The single-line edit control: painting (cue banner, text, selection),
// password mode, custom buttons and their layout, AutoSize and CorrectWidth,
// Up and Down acting as Left and Right, and the entries recorded on Enter and
// on focus loss under the matching AddUnknownOn flags.

#include "EditFixture.h"

#include "controls/XQZEditAutoComplete.h"
#include "controls/XQZEditTextLayout.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZStringList.h"

#include <QImage>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using editfixture::Key;
using editfixture::ShowActive;
using editfixture::Type;

namespace {

// Columns of the text area holding pixels that differ from the background.
int InkColumns(const QImage &AImage, const TRect &AArea, QRgb ABackground)
{
    int columns = 0;
    for (int x = AArea.Left; x < AArea.Right; ++x)
        for (int y = AArea.Top; y < AArea.Bottom; ++y)
            if (AImage.pixel(x, y) != ABackground) {
                ++columns;
                break;
            }
    return columns;
}

// The darkest grey level of the area: text is drawn darker than a banner.
int DarkestGrey(const QImage &AImage, const TRect &AArea)
{
    int darkest = 255;
    for (int x = AArea.Left; x < AArea.Right; ++x)
        for (int y = AArea.Top; y < AArea.Bottom; ++y)
            darkest = std::min(darkest, qGray(AImage.pixel(x, y)));
    return darkest;
}

class EditWindow : public ::testing::Test
{
protected:
    EditWindow()
    {
        auto *layout = new QVBoxLayout(&FWindow);
        FEdit = new TXQZEdit;
        FOther = new TXQZEdit;
        layout->addWidget(FEdit);
        layout->addWidget(FOther);
        FWindow.setFont(editfixture::TestFont());
        FWindow.resize(220, 90);
    }

    QRgb Background() const { return FEdit->palette().color(QPalette::Base).rgb(); }

    QWidget FWindow;
    TXQZEdit *FEdit = nullptr;
    TXQZEdit *FOther = nullptr;
};

TEST_F(EditWindow, CueBannerShowsOnlyWhileEmptyAndUnfocused)
{
    FEdit->SetCueBanner("Search");
    ShowActive(&FWindow);
    FOther->setFocus();
    ASSERT_TRUE(FOther->hasFocus());
    const TRect area = FEdit->TextRect();
    const int banner = InkColumns(FEdit->grab().toImage(), area, Background());
    const int bannerWidth = TXQZRowMeasure(FEdit->font()).TextWidth("Search");
    EXPECT_GE(banner, bannerWidth - 4);

    // The banner is drawn lighter than text.
    const int bannerInk = DarkestGrey(FEdit->grab().toImage(), area);

    // Focused: the empty text and the caret, no banner.
    FEdit->setFocus();
    ASSERT_TRUE(FEdit->hasFocus());
    EXPECT_LE(InkColumns(FEdit->grab().toImage(), area, Background()), 3);

    // Unfocused with a text: the text, not the banner.
    FEdit->SetText("ab");
    FOther->setFocus();
    const int text = InkColumns(FEdit->grab().toImage(), area, Background());
    EXPECT_GT(text, 0);
    EXPECT_LT(text, bannerWidth - 4);
    EXPECT_LT(DarkestGrey(FEdit->grab().toImage(), area), bannerInk - 40);
}

TEST_F(EditWindow, SelectionIsPaintedOverItsCharacters)
{
    ShowActive(&FWindow);
    FEdit->setFocus();
    FEdit->SetText("abcdef");
    FEdit->SetCurrentChar(3);
    FEdit->SetSelStart(3);
    FEdit->SetSelLength(2);
    const QImage image = FEdit->grab().toImage();
    const TRect area = FEdit->TextRect();
    const QRgb highlight = FEdit->HighlightBack().rgb();
    const int x1 = FEdit->DisplayText()->CharPosToX(3) - 1;
    const int x2 = FEdit->DisplayText()->CharPosToX(5);
    const int y = area.Top + 1;
    EXPECT_NE(image.pixel(x1 - 1, y), highlight);
    EXPECT_EQ(image.pixel(x1 + 1, y), highlight);
    EXPECT_EQ(image.pixel(x2 - 1, y), highlight);
    EXPECT_NE(image.pixel(x2 + 1, y), highlight);
}

TEST_F(EditWindow, PasswordShowsOneMaskPerCharacter)
{
    FEdit->SetPasswordChar('*');
    FEdit->SetText("abcdef");
    EXPECT_EQ(FEdit->DisplayText()->Text(), QString("******"));
    EXPECT_EQ(FEdit->Text(), QString("abcdef"));
    EXPECT_FALSE(FEdit->AllowCopyPaste());
    // A new mask applies to the text as it stands.
    FEdit->SetPasswordChar(QChar(0x25CF));
    EXPECT_EQ(FEdit->DisplayText()->Text(), QString(6, QChar(0x25CF)));
    FEdit->SetPasswordChar(QChar());
    EXPECT_EQ(FEdit->DisplayText()->Text(), QString("abcdef"));
}

TEST_F(EditWindow, UpAndDownStepLikeLeftAndRight)
{
    ShowActive(&FWindow);
    FEdit->setFocus();
    FEdit->SetText("abcdef");
    FEdit->SetCurrentChar(3);
    Key(FEdit, Qt::Key_Down);
    EXPECT_EQ(FEdit->CurrentChar(), 4);
    Key(FEdit, Qt::Key_Up);
    Key(FEdit, Qt::Key_Up);
    EXPECT_EQ(FEdit->CurrentChar(), 2);
    Key(FEdit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(FEdit->SelStart(), 2);
    EXPECT_EQ(FEdit->SelLength(), 1);
    EXPECT_EQ(FEdit->CurrentChar(), 3);
}

TEST_F(EditWindow, TypingAndBackspaceGoThroughTheEditingPrimitive)
{
    ShowActive(&FWindow);
    FEdit->setFocus();
    Type(FEdit, "Hello");
    EXPECT_EQ(FEdit->Text(), QString("Hello"));
    EXPECT_EQ(FEdit->UndoDepth(), 5);
    Key(FEdit, Qt::Key_Backspace);
    EXPECT_EQ(FEdit->Text(), QString("Hell"));
    Key(FEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FEdit->Text(), QString("Hello"));
    // A click puts the caret at the nearest boundary.
    const int x = FEdit->DisplayText()->CharPosToX(3);
    editfixture::Click(FEdit, QPoint(x, FEdit->TextRect().Top + 2));
    EXPECT_EQ(FEdit->CurrentChar(), 3);
}

class EditButtons : public ::testing::Test
{
protected:
    EditButtons()
    {
        FEdit.setFont(editfixture::TestFont());
        FEdit.resize(150, 24);
        FEdit.show();
    }
    TXQZEdit FEdit;
};

TEST_F(EditButtons, RightButtonsTakeTheirWidthFromThePaintRectangle)
{
    const TRect before = FEdit.PaintRect();
    FEdit.CustomButtons()->Add()->SetCaption("1");
    FEdit.CustomButtons()->Add()->SetCaption("2");
    const TRect after = FEdit.PaintRect();
    EXPECT_EQ(after.Right, before.Right - 32);
    EXPECT_EQ(after.Left, before.Left);
    const QRect first = FEdit.CustomButtons()->Items(0)->Button()->geometry();
    const QRect second = FEdit.CustomButtons()->Items(1)->Button()->geometry();
    EXPECT_EQ(first.x(), after.Right);
    EXPECT_EQ(second.x(), after.Right + 16); // the second one outermost
    EXPECT_EQ(first.width(), 16);
    EXPECT_EQ(first.top(), after.Top);
    EXPECT_EQ(first.height(), after.Bottom - after.Top);
    // The text area ends where the buttons begin.
    EXPECT_LE(FEdit.TextRect().Right, after.Right);
}

TEST_F(EditButtons, LeftAndRightButtonsAndTheirWidth)
{
    const TRect before = FEdit.PaintRect();
    TXQZSpecialButton *left = FEdit.CustomButtons()->Add();
    left->SetAlignment(baLeft);
    FEdit.CustomButtons()->Add();
    FEdit.SetCustomButtonWidth(20);
    const TRect after = FEdit.PaintRect();
    EXPECT_EQ(after.Left, before.Left + 20);
    EXPECT_EQ(after.Right, before.Right - 20);
    EXPECT_EQ(left->Button()->geometry().x(), before.Left);
    EXPECT_EQ(FEdit.CustomButtons()->Items(1)->Button()->geometry().x(), after.Right);
    // Every button takes the edit's style.
    FEdit.SetCustomButtonsStyle(ubsWin40);
    EXPECT_EQ(left->Style(), ubsWin40);
    EXPECT_FALSE(left->Button()->autoRaise());
}

TEST_F(EditButtons, ClicksReachOnBtnClickWithTheirIndex)
{
    FEdit.CustomButtons()->Add();
    FEdit.CustomButtons()->Add();
    QList<int> clicks;
    FEdit.SetOnBtnClick([&](QObject *Sender, TXQZSpecialButton *Btn, int index) {
        EXPECT_EQ(Sender, &FEdit);
        EXPECT_EQ(Btn, FEdit.CustomButtons()->Items(index));
        clicks.append(index);
    });
    FEdit.BtnClick(1);
    FEdit.BtnClick(2);  // outside: nothing
    FEdit.BtnClick(-1); // outside: nothing
    QToolButton *first = FEdit.CustomButtons()->Items(0)->Button();
    FEdit.show();
    editfixture::Click(first, QPoint(first->width() / 2, first->height() / 2));
    EXPECT_EQ(clicks, (QList<int>{1, 0}));
    // The button never takes the focus from the edit.
    EXPECT_EQ(first->focusPolicy(), Qt::NoFocus);
}

TEST_F(EditButtons, AutoSizeAndCorrectWidth)
{
    const int row = FEdit.RowHeight();
    FEdit.CustomButtons()->Add();
    FEdit.CustomButtons()->Add();
    FEdit.resize(20, 50);
    FEdit.SetAutoSize(true);
    EXPECT_EQ(FEdit.height(), row * 5 / 4 + 5);
    EXPECT_EQ(FEdit.width(), 2 * 16 + 30);
    // A larger font makes the edit taller.
    QFont big = editfixture::TestFont();
    big.setPixelSize(26);
    FEdit.setFont(big);
    EXPECT_EQ(FEdit.height(), FEdit.RowHeight() * 5 / 4 + 5);
    EXPECT_GT(FEdit.height(), row * 5 / 4 + 5);

    // CorrectWidth: the text area holds the text and one "Q" more, whatever
    // the frame and the buttons take.
    FEdit.setFont(editfixture::TestFont());
    FEdit.SetText("A text to fit");
    FEdit.CorrectWidth();
    const int wanted = TXQZRowMeasure(FEdit.font()).TextWidth("Q") + FEdit.DisplayText()->Width();
    EXPECT_EQ(FEdit.TextRect().Right - FEdit.TextRect().Left, wanted);
    EXPECT_EQ(FEdit.DisplayText()->ScrollOffset(), 0);
}

// Entries recorded by the edit: on Enter and on focus loss, each only under
// its own flag.
TEST_F(EditWindow, EntriesAreRecordedOnlyUnderTheirFlags)
{
    struct Row
    {
        TXQZAutoCompleteAddOns Flags;
        bool AfterEnter, AfterExit;
    };
    const Row rows[] = {
        {{}, false, false},
        {{aaControlReturn}, true, true},
        {{aaControlExit}, false, true},
        {{aaControlExit, aaControlReturn}, true, true},
    };
    ShowActive(&FWindow);
    for (const Row &r : rows) {
        TXQZStringList lists;
        lists.Add()->SetStrings({"known"});
        TXQZEditAutoComplete complete;
        complete.SetStringList(&lists);
        complete.SetAddUnknownOn(r.Flags);
        FEdit->SetAutoComplete(&complete);
        FEdit->setFocus();
        FEdit->SetText("fresh");
        Key(FEdit, Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_EQ(lists.Items(0)->Strings().contains("fresh"), r.AfterEnter) << r.Flags.Bits();
        FOther->setFocus();
        EXPECT_EQ(lists.Items(0)->Strings().contains("fresh"), r.AfterExit) << r.Flags.Bits();
        EXPECT_EQ(lists.Items(0)->Strings().count("fresh"), r.AfterExit ? 1 : 0) << r.Flags.Bits();
        FEdit->SetAutoComplete(nullptr);
    }
}

} // namespace
