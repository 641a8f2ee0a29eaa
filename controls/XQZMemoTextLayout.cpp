#include "controls/XQZMemoTextLayout.h"

#include "controls/XQZCustomMemo.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZRowLayout.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZVisualRuns.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <climits>

namespace {

constexpr const char *UNIT = "XQZCustomMemo";

constexpr char16_t CR = 13;
// Texts of up to this many lines are laid out whole; longer ones lazily.
std::size_t EagerLines = 2000;
constexpr char16_t LF = 10;
// Lines whose measure is kept: more than two screens of rows, so that
// painting a screen of marks never measures its lines again.
constexpr std::size_t KEPT_MEASURES = 128;
// The glyphs of a line this long cost far more than its text: only one
// such line keeps them once wrapped.
constexpr int LONG_LINE = 4 * TXQZRowLayout::PIECE_MAX;

// Detaches AFlag on every exit from GetCaretPos.
class TFlagScope
{
public:
    TFlagScope(bool *&ASlot, bool *AFlag) : FSlot(ASlot) { FSlot = AFlag; }
    ~TFlagScope() { FSlot = nullptr; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool *&FSlot;
};

} // namespace

TXQZMemoTextLayout::TXQZMemoTextLayout(TXQZCustomMemo *AOwner)
    : FMemo(AOwner)
{
}

TXQZMemoTextLayout::~TXQZMemoTextLayout() = default;

void TXQZMemoTextLayout::SetEagerLineLimit(int ALines)
{
    EagerLines = std::size_t(std::max(ALines, 0));
}

// ===========================================================================
// Invalidation

void TXQZMemoTextLayout::Invalidate(TXQZEditChanges AChanges, bool ACheckSpell, int AEditStart,
                                    int ARemoved, int AInserted)
{
    if (AChanges.Contains(euTextChanged)) {
        FCheckSpell = ACheckSpell;
        FHideCaretError = true;
        if (AEditStart < 1 || (!FValid.Contains(tsLines) && !FEditPending)) {
            // The whole text is new (or the lines were never split).
            FEditPending = false;
            FValid = TXQZMemoTextStatus{};
        } else if (!FEditPending) {
            FEditPending = true;
            FEditStart = AEditStart;
            FEditOldEnd = AEditStart + ARemoved;
            FEditNewEnd = AEditStart + AInserted;
        } else {
            // Merge with the edit still pending: positions in front of
            // FEditStart and behind FEditNewEnd are the old text's.
            const int end = std::max(FEditNewEnd, AEditStart + ARemoved);
            FEditOldEnd = end + (FEditOldEnd - FEditNewEnd);
            FEditNewEnd = end + AInserted - ARemoved;
            FEditStart = std::min(FEditStart, AEditStart);
        }
        if (FEditPending) {
            FValid -= TXQZMemoTextStatus{tsLines, tsLayout, tsCaret};
        }
        AChanges -= TXQZEditChanges{euTextChanged, euTextLayout};
    }
    Invalidate(AChanges);
}

void TXQZMemoTextLayout::Invalidate(TXQZEditChanges AChanges)
{
    XQZ_ASSERT(!AChanges.Contains(euTextChanged), UNIT);
    if (AChanges.Contains(euTextLayout)) {
        FValid -= TXQZMemoTextStatus{tsLayout, tsCaret};
        FWrapAll = true;
    }
    if (AChanges.Contains(euCursorAppearance))
        FValid -= TXQZMemoTextStatus{tsCaret};
    if (AChanges.Contains(euCursorChanged))
        ScheduleCaretIntoView();
}

void TXQZMemoTextLayout::ScheduleScrollTo(int ATopRow, int AScrollOffset)
{
    FScrollVertTo = ATopRow;
    FScrollVertBy = 0;
    FScrollHorzTo = AScrollOffset;
    FCaretIntoView = false;
}

void TXQZMemoTextLayout::ScheduleScrollBy(int ARows)
{
    if (FScrollVertTo != -1)
        FScrollVertTo = std::max(FScrollVertTo + ARows, 0);
    else
        FScrollVertBy += ARows;
    FCaretIntoView = false;
}

void TXQZMemoTextLayout::ScheduleCaretIntoView()
{
    FScrollVertTo = -1;
    FScrollVertBy = 0;
    FScrollHorzTo = -1;
    FCaretIntoView = true;
}

void TXQZMemoTextLayout::Require(TXQZMemoTextStage AStage)
{
    if (!FValid.Contains(tsLines))
        UpdateLines();
    if (AStage == tsLines)
        return;
    if (!FValid.Contains(tsLayout))
        UpdateLayout();
    if (AStage == tsCaret && !FValid.Contains(tsCaret))
        UpdateCaret();
}

// ===========================================================================
// Pending shift of the lines behind the last edit

int TXQZMemoTextLayout::LinePos(int AIndex) const
{
    return FLines[std::size_t(AIndex)].CharPos + (AIndex >= FShiftFrom ? FShiftPos : 0);
}

int TXQZMemoTextLayout::LineFirstRow(int AIndex) const
{
    return FLines[std::size_t(AIndex)].FirstRow + (AIndex >= FShiftFrom ? FShiftRow : 0);
}

void TXQZMemoTextLayout::ApplyShift()
{
    for (std::size_t i = std::size_t(FShiftFrom); i < FLines.size(); ++i) {
        FLines[i].CharPos += FShiftPos;
        FLines[i].FirstRow += FShiftRow;
    }
    FShiftFrom = int(FLines.size());
    FShiftPos = 0;
    FShiftRow = 0;
}

void TXQZMemoTextLayout::ShiftFrom(int AIndex, int APosDelta, int ARowDelta)
{
    // Only the lines between the old and the new boundary are touched, so
    // that edits close to each other cost little.
    const int n = int(FLines.size());
    if (AIndex >= FShiftFrom) {
        for (int i = FShiftFrom; i < std::min(AIndex, n); ++i) {
            FLines[std::size_t(i)].CharPos += FShiftPos;
            FLines[std::size_t(i)].FirstRow += FShiftRow;
        }
    } else {
        for (int i = AIndex; i < std::min(FShiftFrom, n); ++i) {
            FLines[std::size_t(i)].CharPos -= FShiftPos;
            FLines[std::size_t(i)].FirstRow -= FShiftRow;
        }
    }
    FShiftFrom = AIndex;
    FShiftPos += APosDelta;
    FShiftRow += ARowDelta;
}

// ===========================================================================
// Lines

void TXQZMemoTextLayout::SplitLines(int APos, int AUntil, std::vector<TLineEntry> &ALines,
                                    bool &AEndsText) const
{
    const TXQZTextStore &text = FMemo->TextStore();
    const int n = text.Length();
    // The store hands out its text in chunks; the scan only moves forward.
    QStringView chunk;
    int chunkStart = 0;
    auto at = [&](int AIndex) {
        if (AIndex >= chunkStart + chunk.size()) {
            chunk = text.Chunk(AIndex);
            chunkStart = AIndex;
        }
        return chunk[AIndex - chunkStart].unicode();
    };
    int i = APos - 1;  // 0-based scan point
    AEndsText = false;
    for (;;) {
        const int start = i;
        while (i < n) {
            const char16_t c = at(i);
            if (c == CR || c == LF)
                break;
            ++i;
        }
        TLineEntry line;
        line.CharPos = start + 1;
        line.CharCount = i - start;
        ALines.push_back(std::move(line));
        if (i >= n) {
            AEndsText = true;
            return;
        }
        const int end = i + 1;  // 1-based position of the break
        if (at(i) == CR && i + 1 < n && at(i + 1) == LF)
            ++i;
        ++i;
        if (end >= AUntil)
            return;
    }
}

void TXQZMemoTextLayout::RebuildLines()
{
    FLineEditKnown = false;
    FLines.clear();
    bool endsText = false;
    SplitLines(1, INT_MAX, FLines, endsText);
    FShiftFrom = int(FLines.size());
    FShiftPos = 0;
    FShiftRow = 0;
    FRowCount = 0;
    FRowWidths.clear();
    FMeasures.clear();
    FWrapAll = true;
    FDamageAll = true;
}

bool TXQZMemoTextLayout::SpliceLines()
{
    const TXQZTextStore &text = FMemo->TextStore();
    const int delta = FEditNewEnd - FEditOldEnd;
    const int count = int(FLines.size());
    // The lines of the old text that the edit touches.
    const int first = CharPosToLine(FEditStart);
    const int last = CharPosToLine(FEditOldEnd);
    const int oldEnd = LinePos(last) + FLines[std::size_t(last)].CharCount;
    const int oldBreak = last + 1 < count ? LinePos(last + 1) - oldEnd : 0;
    const int start = LinePos(first);
    // A break that an edit split or joined to its neighbour is beyond a
    // local repair.
    if (start > 1 && start - 1 <= text.Length() && text.At(start - 2).unicode() == CR
        && start <= text.Length() && text.At(start - 1).unicode() == LF)
        return false;
    if (oldEnd < FEditOldEnd || oldEnd + delta < FEditStart)
        return false;

    std::vector<TLineEntry> fresh;
    bool endsText = false;
    SplitLines(start, oldEnd + delta, fresh, endsText);
    const TLineEntry &tail = fresh.back();
    if (tail.CharPos + tail.CharCount != oldEnd + delta)
        return false;
    const int newBreak = endsText ? 0
        : (text.At(oldEnd + delta - 1).unicode() == CR && oldEnd + delta < text.Length()
           && text.At(oldEnd + delta).unicode() == LF) ? 2 : 1;
    if (newBreak != oldBreak)
        return false;

    const int replacedLines = last - first + 1;
    const int addedLines = int(fresh.size());
    FLineEditKnown = true;
    FLineEditFirst = first;
    FLineEditRemoved = replacedLines;
    FLineEditAdded = addedLines;
    if (!FDamagePending) {
        FDamagePending = true;
        FDamageFrom = first;
        FDamageTo = first + addedLines;
        FDamageToEnd = addedLines != replacedLines;
        FDamageRowCount = FRowCount;
    } else {
        // Line numbers behind the earlier edit are stable only while no
        // edit changes the number of lines.
        FDamageFrom = std::min(FDamageFrom, first);
        FDamageTo = std::max(FDamageTo, first + addedLines);
        FDamageToEnd = FDamageToEnd || addedLines != replacedLines;
    }

    // Take the replaced lines' rows out of the counts.
    int oldRows = 0;
    for (int i = first; i <= last; ++i) {
        RowsChanged(FLines[std::size_t(i)], -1);
        oldRows += LineRowCount(FLines[std::size_t(i)]);
    }
    SpliceMeasures(first, last, addedLines);
    // The fresh lines are laid out with the next layout update.
    if (FExactLines > last)
        FExactLines += addedLines - replacedLines;
    else if (FExactLines > first)
        FExactLines = first + addedLines;
    const int firstRow = LineFirstRow(first);
    const int replaced = last - first + 1;
    const int added = int(fresh.size());
    for (TLineEntry &line : fresh) {
        line.FirstRow = firstRow;
        line.Fresh = true;
    }
    if (added == replaced) {
        for (int i = 0; i < added; ++i) {
            // Stored values of shifted lines do not carry the shift.
            if (first + i >= FShiftFrom) {
                fresh[std::size_t(i)].CharPos -= FShiftPos;
                fresh[std::size_t(i)].FirstRow -= FShiftRow;
            }
            FLines[std::size_t(first + i)] = std::move(fresh[std::size_t(i)]);
        }
    } else {
        ApplyShift();
        FLines.erase(FLines.begin() + first, FLines.begin() + last + 1);
        FLines.insert(FLines.begin() + first, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        FShiftFrom = int(FLines.size());
    }
    FRowCount -= oldRows;
    ShiftFrom(first + added, delta, -oldRows);

    if (!FWrapAll) {
        // Merge with lines still waiting for their rows.
        if (FWrapFrom < FWrapTo) {
            if (FWrapFrom > last)
                FWrapFrom += added - replaced;
            if (FWrapTo > last)
                FWrapTo += added - replaced;
            FWrapFrom = std::min(FWrapFrom, first);
            FWrapTo = std::max(FWrapTo, first + added);
        } else {
            FWrapFrom = first;
            FWrapTo = first + added;
        }
    }
    return true;
}

void TXQZMemoTextLayout::UpdateLines()
{
    FValid.Include(tsLines);
    const bool splice = FEditPending && !FLines.empty();
    FEditPending = false;
    if (!splice || !SpliceLines())
        RebuildLines();
}

int TXQZMemoTextLayout::LineCount()
{
    Require(tsLines);
    return int(FLines.size());
}

QString TXQZMemoTextLayout::Lines(int AIndex)
{
    Require(tsLines);
    return FMemo->TextStore().Mid(LinePos(AIndex) - 1, FLines[std::size_t(AIndex)].CharCount);
}

void TXQZMemoTextLayout::GetLineInfo(int AIndex, bool AIncludeCRLF, int &AStart, int &ACount)
{
    Require(tsLines);
    AStart = LinePos(AIndex);
    ACount = FLines[std::size_t(AIndex)].CharCount;
    const TXQZTextStore &text = FMemo->TextStore();
    if (AIncludeCRLF && !text.IsEmpty()) {
        // Positions are 1-based: the character behind the counted ones is
        // at index AStart + ACount - 1.
        if (AStart + ACount - 1 < text.Length() && text.At(AStart + ACount - 1).unicode() == CR)
            ++ACount;
        if (AStart + ACount - 1 < text.Length() && text.At(AStart + ACount - 1).unicode() == LF)
            ++ACount;
    }
}

int TXQZMemoTextLayout::CharPosToLine(int APos)
{
    Require(tsLines);
    // The last line that starts at or before APos.
    int lo = 0;
    int hi = int(FLines.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (LinePos(mid) <= APos)
            lo = mid;
        else
            hi = mid - 1;
    }
    return std::max(lo, 0);
}

// ===========================================================================
// Rows

bool TXQZMemoTextLayout::IsDelimiter(QChar C) const
{
    return C.unicode() < 256 && FMemo->Delimiters().Contains((unsigned char)C.unicode());
}

int TXQZMemoTextLayout::MaxRowWidth() const
{
    return FMemo->WordWrap() ? FMemo->TextRect().Width() : INT_MAX;
}

int TXQZMemoTextLayout::PartCount(const TLineEntry &ALine) const
{
    return ALine.Parts ? int(ALine.Parts->size()) : 1;
}

TXQZMemoTextLayout::TRowPart TXQZMemoTextLayout::Part(const TLineEntry &ALine, int AIndex) const
{
    if (ALine.Parts)
        return (*ALine.Parts)[std::size_t(AIndex)];
    return TRowPart{0, ALine.CharCount, ALine.Width, ALine.Width};
}

void TXQZMemoTextLayout::RowsChanged(const TLineEntry &ALine, int ASign)
{
    // Only a laid-out line's rows are counted.
    if (!ALine.Wrapped)
        return;
    for (int i = 0; i < PartCount(ALine); ++i) {
        const int width = Part(ALine, i).AlignWidth;
        auto it = FRowWidths.find(width);
        if (ASign > 0) {
            if (it == FRowWidths.end())
                FRowWidths.emplace(width, 1);
            else
                ++it->second;
        } else if (it != FRowWidths.end() && --it->second == 0) {
            FRowWidths.erase(it);
        }
    }
}

void TXQZMemoTextLayout::MeasureLine(TLineEntry &ALine, bool AKeepGlyphs)
{
    ALine.Width = 0;
    ALine.Measured = true;
    ++FMeasuredLines;
    if (ALine.CharCount == 0)
        return;
    const int index = LineIndex(ALine);
    const bool kept = std::any_of(FMeasures.begin(), FMeasures.end(),
                                  [index](const TLineMeasure &M) { return M.Line == index; });
    if (kept || ALine.CharCount > TXQZRowLayout::PIECE_MAX) {
        // A long line is measured by the row that will answer its
        // positions: shaped once, and after an edit only where it changed.
        ALine.Width = LineRow(index, AKeepGlyphs).Width();
        return;
    }
    const QChar *text = FMemo->TextStore().View(LinePos(index) - 1, ALine.CharCount).data();
    ALine.Width = TXQZRowMeasure(FMemo->font()).EndExtent(QString(text, ALine.CharCount));
}

TXQZRowLayout &TXQZMemoTextLayout::LineRow(int AIndex, bool AKeepGlyphs)
{
    return *Measure(AIndex, AKeepGlyphs).Row;
}

TXQZMemoTextLayout::TLineMeasure &TXQZMemoTextLayout::Measure(int AIndex, bool AKeepGlyphs)
{
    auto it = std::find_if(FMeasures.begin(), FMeasures.end(),
                           [AIndex](const TLineMeasure &M) { return M.Line == AIndex; });
    const QString text = [&] {
        const TLineEntry &line = FLines[std::size_t(AIndex)];
        return it == FMeasures.end() || it->Stale ? FMemo->TextStore().Mid(LinePos(AIndex) - 1, line.CharCount) : QString();
    }();
    if (it == FMeasures.end()) {
        if (FMeasures.size() >= KEPT_MEASURES)
            FMeasures.erase(std::min_element(FMeasures.begin(), FMeasures.end(),
                                             [](const TLineMeasure &A, const TLineMeasure &B) { return A.Used < B.Used; }));
        TLineMeasure measure;
        measure.Line = AIndex;
        measure.Row = std::make_unique<TXQZRowLayout>(FMemo->font());
        measure.Row->SetText(text, AKeepGlyphs);
        FMeasures.push_back(std::move(measure));
        it = FMeasures.end() - 1;
    } else if (it->Stale) {
        it->Stale = false;
        it->Changed = true;
        it->Change = it->Row->SetText(text);
    }
    it->Used = ++FMeasureClock;
    return *it;
}

void TXQZMemoTextLayout::SpliceMeasures(int AFirst, int ALast, int AAdded)
{
    const int delta = AAdded - (ALast - AFirst + 1);
    for (auto it = FMeasures.begin(); it != FMeasures.end();) {
        if (it->Line > ALast) {
            it->Line += delta;
        } else if (it->Line == AFirst && ALast == AFirst && AAdded == 1) {
            // An edit inside the line: its row lays out again only the
            // pieces near the change, and its rows are wrapped again from
            // where the change begins. The rows it had go with it (unless
            // an earlier edit was not wrapped yet: then it is wrapped whole).
            const TLineEntry &line = FLines[std::size_t(AFirst)];
            it->OldParts.clear();
            if (line.Wrapped && !it->Stale && !it->Changed) {
                for (int i = 0; i < PartCount(line); ++i)
                    it->OldParts.push_back(Part(line, i));
                it->OldWrapWidth = FWrapWidth;
            }
            it->Stale = true;
        } else if (it->Line >= AFirst) {
            it = FMeasures.erase(it);
            continue;
        }
        ++it;
    }
}

int TXQZMemoTextLayout::WrapFit(const TLineEntry &ALine, int AOffset, int AFit) const
{
    // A line lies inside one block of the store: read in place.
    const QStringView text = FMemo->TextStore().View(LinePos(int(&ALine - FLines.data())) - 1, ALine.CharCount);
    const int pos = AOffset;  // the row's start in the line
    const int n = ALine.CharCount - AOffset;
    int fit = AFit;
    if (fit == 0)
        fit = text.at(pos).isHighSurrogate() && n > 1 ? 2 : 1;
    if (fit < n) {
        const QChar c = text.at(pos + fit);
        if (c.unicode() >= 1 && c.unicode() <= 32 && IsDelimiter(c))
            ++fit;
    }
    for (int i = fit - 1; i >= 0; --i) {
        if (IsDelimiter(text.at(pos + i)))
            return i + 1;
    }
    // No delimiter: broken where the width ends, but never inside a
    // surrogate pair.
    if (fit < n && fit > 1 && text.at(pos + fit).isLowSurrogate())
        --fit;
    return fit;
}

void TXQZMemoTextLayout::WrapLine(TLineEntry &ALine, int AMaxWidth)
{
    const int index = LineIndex(ALine);
    const bool wrapping = AMaxWidth < INT_MAX;
    if (!ALine.Measured)
        MeasureLine(ALine, wrapping);
    ALine.Parts.reset();
    ALine.Wrapped = true;
    auto kept = std::find_if(FMeasures.begin(), FMeasures.end(),
                             [index](const TLineMeasure &M) { return M.Line == index; });
    if (ALine.CharCount > 0 && (AMaxWidth < 1 || ALine.Width > AMaxWidth)) {
        auto parts = std::make_unique<std::vector<TRowPart>>();
        if (kept == FMeasures.end() || !RewrapChange(ALine, *kept, AMaxWidth, *parts)) {
            parts->clear();
            WrapRows(ALine, LineRow(index, true), AMaxWidth, 0, *parts);
        }
        const TRowPart &only = parts->front();
        if (parts->size() > 1 || only.Count != ALine.CharCount || only.Width != ALine.Width
            || only.AlignWidth != ALine.Width)
            ALine.Parts = std::move(parts);
        kept = std::find_if(FMeasures.begin(), FMeasures.end(),
                            [index](const TLineMeasure &M) { return M.Line == index; });
    }
    if (kept != FMeasures.end()) {
        kept->Changed = false;
        kept->OldParts.clear();
        if (ALine.CharCount > LONG_LINE) {
            // The glyphs of one long line are kept: the line last wrapped,
            // where the caret is, so that typing into it wraps it again
            // without shaping it again. Any other long line drops them.
            for (TLineMeasure &other : FMeasures)
                if (other.HoldsGlyphs && &other != &*kept) {
                    other.Row->ReleaseGlyphs();
                    other.HoldsGlyphs = false;
                }
            kept->HoldsGlyphs = true;
        }
    }
}

int TXQZMemoTextLayout::WrapRows(const TLineEntry &ALine, TXQZRowLayout &ARow, int AMaxWidth, int AOffset,
                                 std::vector<TRowPart> &AParts, int AStopFrom, const std::vector<TRowPart> *AOld,
                                 int AShift)
{
    // Each row takes what fits from where the row before ended: the first
    // position whose extent passes the row's right edge is searched piece
    // by piece, so a long line is measured once, never character by
    // character.
    int offset = AOffset;
    int n = ALine.CharCount - offset;
    int base = ARow.Extent(offset);
    while (n > 0) {
        if (AOld && offset >= AStopFrom) {
            const int old = offset - AShift;
            const auto at = std::lower_bound(AOld->begin(), AOld->end(), old,
                                             [](const TRowPart &A, int B) { return A.Offset < B; });
            if (at != AOld->end() && at->Offset == old) {
                for (auto it = at; it != AOld->end(); ++it) {
                    TRowPart part = *it;
                    part.Offset += AShift;
                    AParts.push_back(part);
                }
                return offset;
            }
        }
        TRowPart part;
        part.Offset = offset;
        int fit = 0;
        if (AMaxWidth >= 1)
            fit = std::clamp(ARow.FirstExtentAbove(base + AMaxWidth) - 1 - offset, 0, n);
        if (fit < n)
            fit = WrapFit(ALine, offset, fit);
        part.Count = fit;
        const int end = ARow.Extent(offset + fit);
        part.Width = end - base;
        // Only a wrapped row is wider than the area with more than one
        // character: its last character is the blank that overflows. It is
        // left out of the width used for alignment, or a wrapped text would
        // count as wider than its area.
        part.AlignWidth = part.Width <= AMaxWidth || fit < 2 ? part.Width : ARow.Extent(offset + fit - 1) - base;
        AParts.push_back(part);
        offset += fit;
        n -= fit;
        base = end;
    }
    return offset;
}

bool TXQZMemoTextLayout::RewrapChange(TLineEntry &ALine, TLineMeasure &AMeasure, int AMaxWidth,
                                      std::vector<TRowPart> &AParts)
{
    const std::vector<TRowPart> &old = AMeasure.OldParts;
    if (!AMeasure.Changed || old.empty() || AMeasure.OldWrapWidth != AMaxWidth || AMaxWidth < 1)
        return false;
    const TXQZRowChange change = AMeasure.Change;
    TXQZRowLayout &row = *AMeasure.Row;
    // The rows in front of the change stand while the search for their end
    // stopped short of it: the first extent beyond the row lay in front of
    // the change, and so did the characters the break looked at.
    const int limit = change.Start > 0 ? row.Extent(change.Start - 1) : 0;
    int keep = int(std::upper_bound(old.begin(), old.end(), change.Start,
                                    [](int A, const TRowPart &B) { return A < B.Offset; })
                   - old.begin());
    while (keep > 0 && !(limit > row.Extent(old[std::size_t(keep - 1)].Offset) + AMaxWidth))
        --keep;
    AParts.assign(old.begin(), old.begin() + keep);
    const int from = keep > 0 ? old[std::size_t(keep - 1)].Offset + old[std::size_t(keep - 1)].Count : 0;
    // Behind the change the old rows come back once a row starts where one
    // started before: the positions there moved by a whole number of pixels
    // (the row's pieces are the old ones), so the rows are the same.
    const bool whole = change.Shift == std::floor(change.Shift);
    const int stop = whole && change.NewEnd < ALine.CharCount ? change.NewEnd : INT_MAX;
    WrapRows(ALine, row, AMaxWidth, from, AParts, stop, &old, change.NewEnd - change.OldEnd);
    return true;
}

void TXQZMemoTextLayout::UpdateLayout()
{
    FValid.Include(tsLayout);
    const int maxWidth = MaxRowWidth();
    if (FMemo->font() != FMeasuredFont) {
        FMeasuredFont = FMemo->font();
        for (TLineEntry &line : FLines)
            line.Measured = false;
        FMeasures.clear();
        FWrapAll = true;
    }
    if (maxWidth != FWrapWidth)
        FWrapAll = true;
    FWrapWidth = maxWidth;
    if (FWrapAll) {
        // Every line counts one row until it is laid out: on demand, from
        // the top, or by the idle completion.
        FDamageAll = true;
        // A lazily laid out text keeps the view on its top row's line: the
        // rows above it count one a line again.
        const bool anchored = FRowCount > 0 && FLines.size() > EagerLines && FTopRow > 0;
        const int topLine = anchored ? FindRowLine(FTopRow) : 0;
        ApplyShift();
        FRowWidths.clear();
        int row = 0;
        for (TLineEntry &line : FLines) {
            line.Wrapped = false;
            line.Fresh = false;
            line.Parts.reset();
            line.FirstRow = row++;
        }
        FRowCount = row;
        if (anchored)
            FTopRow = topLine;
        FExactLines = 0;
        FShiftFrom = 0;
        FWrapAll = false;
        FWrapFrom = FWrapTo = 0;
        // A short text is laid out at once: its scroll bars are right from
        // the start, at a cost nobody notices.
        if (FLines.size() <= EagerLines)
            MakeLinesExact(INT_MAX);
        return;
    }
    // The lines of a large paste are laid out as those of a loaded text:
    // each counts one row until it is shown or the idle layout reaches it.
    const bool lazy = std::size_t(FWrapTo - FWrapFrom) > EagerLines / 8;
    for (int i = FWrapFrom; i < FWrapTo; ++i) {
        TLineEntry &line = FLines[std::size_t(i)];
        if (!line.Fresh)
            continue;
        line.Fresh = false;
        if (lazy) {
            // Its rows are counted when it is laid out: what lies below it
            // may move then.
            FDamageToEnd = true;
            FExactLines = std::min(FExactLines, i);
            FRowCount += 1;
            ShiftFrom(i + 1, 0, 1);
            continue;
        }
        WrapLine(line, maxWidth);
        const int rows = PartCount(line);
        RowsChanged(line, +1);
        FRowCount += rows;
        ShiftFrom(i + 1, 0, rows);
    }
    FWrapFrom = FWrapTo = 0;
}

int TXQZMemoTextLayout::LineRowCount(const TLineEntry &ALine) const
{
    // A line an earlier edit of the same update spliced in counts nothing
    // yet; one waiting for the lazy layout counts one row.
    if (ALine.Fresh)
        return 0;
    return ALine.Wrapped ? PartCount(ALine) : 1;
}

void TXQZMemoTextLayout::LayOutLazily(int AIndex)
{
    TLineEntry &line = FLines[std::size_t(AIndex)];
    if (line.Wrapped)
        return;
    const int firstRow = LineFirstRow(AIndex);
    WrapLine(line, FWrapWidth);
    RowsChanged(line, +1);
    const int delta = PartCount(line) - 1;
    if (delta != 0) {
        FRowCount += delta;
        ShiftFrom(AIndex + 1, 0, delta);
        // The view is anchored on its top row's text: rows found above it
        // renumber the top row instead of moving the text on the screen.
        if (firstRow < FTopRow) {
            FTopRow += delta;
            FTopShift += delta;
        }
        if (FScrollVertTo != -1 && firstRow < FScrollVertTo)
            FScrollVertTo += delta;
    }
}

void TXQZMemoTextLayout::MakeLinesExact(int ALastLine)
{
    const int last = std::min(ALastLine, int(FLines.size()) - 1);
    while (FExactLines <= last)
        LayOutLazily(FExactLines++);
}

void TXQZMemoTextLayout::MakeRowsExact(int ARow)
{
    // The first row of line FExactLines is exact; once it lies behind ARow,
    // every row up to ARow is.
    const int n = int(FLines.size());
    while (FExactLines < n && LineFirstRow(FExactLines) <= ARow)
        LayOutLazily(FExactLines++);
}

bool TXQZMemoTextLayout::CompleteLayout(int AMilliseconds)
{
    Require(tsLayout);
    QElapsedTimer clock;
    clock.start();
    const int n = int(FLines.size());
    while (FExactLines < n) {
        MakeLinesExact(FExactLines + 63);
        if (clock.elapsed() >= AMilliseconds)
            break;
    }
    return FExactLines >= n;
}

void TXQZMemoTextLayout::ExactToLine(int ALine)
{
    Require(tsLayout);
    MakeLinesExact(ALine);
}

void TXQZMemoTextLayout::ExactToRow(int ARow)
{
    Require(tsLayout);
    MakeRowsExact(ARow);
}

int TXQZMemoTextLayout::RowCount()
{
    Require(tsLayout);
    MakeLinesExact(INT_MAX);
    return FRowCount;
}

int TXQZMemoTextLayout::Width()
{
    Require(tsLayout);
    MakeLinesExact(INT_MAX);
    return FRowWidths.empty() ? 0 : FRowWidths.rbegin()->first;
}

int TXQZMemoTextLayout::Height()
{
    Require(tsLayout);
    MakeLinesExact(INT_MAX);
    return FMemo->RowHeight() * FRowCount;
}

int TXQZMemoTextLayout::EstimatedRowCount()
{
    Require(tsLayout);
    return FRowCount;
}

int TXQZMemoTextLayout::KnownWidth()
{
    Require(tsLayout);
    return FRowWidths.empty() ? 0 : FRowWidths.rbegin()->first;
}

bool TXQZMemoTextLayout::HasRow(int ARow)
{
    Require(tsLayout);
    if (ARow < 0 || FLines.empty())
        return false;
    // The rows behind those counted can only come from the last line.
    if (ARow >= FRowCount)
        LayOutLazily(int(FLines.size()) - 1);
    if (ARow >= FRowCount)
        return false;
    RowToLine(ARow);
    return true;
}

int TXQZMemoTextLayout::RowEnd(int AFrom, int AEnd)
{
    Require(tsLayout);
    // Top down: laying out a line renumbers only the rows behind it.
    int row = std::max(AFrom, 0);
    while (row < AEnd && HasRow(row)) {
        // HasRow laid the row's line out.
        const int line = FindRowLine(row);
        row = LineFirstRow(line) + PartCount(FLines[std::size_t(line)]);
    }
    return std::min(AEnd, FRowCount);
}

int TXQZMemoTextLayout::RowsUp(int &ARow, int ACount)
{
    if (ACount <= 0 || FLines.empty())
        return std::max(ARow - ACount, 0);
    const int line = RowToLine(ARow);
    const int inLine = ARow - LineFirstRow(line);
    int above = inLine;
    for (int i = line - 1; i >= 0 && above < ACount; --i) {
        LayOutLazily(i);
        above += PartCount(FLines[std::size_t(i)]);
    }
    ARow = LineFirstRow(line) + inLine;
    return std::max(ARow - ACount, 0);
}

int TXQZMemoTextLayout::RowToLine(int ARow)
{
    // A line not laid out counts one row: ARow is its first, and stays so.
    const int line = FindRowLine(ARow);
    LayOutLazily(line);
    return line;
}

int TXQZMemoTextLayout::FindRowLine(int ARow) const
{
    // The last line whose first row is at or before ARow.
    int lo = 0;
    int hi = int(FLines.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (LineFirstRow(mid) <= ARow)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

TXQZMemoRow TXQZMemoTextLayout::GetRowInfo(int AIndex)
{
    Require(tsLayout);
    const int line = RowToLine(AIndex);
    const TLineEntry &entry = FLines[std::size_t(line)];
    const TRowPart part = Part(entry, AIndex - LineFirstRow(line));
    return TXQZMemoRow{line, LinePos(line) + part.Offset, part.Count, part.Width};
}

QString TXQZMemoTextLayout::Rows(int AIndex)
{
    const TXQZMemoRow row = GetRowInfo(AIndex);
    return FMemo->TextStore().Mid(row.CharPos - 1, row.CharCount);
}

int TXQZMemoTextLayout::RowExtent(int ARow, int ACount)
{
    Require(tsLayout);
    if (ACount <= 0)
        return 0;
    const int line = RowToLine(ARow);
    const TLineEntry &entry = FLines[std::size_t(line)];
    const TRowPart part = Part(entry, ARow - LineFirstRow(line));
    const int count = std::min(ACount, part.Count);
    if (part.Offset == 0 && count == entry.CharCount)
        return entry.Width;
    if (count <= 0)
        return 0;
    TXQZRowLayout &row = LineRow(line);
    return row.Extent(part.Offset + count) - row.Extent(part.Offset);
}

int TXQZMemoTextLayout::RawRowOffset(int ARow)
{
    const Qt::Alignment align = FMemo->Alignment() & Qt::AlignHorizontal_Mask;
    if (!(align & (Qt::AlignRight | Qt::AlignHCenter)))
        return 0;
    // The row's own overflowing blank does not count either.
    const int line = RowToLine(ARow);
    const TLineEntry &entry = FLines[std::size_t(line)];
    const int free = Width() - Part(entry, ARow - LineFirstRow(line)).AlignWidth;
    return align & Qt::AlignRight ? free : free / 2;
}

int TXQZMemoTextLayout::GetRowOffset(int AIndex)
{
    Require(tsLayout);
    return RawRowOffset(AIndex);
}

int TXQZMemoTextLayout::CharPosToRow(int APos)
{
    Require(tsLayout);
    if (FLines.empty())
        return 0;
    const int line = CharPosToLine(APos);
    LayOutLazily(line);
    const TLineEntry &entry = FLines[std::size_t(line)];
    const int offset = APos - LinePos(line);
    int index = 0;
    for (int i = 1; i < PartCount(entry); ++i)
        if (Part(entry, i).Offset <= offset)
            index = i;
    return LineFirstRow(line) + index;
}

void TXQZMemoTextLayout::GetLineRows(int ALine, int &AFirstRow, int &ACount)
{
    Require(tsLayout);
    LayOutLazily(ALine);
    AFirstRow = LineFirstRow(ALine);
    ACount = PartCount(FLines[std::size_t(ALine)]);
}

int TXQZMemoTextLayout::CharPosToCol(int ARow, int APos)
{
    const TXQZMemoRow row = GetRowInfo(ARow);
    if (APos < row.CharPos)
        return 1;
    return std::min(APos - row.CharPos + 1, row.CharCount + 1);
}

int TXQZMemoTextLayout::RawCharPosToX(int ARow, int APos, bool AUseRowOffset)
{
    const TXQZMemoRow row = GetRowInfo(ARow);
    const int col = CharPosToCol(ARow, APos);
    int x = 1;
    if (!IsPlainRow(row)) {
        // A row that may run right to left: the caret stands at the leading
        // edge of its character on the shaped row.
        const QTextLine line = FMemo->RowLine(ARow);
        if (line.isValid())
            x = int(std::ceil(line.cursorToX(std::min(col - 1, row.CharCount)) - 1e-6)) + 1;
    } else if (row.CharCount > 0 && col > 1)
        x = RowExtent(ARow, std::min(col - 1, row.CharCount)) + 1;
    if (AUseRowOffset)
        x += RawRowOffset(ARow);
    return x;
}

bool TXQZMemoTextLayout::IsPlainRow(const TXQZMemoRow &ARow) const
{
    return XQZIsPlainLeftToRight(FMemo->TextStore().View(ARow.CharPos - 1, ARow.CharCount).data(), ARow.CharCount);
}

int TXQZMemoTextLayout::RawCharPosToY(int APos, int *ARow)
{
    const int row = CharPosToRow(APos);
    if (ARow)
        *ARow = row;
    return row * FMemo->RowHeight();
}

int TXQZMemoTextLayout::CharPosToX(int ARow, int APos)
{
    Require(tsCaret);
    return RawCharPosToX(ARow, APos, true) + FMemo->TextRect().Left - FScrollOffset;
}

int TXQZMemoTextLayout::CharPosToY(int APos, int *ARow)
{
    Require(tsCaret);
    // Laying out the position's line may renumber the top row: read it after.
    const int y = RawCharPosToY(APos, ARow);
    return y + FMemo->TextRect().Top - FMemo->RowHeight() * FTopRow;
}

int TXQZMemoTextLayout::RawGetCharNear(int X, int ARow)
{
    const int rowIndex = std::min(ARow, FRowCount - 1);
    const TXQZMemoRow row = GetRowInfo(rowIndex);
    const int x = X + 1 - RawRowOffset(rowIndex);
    // A point behind a wrapped row stays on that row: the position behind
    // its last character would show at the start of the next row.
    const int line = row.Line;
    const bool wrapped = rowIndex + 1 < LineFirstRow(line) + PartCount(FLines[std::size_t(line)]);
    const int last = wrapped ? row.CharPos + row.CharCount - 1 : row.CharPos + row.CharCount;
    if (!IsPlainRow(row)) {
        const QTextLine line = FMemo->RowLine(rowIndex);
        if (line.isValid())
            return std::min(row.CharPos + line.xToCursor(x - 1), last);
    }
    int left = 0;
    for (int i = 1; i <= row.CharCount; ++i) {
        const int right = RowExtent(rowIndex, i);
        if (x < right) {
            const int hit = right - x < x - left ? row.CharPos + i : row.CharPos + i - 1;
            return std::min(hit, last);
        }
        left = right;
    }
    return last;
}

int TXQZMemoTextLayout::GetCharNear(int X, int Y)
{
    Require(tsCaret);
    const int x = FScrollOffset + X - FMemo->TextRect().Left;
    const int rowHeight = std::max(FMemo->RowHeight(), 1);
    const int y = rowHeight * FTopRow + Y - FMemo->TextRect().Top;
    if (y <= -rowHeight || FLines.empty())
        return 1;
    // The rows between the top row and the point are counted exactly (top
    // down below it, upwards above it), so that the point's row is the one
    // on the screen.
    const int below = std::max(y, 0) / rowHeight - FTopRow;
    int row = FTopRow;
    if (below >= 0) {
        RowEnd(FTopRow, FTopRow + below + 1);
        row = FTopRow + below;
    } else {
        row = RowsUp(row, -below);
    }
    return RawGetCharNear(x, row);
}

// ===========================================================================
// Caret and scrolling

void TXQZMemoTextLayout::RawCaretPos(int &X, int &Y)
{
    int row = 0;
    Y = RawCharPosToY(FMemo->CurrentChar(), &row);
    X = RawCharPosToX(row, FMemo->CurrentChar(), true) - 1;
}

bool TXQZMemoTextLayout::CorrectScroll()
{
    const int oldTop = FTopRow;
    const int oldOffset = FScrollOffset;
    if (FScrollVertTo != -1)
        FTopRow = FScrollVertTo;
    if (FScrollHorzTo != -1)
        FScrollOffset = FScrollHorzTo;
    const int visible = FMemo->GetVisibleRowCount();
    FTopRow = std::max(FTopRow, 0);
    if (FScrollVertBy < 0) {
        int top = FTopRow;
        FTopRow = RowsUp(top, -FScrollVertBy);
    } else if (FScrollVertBy > 0) {
        FTopRow = std::max(RowEnd(FTopRow, FTopRow + FScrollVertBy + 1) - 1, 0);
    }
    // Rows are counted exactly from the top row down, and from the caret's
    // row up when the caret goes to the bottom: the lines above the view
    // need not be laid out to show the end of a large paste.
    RowEnd(FTopRow, FTopRow + visible);
    if (FCaretIntoView) {
        int caretRow = CharPosToRow(FMemo->CurrentChar());
        if (caretRow < FTopRow)
            FTopRow = caretRow;
        else if (caretRow >= FTopRow + visible)
            FTopRow = RowsUp(caretRow, visible - 1);
        RowEnd(FTopRow, FTopRow + visible);
    }
    if (FTopRow > FRowCount - visible) {
        // The view reaches behind the last row: rows from there up fill it.
        int last = std::max(FRowCount - 1, 0);
        FTopRow = RowsUp(last, visible - 1);
    }
    if (FTopRow < 0)
        FTopRow = 0;
    const TRect area = FMemo->TextRect();
    int caretX = 0;
    int caretY = 0;
    RawCaretPos(caretX, caretY);
    caretX += area.Left - FScrollOffset;
    const int a = area.Width();
    // Aligned text needs the widest row of all; left-aligned text scrolls
    // within the rows laid out so far.
    const bool left = !(FMemo->Alignment() & (Qt::AlignRight | Qt::AlignHCenter));
    const int t = left ? KnownWidth() : Width();
    if (t > a) {
        if (FCaretIntoView && caretX < area.Left)
            FScrollOffset += caretX - area.Left - a / 4;
        else if (FCaretIntoView && caretX >= area.Right)
            FScrollOffset += caretX - area.Right + a / 4;
        if (FScrollOffset < 0)
            FScrollOffset = 0;
        else if (t - FScrollOffset < a)
            FScrollOffset = t - a;
    } else {
        const Qt::Alignment align = FMemo->Alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignRight)
            FScrollOffset = t - a;
        else if (align & Qt::AlignHCenter)
            FScrollOffset = (t - a) / 2;
        else
            FScrollOffset = 0;
    }
    FCaretIntoView = false;
    FScrollVertTo = -1;
    FScrollVertBy = 0;
    FScrollHorzTo = -1;
    return FTopRow != oldTop || FScrollOffset != oldOffset;
}

void TXQZMemoTextLayout::ReportCaretSpellError()
{
    bool redraw = false;
    if (TXQZSpellLink *link = FMemo->SpellLink())
        link->InvalidateCaret(FHideCaretError, redraw);
    FHideCaretError = false;
    if (redraw)
        FCaretErrorChanged = true;
    if (redraw && FRedraw)
        *FRedraw = true;
}

TXQZMemoDamage TXQZMemoTextLayout::TakeDamage()
{
    Require(tsLayout);
    TXQZMemoDamage damage;
    damage.All = FDamageAll;
    if (!FDamageAll && FDamagePending) {
        const int n = int(FLines.size());
        damage.FromRow = FDamageFrom < n ? LineFirstRow(FDamageFrom) : FRowCount;
        if (FDamageToEnd || FRowCount != FDamageRowCount)
            damage.ToRow = INT_MAX;
        else
            damage.ToRow = FDamageTo < n ? LineFirstRow(FDamageTo) : FRowCount;
    }
    FDamageAll = false;
    FDamagePending = false;
    return damage;
}

int TXQZMemoTextLayout::TakeTopShift()
{
    const int shift = FTopShift;
    FTopShift = 0;
    return shift;
}

bool TXQZMemoTextLayout::TakeLineEdit(int &AFirst, int &ARemoved, int &AAdded)
{
    FLineEditKnown = false;
    Require(tsLines);
    AFirst = FLineEditFirst;
    ARemoved = FLineEditRemoved;
    AAdded = FLineEditAdded;
    const bool known = FLineEditKnown;
    FLineEditKnown = false;
    return known;
}

bool TXQZMemoTextLayout::TakeCaretErrorChanged()
{
    const bool changed = FCaretErrorChanged;
    FCaretErrorChanged = false;
    return changed;
}

void TXQZMemoTextLayout::UpdateCaret()
{
    FValid.Include(tsCaret);
    if (CorrectScroll() && FScrolled)
        *FScrolled = true;
    ReportCaretSpellError();
}

void TXQZMemoTextLayout::GetCaretPos(int &X, int &Y)
{
    Require(tsCaret);
    RawCaretPos(X, Y);
    X += FMemo->TextRect().Left - FScrollOffset;
    Y += FMemo->TextRect().Top - FMemo->RowHeight() * FTopRow;
}

void TXQZMemoTextLayout::GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled)
{
    TFlagScope redraw(FRedraw, &ARedraw);
    TFlagScope scrolled(FScrolled, &AScrolled);
    GetCaretPos(X, Y);
}

int TXQZMemoTextLayout::ScrollOffset()
{
    Require(tsCaret);
    return FScrollOffset;
}

int TXQZMemoTextLayout::TopRow()
{
    Require(tsCaret);
    return FTopRow;
}

// ===========================================================================
// Spelling

void TXQZMemoTextLayout::GetSpellText(int ALine, const QChar *&AText, int &ALength, int &APosOffset)
{
    Require(tsLines);
    APosOffset = LinePos(ALine);
    ALength = FLines[std::size_t(ALine)].CharCount;
    // A line never crosses a block of the store: its characters are
    // contiguous and stay put until the next edit.
    AText = FMemo->TextStore().View(APosOffset - 1, ALength).data();
}

void TXQZMemoTextLayout::GetSpellArea(int ARow, int AStart, int ACount, int &X1, int &X2)
{
    Require(tsLayout);
    X1 = RawCharPosToX(ARow, AStart, false);
    X2 = RawCharPosToX(ARow, AStart + ACount, false) - 1;
}
