#include "spell/XQZWordScanner.h"

#include <algorithm>

namespace {

constexpr std::uint8_t WORD = 0;
constexpr std::uint8_t SEPARATOR = 1;
constexpr std::uint8_t JOINER = 2;
constexpr std::uint8_t SPECIAL = 3;

// Two bits per code unit of the Basic Multilingual Plane.
using TClassTable = std::vector<std::uint8_t>;

void SetClass(TClassTable &ATable, char16_t C, std::uint8_t AClass)
{
    const int shift = (C & 3) << 1;
    std::uint8_t &cell = ATable[C >> 2];
    cell = std::uint8_t((cell & ~(3 << shift)) | (AClass << shift));
}

std::uint8_t GetClass(const TClassTable &ATable, char16_t C)
{
    return (ATable[C >> 2] >> ((C & 3) << 1)) & 3;
}

bool IsJoinerChar(char32_t C)
{
    return C == u'\'' || C == 0x2019 || C == u'-' || C == 0x2010 || C == 0x2011 || C == u'.';
}

// Punctuation that lives inside words: the middle dot of Catalan "l·l", the
// Armenian apostrophe, emphasis, exclamation, question and abbreviation
// marks (written over a vowel), Hebrew geresh and gershayim (inside
// abbreviations and loan sounds), the Tibetan syllable marks and the
// Mongolian soft hyphen.
bool IsPunctuationInWords(char32_t C)
{
    switch (C) {
    case 0x00B7:
    case 0x055A: case 0x055B: case 0x055C: case 0x055E: case 0x055F:
    case 0x05F3: case 0x05F4:
    case 0x0F0B: case 0x0F0C:
    case 0x1806:
        return true;
    default:
        return false;
    }
}

bool IsDefaultSeparatorCategory(QChar::Category ACategory)
{
    switch (ACategory) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The classes every scanner starts from: the control characters and the
// space, symbols (emoji among them) and the keycap separate; surrogates, the
// zero width joiner and the variation selectors are decided by what
// surrounds them.
const TClassTable &BaseTable()
{
    static const TClassTable table = [] {
        TClassTable t(0x10000 / 4, 0);
        for (char16_t c = 1; c <= 32; ++c)
            SetClass(t, c, SEPARATOR);
        for (char32_t c = 0x80; c < 0x10000; ++c)
            if (QChar::category(c) == QChar::Symbol_Other)
                SetClass(t, char16_t(c), SEPARATOR);
        SetClass(t, 0x20E3, SEPARATOR); // combining enclosing keycap
        for (char32_t c = 0xD800; c <= 0xDBFF; ++c)
            SetClass(t, char16_t(c), SPECIAL);
        SetClass(t, 0x200D, SPECIAL);
        for (char32_t c = 0xFE00; c <= 0xFE0F; ++c)
            SetClass(t, char16_t(c), SPECIAL);
        return t;
    }();
    return table;
}

// Calls AOn(code point) for each code point of AText; a lone surrogate is
// passed as itself.
template <typename F>
void ForEachCodePoint(const QString &AText, F &&AOn)
{
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c.isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
            AOn(QChar::surrogateToUcs4(c, AText.at(i + 1)));
            ++i;
        } else {
            AOn(char32_t(c.unicode()));
        }
    }
}

void SortUnique(std::vector<char32_t> &AValues)
{
    std::sort(AValues.begin(), AValues.end());
    AValues.erase(std::unique(AValues.begin(), AValues.end()), AValues.end());
}

bool Contains(const std::vector<char32_t> &AValues, char32_t C)
{
    return !AValues.empty() && std::binary_search(AValues.begin(), AValues.end(), C);
}

// The code point starting at AAt, and its code units in ALength.
char32_t CodePointAt(const char16_t *AAt, const char16_t *AEnd, int &ALength)
{
    ALength = 1;
    if (QChar::isHighSurrogate(*AAt) && AAt + 1 < AEnd && QChar::isLowSurrogate(AAt[1])) {
        ALength = 2;
        return QChar::surrogateToUcs4(AAt[0], AAt[1]);
    }
    return *AAt;
}

// The code point ending just before AEnd.
char32_t CodePointBefore(const char16_t *AStart, const char16_t *AEnd, int &ALength)
{
    ALength = 1;
    if (QChar::isLowSurrogate(AEnd[-1]) && AEnd - 2 >= AStart && QChar::isHighSurrogate(AEnd[-2])) {
        ALength = 2;
        return QChar::surrogateToUcs4(AEnd[-2], AEnd[-1]);
    }
    return AEnd[-1];
}

// Letters, digits and combining marks stay when a stretch is trimmed.
bool IsCore(char32_t C)
{
    if (C < 128)
        return (C >= u'0' && C <= u'9') || char32_t((C | 0x20) - u'a') < 26;
    return QChar::isLetterOrNumber(C) || QChar::isMark(C);
}

} // namespace

