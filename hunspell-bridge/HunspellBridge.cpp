// libhunspell-bridge.so: the C entry points of HunspellBridge.h over
// libhunspell and libhyphen. Only those symbols are exported; the library is
// built with hidden visibility.

#include "HunspellBridge.h"

#include "BridgeCodec.h"
#include "HyphenPatterns.h"

#include <hunspell/hunspell.hxx>
#include <hyphen.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using hunspell_bridge::TCodec;

// libhunspell keeps one process-wide Unicode case table, counted by these two
// functions (exported by libhunspell 1.7, declared in its csutil.hxx, which is
// not installed). Every engine for a UTF-8 dictionary takes two references
// and gives back two, but an engine for an 8-bit dictionary gives back one it
// never took. Closing 8-bit dictionaries would thus free the table under open
// UTF-8 ones, which then stop recognising capitalised words ("Hello"). The
// bridge keeps one reference of its own for as long as it is loaded, and pays
// back the extra release before each 8-bit engine is destroyed.
int initialize_utf_tbl();
void free_utf_tbl();

namespace {

struct TCaseTableReference
{
    TCaseTableReference() { initialize_utf_tbl(); }
    ~TCaseTableReference() { free_utf_tbl(); }
} GCaseTableReference;

void DestroyEngine(Hunspell *AEngine)
{
    if (!AEngine)
        return;
    if (AEngine->get_dict_encoding() != "UTF-8")
        initialize_utf_tbl(); // given back by the engine's destructor
    delete AEngine;
}

struct TEngineDeleter
{
    void operator()(Hunspell *AEngine) const { DestroyEngine(AEngine); }
};

// ---------------------------------------------------------------------------
// In-memory files

// An anonymous in-memory file (memfd) that libhunspell opens by the path
// /proc/self/fd/N. Nothing reaches a file system.
class TMemFile
{
public:
    TMemFile() = default;
    TMemFile(const TMemFile &) = delete;
    TMemFile &operator=(const TMemFile &) = delete;
    ~TMemFile()
    {
        if (FFd >= 0)
            close(FFd);
    }

    // Creates the file holding the concatenation of the given pieces.
    bool Create(const char *AName, std::initializer_list<std::pair<const char *, size_t>> APieces)
    {
        FFd = memfd_create(AName, MFD_CLOEXEC);
        if (FFd < 0)
            return false;
        for (const auto &piece : APieces)
            if (!WriteAll(piece.first, piece.second))
                return false;
        FPath = "/proc/self/fd/" + std::to_string(FFd);
        // libhunspell opens the file by that path: without /proc it would
        // quietly load nothing.
        return access(FPath.c_str(), R_OK) == 0;
    }
    const char *Path() const { return FPath.c_str(); }

private:
    bool WriteAll(const char *AData, size_t ALength)
    {
        while (ALength > 0) {
            const ssize_t n = write(FFd, AData, ALength);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            AData += n;
            ALength -= static_cast<size_t>(n);
        }
        return true;
    }

    int FFd = -1;
    std::string FPath;
};

// ---------------------------------------------------------------------------
// Word lists

char16_t *GEmptyList[1] = {nullptr};

// The strings and pointers of the last list a handle answered.
struct TWordList
{
    std::vector<std::u16string> FStrings;
    std::vector<char16_t *> FPointers;

    char16_t **Fill(const std::vector<std::string> &AWords, const TCodec &ACodec)
    {
        FStrings.resize(AWords.size());
        for (size_t i = 0; i < AWords.size(); ++i)
            ACodec.Decode(AWords[i].data(), AWords[i].size(), FStrings[i]);
        FPointers.clear();
        for (auto &s : FStrings)
            FPointers.push_back(s.data());
        FPointers.push_back(nullptr);
        return FPointers.data();
    }
    char16_t **Empty()
    {
        FStrings.clear();
        FPointers.assign(1, nullptr);
        return FPointers.data();
    }
};

// ---------------------------------------------------------------------------
// Spelling

struct TSpellHandle
{
    std::unique_ptr<Hunspell, TEngineDeleter> FEngine;
    std::shared_ptr<const TCodec> FCodec;
    std::string FWord, FWord2; // the last words in the dictionary encoding
    TWordList FList;
    std::u16string FWordChars; // the affix file's WORDCHARS
};

// What libhunspell requires of a word list's first line: a positive word
// count (after an optional UTF-8 byte-order mark) that its hash table can be
// sized by.
bool ReadWordCount(const char *AData, size_t ALength, long long &ACount, size_t &AFirstLineEnd)
{
    const char *nl = static_cast<const char *>(memchr(AData, '\n', ALength));
    AFirstLineEnd = nl ? static_cast<size_t>(nl - AData) + 1 : ALength;
    std::string first(AData, std::min<size_t>(nl ? static_cast<size_t>(nl - AData) : ALength, 64));
    while (!first.empty() && (first.back() == '\r' || first.back() == '\n'))
        first.pop_back();
    if (first.compare(0, 3, "\xEF\xBB\xBF") == 0)
        first.erase(0, 3);
    ACount = strtoll(first.c_str(), nullptr, 10);
    return ACount > 0 && ACount < INT_MAX / static_cast<long long>(sizeof(void *)) - 64;
}

TSpellHandle *AsSpell(void *AHandle)
{
    return static_cast<TSpellHandle *>(AHandle);
}

} // namespace

