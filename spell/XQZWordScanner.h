#pragma once
// Splitting text into words and finding the misspelled ones.
//
// Every code point is a word character, a separator or a joiner:
//   - separators: the control characters 1 to 31 and the space, symbols and
//     emoji with their modifiers and joiners (skin tones, regional indicators,
//     keycaps, the zero width joiner and variation selectors after anything
//     but a word character), always; and every code point listed in the
//     separator string, and only those: a code unit is compared whole, so a
//     letter such as U+0440 never stands in for the '@' that shares its low
//     byte;
//   - joiners: the listed separators among ' U+2019 - U+2010 U+2011 and '.',
//     which split words but hold them together in a joined run (below);
//   - word characters: everything else, and every character of the word
//     character string (the dictionaries' own WORDCHARS), which overrides
//     the separator string and the symbol rule.
// NUL is a word character; so is an unpaired surrogate.
//
// A run is a maximal stretch without separators; its joiners cut it into
// words. Checking a run (ForEachError):
//   1. words without a letter (numbers, marks) are never asked about;
//   2. each word is asked as it stands, then without the marks at its ends
//      (the non-letters, non-digits that word characters may put there);
//   3. when a word is rejected and the run holds a joiner, the run is asked
//      whole: as it stands, without the marks at its ends but keeping a
//      trailing period, then without any mark at its ends. Any accepted form
//      means the run is correct; otherwise the run without its end marks is
//      the error, so that suggestions and replacing work on all of it.
// Only what the spelling callback accepts is ever left unmarked.
//
// The scanner holds no text and asks nobody about words itself: the spell
// link, the command-line checker and the controls all go through it, so that
// a word means the same thing everywhere.

#include "framework/XQZExport.h"
#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class XQZ_EXPORT TXQZWordScanner
{
public:
    // The checker's default separators: ASCII punctuation (the apostrophe,
    // the hyphen-minus and the period among them, which join), and every
    // character of the Basic Multilingual Plane in Unicode's punctuation,
    // math symbol, currency symbol and space categories, except the few
    // punctuation characters that live inside words (the middle dot of
    // Catalan, Armenian word marks, Hebrew geresh and gershayim, the Tibetan
    // tsheg, the Mongolian soft hyphen). The zero width space separates too.
    static const QString &DefaultSeparators();
    // The characters that join words into runs when they are separators:
    // ' U+2019 - U+2010 U+2011 and the period.
    static const QString &Joiners();

    // A scanner with the base set only (control characters, space, symbols).
    TXQZWordScanner();
    explicit TXQZWordScanner(const QString &ASeparators, const QString &AWordChars = QString());

    // Replaces the listed separators and word characters; the base set stays
    // (the control characters and the space even against word characters).
    void SetSeparators(const QString &ASeparators, const QString &AWordChars = QString());
    const QString &Separators() const { return FSeparators; }
    const QString &WordChars() const { return FWordChars; }

    // True when the code unit C splits words (a separator or a joiner). A
    // surrogate half, the zero width joiner and the variation selectors
    // depend on their neighbours and answer false here.
    bool IsSeparator(char16_t C) const
    {
        const TCharClass k = Class(C);
        return k == ccSeparator || k == ccJoiner;
    }
    // True when the code unit C is a joiner.
    bool IsJoiner(char16_t C) const { return Class(C) == ccJoiner; }

    // Calls AOnWord(start, count) for every word of AText that holds a
    // letter, left to right; start is the index of its first code unit.
    template <typename F>
    void ForEachWord(const QChar *AText, int ALength, F &&AOnWord) const;
    template <typename F>
    void ForEachWord(QStringView AText, F &&AOnWord) const
    {
        ForEachWord(AText.data(), int(AText.size()), std::forward<F>(AOnWord));
    }
    // The words of AText, in order (for callers that want them as a list).
    QList<QStringView> Words(QStringView AText) const;

    // Checks AText: ASpell(const QChar *AWord, int ACount) answers whether a
    // stretch of the text is correct; AOnError(start, count) receives every
    // misspelled stretch, left to right.
    template <typename TSpell, typename TOnError>
    void ForEachError(const QChar *AText, int ALength, TSpell &&ASpell, TOnError &&AOnError) const;

private:
    enum TCharClass : std::uint8_t { ccWord = 0, ccSeparator = 1, ccJoiner = 2, ccSpecial = 3 };

    TCharClass Class(char16_t C) const
    {
        if (C < 256)
            return TCharClass(FLow[C]);
        return TCharClass((FHigh[C >> 2] >> ((C & 3) << 1)) & 3);
    }
    // The class of the code point at AAt when its code unit is special, and
    // its code units times 4. APrevWord: the code point before it is a word
    // character.
    int SpecialClass(const char16_t *AAt, const char16_t *AEnd, bool APrevWord) const;

    // Calls AOnRun(start, end) for every run, and AOnPiece(start, end) for
    // every word of it before.
    template <typename TOnPiece, typename TOnRun>
    void ForEachRun(const char16_t *AText, const char16_t *AEnd, TOnPiece &&AOnPiece, TOnRun &&AOnRun) const;

    static bool HasLetter(const char16_t *AStart, const char16_t *AEnd)
    {
        // Most words start with an ASCII letter.
        return char16_t((*AStart | 0x20) - u'a') < 26 || HasLetterBeyond(AStart, AEnd);
    }
    static bool HasLetterBeyond(const char16_t *AStart, const char16_t *AEnd);
    // The stretch without the marks at its ends (code points that are no
    // letter, number or combining mark).
    static void Trim(const char16_t *&AStart, const char16_t *&AEnd);
    template <typename TSpell>
    static bool AcceptsAnyForm(const char16_t *AStart, const char16_t *AEnd, TSpell &ASpell)
    {
        return ASpell(reinterpret_cast<const QChar *>(AStart), int(AEnd - AStart)) ||
               AcceptsTrimmedForm(AStart, AEnd, ASpell);
    }
    // The stretch without the marks at its ends, keeping a trailing period
    // first, then without any.
    template <typename TSpell>
    static bool AcceptsTrimmedForm(const char16_t *AStart, const char16_t *AEnd, TSpell &ASpell);

    QString FSeparators;
    QString FWordChars;
    std::array<std::uint8_t, 256> FLow{};
    std::vector<std::uint8_t> FHigh;      // two bits per BMP code unit
    std::vector<char32_t> FHighSeparators; // listed code points beyond the BMP, sorted
    std::vector<char32_t> FHighWordChars;  // word characters beyond the BMP, sorted
};

