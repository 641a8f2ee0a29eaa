// Typing and loading in the memo, against a bare QPlainTextEdit in the same
// run.
//
// Keystroke/N: one key event typing a character in the middle of an N-line
// document (the caret on screen), then the event loop's update cycle and
// repaint, with live spelling by the real en_US checker. The typed
// character is taken out again outside the timing, so that every iteration
// types into the same document. Compare Memo/10000 and Memo/100000 with
// Memo/100 (the cost of the lines not touched) and each Memo/N with Plain/N
// (a bare QPlainTextEdit, no spelling, same keystroke).
//
// Load: a 10 MB text file loaded into the memo and painted once, against
// QPlainTextEdit::setPlainText of the same text and its first paint.
//
// Paste/N: N bytes of text (1 MB, 5 MB) on the clipboard pasted with Ctrl+V
// into an empty memo with word wrap and live spelling (as memo-edit shows
// it), until the window has answered and painted, against the same paste
// into a bare QPlainTextEdit. PasteLaidOut: the memo's paste until its idle
// slices have laid out every line.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "WidgetBench.h"
#include "controls/XQZMemo.h"
#include "controls/XQZMemoStrings.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const QSize WIDGET_SIZE(600, 400);

QFont BenchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// Every benchmark's memo: the font, size and scroll bar memo-edit shows.
void ShapeMemo(TXQZMemo &AMemo)
{
    AMemo.setFont(BenchFont());
    AMemo.resize(WIDGET_SIZE);
    AMemo.SetScrollBars(skVertical);
}

// The QPlainTextEdit held against it: the same font and size.
void ShapePlain(QPlainTextEdit &AEdit)
{
    AEdit.setFont(BenchFont());
    AEdit.resize(WIDGET_SIZE);
}

// ALines lines of English prose, a few words misspelled, about 60
// characters each, ended by CR LF.
QString Document(int ALines)
{
    static const QStringList sentences = {
        QStringLiteral("The quick brown fox jumps over the lazy dog near the river."),
        QStringLiteral("Live spelling marks every wrong word while the user types."),
        QStringLiteral("A memo keeps its lines and rows up to date after each edit,"),
        QStringLiteral("and this line has a speling mistake in the middle of it."),
        QStringLiteral("Numbers like 42 and 1999 are words to the scanner as well."),
        QStringLiteral("Short line."),
        QStringLiteral("Anothr line with two erors that the checker will find out."),
    };
    QString text;
    text.reserve(ALines * 62);
    for (int i = 0; i < ALines; ++i) {
        text += sentences[i % sentences.size()];
        text += QStringLiteral("\r\n");
    }
    return text;
}

void SendKey(QWidget *AWidget, const QString &AText)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, AText);
    QCoreApplication::sendEvent(AWidget, &press);
}

// The update cycle and the repaint it asked for.
void Settle()
{
    QCoreApplication::processEvents();
}

// The caret in the middle of the document, behind a word, on screen.
int MiddlePosition(const QString &AText)
{
    return int(AText.indexOf(QLatin1Char(' '), AText.size() / 2));
}

// One timed keystroke per iteration: "x" typed at the caret, then taken back
// untimed so that every iteration types into the same text. ACaret is the
// memo's 1-based caret position.
void TypeAndTakeBack(benchmark::State &AState, TXQZMemo &AMemo, int ACaret)
{
    for (auto _ : AState) {
        SendKey(&AMemo, QStringLiteral("x"));
        Settle();
        AState.PauseTiming();
        AMemo.Cut(ACaret, 1);
        Settle();
        AState.ResumeTiming();
    }
}

void TypeAndTakeBack(benchmark::State &AState, QPlainTextEdit &AEdit)
{
    for (auto _ : AState) {
        SendKey(&AEdit, QStringLiteral("x"));
        Settle();
        AState.PauseTiming();
        QTextCursor c = AEdit.textCursor();
        c.deletePreviousChar();
        AEdit.setTextCursor(c);
        Settle();
        AState.ResumeTiming();
    }
}

void BM_Keystroke_Memo(benchmark::State &AState)
{
    const QString text = Document(int(AState.range(0)));
    TXQZMemo memo;
    ShapeMemo(memo);
    memo.SetText(text);
    memo.SetSpellChecker(EnUsChecker());
    memo.show();
    memo.setFocus();
    Settle();
    // Every line laid out, as after the idle layout that follows a load.
    memo.Rows();
    const int caret = MiddlePosition(text) + 1;  // 1-based
    memo.SetCurrentChar(caret);
    Settle();
    TypeAndTakeBack(AState, memo, caret);
    if (memo.Text() != text)
        AState.SkipWithError("the document changed");
    memo.SetSpellChecker(nullptr);
}

