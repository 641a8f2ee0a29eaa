// Fuzz target: word scanning and the fragment error cache of a spell link.
//
// The input describes fragment texts (arbitrary UTF-16 code units, NULs and
// surrogates included), the separator strings of the settings and of the
// checker, the checker's rule for wrong words, and a sequence of operations a
// control performs on its link: painting rows, moving the caret, editing,
// navigating, changing separators or the checker, forgetting errors. After
// every operation the cache is checked against its invariants and every
// cached list against an independent scan of the current text.

#include "FuzzCheck.h"

#include "tests/spell/FakeSpellParties.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace fakes;

namespace {

constexpr int MAX_LINES = 130;   // beyond the cache's 100 slotCount: the ring wraps
constexpr int MAX_LINE_UNITS = 64;
constexpr int MAX_OPS = 80;

QString ConsumeUtf16(FuzzedDataProvider &AData, int AMaxUnits)
{
    const int units = AData.ConsumeIntegralInRange<int>(0, AMaxUnits);
    QString s;
    for (int i = 0; i < units && AData.remaining_bytes() >= 2; ++i) {
        // Mostly letters and common separators, sometimes any code unit.
        const uint8_t kind = AData.ConsumeIntegral<uint8_t>();
        char16_t c;
        if (kind < 0x60)
            c = char16_t('a' + kind % 6);
        else if (kind < 0x80)
            c = u" .,'-\t\0"[kind % 7];
        else
            c = AData.ConsumeIntegral<uint16_t>();
        s.append(QChar(c));
    }
    return s;
}

// A checker that calls a word wrong by a salted hash of its code units (up
// to the NUL that ends it), so that about a third of all words are wrong.
class RuleChecker : public FakeChecker
{
public:
    uint32_t Salt = 0;

    static bool IsWrong(const QString &AWord, uint32_t ASalt)
    {
        uint32_t h = 2166136261u ^ ASalt;
        for (QChar c : AWord) {
            if (c.unicode() == 0)
                break;
            h = (h ^ c.unicode()) * 16777619u;
        }
        return h % 3 == 0;
    }

    bool DoSpell(const QChar *AWord) override
    {
        ++SpellCalls;
        if (AcceptAll)
            return true;
        const QString word(AWord);
        if (!ThrowOnWord.isEmpty() && word == ThrowOnWord)
            throw std::runtime_error("checker failure");
        return !IsWrong(word, Salt);
    }
};

struct ModelError
{
    int Start, Count;
    bool operator==(const ModelError &O) const { return Start == O.Start && Count == O.Count; }
};

// The errors of a fragment, found by a scanner of its own over the current
// text (the link's cache must agree with it after every operation).
std::vector<ModelError> ModelScan(const QString &AText, int AOffset, const QString &ASeps,
                                  const RuleChecker &AChecker)
{
    const TXQZWordScanner scanner(ASeps);
    std::vector<ModelError> errors;
    scanner.ForEachError(
        AText.constData(), int(AText.size()),
        [&](const QChar *AWord, int ACount) {
            return AChecker.AcceptAll || !RuleChecker::IsWrong(QString(AWord, ACount), AChecker.Salt);
        },
        [&](int AStart, int ACount) { errors.push_back({AOffset + AStart, ACount}); });
    return errors;
}

struct Scenario
{
    RuleChecker Checker;
    FakeHost *Host = nullptr;
    std::unique_ptr<TXQZSpellLink> Link;

