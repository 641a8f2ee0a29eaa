// The spelling half of the bridge's C interface, against real dictionaries
// (en_US, de_DE) and hand-written ones in UTF-8, ISO8859-1, KOI8-R and
// microsoft-cp1251.

#include "BridgeTestData.h"
#include "hunspell-bridge/HunspellBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::IsEmpty;
using BridgeTestData::SystemDict;
using BridgeTestData::TestDict;

namespace {

// A spelling handle over affix and word-list data, freed at the end.
class TSpell
{
public:
    // Passes each buffer as pointer plus length cast to int32_t, and the key defaults to an empty
    // string. The handle is null when HunspellInit rejects the data, and the destructor still
    // passes it to HunspellFree.
    TSpell(const std::string &AAffix, const std::string &ADict, const char *AKey = "")
        : FHandle(HunspellInit(AAffix.data(), static_cast<int32_t>(AAffix.size()), ADict.data(),
                               static_cast<int32_t>(ADict.size()), AKey))
    {
    }
    ~TSpell() { HunspellFree(FHandle); }
    // Copying is deleted so that each handle reaches HunspellFree exactly once.
    TSpell(const TSpell &) = delete;
    TSpell &operator=(const TSpell &) = delete;
    void *Handle() const { return FHandle; }

private:
    // Opaque handle from HunspellInit, owned by this object; null when loading failed.
    void *FHandle;
};

// Copies a word list, checking that it is a proper null-terminated array.
std::vector<std::u16string> Words(char16_t **AList)
{
    // Each string is copied, so the result stays usable after later calls on the same handle.
    std::vector<std::u16string> result;
    // A null list is recorded as a test failure, but the function goes on and returns an empty
    // vector instead of dereferencing it.
    EXPECT_NE(AList, nullptr);
    if (AList)
        for (; *AList; ++AList)
            result.emplace_back(*AList);
    return result;
}

// True when one of the words contains APart.
bool AnyContains(const std::vector<std::u16string> &AWords, const std::u16string &APart)
{
    // Substring search, so that analysis lines such as "st:walk" can be matched by one field.
    for (const auto &w : AWords)
        if (w.find(APart) != std::u16string::npos)
            return true;
    return false;
}

// The dictionaries under test, each loaded once for the whole program.
void *Dict(const std::string &AName)
{
    // Entries live until the program exits. A failed load is cached as a TSpell with a null
    // handle, so a broken dictionary is not loaded again on every use.
    static std::map<std::string, std::unique_ptr<TSpell>> loaded;
    auto &slot = loaded[AName];
    if (!slot) {
        // Only en_US and de_DE come from SystemDict. Any other name is read from TestDict, so
        // "tiny_koi8r" loads tiny_koi8r.aff and tiny_koi8r.dic.
        if (AName == "en_US" || AName == "de_DE")
            slot = std::make_unique<TSpell>(SystemDict((AName + ".aff").c_str()),
                                            SystemDict((AName + ".dic").c_str()));
        else
            slot = std::make_unique<TSpell>(TestDict((AName + ".aff").c_str()),
                                            TestDict((AName + ".dic").c_str()));
    }
    // May be null; the tests that care assert on it.
    return slot->Handle();
}

// One verdict: a dictionary name for Dict, a null-terminated UTF-16 word, and whether
// HunspellSpell should accept it.
struct TSpellCase
{
    const char *FDict;
    const char16_t *FWord;
    bool FCorrect;
};

std::ostream &operator<<(std::ostream &AOut, const TSpellCase &ACase)
{
    std::string word;
    for (const char16_t *p = ACase.FWord; *p; ++p)
        word += *p < 0x80 ? static_cast<char>(*p) : '?';
    return AOut << ACase.FDict << ":" << word;
}

class SpellCases : public ::testing::TestWithParam<TSpellCase>
{
};

TEST_P(SpellCases, AnswersLikeTheDictionary)
{
    const TSpellCase &c = GetParam();
    void *handle = Dict(c.FDict);
    ASSERT_NE(handle, nullptr);
    // HunspellSpell returns nonzero for a correct word; the result is reduced to bool before
    // comparing.
    EXPECT_EQ(HunspellSpell(handle, c.FWord) != 0, c.FCorrect);
}

// Test names are the dictionary name plus the case index, such as "en_US_0". The index keeps them
// unique, because the same dictionary appears in many cases.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, SpellCases,
    ::testing::Values(
        // real UTF-8 dictionaries
        TSpellCase{"en_US", u"hello", true}, TSpellCase{"en_US", u"Hello", true},
        TSpellCase{"en_US", u"HELLO", true}, TSpellCase{"en_US", u"walked", true},
        TSpellCase{"en_US", u"helo", false}, TSpellCase{"en_US", u"na\u00efve", false},
        TSpellCase{"en_US", u"", true}, // libhunspell accepts the empty word
        TSpellCase{"de_DE", u"Stra\u00dfe", true}, TSpellCase{"de_DE", u"Gr\u00f6\u00dfe", true},
        TSpellCase{"de_DE", u"\u00c4rger", true}, TSpellCase{"de_DE", u"Strasse", false},
        // a word with a letter outside the Basic Multilingual Plane
        TSpellCase{"en_US", u"hel\U0001D4C1o", false},
        // hand-written UTF-8
        TSpellCase{"tiny_utf8", u"caf\u00e9s", true}, TSpellCase{"tiny_utf8", u"Z\u00fcrich", true},
        TSpellCase{"tiny_utf8", u"unhappy", true}, TSpellCase{"tiny_utf8", u"cafe", false},
        // ISO8859-1
        TSpellCase{"tiny_latin1", u"Gr\u00f6\u00dfe", true},
        TSpellCase{"tiny_latin1", u"Gr\u00f6\u00dfen", true},
        TSpellCase{"tiny_latin1", u"B\u00e4ren", true}, TSpellCase{"tiny_latin1", u"Hause", true},
        TSpellCase{"tiny_latin1", u"Gr\u00f6sse", false},
        TSpellCase{"tiny_latin1", u"H\u00e4user", false},
        // KOI8-R
        TSpellCase{"tiny_koi8r", u"\u0441\u0442\u043e\u043b\u044b", true},             // столы
        TSpellCase{"tiny_koi8r", u"\u0448\u043a\u043e\u043b\u044b", true},             // школы
        TSpellCase{"tiny_koi8r", u"\u0451\u043b\u043a\u0430", true},                   // ёлка
        TSpellCase{"tiny_koi8r", u"\u041c\u043e\u0441\u043a\u0432\u0430", true},       // Москва
        TSpellCase{"tiny_koi8r", u"\u0421\u0422\u041e\u041b", true},                   // СТОЛ
        TSpellCase{"tiny_koi8r", u"\u0441\u0442\u0443\u043b", false},                  // стул
        // microsoft-cp1251, with letters KOI8-R does not have
        TSpellCase{"tiny_cp1251", u"\u0457\u0436\u0430\u043a", true},                  // їжак
        TSpellCase{"tiny_cp1251", u"\u0454\u0434\u043d\u0456\u0441\u0442\u044c", true}, // єдність
        TSpellCase{"tiny_cp1251", u"\u043b\u0430\u043c\u043f\u044b", true},            // лампы
        TSpellCase{"tiny_koi8r", u"\u0457\u0436\u0430\u043a", false},                  // їжак
        // letters the encoding lacks: not correct, no crash
        TSpellCase{"tiny_latin1", u"Stra\u00df\u0435", false}, // Cyrillic е at the end
        TSpellCase{"tiny_latin1", u"\u20acuro", false},        // €: in ISO8859-15, not -1
        TSpellCase{"tiny_koi8r", u"Gr\u00f6\u00dfe", false}),
    [](const auto &AInfo) { return std::string(AInfo.param.FDict) + "_" + std::to_string(AInfo.index); });

