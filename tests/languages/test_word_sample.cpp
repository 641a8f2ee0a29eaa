// The sampling of word lists: a fault here would quietly thin out or skew
// what the language test checks.

#include "WordSample.h"

#include <gtest/gtest.h>

namespace {

struct TStemCase
{
    const char *Line;
    const char *Stem;
};

TEST(WordSample, StemEndsAtFlagsAndMorphologicalFields)
{
    const TStemCase cases[] = {
        {"word", "word"},
        {"word/ABC", "word"},
        {"word/AB po:noun", "word"},
        {"word\tst:stem", "word"},
        {"word\r", "word"},
        {"a\\/b/X", "a\\"},  // an escaped slash ends the stem; the backslash is no letter
        {"/X", ""},
    };
    for (const TStemCase &c : cases)
        EXPECT_EQ(StemOf(QByteArrayView(c.Line)), QByteArrayView(c.Stem)) << c.Line;
}

struct TLetterCase
{
    const char16_t *Word;
    bool Letters;
};

TEST(WordSample, LetterWordsHoldLettersAndCombiningMarksOnly)
{
    const TLetterCase cases[] = {
        {u"привет", true},
        {u"Việt", true},
        {u"Vie\u0323\u0302t", true},     // combining marks after a letter
        {u"हिन्दी", true},                 // spacing and non-spacing marks of Devanagari
        {u"мʼясо", true},                 // a modifier letter
        {u"\U0001D49C\U0001D49E", true},  // letters beyond the BMP
        {u"\u0301a", false},              // a word does not start with a mark
        {u"don't", false},
        {u"a-b", false},
        {u"e.g", false},
        {u"b2b", false},
        {u"a b", false},
        {u"", false},
    };
    for (const TLetterCase &c : cases)
        EXPECT_EQ(IsLetterWord(QString::fromUtf16(c.Word)), c.Letters) << QString::fromUtf16(c.Word).toStdString();
    // An unpaired surrogate is no letter.
    EXPECT_FALSE(IsLetterWord(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")));
}

TEST(WordSample, InnerJoinersAmongWordCharactersOnly)
{
    const TLetterCase cases[] = {
        {u"can't", true},      {u"o\u2019clock", true}, {u"A3-format", true}, {u"e.g.", true},
        {u"c'hwec'h", true},   {u"-ism", false},         {u"Dr.", false},      {u"abc", false},
        {u"1-2", false},       {u"yahoo!-s", false},     {u"a(b-c)", false},   {u"\u20AC10-biljet", false},
    };
    for (const TLetterCase &c : cases)
        EXPECT_EQ(HasInnerJoiner(QString::fromUtf16(c.Word)), c.Letters) << QString::fromUtf16(c.Word).toStdString();
    EXPECT_EQ(JoinedWords(QString::fromUtf16(u"«\u00A0Aujourd’hui, l'homme\u00A0» -- d.w.z. paral·lel e-")),
              (QStringList{QString::fromUtf16(u"Aujourd’hui"), QStringLiteral("l'homme"), QStringLiteral("d.w.z"),
                           QString::fromUtf16(u"paral·lel"), QStringLiteral("e")}));
}

TEST(WordSample, SampleTakesTheFirstLetterWordOfEachRun)
{
    // Nine entries after the count, three runs of three.
    const QByteArray dic = "9\n"
                           "a1\nbb/X\ncc\n"
                           "d-d\ne.e\nff\n"
                           "g'g\nh2\ni_i\n";
    const auto latin1 = [](QByteArrayView AText) { return QString::fromLatin1(AText); };
    EXPECT_EQ(SampleStems(dic, 3, latin1), (QStringList{QStringLiteral("bb"), QStringLiteral("ff")}));
    // More runs than entries: every letter word once.
    EXPECT_EQ(SampleStems(dic, 20, latin1),
              (QStringList{QStringLiteral("bb"), QStringLiteral("cc"), QStringLiteral("ff")}));
    EXPECT_TRUE(SampleStems("0\n", 3, latin1).isEmpty());
    EXPECT_TRUE(SampleStems("", 3, latin1).isEmpty());
}

TEST(WordSample, RunningTextSplitsIntoLetterWords)
{
    EXPECT_EQ(LetterWords(QString::fromUtf16(u"«Привет, мир!»\u00A0— сказал он… Việt?")),
              (QStringList{QStringLiteral("Привет"), QStringLiteral("мир"), QStringLiteral("сказал"),
                           QStringLiteral("он"), QStringLiteral("Việt")}));
    EXPECT_EQ(LetterWords(QString::fromUtf16(u"- \u0301x")), QStringList{QStringLiteral("x")});
    EXPECT_EQ(Reversed(QString::fromUtf16(u"a\U0001D49Cb")), QString::fromUtf16(u"b\U0001D49Ca"));
}

} // namespace
