// Live spelling of Qt's standard document editors on a large real English
// text (the system's licence texts repeated to about 20,000 lines): the cost
// of one keystroke with its repaint, of the first paint after the text was
// set, and of undoing and redoing a paste of about 5 MB; and of a keystroke
// in a QLineEdit full of that text; with the spelling adapter (a real checker with the en_US
// dictionary) and on the bare widget. Compare each "Spelled" figure with
// the "Bare" one of the same widget kind.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "WidgetBench.h"
#include "controls/XQZSpellEdit.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int TARGET_LINES = 20000;
const QSize WIDGET_SIZE(600, 400);

// The licence texts concatenated and repeated to about TARGET_LINES lines.
const QString &BigText()
{
    static const QString text = [] {
        QStringList lines;
        const QDir dir(QStringLiteral("/usr/share/common-licenses"));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                lines += QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        }
        if (lines.isEmpty())
            lines << QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running.");
        QStringList all;
        while (all.size() < TARGET_LINES)
            all += lines;
        all = all.mid(0, TARGET_LINES);
        return all.join(QLatin1Char('\n'));
    }();
    return text;
}

enum class Kind { Plain, Rich };

std::unique_ptr<QAbstractScrollArea> MakeEdit(Kind AKind)
{
    std::unique_ptr<QAbstractScrollArea> w;
    if (AKind == Kind::Plain)
        w.reset(new QPlainTextEdit);
    else
        w.reset(new QTextEdit);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    w->setFont(font);
    w->resize(WIDGET_SIZE);
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void SetText(QAbstractScrollArea *E, const QString &AText)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        plain->setPlainText(AText);
    else
        static_cast<QTextEdit *>(E)->setPlainText(AText);
}

QTextCursor Cursor(QAbstractScrollArea *E)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        return plain->textCursor();
    return static_cast<QTextEdit *>(E)->textCursor();
}

QTextDocument *Document(QAbstractScrollArea *E)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        return plain->document();
    return static_cast<QTextEdit *>(E)->document();
}

void SetCursor(QAbstractScrollArea *E, const QTextCursor &C)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        plain->setTextCursor(C);
    else
        static_cast<QTextEdit *>(E)->setTextCursor(C);
}

void Enable(QAbstractScrollArea *E, bool ASpelled)
{
    if (!ASpelled)
        return;
    if (!TXQZSpellChecker::EnableControl(E, EnUsChecker()))
        std::abort();
}

void Disable(QAbstractScrollArea *E, bool ASpelled)
{
    if (ASpelled)
        TXQZSpellChecker::DisableControl(E);
}

// Posted work done, then one synchronous repaint of what the widget shows.
void Repaint(QAbstractScrollArea *E)
{
    QCoreApplication::processEvents();
    E->viewport()->repaint();
}

// One typed character in the middle of the document (the caret placed
// there and scrolled into view beforehand), then the widget's repaint.
// Every second keystroke deletes the character typed before, so the
// document stays the same over the run.
void Keystroke(benchmark::State &AState, Kind AKind, bool ASpelled)
{
    auto edit = MakeEdit(AKind);
    SetText(edit.get(), BigText());
    Enable(edit.get(), ASpelled);
    // Typing goes on in a document the widget has finished laying out.
    Document(edit.get())->documentLayout()->documentSize();
    QTextCursor cursor = Cursor(edit.get());
    cursor.setPosition(int(BigText().size() / 2));
    cursor.movePosition(QTextCursor::EndOfWord);
    SetCursor(edit.get(), cursor);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit.get()))
        plain->ensureCursorVisible();
    else
        static_cast<QTextEdit *>(edit.get())->ensureCursorVisible();
    Repaint(edit.get());
    bool insert = true;
    for (auto _ : AState) {
        QTextCursor c = Cursor(edit.get());
        if (insert)
            c.insertText(QStringLiteral("x"));
        else
            c.deletePreviousChar();
        SetCursor(edit.get(), c);
        insert = !insert;
        Repaint(edit.get());
    }
    Disable(edit.get(), ASpelled);
}

