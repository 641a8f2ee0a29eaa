// Right-to-left and mixed lines in the memo: every misspelled word's mark
// lies under its own glyphs; the caret, hit-testing and the selection of a
// right-to-left row follow its visual order.

#include "BidiLines.h"
#include "MemoFixture.h"

#include <gtest/gtest.h>

using namespace biditest;

namespace {

TEST(BidiMarks, MemoMarksEveryWordUnderItsGlyphs)
{
    for (const Line &line : LINES) {
        spelledit::DrawingChecker checker;
        for (const QString &w : line.Wrong)
            checker.Wrong.insert(w);
        auto memo = memotest::MakeMemo(line.Text, 400, 3);
        memo->SetSpellChecker(&checker);
        memo->SetCurrentChar(memo->GetLength() + 1);
        checker.Draws.clear();
        memo->grab();
        const int origin = memo->DisplayText()->GetRowOffset(0) + memo->TextRect().Left
                         - memo->DisplayText()->ScrollOffset();
        ExpectMarksUnderWords(line, memo->font(), origin, checker.Spans());
        memo->SetSpellChecker(nullptr);
    }
}

TEST(BidiMemo, CaretHitTestingAndSelectionFollowTheVisualOrder)
{
    auto memo = memotest::MakeMemo(QStringLiteral("abc\r\nשלום עולם"), 300, 3);
    memo->activateWindow();
    QApplication::setActiveWindow(memo.get());
    memo->setFocus();
    TXQZMemoTextLayout *layout = memo->DisplayText();
    const int first = 6;  // the first character of the Hebrew row
    const int end = memo->GetLength() + 1;
    const int start = layout->CharPosToX(1, first);
    const int stop = layout->CharPosToX(1, end);
    // The row's first character stands at its right end.
    EXPECT_GT(start, stop + 40);
    const int y = layout->CharPosToY(first);
    EXPECT_EQ(layout->GetCharNear(start, y + 2), first);
    EXPECT_EQ(layout->GetCharNear(stop, y + 2), end);
    // The left-to-right row keeps its positions.
    EXPECT_LT(layout->CharPosToX(0, 1), layout->CharPosToX(0, 4));

    // The first Hebrew word selected is painted at the row's right.
    memo->SetSel(first - 1, first + 3);
    const QImage image = memo->grab().toImage();
    const QColor highlight = memo->HighlightBack();
    int leftmost = -1;
    const int row = y + memo->RowHeight() / 2;
    for (int x = memo->TextRect().Left; x < memo->TextRect().Right && leftmost < 0; ++x)
        if (image.pixelColor(x, row) == highlight)
            leftmost = x;
    EXPECT_GT(leftmost, (start + stop) / 2);
}

} // namespace
