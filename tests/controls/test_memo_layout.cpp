// The memo's text layout: lines, wrapped rows, positions and pixels both
// ways, alignment, and the piecewise relayout after edits.

#include "MemoFixture.h"

#include "framework/XQZExceptions.h"
#include "framework/XQZRowLayout.h"

#include <QRandomGenerator>

using namespace memotest;

namespace {

struct LinesCase
{
    const char *Name;
    QString Text;
    QList<QPair<int, int>> Lines;  // CharPos, CharCount
};

} // namespace

TEST(MemoLayout, SplitsLinesAtBreaks)
{
    const QList<LinesCase> cases = {
        {"empty", QString(), {{1, 0}}},
        {"break at end", QStringLiteral("ab\r\n"), {{1, 2}, {5, 0}}},
        {"empty line inside", QStringLiteral("a\r\n\r\nb"), {{1, 1}, {4, 0}, {6, 1}}},
        {"no break", QStringLiteral("abc"), {{1, 3}}},
        // Lone breaks become CR LF in the memo's text.
        {"lone LF and CR", QStringLiteral("a\nb\rc"), {{1, 1}, {4, 1}, {7, 1}}},
    };
    for (const LinesCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto memo = MakeMemo(c.Text, 200);
        TXQZMemoTextLayout *layout = memo->DisplayText();
        ASSERT_EQ(layout->LineCount(), c.Lines.size());
        for (int i = 0; i < c.Lines.size(); ++i) {
            int start = 0;
            int count = 0;
            layout->GetLineInfo(i, false, start, count);
            EXPECT_EQ(start, c.Lines[i].first) << "line " << i;
            EXPECT_EQ(count, c.Lines[i].second) << "line " << i;
        }
        // Every line has at least one row.
        EXPECT_GE(layout->RowCount(), layout->LineCount());
    }
}

TEST(MemoLayout, LineInfoWithBreak)
{
    auto memo = MakeMemo(QStringLiteral("ab\r\n"), 200);
    int start = 0;
    int count = 0;
    memo->DisplayText()->GetLineInfo(0, true, start, count);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(count, 4);
    memo->DisplayText()->GetLineInfo(1, true, start, count);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(count, 0);
}

