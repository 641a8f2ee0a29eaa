#pragma once
// Finding a pattern in an edit's text (1-based positions), for Search and
// SearchAndReplace of the base edit. Pure text work: no caret, no dialogs.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZTextStore.h"

#include <QLocale>
#include <QString>
#include <QStringView>

class TXQZTextMatcher
{
public:
    TXQZTextMatcher(const TXQZTextStore &AStore, const QString &APattern, bool ACaseSensitive, bool AWholeWords,
                    const TXQZDelimiters &ADelimiters, bool AUserLocale)
        : FStore(AStore)
        , FPattern(APattern)
        , FCaseSensitive(ACaseSensitive)
        , FWholeWords(AWholeWords)
        , FDelimiters(ADelimiters)
        , FUserLocale(AUserLocale)
    {
        if (!FCaseSensitive && FUserLocale)
            FPattern = QLocale::system().toUpper(FPattern);
    }

    int PatternLength() const { return int(FPattern.size()); }

    // The first hit starting at AFrom or later and before ABefore; 0 if none.
    int FindDown(int AFrom, int ABefore) const
    {
        const int n = PatternLength();
        const int last = std::min(FStore.Length() - n + 1, ABefore - 1);
        for (int i = std::max(AFrom, 1); i <= last; ++i)
            if (MatchesAt(i))
                return i;
        return 0;
    }

    // The last hit ending at AEndAtMost or before and after AEndAbove; 0 if none.
    int FindUp(int AEndAtMost, int AEndAbove) const
    {
        const int n = PatternLength();
        const int lastEnd = std::min(AEndAtMost, FStore.Length());
        for (int i = lastEnd - n + 1; i >= 1 && i + n - 1 > AEndAbove; --i)
            if (MatchesAt(i))
                return i;
        return 0;
    }

private:
    bool MatchesAt(int AStart) const
    {
        const int n = PatternLength();
        // A pattern over a block end (one with a line break) is copied out.
        QString copy;
        QStringView window;
        if (FStore.IsContiguous(AStart - 1, n)) {
            window = FStore.View(AStart - 1, n);
        } else {
            copy = FStore.Mid(AStart - 1, n);
            window = copy;
        }
        bool equal = false;
        if (FCaseSensitive)
            equal = window == FPattern;
        else if (FUserLocale)
            equal = QLocale::system().toUpper(window.toString()) == FPattern;
        else
            equal = window.compare(FPattern, Qt::CaseInsensitive) == 0;
        if (!equal || !FWholeWords)
            return equal;
        const int before = AStart - 1;
        const int after = AStart + n;
        return (before < 1 || IsDelimiter(before)) && (after > FStore.Length() || IsDelimiter(after));
    }

    bool IsDelimiter(int APos) const { return FDelimiters.Contains(FStore.At(APos - 1).unicode()); }

    const TXQZTextStore &FStore;
    QString FPattern;
    bool FCaseSensitive;
    bool FWholeWords;
    const TXQZDelimiters &FDelimiters;
    bool FUserLocale;
};
