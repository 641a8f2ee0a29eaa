// Scrolling the memo: keys, wheel, scroll requests and the scroll bars.

#include "MemoFixture.h"

#include "framework/XQZScrollBar.h"

#include <QWheelEvent>

using namespace memotest;

namespace {

QString NumberedLines(int ACount)
{
    QStringList lines;
    for (int i = 0; i < ACount; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines.join(QStringLiteral("\r\n"));
}

// A hundred one-row lines with ten visible rows, so the last possible first row is 100 - 10 = 90;
// the memo gets the focus so that the key presses sent to it act on it.
std::unique_ptr<TXQZMemo> HundredLines()
{
    auto memo = MakeMemo(NumberedLines(100), 300, 10);
    memo->setFocus();
    return memo;
}

// A negative ADelta turns the wheel toward the text's end: the tests expect one notch of 120 to
// move the first row by one row, so -360 moves it by three.
void Wheel(TXQZCustomMemo &AMemo, int ADelta)
{
    // Local and global positions inside the memo, no pixel delta, only the vertical angle delta,
    // and not inverted.
    QWheelEvent wheel(QPointF(10, 10), AMemo.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, ADelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event at once, so the first row can be read right after the call.
    QApplication::sendEvent(&AMemo, &wheel);
}

} // namespace

TEST(MemoScroll, CtrlEndAndCtrlHome)
{
    auto memo = HundredLines();
    ASSERT_EQ(memo->GetVisibleRowCount(), 10);
    Key(*memo, Qt::Key_End, Qt::ControlModifier);
    // CurrentChar counts from 1, so the place behind the last character is GetLength() + 1; the
    // view scrolls to the last full page, 100 - 10 = 90.
    EXPECT_EQ(memo->CurrentChar(), memo->GetLength() + 1);
    EXPECT_EQ(memo->FirstRow(), 90);
    Key(*memo, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(memo->CurrentChar(), 1);
    EXPECT_EQ(memo->FirstRow(), 0);
}

// A page is the visible rows minus one: with 10 visible rows, PageUp takes the first row from 90
// to 81 and the caret up 9 rows, so its y on the screen stays the same.
TEST(MemoScroll, PageKeysKeepTheCaretOnTheScreen)
{
    auto memo = HundredLines();
    Key(*memo, Qt::Key_End, Qt::ControlModifier);
    int x = 0;
    int y = 0;
    memo->DisplayText()->GetCaretPos(x, y);
    const int row = memo->Row();
    Key(*memo, Qt::Key_PageUp);
    int x2 = 0;
    int y2 = 0;
    memo->DisplayText()->GetCaretPos(x2, y2);
    EXPECT_EQ(memo->FirstRow(), 81);
    EXPECT_EQ(memo->Row(), row - 9);
    EXPECT_EQ(y2, y);
    Key(*memo, Qt::Key_PageDown);
    EXPECT_EQ(memo->FirstRow(), 90);
    EXPECT_EQ(memo->Row(), row);
}

// With one visible row a page is 1 - 1 = 0 rows, so PageDown moves neither the view nor the caret.
TEST(MemoScroll, PageDownWithOneVisibleRowDoesNothing)
{
    auto memo = MakeMemo(NumberedLines(20), 300, 1);
    memo->setFocus();
    ASSERT_EQ(memo->GetVisibleRowCount(), 1);
    Key(*memo, Qt::Key_PageDown);
    EXPECT_EQ(memo->FirstRow(), 0);
    EXPECT_EQ(memo->CurrentChar(), 1);
}

TEST(MemoScroll, UpAndDownKeepThePixelX)
{
    auto memo = MakeMemo(QStringLiteral("abcdefgh\r\nab\r\nabcdefgh"), 300, 10);
    memo->setFocus();
    memo->SetCurrentChar(6);  // behind "abcde"
    Key(*memo, Qt::Key_Down);
    // 11 + 2: the short line ends before the caret's old x is reached.
    EXPECT_EQ(memo->CurrentChar(), 13);  // the short line's end
    Key(*memo, Qt::Key_Down);
    // x of the short line's end, not the old column.
    EXPECT_EQ(memo->Column(), 3);
    Key(*memo, Qt::Key_Up);
    Key(*memo, Qt::Key_Up);
    EXPECT_EQ(memo->CurrentChar(), 3);
    Key(*memo, Qt::Key_Up);  // already on row 0
    EXPECT_EQ(memo->CurrentChar(), 3);
}

// Turning the wheel scrolls the view but not the caret; at the last possible first row (90) or at
// row 0 the view stops there.
TEST(MemoScroll, WheelAndScrollRequests)
{
    auto memo = HundredLines();
    Wheel(*memo, -120);
    EXPECT_EQ(memo->FirstRow(), 1);
    Wheel(*memo, -360);
    EXPECT_EQ(memo->FirstRow(), 4);
    Wheel(*memo, 120);
    EXPECT_EQ(memo->FirstRow(), 3);
    // Scrolling leaves the caret where it is.
    EXPECT_EQ(memo->CurrentChar(), 1);
    memo->ScrollTo(90, -1);
    Wheel(*memo, -120);
    EXPECT_EQ(memo->FirstRow(), 90);
    memo->ScrollTo(0, -1);
    memo->ScrollUp(1);
    EXPECT_EQ(memo->FirstRow(), 0);
    // The last request wins.
    memo->BeginUpdate();
    memo->ScrollTo(40, -1);
    memo->ScrollTo(20, -1);
    memo->EndUpdate();
    EXPECT_EQ(memo->FirstRow(), 20);
}

TEST(MemoScroll, AutomaticScrollBars)
{
    // With skAuto a bar is created but hidden while the text fits in that direction.
    auto memo = MakeMemo(QStringLiteral("short"), 300, 10);
    memo->SetScrollBars(skAuto);
    ASSERT_NE(memo->VertScrollBar(), nullptr);
    ASSERT_NE(memo->HorzScrollBar(), nullptr);
    EXPECT_FALSE(memo->VertScrollBar()->isVisible());
    EXPECT_FALSE(memo->HorzScrollBar()->isVisible());
    // Taller than the area: the vertical bar.
    memo->SetText(NumberedLines(30));
    EXPECT_TRUE(memo->VertScrollBar()->isVisible());
    EXPECT_FALSE(memo->HorzScrollBar()->isVisible());
    // Unwrapped and only as wide as the area without the vertical bar: the
    // vertical bar's width brings in the horizontal one.
    memo->SetWordWrap(false);
    // The width is read while the vertical bar shows, so adding its thickness gives the width the
    // text area has without that bar.
    const int area = memo->TextRect().Width() + TXQZScrollBar::THICKNESS;
    QString wide;
    // Grows a run of 'm' until one more would reach area - 2, so the line fits only when the
    // vertical bar is absent; once that bar shows, the narrower area makes the horizontal bar
    // appear.
    while (TextWidth(wide + QLatin1Char('m')) < area - 2)
        wide += QLatin1Char('m');
    memo->SetText(NumberedLines(30) + QStringLiteral("\r\n") + wide);
    EXPECT_TRUE(memo->VertScrollBar()->isVisible());
    EXPECT_TRUE(memo->HorzScrollBar()->isVisible());
    // With word wrap the horizontal bar never shows.
    memo->SetWordWrap(true);
    EXPECT_FALSE(memo->HorzScrollBar()->isVisible());
}

TEST(MemoScroll, BothScrollBars)
{
    auto memo = HundredLines();
    // With skBoth the horizontal bar shows even when there is nothing to scroll that way, but
    // stays disabled.
    memo->SetScrollBars(skBoth);
    ASSERT_NE(memo->HorzScrollBar(), nullptr);
    EXPECT_TRUE(memo->HorzScrollBar()->isVisible());
    EXPECT_FALSE(memo->HorzScrollBar()->isEnabled());
    TXQZScrollBar *bar = memo->VertScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isEnabled());
    const int visible = memo->GetVisibleRowCount();
    // The vertical bar counts in pixels: its range runs up to the row height times the rows that
    // can go off the top, and its value is the first row times the row height.
    EXPECT_EQ(bar->maximum(), memo->RowHeight() * (100 - visible));
    memo->ScrollTo(30, -1);
    EXPECT_EQ(bar->value(), memo->RowHeight() * 30);
    // One single step is one row (30 to 31); one page step back is the visible rows minus one, as
    // with PageUp.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(memo->FirstRow(), 31);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(memo->FirstRow(), 31 - (visible - 1));
    // With skNone both bars are expected to be destroyed, so the getters return nullptr.
    memo->SetScrollBars(skNone);
    EXPECT_EQ(memo->VertScrollBar(), nullptr);
    EXPECT_EQ(memo->HorzScrollBar(), nullptr);
}

TEST(MemoScroll, TextFollowsTheDraggedThumbAndTheWheelOverTheBar)
{
    auto memo = HundredLines();
    memo->SetScrollBars(skVertical);
    TXQZScrollBar *bar = memo->VertScrollBar();
    ASSERT_NE(bar, nullptr);
    const int r = memo->RowHeight();
    // Dragging: the text moves with every move of the thumb, before the
    // button is released.
    bar->setSliderDown(true);
    bar->setSliderPosition(40 * r);
    EXPECT_EQ(memo->FirstRow(), 40);
    // Half a row past row 12 still shows row 12: a position between rows is taken to the row above
    // it.
    bar->setSliderPosition(12 * r + r / 2);
    EXPECT_EQ(memo->FirstRow(), 12);
    bar->setSliderDown(false);
    EXPECT_EQ(memo->FirstRow(), 12);
    // On release the bar's value is set back to the shown row's exact pixel offset, 12 times the
    // row height.
    EXPECT_EQ(bar->value(), 12 * r);

    // The wheel over the bar scrolls the text.
    const QPointF inside(bar->width() / 2.0, bar->height() / 2.0);
    QWheelEvent wheel(inside, bar->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_GT(memo->FirstRow(), 12);
    EXPECT_EQ(bar->value(), memo->FirstRow() * r);
}

// ---------------------------------------------------------------------------
// Painting

namespace {

// Counts the pixels of exactly AColor in ARect; QRect's right() and bottom() are the last pixels
// inside it, hence the <= bounds.
int CountPixels(const QImage &AImage, const QRect &ARect, const QColor &AColor)
{
    int count = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            count += AImage.pixelColor(x, y) == AColor ? 1 : 0;
    return count;
}

} // namespace

TEST(MemoPaint, SelectionCoversTheSelectedRowsOnly)
{
    auto memo = MakeMemo(NumberedLines(5), 300, 5);
    memo->setFocus();
    // A pure blue selection background, so the painted selection can be told from every other
    // pixel by its exact color.
    memo->SetHighlightBack(QColor(0, 0, 255));
    memo->SetCurrentChar(1);
    memo->SetSelStart(1);
    // "line 0" CR LF "line 1": the first row whole, the second up to its end.
    memo->SetSelLength(14);
    // Lets the pending layout and paint events run before the widget is grabbed.
    QApplication::processEvents();
    const QImage image = memo->grab().toImage();
    const TRect area = memo->TextRect();
    const int r = memo->RowHeight();
    const QColor blue(0, 0, 255);
    EXPECT_GT(CountPixels(image, QRect(area.Left, area.Top, area.Width(), r), blue), 0);
    EXPECT_GT(CountPixels(image, QRect(area.Left, area.Top + r, 10, r), blue), 0);
    EXPECT_EQ(CountPixels(image, QRect(area.Left, area.Top + 2 * r, area.Width(), r), blue), 0);
}

TEST(MemoPaint, RuledLinesAndMargin)
{
    auto memo = MakeMemo(NumberedLines(5), 300, 5);
    const int plainHeight = memo->RowHeight();
    memo->SetLineStyle(QPen(QColor(255, 0, 255), 1));
    memo->SetLined(true);
    // A ruled line takes one pixel more per row.
    EXPECT_EQ(memo->RowHeight(), plainHeight + 1);
    const int left = memo->TextRect().Left;
    memo->Margin()->SetWidth(20);
    memo->Margin()->SetFillObject(QBrush(QColor(0, 255, 0)));
    EXPECT_EQ(memo->TextRect().Left, left + 20);
    QList<int> rowStarts;
    // Records the first character each margin row starts at; each "line N" plus its CR LF is 8
    // characters, so the rows start at 1, 9 and 17.
    memo->SetOnMarginRowPaint([&](QObject *, QPainter *, const TRect &, int AFirst, int) { rowStarts.append(AFirst); });
    QApplication::processEvents();
    const QImage image = memo->grab().toImage();
    const TRect area = memo->TextRect();
    // One ruled line a row, across the text area.
    const int ruled = CountPixels(image, QRect(area.Left, area.Top, 1, area.Height()), QColor(255, 0, 255));
    // One ruled line per visible row, but one fewer when the area's height is an exact multiple of
    // the row height.
    EXPECT_EQ(ruled, memo->GetVisibleRowCount() - (area.Height() % memo->RowHeight() == 0 ? 1 : 0));
    // A strip 10 to 15 pixels left of the text area lies inside the 20-pixel margin.
    EXPECT_GT(CountPixels(image, QRect(area.Left - 15, area.Top, 5, area.Height()), QColor(0, 255, 0)), 0);
    EXPECT_EQ(rowStarts.mid(0, 3), (QList<int>{1, 9, 17}));
}

TEST(MemoRequests, AnswersByRows)
{
    // Rows: "aaa " "bbb" | "cc"
    auto memo = MakeMemo(QStringLiteral("aaa bbb\r\ncc"), TextWidth(QStringLiteral("aaa b")), 5);
    // These requests take 0-based character indexes: "aaa " covers 0 to 3, so index 4 starts row
    // 1, and "aaa bbb" plus CR LF is 9 characters, so "cc" starts at 9.
    ASSERT_EQ(memo->GetLineCount(), 3);
    EXPECT_EQ(memo->LineFromChar(4), 1);   // the wrap point: the next row
    EXPECT_EQ(memo->LineFromChar(9), 2);
    EXPECT_EQ(memo->LineIndex(1), 4);
    // Rows past the last give -1 for their start and 0 for their length; row 0 keeps its trailing
    // space, so its length is 4.
    EXPECT_EQ(memo->LineIndex(3), -1);
    EXPECT_EQ(memo->LineLength(0), 4);
    EXPECT_EQ(memo->LineLength(7), 0);
    // CurrentChar counts from 1, so 10 is index 9, the start of "cc"; a row of -1 stands for the
    // caret's row.
    memo->SetCurrentChar(10);
    EXPECT_EQ(memo->LineIndex(-1), 9);
    EXPECT_EQ(memo->LineLength(-1), 2);
    // Index 11 is the text's length (7 + 2 + 2), so there is no position for it.
    EXPECT_FALSE(memo->PosFromChar(11).has_value());
    ASSERT_TRUE(memo->PosFromChar(0).has_value());
    // Index 0 is placed one pixel right of the text area's left edge, on its top line.
    EXPECT_EQ(*memo->PosFromChar(0), QPoint(memo->TextRect().Left + 1, memo->TextRect().Top));
    // The caret stays inside its row.
    memo->LineScroll(5, 0);
    EXPECT_EQ(memo->CurrentChar(), 12);
    memo->LineScroll(-9, 0);
    EXPECT_EQ(memo->CurrentChar(), 10);
}
