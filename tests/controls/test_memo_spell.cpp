// The memo's spell host: lines as fragments, rows as tags, and the wavy
// marks of a word that wraps.

#include "MemoFixture.h"
#include "PixelRuns.h"
#include "SpellEditFixture.h"

#include "controls/XQZMemoSpellHost.h"
#include "spell/XQZSpellLink.h"

using namespace memotest;

namespace {

// Hands out fixed errors and collects the areas laid out for them.
class ListedErrors : public TXQZAreaAdder
{
public:
    // Takes a copy of the errors, each a start and a character count, to hand out in order.
    explicit ListedErrors(QList<QPair<int, int>> AErrors) : FErrors(std::move(AErrors)) {}
    // Gives the next error on each call and false once all have been handed out.
    bool Next(int &AStart, int &ACount) override
    {
        if (FNext >= FErrors.size())
            return false;
        AStart = FErrors[FNext].first;
        ACount = FErrors[FNext].second;
        ++FNext;
        return true;
    }
    // Each area is a pixel range from X1 to X2 on the row being laid out.
    void AddArea(int X1, int X2) override { Areas.append({X1, X2}); }
    QList<QPair<int, int>> Areas;

private:
    QList<QPair<int, int>> FErrors;
    int FNext = 0;
};

// The host behind the memo's spell link, which the spell code uses to reach the memo's text.
TXQZSpellHost *HostOf(TXQZCustomMemo &AMemo)
{
    return AMemo.SpellLink()->Host();
}

} // namespace

TEST(MemoSpellHost, LinesAreFragments)
{
    auto memo = MakeMemo(QString(), 200);
    TXQZSpellHost *host = HostOf(*memo);
    int id = -1;
    // A null previous id asks for the first fragment; an empty memo still has one, fragment 0.
    ASSERT_TRUE(host->GetFragment(nullptr, id));
    EXPECT_EQ(id, 0);
    // Passing an id asks for the fragment after it; here there is none.
    EXPECT_FALSE(host->GetFragment(&id, id));
    const QChar *text = nullptr;
    int length = -1;
    int offset = -1;
    host->GetText(0, text, length, offset);
    EXPECT_EQ(length, 0);
    // Offsets count from 1, so the empty text's only line starts at 1.
    EXPECT_EQ(offset, 1);

    memo->SetText(QStringLiteral("one\r\ntwo\r\n"));
    int count = 0;
    for (bool more = host->GetFragment(nullptr, id); more; more = host->GetFragment(&id, id))
        ++count;
    EXPECT_EQ(count, 3);  // the text ends with a break: a last, empty fragment
    host->GetText(1, text, length, offset);
    EXPECT_EQ(QString(text, length), QStringLiteral("two"));
    EXPECT_EQ(offset, 6);
}

TEST(MemoSpellHost, CaretOnAWrappedRowIsInItsLine)
{
    auto memo = MakeMemo(QStringLiteral("x\r\naaa bbb"), TextWidth(QStringLiteral("aaa b")));
    ASSERT_EQ(RowTexts(*memo), (QStringList{"x", "aaa ", "bbb"}));
    // "x" plus CR LF is 3 characters and "aaa " 4 more, so position 8 is the first "b".
    memo->SetCurrentChar(8);  // start of the wrapped row "bbb"
    int fragment = -1;
    int caret = 0;
    HostOf(*memo)->GetCaret(fragment, caret);
    EXPECT_EQ(fragment, 1);
    // The caret is given as the line's fragment and a position in the whole text, not as a row and
    // a column.
    EXPECT_EQ(caret, 8);
}

