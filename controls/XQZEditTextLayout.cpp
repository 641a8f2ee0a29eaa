#include "controls/XQZEditTextLayout.h"

#include "controls/XQZCustomEdit.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZVisualRuns.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *UNIT = "XQZCustomEdit";

// Attaches the caller's flags for the duration of one call, detaching them
// on every exit.
class TFlagsAttached
{
public:
    TFlagsAttached(bool *&ARedrawSlot, bool *&AScrolledSlot, bool &ARedraw, bool &AScrolled)
        : FRedrawSlot(ARedrawSlot), FScrolledSlot(AScrolledSlot)
    {
        FRedrawSlot = &ARedraw;
        FScrolledSlot = &AScrolled;
    }
    ~TFlagsAttached()
    {
        FRedrawSlot = nullptr;
        FScrolledSlot = nullptr;
    }
    TFlagsAttached(const TFlagsAttached &) = delete;
    TFlagsAttached &operator=(const TFlagsAttached &) = delete;

private:
    bool *&FRedrawSlot;
    bool *&FScrolledSlot;
};

} // namespace

TXQZEditTextLayout::TXQZEditTextLayout(TXQZCustomEdit *AOwner)
    : FEdit(AOwner)
{
    // Only the part of the row that shows is shaped; the rest is estimated.
    FRow.SetEstimating(true);
}

TXQZEditTextLayout::~TXQZEditTextLayout() = default;

// ===========================================================================
// Invalidation

void TXQZEditTextLayout::Invalidate(TXQZEditChanges AChanges, const QString &AText, bool ACheckSpell)
{
    if (AChanges.Contains(euTextChanged)) {
        // The edit's own text is read from the edit when needed.
        FOwnText = AText.constData() != FEdit->Text().constData() || AText.size() != FEdit->Text().size();
        FText = FOwnText ? AText : QString();
        FCheckSpell = ACheckSpell;
        FHideCaretError = true;
        FValid = TXQZEditTextStatus();
        AChanges.Exclude(euTextChanged);
    }
    Invalidate(AChanges);
}

void TXQZEditTextLayout::Invalidate(TXQZEditChanges AChanges)
{
    XQZ_ASSERT(!AChanges.Contains(euTextChanged), UNIT);
    if (AChanges.Contains(euTextLayout))
        FValid = TXQZEditTextStatus();
    if (AChanges.Contains(euCursorAppearance))
        FValid.Exclude(tsCaret);
    // The edit scrolls only to follow the caret.
    if (AChanges.Contains(euCursorChanged))
        ScheduleCaretIntoView();
}

// ===========================================================================
// Measuring

const QString &TXQZEditTextLayout::Text() const
{
    return FOwnText ? FText : FEdit->Text();
}

void TXQZEditTextLayout::UpdateLayout()
{
    if (FValid.Contains(tsLayout))
        return;
    // The stage counts as done only once the measuring has succeeded; only
    // the part of the row the change touched is laid out again.
    const QString &text = Text();
    // Another font moves every position: the caret is brought back into
    // view rather than left wherever the old offset puts it.
    if (FEdit->font() != FRow.Font() || FEdit->font().resolveMask() != FRow.Font().resolveMask())
        ScheduleCaretIntoView();
    FRow.SetFont(FEdit->font());
    FRow.SetText(text);
    FShaped.reset();
    if (!FRow.PlainLeftToRight()) {
        // Extents of a text with right-to-left runs do not grow with the
        // position: its positions and width are the shaped line's, and the
        // row it is drawn from is shaped whole.
        FRow.MakeAllExact();
        FShaped = TXQZRowMeasure(FEdit->font()).Prepare(text);
    }
    UpdateWidth();
    FValid.Include(tsLayout);
}

void TXQZEditTextLayout::UpdateWidth()
{
    FTextWidth = FRow.Width();
    if (ShapedLine().isValid())
        FTextWidth = int(std::ceil(ShapedLine().naturalTextWidth() - 1e-6));
}

