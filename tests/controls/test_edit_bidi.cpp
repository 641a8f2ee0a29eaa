// Right-to-left and mixed lines in the single-line edit: every misspelled
// word's mark lies under its own glyphs, a word that changes direction gets
// one mark per run, and the caret, the selection and hit-testing follow the
// visual order. The memo's marks: test_memo_bidi.cpp.

#include "BidiLines.h"
#include "EditFixture.h"

#include "controls/XQZEditTextLayout.h"
#include "framework/XQZVisualRuns.h"

#include <gtest/gtest.h>

using namespace biditest;

namespace {

TEST(BidiMarks, SingleLineEditMarksEveryWordUnderItsGlyphs)
{
    for (const Line &line : LINES) {
        spelledit::DrawingChecker checker;
        for (const QString &w : line.Wrong)
            checker.Wrong.insert(w);
        TXQZEdit edit;
        edit.resize(400, edit.height());
        edit.show();
        edit.SetSpellChecker(&checker);
        edit.SetText(line.Text);
        // Away from the misspelled words: the word at the caret of a fresh
        // text waits for the caret timer.
        edit.SetCurrentChar(edit.GetLength() + 1);
        checker.Draws.clear();
        edit.grab();
        const int origin = edit.TextRect().Left + edit.DisplayText()->ScrollOffset();
        ExpectMarksUnderWords(line, edit.font(), origin, checker.Spans());
        edit.SetSpellChecker(nullptr);
    }
}

TEST(BidiMarks, AWordThatChangesDirectionGetsOneMarkPerRun)
{
    spelledit::DrawingChecker checker;
    const QString word = QStringLiteral("abcשלום");
    checker.Wrong = {word};
    TXQZEdit edit;
    edit.resize(300, edit.height());
    edit.show();
    edit.SetSpellChecker(&checker);
    edit.SetText(QStringLiteral("x ") + word + QStringLiteral(" y"));
    edit.SetCurrentChar(edit.GetLength() + 1);
    checker.Draws.clear();
    edit.grab();
    EXPECT_EQ(checker.Spans().size(), 2);
    const int origin = edit.TextRect().Left + edit.DisplayText()->ScrollOffset();
    ExpectMarksUnderWords(Line{"Spanning", edit.Text(), {word}}, edit.font(), origin, checker.Spans());
    edit.SetSpellChecker(nullptr);
}

TEST(BidiMarks, VisualRunsOfALeftToRightRangeMatchTheExtents)
{
    // For plain left-to-right text the runs give the columns the extents give.
    TXQZEdit edit;
    edit.SetText(QStringLiteral("plain words only"));
    int x1 = 0;
    int x2 = 0;
    edit.DisplayText()->GetSpellArea(7, 5, x1, x2);
    QTextLayout layout(edit.Text(), edit.font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const auto areas = XQZVisualAreas(line, 6, 11);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], std::make_pair(x1, x2));
}

TEST(BidiCaret, CaretAndHitTestingFollowTheVisualOrder)
{
    TXQZEdit edit;
    edit.resize(300, edit.height());
    editfixture::ShowActive(&edit);
    edit.SetText(QStringLiteral("שלום עולם"));
    TXQZEditTextLayout *layout = edit.DisplayText();
    // The first character of a right-to-left text stands at its right end.
    const int start = layout->CharPosToX(1);
    const int end = layout->CharPosToX(edit.GetLength() + 1);
    EXPECT_GT(start, end + 40);
    EXPECT_EQ(layout->GetCharNear(start), 1);
    EXPECT_EQ(layout->GetCharNear(end), edit.GetLength() + 1);
    // Home and End are logical, as in Qt's line edit: the caret goes to the
    // first and behind the last character.
    edit.setFocus();
    edit.SetCurrentChar(3);
    editfixture::Key(&edit, Qt::Key_Home);
    EXPECT_EQ(edit.CurrentChar(), 1);
    editfixture::Key(&edit, Qt::Key_End);
    EXPECT_EQ(edit.CurrentChar(), edit.GetLength() + 1);

    // A selection of the first word is painted at the right.
    edit.SetSel(0, 4);
    const QImage image = edit.grab().toImage();
    const TRect text = edit.TextRect();
    const QColor highlight = edit.HighlightBack();
    int first = -1;
    for (int x = text.Left; x < text.Right && first < 0; ++x)
        if (image.pixelColor(x, text.Top + text.Height() / 2) == highlight)
            first = x;
    EXPECT_GT(first, (start + end) / 2);
}

} // namespace
