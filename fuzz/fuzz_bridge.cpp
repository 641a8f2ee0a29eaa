// Fuzz target: the Hunspell bridge's conversion of words between UTF-16 and
// each dictionary's own encoding.
//
// The tiny dictionaries of tests/data/dicts (UTF-8, ISO8859-1, KOI8-R,
// microsoft-cp1251) and two hyphenation pattern files are loaded into the
// bridge from memory once. Each input is arbitrary UTF-16 (unpaired
// surrogates and all) put through one entry point of one dictionary, and
// through the codecs directly, where the round trip must give the word back.
// The engines' own parsing of dictionary files is not fuzzed here.

#include "FuzzCheck.h"

#include "BridgeCodec.h"
#include "HunspellBridge.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using hunspell_bridge::TCodec;

namespace {

constexpr size_t MAX_WORD_UNITS = 48;
// Suggestion time grows steeply with the length of the word.
constexpr size_t MAX_SUGGEST_UNITS = 16;

std::string ReadFile(const std::string &APath)
{
    std::ifstream in(APath, std::ios::binary);
    FUZZ_CHECK(in.good(), "cannot read %s", APath.c_str());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Dictionary
{
    const char *Name;
    const char *Encoding;
    void *Handle = nullptr;
    std::shared_ptr<const TCodec> Codec;
};

struct Bridge
{
    std::vector<Dictionary> Spell;
    std::vector<void *> Hyph;
    std::vector<std::shared_ptr<const TCodec>> Codecs;

    Bridge()
    {
        const std::string dir = XQZ_SOURCE_DIR "/tests/data/dicts/";
        Spell = {{"tiny_utf8", "UTF-8", nullptr, nullptr},
                 {"tiny_latin1", "ISO8859-1", nullptr, nullptr},
                 {"tiny_koi8r", "KOI8-R", nullptr, nullptr},
                 {"tiny_cp1251", "microsoft-cp1251", nullptr, nullptr}};
        for (Dictionary &d : Spell) {
            const std::string aff = ReadFile(dir + d.Name + ".aff");
            const std::string dic = ReadFile(dir + d.Name + ".dic");
            d.Handle = HunspellInit(aff.data(), int32_t(aff.size()), dic.data(), int32_t(dic.size()),
                                    nullptr);
            FUZZ_CHECK(d.Handle != nullptr, "dictionary %s does not load", d.Name);
            d.Codec = TCodec::ForName(d.Encoding);
            FUZZ_CHECK(d.Codec != nullptr, "no codec for %s", d.Encoding);
            Codecs.push_back(d.Codec);
        }
        for (const std::string &path :
             {dir + "hyph_tiny_koi8r.dic", std::string("/usr/share/hyphen/hyph_en_US.dic")}) {
            std::ifstream probe(path, std::ios::binary);
            if (!probe.good())
                continue; // the system patterns are optional
            const std::string patterns = ReadFile(path);
            void *h = HyphenInit(patterns.data(), int32_t(patterns.size()));
            FUZZ_CHECK(h != nullptr, "patterns %s do not load", path.c_str());
            Hyph.push_back(h);
        }
        for (const char *name : {"ISO8859-2", "ISO8859-15", "KOI8-U", "TIS-620"})
            if (auto codec = TCodec::ForName(name))
                Codecs.push_back(codec);
    }
};

Bridge &TheBridge()
{
    static Bridge *bridge = new Bridge; // lives as long as the process
    return *bridge;
}

// True when the NUL-terminated word is well-formed UTF-16.
bool WellFormed(const char16_t *AWord)
{
    for (const char16_t *p = AWord; *p; ++p) {
        if (*p >= 0xD800 && *p <= 0xDBFF) {
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false;
            ++p;
        } else if (*p >= 0xDC00 && *p <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

size_t Length(const char16_t *AWord)
{
    return std::char_traits<char16_t>::length(AWord);
}

// A word list from the bridge: never null, null-terminated, each entry
// well-formed UTF-16.
void CheckList(char16_t **AList, const char *AWhat)
{
    FUZZ_CHECK(AList != nullptr, "%s answered no list", AWhat);
    for (char16_t **p = AList; *p; ++p)
        FUZZ_CHECK(WellFormed(*p), "%s answered a malformed word", AWhat);
}

void CheckCodecs(const std::u16string &AWord)
{
    const bool wellFormed = WellFormed(AWord.c_str());
    const std::u16string word(AWord.c_str()); // up to the first NUL
    for (const auto &codec : TheBridge().Codecs) {
        std::string encoded;
        const bool ok = codec->Encode(word.c_str(), encoded);
        if (codec->IsUtf8())
            FUZZ_CHECK(ok == wellFormed, "UTF-8 encoding %s a %s word", ok ? "accepted" : "refused",
                       wellFormed ? "well-formed" : "malformed");
        if (!wellFormed)
            FUZZ_CHECK(!ok, "an unpaired surrogate was encoded");
        if (!ok)
            continue;
        FUZZ_CHECK(encoded.find('\0') == std::string::npos, "a NUL inside an encoded word");
        std::u16string decoded;
        codec->Decode(encoded.data(), encoded.size(), decoded);
        FUZZ_CHECK(decoded == word, "the round trip changed a word of %zu units", word.size());
    }
}

// Decoding arbitrary bytes gives well-formed UTF-16 of bounded length.
void CheckDecode(const std::string &ABytes)
{
    for (const auto &codec : TheBridge().Codecs) {
        std::u16string decoded;
        codec->Decode(ABytes.data(), ABytes.size(), decoded);
        FUZZ_CHECK(decoded.size() <= ABytes.size(), "decoding grew %zu bytes to %zu units",
                   ABytes.size(), decoded.size());
        std::u16string z = decoded;
        for (char16_t &c : z)
            if (c == 0)
                c = 1;
        FUZZ_CHECK(WellFormed(z.c_str()), "decoding gave malformed UTF-16");
    }
}

void CheckHyphen(void *AHandle, const char16_t *AWord)
{
    const THyphen *r = HyphenHyphenate(AHandle, AWord);
    FUZZ_CHECK(r && r->HyphWord && r->HyphPoints, "no hyphenation record");
    const size_t units = Length(AWord);
    FUZZ_CHECK(std::strlen(r->HyphPoints) == units, "%zu points for %zu code units",
               std::strlen(r->HyphPoints), units);
    for (const char *p = r->HyphPoints; *p; ++p)
        FUZZ_CHECK(*p >= '0' && *p <= '9', "point '%c' is no digit", *p);
    // Without its hyphens the word is the word given (non-standard points
    // aside, which carry replacement data).
    if (!r->RepData) {
        std::u16string bare;
        for (const char16_t *p = r->HyphWord; *p; ++p)
            if (*p != u'=')
                bare += *p;
        std::u16string given;
        for (const char16_t *p = AWord; *p; ++p)
            if (*p != u'=')
                given += *p;
        FUZZ_CHECK(bare == given, "hyphenation changed the letters of the word");
    } else {
        for (size_t i = 0; i < units; ++i)
            if (r->RepData[i])
                FUZZ_CHECK(WellFormed(r->RepData[i]), "malformed replacement text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    Bridge &bridge = TheBridge();
    FuzzedDataProvider data(AData, ASize);
    const int op = data.ConsumeIntegralInRange<int>(0, 9);
    const size_t which = data.ConsumeIntegral<uint8_t>();

    const std::string rest = data.ConsumeRemainingBytesAsString();
    if (op == 9) {
        CheckDecode(rest);
        return 0;
    }
    // The rest is UTF-16 (little-endian code units), optionally two words
    // split at the first U+FFFF.
    std::u16string units;
    for (size_t i = 0; i + 1 < rest.size() && units.size() < 2 * MAX_WORD_UNITS; i += 2)
        units += char16_t(uint8_t(rest[i]) | (uint8_t(rest[i + 1]) << 8));
    std::u16string word = units, second;
    const size_t split = units.find(u'\xFFFF');
    if (split != std::u16string::npos) {
        word = units.substr(0, split);
        second = units.substr(split + 1);
    }
    if (word.size() > MAX_WORD_UNITS)
        word.resize(MAX_WORD_UNITS);
    CheckCodecs(word);

    const Dictionary &dict = bridge.Spell[which % bridge.Spell.size()];
    const char16_t *w = word.c_str();
    switch (op) {
    case 0:
    case 1: {
        const int32_t correct = HunspellSpell(dict.Handle, w);
        FUZZ_CHECK(correct == 0 || correct == 1, "spell answered %d", correct);
        if (!WellFormed(w))
            FUZZ_CHECK(correct == 0, "a malformed word was called correct");
        break;
    }
    case 2:
        if (Length(w) <= MAX_SUGGEST_UNITS)
            CheckList(HunspellSuggest(dict.Handle, w), "suggest");
        break;
    case 3:
        CheckList(HunspellAnalyze(dict.Handle, w), "analyze");
        break;
    case 4:
        CheckList(HunspellStem(dict.Handle, w), "stem");
        break;
    case 5:
        CheckList(HunspellGenerate(dict.Handle, w, second.c_str()), "generate");
        break;
    case 6: {
        // Adding changes the engine: a scratch engine, renewed now and then,
        // keeps the shared ones as loaded.
        static void *scratch = nullptr;
        static int adds = 0;
        if (!scratch || ++adds % 256 == 0) {
            HunspellFree(scratch);
            const std::string dir = XQZ_SOURCE_DIR "/tests/data/dicts/";
            const std::string aff = ReadFile(dir + "tiny_latin1.aff");
            const std::string dic = ReadFile(dir + "tiny_latin1.dic");
            scratch = HunspellInit(aff.data(), int32_t(aff.size()), dic.data(), int32_t(dic.size()),
                                   nullptr);
            FUZZ_CHECK(scratch != nullptr, "scratch dictionary does not load");
        }
        const int32_t added = second.empty() ? HunspellAdd(scratch, w)
                                             : HunspellAddWithAffix(scratch, w, second.c_str());
        if (!WellFormed(w) || !*w)
            FUZZ_CHECK(added == -1, "a malformed or empty word was added");
        if (added == 0 && second.empty() && w[0] != u'*' && w[0] != u'/')
            HunspellSpell(scratch, w);
        break;
    }
    case 7:
    case 8:
        if (!bridge.Hyph.empty())
            CheckHyphen(bridge.Hyph[which % bridge.Hyph.size()], w);
        CheckHyphen(nullptr, w);
        break;
    }
    return 0;
}
