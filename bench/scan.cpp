// Word scanning and error caching of the spell link on a large real English
// text (the licence texts of the system), one fragment per line, with a
// checker that accepts every word: the cost of scanning that every keystroke
// and repaint pays before the spelling engine is asked anything.

#include "spell/XQZSpellBase.h"
#include "spell/XQZWordScanner.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// All licence files concatenated, split into lines.
QStringList LoadLines()
{
    QStringList lines;
    const QDir dir(QStringLiteral("/usr/share/common-licenses"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        lines += QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
    return lines;
}

class BenchHost : public TXQZSpellHost
{
public:
    explicit BenchHost(QStringList ALines) : FLines(std::move(ALines))
    {
        int pos = 1;
        for (const QString &line : FLines) {
            FStarts.push_back(pos);
            pos += int(line.size()) + 2;
        }
    }

    qint64 CodeUnits() const
    {
        qint64 n = 0;
        for (const QString &line : FLines)
            n += line.size();
        return n;
    }
    int Count() const { return int(FLines.size()); }

    void Changed(TXQZSpellChange) override {}
    bool GetFragment(const int *APrev, int &AFragmentId) override
    {
        const int next = APrev ? *APrev + 1 : 0;
        if (next >= FLines.size())
            return false;
        AFragmentId = next;
        return true;
    }
    void GetCaret(int &AFragmentId, int &ACaret) override
    {
        AFragmentId = 0;
        ACaret = 1;
    }
    void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override
    {
        const QString &line = FLines[AFragmentId];
        AText = line.constData();
        ALength = int(line.size());
        APosOffset = FStarts[std::size_t(AFragmentId)];
    }
    void ReplaceText(int, int, int, const QString &) override {}
    void GetLayout(int, int, TXQZAreaAdder *AErrors) override
    {
        int start = 0;
        int count = 0;
        while (AErrors->Next(start, count))
            AErrors->AddArea(start, start + count);
    }
    void SelectError(int, int, int) override {}

private:
    QStringList FLines;
    std::vector<int> FStarts;
};

class AcceptingChecker : public TXQZSpellBase
{
public:
    qint64 Words = 0;
    bool LinksActive() override { return true; }
    QString GetWordSeparators() override
    {
        return TXQZWordScanner::DefaultSeparators();
    }
    bool DoSpell(const QChar *) override
    {
        ++Words;
        return true;
    }
    void DoDraw(QPainter *, int, int, const TRect *, TXQZSpellAreas *) override {}
    void DoSuggest(const QChar *, QStringList &) override {}
};

struct Setup
{
    AcceptingChecker Checker;
    BenchHost *Host;
    std::unique_ptr<TXQZSpellLink> Link;

    Setup() : Host(new BenchHost(LoadLines())), Link(new TXQZSpellLink(nullptr, Host))
    {
        Link->SetSpellChecker(&Checker);
    }
};

// Navigation over the whole text: every fragment is scanned and cached (as
// the no-errors marker), replacing the oldest of the 100 cached fragments.
void BM_ScanNavigateAll(benchmark::State &state)
{
    Setup s;
    if (s.Host->Count() < 1000) {
        state.SkipWithError("licence texts not found");
        return;
    }
    for (auto _ : state) {
        s.Link->Invalidate(liErrors);
        benchmark::DoNotOptimize(s.Link->MoveToNextError(true));
    }
    state.SetItemsProcessed(state.iterations() * s.Host->CodeUnits());
    state.counters["lines"] = s.Host->Count();
    state.counters["words"] = double(s.Checker.Words) / double(state.iterations());
}
BENCHMARK(BM_ScanNavigateAll)->Unit(benchmark::kMillisecond);

// The painting path: every line drawn once after a text change, so each
// fragment is scanned and cached and its (empty) errors looked up.
void BM_ScanPaintAll(benchmark::State &state)
{
    Setup s;
    if (s.Host->Count() < 1000) {
        state.SkipWithError("licence texts not found");
        return;
    }
    const int lines = s.Host->Count();
    for (auto _ : state) {
        s.Link->Invalidate(liErrors);
        for (int f = 0; f < lines; ++f)
            s.Link->DrawErrors(nullptr, f, 0, 0, 0, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * s.Host->CodeUnits());
}
BENCHMARK(BM_ScanPaintAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
