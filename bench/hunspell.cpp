// The Hunspell bridge against libhunspell used directly:
//  - checking every word of the system's licence texts with en_US through the
//    binding (QString in, UTF-16 across the bridge, converted to the
//    dictionary's UTF-8) against Hunspell::spell on the same words already in
//    UTF-8;
//  - creating the en_US engine from data in memory through the bridge against
//    libhunspell loading the same files from disk.
// Goal for both: the bridge within 10% of the reference (ratio <= 1.10).
// Compare the pairs run in the same invocation.

#include "spell/XQZHunspell.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <memory>
#include <string>
#include <vector>

namespace {

const char *const AffPath = "/usr/share/hunspell/en_US.aff";
const char *const DicPath = "/usr/share/hunspell/en_US.dic";

QByteArray ReadAll(const char *APath)
{
    QFile f(QString::fromLatin1(APath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every word (run of letters) of the licence texts, in text order.
const QStringList &Words()
{
    static const QStringList words = [] {
        QStringList result;
        const QDir dir(QStringLiteral("/usr/share/common-licenses"));
        const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                result += QString::fromUtf8(f.readAll()).split(nonLetters, Qt::SkipEmptyParts);
        }
        return result;
    }();
    return words;
}

void BM_SpellThroughBinding(benchmark::State &state)
{
    if (!TXQZNHunspell::IsSupported()) {
        state.SkipWithError("libhunspell-bridge.so not found");
        return;
    }
    TXQZNHunspell *binding = TXQZNHunspell::Get();
    void *handle = binding->HunspellInit(ReadAll(AffPath), ReadAll(DicPath));
    if (!handle) {
        state.SkipWithError("en_US not loaded");
        return;
    }
    const QStringList &words = Words();
    std::int64_t correct = 0;
    for (auto _ : state)
        for (const QString &word : words)
            correct += binding->HunspellSpell(handle, word);
    binding->HunspellFree(handle);
    state.SetItemsProcessed(state.iterations() * words.size());
    state.counters["correct"] = double(correct) / double(state.iterations());
}
BENCHMARK(BM_SpellThroughBinding)->Unit(benchmark::kMillisecond);

void BM_SpellLibhunspell(benchmark::State &state)
{
    Hunspell engine(AffPath, DicPath);
    std::vector<std::string> words;
    for (const QString &word : Words())
        words.push_back(word.toStdString());
    std::int64_t correct = 0;
    for (auto _ : state)
        for (const std::string &word : words)
            correct += engine.spell(word);
    state.SetItemsProcessed(state.iterations() * std::int64_t(words.size()));
    state.counters["correct"] = double(correct) / double(state.iterations());
}
BENCHMARK(BM_SpellLibhunspell)->Unit(benchmark::kMillisecond);

void BM_InitFromMemoryThroughBinding(benchmark::State &state)
{
    if (!TXQZNHunspell::IsSupported()) {
        state.SkipWithError("libhunspell-bridge.so not found");
        return;
    }
    TXQZNHunspell *binding = TXQZNHunspell::Get();
    const QByteArray affix = ReadAll(AffPath), dict = ReadAll(DicPath);
    for (auto _ : state) {
        void *handle = binding->HunspellInit(affix, dict);
        benchmark::DoNotOptimize(handle);
        state.PauseTiming();
        binding->HunspellFree(handle);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitFromMemoryThroughBinding)->Unit(benchmark::kMillisecond);

void BM_InitLibhunspellFromDisk(benchmark::State &state)
{
    for (auto _ : state) {
        auto engine = std::make_unique<Hunspell>(AffPath, DicPath);
        benchmark::DoNotOptimize(engine.get());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitLibhunspellFromDisk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
