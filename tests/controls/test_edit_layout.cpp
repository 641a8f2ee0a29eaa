// The single-line edit's layout and spell host: scroll correction and
// hit-testing on plain values, the scroll offset of a real edit following
// its caret, the one spelling fragment, marks clipped to the visible part of
// the text, the caret error hidden once per text change, and the password
// mask kept away from spelling.

#include "EditFixture.h"
#include "PixelRuns.h"
#include "SpellEditFixture.h"

#include "controls/XQZEditSpellHost.h"
#include "controls/XQZEditTextLayout.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

using editfixture::ShowActive;

namespace {

TEST(EditLayoutArithmetic, CorrectedOffsetTable)
{
    struct Row
    {
        const char *Case;
        int Offset, Area, Text, RawCaret;
        bool IntoView;
        Qt::Alignment Alignment;
        int Expected;
    };
    const Row rows[] = {
        {"fits, left", 0, 100, 60, 10, true, Qt::AlignLeft, 0},
        {"fits, right", 0, 100, 60, 10, true, Qt::AlignRight, 40},
        {"fits, centred, odd spare truncated", 0, 100, 61, 10, true, Qt::AlignHCenter, 19},
        {"fits, an old scroll is dropped", -20, 100, 60, 10, true, Qt::AlignLeft, 0},
        {"fits exactly", -5, 100, 100, 100, true, Qt::AlignRight, 0},
        {"wide, caret inside stays", -50, 100, 300, 120, true, Qt::AlignLeft, -50},
        {"wide, caret past the right edge", 0, 100, 300, 150, true, Qt::AlignLeft, -75},
        {"wide, caret on the right edge", 0, 100, 300, 100, true, Qt::AlignLeft, -25},
        {"wide, alignment plays no part", 0, 100, 300, 150, true, Qt::AlignRight, -75},
        {"wide, jump clamped at the text's end", 0, 100, 300, 290, true, Qt::AlignLeft, -200},
        {"wide, caret left of the area", -200, 100, 300, 90, true, Qt::AlignLeft, -65},
        {"wide, jump clamped at the text's start", -150, 100, 300, 20, true, Qt::AlignLeft, 0},
        {"wide, not following the caret", -150, 100, 300, 290, false, Qt::AlignLeft, -150},
        {"wide, a gap at the end is closed", -250, 100, 300, 0, false, Qt::AlignLeft, -200},
        {"wide, a positive offset is dropped", 10, 100, 300, 50, false, Qt::AlignLeft, 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TXQZEditTextLayout::CorrectedOffset(r.Offset, r.Area, r.Text, r.RawCaret, r.IntoView, r.Alignment),
                  r.Expected)
            << r.Case;
}

TEST(EditLayoutArithmetic, HitTestAndPositionTables)
{
    const std::vector<int> extents{10, 20, 30};
    struct Near { int X, Pos; };
    const Near nears[] = {
        {-5, 1}, {3, 1},
        {4, 1},   // a tie goes to the position in front of the character
        {5, 2}, {14, 2}, {15, 3}, {24, 3}, {25, 4}, {29, 4}, {100, 4},
    };
    for (const Near &n : nears)
        EXPECT_EQ(TXQZEditTextLayout::RawGetCharNear(extents, n.X), n.Pos) << "x " << n.X;
    EXPECT_EQ(TXQZEditTextLayout::RawGetCharNear({}, 50), 1);

    struct ToX { int Pos, X; };
    const ToX xs[] = {{0, 1}, {1, 1}, {2, 11}, {3, 21}, {4, 31}, {9, 31}};
    for (const ToX &t : xs)
        EXPECT_EQ(TXQZEditTextLayout::RawCharPosToX(extents, t.Pos), t.X) << "pos " << t.Pos;
    EXPECT_EQ(TXQZEditTextLayout::RawCharPosToX({}, 5), 1);
}

class EditLayout : public ::testing::Test
{
protected:
    EditLayout()
    {
        FEdit.setFont(editfixture::TestFont());
        FEdit.resize(120, FEdit.AutoHeight());
    }
    int Area() const { return FEdit.TextRect().Right - FEdit.TextRect().Left; }
    int CaretX()
    {
        bool redraw = false;
        bool scrolled = false;
        return FEdit.DisplayText()->GetCaretPos(redraw, scrolled);
    }

    TXQZEdit FEdit;
};

TEST_F(EditLayout, EmptyTextIsOneEmptyFragment)
{
    TXQZEditTextLayout *layout = FEdit.DisplayText();
    EXPECT_EQ(layout->Width(), 0);
    for (int x : {-10, 0, 5, 60, 500})
        EXPECT_EQ(layout->GetCharNear(x), 1) << "x " << x;
    EXPECT_EQ(CaretX(), FEdit.TextRect().Left);
    FEdit.SetAlignment(Qt::AlignRight);
    EXPECT_EQ(CaretX(), FEdit.TextRect().Left + Area());

    TXQZSpellHost *host = FEdit.SpellLink()->Host();
    int id = -1;
    ASSERT_TRUE(host->GetFragment(nullptr, id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(host->GetFragment(&id, id));
    const QChar *text = reinterpret_cast<const QChar *>(1);
    int length = -1;
    int offset = 0;
    host->GetText(0, text, length, offset);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(offset, 1);
}

TEST_F(EditLayout, ShortTextIsAligned)
{
    FEdit.SetText("abc");
    const int width = FEdit.DisplayText()->Width();
    ASSERT_GT(width, 0);
    struct Row { Qt::Alignment Alignment; int Offset; };
    for (const Row &r : {Row{Qt::AlignLeft, 0}, Row{Qt::AlignRight, Area() - width},
                         Row{Qt::AlignHCenter, (Area() - width) / 2}}) {
        FEdit.SetAlignment(r.Alignment);
        EXPECT_EQ(FEdit.DisplayText()->ScrollOffset(), r.Offset) << int(r.Alignment);
    }
    // Right-aligned, the text ends at the right edge of the text area.
    FEdit.SetAlignment(Qt::AlignRight);
    EXPECT_EQ(FEdit.DisplayText()->CharPosToX(4) - 1, FEdit.TextRect().Right);
}

TEST_F(EditLayout, WideTextFollowsTheCaret)
{
    FEdit.show();
    FEdit.SetText("The quick brown fox jumps over the lazy dog again and again");
    TXQZEditTextLayout *layout = FEdit.DisplayText();
    const int a = Area();
    const int t = layout->Width();
    ASSERT_GT(t, 2 * a);
    EXPECT_EQ(layout->ScrollOffset(), 0);

    // Stepping right: the first step past the right edge lands the caret a
    // quarter of the area inside it.
    int pos = 1;
    while (layout->ScrollOffset() == 0) {
        FEdit.SetCurrentChar(++pos);
        ASSERT_LT(pos, FEdit.GetLength() + 1);
    }
    EXPECT_EQ(CaretX(), FEdit.TextRect().Right - a / 4);

    // At the end the text ends at the right edge, never further left.
    FEdit.SetCurrentChar(FEdit.GetLength() + 1);
    EXPECT_EQ(layout->ScrollOffset(), a - t);
    EXPECT_EQ(CaretX(), FEdit.TextRect().Left + a);

    // Home scrolls back to the start.
    FEdit.SetCurrentChar(1);
    EXPECT_EQ(layout->ScrollOffset(), 0);

    // Hit-testing reads the scrolled text.
    FEdit.SetCurrentChar(FEdit.GetLength() + 1);
    EXPECT_EQ(layout->GetCharNear(FEdit.TextRect().Right + 50), FEdit.GetLength() + 1);
    const int xOfLast = layout->CharPosToX(FEdit.GetLength());
    EXPECT_EQ(layout->GetCharNear(xOfLast), FEdit.GetLength());
}

TEST_F(EditLayout, ScrollingIsOnlyForTheCaret)
{
    FEdit.show();
    FEdit.SetText("The quick brown fox jumps over the lazy dog again and again");
    FEdit.SetCurrentChar(FEdit.GetLength() + 1);
    const int scrolled = FEdit.DisplayText()->ScrollOffset();
    ASSERT_LT(scrolled, 0);
    // A selection or a repaint does not move the text.
    FEdit.SetSelStart(1);
    FEdit.SetSelLength(3);
    FEdit.update();
    EXPECT_EQ(FEdit.DisplayText()->ScrollOffset(), scrolled);
}

TEST_F(EditLayout, MaskHidesTheTextFromSpelling)
{
    spelledit::DrawingChecker checker;
    checker.Wrong = {"secrt", QString(6, QChar(0x25CF)), "******"};
    FEdit.SpellLink()->SetSpellChecker(&checker);
    FEdit.resize(200, FEdit.height());
    FEdit.show();
    for (const QChar mask : {QChar('*'), QChar(0x25CF)}) {
        FEdit.SetPasswordChar(mask);
        FEdit.SetText("secrt");
        EXPECT_EQ(FEdit.DisplayText()->Text(), QString(5, mask));
        EXPECT_FALSE(FEdit.DisplayText()->CheckSpell());
        EXPECT_FALSE(FEdit.AllowCopyPaste());
        const QChar *text = nullptr;
        int length = -1;
        int offset = 0;
        FEdit.SpellLink()->Host()->GetText(0, text, length, offset);
        EXPECT_EQ(length, 0);
        // Nothing to suggest for, nothing to walk to, nothing drawn.
        FEdit.SetCurrentChar(2);
        QStringList suggestions;
        EXPECT_FALSE(FEdit.SpellLink()->Suggest(suggestions));
        EXPECT_FALSE(FEdit.SpellLink()->MoveToNextError(true));
        checker.Draws.clear();
        FEdit.grab();
        EXPECT_TRUE(checker.Spans().isEmpty());
    }
    // Unmasked, the same text is spelled and marked.
    FEdit.SetPasswordChar(QChar());
    EXPECT_TRUE(FEdit.AllowCopyPaste());
    EXPECT_TRUE(FEdit.SpellLink()->MoveToNextError(true));
    EXPECT_EQ(FEdit.SelLength(), 5);
    FEdit.SpellLink()->SetSpellChecker(nullptr);
}

TEST_F(EditLayout, MarksOfAPartlyScrolledWordStayInsideTheTextArea)
{
    spelledit::DrawingChecker checker;
    checker.Wrong = {"Mispeled"};
    FEdit.SpellLink()->SetSpellChecker(&checker);
    FEdit.show();
    FEdit.SetText("Mispeled words are marked while the text scrolls along");
    TXQZEditTextLayout *layout = FEdit.DisplayText();
    // Make the area just wide enough that the end shows and the word is cut
    // in its middle.
    int x1 = 0;
    int x2 = 0;
    layout->GetSpellArea(1, 8, x1, x2);
    const int t = layout->Width();
    const int area = t - (x1 + x2) / 2;
    FEdit.resize(FEdit.width() - Area() + area, FEdit.height());
    ASSERT_EQ(Area(), area);
    FEdit.SetCurrentChar(FEdit.GetLength() + 1);
    ASSERT_EQ(layout->ScrollOffset(), area - t);

    checker.Draws.clear();
    const QImage image = FEdit.grab().toImage();
    ASSERT_FALSE(checker.Draws.isEmpty());
    // The link is given the text area to clip to, and the spans start left of it.
    const TRect text = FEdit.TextRect();
    EXPECT_TRUE(checker.Draws.last().HasRect);
    EXPECT_EQ(checker.Draws.last().R.Left, text.Left);
    EXPECT_EQ(checker.Draws.last().R.Right, text.Right);
    ASSERT_FALSE(checker.Spans().isEmpty());
    EXPECT_LT(checker.Spans().first().X1, text.Left);

    int red = 0;
    int leftmost = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsRed(image.pixel(x, y))) {
                ++red;
                leftmost = std::min(leftmost, x);
                EXPECT_GE(x, text.Left) << x << "," << y;
                EXPECT_LT(x, text.Right) << x << "," << y;
            }
    EXPECT_GT(red, 0);
    // The visible half of the word is marked from the area's left edge on.
    EXPECT_LE(leftmost, text.Left + 2);
    FEdit.SpellLink()->SetSpellChecker(nullptr);
}

TEST_F(EditLayout, CaretErrorIsHiddenOnlyOnTheFirstReportAfterATextChange)
{
    spelledit::DrawingChecker checker;
    checker.Wrong = {"wrng"};
    FEdit.SpellLink()->SetSpellChecker(&checker);
    FEdit.show();
    FEdit.SetText("a wrng");
    FEdit.SetCurrentChar(FEdit.GetLength() + 1);
    TXQZSpellLink *link = FEdit.SpellLink();
    // Typing at the word hides it until the caret timer fires.
    editfixture::Type(&FEdit, "x");
    editfixture::Key(&FEdit, Qt::Key_Backspace);
    EXPECT_TRUE(link->CaretHidden());
    ASSERT_NE(link->CaretTimerObject(), nullptr);
    checker.Draws.clear();
    FEdit.grab();
    EXPECT_TRUE(checker.Spans().isEmpty());
    spelledit::FireTimer(link->CaretTimerObject());
    EXPECT_FALSE(link->CaretHidden());
    // Once the timer has fired, the word at the caret is marked.
    checker.Draws.clear();
    FEdit.grab();
    EXPECT_EQ(checker.Spans().size(), 1);
    // Later caret reports without a text change leave it shown.
    FEdit.resize(FEdit.width() + 10, FEdit.height());
    FEdit.SetCurrentChar(FEdit.GetLength());
    FEdit.SetCurrentChar(FEdit.GetLength() + 1);
    EXPECT_FALSE(link->CaretHidden());
    checker.Draws.clear();
    FEdit.grab();
    EXPECT_EQ(checker.Spans().size(), 1);
    link->SetSpellChecker(nullptr);
}

} // namespace