void BM_Keystroke_Plain(benchmark::State &AState)
{
    const QString text = Document(int(AState.range(0)));
    QPlainTextEdit edit;
    ShapePlain(edit);
    edit.setPlainText(text);
    edit.show();
    edit.setFocus();
    Settle();
    QTextCursor cursor = edit.textCursor();
    // QPlainTextEdit counts a line break as one character.
    cursor.setPosition(int(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size() / 2));
    cursor.movePosition(QTextCursor::EndOfWord);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    Settle();
    TypeAndTakeBack(AState, edit);
}

// About 10 MB of UTF-8 text in a file.
const QString &BigFile()
{
    static QTemporaryDir dir;
    static const QString name = [] {
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(Document(10 * 1024 * 1024 / 56).toUtf8());
        return path;
    }();
    return name;
}

void BM_Load_Memo(benchmark::State &AState)
{
    TXQZMemo memo;
    ShapeMemo(memo);
    memo.SetSpellChecker(EnUsChecker());
    memo.show();
    Settle();
    for (auto _ : AState) {
        AState.PauseTiming();
        memo.SetText(QString());
        Settle();
        AState.ResumeTiming();
        memo.Lines()->LoadFromFile(BigFile());
        Settle();
        memo.repaint();
    }
    memo.SetSpellChecker(nullptr);
}

void BM_Load_Plain(benchmark::State &AState)
{
    QFile file(BigFile());
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    QPlainTextEdit edit;
    ShapePlain(edit);
    edit.show();
    Settle();
    for (auto _ : AState) {
        AState.PauseTiming();
        edit.clear();
        Settle();
        AState.ResumeTiming();
        edit.setPlainText(text);
        Settle();
        edit.viewport()->repaint();
    }
}

// About ABytes of the prose above with LF line ends, as another program
// would copy it.
QString ClipboardText(qint64 ABytes)
{
    return Document(int(ABytes / 61)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void SendPaste(QWidget *AWidget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(AWidget, &press);
}

// The paste into the memo, timed until the window has answered and painted
// or (AUntilLaidOut) until the idle slices have laid out every line.
void PasteIntoMemo(benchmark::State &AState, bool AUntilLaidOut)
{
    const QString text = ClipboardText(AState.range(0));
    TXQZMemo memo;
    ShapeMemo(memo);
    memo.SetWordWrap(true);
    memo.SetSpellChecker(EnUsChecker());
    memo.show();
    memo.setFocus();
    Settle();
    for (auto _ : AState) {
        AState.PauseTiming();
        memo.SetText(QString());
        QGuiApplication::clipboard()->setText(text);
        Settle();
        AState.ResumeTiming();
        SendPaste(&memo);
        Settle();
        memo.repaint();
        while (AUntilLaidOut && !memo.DisplayText()->LaidOut())
            Settle();
    }
    if (memo.GetLength() < text.size())
        AState.SkipWithError("the text was not pasted");
    memo.SetSpellChecker(nullptr);
}

void BM_Paste_Memo(benchmark::State &AState)
{
    PasteIntoMemo(AState, false);
}

// The window answers between the idle slices; this is the whole work the
// paste causes.
void BM_PasteLaidOut_Memo(benchmark::State &AState)
{
    PasteIntoMemo(AState, true);
}

void BM_Paste_Plain(benchmark::State &AState)
{
    const QString text = ClipboardText(AState.range(0));
    QPlainTextEdit edit;
    ShapePlain(edit);
    edit.show();
    edit.setFocus();
    Settle();
    for (auto _ : AState) {
        AState.PauseTiming();
        edit.clear();
        QGuiApplication::clipboard()->setText(text);
        Settle();
        AState.ResumeTiming();
        SendPaste(&edit);
        Settle();
        edit.viewport()->repaint();
    }
    if (edit.document()->characterCount() < text.size())
        AState.SkipWithError("the text was not pasted");
}

// LongLine/Wrap: one line of 1 MB shown and painted, word wrap off (0) or
// on (1).
QString LongLine()
{
    QString line = Document(1024 * 1024 / 62);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return line;
}

void BM_LongLine_Memo(benchmark::State &AState)
{
    const QString line = LongLine();
    TXQZMemo memo;
    ShapeMemo(memo);
    memo.SetWordWrap(AState.range(0) != 0);
    memo.show();
    Settle();
    for (auto _ : AState) {
        AState.PauseTiming();
        memo.SetText(QString());
        Settle();
        AState.ResumeTiming();
        memo.SetText(line);
        Settle();
        memo.repaint();
    }
}

void BM_LongLine_Plain(benchmark::State &AState)
{
    const QString line = LongLine();
    QPlainTextEdit edit;
    ShapePlain(edit);
    edit.setLineWrapMode(AState.range(0) != 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit.show();
    Settle();
    for (auto _ : AState) {
        AState.PauseTiming();
        edit.clear();
        Settle();
        AState.ResumeTiming();
        edit.setPlainText(line);
        Settle();
        edit.viewport()->repaint();
    }
}

// LongLineKeystroke/Wrap: one key typed into the 1 MB line, on screen near
// its start, then the update cycle and repaint; word wrap off (0) or on (1).
// The typed character is taken out again outside the timing.
void BM_LongLineKeystroke_Memo(benchmark::State &AState)
{
    const QString line = LongLine();
    TXQZMemo memo;
    ShapeMemo(memo);
    memo.SetWordWrap(AState.range(0) != 0);
    memo.SetText(line);
    memo.show();
    memo.setFocus();
    Settle();
    memo.Rows();
    const int caret = int(line.indexOf(QLatin1Char(' '), 300)) + 1;
    memo.SetCurrentChar(caret);
    Settle();
    TypeAndTakeBack(AState, memo, caret);
    if (memo.Text() != line)
        AState.SkipWithError("the line changed");
}

void BM_LongLineKeystroke_Plain(benchmark::State &AState)
{
    const QString line = LongLine();
    QPlainTextEdit edit;
    ShapePlain(edit);
    edit.setLineWrapMode(AState.range(0) != 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit.setPlainText(line);
    edit.show();
    edit.setFocus();
    Settle();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(int(line.indexOf(QLatin1Char(' '), 300)));
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    Settle();
    TypeAndTakeBack(AState, edit);
}

} // namespace

BENCHMARK(BM_LongLine_Memo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LongLine_Plain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LongLineKeystroke_Memo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LongLineKeystroke_Plain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_Keystroke_Memo)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_Plain)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_Memo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paste_Memo)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PasteLaidOut_Memo)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Paste_Plain)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// `bench_memo --plain-window FILE`: a bare QPlainTextEdit window of memo-edit's
// size and font showing FILE, the reference of the whole-program comparison
// (bench/memo_vs_plaintextedit.sh).
int RunPlainWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(BenchFont());
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("bench_memo: cannot open %s", argv[2]);
        return 1;
    }
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("plain-window"));
    edit.setPlainText(QString::fromLocal8Bit(file.readAll()));
    edit.resize(640, 420);
    edit.show();
    return QApplication::exec();
}

