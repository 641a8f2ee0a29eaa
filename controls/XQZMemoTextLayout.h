#pragma once
// The display model of the memo: lines split at hard breaks, rows wrapped to
// the text area, the pixel positions of characters, the top row and the
// horizontal scroll offset.
//
// The layout reads the memo's text store in place (it keeps no copy: a line
// lies inside one block of the store) and answers every question
// that needs geometry. Three stages are computed lazily, each when a query
// needs it: lines, rows, caret and scrolling.
//
// Edits are applied incrementally. The memo reports every edit (start,
// removed, inserted); the edits of one update are merged into one changed
// range, and only the lines inside that range are split, measured and
// wrapped again. The lines behind it keep their widths and rows; their
// positions and row numbers move by a pending offset that is applied
// lazily, so that typing costs what the changed line costs, not what the
// whole text costs. A line keeps its width and its rows; the positions of
// its characters come from a row of pieces (TXQZRowLayout) kept only for
// the few lines in use, so that memory grows with the lines, not with the
// characters, and a long line is shaped once to be wrapped.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZExport.h"
#include "framework/XQZRowLayout.h"

#include <QFont>
#include <QString>

#include <climits>
#include <map>
#include <memory>
#include <vector>

class TXQZCustomMemo;

// The rows whose pixels changed since the view last took them: [FromRow,
// ToRow); ToRow INT_MAX reaches to the bottom. All: every row.
struct TXQZMemoDamage
{
    bool All = true;
    int FromRow = 0;
    int ToRow = 0;
};

struct TXQZMemoLine
{
    int CharPos = 1;    // position of the line's first character
    int CharCount = 0;  // characters of the line, its break not included
};

struct TXQZMemoRow
{
    int Line = 0;       // index of the line the row belongs to
    int CharPos = 1;    // position of the row's first character
    int CharCount = 0;  // characters in the row
    int Width = 0;      // pixel width of the row's characters
};

enum TXQZMemoTextStage
{
    tsLines,
    tsLayout,
    tsCaret
};
using TXQZMemoTextStatus = TXQZSet<TXQZMemoTextStage>;

class XQZ_EXPORT TXQZMemoTextLayout
{
public:
    explicit TXQZMemoTextLayout(TXQZCustomMemo *AOwner);
    ~TXQZMemoTextLayout();
    TXQZMemoTextLayout(const TXQZMemoTextLayout &) = delete;
    TXQZMemoTextLayout &operator=(const TXQZMemoTextLayout &) = delete;

    // --- Invalidation --------------------------------------------------------

    // A text change. Without an edit (AEditStart 0) the whole text is split
    // and laid out again; otherwise ARemoved characters at AEditStart were
    // replaced by AInserted characters, and only the lines they touch are.
    void Invalidate(TXQZEditChanges AChanges, bool ACheckSpell, int AEditStart = 0,
                    int ARemoved = 0, int AInserted = 0);
    // Any other change; euTextChanged here is a programming error.
    void Invalidate(TXQZEditChanges AChanges);

    // --- Scroll requests (carried out by the next caret update) -------------

    // -1 leaves a direction as it is.
    void ScheduleScrollTo(int ATopRow, int AScrollOffset);
    // Scrolls ARows rows down (up when negative), counted on exact rows.
    void ScheduleScrollBy(int ARows);
    void ScheduleCaretIntoView();

    // --- Lines -----------------------------------------------------------------

    int LineCount();
    QString Lines(int AIndex);
    void GetLineInfo(int AIndex, bool AIncludeCRLF, int &AStart, int &ACount);
    // The line that holds APos (a position at a break belongs to the line
    // the break ends).
    int CharPosToLine(int APos);

    // --- Rows ------------------------------------------------------------------

