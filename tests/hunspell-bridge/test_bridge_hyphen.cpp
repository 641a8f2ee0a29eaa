// The hyphenation half of the bridge's C interface: the real en_US patterns
// (UTF-8), a KOI8-R pattern file and ISO8859-1 patterns with non-standard
// (replacement) hyphenation.

#include "BridgeTestData.h"
#include "hunspell-bridge/HunspellBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using BridgeTestData::SystemHyphen;
using BridgeTestData::TestDict;

namespace {

class THyph
{
public:
    explicit THyph(const std::string &APatterns)
        : FHandle(HyphenInit(APatterns.data(), static_cast<int32_t>(APatterns.size())))
    {
    }
    ~THyph() { HyphenFree(FHandle); }
    THyph(const THyph &) = delete;
    THyph &operator=(const THyph &) = delete;
    void *Handle() const { return FHandle; }

private:
    void *FHandle;
};

// Converts UTF-16 to Latin-1 bytes (test patterns only use Latin-1 letters).
std::string Latin1(const std::u16string &AText)
{
    std::string out;
    for (char16_t c : AText)
        out += static_cast<char>(c);
    return out;
}

void *EnglishPatterns()
{
    static THyph hyph(SystemHyphen("hyph_en_US.dic"));
    return hyph.Handle();
}

void *RussianPatterns()
{
    static THyph hyph(TestDict("hyph_tiny_koi8r.dic"));
    return hyph.Handle();
}

// German-like ISO8859-1 patterns, with the old-orthography replacement
// "ff" -> "ff=f" (Schiffahrt -> Schiff=fahrt).
void *GermanPatterns()
{
    static THyph hyph(Latin1(u"ISO8859-1\n"
                             u"LEFTHYPHENMIN 2\n"
                             u"RIGHTHYPHENMIN 2\n"
                             u"d1ch\n"
                             u"1ck\n"
                             u"\u00e41\u00df\n" // ä1ß
                             u"f1f/ff=f,1,2\n"));
    return hyph.Handle();
}

struct THyphCase
{
    const char *FPatterns;
    const char16_t *FWord;
    const char16_t *FExpected;
};

std::ostream &operator<<(std::ostream &AOut, const THyphCase &ACase)
{
    std::string word;
    for (const char16_t *p = ACase.FWord; *p; ++p)
        word += *p < 0x80 ? static_cast<char>(*p) : '?';
    return AOut << ACase.FPatterns << ":" << word;
}

void *Patterns(const std::string &AName)
{
    return AName == "en_US" ? EnglishPatterns() : AName == "ru" ? RussianPatterns() : GermanPatterns();
}

class HyphCases : public ::testing::TestWithParam<THyphCase>
{
};

TEST_P(HyphCases, MarksEveryPointInTheWordAsGiven)
{
    const THyphCase &c = GetParam();
    void *handle = Patterns(c.FPatterns);
    ASSERT_NE(handle, nullptr);
    const THyphen *result = HyphenHyphenate(handle, c.FWord);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->HyphWord, nullptr);
    EXPECT_EQ(std::u16string(result->HyphWord), std::u16string(c.FExpected));