// A figure of /proc/self/status in kB: VmHWM (the peak resident memory so
// far) or VmRSS (the resident memory now).
long StatusKilobytes(const char *AName)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(AName) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// `bench_memo --peak-memory memo|plain FILE`: FILE loaded into a memo (word
// wrap on, as memo-edit shows it, no spelling) or a bare QPlainTextEdit of
// memo-edit's size and font, shown and painted; prints the peak memory
// after the first paint and, for the memo, once its idle layout of every
// line is done, and the resident memory at each point
// (bench/memo_memory.sh compares them).
int RunPeakMemory(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(BenchFont());
    const bool memoKind = std::strcmp(argv[2], "memo") == 0;
    const QString fileName = QString::fromLocal8Bit(argv[3]);
    std::unique_ptr<TXQZMemo> memo;
    std::unique_ptr<QPlainTextEdit> plain;
    QWidget *widget = nullptr;
    if (memoKind) {
        memo = std::make_unique<TXQZMemo>();
        memo->SetScrollBars(skVertical);
        memo->SetWordWrap(true);
        memo->Lines()->LoadFromFile(fileName);
        widget = memo.get();
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("bench_memo: cannot open %s", argv[3]);
            return 1;
        }
        plain = std::make_unique<QPlainTextEdit>();
        plain->setPlainText(QString::fromUtf8(file.readAll()));
        widget = plain.get();
    }
    widget->resize(640, 420);
    widget->show();
    Settle();
    widget->repaint();
    std::printf("first paint: %ld kB peak, %ld kB resident\n", StatusKilobytes("VmHWM"), StatusKilobytes("VmRSS"));
    if (memo) {
        memo->Rows();
        Settle();
        std::printf("layout done: %ld kB peak, %ld kB resident\n", StatusKilobytes("VmHWM"),
                    StatusKilobytes("VmRSS"));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--plain-window") == 0)
        return RunPlainWindow(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--peak-memory") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return RunPeakMemory(argc, argv);
    }
    return RunWidgetBenchmarks(argc, argv, BenchFont());
}
