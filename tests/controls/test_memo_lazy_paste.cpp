// A large paste is laid out like a loaded text: the view shows the end of
// the paste (where the caret is) at once, the lines above it are laid out
// by the idle slices afterwards. The view counts rows exactly from the top
// row down and from the caret up, so every step taken before the idle
// layout has finished must show what a memo laid out whole shows.

#include "MemoFixture.h"

#include "framework/XQZScrollBar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace memotest;

namespace {

constexpr int WIDTH = 200;
constexpr int ROWS = 10;

// ALines lines, every third one long enough to wrap into several rows.
QString PastedText(int ALines)
{
    QStringList lines;
    for (int i = 0; i < ALines; ++i) {
        QString line = QStringLiteral("line %1 of the pasted text").arg(i);
        if (i % 3 == 0)
            line += QStringLiteral(" goes on with words enough to wrap into rows here and there");
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The characters of the rows on the screen, top down, and the caret's
// position and pixel place: what the user sees.
struct TShown
{
    QStringList Rows;
    int Caret = 0;
    QPoint CaretAt;

    bool operator==(const TShown &B) const { return Rows == B.Rows && Caret == B.Caret && CaretAt == B.CaretAt; }
};

void PrintTo(const TShown &AShown, std::ostream *AOut)
{
    *AOut << "caret " << AShown.Caret << " at " << AShown.CaretAt.x() << "," << AShown.CaretAt.y() << " rows ["
          << AShown.Rows.join(QStringLiteral(" | ")).toStdString() << "]";
}

TShown Shown(TXQZCustomMemo &AMemo)
{
    TShown shown;
    TXQZMemoTextLayout *layout = AMemo.DisplayText();
    int x = 0;
    int y = 0;
    layout->GetCaretPos(x, y);
    shown.CaretAt = QPoint(x, y);
    shown.Caret = AMemo.CurrentChar();
    const int top = layout->TopRow();
    const int end = layout->RowEnd(top, top + AMemo.GetVisibleRowCount());
    for (int row = top; row < end; ++row)
        shown.Rows.append(layout->Rows(row));
    return shown;
}

// A memo with the text pasted at the end of AStart (laid out lazily), and
// one with the same text laid out whole, its caret and view where the
// paste left the first one's.
struct TPair
{
    std::unique_ptr<TXQZMemo> Lazy;
    std::unique_ptr<TXQZMemo> Whole;
    long long MeasuredByPaste = 0;

    TPair(const QString &AStart, const QString &APaste)
    {
        Lazy = MakeMemo(AStart, WIDTH, ROWS);
        Lazy->SetScrollBars(skVertical);
        Lazy->setFocus();
        Lazy->SetCurrentChar(Lazy->GetLength() + 1);
        const long long before = Lazy->DisplayText()->MeasuredLines();
        Lazy->SetSelText(APaste);
        Lazy->repaint();
        MeasuredByPaste = Lazy->DisplayText()->MeasuredLines() - before;

        TXQZMemoTextLayout::SetEagerLineLimit(1000000);
        Whole = MakeMemo(Lazy->Text(), WIDTH, ROWS);
        TXQZMemoTextLayout::SetEagerLineLimit(2000);
        Whole->SetScrollBars(skVertical);
        Whole->SetCurrentChar(Lazy->CurrentChar());
    }
};

void Wheel(TXQZCustomMemo &AMemo, int ADelta)
{
    const QPointF at(AMemo.width() / 2.0, AMemo.height() / 2.0);
    QWheelEvent wheel(at, AMemo.mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&AMemo, &wheel);
}

void ClickRow(TXQZCustomMemo &AMemo, int ARow)
{
    const TRect text = AMemo.TextRect();
    QTest::mouseClick(&AMemo, Qt::LeftButton, Qt::NoModifier,
                      QPoint(text.Left + 40, text.Top + ARow * AMemo.RowHeight() + AMemo.RowHeight() / 2));
}

} // namespace

TEST(MemoLazyPaste, ThePasteShowsItsEndWithoutLayingOutTheTextAbove)
{
    TPair pair(QStringLiteral("first line\r\n"), PastedText(6000));
    EXPECT_LT(pair.MeasuredByPaste, 100);
    EXPECT_EQ(Shown(*pair.Lazy), Shown(*pair.Whole));

    // The answers given out are exact before the idle layout has run.
    EXPECT_EQ(pair.Lazy->Row(), pair.Whole->Row());
    EXPECT_EQ(pair.Lazy->FirstRow(), pair.Whole->FirstRow());
    EXPECT_EQ(pair.Lazy->LineFromChar(100000), pair.Whole->LineFromChar(100000));
    EXPECT_EQ(Shown(*pair.Lazy), Shown(*pair.Whole));
}

TEST(MemoLazyPaste, IdleLayoutKeepsTheViewAndFinishesTheScrollBar)
{
    TPair pair(QString(), PastedText(6000));
    const TShown before = Shown(*pair.Lazy);
    TXQZMemoTextLayout *layout = pair.Lazy->DisplayText();
    for (int i = 0; i < 20000 && layout->EstimatedRowCount() != pair.Whole->Rows(); ++i)
        QApplication::processEvents();
    ASSERT_EQ(layout->EstimatedRowCount(), pair.Whole->Rows());
    EXPECT_EQ(Shown(*pair.Lazy), before);
    EXPECT_EQ(pair.Lazy->FirstRow(), pair.Whole->FirstRow());
    TXQZScrollBar *bar = pair.Lazy->VertScrollBar();
    const int r = pair.Lazy->RowHeight();
    EXPECT_EQ(bar->maximum(), r * (pair.Whole->Rows() - pair.Lazy->GetVisibleRowCount()));
    EXPECT_EQ(bar->value(), r * pair.Whole->FirstRow());
    // Renumbering the rows above the view repainted nothing wrongly: the
    // screen equals a full repaint.
    const QImage shown = pair.Lazy->grab().toImage();
    pair.Lazy->update();
    QApplication::processEvents();
    EXPECT_EQ(pair.Lazy->grab().toImage(), shown);
}

// Every way of moving up from the end of the paste counts the rows above
// exactly, as in a memo laid out whole.
TEST(MemoLazyPaste, MovingUpFromThePastedEndCountsExactRows)
{
    using TStep = std::function<void(TXQZCustomMemo &)>;
    const std::vector<std::pair<const char *, TStep>> steps = {
        {"Page Up", [](TXQZCustomMemo &M) { Key(M, Qt::Key_PageUp); }},
        {"Page Up twice", [](TXQZCustomMemo &M) { Key(M, Qt::Key_PageUp); Key(M, Qt::Key_PageUp); }},
        {"Up 12 times", [](TXQZCustomMemo &M) { for (int i = 0; i < 12; ++i) Key(M, Qt::Key_Up); }},
        {"wheel up 3 rows", [](TXQZCustomMemo &M) { Wheel(M, 3 * 120); }},
        {"wheel up 25 rows", [](TXQZCustomMemo &M) { Wheel(M, 25 * 120); }},
        {"wheel up, click the top row", [](TXQZCustomMemo &M) { Wheel(M, 7 * 120); ClickRow(M, 0); }},
        {"click above the text area", [](TXQZCustomMemo &M) {
             const TRect text = M.TextRect();
             QTest::mousePress(&M, Qt::LeftButton, Qt::NoModifier, QPoint(text.Left + 30, text.Top + 5));
             QTest::mouseMove(&M, QPoint(text.Left + 30, text.Top - 2 * M.RowHeight()));
             QTest::mouseRelease(&M, Qt::LeftButton, Qt::NoModifier,
                                 QPoint(text.Left + 30, text.Top - 2 * M.RowHeight()));
         }},
        {"Shift+Page Up selects", [](TXQZCustomMemo &M) { Key(M, Qt::Key_PageUp, Qt::ShiftModifier); }},
        {"Ctrl+Home", [](TXQZCustomMemo &M) { Key(M, Qt::Key_Home, Qt::ControlModifier); }},
        {"typing after Page Up", [](TXQZCustomMemo &M) { Key(M, Qt::Key_PageUp); Type(M, QStringLiteral("typed words ")); }},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        TPair pair(QStringLiteral("a first line\r\n"), PastedText(3000));
        ASSERT_EQ(Shown(*pair.Lazy), Shown(*pair.Whole));
        step(*pair.Lazy);
        step(*pair.Whole);
        EXPECT_EQ(pair.Lazy->SelStart(), pair.Whole->SelStart());
        EXPECT_EQ(pair.Lazy->SelLength(), pair.Whole->SelLength());
        EXPECT_EQ(Shown(*pair.Lazy), Shown(*pair.Whole));
        EXPECT_EQ(pair.Lazy->Text(), pair.Whole->Text());
        EXPECT_EQ(pair.Lazy->FirstRow(), pair.Whole->FirstRow());
    }
}

// Lines laid out only when shown (here after a width change in the same
// update) must not shorten what a partial repaint covers: a selection over
// lines that wrap, made and then dropped, leaves the screen as a full
// repaint draws it.
TEST(MemoLazyPaste, PartialRepaintsCoverRowsFoundWhenShown)
{
    TXQZMemoTextLayout::SetEagerLineLimit(0);
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines.append(i % 2 ? QStringLiteral("short line %1").arg(i)
                           : QStringLiteral("line %1 with words enough to wrap into rows").arg(i));
    auto memo = MakeMemo(lines.join(QStringLiteral("\r\n")), WIDTH, ROWS);
    auto screenIsFull = [&] {
        QApplication::processEvents();
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(memo->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage full = memo->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown == full;
    };
    ASSERT_TRUE(screenIsFull());
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"wider and select lines 1 to 7", [&] {
             memo->WithinUpdate([&] {
                 SetTextArea(*memo, WIDTH + 37, memo->TextRect().Height());
                 memo->SetSelStart(20);
                 memo->SetSelLength(200);
             });
         }},
        {"drop the selection", [&] { memo->SetSelLength(0); }},
        {"narrower and select again", [&] {
             memo->WithinUpdate([&] {
                 SetTextArea(*memo, WIDTH, memo->TextRect().Height());
                 memo->SetSelStart(20);
                 memo->SetSelLength(200);
             });
         }},
        {"type over the selection", [&] { Type(*memo, QStringLiteral("x")); }},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_TRUE(screenIsFull());
    }
    TXQZMemoTextLayout::SetEagerLineLimit(2000);
}
