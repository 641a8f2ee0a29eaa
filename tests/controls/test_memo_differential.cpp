// Long random edit sequences replayed on a memo that keeps its text in
// blocks of lines and lays out and repaints only what each edit touched.
// Every step is also applied to the flat-string model of the text (one
// QString, caret, selection, undo and redo). After every step the memo's
// text, caret, selection and lines are compared with the model's, its text
// store's lines and positions with the model's, and its rows with a memo
// that lays out the model's text from scratch (lines, rows, positions by row
// and by line); now and then the pixels on the screen with a full repaint of
// the same memo.

#include "FlatEditModel.h"
#include "MemoFixture.h"
#include "SpellEditFixture.h"

#include "framework/XQZCaret.h"
#include "framework/XQZScrollBar.h"
#include "spell/XQZSpellLink.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include <random>

using namespace memotest;

namespace {

const QStringList WORDS = {
    QStringLiteral("the"), QStringLiteral("teh"), QStringLiteral("quick"), QStringLiteral("speling"),
    QStringLiteral("a"), QStringLiteral("mistake"), QStringLiteral("brown"), QStringLiteral("erors"),
    QStringLiteral("line"), QStringLiteral("of"), QStringLiteral("text"), QStringLiteral("\t"),
};

class Replay
{
public:
    Replay(unsigned ASeed, bool APixels)
        : FRandom(ASeed)
        , FPixels(APixels)
    {
        FChecker.Wrong = {QStringLiteral("teh"), QStringLiteral("speling"), QStringLiteral("erors")};
        const QString text = Paragraphs(6);
        FMemo = MakeMemo(text, 220, 12);
        FModel.SetText(text);
        FMemo->setFont(spelledit::TestFont());
        FMemo->Caret()->SetBlinkRate(0);
        FMemo->SetSpellChecker(&FChecker);
        FMemo->setFocus();
        QApplication::processEvents();
    }

    ~Replay() { FMemo->SetSpellChecker(nullptr); }