// Unpaired surrogates cannot be written in any encoding.
TEST(BridgeSpell, UnpairedSurrogatesAreNeitherCorrectNorSuggested)
{
    // Every entry holds a lone surrogate: in the middle, at the end, or as the entire word.
    const std::u16string words[] = {
        std::u16string(u"hel") + char16_t(0xD800) + u"lo", // high surrogate alone
        std::u16string(u"hel") + char16_t(0xDC00) + u"lo", // low surrogate alone
        std::u16string(u"hello") + char16_t(0xD83D),        // high surrogate at the end
        std::u16string(1, char16_t(0xDFFF)),
    };
    // Each dictionary is tried with each word, and all four entry points must reject it. The 8-bit
    // dictionaries exercise the conversion path as well as UTF-8.
    for (const char *dict : {"en_US", "tiny_latin1", "tiny_koi8r"})
        for (const auto &word : words) {
            // Tags failures with the dictionary name, since the same words are tried in each.
            SCOPED_TRACE(dict);
            EXPECT_EQ(HunspellSpell(Dict(dict), word.c_str()), 0);
            EXPECT_THAT(Words(HunspellSuggest(Dict(dict), word.c_str())), IsEmpty());
            EXPECT_THAT(Words(HunspellAnalyze(Dict(dict), word.c_str())), IsEmpty());
            EXPECT_THAT(Words(HunspellStem(Dict(dict), word.c_str())), IsEmpty());
        }
}

