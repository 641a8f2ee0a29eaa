// Switching a dictionary on from its package against loading the same
// dictionary from disk with libhunspell directly: the price of reading the
// package (stream, ZIP archive, three XML documents, inflating the data) and
// of handing the data to the engine through the bridge.
//
// The ratio to watch: BM_OpenPackageAndSwitchOnSpelling / BM_HunspellFromDisk.

#include "spell/XQZHunspell.h"
#include "spell/XQZSpellChecker.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

namespace {

const char *const PackagePath = XQZ_BIN_DIR "/dictionaries/en_US.oxt";
const char *const AffixPath = "/usr/share/hunspell/en_US.aff";
const char *const DictPath = "/usr/share/hunspell/en_US.dic";

void BM_OpenPackageAndSwitchOnSpelling(benchmark::State &state)
{
    if (!QFile::exists(QLatin1String(PackagePath)) || !TXQZNHunspell::IsSupported()) {
        state.SkipWithError("package or Hunspell bridge missing");
        return;
    }
    for (auto _ : state) {
        TXQZSpellChecker checker;
        TXQZDictFile *file = checker.Files()->Add();
        file->SetFileName(QLatin1String(PackagePath));
        file->Open();
        TXQZDictionary *dict = checker.Dicts()->Find(file->FileId(), QStringLiteral("HunSpellDic_en_US"));
        dict->Open();
        if (!dict->RealActive())
            state.SkipWithError("the engine refused the dictionary");
        benchmark::DoNotOptimize(dict->Handle());
        // The checker closes the file and frees the handle as it goes.
    }
}
BENCHMARK(BM_OpenPackageAndSwitchOnSpelling)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HunspellFromDisk(benchmark::State &state)
{
    for (auto _ : state) {
        Hunspell engine(AffixPath, DictPath);
        benchmark::DoNotOptimize(engine.spell(std::string("benchmark")));
    }
}
BENCHMARK(BM_HunspellFromDisk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts on their own: reading the package without switching anything on.
void BM_OpenPackageOnly(benchmark::State &state)
{
    for (auto _ : state) {
        TXQZSpellChecker checker;
        TXQZDictFile *file = checker.Files()->Add();
        file->SetFileName(QLatin1String(PackagePath));
        file->Open();
        benchmark::DoNotOptimize(checker.Dicts()->All().size());
    }
}
BENCHMARK(BM_OpenPackageOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the checker is a QObject component
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