TEST(MemoLayout, WrapsRows)
{
    struct Case
    {
        const char *Name;
        QString Text;
        int Width;
        QStringList Rows;
    };
    const int narrow = TextWidth(QStringLiteral("aaa b"));
    const QList<Case> cases = {
        {"at blanks", QStringLiteral("aaa bbb ccc"), narrow, {"aaa ", "bbb ", "ccc"}},
        {"no delimiter", QStringLiteral("abcdefgh"), TextWidth(QStringLiteral("abc")), {"abc", "def", "gh"}},
        {"narrower than a character", QStringLiteral("abc"), 1, {"a", "b", "c"}},
        {"blank after one character", QStringLiteral("a b"), 1, {"a ", "b"}},
        // The first blank behind a word that just fits stays on its row,
        // the second one starts the next (and, as " bbb" is too wide, ends it).
        {"two blanks", QStringLiteral("aaa  bbb"), TextWidth(QStringLiteral("aaa")), {"aaa ", " ", "bbb"}},
        {"punctuation", QStringLiteral("aaa,bbb"), TextWidth(QStringLiteral("aaa,b")), {"aaa,", "bbb"}},
        {"surrogate pair stays whole", QString::fromUtf8("\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"), 1,
         {QString::fromUtf8("\xF0\x9D\x84\x9E"), QString::fromUtf8("\xF0\x9D\x84\x9E")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto memo = MakeMemo(c.Text, c.Width);
        EXPECT_EQ(RowTexts(*memo), c.Rows);
    }
}

TEST(MemoLayout, WithoutWordWrapEveryLineIsOneRow)
{
    auto memo = MakeMemo(QStringLiteral("aaa bbb ccc\r\nx"), 10);
    memo->SetWordWrap(false);
    EXPECT_EQ(RowTexts(*memo), (QStringList{"aaa bbb ccc", "x"}));
    EXPECT_EQ(memo->DisplayText()->Width(), TextWidth(QStringLiteral("aaa bbb ccc")));
}

TEST(MemoLayout, PositionsAndPoints)
{
    auto memo = MakeMemo(QStringLiteral("aaa bbb"), TextWidth(QStringLiteral("aaa b")), 10);
    TXQZMemoTextLayout *layout = memo->DisplayText();
    ASSERT_EQ(RowTexts(*memo), (QStringList{"aaa ", "bbb"}));
    // A caret at the wrap point shows at the start of the next row.
    EXPECT_EQ(layout->CharPosToRow(5), 1);
    EXPECT_EQ(layout->CharPosToCol(0, 5), 5);
    EXPECT_EQ(layout->CharPosToCol(1, 5), 1);
    // The end of the text belongs to the last row.
    EXPECT_EQ(layout->CharPosToRow(8), 1);

    const TRect area = memo->TextRect();
    const int rowHeight = memo->RowHeight();
    const int a = TextWidth(QStringLiteral("a"));
    const int aa = TextWidth(QStringLiteral("aa"));
    // Exactly halfway across the second character: the earlier position.
    // (Raw x of the point is the client x minus the area's left; the hit
    // test adds one pixel.)
    const int half = (a + aa) / 2;
    if ((a + aa) % 2 == 0) {
        EXPECT_EQ(layout->GetCharNear(area.Left + half - 1, area.Top + 1), 2);
    }
    EXPECT_EQ(layout->GetCharNear(area.Left + a - 1, area.Top + 1), 2);
    // Right of a wrapped row's end: that row's last position, not the next row's first.
    EXPECT_EQ(layout->GetCharNear(area.Right - 1, area.Top + 1), 4);
    // Right of the last row: behind the text.
    EXPECT_EQ(layout->GetCharNear(area.Right - 1, area.Top + rowHeight + 1), 8);
    // Below the last row: on the last row; above row 0: position 1.
    EXPECT_EQ(layout->GetCharNear(area.Left, area.Top + 5 * rowHeight), 5);
    EXPECT_EQ(layout->GetCharNear(area.Left + 50, area.Top - rowHeight - 1), 1);
    // Position to pixel and back.
    for (int pos = 1; pos <= 8; ++pos) {
        int x = 0;
        int y = 0;
        int row = 0;
        y = layout->CharPosToY(pos, &row);
        x = layout->CharPosToX(row, pos);
        const int expect = pos == 5 ? 5 : pos;  // the wrap point is shown at the next row's start
        EXPECT_EQ(layout->GetCharNear(x - 1, y + 1), expect) << "position " << pos;
    }
}

TEST(MemoLayout, UpAndDownIntoAShorterWrappedRowStayOnIt)
{
    // Row 0 "aaaaaaa " is long, row 1 "b " short and wrapped, row 2 "ccccccc".
    const QString text = QStringLiteral("aaaaaaa b ccccccc");
    auto memo = MakeMemo(text, TextWidth(QStringLiteral("aaaaaaa")), 10);
    ASSERT_EQ(RowTexts(*memo), (QStringList{"aaaaaaa ", "b ", "ccccccc"}));
    memo->setFocus();
    memo->SetCurrentChar(8);  // behind the last a
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(memo.get(), &down);
    EXPECT_EQ(memo->Row(), 1);
    EXPECT_EQ(memo->CurrentChar(), 10);  // in front of the row's blank
    QApplication::sendEvent(memo.get(), &down);
    EXPECT_EQ(memo->Row(), 2);
}

TEST(MemoLayout, RightAlignmentIgnoresTheOverflowingBlank)
{
    const int area = TextWidth(QStringLiteral("aaa"));
    auto memo = MakeMemo(QStringLiteral("aaa b"), area, 10);
    memo->SetAlignment(Qt::AlignRight);
    TXQZMemoTextLayout *layout = memo->DisplayText();
    ASSERT_EQ(RowTexts(*memo), (QStringList{"aaa ", "b"}));
    // The wrapped text is no wider than its area: every row's last visible
    // character ends at the area's right edge.
    EXPECT_LE(layout->Width(), area);
    EXPECT_EQ(layout->ScrollOffset(), layout->Width() - area);
    EXPECT_EQ(layout->CharPosToX(0, 4) - 1, memo->TextRect().Right);
    EXPECT_EQ(layout->CharPosToX(1, 6) - 1, memo->TextRect().Right);
}

TEST(MemoLayout, EmptyTextHasOneEmptyRow)
{
    auto memo = MakeMemo(QString(), 100, 10);
    TXQZMemoTextLayout *layout = memo->DisplayText();
    EXPECT_EQ(layout->LineCount(), 1);
    EXPECT_EQ(layout->RowCount(), 1);
    EXPECT_EQ(layout->GetRowInfo(0).Width, 0);
    int x = 0;
    int y = 0;
    layout->GetCaretPos(x, y);
    EXPECT_EQ(x, memo->TextRect().Left);
    EXPECT_EQ(y, memo->TextRect().Top);
}

TEST(MemoLayout, InvalidatingWithTextChangeIsRefused)
{
    auto memo = MakeMemo(QString(), 100);
    EXPECT_THROW(memo->DisplayText()->Invalidate(TXQZEditChanges{euTextChanged}), EAssertionFailed);
}

// ---------------------------------------------------------------------------
// Piecewise relayout

TEST(MemoLayout, TypingMeasuresOnlyTheChangedLine)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1 with some words in it\r\n").arg(i);
    auto memo = MakeMemo(text, 150, 10);
    TXQZMemoTextLayout *layout = memo->DisplayText();
    const int rows = layout->RowCount();
    const long long measured = layout->MeasuredLines();
    memo->SetCurrentChar(40);
    for (const QString c : {"x", "y", " "})
        Type(*memo, c);
    EXPECT_EQ(layout->RowCount() >= rows, true);
    EXPECT_EQ(layout->MeasuredLines() - measured, 3);
    // Resizing wraps again but measures nothing.
    const long long before = layout->MeasuredLines();
    SetTextArea(*memo, 220, memo->RowHeight() * 10);
    EXPECT_LT(layout->RowCount(), rows);
    EXPECT_EQ(layout->MeasuredLines(), before);
}

TEST(MemoLayout, PiecewiseRelayoutMatchesAFreshLayout)
{
    // Random edits, undos and redos; after each the rows must be exactly
    // those of a memo that lays the same text out from scratch.
    const quint32 seed = qEnvironmentVariableIsSet("XQZ_MEMO_SEED") ? qEnvironmentVariableIntValue("XQZ_MEMO_SEED")
                                                                    : 20261212u;
    QRandomGenerator random(seed);
    const QStringList pieces = {"a", "bb ", "\r\n", "word ", ", ", "\r\n\r\n", "longerword", " "};
    QString text;
    for (int i = 0; i < 40; ++i)
        text += pieces[int(random.bounded(pieces.size()))];
    const int width = TextWidth(QStringLiteral("word word"));
    auto memo = MakeMemo(text, width, 5);
    auto fresh = MakeMemo(QString(), width, 5);
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(QStringLiteral("seed %1 step %2").arg(seed).arg(step).toStdString());
        const int length = memo->GetLength();
        switch (random.bounded(5)) {
        case 0:
        case 1:
            memo->SetCurrentChar(1 + int(random.bounded(length + 1)));
            memo->SetSelText(pieces[int(random.bounded(pieces.size()))]);
            break;
        case 2: {
            const int start = 1 + int(random.bounded(length + 1));
            memo->Cut(start, int(random.bounded(12)));
            break;
        }
        case 3:
            if (memo->CanUndo())
                memo->Undo();
            break;
        default:
            memo->BeginUpdate();
            memo->Insert(1 + int(random.bounded(length + 1)), QStringLiteral("zz "));
            memo->Insert(1 + int(random.bounded(memo->GetLength() + 1)), QStringLiteral("\r\nq"));
            memo->EndUpdate();
            break;
        }
        fresh->SetText(memo->Text());
        ASSERT_EQ(RowRecords(*memo), RowRecords(*fresh));
        ASSERT_EQ(memo->DisplayText()->Width(), fresh->DisplayText()->Width());
    }
}

