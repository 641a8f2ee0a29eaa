/*
 * Helpers for picking and splitting words in tests. Every text walk goes through NextCodePoint, so
 * a surrogate pair counts as one character and a lone surrogate counts as a non-letter. StemOf and
 * Entries cut .dic data into stems and entry lines, and SampleStems spreads its picks evenly over
 * those entries through the caller's decoder and filter. LetterWords and JoinedWords split running
 * text; IsLetterWord, HasInnerJoiner and Reversed inspect or transform single words.
 */
#include "WordSample.h"

#include <vector>

namespace {

// The code point at AAt, advancing AAt past it; an unpaired surrogate is
// returned as itself, which is no letter.
char32_t NextCodePoint(QStringView AText, qsizetype &AAt)
{
    const QChar c = AText[AAt++];
    // Two units are combined only when a low surrogate follows inside the text.
    if (c.isHighSurrogate() && AAt < AText.size() && AText[AAt].isLowSurrogate())
        return QChar::surrogateToUcs4(c, AText[AAt++]);
    return c.unicode();
}

} // namespace

bool IsLetterWord(QStringView AWord)
{
    if (AWord.isEmpty())
        return false;
    qsizetype at = 0;
    if (!QChar::isLetter(NextCodePoint(AWord, at)))
        return false;
    while (at < AWord.size()) {
        const char32_t c = NextCodePoint(AWord, at);
        if (!QChar::isLetter(c) && !QChar::isMark(c))
            return false;
    }
    return true;
}

QByteArrayView StemOf(QByteArrayView ALine)
{
    qsizetype end = 0;
    // The stem ends at '/', a tab, a space or a CR, so "apple/S\r" gives "apple" even in CRLF
    // files.
    while (end < ALine.size() && ALine[end] != '/' && ALine[end] != '\t' && ALine[end] != ' ' &&
           ALine[end] != '\r')
        ++end;
    return ALine.first(end);
}

namespace {

// The lines of ADic after the first, without their line breaks.
std::vector<QByteArrayView> Entries(QByteArrayView ADic)
{
    std::vector<QByteArrayView> lines;
    // Skips the first line, the word count. The loop stops when a newline is the last byte, which
    // avoids an empty final entry. Data with no newline at all give no entries.
    qsizetype from = ADic.indexOf('\n');
    while (from >= 0 && from + 1 < ADic.size()) {
        ++from;
        const qsizetype to = ADic.indexOf('\n', from);
        lines.push_back(ADic.sliced(from, (to < 0 ? ADic.size() : to) - from));
        from = to;
    }
    return lines;
}

} // namespace

bool HasInnerJoiner(QStringView AWord)
{
    const auto isJoiner = [](char32_t c) { return c == u'\'' || c == 0x2019 || c == u'-' || c == u'.'; };
    bool inner = false;
    bool letter = false;
    qsizetype at = 0;
    while (at < AWord.size()) {
        const bool first = at == 0;
        const char32_t c = NextCodePoint(AWord, at);
        if (isJoiner(c)) {
            // The joiner counts only when it is neither the first unit nor the last. In "don't" it
            // is inner, while "-ab" and "ab." have no inner joiner.
            inner = inner || (!first && at < AWord.size());
            continue;
        }
        // Any other character rejects the word outright.
        if (!QChar::isLetterOrNumber(c) && !QChar::isMark(c))
            return false;
        letter = letter || QChar::isLetter(c);
    }
    // Requiring a letter rejects words like "3-4".
    return inner && letter;
}

QStringList SampleStems(QByteArrayView ADic, int ACount,
                        const std::function<QString(QByteArrayView)> &ADecode,
                        const std::function<bool(QStringView)> &AKeep)
{
    const std::vector<QByteArrayView> entries = Entries(ADic);
    QStringList stems;
    if (ACount <= 0 || entries.empty())
        return stems;
    const std::size_t runs = std::size_t(ACount);
    for (std::size_t k = 0; k < runs; ++k) {
        // Run k covers entries [k*n/ACount, (k+1)*n/ACount). With n=10 and ACount=3 the runs are
        // 0–3, 3–6 and 6–10. Each run adds at most one stem, and when ACount exceeds n some runs
        // are empty.
        const std::size_t from = k * entries.size() / runs;
        const std::size_t to = (k + 1) * entries.size() / runs;
        for (std::size_t i = from; i < to; ++i) {
            const QString stem = ADecode(StemOf(entries[i]));
            if (AKeep(stem)) {
                stems.append(stem);
                break;
            }
        }
    }
    return stems;
}

QStringList LetterWords(QStringView AText)
{
    QStringList words;
    qsizetype start = -1;
    qsizetype at = 0;
    while (at < AText.size()) {
        const qsizetype here = at;
        const char32_t c = NextCodePoint(AText, at);
        // Marks continue a word but never start one.
        const bool inWord = QChar::isLetter(c) || (start >= 0 && QChar::isMark(c));
        if (inWord && start < 0)
            start = here;
        else if (!inWord && start >= 0) {
            words.append(AText.sliced(start, here - start).toString());
            start = -1;
        }
    }
    if (start >= 0)
        words.append(AText.sliced(start).toString());
    return words;
}

QStringList JoinedWords(QStringView AText)
{
    // Looks ahead at the code point starting at AAt; false past the end.
    const auto isLetter = [&](qsizetype AAt) {
        if (AAt >= AText.size())
            return false;
        qsizetype at = AAt;
        const char32_t c = NextCodePoint(AText, at);
        return QChar::isLetter(c) || QChar::isMark(c);
    };
    QStringList words;
    QString word;
    qsizetype at = 0;
    while (at < AText.size()) {
        const qsizetype here = at;
        const char32_t c = NextCodePoint(AText, at);
        // A wider set than HasInnerJoiner uses, adding U+2010, U+2011 and U+00B7.
        const bool joiner = c == u'\'' || c == 0x2019 || c == u'-' || c == 0x2010 || c == 0x2011 || c == 0x00B7 ||
                            c == u'.';
        // A joiner is kept only between a letter and a following letter or mark. "rock-n-roll"
        // stays one word, while the final period of "end." is dropped.
        if (QChar::isLetter(c) || (!word.isEmpty() && QChar::isMark(c)) || (joiner && !word.isEmpty() && isLetter(at))) {
            word += AText.sliced(here, at - here);
            continue;
        }
        if (!word.isEmpty())
            words.append(word);
        word.clear();
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

QString Reversed(QStringView AWord)
{
    QString result;
    result.reserve(AWord.size());
    qsizetype at = AWord.size();
    while (at > 0) {
        qsizetype from = at - 1;
        // A surrogate pair is moved as a unit so that it stays valid: "a" followed by a pair
        // becomes the pair followed by "a".
        if (from > 0 && AWord[from].isLowSurrogate() && AWord[from - 1].isHighSurrogate())
            --from;
        result.append(AWord.sliced(from, at - from));
        at = from;
    }
    return result;
}