void TXQZEditTextLayout::SetDrawSpan(int AFirst, int ALast)
{
    // The code units in view are one logical range only in left-to-right
    // text; a shaped line (right to left or mixed) keeps every error.
    UpdateLayout();
    FDrawing = !FShaped;
    FDrawFirst = AFirst;
    FDrawLast = ALast;
}

void TXQZEditTextLayout::Draw(QPainter *APainter, int AOriginX, int ATop, int AVisibleLeft, int AVisibleRight)
{
    UpdateLayout();
    FRow.Draw(APainter, AOriginX, ATop, AVisibleLeft, AVisibleRight);
}

int TXQZEditTextLayout::Width()
{
    UpdateLayout();
    return FTextWidth;
}

// ===========================================================================
// Positions

int TXQZEditTextLayout::RawCharPosToX(const std::vector<int> &AExtents, int APos)
{
    if (AExtents.empty() || APos - 2 < 0)
        return 1;
    const int index = std::min(APos - 2, int(AExtents.size()) - 1);
    return AExtents[std::size_t(index)] + 1;
}

int TXQZEditTextLayout::RawGetCharNear(const std::vector<int> &AExtents, int X)
{
    const int x = X + 1;
    int left = 0;
    const int n = int(AExtents.size());
    for (int i = 1; i <= n; ++i) {
        const int right = AExtents[std::size_t(i - 1)];
        if (right > x)
            return right - x < x - left ? i + 1 : i;
        left = right;
    }
    return n + 1;
}

QTextLine TXQZEditTextLayout::ShapedLine() const
{
    return FShaped && FShaped->lineCount() > 0 ? FShaped->lineAt(0) : QTextLine();
}

int TXQZEditTextLayout::RawCharPosToX(int APos)
{
    UpdateLayout();
    const QTextLine line = ShapedLine();
    if (line.isValid()) {
        // The caret stands at the leading edge of the character at APos.
        const int pos = std::clamp(APos - 1, 0, int(Text().size()));
        return int(std::ceil(line.cursorToX(pos) - 1e-6)) + 1;
    }
    // As RawCharPosToX over the extents, read from the row.
    const int n = FRow.Length();
    if (n == 0 || APos - 2 < 0)
        return 1;
    return FRow.Extent(std::min(APos - 1, n)) + 1;
}

int TXQZEditTextLayout::RawGetCharNear(int X)
{
    // As RawGetCharNear over the extents: the first extent right of x
    // found by search instead of a walk from the start.
    UpdateLayout();
    const int x = X + 1;
    const int n = FRow.Length();
    const int i = FRow.FirstExtentAbove(x);
    if (i > n)
        return n + 1;
    const int right = FRow.Extent(i);
    const int left = i > 1 ? FRow.Extent(i - 1) : 0;
    return right - x < x - left ? i + 1 : i;
}

int TXQZEditTextLayout::RawCaretPos()
{
    return RawCharPosToX(FEdit->CurrentChar()) - 1;
}

int TXQZEditTextLayout::CharPosToX(int APos)
{
    const int offset = ScrollOffset();
    return offset + FEdit->TextRect().Left + RawCharPosToX(APos);
}

int TXQZEditTextLayout::GetCharNear(int X)
{
    const int offset = ScrollOffset();
    UpdateLayout();
    const QTextLine line = ShapedLine();
    if (line.isValid())
        return line.xToCursor(X - FEdit->TextRect().Left - offset - 1) + 1;
    return RawGetCharNear(X - FEdit->TextRect().Left - offset);
}

// ===========================================================================
// Caret and scrolling

