// The base edit's search and replace, with the questions they ask.

#include "controls/XQZBaseEdit.h"

#include "controls/XQZBaseEditSearch_p.h"
#include "framework/XQZUserDialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace {

QString Tr(const char *AText)
{
    return QCoreApplication::translate("TXQZBaseEdit", AText);
}

// The scan of one search or search-and-replace: where the next hit may be,
// where the scan began, and whether it went round the end of the text.
struct TSearchScan
{
    TXQZSearchDirection Direction;
    // Going down: hits start here or later. Going up: hits end here or
    // earlier.
    int Pos;
    // The first position the scan examined: going down, the first start;
    // going up, the position after the first end. After wrapping, the scan
    // stops before it.
    int Origin;
    bool Wrapped = false;

    TSearchScan(TXQZSearchDirection ADirection, int APos)
        : Direction(ADirection), Pos(APos), Origin(ADirection == sdDown ? APos : APos + 1) {}

    // The next hit, asking AWrap once whether to go on from the other end;
    // 0 when there is none.
    template <typename TAsk>
    int Next(const TXQZTextMatcher &AMatcher, int ALength, TAsk &&AWrap)
    {
        if (!Wrapped) {
            const int hit = Direction == sdDown ? AMatcher.FindDown(Pos, INT_MAX) : AMatcher.FindUp(Pos, 0);
            if (hit != 0 || !AWrap())
                return hit;
            Wrapped = true;
            Pos = Direction == sdDown ? 1 : ALength;
        }
        return Direction == sdDown ? AMatcher.FindDown(Pos, Origin) : AMatcher.FindUp(Pos, Origin - 1);
    }

    // The text from AStart lost ARemoved characters and got AInserted.
    void Replaced(int AStart, int ARemoved, int AInserted)
    {
        if (AStart + ARemoved <= Origin)
            Origin += AInserted - ARemoved;
        else if (AStart < Origin)
            Origin = AStart + AInserted;
        Pos = Direction == sdDown ? AStart + AInserted : AStart - 1;
    }

    void Skipped(int AHit, int ALength) { Pos = Direction == sdDown ? AHit + ALength : AHit - 1; }
};

} // namespace

// ===========================================================================
// Search and replace

int TXQZBaseEdit::SearchStartPos(TXQZSearchStart AFrom, TXQZSearchDirection ADirection) const
{
    const int length = FStore.Length();
    switch (AFrom) {
    case stTop:
        return 1;
    case stBottom:
        return length;
    case stCursor:
        break;
    }
    // Going down from a caret at the end finds nothing before wrapping: the
    // last character lies behind the caret.
    return ADirection == sdDown ? FCurrentChar : std::min(FCurrentChar, length);
}

void TXQZBaseEdit::SelectSearchHit(int AStart, int ALength, TXQZSearchDirection ADirection)
{
    WithinUpdate([&] {
        FSearching = true;
        try {
            SetCurrentChar(AStart);
            SetCurrentChar(ADirection == sdDown ? AStart + ALength : AStart - 1);
            FFoundAtPos = AStart;
            SetSelRange(AStart, ALength, false);
        } catch (...) {
            FSearching = false;
            throw;
        }
        FSearching = false;
    });
}

bool TXQZBaseEdit::Search(const QString &S, TXQZSearchStart AFrom, bool ACaseSensitive, bool AWholeWords,
                          TXQZSearchDirection ADirection)
{
    FFoundAtPos = 0;
    if (FStore.IsEmpty() || S.isEmpty())
        return false;
    const TXQZTextMatcher matcher(FStore, S, ACaseSensitive, AWholeWords, FDelimiters,
                                  FOptions.Contains(eoUserLocale));
    TSearchScan scan(ADirection, SearchStartPos(AFrom, ADirection));
    const int hit = scan.Next(matcher, FStore.Length(), [&] {
        return FAskForLoop
            && TXQZUserDialogs::Current()->Confirm(
                this, Tr("Search"),
                ADirection == sdDown ? Tr("At bottom ... restart from top?") : Tr("At top ... restart from bottom?"));
    });
    if (hit == 0)
        return false;
    SelectSearchHit(hit, matcher.PatternLength(), ADirection);
    return true;
}

bool TXQZBaseEdit::SearchAndReplace(const QString &S, const QString &R, TXQZSearchStart AFrom,
                                    bool ACaseSensitive, bool AWholeWords, TXQZSearchDirection ADirection,
                                    bool AAsk, bool AAll)
{
    FFoundAtPos = 0;
    if (FStore.IsEmpty() || S.isEmpty() || !AllowedOperation(R))
        return false;
    const int n = int(S.size());
    TSearchScan scan(ADirection, SearchStartPos(AFrom, ADirection));
    bool result = false;
    bool ask = AAsk;
    bool all = AAll;
    for (;;) {
        // The matcher reads the text as it is now, after earlier replacements.
        const TXQZTextMatcher matcher(FStore, S, ACaseSensitive, AWholeWords, FDelimiters,
                                      FOptions.Contains(eoUserLocale));
        const int hit = scan.Next(matcher, FStore.Length(), [&] {
            return FAskForLoop
                && TXQZUserDialogs::Current()->Confirm(this, Tr("Search"),
                                                       ADirection == sdDown ? Tr("At bottom ... restart from top?")
                                                                            : Tr("At top ... restart from bottom?"));
        });
        if (hit == 0)
            break;
        FFoundAtPos = hit;
        SelectSearchHit(hit, n, ADirection);
        TXQZDialogButton answer = dbYes;
        if (ask) {
            TXQZDialogButtons buttons{dbYes, dbNo, dbCancel};
            if (!all)
                buttons.Include(dbAll);
            answer = TXQZUserDialogs::Current()->Ask(this, QString(), Tr("Replace") + QStringLiteral("?"), buttons);
        }
        if (answer == dbCancel)
            break;
        if (answer == dbAll) {
            // This hit and every further one, without asking.
            ask = false;
            all = true;
        }
        if (answer == dbYes || answer == dbAll) {
            SetSelText(R);
            if (FLastEdit.Applied) {
                result = true;
                scan.Replaced(FLastEdit.Start, FLastEdit.Removed, FLastEdit.Inserted);
            } else {
                scan.Skipped(hit, n);
            }
        } else {
            scan.Skipped(hit, n);
        }
        if (!all)
            break;
        SetSelLength(0);
    }
    return result;
}