    QString EffectiveSeparators() const
    {
        const QString own = Link->SpellObject()->WordSeparators();
        if (!own.isEmpty())
            return own;
        return Link->SpellChecker() ? Checker.Separators : QString();
    }
};

void CheckCache(Scenario &S)
{
    const TLinkData &data = *S.Link->Data();
    std::set<const void *> seen;
    std::set<int> fragments;
    std::set<const TSpellError *> cachedErrors;

    const int slotCount = data.SlotCount();
    FUZZ_CHECK(slotCount == 0 || slotCount == 4 || slotCount == 8 || slotCount == 16 || slotCount == 32 || slotCount == 64 ||
                   slotCount == 100,
               "slot count %d", slotCount);
    FUZZ_CHECK(data.NextFrag() >= 0 && data.NextFrag() <= slotCount, "next slot %d of %d", data.NextFrag(),
               slotCount);

    const QString seps = S.EffectiveSeparators();
    for (int i = 0; i < slotCount; ++i) {
        const TSpellError *list = data.Slot(i);
        if (!list)
            continue;
        const int fragment = list->FragmentId;
        FUZZ_CHECK(fragments.insert(fragment).second, "fragment %d cached twice", fragment);
        std::vector<ModelError> cached;
        if (list->Count == 0) {
            FUZZ_CHECK(list->Start == 0 && list->Next == nullptr && list->Areas == nullptr,
                       "malformed no-errors marker of fragment %d", fragment);
        }
        int previousEnd = INT32_MIN;
        for (const TSpellError *e = list; e; e = e->Next) {
            FUZZ_CHECK(seen.insert(e).second, "error record in two places (fragment %d)", fragment);
            cachedErrors.insert(e);
            FUZZ_CHECK(e->FragmentId == fragment, "record of fragment %d in the list of %d",
                       e->FragmentId, fragment);
            if (list->Count != 0) {
                FUZZ_CHECK(e->Count >= 1, "empty error in fragment %d", fragment);
                FUZZ_CHECK(e->Start >= previousEnd, "errors of fragment %d not ascending", fragment);
                previousEnd = e->Start + e->Count;
                cached.push_back({e->Start, e->Count});
            }
            for (const TSpellArea *a = e->Areas; a; a = a->Next) {
                FUZZ_CHECK(seen.insert(a).second, "area record in two places");
                FUZZ_CHECK(a->X1 <= a->X2, "area %d..%d reversed", a->X1, a->X2);
            }
        }
        // The cached list must be what scanning the current text gives.
        if (fragment >= 0 && fragment < S.Host->Lines.size()) {
            const std::vector<ModelError> expected =
                S.Link->SpellChecker() ? ModelScan(S.Host->Lines[fragment], S.Host->LineStart(fragment),
                                                   seps, S.Checker)
                                       : std::vector<ModelError>();
            FUZZ_CHECK(cached == expected, "fragment %d: %zu errors cached, %zu expected", fragment,
                       cached.size(), expected.size());
        }
    }
    int freeErrors = 0;
    for (const TSpellError *e = data.FreeErrors(); e; e = e->Next) {
        FUZZ_CHECK(seen.insert(e).second, "free error record also cached or freed twice");
        FUZZ_CHECK(e->Areas == nullptr, "free error record still holds areas");
        ++freeErrors;
    }
    FUZZ_CHECK(freeErrors == data.FreeErrorCount(), "free error count");
    for (const TSpellArea *a = data.FreeAreas(); a; a = a->Next)
        FUZZ_CHECK(seen.insert(a).second, "free area record also cached or freed twice");

    const TSpellError *caret = data.CaretErrorField();
    FUZZ_CHECK(caret == PTR_NEED_INIT || caret == nullptr || cachedErrors.count(caret),
               "caret error points outside the cached lists");
}

void FireCaretTimer(TXQZSpellLink &ALink)
{
    QTimer *timer = ALink.CaretTimerObject();
    if (!timer || !timer->isActive())
        return;
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QCoreApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    FuzzedDataProvider data(AData, ASize);
    Scenario s;
    s.Checker.Salt = data.ConsumeIntegral<uint32_t>();
    s.Checker.Separators = ConsumeUtf16(data, 8);
    const int base = data.ConsumeBool() ? 1 : 0;
    const int lineCount = data.ConsumeIntegralInRange<int>(1, MAX_LINES);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines.append(ConsumeUtf16(data, MAX_LINE_UNITS));
    s.Host = new FakeHost(lines, base);
    s.Host->CharsPerRow = data.ConsumeIntegralInRange<int>(1, 40);
    // Sometimes the host fails to give one fragment's text, or the checker
    // fails on one word: the exception must leave the cache intact.
    s.Host->ThrowOnText = data.ConsumeBool() ? data.ConsumeIntegralInRange<int>(-2, lineCount) : -100;
    if (data.ConsumeBool())
        s.Checker.ThrowOnWord = ConsumeUtf16(data, 3);
    s.Link.reset(new TXQZSpellLink(nullptr, s.Host));
    if (data.ConsumeBool())
        s.Link->SpellObject()->SetWordSeps(ConsumeUtf16(data, 8));
    s.Link->SetSpellChecker(&s.Checker);
    CheckCache(s);

    auto anyFragment = [&] { return data.ConsumeIntegralInRange<int>(-2, int(s.Host->Lines.size())); };
    auto line = [&] { return data.ConsumeIntegralInRange<int>(0, int(s.Host->Lines.size()) - 1); };

    const int ops = data.ConsumeIntegralInRange<int>(0, MAX_OPS);
    for (int op = 0; op < ops && data.remaining_bytes() > 0; ++op) {
        try {
            switch (data.ConsumeIntegralInRange<int>(0, 15)) {
            case 0:
                s.Link->Data()->GetErrors(anyFragment());
                break;
            case 1:
            case 2: {
                // Painting one row of a line.
                const int l = line();
                const int rows = int(s.Host->Lines[l].size()) / s.Host->CharsPerRow + 1;
                TRect clip{0, 0, 1000, 20};
                s.Link->DrawErrors(nullptr, l, data.ConsumeIntegralInRange<int>(0, rows), 0, 0,
                                   data.ConsumeBool() ? &clip : nullptr);
                break;
            }
            case 3:
                s.Link->Invalidate(liErrors);
                break;
            case 4:
                s.Link->Invalidate(liAreas);
                break;
            case 5: {
                const int l = data.ConsumeIntegralInRange<int>(-1, int(s.Host->Lines.size()) - 1);
                const int col = l < 0 ? 0 : data.ConsumeIntegralInRange<int>(0, int(s.Host->Lines[l].size()));
                s.Host->SetCaret(l, col);
                bool redraw = false;
                s.Link->InvalidateCaret(data.ConsumeBool(), redraw);
                break;
            }
            case 6: {
                // A user edit: replace a range of a line.
                const int l = line();
                const int size = int(s.Host->Lines[l].size());
                const int col = data.ConsumeIntegralInRange<int>(0, size);
                const int count = data.ConsumeIntegralInRange<int>(0, size - col);
                s.Host->Edit(l, col, count, ConsumeUtf16(data, 6));
                break;
            }
            case 7:
                s.Link->MoveToNextError(data.ConsumeBool());
                break;
            case 8:
                s.Link->SpellObject()->SetWordSeps(ConsumeUtf16(data, 8));
                break;
            case 9:
                s.Checker.Separators = ConsumeUtf16(data, 8);
                s.Checker.Changed();
                break;
            case 10:
                s.Checker.AcceptAll = !s.Checker.AcceptAll;
                s.Checker.Changed();
                break;
            case 11:
                s.Checker.Active = !s.Checker.Active;
                s.Checker.Changed();
                break;
            case 12: {
                QStringList suggestions;
                QString word;
                s.Link->Suggest(suggestions);
                if (s.Link->GetCaretError(word)) {
                    int fragment = 0, start = 0, count = 0;
                    FUZZ_CHECK(s.Link->GetCaretError(fragment, start, count), "caret error vanished");
                    FUZZ_CHECK(word.size() == count, "caret error text of %lld units for a count of %d",
                               (long long)word.size(), count);
                }
                break;
            }
            case 13:
                // Replace the word under the caret, as a suggestion does.
                s.Link->SetCaretError(ConsumeUtf16(data, 6));
                break;
            case 14:
                FireCaretTimer(*s.Link);
                break;
            case 15:
                s.Link->SetSpellChecker(data.ConsumeBool() ? &s.Checker : nullptr);
                break;
            }
        } catch (const std::runtime_error &) {
            // The host's or the checker's failure reached the caller.
        }
        CheckCache(s);
    }
    s.Link.reset();
    return 0;
}
