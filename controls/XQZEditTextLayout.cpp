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
}

TXQZEditTextLayout::~TXQZEditTextLayout() = default;

// ===========================================================================
// Invalidation

void TXQZEditTextLayout::Invalidate(TXQZEditChanges AChanges, const QString &AText, bool ACheckSpell)
{
    if (AChanges.Contains(euTextChanged)) {
        FText = AText;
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

void TXQZEditTextLayout::UpdateLayout()
{
    if (FValid.Contains(tsLayout))
        return;
    // The stage counts as done only once the measuring has succeeded.
    TXQZRowMeasure(FEdit->font()).Measure(FText, -1, FTextDX);
    FTextWidth = FTextDX.empty() ? 0 : FTextDX.back();
    FShaped.reset();
    if (!XQZIsPlainLeftToRight(FText.constData(), int(FText.size()))) {
        // Extents of a text with right-to-left runs do not grow with the
        // position: its width is the line's.
        FShaped = TXQZRowMeasure(FEdit->font()).Prepare(FText);
        if (ShapedLine().isValid())
            FTextWidth = int(std::ceil(ShapedLine().naturalTextWidth() - 1e-6));
    }
    FValid.Include(tsLayout);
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

int TXQZEditTextLayout::RawCharPosToX(int APos) const
{
    const QTextLine line = ShapedLine();
    if (line.isValid()) {
        // The caret stands at the leading edge of the character at APos.
        const int pos = std::clamp(APos - 1, 0, int(FText.size()));
        return int(std::ceil(line.cursorToX(pos) - 1e-6)) + 1;
    }
    return RawCharPosToX(FTextDX, APos);
}

int TXQZEditTextLayout::RawCaretPos() const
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
    const QTextLine line = ShapedLine();
    if (line.isValid())
        return line.xToCursor(X - FEdit->TextRect().Left - offset - 1) + 1;
    return RawGetCharNear(FTextDX, X - FEdit->TextRect().Left - offset);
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
    const int width = Width();
    FScrollOffset = CorrectedOffset(FScrollOffset, area.Right - area.Left, width, RawCaretPos(), FCaretIntoView,
                                    FEdit->Alignment());
    FCaretIntoView = false;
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
    AText = FText.isEmpty() ? nullptr : FText.constData();
    ALength = int(FText.size());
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