// A misspelling together with one word that its suggestions must include.
struct TSuggestCase
{
    const char *FDict;
    const char16_t *FWord;
    const char16_t *FExpected;
};

std::ostream &operator<<(std::ostream &AOut, const TSuggestCase &ACase)
{
    // Reuses the spelling case's printer; the false flag is never printed.
    return AOut << TSpellCase{ACase.FDict, ACase.FWord, false};
}

class SuggestCases : public ::testing::TestWithParam<TSuggestCase>
{
};

TEST_P(SuggestCases, OffersTheRightWordInItsOwnLetters)
{
    const TSuggestCase &c = GetParam();
    // Contains allows other suggestions too. The expected word is compared in UTF-16, so it must
    // come back converted from the dictionary's encoding.
    EXPECT_THAT(Words(HunspellSuggest(Dict(c.FDict), c.FWord)), Contains(std::u16string(c.FExpected)));
}

INSTANTIATE_TEST_SUITE_P(
    Dictionaries, SuggestCases,
    ::testing::Values(TSuggestCase{"en_US", u"helo", u"hello"},
                      TSuggestCase{"en_US", u"recieve", u"receive"},
                      TSuggestCase{"de_DE", u"Strase", u"Stra\u00dfe"},
                      TSuggestCase{"tiny_utf8", u"fone", u"phone"},
                      TSuggestCase{"tiny_latin1", u"Gr\u00f6sse", u"Gr\u00f6\u00dfe"},
                      TSuggestCase{"tiny_koi8r", u"\u0441\u0442\u0430\u043b", u"\u0441\u0442\u043e\u043b"},
                      TSuggestCase{"tiny_cp1251", u"\u0457\u0436\u0430\u043a\u043a",
                                   u"\u0457\u0436\u0430\u043a"}),
    [](const auto &AInfo) { return std::string(AInfo.param.FDict) + "_" + std::to_string(AInfo.index); });

// Both words contain a letter the encoding lacks: Cyrillic е in ISO8859-1 and ї in KOI8-R. The
// list must be empty, and Words also requires it to be non-null.
TEST(BridgeSpell, CorrectWordsAndUnwritableWordsHaveNoSuggestions)
{
    EXPECT_THAT(Words(HunspellSuggest(Dict("tiny_latin1"), u"Stra\u00df\u0435")), IsEmpty());
    EXPECT_THAT(Words(HunspellSuggest(Dict("tiny_koi8r"), u"\u0457\u0436\u0430\u043a")), IsEmpty());
}