    // The points agree with the "=" of a word without replacements.
    if (!result->RepData) {
        const std::u16string word(c.FWord), hyphenated(result->HyphWord);
        ASSERT_NE(result->HyphPoints, nullptr);
        ASSERT_EQ(std::string(result->HyphPoints).size(), word.size());
        std::u16string rebuilt;
        for (size_t i = 0; i < word.size(); ++i) {
            rebuilt += word[i];
            if (result->HyphPoints[i] & 1)
                rebuilt += u'=';
        }
        EXPECT_EQ(rebuilt, hyphenated);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, HyphCases,
    ::testing::Values(
        THyphCase{"en_US", u"hyphenation", u"hy=phen=ation"},
        THyphCase{"en_US", u"Hyphenation", u"Hy=phen=ation"},
        THyphCase{"en_US", u"HYPHENATION", u"HY=PHEN=ATION"},
        THyphCase{"en_US", u"computer", u"com=puter"}, // RIGHTHYPHENMIN 3
        THyphCase{"en_US", u"cat", u"cat"},
        THyphCase{"en_US", u"", u""},
        // a letter outside the Basic Multilingual Plane passes through
        THyphCase{"en_US", u"\U0001D4D7yphenation", u"\U0001D4D7yphen=ation"},
        // KOI8-R
        THyphCase{"ru", u"\u0448\u043a\u043e\u043b\u0430", u"\u0448\u043a\u043e=\u043b\u0430"}, // шко=ла
        THyphCase{"ru", u"\u041c\u043e\u0441\u043a\u0432\u0430", u"\u041c\u043e=\u0441\u043a\u0432\u0430"}, // Мо=сква
        THyphCase{"ru", u"\u0421\u0422\u0420\u0410\u041d\u0410", u"\u0421\u0422\u0420\u0410=\u041d\u0410"}, // СТРА=НА
        // a word KOI8-R cannot hold comes back unchanged
        THyphCase{"ru", u"\u0437\u00fc\u0440\u0438\u0445", u"\u0437\u00fc\u0440\u0438\u0445"},
        // ISO8859-1, standard points
        THyphCase{"de", u"M\u00e4dchen", u"M\u00e4d=chen"},
        THyphCase{"de", u"B\u00e4cker", u"B\u00e4=cker"},
        THyphCase{"de", u"M\u00e4\u00dfig", u"M\u00e4=\u00dfig"},
        THyphCase{"de", u"M\u00c4\u00dfIG", u"M\u00c4=\u00dfIG"},
        // ISO8859-1, non-standard point with its replacement, in the word's case
        THyphCase{"de", u"Schiffahrt", u"Schiff=fahrt"},
        THyphCase{"de", u"SCHIFFAHRT", u"SCHIFF=FAHRT"}),
    [](const auto &AInfo) { return std::string(AInfo.param.FPatterns) + "_" + std::to_string(AInfo.index); });

TEST(BridgeHyphen, ReplacementIsReportedInTheRecord)
{
    const THyphen *result = HyphenHyphenate(GermanPatterns(), u"Schiffahrt");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->RepData, nullptr);
    ASSERT_NE(result->PosData, nullptr);
    ASSERT_NE(result->CutData, nullptr);
    // the point after the first f (index 4) carries "ff=f", starting one
    // character back and replacing two
    ASSERT_NE(result->RepData[4], nullptr);
    EXPECT_EQ(std::u16string(result->RepData[4]), u"ff=f");
    EXPECT_EQ(result->PosData[4], 1);
    EXPECT_EQ(result->CutData[4], 2);
    EXPECT_EQ(result->RepData[0], nullptr);
    EXPECT_EQ(result->HyphPoints[4] & 1, 1);
}

TEST(BridgeHyphen, UnwritableWordsComeBackUnchanged)
{
    const std::u16string words[] = {
        std::u16string(u"hyphen") + char16_t(0xD800) + u"ation",
        std::u16string(u"hyphenation") + char16_t(0xDC00),
    };
    for (void *handle : {EnglishPatterns(), RussianPatterns(), GermanPatterns()})
        for (const auto &word : words) {
            const THyphen *result = HyphenHyphenate(handle, word.c_str());
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(std::u16string(result->HyphWord), word);
            EXPECT_EQ(std::string(result->HyphPoints), std::string(word.size(), '0'));
        }
    // a null handle answers the word unchanged too
    const THyphen *result = HyphenHyphenate(nullptr, u"hyphenation");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::u16string(result->HyphWord), u"hyphenation");
}

// Removing the "=" gives back the word as given, for long words too.
TEST(BridgeHyphen, HyphenatedWordKeepsEveryLetter)
{
    for (size_t length : {1, 2, 300, 100000}) {
        std::u16string word;
        for (size_t i = 0; i < length; ++i)
            word += (i % 23 == 0) ? std::u16string(u"\U0001D4D7") : std::u16string(1, u"HyphenationIsFun"[i % 16]);
        const THyphen *result = HyphenHyphenate(EnglishPatterns(), word.c_str());
        ASSERT_NE(result, nullptr);
        std::u16string letters;
        for (const char16_t *p = result->HyphWord; *p; ++p)
            if (*p != u'=')
                letters += *p;
        EXPECT_EQ(letters, word) << length;
        EXPECT_EQ(std::string(result->HyphPoints).size(), word.size()) << length;
    }
}

