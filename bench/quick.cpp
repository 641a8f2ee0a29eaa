// Typing and loading in a Qt Quick TextArea spelled by the module's
// highlighter, against the bare TextArea in the same run.
//
// Keystroke/Bare, Keystroke/Spelled: one key event typing a character in
// the middle of a 10,000-line document (the caret on screen, in a scroll
// view), then the frame that shows it (polish, sync and render by the scene
// graph's software renderer). The character is taken out again outside the
// timing, so every iteration types into the same document. Spelled has a
// SpellHighlighter with the real en_US dictionary.
//
// FirstDisplay/Bare, FirstDisplay/Spelled: about 1 MB of text given to the
// TextArea and its first frame.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "quick/XQZQuickSpellChecker.h"
#include "quick/XQZQuickSpellHighlighter.h"
#include "quick/XQZQuickSpelling.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// ALines lines of English prose, a few words misspelled, about 60
// characters each.
QString Document(int ALines)
{
    static const QStringList sentences = {
        QStringLiteral("The quick brown fox jumps over the lazy dog near the river."),
        QStringLiteral("Live spelling marks every wrong word while the user types."),
        QStringLiteral("A text area keeps its lines up to date after each edit,"),
        QStringLiteral("and this line has a speling mistake in the middle of it."),
        QStringLiteral("Numbers like 42 and 1999 are words to the scanner as well."),
        QStringLiteral("Short line."),
        QStringLiteral("Anothr line with two erors that the checker will find out."),
    };
    QStringList lines;
    for (int i = 0; i < ALines; ++i)
        lines << sentences[i % sentences.size()];
    return lines.join(QLatin1Char('\n'));
}

TXQZQuickSpellChecker *Checker()
{
    static QTemporaryDir dir;
    static TXQZQuickSpellChecker *checker = [] {
        auto *c = new TXQZQuickSpellChecker(QCoreApplication::instance());
        c->SetPersonalFile(dir.filePath(QStringLiteral("personal.dic")));
        c->openPackage(QStringLiteral(XQZ_BIN_DIR "/dictionaries/en_US.oxt"));
        return c;
    }();
    return checker;
}

// A window with a TextArea in a scroll view, spelled or not.
class TScene
{
public:
    explicit TScene(bool ASpelled)
    {
        FEngine.addImportPath(QStringLiteral(XQZ_BIN_DIR));
        FEngine.rootContext()->setContextProperty(QStringLiteral("benchChecker"), Checker());
        QQmlComponent component(&FEngine);
        component.setData(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import XQZSpell
Window {
    width: 600; height: 400; visible: true
    ScrollView {
        anchors.fill: parent
        TextArea {
            objectName: "editor"; wrapMode: TextEdit.Wrap
            font.family: "DejaVu Sans"; font.pixelSize: 13
            %1
        }
    }
}
)")
                              .arg(ASpelled ? QStringLiteral("SpellHighlighter { checker: benchChecker }") : QString())
                              .toUtf8(),
                          QUrl(QStringLiteral("file:///bench.qml")));
        FWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!FWindow)
            qFatal("%s", qPrintable(component.errorString()));
        FEditor = FWindow->findChild<QQuickItem *>(QStringLiteral("editor"));
        Frame();
    }

    QQuickItem *Editor() const { return FEditor; }

    // False when a spelled scene shows no marks: then nothing was measured.
    bool MarksShown(bool ASpelled) const
    {
        auto *highlighter = FWindow->findChild<TXQZQuickSpellHighlighter *>();
        return !ASpelled || (highlighter && !highlighter->marks().isEmpty());
    }

    // The waiting work and one frame.
    void Frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(FWindow->grabWindow());
    }

    void Key(int AKey, const QString &AText)
    {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
        QCoreApplication::sendEvent(FWindow.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
        QCoreApplication::sendEvent(FWindow.get(), &release);
    }

private:
    QQmlEngine FEngine;
    std::unique_ptr<QQuickWindow> FWindow;
    QQuickItem *FEditor = nullptr;
};

void BM_Keystroke(benchmark::State &AState, bool ASpelled)
{
    const QString text = Document(10000);
    TScene scene(ASpelled);
    scene.Editor()->setProperty("text", text);
    scene.Editor()->forceActiveFocus();
    // The caret behind a word in the middle, scrolled into view.
    scene.Editor()->setProperty("cursorPosition", int(text.indexOf(QLatin1Char(' '), text.size() / 2)));
    scene.Frame();
    scene.Frame();
    for (auto _ : AState) {
        scene.Key(Qt::Key_X, QStringLiteral("x"));
        scene.Frame();
        AState.PauseTiming();
        scene.Key(Qt::Key_Backspace, QString());
        scene.Frame();
        AState.ResumeTiming();
    }
    if (scene.Editor()->property("text").toString() != text)
        AState.SkipWithError("the document changed");
    if (!scene.MarksShown(ASpelled))
        AState.SkipWithError("no marks shown");
}

void BM_FirstDisplay(benchmark::State &AState, bool ASpelled)
{
    const QString text = Document(1024 * 1024 / 56);
    TScene scene(ASpelled);
    for (auto _ : AState) {
        AState.PauseTiming();
        scene.Editor()->setProperty("text", QString());
        scene.Frame();
        AState.ResumeTiming();
        scene.Editor()->setProperty("text", text);
        scene.Frame();
    }
    if (!scene.MarksShown(ASpelled))
        AState.SkipWithError("no marks shown");
}

} // namespace

BENCHMARK_CAPTURE(BM_Keystroke, Bare, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Keystroke, Spelled, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstDisplay, Bare, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(BM_FirstDisplay, Spelled, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