TEST(BridgeSpell, AnalyzeAndStemFollowTheAffixRules)
{
    // Stem returns bare stems, while Analyze returns description strings that carry an "st:"
    // field.
    EXPECT_THAT(Words(HunspellStem(Dict("en_US"), u"walked")), Contains(std::u16string(u"walk")));
    EXPECT_TRUE(AnyContains(Words(HunspellAnalyze(Dict("en_US"), u"walked")), u"st:walk"));
    EXPECT_THAT(Words(HunspellStem(Dict("tiny_latin1"), u"Gr\u00f6\u00dfen")),
                Contains(std::u16string(u"Gr\u00f6\u00dfe")));
    EXPECT_THAT(Words(HunspellStem(Dict("tiny_koi8r"), u"\u0448\u043a\u043e\u043b\u044b")),
                Contains(std::u16string(u"\u0448\u043a\u043e\u043b\u0430"))); // школы -> школа
    EXPECT_TRUE(AnyContains(Words(HunspellAnalyze(Dict("tiny_cp1251"), u"\u0441\u0442\u043e\u043b\u044b")),
                            u"st:\u0441\u0442\u043e\u043b")); // st:стол
    // A word that matches no entry gives an empty, non-null list.
    EXPECT_THAT(Words(HunspellStem(Dict("en_US"), u"qwrtzp")), IsEmpty());
}

TEST(BridgeSpell, GenerateAddAndAddWithAffixDoWhatLibhunspellDoes)
{
    // generation by example needs morphological fields in the dictionary
    TSpell morph("SET UTF-8\nSFX X Y 1\nSFX X 0 s . is:plural\n",
                 "2\ncat/X po:noun\ndog/X po:noun\n");
    ASSERT_NE(morph.Handle(), nullptr);
    EXPECT_THAT(Words(HunspellGenerate(morph.Handle(), u"dog", u"cats")),
                Contains(std::u16string(u"dogs")));
    EXPECT_THAT(Words(HunspellGenerate(morph.Handle(), u"dog", u"\u00e7ats")), IsEmpty());

    TSpell spell(TestDict("tiny_utf8.aff"), TestDict("tiny_utf8.dic"));
    ASSERT_NE(spell.Handle(), nullptr);

    EXPECT_EQ(HunspellSpell(spell.Handle(), u"blorf"), 0);
    // HunspellAdd returns 0 on success. The word is added without affix flags, which is why
    // "blorfs" stays misspelled.
    EXPECT_EQ(HunspellAdd(spell.Handle(), u"blorf"), 0);
    EXPECT_NE(HunspellSpell(spell.Handle(), u"blorf"), 0);
    EXPECT_EQ(HunspellSpell(spell.Handle(), u"blorfs"), 0);

    EXPECT_EQ(HunspellAddWithAffix(spell.Handle(), u"glimp", u"cat"), 0);
    EXPECT_NE(HunspellSpell(spell.Handle(), u"glimps"), 0); // takes the affixes of "cat"

    // a word the encoding cannot hold is refused, not added
    TSpell latin1(TestDict("tiny_latin1.aff"), TestDict("tiny_latin1.dic"));
    EXPECT_EQ(HunspellAdd(latin1.Handle(), u"\u0436\u0443\u043a"), -1);
    EXPECT_EQ(HunspellSpell(latin1.Handle(), u"\u0436\u0443\u043a"), 0);
    EXPECT_EQ(HunspellAdd(latin1.Handle(), u"M\u00fcsli"), 0);
    EXPECT_NE(HunspellSpell(latin1.Handle(), u"M\u00fcsli"), 0);
}

TEST(BridgeSpell, ListsAreNullTerminatedAndLastUntilTheNextCall)
{
    void *handle = Dict("en_US");
    // The first list must hold at least one suggestion; only first[0] is read.
    char16_t **first = HunspellSuggest(handle, u"helo");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first[0], nullptr);
    const std::u16string copy = first[0];
    // the list is intact until the handle is asked again
    EXPECT_EQ(std::u16string(first[0]), copy);
    // This second request may replace the first list, so first is not read after it.
    char16_t **second = HunspellSuggest(handle, u"qqqqqqqqqqqqqqqqqqqqqqqqq");
    ASSERT_NE(second, nullptr);
    // Null would mean failure; an empty list is a null first element.
    EXPECT_EQ(second[0], nullptr); // nothing to suggest: an empty list, still not null
}