// ---------------------------------------------------------------------------

template <typename TOnPiece, typename TOnRun>
void TXQZWordScanner::ForEachRun(const char16_t *AText, const char16_t *AEnd, TOnPiece &&AOnPiece,
                                 TOnRun &&AOnRun) const
{
    const char16_t *p = AText;
    for (;;) {
        // Separators. first: the code units of the run's first code point.
        int first = 1;
        for (;;) {
            if (p == AEnd)
                return;
            const TCharClass k = Class(*p);
            if (k == ccSeparator) {
                ++p;
                continue;
            }
            if (k != ccSpecial)
                break;
            const int special = SpecialClass(p, AEnd, false);
            first = special >> 2;
            if ((special & 3) != ccSeparator)
                break;
            p += first;
        }
        const char16_t *const run = p;
        bool joined = false;
        for (;;) {
            // p is at a word character or a joiner.
            if (Class(*p) != ccJoiner) {
                const char16_t *const piece = p;
                p += first;
                // The tight loop: most text is word characters.
                for (;;) {
                    while (p != AEnd && Class(*p) == ccWord)
                        ++p;
                    if (p == AEnd || Class(*p) != ccSpecial)
                        break;
                    const int special = SpecialClass(p, AEnd, true);
                    if ((special & 3) != ccWord)
                        break;
                    p += special >> 2;
                }
                AOnPiece(piece, p);
                if (p == AEnd || Class(*p) != ccJoiner)
                    break;
            }
            joined = true;
            ++p;
            if (p == AEnd)
                break;
            const TCharClass k = Class(*p);
            if (k == ccSeparator)
                break;
            first = 1;
            if (k == ccSpecial) {
                const int special = SpecialClass(p, AEnd, false);
                if ((special & 3) == ccSeparator)
                    break;
                first = special >> 2;
            }
        }
        AOnRun(run, p, joined);
    }
}

template <typename F>
void TXQZWordScanner::ForEachWord(const QChar *AText, int ALength, F &&AOnWord) const
{
    if (!AText || ALength <= 0)
        return;
    const char16_t *const text = reinterpret_cast<const char16_t *>(AText);
    ForEachRun(
        text, text + ALength,
        [&](const char16_t *AStart, const char16_t *AEnd) {
            if (HasLetter(AStart, AEnd))
                AOnWord(int(AStart - text), int(AEnd - AStart));
        },
        [](const char16_t *, const char16_t *, bool) {});
}

template <typename TSpell>
bool TXQZWordScanner::AcceptsTrimmedForm(const char16_t *AStart, const char16_t *AEnd, TSpell &ASpell)
{
    const char16_t *from = AStart;
    const char16_t *to = AEnd;
    Trim(from, to);
    if (from == to)
        return false;
    const char16_t *withPeriod = to;
    if (withPeriod != AEnd && *withPeriod == u'.')
        ++withPeriod;
    if ((from != AStart || withPeriod != AEnd) &&
        ASpell(reinterpret_cast<const QChar *>(from), int(withPeriod - from)))
        return true;
    return withPeriod != to && ASpell(reinterpret_cast<const QChar *>(from), int(to - from));
}

template <typename TSpell, typename TOnError>
void TXQZWordScanner::ForEachError(const QChar *AText, int ALength, TSpell &&ASpell, TOnError &&AOnError) const
{
    if (!AText || ALength <= 0)
        return;
    const char16_t *const text = reinterpret_cast<const char16_t *>(AText);
    // Once a word of the run is rejected the run is decided as a whole: the
    // words after it are not asked about.
    bool rejected = false;
    ForEachRun(
        text, text + ALength,
        [&](const char16_t *AStart, const char16_t *AEnd) {
            if (!rejected && HasLetter(AStart, AEnd) && !AcceptsAnyForm(AStart, AEnd, ASpell))
                rejected = true;
        },
        [&](const char16_t *AStart, const char16_t *AEnd, bool AJoined) {
            if (!rejected)
                return;
            rejected = false;
            if (AJoined && AcceptsAnyForm(AStart, AEnd, ASpell))
                return;
            Trim(AStart, AEnd);
            AOnError(int(AStart - text), int(AEnd - AStart));
        });
}