    // Runs ASteps random steps; stops at the first difference.
    void Run(int ASteps)
    {
        for (int step = 0; step < ASteps; ++step) {
            const QString what = Step();
            QApplication::processEvents();
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(step).arg(what).toStdString());
            CompareWithFlat();
            if (::testing::Test::HasFailure())
                return;
            CompareWithFresh();
            if (FPixels && step % 16 == 0) {
                CompareScreen();
                CompareKeptErrors();
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }

private:
    int Pick(int ALow, int AHigh) { return std::uniform_int_distribution<int>(ALow, AHigh)(FRandom); }

    QString Words(int ACount)
    {
        QString s;
        for (int i = 0; i < ACount; ++i) {
            if (i > 0)
                s += QLatin1Char(' ');
            s += WORDS[Pick(0, int(WORDS.size()) - 1)];
        }
        return s;
    }

    QString Paragraphs(int ALines)
    {
        QStringList lines;
        for (int i = 0; i < ALines; ++i)
            lines.append(Words(Pick(0, 14)));
        return lines.join(QStringLiteral("\r\n"));
    }

    int AnyPos() { return Pick(1, FMemo->GetLength() + 1); }

    // One random step on the memo and on the flat model; returns what it did.
    QString Step()
    {
        TXQZCustomMemo &m = *FMemo;
        flatmodel::FlatEditModel &f = FModel;
        if (m.GetLength() > 12000) {
            // Long pastes grow the text; a large cut keeps long runs quick.
            const int start = Pick(1, m.GetLength() / 2);
            const int count = Pick(m.GetLength() / 4, m.GetLength() / 2);
            m.Replace(start, count, QString());
            f.Replace(start, count, QString());
            return QStringLiteral("cut %1+%2").arg(start).arg(count);
        }
        const int kind = Pick(0, 99);
        if (kind < 30) {
            const QString text = Pick(0, 5) == 0 ? QStringLiteral(" ") : QString(QChar(u'a' + Pick(0, 25)));
            Type(m, text);
            f.Type(text);
            return QStringLiteral("type ") + text;
        }
        if (kind < 36) {
            Key(m, Qt::Key_Return);
            f.Enter();
            return QStringLiteral("enter");
        }
        if (kind < 44) {
            Key(m, Qt::Key_Backspace);
            f.Backspace();
            return QStringLiteral("backspace");
        }
        if (kind < 50) {
            Key(m, Qt::Key_Delete);
            f.Delete();
            return QStringLiteral("delete");
        }
        if (kind < 56) {
            // Now and then a long paste, so that blocks of the store split.
            const QString text = Paragraphs(Pick(0, 9) == 0 ? Pick(60, 300) : Pick(1, 4));
            m.SetSelText(text);
            f.SetSelText(text);
            return QStringLiteral("paste %1 characters").arg(text.size());
        }
        if (kind < 62) {
            const int start = AnyPos();
            const int length = Pick(Pick(0, 19) == 0 ? -1 : 0, Pick(0, 9) == 0 ? 4000 : 40);
            m.SetSelStart(start);
            m.SetSelLength(length);
            f.SetSelStart(start);
            f.SetSelLength(length);
            return QStringLiteral("select %1+%2").arg(m.SelStart()).arg(m.SelLength());
        }
        if (kind < 68) {
            m.Undo();
            f.Undo();
            return QStringLiteral("undo");
        }
        if (kind < 72) {
            m.Redo();
            f.Redo();
            return QStringLiteral("redo");
        }
        if (kind < 78) {
            const int start = AnyPos();
            const int count = Pick(0, 9) == 0 ? Pick(0, 3000) : Pick(0, 30);
            const QString text = Pick(0, 2) == 0 ? Paragraphs(2) : Words(Pick(0, 3));
            m.Replace(start, count, text);
            f.Replace(start, count, text);
            return QStringLiteral("replace %1+%2 by %3 characters").arg(start).arg(count).arg(text.size());
        }
        if (kind < 86) {
            const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
            const int key = keys[Pick(0, 7)];
            Key(m, key, Pick(0, 3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            // Where rows and pages take the caret is the layout's answer.
            f.SyncSelection(m);
            return QStringLiteral("key %1").arg(key, 0, 16);
        }
        if (kind < 90) {
            const int pos = AnyPos();
            m.SetCurrentChar(pos);
            f.SetCaret(pos);
            return QStringLiteral("caret to %1").arg(m.CurrentChar());
        }
        if (kind < 94) {
            m.ScrollTo(Pick(0, std::max(m.Rows() - 1, 0)), -1);
            return QStringLiteral("scroll");
        }
        if (kind < 96) {
            m.SetWordWrap(!m.WordWrap());
            return QStringLiteral("word wrap %1").arg(m.WordWrap());
        }
        if (kind < 98) {
            SetTextArea(m, Pick(40, 400), m.TextRect().Height());
            QApplication::processEvents();
            return QStringLiteral("width %1").arg(m.TextRect().Width());
        }
        const int line = Pick(0, m.DisplayText()->LineCount() - 1);
        const QString words = Words(Pick(0, 5));
        m.SetLine(line, words);
        f.SetLine(line, words);
        return QStringLiteral("set line");
    }

    // Text, caret, selection and lines against the flat model; the text
    // store's own lines and positions against the flat text.
    void CompareWithFlat()
    {
        TXQZCustomMemo &m = *FMemo;
        const flatmodel::FlatEditModel &f = FModel;
        ASSERT_EQ(m.GetLength(), f.Length());
        ASSERT_EQ(m.Text(), f.Text);
        ASSERT_EQ(m.CurrentChar(), f.Caret);
        ASSERT_EQ(m.SelStart(), f.SelStart);
        ASSERT_EQ(m.SelLength(), f.SelLength);
        ASSERT_EQ(m.GetSelText(), f.Text.mid(f.SelStart - 1, f.SelLength));
        const std::vector<int> starts = f.LineStarts();
        TXQZMemoTextLayout *layout = m.DisplayText();
        ASSERT_EQ(layout->LineCount(), int(starts.size()));
        auto flatLine = [&](int ALine) {
            const int start = starts[std::size_t(ALine)];
            const int end = ALine + 1 < int(starts.size()) ? starts[std::size_t(ALine) + 1] : f.Length();
            QStringView line = QStringView(f.Text).mid(start, end - start);
            while (line.endsWith(u'\n') || line.endsWith(u'\r'))
                line.chop(1);
            return line.toString();
        };
        for (int i = 0; i < int(starts.size()); ++i) {
            int start = 0;
            int count = 0;
            layout->GetLineInfo(i, false, start, count);
            ASSERT_EQ(start, starts[std::size_t(i)] + 1) << "line " << i;
            ASSERT_EQ(layout->Lines(i), flatLine(i)) << "line " << i;
        }
        const TXQZTextStore &store = m.TextStore();
        QString why;
        ASSERT_TRUE(store.CheckConsistency(&why)) << why.toStdString();
        ASSERT_EQ(store.LineCount(), int(starts.size()));
        for (int probe = 0; probe < 8; ++probe) {
            const int pos = Pick(0, f.Length());
            const int line = int(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
            ASSERT_EQ(store.LineFromPos(pos), line) << "position " << pos;
            ASSERT_EQ(store.LineStart(line), starts[std::size_t(line)]) << "line " << line;
            ASSERT_EQ(store.LineView(line), flatLine(line)) << "line " << line;
            ASSERT_EQ(store.Mid(pos, 50), f.Text.mid(pos, 50)) << "position " << pos;
        }
    }

    void CompareWithFresh()
    {
        TXQZCustomMemo &m = *FMemo;
        TXQZMemo fresh;
        fresh.setFont(m.font());
        fresh.SetWordWrap(m.WordWrap());
        fresh.show();
        SetTextArea(fresh, m.TextRect().Width(), m.TextRect().Height());
        fresh.SetText(FModel.Text);
        TXQZMemoTextLayout *a = m.DisplayText();
        TXQZMemoTextLayout *b = fresh.DisplayText();
        ASSERT_EQ(a->LineCount(), b->LineCount());
        for (int i = 0; i < a->LineCount(); ++i) {
            ASSERT_EQ(a->Lines(i), b->Lines(i)) << "line " << i;
            int s1 = 0, c1 = 0, s2 = 0, c2 = 0;
            a->GetLineInfo(i, true, s1, c1);
            b->GetLineInfo(i, true, s2, c2);
            ASSERT_EQ(QPoint(s1, c1), QPoint(s2, c2)) << "line " << i;
        }
        ASSERT_EQ(RowRecords(m), RowRecords(fresh));
        ASSERT_EQ(m.Rows(), fresh.Rows());
        ASSERT_EQ(a->Width(), b->Width());
        for (int probe = 0; probe < 8; ++probe) {
            const int index = Pick(0, m.GetLength());
            ASSERT_EQ(m.LineFromChar(index), fresh.LineFromChar(index)) << "position " << index;
            const int row = Pick(0, m.Rows() - 1);
            ASSERT_EQ(m.LineIndex(row), fresh.LineIndex(row)) << "row " << row;
            ASSERT_EQ(m.LineLength(row), fresh.LineLength(row)) << "row " << row;
        }
        // The caret and the selection stay inside the text and off the
        // middle of a line break.
        ASSERT_GE(m.SelStart(), 1);
        ASSERT_LE(m.SelStart() + m.SelLength(), m.GetLength() + 1);
        ASSERT_LE(m.CurrentChar(), m.GetLength() + 1);
        ASSERT_GE(m.FirstRow(), 0);
        ASSERT_LE(m.FirstRow(), std::max(m.Rows() - m.GetVisibleRowCount(), 0));
    }

    // What the screen shows after the partial repaints equals a full repaint.
    void CompareScreen()
    {
        TXQZCustomMemo &m = *FMemo;
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(m.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage full = m.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), full.size());
        if (shown != full) {
            int differing = 0;
            QPoint first(-1, -1);
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    if (shown.pixel(x, y) != full.pixel(x, y)) {
                        if (differing++ == 0)
                            first = QPoint(x, y);
                    }
            FAIL() << differing << " pixels differ, the first at " << first.x() << "," << first.y();
        }
    }

    // The errors the link kept across edits are where spelling afresh puts
    // them: the waves of a full repaint stay the same once every error is
    // forgotten. (The caret's word may be hidden in one and not the other.)
    void CompareKeptErrors()
    {
        TXQZCustomMemo &m = *FMemo;
        int x = 0;
        int caretY = 0;
        m.DisplayText()->GetCaretPos(x, caretY);
        auto waves = [&] {
            FChecker.Draws.clear();
            m.grab();
            QList<QString> spans;
            for (const auto &span : FChecker.Spans())
                if (span.Y < caretY || span.Y > caretY + m.RowHeight())
                    spans.append(QStringLiteral("%1-%2@%3").arg(span.X1).arg(span.X2).arg(span.Y));
            std::sort(spans.begin(), spans.end());
            return spans;
        };
        const QList<QString> kept = waves();
        m.SpellLink()->Invalidate(liErrors);
        const QList<QString> fresh = waves();
        ASSERT_EQ(kept, fresh);
    }

    std::mt19937 FRandom;
    flatmodel::FlatEditModel FModel;
    bool FPixels;
    spelledit::DrawingChecker FChecker;
    std::unique_ptr<TXQZMemo> FMemo;
};

} // namespace

TEST(MemoDifferential, RandomEditsKeepLayoutAndScreenExact)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Replay(seed, true).Run(700);
        if (HasFailure())
            return;
    }
}

// The same with every text laid out lazily: rows of lines not laid out yet
// are estimates that no answer may show.
TEST(MemoDifferential, LazyLayoutAnswersExactly)
{
    TXQZMemoTextLayout::SetEagerLineLimit(0);
    for (unsigned seed : {4u, 5u}) {
        SCOPED_TRACE(seed);
        Replay(seed, true).Run(500);
        if (HasFailure())
            break;
    }
    TXQZMemoTextLayout::SetEagerLineLimit(2000);
}

// A long text is laid out as far as the screen needs at once, the rest in
// idle slices; the view keeps its place and the scroll bar follows.
TEST(MemoLazyLayout, LoadLaysOutTheScreenAndIdleTimeTheRest)
{
    QStringList lines;
    for (int i = 0; i < 6000; ++i)
        lines.append(QStringLiteral("line %1 has words enough to wrap into two rows here").arg(i));
    auto memo = MakeMemo(QString(), 200, 10);
    memo->SetScrollBars(skVertical);
    TXQZMemoTextLayout *layout = memo->DisplayText();
    const long long before = layout->MeasuredLines();
    memo->SetText(lines.join(QStringLiteral("\r\n")));
    EXPECT_LT(layout->MeasuredLines() - before, 100);
    memo->ScrollTo(50, -1);
    EXPECT_EQ(memo->FirstRow(), 50);
    const QString topRow = memo->GetRowText(50);

    TXQZMemo fresh;
    fresh.show();
    SetTextArea(fresh, memo->TextRect().Width(), memo->TextRect().Height());
    TXQZMemoTextLayout::SetEagerLineLimit(1000000);
    fresh.SetText(memo->Text());
    TXQZMemoTextLayout::SetEagerLineLimit(2000);
    // Idle slices until every line is laid out; the view stays put.
    for (int i = 0; i < 10000 && layout->EstimatedRowCount() != fresh.Rows(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(layout->EstimatedRowCount(), fresh.Rows());
    EXPECT_EQ(layout->MeasuredLines() - before, 6000);
    EXPECT_EQ(memo->FirstRow(), 50);
    EXPECT_EQ(memo->GetRowText(50), topRow);
    const int r = memo->RowHeight();
    EXPECT_EQ(memo->VertScrollBar()->maximum(), r * (fresh.Rows() - memo->GetVisibleRowCount()));
    EXPECT_EQ(memo->VertScrollBar()->value(), r * 50);
}

// A keystroke spells its own line again, nothing else; a line break keeps
// the errors of the lines behind it.
TEST(MemoSpellByLines, AnEditSpellsOnlyTheLinesItReplaced)
{
    spelledit::DrawingChecker checker;
    checker.Wrong = {QStringLiteral("teh")};
    checker.RecordWords = true;
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines.append(QStringLiteral("teh line%1 words").arg(i));
    auto memo = MakeMemo(lines.join(QStringLiteral("\r\n")), 300, 10);
    memo->SetSpellChecker(&checker);
    memo->setFocus();
    QApplication::processEvents();
    memo->repaint();
    // The caret behind "line3".
    memo->SetCurrentChar(memo->DisplayText()->Lines(0).size() * 3 + 6 + 10);
    QApplication::processEvents();
    checker.SpelledWords.clear();
    Type(*memo, QStringLiteral("x"));
    QApplication::processEvents();
    memo->repaint();
    EXPECT_EQ(memo->DisplayText()->Lines(3), QStringLiteral("teh line3x words"));
    for (const QString &word : checker.SpelledWords)
        EXPECT_TRUE(QStringLiteral("teh line3x words").contains(word)) << word.toStdString();
    EXPECT_FALSE(checker.SpelledWords.isEmpty());

    checker.SpelledWords.clear();
    Key(*memo, Qt::Key_Return);
    QApplication::processEvents();
    memo->repaint();
    for (const QString &word : checker.SpelledWords)
        EXPECT_TRUE(QStringLiteral("teh line3x words").contains(word)) << word.toStdString();
    // The kept errors of the lines behind the break are drawn a row lower.
    checker.Draws.clear();
    memo->repaint();
    int waves = 0;
    for (const auto &span : checker.Spans())
        waves += span.X1 < 30 ? 1 : 0;
    EXPECT_EQ(waves, 8);
    memo->SetSpellChecker(nullptr);
}

// 100,000 steps on each of several seeds, run by hand (one test per seed,
// so that they can run side by side; XQZ_MEMO_STEPS sets another count,
// XQZ_MEMO_LAZY=1 lays out every text and edit lazily):
// test_controls --gtest_also_run_disabled_tests --gtest_filter='*LongRun*'
class MemoLongRun : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(MemoLongRun, DISABLED_HundredThousandSteps)
{
    const int steps = qEnvironmentVariableIntValue("XQZ_MEMO_STEPS");
    const bool lazy = qEnvironmentVariableIntValue("XQZ_MEMO_LAZY") == 1;
    if (lazy)
        TXQZMemoTextLayout::SetEagerLineLimit(0);
    Replay(GetParam(), true).Run(steps > 0 ? steps : 100000);
    if (lazy)
        TXQZMemoTextLayout::SetEagerLineLimit(2000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemoLongRun, ::testing::Values(11u, 12u, 13u));