// ---------------------------------------------------------------------------
// Long lines

namespace {

// The rows of one line wrapped from the extent of every character, measured
// up front: what the layout must give however it measures.
QStringList ReferenceRows(const QString &ALine, int AWidth, const TXQZCustomMemo &AMemo)
{
    const TXQZRowMeasure measure(AMemo.font());
    const TXQZDelimiters delimiters = AMemo.Delimiters();
    auto isDelimiter = [&](QChar C) { return C.unicode() < 256 && delimiters.Contains((unsigned char)C.unicode()); };
    std::vector<int> dx;
    measure.Measure(ALine, -1, dx);
    const int width = measure.EndExtent(ALine);
    auto record = [](int AStart, int ACount, int AWidth, int AAlign) {
        return QStringLiteral("%1+%2 w%3 a%4").arg(AStart).arg(ACount).arg(AWidth).arg(AAlign);
    };
    if (ALine.isEmpty() || width <= AWidth)
        return {record(0, int(ALine.size()), width, width)};
    QStringList rows;
    int offset = 0;
    int n = int(ALine.size());
    do {
        const int base = offset > 0 ? dx[std::size_t(offset - 1)] : 0;
        int fit = 0;
        while (fit < n && dx[std::size_t(offset + fit)] - base <= AWidth)
            ++fit;
        if (fit < n) {
            // Broken behind the last delimiter that fits (a blank just
            // behind the row stays on it), else where the width ends.
            int f = fit == 0 ? (ALine.at(offset).isHighSurrogate() && n > 1 ? 2 : 1) : fit;
            if (f < n && ALine.at(offset + f).unicode() <= 32 && isDelimiter(ALine.at(offset + f)))
                ++f;
            int cut = 0;
            for (int i = f - 1; i >= 0 && cut == 0; --i)
                if (isDelimiter(ALine.at(offset + i)))
                    cut = i + 1;
            if (cut == 0 && f < n && f > 1 && ALine.at(offset + f).isLowSurrogate())
                --f;
            fit = cut > 0 ? cut : f;
        } else {
            fit = n;
        }
        const int w = dx[std::size_t(offset + fit - 1)] - base;
        const int align = w > AWidth && fit >= 2 ? dx[std::size_t(offset + fit - 2)] - base : w;
        rows.append(record(offset, fit, w, align));
        offset += fit;
        n -= fit;
    } while (n > 0);
    return rows;
}

// The memo's rows of its only line, in ReferenceRows' form; the alignment
// width is read back from the offset of a right-aligned row.
QStringList MemoRows(TXQZCustomMemo &AMemo)
{
    TXQZMemoTextLayout *layout = AMemo.DisplayText();
    const int width = layout->Width();
    QStringList rows;
    for (int i = 0; i < layout->RowCount(); ++i) {
        const TXQZMemoRow row = layout->GetRowInfo(i);
        const int align = width - layout->GetRowOffset(i);
        rows.append(QStringLiteral("%1+%2 w%3 a%4").arg(row.CharPos - 1).arg(row.CharCount).arg(row.Width).arg(align));
    }
    return rows;
}

// A line of several thousand characters: words, double blanks, punctuation,
// runs without a delimiter longer than a row, surrogate pairs and tabs.
QString LongLine(int AWords)
{
    const QStringList words = {QStringLiteral("quick"), QStringLiteral("brown,"), QStringLiteral("fox"),
                               QStringLiteral(" "), QStringLiteral("jumps."), QStringLiteral("AVAVAWAY"),
                               QString::fromUtf8("\xF0\x9D\x84\x9E\xF0\x9D\x84\x9Ex"), QStringLiteral("\t"),
                               QStringLiteral("over"), QStringLiteral("the"), QStringLiteral("lazy"),
                               QStringLiteral("dog;")};
    QString line;
    for (int i = 0; i < AWords; ++i) {
        line += words[i % words.size()];
        line += i % 97 == 0 ? QString(150, QLatin1Char('x')) : QStringLiteral(" ");
    }
    return line;
}

// Equal rows, or the first row that differs.
::testing::AssertionResult SameRows(const QStringList &AActual, const QStringList &AExpected)
{
    for (int i = 0; i < std::min(AActual.size(), AExpected.size()); ++i)
        if (AActual[i] != AExpected[i])
            return ::testing::AssertionFailure() << "row " << i << ": " << AActual[i].toStdString() << ", expected "
                                                 << AExpected[i].toStdString();
    if (AActual.size() != AExpected.size())
        return ::testing::AssertionFailure() << AActual.size() << " rows, expected " << AExpected.size();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MemoLongLine, WrapsAsFromTheExtentOfEveryCharacter)
{
    const QString line = LongLine(1500);
    ASSERT_GT(line.size(), 10 * TXQZRowLayout::PIECE_MAX);
    for (const int width : {1, 37, 230, 610}) {
        SCOPED_TRACE(QStringLiteral("width %1").arg(width).toStdString());
        auto memo = MakeMemo(line, width, 5);
        memo->SetAlignment(Qt::AlignRight);
        ASSERT_TRUE(SameRows(MemoRows(*memo), ReferenceRows(line, width, *memo)));
    }
}

TEST(MemoLongLine, EditsInsideTheLineWrapAsAFreshMeasure)
{
    // Typing, deleting and pasting at the caret's place in a long line: the
    // line's kept measure is laid out again only where the edit touched
    // it, and the rows stay those of a fresh one.
    const int width = 230;
    auto memo = MakeMemo(LongLine(1200), width, 5);
    memo->SetAlignment(Qt::AlignRight);
    memo->setFocus();
    QRandomGenerator random(7);
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(QStringLiteral("step %1").arg(step).toStdString());
        memo->SetCurrentChar(1 + int(random.bounded(memo->GetLength())));
        switch (step % 4) {
        case 0:
            Type(*memo, QStringLiteral("ab "));
            break;
        case 1:
            Key(*memo, Qt::Key_Backspace);
            break;
        case 2:
            memo->SetSelText(QStringLiteral("AVAW, jumps"));
            break;
        default:
            // 64 of one letter move what follows by a whole number of
            // pixels: the rows behind the change come back as they were.
            memo->SetSelText(QString(64, QLatin1Char('x')));
            break;
        }
        QApplication::processEvents();
        ASSERT_TRUE(SameRows(MemoRows(*memo), ReferenceRows(memo->Text(), width, *memo)));
    }
    // Word wrap off and on again: one row, then the same rows.
    memo->SetWordWrap(false);
    ASSERT_EQ(memo->DisplayText()->RowCount(), 1);
    memo->SetWordWrap(true);
    EXPECT_TRUE(SameRows(MemoRows(*memo), ReferenceRows(memo->Text(), width, *memo)));
}