TEST(BridgeHyphen, EncodingNameIsNormalised)
{
    // "utf-8" in another spelling is still UTF-8 for libhyphen, which only
    // recognises the exact "UTF-8"
    THyph lower("utf-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n\xc3\xa4" "1\n");
    ASSERT_NE(lower.Handle(), nullptr);
    EXPECT_EQ(std::u16string(HyphenHyphenate(lower.Handle(), u"b\u00e4r")->HyphWord), u"b\u00e4=r");
    // and an 8-bit name with a UTF-8 byte-order mark before it
    THyph bom("\xEF\xBB\xBF" "ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n\xe4" "1\n");
    ASSERT_NE(bom.Handle(), nullptr);
    EXPECT_EQ(std::u16string(HyphenHyphenate(bom.Handle(), u"B\u00e4r")->HyphWord), u"B\u00e4=r");
}

TEST(BridgeHyphen, UnusablePatternDataGiveANullHandle)
{
    EXPECT_EQ(HyphenInit(nullptr, 10), nullptr);
    EXPECT_EQ(HyphenInit("UTF-8\n", 0), nullptr);
    EXPECT_EQ(HyphenInit("UTF-8\n", -4), nullptr);
    THyph unknown("X-NO-SUCH-CHARSET\na1b\n");
    EXPECT_EQ(unknown.Handle(), nullptr);
}

// Pattern lines that make libhyphen read or write outside its buffers are
// left out; the rest of the file still works. (Run under AddressSanitizer.)
TEST(BridgeHyphen, HarmfulPatternLinesAreLeftOut)
{
    THyph hyph("ISO8859-1\n"
               "LEFTHYPHENMIN 1\n"
               "RIGHTHYPHENMIN 1\n"
               "NOHYPHEN\n"            // an empty list
               "NOHYPHEN ,,\n"         // only empty elements
               "a1b/x=y,50,90\n"       // start and cut far beyond the pattern
               "c1d/x=y,0,1\n"         // start before the pattern
               "e1./x=y,1,1\n"         // a point next to the word boundary
               "1gh/g=h\n"             // a point before the first letter
               "m1n\n");
    ASSERT_NE(hyph.Handle(), nullptr);
    for (const char16_t *word : {u"mn", u"ab", u"cd", u"e", u"gh", u"abcdefghmn", u"x"}) {
        const THyphen *result = HyphenHyphenate(hyph.Handle(), word);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->HyphWord, nullptr);
    }
    EXPECT_EQ(std::u16string(HyphenHyphenate(hyph.Handle(), u"mn")->HyphWord), u"m=n");
    EXPECT_EQ(std::u16string(HyphenHyphenate(hyph.Handle(), u"ab")->HyphWord), u"ab");
}

TEST(BridgeHyphen, GarbagePatternsNeverCrash)
{
    std::mt19937 random(1212);
    std::uniform_int_distribution<int> byte(0, 255);
    const char alphabet[] = "abcdefgh0123456789/,=.\n %NOHYPEXTLV";
    std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 2);
    for (int round = 0; round < 60; ++round) {
        std::string data = round % 2 ? "UTF-8\n" : "ISO8859-1\n";
        const int length = 20 + round * 50;
        for (int i = 0; i < length; ++i)
            data += static_cast<char>(round % 3 == 0 ? byte(random) : alphabet[pick(random)]);
        THyph hyph(data);
        if (!hyph.Handle())
            continue;
        for (const char16_t *word : {u"abcdefgh", u"hgfedcba", u"aaaa", u"a", u"abc\u00e4def", u"ab.cd"}) {
            const THyphen *result = HyphenHyphenate(hyph.Handle(), word);
            ASSERT_NE(result, nullptr);
            ASSERT_NE(result->HyphWord, nullptr);
        }
    }
}

} // namespace
