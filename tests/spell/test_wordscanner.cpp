// The word scanner with the checker's default separators: letters of every
// script stay inside their words, typographic punctuation splits like its
// ASCII form.

#include "spell/XQZWordScanner.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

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

QString U(const char16_t *AText)
{
    return QString::fromUtf16(AText);
}

class DefaultWords : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(DefaultWords, SplitAsAReaderWould)
{
    const WordsCase &c = GetParam();
    const TXQZWordScanner scanner(TXQZWordScanner::DefaultSeparators());
    QStringList words;
    for (const QStringView w : scanner.Words(c.Text))
        words.append(w.toString());
    EXPECT_EQ(words, c.Words);
}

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
        WordsCase{"SurrogatePairInWord", U(u"a\U0001F600b c"), {U(u"a\U0001F600b"), "c"}},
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
        WordsCase{"NulStaysInWord", QString::fromUtf16(u"a\0b", 3), {QString::fromUtf16(u"a\0b", 3)}}),
    [](const ::testing::TestParamInfo<WordsCase> &AInfo) { return std::string(AInfo.param.Name); });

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
    EXPECT_FALSE(scanner.IsSeparator(u'\uFFFF'));

    scanner.SetSeparators(QStringLiteral(","));
    EXPECT_FALSE(scanner.IsSeparator(u'.'));
    EXPECT_FALSE(scanner.IsSeparator(u'\u2014'));
    EXPECT_TRUE(scanner.IsSeparator(u' '));
}

TEST(Scanner, WordPositionsAreIndexesIntoTheText)
{
    const TXQZWordScanner scanner(QStringLiteral(","));
    QList<QPair<int, int>> words;
    const QString text = QStringLiteral(",ab,, c d,");
    scanner.ForEachWord(text, [&](int AStart, int ACount) { words.append({AStart, ACount}); });
    EXPECT_EQ(words, (QList<QPair<int, int>>{{1, 2}, {6, 1}, {8, 1}}));
}

} // namespace