    // Rows are laid out lazily: a line not laid out yet counts one row, and
    // rows are numbered as counted now. Every answer about a row or a
    // position lays out the line it names (and the view's answers the rows
    // between the top row and what they name), never the lines above: after
    // a large paste the caret's row is found without wrapping the text in
    // front of it. When a line above the top row is laid out, the top row's
    // number moves with it, so that the view stays on the same text. The
    // Exact* calls make the numbers final up to a line or row (every line in
    // front laid out), for answers given to the memo's users.
    // RowCount, Width and Height lay out every line.
    int RowCount();
    int Width();
    int Height();
    void ExactToLine(int ALine);
    void ExactToRow(int ARow);
    // What the scroll bars may use without laying out every line: the rows
    // as counted now (never more than the exact count) and the widest row so
    // far.
    int EstimatedRowCount();
    int KnownWidth();
    // True when ARow exists as counted now; its line is laid out (and the
    // last line, when ARow lies behind the rows counted).
    bool HasRow(int ARow);
    // Lays out the lines of rows [AFrom, AEnd) top down and returns
    // min(AEnd, the rows counted then).
    int RowEnd(int AFrom, int AEnd);
    // Lays out lines not laid out yet for about AMilliseconds; true when
    // every line is laid out.
    bool CompleteLayout(int AMilliseconds);
    // True when every line is laid out (the idle layout has no more to do).
    bool LaidOut() const { return FExactLines >= int(FLines.size()); }
    TXQZMemoRow GetRowInfo(int AIndex);
    QString Rows(int AIndex);
    int GetRowOffset(int AIndex);
    int CharPosToRow(int APos);
    // The rows of line ALine (laid out): the first and how many.
    void GetLineRows(int ALine, int &AFirstRow, int &ACount);
    int CharPosToCol(int ARow, int APos);
    // Pixel distance from the row's origin to the right edge of the row's
    // first ACount characters (0 for none).
    int RowExtent(int ARow, int ACount);

    // --- Client coordinates ----------------------------------------------------

    int CharPosToX(int ARow, int APos);
    int CharPosToY(int APos, int *ARow = nullptr);
    int GetCharNear(int X, int Y);
    void GetCaretPos(int &X, int &Y);
    void GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled);
    int ScrollOffset();
    int TopRow();

    bool CheckSpell() const { return FCheckSpell; }

    // --- Edits by lines ---------------------------------------------------------

    // Splits the changed lines now and tells what the last split did: the
    // lines [AFirst, AFirst + ARemoved) were replaced by AAdded lines. False
    // when the whole text was split again (or nothing was split).
    bool TakeLineEdit(int &AFirst, int &ARemoved, int &AAdded);

    // --- Repainting ------------------------------------------------------------

    // The rows that changed since the last call (edits, wrapping), and
    // whether the error hidden at the caret changed; both are forgotten.
    TXQZMemoDamage TakeDamage();
    // How far the row numbers at and below the top row moved since the last
    // call because lines above it were laid out (the text on the screen did
    // not move); forgotten.
    int TakeTopShift();
    bool TakeCaretErrorChanged();

    // --- Spelling --------------------------------------------------------------

    void GetSpellText(int ALine, const QChar *&AText, int &ALength, int &APosOffset);
    void GetSpellArea(int ARow, int AStart, int ACount, int &X1, int &X2);

    // Texts of up to this many lines are laid out whole at once, longer
    // ones lazily, and so are the new lines of an edit that adds more than
    // an eighth of that (2000 unless set; tests set 0 to lay out every text
    // and every edit lazily).
    static void SetEagerLineLimit(int ALines);

    // How many lines were measured since the layout was created; lets tests
    // and benchmarks see that unchanged lines are left alone.
    long long MeasuredLines() const { return FMeasuredLines; }

