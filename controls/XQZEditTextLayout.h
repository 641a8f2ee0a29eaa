#pragma once
// The layout of the single-line edit: the one row of text kept laid out (a
// change lays out again only the part of the row it touched), caret and
// character positions read from it, hit-testing, drawing of the part in
// view, and the horizontal scroll offset that follows the caret. Positions
// are 1-based, as everywhere in the edit controls.
//
// The offset is added to raw x: client x = raw x + text rectangle left +
// ScrollOffset. It is 0 or negative while a text wider than the text
// rectangle is scrolled, 0 or positive while a narrower text is aligned.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZExport.h"
#include "framework/XQZRowLayout.h"
#include "framework/XQZSet.h"

#include <QString>
#include <QTextLayout>

#include <memory>
#include <utility>
#include <vector>

class QPainter;
class TXQZCustomEdit;

enum TXQZEditTextStage
{
    tsLayout,  // the extents of the display text are measured
    tsCaret    // the scroll offset is corrected and the caret reported
};
using TXQZEditTextStatus = TXQZSet<TXQZEditTextStage>;

class XQZ_EXPORT TXQZEditTextLayout
{
public:
    explicit TXQZEditTextLayout(TXQZCustomEdit *AOwner);
    ~TXQZEditTextLayout();
    TXQZEditTextLayout(const TXQZEditTextLayout &) = delete;
    TXQZEditTextLayout &operator=(const TXQZEditTextLayout &) = delete;

    // A text change: the display text and whether spelling marks are drawn
    // for it; both stages become stale and the next caret report hides the
    // error at the caret.
    void Invalidate(TXQZEditChanges AChanges, const QString &AText, bool ACheckSpell);
    // Any other change (euTextChanged is refused).
    void Invalidate(TXQZEditChanges AChanges);

    // Client x one pixel right of the boundary in front of APos.
    int CharPosToX(int APos);
    // The position nearest to client x X.
    int GetCharNear(int X);
    // The caret's client x. ARedraw and AScrolled are only ever set to true:
    // when the spell link asks for a repaint and when the offset changed.
    int GetCaretPos(bool &ARedraw, bool &AScrolled);

    // The display text as the spelling fragment (positions from 1).
    void GetSpellText(const QChar *&AText, int &ALength, int &APosOffset);
    // The pixel span of ACount characters at AStart, relative to the text's
    // origin (independent of scrolling).
    void GetSpellArea(int AStart, int ACount, int &X1, int &X2);
    // The same range as it shows: one span per visual run (several when a
    // right-to-left or mixed text changes direction inside the range).
    std::vector<std::pair<int, int>> GetAreas(int AStart, int ACount);

    // The display text: the edit's own text, or the mask in its place.
    const QString &Text() const;
    // While the row is drawn: the code units in view (1-based, inclusive),
    // so that only the errors there are laid out; cleared afterwards.
    void SetDrawSpan(int AFirst, int ALast);
    void ClearDrawSpan() { FDrawing = false; }
    // False for an error wholly outside the span being drawn.
    bool MayShow(int AStart, int ACount) const
    {
        return !FDrawing || (AStart + ACount >= FDrawFirst && AStart <= FDrawLast);
    }
    // Draws the part of the row between client x AVisibleLeft and
    // AVisibleRight, with the row's origin at client x AOriginX and its top
    // at ATop, in the painter's pen.
    void Draw(QPainter *APainter, int AOriginX, int ATop, int AVisibleLeft, int AVisibleRight);
    // Width of the whole display text.
    int Width();
    int ScrollOffset();
    bool CheckSpell() const { return FCheckSpell; }
    TXQZEditTextStatus Valid() const { return FValid; }
    // The row the text is laid out in, for diagnostics (what was shaped,
    // where a position lies); changing it is the layout's business alone.
    TXQZRowLayout &Row() { return FRow; }

    // --- The arithmetic, on plain values -----------------------------------

    // Raw x of the boundary in front of APos, plus one; AExtents[i] is the
    // extent of the first i + 1 characters.
    static int RawCharPosToX(const std::vector<int> &AExtents, int APos);
    // The position nearest to raw x X; ties go to the position in front.
    static int RawGetCharNear(const std::vector<int> &AExtents, int X);
    // The scroll offset after AOffset is corrected for an area AAreaWidth
    // wide, a text ATextWidth wide and the caret at raw x ARawCaretX: with a
    // text that fits, the alignment decides alone; a wider text follows the
    // caret (when AIntoView) by a quarter of the area beyond it, and is
    // clamped so that neither end leaves a gap.
    static int CorrectedOffset(int AOffset, int AAreaWidth, int ATextWidth, int ARawCaretX, bool AIntoView,
                               Qt::Alignment AAlignment);

private:
    void ScheduleCaretIntoView() { FCaretIntoView = true; }
    void UpdateLayout();
    // The width of the whole display text from the row (or the shaped line).
    void UpdateWidth();
    void UpdateCaret();
    bool CorrectScroll();
    int RawCharPosToX(int APos);
    int RawGetCharNear(int X);
    // The shaped row, kept only for text that may run right to left: its
    // positions come from the line's visual order, not from the extents.
    QTextLine ShapedLine() const;
    int RawCaretPos();

    TXQZCustomEdit *FEdit;
    TXQZEditTextStatus FValid;
    bool FCaretIntoView = false;
    bool *FRedraw = nullptr;
    bool *FScrolled = nullptr;
    // The mask shown in place of the text; the edit's own text is read from
    // the edit, never shared (a share would make its next edit copy it).
    QString FText;
    bool FOwnText = false;
    TXQZRowLayout FRow;
    std::unique_ptr<QTextLayout> FShaped;
    int FTextWidth = 0;
    bool FCheckSpell = false;
    int FScrollOffset = 0;
    bool FHideCaretError = false;
    bool FDrawing = false;
    int FDrawFirst = 0;
    int FDrawLast = 0;
};
