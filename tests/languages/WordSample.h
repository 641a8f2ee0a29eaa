#pragma once
// A deterministic sample of a Hunspell word list: letter-only stems spread
// evenly over the .dic, so that every part of the alphabet takes part.

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <functional>

// True when AWord starts with a letter and every code point of it is a
// letter or a combining mark: no digits, apostrophes, hyphens or dots.
bool IsLetterWord(QStringView AWord);

// The stem of one .dic line, in the dictionary's encoding: the text before
// the flags ("/...") and before any morphological field (after a tab or a
// space). An escaped slash ("\/") ends the stem too; IsLetterWord then
// refuses the backslash.
QByteArrayView StemOf(QByteArrayView ALine);

// True when AWord is made of letters, digits, combining marks and
// apostrophes (' or U+2019), hyphen-minus and periods, holds a letter, and
// has one of those joiners inside it (not first, not last): "can't", "e.g",
// "A3-format", "c'hwec'h"; not "yahoo!-s" or "poli(vinil-éter)".
bool HasInnerJoiner(QStringView AWord);

// Up to ACount stems of the .dic text ADic (its first line is the entry
// count): the entries are cut into ACount equal runs, and from each run the
// first stem that ADecode turns into a word AKeep wants (by default a
// letter-only word) is taken.
QStringList SampleStems(QByteArrayView ADic, int ACount,
                        const std::function<QString(QByteArrayView)> &ADecode,
                        const std::function<bool(QStringView)> &AKeep = IsLetterWord);

// The words of a running text with what joins them inside: letters and
// marks, and the apostrophes, hyphens, middle dots and periods between two
// letters ("aujourd'hui", "paral·lel", "d.w.z").
QStringList JoinedWords(QStringView AText);

// The words of a running text as a reader sees them: the maximal runs of
// letters and combining marks.
QStringList LetterWords(QStringView AText);

// AWord with its code points in reverse order: mostly no word at all.
QString Reversed(QStringView AWord);