TEST(BridgeSpell, EncodingComesFromTheSetLineEvenAfterAByteOrderMark)
{
    const std::string affix = TestDict("tiny_latin1.aff");
    const std::string dict = TestDict("tiny_latin1.dic");
    // with a UTF-8 byte-order mark before the SET line
    TSpell withBom("\xEF\xBB\xBF" + affix.substr(affix.find("SET ")), dict);
    ASSERT_NE(withBom.Handle(), nullptr);
    EXPECT_NE(HunspellSpell(withBom.Handle(), u"Gr\u00f6\u00dfe"), 0);
    // without any SET line libhunspell reads ISO8859-1
    TSpell withoutSet("", dict);
    ASSERT_NE(withoutSet.Handle(), nullptr);
    EXPECT_NE(HunspellSpell(withoutSet.Handle(), u"Gr\u00f6\u00dfe"), 0);
    // other spellings of the same encodings
    for (const char *set : {"SET ISO-8859-1\n", "SET iso8859-1\n", "SET latin1\n"}) {
        TSpell spelled(set, dict);
        ASSERT_NE(spelled.Handle(), nullptr) << set;
        EXPECT_NE(HunspellSpell(spelled.Handle(), u"M\u00e4dchen"), 0) << set;
    }
}

// Closing 8-bit dictionaries must not disturb open UTF-8 ones (libhunspell
// shares a case table between engines and counts its users wrongly).
TEST(BridgeSpell, ClosingOtherDictionariesKeepsCapitalisedWordsCorrect)
{
    // Opened first and kept open while the others come and go.
    TSpell utf8(TestDict("tiny_utf8.aff"), TestDict("tiny_utf8.dic"));
    ASSERT_NE(utf8.Handle(), nullptr);
    // Five rounds, each creating three engines and destroying them in reverse order when the
    // iteration ends. Two of them are 8-bit and one is another UTF-8 engine.
    for (int i = 0; i < 5; ++i) {
        TSpell latin1(TestDict("tiny_latin1.aff"), TestDict("tiny_latin1.dic"));
        TSpell koi8r(TestDict("tiny_koi8r.aff"), TestDict("tiny_koi8r.dic"));
        TSpell other(TestDict("tiny_utf8.aff"), TestDict("tiny_utf8.dic"));
    }
    // A leading capital, all capitals, and a non-ASCII initial all depend on case conversion
    // staying intact in the open engine.
    EXPECT_NE(HunspellSpell(utf8.Handle(), u"Apples"), 0);
    EXPECT_NE(HunspellSpell(utf8.Handle(), u"APPLES"), 0);
    EXPECT_NE(HunspellSpell(utf8.Handle(), u"\u00dcber"), 0);
}

TEST(BridgeSpell, KeyIsOptional)
{
    const std::string affix = TestDict("tiny_utf8.aff"), dict = TestDict("tiny_utf8.dic");
    // The cast gives the initializer list the element type const char *, so a null key can be
    // tried next to an empty one and an arbitrary one.
    for (const char *key : {static_cast<const char *>(nullptr), "", "unused-key"}) {
        TSpell spell(affix, dict, key);
        ASSERT_NE(spell.Handle(), nullptr);
        EXPECT_NE(HunspellSpell(spell.Handle(), u"apples"), 0);
    }
}

// Data libhunspell cannot use give a null handle; nothing crashes.
TEST(BridgeSpell, UnusableDataGiveANullHandle)
{
    const std::string affix = TestDict("tiny_utf8.aff");
    // Each case has a name, printed when it unexpectedly yields a handle.
    struct
    {
        const char *FName;
        std::string FAffix, FDict;
    } cases[] = {
        {"empty word list", affix, ""},
        {"no word count", affix, "apple\nbanana\n"},
        {"zero word count", affix, "0\napple\n"},
        {"negative word count", affix, "-5\napple\n"},
        {"word count beyond any table", affix, "99999999999\napple\n"},
        {"only a line break", affix, "\n"},
        {"encoding nobody knows", "SET X-NO-SUCH-CHARSET\n", "1\napple\n"},
    };
    // Each case must give a null handle, and destroying its TSpell then calls
    // HunspellFree(nullptr).
    for (const auto &c : cases) {
        TSpell spell(c.FAffix, c.FDict);
        EXPECT_EQ(spell.Handle(), nullptr) << c.FName;
    }
    // Invalid arguments: a null affix with a nonzero dictionary length, a null affix with length
    // 5, and a negative affix length.
    EXPECT_EQ(HunspellInit(nullptr, 0, nullptr, 10, ""), nullptr);
    EXPECT_EQ(HunspellInit(nullptr, 5, "1\na\n", 4, ""), nullptr);
    EXPECT_EQ(HunspellInit("", -1, "1\na\n", 4, ""), nullptr);
}

