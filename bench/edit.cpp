// The single-line edit on a long line (about 2,000 characters): a caret step
// with its scroll correction, a hit test, and a typed character with its
// repaint (also on a 40-character line), each compared with Qt's own
// QLineEdit doing the same on the same text. The hit test is also compared with measuring the row afresh, which is
// what the cached extents save on every query. Then a paste of 1 MB with live
// spelling and keystrokes after it, against QLineEdit with the spelling
// adapter (which keeps 32,767 characters of the paste) and the bare QLineEdit.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "WidgetBench.h"
#include "controls/XQZEdit.h"
#include "controls/XQZEditTextLayout.h"
#include "framework/XQZRowMeasure.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFont>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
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

// A paste of 1 MB of text (a long line of words, some misspelled) into an
// empty edit with live spelling, with the repaint after it; then keystrokes
// in that edit (every second one deleting the character typed before).
const QString &PasteText()
{
    static const QString text = [] {
        const QString line = QStringLiteral("The quick brwn fox jumps over the lazy dog and keeps runing. ");
        QString s;
        while (s.size() < 1024 * 1024)
            s += line;
        return s.left(1024 * 1024);
    }();
    return text;
}

void BM_Paste_XQZEdit(benchmark::State &S)
{
    QApplication::clipboard()->setText(PasteText());
    for (auto _ : S) {
        S.PauseTiming();
        auto edit = std::make_unique<TXQZEdit>();
        edit->setFont(BenchFont());
        edit->resize(300, 24);
        edit->SetSpellChecker(EnUsChecker());
        edit->show();
        QCoreApplication::processEvents();
        S.ResumeTiming();
        edit->PasteFromClipboard();
        QCoreApplication::processEvents();
        edit->repaint();
        S.PauseTiming();
        edit.reset();
        S.ResumeTiming();
    }
}

// QLineEdit with the spelling adapter takes the same paste (cut to its
// 32,767 characters).
void BM_Paste_QLineEdit(benchmark::State &S)
{
    QApplication::clipboard()->setText(PasteText());
    for (auto _ : S) {
        S.PauseTiming();
        auto edit = std::make_unique<QLineEdit>();
        edit->setFont(BenchFont());
        edit->resize(300, 24);
        if (!TXQZSpellChecker::EnableControl(edit.get(), EnUsChecker()))
            std::abort();
        edit->show();
        QCoreApplication::processEvents();
        S.ResumeTiming();
        edit->paste();
        QCoreApplication::processEvents();
        edit->repaint();
        S.PauseTiming();
        TXQZSpellChecker::DisableControl(edit.get());
        edit.reset();
        S.ResumeTiming();
    }
}

void BM_KeystrokeAfterPaste_XQZEdit(benchmark::State &S)
{
    TXQZEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    edit.SetSpellChecker(EnUsChecker());
    edit.show();
    QApplication::clipboard()->setText(PasteText());
    edit.PasteFromClipboard();
    QCoreApplication::processEvents();
    edit.repaint();
    bool insert = true;
    for (auto _ : S) {
        if (insert)
            edit.Insert(edit.CurrentChar(), QStringLiteral("x"));
        else
            edit.Replace(edit.CurrentChar() - 1, 1, QString());
        insert = !insert;
        QCoreApplication::processEvents();
        edit.repaint();
    }
}

void KeystrokeAfterPasteQLineEdit(benchmark::State &S, bool ASpelled)
{
    QLineEdit edit;
    edit.setFont(BenchFont());
    edit.resize(300, 24);
    if (ASpelled && !TXQZSpellChecker::EnableControl(&edit, EnUsChecker()))
        std::abort();
    edit.show();
    QApplication::clipboard()->setText(PasteText());
    edit.paste();
    QCoreApplication::processEvents();
    edit.repaint();
    TypeAndEraseEachIteration(edit, S);
    if (ASpelled)
        TXQZSpellChecker::DisableControl(&edit);
}

void BM_KeystrokeAfterPaste_QLineEdit(benchmark::State &S) { KeystrokeAfterPasteQLineEdit(S, false); }
void BM_KeystrokeAfterPaste_QLineEdit_Spelled(benchmark::State &S) { KeystrokeAfterPasteQLineEdit(S, true); }

BENCHMARK(BM_CaretStep_XQZEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaretStep_QLineEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_XQZEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_QLineEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest_MeasureEachTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_XQZEdit)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_QLineEdit)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paste_XQZEdit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paste_QLineEdit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeystrokeAfterPaste_XQZEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeAfterPaste_QLineEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeAfterPaste_QLineEdit_Spelled)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
