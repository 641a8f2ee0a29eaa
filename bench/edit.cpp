// The single-line edit on a long line (about 2,000 characters): a caret step
// with its scroll correction, a hit test, and a typed character with its
// repaint (also on a 40-character line), each compared with Qt's own
// QLineEdit doing the same on the same text. The hit test is also compared with measuring the row afresh, which is
// what the cached extents save on every query.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "WidgetBench.h"
#include "controls/XQZEdit.h"
#include "controls/XQZEditTextLayout.h"
#include "framework/XQZRowMeasure.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The first ALength characters of the long line.
QString LineOf(int ALength);

const QString &LongLine()
{
    static const QString text = [] {
        QString s;
        while (s.size() < 2000)
            s += QStringLiteral("The quick brown fox jumps over the lazy dog. ");
        return s;
    }();
    return text;
}

QString LineOf(int ALength)
{
    return LongLine().left(ALength);
}

QFont BenchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

void BM_CaretStep_XQZEdit(benchmark::State &S)
{
    TXQZEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.SetText(LongLine());
    edit.show();
    int pos = 1;
    for (auto _ : S) {
        pos = pos > edit.GetLength() ? 1 : pos + 1;
        edit.SetCurrentChar(pos);
        benchmark::DoNotOptimize(edit.DisplayText()->ScrollOffset());
    }
}

void BM_CaretStep_QLineEdit(benchmark::State &S)
{
    QLineEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.setText(LongLine());
    edit.show();
    int pos = 0;
    for (auto _ : S) {
        pos = pos >= int(LongLine().size()) ? 0 : pos + 1;
        edit.setCursorPosition(pos);
        benchmark::DoNotOptimize(edit.inputMethodQuery(Qt::ImCursorRectangle));
    }
}

void BM_HitTest_XQZEdit(benchmark::State &S)
{
    TXQZEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.SetText(LongLine());
    int x = 0;
    for (auto _ : S) {
        x = (x + 7) % 300;
        benchmark::DoNotOptimize(edit.DisplayText()->GetCharNear(x));
    }
}

void BM_HitTest_QLineEdit(benchmark::State &S)
{
    QLineEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.setText(LongLine());
    int x = 0;
    for (auto _ : S) {
        x = (x + 7) % 300;
        benchmark::DoNotOptimize(edit.cursorPositionAt(QPoint(x, 10)));
    }
}

// Reference: what a hit test would cost if the row were measured each time.
void BM_HitTest_MeasureEachTime(benchmark::State &S)
{
    const TXQZRowMeasure measure(BenchFont());
    std::vector<int> extents;
    int x = 0;
    for (auto _ : S) {
        x = (x + 7) % 300;
        measure.Measure(LongLine(), -1, extents);
        benchmark::DoNotOptimize(TXQZEditTextLayout::RawGetCharNear(extents, x));
    }
}

void BM_Keystroke_XQZEdit(benchmark::State &S)
{
    const QString line = LineOf(int(S.range(0)));
    TXQZEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.SetText(line);
    edit.show();
    edit.SetCurrentChar(edit.GetLength() + 1);
    for (auto _ : S) {
        edit.Insert(edit.CurrentChar(), QStringLiteral("x"));
        edit.repaint();
        S.PauseTiming();
        if (edit.GetLength() > line.size() + 100) {
            edit.SetText(line);
            edit.SetCurrentChar(edit.GetLength() + 1);
        }
        S.ResumeTiming();
    }
}

void BM_Keystroke_QLineEdit(benchmark::State &S)
{
    const QString line = LineOf(int(S.range(0)));
    QLineEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.setText(line);
    edit.show();
    edit.end(false);
    for (auto _ : S) {
        edit.insert(QStringLiteral("x"));
        edit.repaint();
        S.PauseTiming();
        if (edit.text().size() > line.size() + 100) {
            edit.setText(line);
            edit.end(false);
        }
        S.ResumeTiming();
    }
}

BENCHMARK(BM_CaretStep_XQZEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaretStep_QLineEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_XQZEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_QLineEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_MeasureEachTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_XQZEdit)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_QLineEdit)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