const QString &TXQZWordScanner::DefaultSeparators()
{
    static const QString SEPARATORS = [] {
        QString s = QString::fromUtf16(
            // ASCII punctuation
            u"[]()<>{};.,'\"#@&*!^:-+=/\\~`%|?$_"
            // no-break space, inverted exclamation mark, guillemets, inverted question mark
            u"\u00A0\u00A1\u00AB\u00BB\u00BF"
            // en quad to zero width space (typographic spaces)
            u"\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u200B"
            // hyphen, non-breaking hyphen, figure dash, en dash, em dash, horizontal bar
            u"\u2010\u2011\u2012\u2013\u2014\u2015"
            // single and double curly quotes, low quotes
            u"\u2018\u2019\u201A\u201C\u201D\u201E"
            // ellipsis, narrow no-break space, single guillemets
            u"\u2026\u202F\u2039\u203A"
            // ideographic space, comma and full stop
            u"\u3000\u3001\u3002");
        // The punctuation, math and currency symbols and spaces of every
        // other script: danda, Greek question mark and ano teleia, Hebrew
        // maqaf, Armenian full stop, Arabic comma, semicolon and question
        // mark, fullwidth forms ...
        std::vector<bool> listed(0x10000, false);
        for (const QChar c : std::as_const(s))
            listed[c.unicode()] = true;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (listed[c] || QChar::isSurrogate(c) || IsPunctuationInWords(c))
                continue;
            if (IsDefaultSeparatorCategory(QChar::category(c)))
                s.append(QChar(char16_t(c)));
        }
        return s;
    }();
    return SEPARATORS;
}

const QString &TXQZWordScanner::Joiners()
{
    static const QString JOINERS = QString::fromUtf16(u"'\u2019-\u2010\u2011.");
    return JOINERS;
}

TXQZWordScanner::TXQZWordScanner()
{
    SetSeparators(QString());
}

TXQZWordScanner::TXQZWordScanner(const QString &ASeparators, const QString &AWordChars)
{
    SetSeparators(ASeparators, AWordChars);
}

void TXQZWordScanner::SetSeparators(const QString &ASeparators, const QString &AWordChars)
{
    FSeparators = ASeparators;
    FWordChars = AWordChars;
    FHigh = BaseTable();
    FHighSeparators.clear();
    FHighWordChars.clear();
    ForEachCodePoint(ASeparators, [&](char32_t C) {
        if (C > 0xFFFF)
            FHighSeparators.push_back(C);
        else
            SetClass(FHigh, char16_t(C), IsJoinerChar(C) ? JOINER : SEPARATOR);
    });
    ForEachCodePoint(AWordChars, [&](char32_t C) {
        if (C > 0xFFFF)
            FHighWordChars.push_back(C);
        else if (C == 0 || C > 32)
            SetClass(FHigh, char16_t(C), WORD);
    });
    SortUnique(FHighSeparators);
    SortUnique(FHighWordChars);
    for (int c = 0; c < 256; ++c)
        FLow[std::size_t(c)] = GetClass(FHigh, char16_t(c));
}

int TXQZWordScanner::SpecialClass(const char16_t *AAt, const char16_t *AEnd, bool APrevWord) const
{
    int length = 1;
    const char32_t c = CodePointAt(AAt, AEnd, length);
    const auto answer = [length](TCharClass AClass) { return (length << 2) | AClass; };
    if (length == 1) {
        // A lone surrogate stays in its word; the zero width joiner and the
        // variation selectors belong to what they follow: inside a word
        // (Indic conjuncts, ideographic variants) they are part of it, after
        // an emoji or a separator they are part of the emoji sequence.
        if (QChar::isSurrogate(c))
            return answer(ccWord);
        return answer(APrevWord ? ccWord : ccSeparator);
    }
    if (Contains(FHighWordChars, c))
        return answer(ccWord);
    if (Contains(FHighSeparators, c))
        return answer(ccSeparator);
    if (c >= 0xE0100 && c <= 0xE01EF) // variation selectors supplement
        return answer(APrevWord ? ccWord : ccSeparator);
    if (c >= 0xE0020 && c <= 0xE007F) // tags of flag sequences
        return answer(ccSeparator);
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier: // skin tones
    case QChar::Symbol_Other:    // emoji, regional indicators
        return answer(ccSeparator);
    default:
        return answer(ccWord);
    }
}

bool TXQZWordScanner::HasLetterBeyond(const char16_t *AStart, const char16_t *AEnd)
{
    int length = 1;
    for (const char16_t *p = AStart; p < AEnd; p += length) {
        if (*p < 128) {
            length = 1;
            if (char16_t((*p | 0x20) - u'a') < 26)
                return true;
            continue;
        }
        if (QChar::isLetter(CodePointAt(p, AEnd, length)))
            return true;
    }
    return false;
}

void TXQZWordScanner::Trim(const char16_t *&AStart, const char16_t *&AEnd)
{
    int length = 1;
    while (AStart < AEnd && !IsCore(CodePointAt(AStart, AEnd, length)))
        AStart += length;
    while (AEnd > AStart && !IsCore(CodePointBefore(AStart, AEnd, length)))
        AEnd -= length;
}

QList<QStringView> TXQZWordScanner::Words(QStringView AText) const
{
    QList<QStringView> words;
    ForEachWord(AText, [&](int AStart, int ACount) { words.append(AText.mid(AStart, ACount)); });
    return words;
}
