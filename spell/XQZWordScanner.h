#pragma once
// Splitting text into words at a set of separator characters.
//
// A word is a maximal run of code units that are not separators; the end of
// the text closes the last word. Which code units separate:
//   - the control characters 1 to 31 and the space, always;
//   - every code unit listed in the separator string, and only those: a code
//     unit is compared whole, so a letter such as U+0440 never stands in for
//     the '@' that shares its low byte.
// NUL is a word character. Surrogate halves are never separators unless listed,
// so a character outside the Basic Multilingual Plane stays inside its word.
//
// The scanner holds no text and asks nobody about words: the spell link, the
// command-line checker and the controls all split text through it, so that a
// word means the same thing everywhere.

#include "framework/XQZExport.h"
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

class XQZ_EXPORT TXQZWordScanner
{
public:
    // The checker's default separators: ASCII punctuation (the apostrophe and
    // the hyphen-minus split words too) and the typographic forms of the same
    // marks: no-break and narrow spaces, curly and low quotes, guillemets,
    // dashes, the ellipsis, the inverted question and exclamation marks and
    // the ideographic space, comma and full stop.
    static const QString &DefaultSeparators();

    // A scanner with the base set only (control characters and the space).
    TXQZWordScanner();
    explicit TXQZWordScanner(const QString &ASeparators);

    // Replaces the listed separators; the base set always stays.
    void SetSeparators(const QString &ASeparators);
    const QString &Separators() const { return FSeparators; }

    bool IsSeparator(char16_t C) const
    {
        if (C < 256)
            return FLow[C];
        // Most text has no listed character above Latin-1 in reach: one range
        // check rejects whole scripts before the search.
        if (C < FHighMin || C > FHighMax)
            return false;
        return std::binary_search(FHigh.begin(), FHigh.end(), C);
    }

    // Calls AOnWord(start, count) for every word of AText, left to right;
    // start is the index of the word's first code unit in AText.
    template <typename F>
    void ForEachWord(const QChar *AText, int ALength, F &&AOnWord) const
    {
        if (!AText || ALength <= 0)
            return;
        const char16_t *const text = reinterpret_cast<const char16_t *>(AText);
        const char16_t *const end = text + ALength;
        const char16_t *p = text;
        for (;;) {
            while (p != end && IsSeparator(*p))
                ++p;
            if (p == end)
                return;
            const char16_t *const w = p;
            while (p != end && !IsSeparator(*p))
                ++p;
            AOnWord(int(w - text), int(p - w));
        }
    }

    template <typename F>
    void ForEachWord(QStringView AText, F &&AOnWord) const
    {
        ForEachWord(AText.data(), int(AText.size()), std::forward<F>(AOnWord));
    }

    // The words of AText, in order (for callers that want them as a list).
    QList<QStringView> Words(QStringView AText) const;

private:
    QString FSeparators;
    std::array<bool, 256> FLow{};
    std::vector<char16_t> FHigh; // sorted, no duplicates
    char16_t FHighMin = 0xFFFF;
    char16_t FHighMax = 0;
};
