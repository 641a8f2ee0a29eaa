// The single-line edit on a very long line: the part out of view is
// estimated, never shaped, so a pasted megabyte costs what shows; what shows
// is exact (caret x and hit tests agree with the row shaped whole, measured
// from the view's left edge) and the view does not move while the caret
// moves inside it, though pieces next to it become exact.

#include "EditFixture.h"

#include "controls/XQZEditTextLayout.h"
#include "framework/XQZRowLayout.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int PIECE = TXQZRowLayout::PIECE_MAX;

// Runs of wide and of narrow words, so that an estimate from the average
// is far off for every piece.
QString VariedText(int ALength)
{
    const QString runs[] = {QStringLiteral("WMW mwm WWM MMW "), QStringLiteral("il ij lit fil. "),
                            QStringLiteral("The quick brown fox jumps. ")};
    QString s;
    for (int run = 0; s.size() < ALength; ++run)
        for (int i = 0; i < 40 && s.size() < ALength; ++i)
            s += runs[run % 3];
    return s.left(ALength);
}

int Ceil(qreal AValue)
{
    return int(std::ceil(AValue - 1e-6));
}

class EditLongLine : public ::testing::Test
{
protected:
    EditLongLine()
    {
        FEdit.setFont(editfixture::TestFont());
        FEdit.resize(300, FEdit.AutoHeight());
        FEdit.show();
    }
    TXQZEditTextLayout *Layout() { return FEdit.DisplayText(); }
    TXQZRowLayout &Row() { return FEdit.DisplayText()->Row(); }
    int CaretX()
    {
        bool redraw = false;
        bool scrolled = false;
        return Layout()->GetCaretPos(redraw, scrolled);
    }
    void ExpectCaretInView(const char *ACase)
    {
        const TRect r = FEdit.TextRect();
        EXPECT_GE(CaretX(), r.Left) << ACase;
        EXPECT_LE(CaretX(), r.Right) << ACase;
    }

    TXQZEdit FEdit;
};

TEST_F(EditLongLine, APastedMegabyteIsShapedOnlyWhereItShows)
{
    const QString text = VariedText(1024 * 1024);
    QGuiApplication::clipboard()->setText(text);
    FEdit.PasteFromClipboard();
    FEdit.repaint();
    ASSERT_EQ(FEdit.GetLength(), text.size());
    ExpectCaretInView("after the paste");
    // A few pieces around the caret at the end, out of some four thousand.
    EXPECT_GT(Row().PieceCount(), 2000);
    EXPECT_LT(Row().ShapedUnits(), 8 * PIECE);
    EXPECT_GT(Row().EstimatedPieces(), Row().PieceCount() - 8);

    // Typing, Home, the middle and back to the end each shape what comes
    // into view, not the way there.
    editfixture::Type(&FEdit, QStringLiteral("ab"));
    FEdit.repaint();
    const qint64 steps[] = {1, text.size() / 2, text.size() + 3};
    for (const qint64 pos : steps) {
        FEdit.SetCurrentChar(int(pos));
        FEdit.repaint();
        ExpectCaretInView("after a jump");
    }
    EXPECT_LT(Row().ShapedUnits(), 40 * PIECE);

    // Another font estimates the row anew; only the view is shaped again.
    const qint64 before = Row().ShapedUnits();
    QFont font = editfixture::TestFont();
    font.setPixelSize(20);
    FEdit.setFont(font);
    FEdit.repaint();
    ExpectCaretInView("after a font change");
    EXPECT_LT(Row().ShapedUnits() - before, 8 * PIECE);
    // Glyphs are kept only near the view.
    EXPECT_LT(Row().KeptLayouts(), 40);
}

// After each step (the caret put somewhere and the edit painted), every
// position in view has the caret x and every x in view the hit test that
// the row shaped whole gives, once both are aligned at the view's first
// position; and a step that keeps the caret in view moves nothing.
TEST_F(EditLongLine, WhatShowsAgreesWithTheRowShapedWhole)
{
    const QString text = VariedText(24000);
    const int n = int(text.size());
    FEdit.SetText(text);
    TXQZRowLayout reference(FEdit.font());
    reference.SetText(text);
    ASSERT_EQ(reference.EstimatedPieces(), 0);

    struct Step
    {
        const char *Case;
        int Pos;
        bool StaysInView;  // the caret goes somewhere already in view
    };
    const Step steps[] = {
        {"end", n + 1, false},
        {"home", 1, false},
        {"middle", n / 2, false},
        {"three back", n / 2 - 3, true},
        {"past the left edge", n / 2 - 80, false},
        {"two forward", n / 2 - 78, true},
        {"three quarters", 3 * n / 4, false},
        {"past the right edge", 3 * n / 4 + 90, false},
        {"a quarter", n / 4, false},
        {"near the end", n - 5, false},
        {"end again", n + 1, true},
        {"home again", 1, false},
    };
    const TRect r = FEdit.TextRect();
    std::vector<int> before;
    for (const Step &step : steps) {
        const int first = Layout()->GetCharNear(r.Left);
        before.clear();
        for (int p = first; p < first + 20; ++p)
            before.push_back(Layout()->CharPosToX(p));

        FEdit.SetCurrentChar(step.Pos);
        FEdit.repaint();
        ExpectCaretInView(step.Case);
        if (step.StaysInView)
            for (int p = first; p < first + 20; ++p)
                EXPECT_EQ(Layout()->CharPosToX(p), before[std::size_t(p - first)]) << step.Case << ", pos " << p;

        // The reference shifted so that the first position in view lies
        // where the edit has it.
        const int offset = Layout()->ScrollOffset();
        const int v = Layout()->GetCharNear(r.Left);
        const int w = std::min(Layout()->GetCharNear(r.Right) + 1, n + 1);
        const qreal shift = Row().X(v - 1) - reference.X(v - 1);
        for (int p = v; p <= w; ++p) {
            const int raw = p >= 2 ? Ceil(reference.X(p - 1) + shift) : 0;
            ASSERT_EQ(Layout()->CharPosToX(p), offset + r.Left + raw + 1) << step.Case << ", pos " << p;
        }
        std::vector<int> extents(std::size_t(n), 0);
        for (int i = 0; i < n; ++i)
            extents[std::size_t(i)] = Ceil(reference.X(i + 1) + shift);
        for (int x = r.Left; x <= r.Right; ++x)
            ASSERT_EQ(Layout()->GetCharNear(x), TXQZEditTextLayout::RawGetCharNear(extents, x - r.Left - offset))
                << step.Case << ", x " << x;
    }
    // Far less than the whole row was shaped.
    EXPECT_GT(Row().EstimatedPieces(), Row().PieceCount() / 2);
}

} // namespace
