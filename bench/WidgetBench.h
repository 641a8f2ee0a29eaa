#pragma once
// What the widget benchmarks share: one checker with the real en_US
// dictionary for all their cases, and a main that runs them on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <optional>

inline TXQZSpellChecker *EnUsChecker()
{
    static TXQZSpellChecker *checker = [] {
        auto *c = new TXQZSpellChecker;
        TXQZDictFile *file = c->Files()->Add();
        file->SetFileName(QStringLiteral(XQZ_BIN_DIR "/dictionaries/en_US.oxt"));
        file->SetActive(true);
        c->OpenAll(false, TXQZDictKinds{dkSpell});
        return c;
    }();
    return checker;
}

// The keystroke of the QLineEdit figures: "x" typed and taken back in turn
// at the cursor, each with the events it causes and the repaint after it.
inline void TypeAndEraseEachIteration(QLineEdit &AEdit, benchmark::State &AState)
{
    bool insert = true;
    for (auto _ : AState) {
        if (insert)
            AEdit.insert(QStringLiteral("x"));
        else
            AEdit.backspace();
        insert = !insert;
        QCoreApplication::processEvents();
        AEdit.repaint();
    }
}

// AFont, when given, becomes the application font.
inline int RunWidgetBenchmarks(int argc, char **argv, const std::optional<QFont> &AFont = std::nullopt)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (AFont)
        QApplication::setFont(*AFont);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