// The text set in a shown widget, then its first paint.
void FirstPaint(benchmark::State &AState, Kind AKind, bool ASpelled)
{
    auto edit = MakeEdit(AKind);
    Enable(edit.get(), ASpelled);
    for (auto _ : AState) {
        AState.PauseTiming();
        SetText(edit.get(), QString());
        Repaint(edit.get());
        AState.ResumeTiming();
        SetText(edit.get(), BigText());
        Repaint(edit.get());
    }
    Disable(edit.get(), ASpelled);
}

// A QLineEdit filled to its limit of 32,767 characters with the same text:
// one typed character (every second one deleted again) with the repaint.
void KeystrokeLineEditLong(benchmark::State &AState, bool ASpelled)
{
    QLineEdit edit;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    edit.setFont(font);
    edit.resize(600, 30);
    edit.show();
    QString text = BigText();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    edit.setText(text.left(edit.maxLength() - 1));
    if (ASpelled && !TXQZSpellChecker::EnableControl(&edit, EnUsChecker()))
        std::abort();
    edit.setCursorPosition(int(edit.text().size() / 2));
    QCoreApplication::processEvents();
    edit.repaint();
    TypeAndEraseEachIteration(edit, AState);
    if (ASpelled)
        TXQZSpellChecker::DisableControl(&edit);
}

// Undo and redo of one paste of about 5 MB into a QPlainTextEdit, each with
// the repaint after it.
void UndoRedoPaste(benchmark::State &AState, bool ASpelled)
{
    auto edit = MakeEdit(Kind::Plain);
    auto *plain = static_cast<QPlainTextEdit *>(edit.get());
    Enable(edit.get(), ASpelled);
    QString paste;
    while (paste.size() < 5 * 1000 * 1000)
        paste += BigText() + QLatin1Char('\n');
    QTextCursor cursor = plain->textCursor();
    cursor.insertText(paste);
    plain->setTextCursor(cursor);
    Repaint(edit.get());
    for (auto _ : AState) {
        plain->undo();
        Repaint(edit.get());
        plain->redo();
        Repaint(edit.get());
    }
    Disable(edit.get(), ASpelled);
}

void BM_Keystroke_LineEdit_Long_Bare(benchmark::State &S) { KeystrokeLineEditLong(S, false); }
void BM_Keystroke_LineEdit_Long_Spelled(benchmark::State &S) { KeystrokeLineEditLong(S, true); }
void BM_UndoRedoPaste_Plain_Bare(benchmark::State &S) { UndoRedoPaste(S, false); }
void BM_UndoRedoPaste_Plain_Spelled(benchmark::State &S) { UndoRedoPaste(S, true); }
void BM_Keystroke_Plain_Bare(benchmark::State &S) { Keystroke(S, Kind::Plain, false); }
void BM_Keystroke_Plain_Spelled(benchmark::State &S) { Keystroke(S, Kind::Plain, true); }
void BM_Keystroke_Rich_Bare(benchmark::State &S) { Keystroke(S, Kind::Rich, false); }
void BM_Keystroke_Rich_Spelled(benchmark::State &S) { Keystroke(S, Kind::Rich, true); }
void BM_FirstPaint_Plain_Bare(benchmark::State &S) { FirstPaint(S, Kind::Plain, false); }
void BM_FirstPaint_Plain_Spelled(benchmark::State &S) { FirstPaint(S, Kind::Plain, true); }
void BM_FirstPaint_Rich_Bare(benchmark::State &S) { FirstPaint(S, Kind::Rich, false); }
void BM_FirstPaint_Rich_Spelled(benchmark::State &S) { FirstPaint(S, Kind::Rich, true); }

BENCHMARK(BM_Keystroke_LineEdit_Long_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_LineEdit_Long_Spelled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoPaste_Plain_Bare)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoRedoPaste_Plain_Spelled)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Keystroke_Plain_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_Plain_Spelled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_Rich_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_Rich_Spelled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint_Plain_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint_Plain_Spelled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint_Rich_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint_Rich_Spelled)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
