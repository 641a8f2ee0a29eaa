// Reading a dictionary's data out of its package against reading the same
// file from disk: the price of keeping dictionaries inside .oxt archives.

#include <QFile>
#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

// The package path is built from the build-time XQZ_BIN_DIR macro, while the disk path is a fixed
// system location, so the disk benchmark reads whatever dictionary is installed there.
const char *const PackagePath = XQZ_BIN_DIR "/dictionaries/en_US.oxt";
const char *const DiskPath = "/usr/share/hunspell/en_US.dic";

void BM_ReadDicFromPackage(benchmark::State &state)
{
    int error = 0;
    // The archive is opened once, outside the timed loop, so each iteration measures only the
    // entry lookup, its decompression and the copy, not the opening of the archive.
    zip_t *zip = zip_open(PackagePath, ZIP_RDONLY, &error);
    if (!zip) {
        state.SkipWithError("package missing");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        zip_stat_t st;
        // ZIP_FL_NOCASE makes the lookup ignore case, so the lowercase name finds the entry
        // whatever case it has in the archive.
        zip_stat(zip, "en_us.dic", ZIP_FL_NOCASE, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen(zip, "en_us.dic", ZIP_FL_NOCASE);
        bytes += zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        benchmark::DoNotOptimize(data.data());
    }
    zip_discard(zip);
    // The bytes summed over every iteration give the reported throughput.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadDicFromPackage)->Unit(benchmark::kMillisecond);

void BM_ReadDicFromDisk(benchmark::State &state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // The file is opened anew in each iteration, so the cost of opening it is part of the
        // figure, just as the entry is reopened in the package benchmark.
        QFile f(QString::fromLatin1(DiskPath));
        f.open(QIODevice::ReadOnly);
        const QByteArray data = f.readAll();
        bytes += data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadDicFromDisk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