extern "C" {

void *HunspellInit(const void *AAffixData, int32_t AAffixBytes, const void *ADictData,
                   int32_t ADictBytes, const char *AKey)
{
    if (!ADictData || ADictBytes <= 0 || AAffixBytes < 0 || (AAffixBytes > 0 && !AAffixData))
        return nullptr;
    try {
        const char *dict = static_cast<const char *>(ADictData);
        const size_t dictLength = static_cast<size_t>(ADictBytes);
        long long count = 0;
        size_t firstLineEnd = 0;
        if (!ReadWordCount(dict, dictLength, count, firstLineEnd))
            return nullptr; // libhunspell would load no words at all

        // The word count only sizes libhunspell's hash table. A count far
        // beyond what the data can hold (damaged data) would reserve
        // gigabytes; such a count is replaced by the number of lines.
        std::string countLine;
        const char *dictRest = dict;
        size_t dictRestLength = dictLength;
        const auto lineCount = [&] {
            return static_cast<long long>(std::count(dict, dict + dictLength, '\n')) + 1;
        };
        if (count > 100000 && count > 16 * lineCount() + 100000) {
            countLine = std::to_string(lineCount()) + "\n";
            dictRest = dict + firstLineEnd;
            dictRestLength = dictLength - firstLineEnd;
        }

        TMemFile affFile, dicFile;
        if (!affFile.Create("hunspell-aff",
                            {{static_cast<const char *>(AAffixData), static_cast<size_t>(AAffixBytes)}}) ||
            !dicFile.Create("hunspell-dic",
                            {{countLine.data(), countLine.size()}, {dictRest, dictRestLength}}))
            return nullptr;

        auto handle = std::make_unique<TSpellHandle>();
        handle->FEngine.reset(new Hunspell(affFile.Path(), dicFile.Path(), AKey && *AKey ? AKey : nullptr));
        handle->FCodec = TCodec::ForName(handle->FEngine->get_dict_encoding());
        if (!handle->FCodec)
            return nullptr; // words could not be converted to and from the dictionary
        const std::string &wordChars = handle->FEngine->get_wordchars_cpp();
        handle->FCodec->Decode(wordChars.data(), wordChars.size(), handle->FWordChars);
        return handle.release();
    } catch (...) {
        return nullptr; // out of memory inside the engine
    }
}

void HunspellFree(void *AHandle)
{
    delete AsSpell(AHandle);
}

const char16_t *HunspellWordChars(void *AHandle)
{
    TSpellHandle *h = AsSpell(AHandle);
    return h ? h->FWordChars.c_str() : u"";
}

int32_t HunspellSpell(void *AHandle, const char16_t *AWord)
{
    TSpellHandle *h = AsSpell(AHandle);
    if (!h || !h->FCodec->Encode(AWord, h->FWord))
        return 0;
    try {
        return h->FEngine->spell(h->FWord) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"

namespace {

template <typename TQuery>
char16_t **QueryList(void *AHandle, const char16_t *AWord, TQuery AQuery)
{
    TSpellHandle *h = AsSpell(AHandle);
    if (!h)
        return GEmptyList;
    try {
        if (!h->FCodec->Encode(AWord, h->FWord))
            return h->FList.Empty();
        return h->FList.Fill(AQuery(*h->FEngine, h->FWord), *h->FCodec);
    } catch (...) {
        return h->FList.Empty();
    }
}

} // namespace

extern "C" {

char16_t **HunspellSuggest(void *AHandle, const char16_t *AWord)
{
    return QueryList(AHandle, AWord, [](Hunspell &e, const std::string &w) { return e.suggest(w); });
}

char16_t **HunspellAnalyze(void *AHandle, const char16_t *AWord)
{
    return QueryList(AHandle, AWord, [](Hunspell &e, const std::string &w) { return e.analyze(w); });
}

char16_t **HunspellStem(void *AHandle, const char16_t *AWord)
{
    return QueryList(AHandle, AWord, [](Hunspell &e, const std::string &w) { return e.stem(w); });
}

char16_t **HunspellGenerate(void *AHandle, const char16_t *AWord, const char16_t *ASample)
{
    TSpellHandle *h = AsSpell(AHandle);
    if (!h)
        return GEmptyList;
    if (!h->FCodec->Encode(ASample, h->FWord2))
        return h->FList.Empty();
    const std::string sample = h->FWord2;
    return QueryList(AHandle, AWord,
                     [&sample](Hunspell &e, const std::string &w) { return e.generate(w, sample); });
}

int32_t HunspellAdd(void *AHandle, const char16_t *AWord)
{
    TSpellHandle *h = AsSpell(AHandle);
    if (!h || !AWord || !*AWord || !h->FCodec->Encode(AWord, h->FWord))
        return -1;
    try {
        return h->FEngine->add(h->FWord);
    } catch (...) {
        return -1;
    }
}

int32_t HunspellAddWithAffix(void *AHandle, const char16_t *AWord, const char16_t *AExample)
{
    TSpellHandle *h = AsSpell(AHandle);
    if (!h || !AWord || !*AWord || !h->FCodec->Encode(AWord, h->FWord) ||
        !h->FCodec->Encode(AExample, h->FWord2))
        return -1;
    try {
        return h->FEngine->add_with_affix(h->FWord, h->FWord2);
    } catch (...) {
        return -1;
    }
}

} // extern "C"

// ---------------------------------------------------------------------------
// Hyphenation

namespace {

struct THyphHandle
{
    HyphenDict *FDict = nullptr;
    std::shared_ptr<const TCodec> FCodec;

    // The last answer.
    std::u16string FWord;
    std::string FPoints;
    std::vector<std::u16string> FRepStrings;
    std::vector<char16_t *> FRepData;
    std::vector<int32_t> FPosData, FCutData;
    THyphen FRecord = {};

    ~THyphHandle()
    {
        if (FDict)
            hnj_hyphen_free(FDict);
    }
};

// The answer for a null handle: the word, unchanged.
thread_local std::u16string GNullWord;
thread_local std::string GNullPoints;
thread_local THyphen GNullRecord;

// Frees what hnj_hyphen_hyphenate2 allocated for non-standard points.
struct TRepArrays
{
    char **FRep = nullptr;
    int *FPos = nullptr;
    int *FCut = nullptr;
    int FSize = 0;
    ~TRepArrays()
    {
        if (FRep)
            for (int i = 0; i < FSize; ++i)
                free(FRep[i]);
        free(FRep);
        free(FPos);
        free(FCut);
    }
};

THyphen *Unhyphenated(std::u16string &AWord, std::string &APoints, THyphen &ARecord,
                      const char16_t *ASource)
{
    AWord.clear();
    if (ASource)
        AWord = ASource;
    APoints.assign(AWord.size(), '0');
    ARecord = THyphen{AWord.data(), APoints.data(), nullptr, nullptr, nullptr};
    return &ARecord;
}

} // namespace

extern "C" {

void *HyphenInit(const void *APatternData, int32_t APatternBytes)
{
    if (!APatternData || APatternBytes <= 0)
        return nullptr;
    try {
        std::string encoding;
        const std::string patterns = hunspell_bridge::PreparePatterns(
            static_cast<const char *>(APatternData), static_cast<size_t>(APatternBytes), encoding);
        auto handle = std::make_unique<THyphHandle>();
        handle->FCodec = TCodec::ForName(encoding);
        if (!handle->FCodec)
            return nullptr;
        FILE *f = fmemopen(const_cast<char *>(patterns.data()), patterns.size(), "r");
        if (!f)
            return nullptr;
        handle->FDict = hnj_hyphen_load_file(f);
        fclose(f);
        if (!handle->FDict)
            return nullptr;
        return handle.release();
    } catch (...) {
        return nullptr;
    }
}

void HyphenFree(void *AHandle)
{
    delete static_cast<THyphHandle *>(AHandle);
}

THyphen *HyphenHyphenate(void *AHandle, const char16_t *AWord)
{
    using namespace hunspell_bridge;
    auto *h = static_cast<THyphHandle *>(AHandle);
    if (!h)
        return Unhyphenated(GNullWord, GNullPoints, GNullRecord, AWord);

    h->FRepStrings.clear();
    h->FRepData.clear();
    h->FPosData.clear();
    h->FCutData.clear();
    try {
        // The word's code points, their places in the UTF-16 word, and the
        // lower-case form in the pattern file's encoding.
        std::u32string original;
        std::vector<int> offsets;
        std::string lower;
        bool encodable = Utf16ToCodePoints(AWord, original, &offsets);
        for (size_t i = 0; encodable && i < original.size(); ++i)
            encodable = h->FCodec->EncodeCodePoint(ToLower(original[i]), lower);
        if (!encodable || original.empty() || lower.size() > INT_MAX / 4)
            return Unhyphenated(h->FWord, h->FPoints, h->FRecord, AWord);

        const int size = static_cast<int>(lower.size());
        std::vector<char> hyphens(lower.size() + 5, '0');
        TRepArrays reps;
        reps.FSize = size;
        // Padded with NULs: libhyphen may look a little past the word's end.
        std::vector<char> word(lower.size() + 8, '\0');
        memcpy(word.data(), lower.data(), lower.size());
        hnj_hyphen_hyphenate2(h->FDict, word.data(), size, hyphens.data(), nullptr, &reps.FRep,
                              &reps.FPos, &reps.FCut);
        const bool nonStandard = reps.FRep && reps.FPos && reps.FCut;

        // hyphens[] (and the replacement arrays) are indexed by character of
        // the lower-case word, which is code point i of the word as given.
        const int n = static_cast<int>(original.size());
        auto odd = [&](int i) { return hyphens[i] >= '0' && hyphens[i] <= '9' && (hyphens[i] & 1); };
        std::u32string out;
        for (int i = 0; i < n; ++i) {
            out += original[i];
            if (i >= n - 1 || !odd(i))
                continue;
            const int pos = nonStandard && reps.FRep[i] ? reps.FPos[i] : 0;
            const int cut = nonStandard && reps.FRep[i] ? reps.FCut[i] : 0;
            const int first = i - pos + 1; // first character the replacement takes over
            if (nonStandard && reps.FRep[i] && pos >= 1 && cut >= pos && first >= 0 &&
                first + cut <= n && static_cast<int>(out.size()) >= pos) {
                std::u16string rep16;
                h->FCodec->Decode(reps.FRep[i], strlen(reps.FRep[i]), rep16);
                std::u32string rep;
                if (!Utf16ToCodePoints(rep16.c_str(), rep))
                    rep.clear();
                // The replacement takes the case of the letters it replaces;
                // letters beyond them take the case of the last one.
                out.resize(out.size() - static_cast<size_t>(pos));
                int k = 0;
                for (char32_t c : rep) {
                    if (c == U'=') {
                        out += c;
                        continue;
                    }
                    const char32_t model = original[first + (k < cut ? k : cut - 1)];
                    out += IsUpper(model) ? ToUpper(c) : c;
                    ++k;
                }
                i += cut - pos;
            } else {
                out += U'=';
            }
        }
        h->FWord.clear();
        for (char32_t c : out)
            AppendUtf16(c, h->FWord);

        // Points and replacement data per UTF-16 code unit of the word: the
        // entry of a character sits on its last code unit.
        const size_t units = std::char_traits<char16_t>::length(AWord);
        h->FPoints.assign(units, '0');
        if (nonStandard) {
            h->FRepStrings.resize(units);
            h->FRepData.assign(units, nullptr);
            h->FPosData.assign(units, 0);
            h->FCutData.assign(units, 0);
        }
        for (int i = 0; i < n; ++i) {
            const size_t unit = static_cast<size_t>(i + 1 < n ? offsets[i + 1] : static_cast<int>(units)) - 1;
            h->FPoints[unit] = hyphens[i] >= '0' && hyphens[i] <= '9' ? hyphens[i] : '0';
            if (nonStandard && reps.FRep[i]) {
                h->FCodec->Decode(reps.FRep[i], strlen(reps.FRep[i]), h->FRepStrings[unit]);
                h->FRepData[unit] = h->FRepStrings[unit].data();
                h->FPosData[unit] = reps.FPos[i];
                h->FCutData[unit] = reps.FCut[i];
            }
        }
        h->FRecord = THyphen{h->FWord.data(), h->FPoints.data(),
                             nonStandard ? h->FRepData.data() : nullptr,
                             nonStandard ? h->FPosData.data() : nullptr,
                             nonStandard ? h->FCutData.data() : nullptr};
        return &h->FRecord;
    } catch (...) {
        return Unhyphenated(h->FWord, h->FPoints, h->FRecord, AWord);
    }
}

} // extern "C"