private:
    // A row inside its line: offset from the line's start, characters,
    // width, and the width alignment uses (a wrapped row's overflowing blank
    // left out).
    struct TRowPart
    {
        int Offset = 0;
        int Count = 0;
        int Width = 0;
        int AlignWidth = 0;
    };
    // One line with its width and rows. CharPos and FirstRow of the lines
    // from FShiftFrom on are stored without the pending shift. A line laid
    // out as one row of all its characters keeps no parts: its row is
    // {0, CharCount, Width, Width}. Kept small: a large text has one entry
    // a line.
    struct TLineEntry
    {
        int CharPos = 1;
        int CharCount = 0;
        int FirstRow = 0;
        int Width = 0;             // extent of the whole line, once Measured
        bool Measured = false;
        bool Wrapped = false;
        bool Fresh = false;        // spliced in by an edit, counting no rows yet
        std::unique_ptr<std::vector<TRowPart>> Parts;
    };
    // The measure of a line whose characters' positions were asked for:
    // its row of pieces, kept for the few lines in use (the caret's, the
    // screen's) so that a line is not shaped again for every question.
    struct TLineMeasure
    {
        int Line = 0;
        unsigned Used = 0;
        std::unique_ptr<TXQZRowLayout> Row;
        // The line's text changed since the row was laid out.
        bool Stale = false;
        // The row was laid out again for a change (Change) since the line
        // was wrapped at OldWrapWidth into OldParts.
        bool Changed = false;
        TXQZRowChange Change;
        std::vector<TRowPart> OldParts;
        int OldWrapWidth = -1;
        // A long line's row that keeps its glyphs.
        bool HoldsGlyphs = false;
    };

    // Rows of lines from FExactLines on are estimates until laid out.
    int LineRowCount(const TLineEntry &ALine) const;
    void LayOutLazily(int AIndex);
    void MakeLinesExact(int ALastLine);
    void MakeRowsExact(int ARow);
    // The row ACount rows above ARow, with the lines between laid out from
    // ARow's line upwards; ARow is renumbered as these lines add rows.
    int RowsUp(int &ARow, int ACount);
    // The line holding ARow as counted now (the last for rows behind).
    int FindRowLine(int ARow) const;

    void UpdateLines();
    void UpdateLayout();
    void UpdateCaret();
    bool CorrectScroll();
    void ReportCaretSpellError();
    void Require(TXQZMemoTextStage AStage);

    // Lines of the text from APos on, up to and including the line that ends at
    // or behind AUntil (or to the end of the text).
    void SplitLines(int APos, int AUntil, std::vector<TLineEntry> &ALines, bool &AEndsText) const;
    // Replaces the lines touched by the pending edit; false when the edit
    // cannot be placed and the whole text must be split.
    bool SpliceLines();
    void RebuildLines();

    void MeasureLine(TLineEntry &ALine, bool AKeepGlyphs);
    // The line's row of pieces. AKeepGlyphs: every piece is about to be
    // measured (wrapping), so a row laid out now keeps its glyphs until
    // released.
    TXQZRowLayout &LineRow(int AIndex, bool AKeepGlyphs = false);
    TLineMeasure &Measure(int AIndex, bool AKeepGlyphs);
    // The rows of a line whose row was laid out again for one change:
    // the rows in front of the change are kept, and those behind it once a
    // row starts where one started before. False when they cannot be
    // (another width, a second change): the line is wrapped whole.
    bool RewrapChange(TLineEntry &ALine, TLineMeasure &AMeasure, int AMaxWidth, std::vector<TRowPart> &AParts);
    // Wraps from AOffset (a row start) to the end of the line, or until a
    // row starts at AStopFrom or behind it where a row of AOld started
    // AShift characters earlier: AOld's rows from there, moved, end the
    // line. Returns where the new rows stopped.
    int WrapRows(const TLineEntry &ALine, TXQZRowLayout &ARow, int AMaxWidth, int AOffset,
                 std::vector<TRowPart> &AParts, int AStopFrom = INT_MAX,
                 const std::vector<TRowPart> *AOld = nullptr, int AShift = 0);
    // The kept measures after lines [AFirst, ALast] were replaced by AAdded
    // lines: an edit inside one line keeps its measure (laid out again near
    // the change when next asked) with the rows the line had; other
    // replaced lines' measures go; those behind move.
    void SpliceMeasures(int AFirst, int ALast, int AAdded);
    void WrapLine(TLineEntry &ALine, int AMaxWidth);
    int WrapFit(const TLineEntry &ALine, int AOffset, int AFit) const;
    void RowsChanged(const TLineEntry &ALine, int ASign);
    int PartCount(const TLineEntry &ALine) const;
    TRowPart Part(const TLineEntry &ALine, int AIndex) const;
    int LineIndex(const TLineEntry &ALine) const { return int(&ALine - FLines.data()); }
    bool IsDelimiter(QChar C) const;
    int MaxRowWidth() const;

    // Pending shift of positions and row numbers of the lines from
    // FShiftFrom on.
    int LinePos(int AIndex) const;
    int LineFirstRow(int AIndex) const;
    void ApplyShift();
    void ShiftFrom(int AIndex, int APosDelta, int ARowDelta);

    int RowToLine(int ARow);
    // True when the row's characters show in logical order (no character
    // that may run right to left): its extents give its positions.
    bool IsPlainRow(const TXQZMemoRow &ARow) const;
    int RawRowOffset(int ARow);
    int RawCharPosToX(int ARow, int APos, bool AUseRowOffset);
    int RawCharPosToY(int APos, int *ARow);
    int RawGetCharNear(int X, int ARow);
    void RawCaretPos(int &X, int &Y);

    TXQZCustomMemo *FMemo;
    TXQZMemoTextStatus FValid;
    int FScrollHorzTo = -1;
    int FScrollVertTo = -1;
    int FScrollVertBy = 0;
    bool FCaretIntoView = false;
    bool *FRedraw = nullptr;
    bool *FScrolled = nullptr;
    bool FCheckSpell = false;
    bool FHideCaretError = false;

    std::vector<TLineEntry> FLines;
    int FRowCount = 0;
    int FScrollOffset = 0;
    int FTopRow = 0;
    int FTopShift = 0;

    // The text changed in one range since the lines were last split:
    // [FEditStart, FEditOldEnd) of the old text is [FEditStart, FEditNewEnd)
    // of the new one. FEditStart 0: the whole text must be split.
    bool FEditPending = false;
    int FEditStart = 0;
    int FEditOldEnd = 0;
    int FEditNewEnd = 0;
    // Lines whose rows must be computed: [FWrapFrom, FWrapTo); all lines
    // when FWrapAll.
    bool FWrapAll = true;
    int FWrapFrom = 0;
    int FWrapTo = 0;

    // Lines [0, FExactLines) are laid out, so the first rows of the lines
    // up to FExactLines are exact.
    int FExactLines = 0;

    int FShiftFrom = 0;
    int FShiftPos = 0;
    int FShiftRow = 0;

    // Row widths and how many rows have each: the widest row is the text width.
    std::map<int, int> FRowWidths;
    std::vector<TLineMeasure> FMeasures;
    unsigned FMeasureClock = 0;
    QFont FMeasuredFont;
    int FWrapWidth = -1;
    long long FMeasuredLines = 0;

    // Lines changed since the view took the damage, in the present line
    // numbering: [FDamageFrom, FDamageTo), or from FDamageFrom to the end
    // when the number of lines changed. FDamageRowCount: the row count
    // before the first of these edits.
    bool FDamageAll = true;
    bool FDamagePending = false;
    bool FDamageToEnd = false;
    int FDamageFrom = 0;
    int FDamageTo = 0;
    int FDamageRowCount = 0;
    bool FCaretErrorChanged = false;

    // The last line split: lines replaced piecewise (FLineEditKnown) or the
    // whole text split again.
    bool FLineEditKnown = false;
    int FLineEditFirst = 0;
    int FLineEditRemoved = 0;
    int FLineEditAdded = 0;
};