int TXQZEditTextLayout::CorrectedOffset(int AOffset, int AAreaWidth, int ATextWidth, int ARawCaretX,
                                        bool AIntoView, Qt::Alignment AAlignment)
{
    const int a = AAreaWidth;
    const int t = ATextWidth;
    if (t <= a) {
        if (AAlignment & Qt::AlignRight)
            return a - t;
        if (AAlignment & Qt::AlignHCenter)
            return (a - t) / 2;
        return 0;
    }
    int offset = AOffset;
    // The caret relative to the area's left edge.
    const int caret = ARawCaretX + offset;
    if (AIntoView && caret < 0)
        offset += -caret + a / 4;
    else if (AIntoView && caret >= a)
        offset -= (caret - a) + a / 4;
    if (offset > 0)
        offset = 0;
    else if (offset + t < a)
        offset = a - t;
    return offset;
}

bool TXQZEditTextLayout::CorrectScroll()
{
    const int old = FScrollOffset;
    const TRect area = FEdit->TextRect();
    const int a = area.Right - area.Left;
    FScrollOffset = CorrectedOffset(FScrollOffset, a, Width(), RawCaretPos(), FCaretIntoView, FEdit->Alignment());
    FCaretIntoView = false;
    // Estimated pieces that come into view are shaped, with a position in
    // view as the anchor: the caret where it shows, else the left edge. The
    // anchor keeps its place on screen while the pieces before it change
    // their width, so the view never jumps; then the ends are clamped
    // again with the width as it now is. Each round shapes at least one
    // piece (a view holds a few), so the rounds come to an end.
    while (FRow.EstimatedPieces() > 0) {
        const int caretX = RawCaretPos();
        const int anchor = caretX + FScrollOffset >= 0 && caretX + FScrollOffset <= a
                               ? std::clamp(FEdit->CurrentChar() - 1, 0, FRow.Length())
                               : std::clamp(FRow.FirstExtentAbove(-FScrollOffset) - 1, 0, FRow.Length());
        const int before = FRow.Extent(anchor);
        const int shown = before + FScrollOffset;
        if (FRow.MakeExact(anchor, shown, a - shown) == 0)
            break;
        UpdateWidth();
        FScrollOffset += before - FRow.Extent(anchor);
        FScrollOffset = CorrectedOffset(FScrollOffset, a, FTextWidth, RawCaretPos(), false, FEdit->Alignment());
    }
    return FScrollOffset != old;
}

void TXQZEditTextLayout::UpdateCaret()
{
    if (FValid.Contains(tsCaret))
        return;
    UpdateLayout();
    FValid.Include(tsCaret);
    if (CorrectScroll() && FScrolled)
        *FScrolled = true;
    TXQZSpellLink *link = FEdit->SpellLink();
    if (!link)
        return;
    bool redraw = false;
    const bool hide = FHideCaretError;
    FHideCaretError = false;
    link->InvalidateCaret(hide, redraw);
    if (redraw && FRedraw)
        *FRedraw = true;
}

int TXQZEditTextLayout::ScrollOffset()
{
    UpdateCaret();
    return FScrollOffset;
}

int TXQZEditTextLayout::GetCaretPos(bool &ARedraw, bool &AScrolled)
{
    TFlagsAttached attached(FRedraw, FScrolled, ARedraw, AScrolled);
    return ScrollOffset() + FEdit->TextRect().Left + RawCaretPos();
}

// ===========================================================================
// Spelling spans

void TXQZEditTextLayout::GetSpellText(const QChar *&AText, int &ALength, int &APosOffset)
{
    const QString &text = Text();
    AText = text.isEmpty() ? nullptr : text.constData();
    ALength = int(text.size());
    APosOffset = 1;
}

void TXQZEditTextLayout::GetSpellArea(int AStart, int ACount, int &X1, int &X2)
{
    UpdateLayout();
    X1 = RawCharPosToX(AStart);
    X2 = RawCharPosToX(AStart + ACount) - 1;
}

std::vector<std::pair<int, int>> TXQZEditTextLayout::GetAreas(int AStart, int ACount)
{
    UpdateLayout();
    const QTextLine line = ShapedLine();
    if (line.isValid())
        return XQZVisualAreas(line, AStart - 1, AStart - 1 + ACount);
    int x1 = 0;
    int x2 = 0;
    GetSpellArea(AStart, ACount, x1, x2);
    return {{x1, x2}};
}
