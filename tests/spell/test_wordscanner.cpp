// The word scanner with the checker's default separators: letters of every
// script stay inside their words, the punctuation of every script and all
// symbols and emoji split; checking runs of words joined by apostrophes,
// hyphens and periods, with and without the dictionaries' own word
// characters.

#include "spell/XQZWordScanner.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace {

// One row: the input text and the words expected, in order.
struct WordsCase
{
    const char *Name;
    QString Text;
    QStringList Words;
};

void PrintTo(const WordsCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

// Reads up to the first NUL, so texts with an embedded NUL are built with an explicit length
// instead.
QString U(const char16_t *AText)
{
    return QString::fromUtf16(AText);
}

class DefaultWords : public ::testing::TestWithParam<WordsCase>
{
};

// Words yields views into c.Text; each is copied out before comparison.
TEST_P(DefaultWords, SplitAsAReaderWould)
{
    const WordsCase &c = GetParam();
    const TXQZWordScanner scanner(TXQZWordScanner::DefaultSeparators());
    QStringList words;
    for (const QStringView w : scanner.Words(c.Text))
        words.append(w.toString());
    EXPECT_EQ(words, c.Words);
}

// Some rows pair characters whose low byte matches an ASCII separator with that separator, showing
// that whole characters are compared. Others show that each script's punctuation splits while
// marks used inside words stay, such as the Catalan middle dot and Hebrew gershayim. Emoji,
// symbols and numbers produce no words. The lambda names each instantiated test after its row.
INSTANTIATE_TEST_SUITE_P(
    Scanner, DefaultWords,
    ::testing::Values(
        // Cyrillic letters share low bytes with '@', ':', '<', '=', '>'.
        WordsCase{"Russian", U(u"\u043F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440"),
                  {U(u"\u043F\u0440\u0438\u0432\u0435\u0442"), U(u"\u043C\u0438\u0440")}},
        // ž shares its low byte with '~', č and ā with control characters.
        WordsCase{"CzechAndLatvian", U(u"\u017Elu\u0165ou\u010Dk\u00FD \u0101bols"),
                  {U(u"\u017Elu\u0165ou\u010Dk\u00FD"), U(u"\u0101bols")}},
        WordsCase{"CombiningTilde", U(u"n\u0303o"), {U(u"n\u0303o")}},
        // Letters beyond the Basic Multilingual Plane stay in their word.
        WordsCase{"LettersBeyondTheBmp", U(u"\U0001D49C\U0001D49E x\U00020000y"),
                  {U(u"\U0001D49C\U0001D49E"), U(u"x\U00020000y")}},
        WordsCase{"Question", "Is it the end?", {"Is", "it", "the", "end"}},
        WordsCase{"CurlyQuotes", U(u"\u201CQuoted\u201D \u2018single\u2019"), {"Quoted", "single"}},
        WordsCase{"CurlyApostropheSplitsLikeAscii", U(u"Don\u2019t don't"), {"Don", "t", "don", "t"}},
        WordsCase{"LowQuotesAndGuillemets", U(u"\u201EHallo\u201C \u00ABBonjour\u00BB \u2039x\u203A \u201Ay"),
                  {"Hallo", "Bonjour", "x", "y"}},
        WordsCase{"DashesAndEllipsis", U(u"here\u2026 \u2014 a\u2013b c\u2010d e\u2015f"),
                  {"here", "a", "b", "c", "d", "e", "f"}},
        WordsCase{"LoneDash", U(u"\u2014"), {}},
        WordsCase{"InvertedMarks", U(u"\u00A1Hola! \u00BFQu\u00E9 tal?"), {"Hola", U(u"Qu\u00E9"), "tal"}},
        WordsCase{"TypographicSpaces", U(u"a\u00A0b\u2002c\u2009d\u200Be\u202Ff\u3000g"),
                  {"a", "b", "c", "d", "e", "f", "g"}},
        WordsCase{"IdeographicPunctuation", U(u"\u65E5\u672C\u3002\u6771\u4EAC\u3001x"),
                  {U(u"\u65E5\u672C"), U(u"\u6771\u4EAC"), "x"}},
        WordsCase{"NulStaysInWord", QString::fromUtf16(u"a\0b", 3), {QString::fromUtf16(u"a\0b", 3)}},
        // The punctuation of each script splits ...
        WordsCase{"DevanagariDandas", U(u"\u0928\u092E\u0938\u094D\u0924\u0947\u0964 \u0939\u093E\u0901\u0965x"),
                  {U(u"\u0928\u092E\u0938\u094D\u0924\u0947"), U(u"\u0939\u093E\u0901"), "x"}},
        WordsCase{"GreekQuestionMarkAndAnoTeleia", U(u"\u03C4\u03B9\u037E \u03BA\u03B1\u03BB\u03AC\u0387\u03BD\u03B1\u03B9"),
                  {U(u"\u03C4\u03B9"), U(u"\u03BA\u03B1\u03BB\u03AC"), U(u"\u03BD\u03B1\u03B9")}},
        WordsCase{"HebrewMaqaf", U(u"\u05D1\u05D9\u05EA\u05BE\u05E1\u05E4\u05E8"),
                  {U(u"\u05D1\u05D9\u05EA"), U(u"\u05E1\u05E4\u05E8")}},
        WordsCase{"ArmenianFullStop", U(u"\u0562\u0561\u0580\u0587\u0589\u0561\u0575\u0578"),
                  {U(u"\u0562\u0561\u0580\u0587"), U(u"\u0561\u0575\u0578")}},
        WordsCase{"ArabicCommaSemicolonQuestionMark",
                  U(u"\u0645\u0631\u062D\u0628\u0627\u060C\u0643\u064A\u0641\u061F\u0646\u0639\u0645\u061B\u0644\u0627"),
                  {U(u"\u0645\u0631\u062D\u0628\u0627"), U(u"\u0643\u064A\u0641"), U(u"\u0646\u0639\u0645"),
                   U(u"\u0644\u0627")}},
        WordsCase{"FullwidthForms", U(u"\u6771\u4EAC\uFF01\u5927\u962A\uFF1Fa\uFF0Cb\uFF0Ec\uFF1Ad\uFF08e\uFF09\uFF20f"),
                  {U(u"\u6771\u4EAC"), U(u"\u5927\u962A"), "a", "b", "c", "d", "e", "f"}},
        WordsCase{"MathAndCurrencySymbols", U(u"a\u00D7b\u2212c\u20ACd\u00A3e"), {"a", "b", "c", "d", "e"}},
        // ... but what lives inside words stays there.
        WordsCase{"CatalanMiddleDot", U(u"paral\u00B7lel"), {U(u"paral\u00B7lel")}},
        WordsCase{"ArmenianQuestionMarkOverAVowel", U(u"\u056B\u0576\u0579\u0578\u055E\u0582"),
                  {U(u"\u056B\u0576\u0579\u0578\u055E\u0582")}},
        WordsCase{"HebrewGershayim", U(u"\u05E6\u05D4\u05F4\u05DC"), {U(u"\u05E6\u05D4\u05F4\u05DC")}},
        WordsCase{"UkrainianModifierApostrophe", U(u"\u043C\u02BC\u044F\u0441\u043E"), {U(u"\u043C\u02BC\u044F\u0441\u043E")}},
        WordsCase{"ZeroWidthJoinerInsideAConjunct", U(u"\u0915\u094D\u200D\u0937 \u0D7B\u200C\u0D2E"),
                  {U(u"\u0915\u094D\u200D\u0937"), U(u"\u0D7B\u200C\u0D2E")}},
        WordsCase{"IdeographicVariationSelector", U(u"\u845B\U000E0100\u57CE"), {U(u"\u845B\U000E0100\u57CE")}},
        // Symbols and emoji with their modifiers and joiners split words
        // and are never words themselves; neither are numbers.
        WordsCase{"EmojiAndSymbols",
                  U(u"today\U0001F600 ok\u2764\uFE0Fyes \u00A9word \U0001F44D\U0001F3FD "
                    u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EB\U0001F1F7 1\uFE0F\u20E3 #\uFE0F\u20E3 "
                    u"\U0001F3F4\U000E0067\U000E0062\U000E007F 42 3.14 \u2605\u2713"),
                  {"today", "ok", "yes", "word"}}),
    [](const ::testing::TestParamInfo<WordsCase> &AInfo) { return std::string(AInfo.param.Name); });

// ---------------------------------------------------------------------------
// Checking runs

struct ErrorsCase
{
    // One row: the text, the accepted words, the dictionaries' word characters, the expected
    // errors and, optionally, the exact sequence of questions.
    const char *Name;
    QString Text;
    QStringList Known;     // the words the dictionary accepts
    QString WordChars;     // the dictionaries' own word characters
    QStringList Errors;    // "start:text" of each reported stretch
    // The default "*" leaves the questions unchecked, so rows list them only where the order
    // matters.
    QStringList Asked = {QStringLiteral("*")}; // what the dictionary was asked ("*": not compared)
};

void PrintTo(const ErrorsCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

class CheckRuns : public ::testing::TestWithParam<ErrorsCase>
{
};

// ForEachError takes the text and two callbacks. One answers whether a word is accepted; the other
// is told each rejected stretch as start and count. The asked words are recorded in order.
TEST_P(CheckRuns, ReportsWhatTheDictionaryRejects)
{
    const ErrorsCase &c = GetParam();
    const TXQZWordScanner scanner(TXQZWordScanner::DefaultSeparators(), c.WordChars);
    QStringList asked;
    QStringList errors;
    scanner.ForEachError(
        c.Text.constData(), int(c.Text.size()),
        [&](const QChar *AWord, int ACount) {
            asked.append(QString(AWord, ACount));
            // An exact, case-sensitive match against the row's known words.
            return c.Known.contains(asked.last());
        },
        [&](int AStart, int ACount) { errors.append(QStringLiteral("%1:%2").arg(AStart).arg(c.Text.mid(AStart, ACount))); });
    EXPECT_EQ(errors, c.Errors);
    // Rows keeping the default skip this comparison.
    if (c.Asked != QStringList{QStringLiteral("*")}) {
        EXPECT_EQ(asked, c.Asked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scanner, CheckRuns,
    ::testing::Values(
        // Contractions and names: a rejected piece sends the whole run to
        // the dictionary, and that answer decides.
        ErrorsCase{"Contraction", "I can't go", {"I", "can", "can't", "go"}, "", {}, {"I", "can", "t", "can't", "go"}},
        ErrorsCase{"NameWithPossessive", "O'Neill's friends", {"O", "O'Neill's", "friends"}, "", {}},
        ErrorsCase{"CurlyApostrophe", U(u"don\u2019t"), {U(u"don\u2019t")}, "", {}},
        ErrorsCase{"HyphenatedCompound", U(u"avant-garde avant\u2010garde"), {"avant-garde", U(u"avant\u2010garde")}, "", {}},
        ErrorsCase{"RejectedRunIsReportedWhole", "I cna't go-home", {"I", "go", "t"}, "", {"2:cna't", "8:go-home"}},
        ErrorsCase{"LaterPiecesOfARejectedRunAreNotAsked", "xx-yy-zz", {"yy", "zz"}, "", {"0:xx-yy-zz"},
                   {"xx", "xx-yy-zz"}},
        // Marks at the ends: a sentence period, quotes made of apostrophes.
        ErrorsCase{"SentencePeriodIsNotPartOfTheError", "It is wrng.", {"It", "is"}, "", {"6:wrng"}},
        ErrorsCase{"ApostrophesAsQuotes", "'hello' 'helo'", {"hello"}, "", {"9:helo"}},
        ErrorsCase{"AbbreviationsWithPeriods", "e.g. Dr. 'Dr.' etc.", {"e.g.", "Dr.", "etc"}, "", {}},
        ErrorsCase{"PeriodInsideARunAsked", "teh.The end", {"The", "end"}, "", {"0:teh.The"}},
        // Pieces that are all words make a correct run when the dictionary
        // does not declare the joining character ...
        ErrorsCase{"PiecesAllWords", "foo-baz permanent.Vacation", {"foo", "baz", "permanent", "Vacation"}, "", {}},
        // ... and are asked whole when it does.
        ErrorsCase{"DeclaredJoinersCheckTheRunWhole", "foo-baz permanent.Vacation",
                   {"foo", "baz", "permanent", "Vacation"}, "-.", {"0:foo-baz", "8:permanent.Vacation"},
                   {"foo-baz", "permanent.Vacation"}},
        ErrorsCase{"FrenchElisions", U(u"aujourd'hui l\u2019homme 'l'homme'."), {"aujourd'hui", U(u"l\u2019homme"), "l'homme"},
                   U(u"'\u2019-."), {}, {"aujourd'hui", U(u"l\u2019homme"), "'l'homme'.", "l'homme"}},
        ErrorsCase{"BretonCh", "c'hoari ha c'hwec'h", {"c'hoari", "ha", "c'hwec'h"}, "'", {},
                   {"c'hoari", "ha", "c'hwec'h"}},
        ErrorsCase{"DeclaredPeriodKeepsAbbreviations", "Dr. Müller, Ende.", {"Dr.", "Müller", "Ende"}, "-.", {}},
        ErrorsCase{"HebrewGereshAtTheEnd", U(u"\u05D2\u05F3\u05D5\u05E8\u05D2\u05F3"), {U(u"\u05D2\u05F3\u05D5\u05E8\u05D2")}, "", {}},
        // No letter, nothing asked.
        ErrorsCase{"NumbersAndDots", "1..2 42 3.14 -- ... 1990-1995", {}, "", {}, {}},
        ErrorsCase{"EmojiAndSymbols",
                   U(u"\U0001F600 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EB\U0001F1F7 1\uFE0F\u20E3 "
                     u"\u2764\uFE0F \u00A9 \u2122 \u00B0"),
                   {}, "", {}, {}},
        ErrorsCase{"EmojiBesideAWord", U(u"today\U0001F600 \u2764\uFE0Flove"), {"today", "love"}, "", {}, {"today", "love"}},
        // The dictionaries' own characters override even the symbol rule.
        ErrorsCase{"DeclaredSymbol", U(u"30\u00B0-os 5%-kal"), {U(u"30\u00B0-os")}, U(u"-\u00B0%"), {"7:5%-kal"}}),
    [](const ::testing::TestParamInfo<ErrorsCase> &AInfo) { return std::string(AInfo.param.Name); });

// Word characters remove characters from the listed separators, so '-' and '/' join words. Space
// and tab belong to the base set and keep separating. WordChars() returns the string as given.
TEST(Scanner, WordCharactersOverrideListedSeparatorsButNotTheBaseSet)
{
    const TXQZWordScanner scanner(QStringLiteral("-/ "), QStringLiteral("-/ \t"));
    EXPECT_FALSE(scanner.IsSeparator(u'-'));
    EXPECT_FALSE(scanner.IsSeparator(u'/'));
    EXPECT_TRUE(scanner.IsSeparator(u' '));
    EXPECT_TRUE(scanner.IsSeparator(u'\t'));
    EXPECT_EQ(scanner.WordChars(), QStringLiteral("-/ \t"));
    // Joiners join only while they are listed separators.
    const TXQZWordScanner joining(QStringLiteral("-."));
    EXPECT_TRUE(joining.IsJoiner(u'-'));
    EXPECT_TRUE(joining.IsJoiner(u'.'));
    EXPECT_FALSE(joining.IsJoiner(u'\''));
    EXPECT_FALSE(joining.IsSeparator(u'\''));
}

// The default list starts with the ASCII separators, then adds punctuation, symbols and spaces
// from other ranges. Characters used inside words are left out, and no character appears twice.
TEST(Scanner, DefaultSeparatorsFollowUnicodeCategories)
{
    const QString seps = TXQZWordScanner::DefaultSeparators();
    // The ASCII list first, as the checker has always listed it.
    EXPECT_TRUE(seps.startsWith(QStringLiteral("[]()<>{};.,'\"#@&*!^:-+=/\\~`%|?$_")));
    for (const char16_t c : {0x0964, 0x0965, 0x037E, 0x0387, 0x05BE, 0x0589, 0x060C, 0x061B, 0x061F, 0x3001,
                             0xFF01, 0xFF0F, 0xFF1A, 0xFF20, 0x00D7, 0x20AC, 0x2028, 0x200B})
        EXPECT_TRUE(seps.contains(QChar(c))) << std::hex << int(c);
    for (const char16_t c : {0x00B7, 0x055E, 0x05F3, 0x05F4, 0x0F0B, 0x02BC, 0x200C, 0x200D, 0x00AD})
        EXPECT_FALSE(seps.contains(QChar(c))) << std::hex << int(c);
    EXPECT_EQ(seps.size(), QSet<QChar>(seps.begin(), seps.end()).size()) << "listed twice";
}

// A scanner built with no list separates only codes 1 to 32. SetSeparators adds exactly the listed
// characters, with U+2014 listed twice still counted once. A later call replaces the earlier list.
TEST(Scanner, BaseSetAlwaysSeparatesAndListReplaces)
{
    TXQZWordScanner scanner;
    EXPECT_FALSE(scanner.IsSeparator(0));
    for (char16_t c = 1; c <= 32; ++c)
        EXPECT_TRUE(scanner.IsSeparator(c)) << int(c);
    EXPECT_FALSE(scanner.IsSeparator(u'.'));

    scanner.SetSeparators(U(u".\u2014\u2014\u00E9"));
    EXPECT_TRUE(scanner.IsSeparator(u'.'));
    EXPECT_TRUE(scanner.IsSeparator(u'\u2014'));
    EXPECT_TRUE(scanner.IsSeparator(u'\u00E9'));
    EXPECT_FALSE(scanner.IsSeparator(u'\u01E9')); // same low byte as é
    EXPECT_FALSE(scanner.IsSeparator(u'\u2013')); // next to a listed one
    // U+FFFF is not listed, so it stays a word character.
    EXPECT_FALSE(scanner.IsSeparator(u'\uFFFF'));

    scanner.SetSeparators(QStringLiteral(","));
    EXPECT_FALSE(scanner.IsSeparator(u'.'));
    EXPECT_FALSE(scanner.IsSeparator(u'\u2014'));
    EXPECT_TRUE(scanner.IsSeparator(u' '));
}

// In ",ab,, c d," the words start at indexes 1, 6 and 8. The space separates through the base set
// although only the comma is listed.
TEST(Scanner, WordPositionsAreIndexesIntoTheText)
{
    const TXQZWordScanner scanner(QStringLiteral(","));
    QList<QPair<int, int>> words;
    const QString text = QStringLiteral(",ab,, c d,");
    scanner.ForEachWord(text, [&](int AStart, int ACount) { words.append({AStart, ACount}); });
    EXPECT_EQ(words, (QList<QPair<int, int>>{{1, 2}, {6, 1}, {8, 1}}));
}

} // namespace