TEST(MemoSpellHost, AWrappedErrorGetsOneAreaPerRow)
{
    const QString word = QStringLiteral("abcdefghij");
    // The word starts at position 4, after "xy ", and is wider than a row, so it is split across
    // two rows.
    auto memo = MakeMemo(QStringLiteral("xy ") + word, TextWidth(QStringLiteral("xy abcd")));
    TXQZMemoTextLayout *layout = memo->DisplayText();
    // The word is wider than the area: it is broken across rows 1 and 2.
    ASSERT_EQ(layout->RowCount(), 3);
    ASSERT_EQ(RowTexts(*memo)[0], QStringLiteral("xy "));
    const QString tail = RowTexts(*memo)[2];
    const QList<QPair<int, int>> errors = {{4, 10}};
    ListedErrors first(errors);
    // The layout is asked per row: row 1 gets one area from x 1 to the row's full width, and row 2
    // one area from x 1 to the end of the word's tail.
    HostOf(*memo)->GetLayout(0, 1, &first);
    ASSERT_EQ(first.Areas.size(), 1);
    EXPECT_EQ(first.Areas[0].first, 1);
    EXPECT_EQ(first.Areas[0].second, layout->GetRowInfo(1).Width);
    ListedErrors second(errors);
    HostOf(*memo)->GetLayout(0, 2, &second);
    ASSERT_EQ(second.Areas.size(), 1);
    EXPECT_EQ(second.Areas[0].first, 1);
    EXPECT_EQ(second.Areas[0].second, layout->RowExtent(2, int(tail.size())));
    // The first row shares no character with the error.
    ListedErrors none(errors);
    HostOf(*memo)->GetLayout(0, 0, &none);
    EXPECT_TRUE(none.Areas.isEmpty());
}

TEST(MemoSpellHost, WrappedMisspelledWordIsMarkedOnBothRows)
{
    // A checker that reports the word as wrong, so the memo paints wavy marks under it.
    spelledit::DrawingChecker checker;
    checker.Wrong = {QStringLiteral("abcdefghij")};
    auto memo = MakeMemo(QStringLiteral("xy abcdefghij"), TextWidth(QStringLiteral("xy abcd")), 5);
    memo->SetSpellChecker(&checker);
    ASSERT_EQ(memo->DisplayText()->RowCount(), 3);
    const QImage image = memo->grab().toImage();
    const int rowHeight = memo->RowHeight();
    const TRect area = memo->TextRect();
    QList<int> rowsWithRed;
    for (int row = 0; row < 3; ++row) {
        bool red = false;
        // Looks for red pixels within each row's band of the text area, to see which rows carry a
        // mark.
        for (int y = area.Top + row * rowHeight; y < area.Top + (row + 1) * rowHeight && !red; ++y)
            for (int x = area.Left; x < area.Right && !red; ++x)
                red = IsRed(image.pixel(x, y));
        if (red)
            rowsWithRed.append(row);
    }
    EXPECT_EQ(rowsWithRed, (QList<int>{1, 2}));
    // The checker is a local, so the memo is detached from it before it goes away.
    memo->SetSpellChecker(nullptr);
}

TEST(MemoSpellHost, ReplaceAndSelect)
{
    auto memo = MakeMemo(QStringLiteral("one wrng two"), 300, 3);
    TXQZSpellHost *host = HostOf(*memo);
    // Fragment 0, 4 characters from position 5: "wrng" becomes "wrong", and the caret goes behind
    // it at 5 + 5 = 10.
    host->ReplaceText(0, 5, 4, QStringLiteral("wrong"));
    EXPECT_EQ(memo->Text(), QStringLiteral("one wrong two"));
    EXPECT_EQ(memo->CurrentChar(), 10);
    memo->Undo();
    EXPECT_EQ(memo->Text(), QStringLiteral("one wrng two"));

    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    memo->SetText(text + QStringLiteral("last wrng"));
    const int start = memo->GetLength() - 3;
    host->SelectError(50, start, 4);
    EXPECT_EQ(memo->SelStart(), start);
    EXPECT_EQ(memo->SelLength(), 4);
    // Selecting an error far down scrolls the view to its last page, where the error's row is
    // visible.
    EXPECT_EQ(memo->FirstRow(), memo->Rows() - memo->GetVisibleRowCount());
}