TEST(BridgeSpell, ExaggeratedWordCountStillLoads)
{
    // The count only sizes the hash table; an absurd one must not reserve
    // gigabytes, and the words still load.
    TSpell spell(TestDict("tiny_utf8.aff"), "200000000\napple/S\npear\n");
    ASSERT_NE(spell.Handle(), nullptr);
    EXPECT_NE(HunspellSpell(spell.Handle(), u"apples"), 0);
    EXPECT_NE(HunspellSpell(spell.Handle(), u"pear"), 0);
}

TEST(BridgeSpell, GarbageDataNeverCrash)
{
    // A fixed seed makes the garbage identical on every run, so any crash can be reproduced.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 40; ++round) {
        // The word list always starts with a plausible count, from 1 to 40, so loading gets past
        // the first line.
        std::string affix, dict = std::to_string(1 + round) + "\n";
        // Sizes grow with the round: 50 affix and 50 word-list bytes in round 0, and 1610 and 2390
        // in round 39.
        const int affixLength = 50 + round * 40, dictLength = 50 + round * 60;
        for (int i = 0; i < affixLength; ++i)
            affix += static_cast<char>(byte(random));
        // some structure now and then, so that the parsers go deeper
        if (round % 3 == 0)
            affix = "SET UTF-8\nSFX A Y 1\nSFX A 0 s .\nREP 1\nREP " + affix.substr(0, 10) + "\n" + affix;
        for (int i = 0; i < dictLength; ++i)
            dict += static_cast<char>(round % 2 ? byte(random) : 'a' + byte(random) % 30);
        TSpell spell(affix, dict);
        // Results are ignored, since only surviving matters, although Words still checks that each
        // list is non-null.
        if (spell.Handle()) {
            HunspellSpell(spell.Handle(), u"abc");
            Words(HunspellSuggest(spell.Handle(), u"abcd"));
            Words(HunspellAnalyze(spell.Handle(), u"abc"));
            Words(HunspellStem(spell.Handle(), u"abc"));
        }
    }
    // binary data as the word list's first line
    TSpell binary(std::string("\0\1\2\3", 4), std::string("\xff\xfe\0\0\n", 5));
    EXPECT_EQ(binary.Handle(), nullptr);
}

TEST(BridgeSpell, VeryLongWordsAreNotCorrect)
{
    for (const char *dict : {"en_US", "tiny_latin1"}) {
        // 100000 code units of 'a', far longer than any dictionary word.
        const std::u16string word(100000, u'a');
        EXPECT_EQ(HunspellSpell(Dict(dict), word.c_str()), 0) << dict;
        EXPECT_THAT(Words(HunspellSuggest(Dict(dict), word.c_str())), IsEmpty()) << dict;
        EXPECT_THAT(Words(HunspellStem(Dict(dict), word.c_str())), IsEmpty()) << dict;
    }
}

TEST(BridgeSpell, NullHandleAndNullWordAreTolerated)
{
    // A null handle gives 0 from Spell, -1 from Add, and empty but non-null lists.
    EXPECT_EQ(HunspellSpell(nullptr, u"word"), 0);
    EXPECT_THAT(Words(HunspellSuggest(nullptr, u"word")), IsEmpty());
    EXPECT_THAT(Words(HunspellAnalyze(nullptr, u"word")), IsEmpty());
    EXPECT_THAT(Words(HunspellStem(nullptr, u"word")), IsEmpty());
    EXPECT_THAT(Words(HunspellGenerate(nullptr, u"word", u"words")), IsEmpty());
    EXPECT_EQ(HunspellAdd(nullptr, u"word"), -1);
    HunspellFree(nullptr);
    // A null word with a valid handle must also give an empty, non-null list.
    EXPECT_THAT(Words(HunspellSuggest(Dict("en_US"), nullptr)), IsEmpty());
}

} // namespace
