/*
 * Implements the multi-line memo on top of the base edit. Text changes announced by the base edit
 * reach the row layout as piecewise edits when HandleReplaceText recorded them, and otherwise as a
 * full relayout. The spell host learns which lines changed, and a zero-interval timer completes
 * the layout in short slices from the event loop. Scrolling, keys and the wheel move the layout's
 * top row and scroll offset through schedule calls followed by InvalidateView. ChangedArea
 * compares the view captured at the last paint with the current one to decide which rows to
 * repaint. DrawEditText then draws rows, selection and spelling marks only inside the clip,
 * through a per-font cache of row layouts.
 */
#include "controls/XQZCustomMemo.h"

#include "controls/XQZMemoSpellHost.h"
#include "controls/XQZMemoStrings.h"
#include "framework/XQZEditMode.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZVisualRuns.h"
#include "framework/XQZScrollBar.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellLink.h"

#include <QKeyEvent>
#include <QPainter>
#include <QHash>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Unit name passed to EAssertionFailed so that SetLine's failures name this module.
constexpr const char *UNIT = "XQZCustomMemo";
// Every line break this file writes is CR LF, whether it adds, inserts or moves a line.
const QString CRLF = QStringLiteral("\r\n");

// Builds the memo's word delimiter set (whitespace and a few punctuation marks), which the
// constructor hands to the base edit.
TXQZDelimiters MemoDelimiters()
{
    TXQZDelimiters d;
    for (unsigned char c : {'\t', '\n', '\r', ' ', '!', ',', '.', ';', '=', '?'})
        d.Include(c);
    return d;
}

} // namespace

// Keeps one prepared QTextLayout per distinct row text, so that redrawing unchanged rows skips
// shaping.
struct TXQZCustomMemo::TRowLayoutCache
{
    // Once this many layouts are held, the whole cache is dropped rather than evicting single
    // entries.
    static constexpr int CAPACITY = 1024;  // far more rows than a screen shows
    // The font the cached layouts were prepared with; a different font invalidates them all.
    QFont Font;
    QHash<QString, std::shared_ptr<QTextLayout>> Layouts;

    QTextLayout *Get(const QFont &AFont, const QString &ARow)
    {
        // A font change or a full cache empties it before lookup, so a returned layout always
        // matches AFont. A pointer from an earlier Get is only valid until the next clear.
        if (!(AFont == Font) || Layouts.size() >= CAPACITY) {
            Layouts.clear();
            Font = AFont;
        }
        auto it = Layouts.find(ARow);
        if (it == Layouts.end())
            it = Layouts.insert(ARow, std::shared_ptr<QTextLayout>(TXQZRowMeasure(AFont).Prepare(ARow).release()));
        return it.value().get();
    }
};

// The first (and only) line of the cached layout for row ARow, or an invalid QTextLine when the
// layout has none. The line belongs to the cache entry, so it is used before another Get.
QTextLine TXQZCustomMemo::RowLine(int ARow)
{
    QTextLayout *layout = FRowLayouts->Get(font(), FDisplayText->Rows(ARow));
    return layout->lineCount() > 0 ? layout->lineAt(0) : QTextLine();
}

// ===========================================================================
// Construction

TXQZCustomMemo::TXQZCustomMemo(QWidget *AParent)
    : TXQZBaseEdit(AParent)
    , FRowLayouts(std::make_unique<TRowLayoutCache>())
    , FDisplayText(std::make_unique<TXQZMemoTextLayout>(this))
    , FStrings(std::make_unique<TXQZMemoStrings>(this))
    , FMargin(std::make_unique<TXQZMarginObject>(this))
    , FLineStyle(QPen(Qt::black, 1))
{
    // A margin change (width or alignment) reaches GetChange, which recomputes the rectangles and
    // the layout.
    FMargin->SetOnChange([this](QObject *Sender) { GetChange(Sender); });
    // Single-shot with zero interval: LayoutInvalidated starts it, and each timeout runs one
    // layout slice after pending events are handled.
    FLayoutTimer = new QTimer(this);
    FLayoutTimer->setSingleShot(true);
    FLayoutTimer->setInterval(0);
    connect(FLayoutTimer, &QTimer::timeout, this, &TXQZCustomMemo::CompleteLayoutSlice);
    SetDelimiters(MemoDelimiters());
    // Tells input methods that line breaks belong to the text.
    setInputMethodHints(inputMethodHints() | Qt::ImhMultiLine);
    resize(185, 89);
    // InitializeEdit runs last, once the layout, strings and margin it may reach exist.
    InitializeEdit();
}

TXQZCustomMemo::~TXQZCustomMemo()
{
    // The link (and with it the host) goes while the layout still exists.
    FinalizeEdit();
    // The margin callback captures this; it is cleared so the margin cannot call back into a memo
    // being destroyed.
    FMargin->SetOnChange(nullptr);
}

// The base edit creates the host through this override; SpellHost relies on it being a
// TXQZMemoSpellHost.
TXQZSpellHost *TXQZCustomMemo::CreateSpellHost()
{
    return new TXQZMemoSpellHost(this);
}

TXQZMemoSpellHost *TXQZCustomMemo::SpellHost() const
{
    // Null while there is no spell link; the static cast holds because CreateSpellHost makes every
    // host of this edit.
    return SpellLink() ? static_cast<TXQZMemoSpellHost *>(SpellLink()->Host()) : nullptr;
}

// ===========================================================================
// Properties

void TXQZCustomMemo::SetWordWrap(bool AValue)
{
    if (AValue == FWordWrap)
        return;
    FWordWrap = AValue;
    // Wrapping changes where rows break, so rows are laid out again, not just repainted.
    InvalidateLayout(euTextLayout, CurrentChar());
}

void TXQZCustomMemo::SetLined(bool AValue)
{
    if (AValue == FLined)
        return;
    FLined = AValue;
    // Lined takes part in RowHeight (the pen width is added), so caret and text positions change
    // with it.
    InvalidateLayout(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
}

void TXQZCustomMemo::SetLineGap(int AValue)
{
    if (AValue == FLineGap)
        return;
    FLineGap = AValue;
    InvalidateLayout(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
}

void TXQZCustomMemo::SetLineStyle(const QPen &AValue)
{
    // No equality test: each assignment relays out, inside one update so the change repaints once.
    WithinUpdate([&] {
        FLineStyle = AValue;
        InvalidateLayout(euTextLayout, CurrentChar());
    });
}

void TXQZCustomMemo::SetTabChars(int AValue)
{
    // Values outside 1 to 128 throw before anything changes.
    if (AValue < 1 || AValue > 128)
        throw Exception(QStringLiteral("TabChars must lie from 1 to 128, not %1").arg(AValue));
    if (AValue == FTabChars)
        return;
    FTabChars = AValue;
    // Tabs are measured as the font's glyph; the setting only lays out again.
    InvalidateLayout(euTextLayout, CurrentChar());
}

void TXQZCustomMemo::SetScrollBars(TXQZMemoScrollBarKind AValue)
{
    if (AValue == FScrollBars)
        return;
    FScrollBars = AValue;
    InvalidateLayout(euScrbarShowing, CurrentChar());
}

// Only the margin is handled; other senders are ignored inside the update.
void TXQZCustomMemo::GetChange(QObject *Sender)
{
    WithinUpdate([&] {
        if (Sender == FMargin.get()) {
            // Rectangles first, since ModifyTextRect subtracts the new margin width before rows
            // are measured against it.
            SetupRects();
            InvalidateLayout(euTextLayout, CurrentChar());
        }
    });
}

int TXQZCustomMemo::RowHeight()
{
    // Row pitch = font row + gap + ruled line width. Example: base 16, LineGap 2, Lined with a 1
    // pixel pen gives 19.
    return TXQZBaseEdit::RowHeight() + FLineGap + (FLined ? FLineStyle.width() : 0);
}

int TXQZCustomMemo::GetVisibleRowCount()
{
    // Whole rows only: a 100 pixel text rect with 19 pixel rows gives 5; the max guards against a
    // zero row height.
    return TextRect().Height() / std::max(RowHeight(), 1);
}

int TXQZCustomMemo::Column()
{
    // Column and Columns use CaretRow, which counts rows as laid out so far without forcing exact
    // layout.
    return FDisplayText->CharPosToCol(CaretRow(), CurrentChar());
}

int TXQZCustomMemo::Columns()
{
    return FDisplayText->GetRowInfo(CaretRow()).CharCount;
}

int TXQZCustomMemo::Row()
{
    // Unlike CaretRow, the lines up to the caret's are laid out first, so the number is exact.
    return ExactRowOf(CurrentChar());
}

int TXQZCustomMemo::CaretRow()
{
    return FDisplayText->CharPosToRow(CurrentChar());
}

int TXQZCustomMemo::ExactRowOf(int APos)
{
    // Exact layout up to APos's line, so rows above it are real rows rather than estimates.
    FDisplayText->ExactToLine(FDisplayText->CharPosToLine(APos));
    return FDisplayText->CharPosToRow(APos);
}

int TXQZCustomMemo::Rows()
{
    return FDisplayText->RowCount();
}

int TXQZCustomMemo::FirstRow()
{
    // The lines above the view are laid out first: the number is final.
    FDisplayText->ExactToLine(FDisplayText->GetRowInfo(FDisplayText->TopRow()).Line);
    return FDisplayText->TopRow();
}

// ===========================================================================
// What the base edit asks of its descendant

void TXQZCustomMemo::HandleReplaceText(int At, const QString &AValue)
{
    // The base is about to replace these characters at At; the text change
    // it announces next is this edit.
    FEditStart = At;
    // Characters the base removes at At; LayoutInvalidated compares it with the length change to
    // get the inserted count.
    FEditRemoved = int(AValue.size());
    // Length before the edit, needed for the inserted count in LayoutInvalidated.
    FEditOldLength = GetLength();
}

void TXQZCustomMemo::LayoutInvalidated(TXQZEditChanges AChanges, int At)
{
    TXQZMemoSpellHost *host = SpellHost();
    if (AChanges.Contains(euTextChanged)) {
        // Inserted count from the length change. Example: length 10, 3 characters replaced by 5
        // gives length 12, so 12 - 10 + 3 = 5.
        const int inserted = GetLength() - FEditOldLength + FEditRemoved;
        // Piecewise only when the change is at the recorded position and the arithmetic is
        // consistent; anything else relays out everything.
        if (FEditStart > 0 && FEditStart == At && inserted >= 0) {
            FDisplayText->Invalidate(AChanges, true, FEditStart, FEditRemoved, inserted);
        } else {
            // A change announced without its edit: everything is laid out again.
            FDisplayText->Invalidate(AChanges, true);
        }
        // Cleared so a later change with no HandleReplaceText before it cannot be taken for this
        // edit.
        FEditStart = 0;
        if (host) {
            // The lines are split at once so that the spell link learns
            // which lines the edit replaced and keeps the others' errors.
            int first = 0;
            int removed = 0;
            int added = 0;
            // TakeLineEdit reports the first line, removed lines and added lines of the last edit;
            // without that report the host treats the whole text as replaced.
            if (FDisplayText->TakeLineEdit(first, removed, added))
                host->LinesReplaced(first, removed, added);
            else
                host->TextReplaced();
        }
    } else {
        FDisplayText->Invalidate(AChanges);
    }
    if (host)
        host->Invalidate(AChanges);
    // Layout work still pending is finished from the timer; a running timer already covers it.
    if (AChanges.Contains(euTextLayout) && FLayoutTimer && !FLayoutTimer->isActive())
        FLayoutTimer->start();
}

// Timer slot, so exceptions are shown by HandleException instead of leaving through the event
// loop.
void TXQZCustomMemo::CompleteLayoutSlice()
{
    try {
        // A slice of a few milliseconds keeps typing and scrolling smooth.
        constexpr int SLICE_MS = 4;
        // False means lines remain, so the timer is started for another slice.
        if (!FDisplayText->CompleteLayout(SLICE_MS))
            FLayoutTimer->start();
        // The scroll bars follow the rows found; the view stays where it is.
        InvalidateView(TXQZEditChanges{euScrbarShowing}, CurrentChar());
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

// The layout reports both coordinates and whether the caret move redrew or scrolled.
void TXQZCustomMemo::GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled)
{
    FDisplayText->GetCaretPos(X, Y, ARedraw, AScrolled);
}

void TXQZCustomMemo::GetCharXY(int APos, int &X, int &Y)
{
    int row = 0;
    // Y is asked first because it reports the row that X is measured in.
    Y = FDisplayText->CharPosToY(APos, &row);
    X = FDisplayText->CharPosToX(row, APos);
}

int TXQZCustomMemo::GetCharNear(QPoint P)
{
    return FDisplayText->GetCharNear(P.x(), P.y());
}

void TXQZCustomMemo::SetNewText()
{
    // The whole text is new: no edit to apply piecewise.
    FEditStart = 0;
    WithinUpdate([&] {
        SetSelStart(1);
        SetSelLength(0);
        InvalidateText(1);
    });
}

// ===========================================================================
// Rectangles and scroll bars

void TXQZCustomMemo::ModifyPaintRect(TRect &ARect)
{
    // Saved before the scroll bars are taken off: UpdateScrollbarShowing's automatic mode measures
    // against the area without bars.
    FFullTextRect = ARect;
    // Only bars that exist and show take space from the paint rect.
    if (FHScroll && !FHScroll->isHidden())
        ARect.Bottom -= FHScroll->height();
    if (FVScroll && !FVScroll->isHidden())
        ARect.Right -= FVScroll->width();
}

void TXQZCustomMemo::ModifyTextRect(TRect &ARect)
{
    // The margin is taken from the text rect and from FFullTextRect, so both the scroll bar
    // decision and the rows see the reduced width.
    const int width = FMargin->Width();
    const TRect paint = PaintRect();
    if (FMargin->Alignment() == maLeft) {
        ARect.Left += width;
        FFullTextRect.Left += width;
        // The margin rect runs 2 pixels past the paint rect's top, bottom and outer side. Example:
        // paint left 2, margin 30 wide gives left 0, right 30.
        FMarginRect = TRect{paint.Left - 2, paint.Top - 2, paint.Left + width - 2, paint.Bottom + 2};
    } else {
        ARect.Right -= width;
        FFullTextRect.Right -= width;
        FMarginRect = TRect{paint.Right - width + 2, paint.Top - 2, paint.Right + 2, paint.Bottom + 2};
    }
}

// New bars start hidden with an empty range; UpdateScrollbarShowing and UpdateScrollbarParams set
// visibility and range.
TXQZScrollBar *TXQZCustomMemo::CreateScrollBar(Qt::Orientation AOrientation)
{
    auto *bar = new TXQZScrollBar(AOrientation, this);
    bar->hide();
    bar->SetParams(0, 0, 1, 0);
    if (AOrientation == Qt::Vertical) {
        connect(bar, &QAbstractSlider::actionTriggered, this, &TXQZCustomMemo::VertScrolled);
        // A release is passed as SliderMove + 100, a code no QAbstractSlider action uses, which
        // the scroll slots treat like SliderMove.
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this] { VertScrolled(QAbstractSlider::SliderMove + 100); });
    } else {
        connect(bar, &QAbstractSlider::actionTriggered, this, &TXQZCustomMemo::HorzScrolled);
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this] { HorzScrolled(QAbstractSlider::SliderMove + 100); });
    }
    return bar;
}

// Bars are placed along the inner rect's right and bottom edges; each one is shortened by the
// other bar when that one shows, so they never overlap.
void TXQZCustomMemo::AlignScrollBars()
{
    const TRect inner = InnerRect();
    const bool hVisible = FHScroll && !FHScroll->isHidden();
    const bool vVisible = FVScroll && !FVScroll->isHidden();
    if (FVScroll) {
        const int w = FVScroll->width();
        FVScroll->setGeometry(inner.Right - w, inner.Top, w,
                              inner.Height() - (hVisible ? FHScroll->height() : 0));
    }
    if (FHScroll) {
        const int h = FHScroll->height();
        FHScroll->setGeometry(inner.Left, inner.Bottom - h, inner.Width() - (vVisible ? FVScroll->width() : 0), h);
    }
}

// Creates or deletes bars to match ScrollBars, decides which ones show, and sets ARedraw when that
// changed.
void TXQZCustomMemo::UpdateScrollbarShowing(bool &ARedraw)
{
    const bool hWas = FHScroll && !FHScroll->isHidden();
    const bool vWas = FVScroll && !FVScroll->isHidden();
    // Automatic mode creates both bars and decides their visibility below.
    const bool wantH = FScrollBars == skHorizontal || FScrollBars == skBoth || FScrollBars == skAuto;
    const bool wantV = FScrollBars == skVertical || FScrollBars == skBoth || FScrollBars == skAuto;
    if (!wantH && FHScroll) {
        delete FHScroll;
        FHScroll = nullptr;
    }
    if (!wantV && FVScroll) {
        delete FVScroll;
        FVScroll = nullptr;
    }
    if (wantH && !FHScroll)
        FHScroll = CreateScrollBar(Qt::Horizontal);
    if (wantV && !FVScroll)
        FVScroll = CreateScrollBar(Qt::Vertical);

    bool h = FHScroll != nullptr;
    bool v = FVScroll != nullptr;
    // Fixed bars show whenever they exist; only automatic mode measures text against space.
    if (FScrollBars == skAuto) {
        // Two passes: the space one bar takes can bring in the other.
        h = false;
        v = false;
        // Example: height 200 and 10 rows of 19 (190) fit; if the text is wider than the area, the
        // horizontal bar shows, and the second pass finds 200 minus the bar thickness under 190
        // and shows the vertical bar as well.
        for (int pass = 0; pass < 2; ++pass) {
            const int height = FFullTextRect.Height() - (h ? TXQZScrollBar::THICKNESS : 0);
            v = v || height < FDisplayText->EstimatedRowCount() * RowHeight();
            const int width = FFullTextRect.Width() - (v ? TXQZScrollBar::THICKNESS : 0);
            // With word wrap nothing is wider than the area, so the horizontal bar never shows in
            // automatic mode.
            h = h || (!FWordWrap && width < FDisplayText->KnownWidth());
        }
    }
    if (FHScroll)
        FHScroll->setVisible(h);
    if (FVScroll)
        FVScroll->setVisible(v);
    ARedraw = h != hWas || v != vWas;
    if (ARedraw) {
        // A bar appeared or went: the text rect changed, so rectangles and row layout are redone.
        SetupRects();
        FDisplayText->Invalidate(TXQZEditChanges{euTextLayout});
    }
    AlignScrollBars();
}

void TXQZCustomMemo::UpdateScrollbarParams()
{
    // The vertical bar is scaled in pixels. Example: rows of 19, 50 rows, 5 visible give a range 0
    // to 855, a page of 95 and value 19 times the top row.
    const int rowHeight = RowHeight();
    if (FVScroll) {
        // The rows laid out so far; the bar grows while the idle layout
        // goes on.
        const int rows = FDisplayText->EstimatedRowCount();
        const int visible = GetVisibleRowCount();
        FVScroll->SetParams(0, std::max(rowHeight * (rows - visible), 0), rowHeight * std::max(visible, 1),
                            rowHeight * FDisplayText->TopRow());
        FVScroll->setSingleStep(rowHeight);
        FVScroll->setEnabled(visible < rows);
    }
    if (FHScroll) {
        if (FWordWrap) {
            FHScroll->setEnabled(false);
        } else {
            // Horizontal range is the known text width beyond the area, and its value is the
            // layout's scroll offset (never negative).
            const int area = TextRect().Width();
            const int text = FDisplayText->KnownWidth();
            FHScroll->SetParams(0, std::max(text - area, 0), std::max(area, 1),
                                std::max(FDisplayText->ScrollOffset(), 0));
            FHScroll->setEnabled(area < text);
        }
    }
}

void TXQZCustomMemo::VertScrolled(int AAction)
{
    try {
        // A page scrolls one row less than the view shows, so one row stays in sight; at least 1.
        const int page = std::max(GetVisibleRowCount() - 1, 1);
        switch (AAction) {
        case QAbstractSlider::SliderSingleStepSub:
            ScrollUp(1);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            ScrollDown(1);
            break;
        case QAbstractSlider::SliderPageStepSub:
            ScrollUp(page);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            ScrollDown(page);
            break;
        case QAbstractSlider::SliderMove:        // the thumb dragged, the wheel over the bar
        case QAbstractSlider::SliderMove + 100:  // released after a drag
            // The text follows the thumb while it moves, not only when it
            // is let go.
            // The bar counts the rows laid out so far, as the view does.
            ScrollToRow(FVScroll->sliderPosition() / std::max(RowHeight(), 1), -1);
            break;
        default:
            break;
        }
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZCustomMemo::HorzScrolled(int AAction)
{
    try {
        switch (AAction) {
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepSub:
        case QAbstractSlider::SliderPageStepAdd:
        case QAbstractSlider::SliderMove:
        case QAbstractSlider::SliderMove + 100:
            // When actionTriggered fires, the slider position already holds the result of the
            // action, so each action just applies it; -1 keeps the top row.
            ScrollToRow(-1, FHScroll->sliderPosition());
            break;
        default:
            break;
        }
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

// ===========================================================================
// Scrolling

void TXQZCustomMemo::ScrollTo(int ATopRow, int AScrollOffset)
{
    // The caller counts exact rows: those up to ATopRow are made so.
    if (ATopRow >= 0)
        FDisplayText->ExactToRow(ATopRow);
    ScrollToRow(ATopRow, AScrollOffset);
}

void TXQZCustomMemo::ScrollToRow(int ATopRow, int AScrollOffset)
{
    // The layout scrolls when the view is next updated; InvalidateView makes that happen.
    FDisplayText->ScheduleScrollTo(ATopRow, AScrollOffset);
    // The view sees the rows move and repaints what moved.
    InvalidateView(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
}

void TXQZCustomMemo::ScrollUp(int AStep)
{
    // Counted from the top row on exact rows, whatever lies above.
    FDisplayText->ScheduleScrollBy(-AStep);
    InvalidateView(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
}

void TXQZCustomMemo::ScrollDown(int AStep)
{
    ScrollUp(-AStep);
}

// ===========================================================================
// Keys and wheel

void TXQZCustomMemo::MoveCaretToRowAt(int AX, int AY)
{
    // Places the caret on the character nearest to a point in view coordinates.
    SetCurrentChar(FDisplayText->GetCharNear(AX, AY));
}

bool TXQZCustomMemo::GetCommandKey(int &AKey, Qt::KeyboardModifiers AShift)
{
    // A disabled memo leaves every key to others.
    if (!isEnabled())
        return false;
    const bool ctrl = AShift & Qt::ControlModifier;
    // Without WantReturns a plain Enter belongs to the dialog around (its
    // default button); Ctrl+Enter still breaks the line.
    if ((AKey == Qt::Key_Return || AKey == Qt::Key_Enter) && !FWantReturns && !ctrl)
        return false;
    bool handled = true;
    WithinUpdate([&] {
        int x = 0;
        int y = 0;
        switch (AKey) {
        case Qt::Key_Tab:
            // Ctrl+Tab is never taken, so it can still move the focus.
            if (FWantTabs && !ctrl)
                SetSelText(QStringLiteral("\t"));
            else
                handled = false;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With TabOnEnter a plain Enter goes to the base edit, which handles TabOnEnter;
            // Ctrl+Enter always inserts a break.
            if (!TabEnter() || ctrl)
                SetSelText(CRLF);
            else
                handled = false;
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The caret keeps its place on the screen while the text moves.
            const int visible = GetVisibleRowCount();
            // With fewer than two visible rows nothing scrolls, yet the key still counts as
            // handled.
            if (visible < 2)
                break;
            // The caret's screen point is taken before scrolling and reused after it, so the caret
            // lands on the row now under that point.
            FDisplayText->GetCaretPos(x, y);
            if (AKey == Qt::Key_PageUp)
                ScrollUp(visible - 1);
            else
                ScrollDown(visible - 1);
            MoveCaretToRowAt(x, y);
            break;
        }
        case Qt::Key_Up:
            if (CaretRow() > 0) {
                FDisplayText->GetCaretPos(x, y);
                // One row height above the caret's point, so the caret keeps its x position as
                // closely as the characters allow.
                MoveCaretToRowAt(x, y - RowHeight());
            }
            break;
        case Qt::Key_Down:
            // No move below the last row; HasRow decides whether the next row exists.
            if (FDisplayText->HasRow(CaretRow() + 1)) {
                FDisplayText->GetCaretPos(x, y);
                MoveCaretToRowAt(x, y + RowHeight());
            }
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (ctrl)
                SetCurrentChar(AKey == Qt::Key_Home ? 1 : GetLength() + 1);
            else
                handled = false;
            break;
        default:
            handled = false;
            break;
        }
    });
    // Keys not handled here fall through to the base edit's table.
    return handled || TXQZBaseEdit::GetCommandKey(AKey, AShift);
}

bool TXQZCustomMemo::IsCommandKey(int AKey, Qt::KeyboardModifiers AShift)
{
    switch (AKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Mirrors GetCommandKey's rule: Enter is a command key only with WantReturns or Ctrl.
        return FWantReturns || (AShift & Qt::ControlModifier);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_Tab:
        return FWantTabs;
    default:
        return TXQZBaseEdit::IsCommandKey(AKey, AShift);
    }
}

bool TXQZCustomMemo::event(QEvent *AEvent)
{
    // Tab reaches keyPressEvent only when the control takes it; Qt would
    // move the focus otherwise.
    if (AEvent->type() == QEvent::KeyPress && FWantTabs) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Tab is sent to keyPressEvent directly, since QWidget::event would otherwise use it for
        // focus navigation.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    // Accepting ShortcutOverride keeps shortcuts of the window from taking the keys the memo uses
    // for moving and line breaks.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            AEvent->accept();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (FWantReturns || ctrl) {
                AEvent->accept();
                return true;
            }
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (ctrl) {
                AEvent->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TXQZBaseEdit::event(AEvent);
}

void TXQZCustomMemo::wheelEvent(QWheelEvent *AEvent)
{
    try {
        // A delta of zero (a purely horizontal wheel) is ignored so it can reach the parent.
        const int delta = AEvent->angleDelta().y();
        if (delta == 0) {
            AEvent->ignore();
            return;
        }
        // 120 units per notch, at least one row per event. Example: -240 scrolls down 2 rows; a
        // touchpad's 30 scrolls one row.
        const int rows = std::max(std::abs(delta) / 120, 1);
        WithinUpdate([&] {
            if (delta > 0)
                ScrollUp(rows);
            else
                ScrollDown(rows);
        });
        AEvent->accept();
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZCustomMemo::resizeEvent(QResizeEvent *AEvent)
{
    try {
        WithinUpdate([&] {
            TXQZBaseEdit::resizeEvent(AEvent);
            AlignScrollBars();
            // A new width moves wrap points, so wrapped text is laid out again; unwrapped rows
            // stay.
            if (FWordWrap)
                InvalidateLayout(euTextLayout, CurrentChar());
        });
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

// ===========================================================================
// Painting

void TXQZCustomMemo::DrawBack(QPainter *C)
{
    TXQZBaseEdit::DrawBack(C);
    const TRect text = TextRect();
    const int r = RowHeight();
    if (FLined && r > 0) {
        C->save();
        C->setPen(FLineStyle);
        // Each ruled line is lifted into the pen width that RowHeight reserves at the row's
        // bottom. Example: rows of 19 and pen 1 give lift 1, lines at Top + 18, Top + 37, and so
        // on.
        const int lift = FLineStyle.width() / 2 + 1;
        for (int y = text.Top + r; y < text.Bottom; y += r)
            C->drawLine(text.Left, y - lift, text.Right - 1, y - lift);
        C->restore();
    }
    if (FMargin->Width() == 0)
        return;
    const TRect m = FMarginRect;
    // The base colour is painted first so that a brush with transparent parts shows over it rather
    // than over the old margin.
    if (FMargin->FillObject().style() != Qt::NoBrush) {
        C->fillRect(m.ToQRect(), palette().color(QPalette::Base));
        C->fillRect(m.ToQRect(), FMargin->FillObject());
    }
    C->save();
    // A white and a gray line form the margin's edge on the side facing the text.
    if (FMargin->Alignment() == maLeft) {
        C->setPen(Qt::white);
        C->drawLine(m.Right - 2, m.Top, m.Right - 2, m.Bottom - 1);
        C->setPen(Qt::gray);
        C->drawLine(m.Right - 1, m.Top, m.Right - 1, m.Bottom - 1);
    } else {
        C->setPen(Qt::gray);
        C->drawLine(m.Left, m.Top, m.Left, m.Bottom - 1);
        C->setPen(Qt::white);
        C->drawLine(m.Left + 1, m.Top, m.Left + 1, m.Bottom - 1);
    }
    C->restore();
    if (FOnMarginRowPaint) {
        const int top = FDisplayText->TopRow();
        int first = top;
        // RowEnd limits the visible range to rows that exist; ClipRows trims it further to the
        // repainted area.
        int end = FDisplayText->RowEnd(top, top + GetVisibleRowCount());
        ClipRows(C, first, end);
        for (int row = first; row < end; ++row) {
            const TXQZMemoRow info = FDisplayText->GetRowInfo(row);
            const int y = (row - top) * r + text.Top;
            // Each handler call gets the margin's slice of the row and the row's first character
            // and character count.
            FOnMarginRowPaint(this, C, TRect{m.Left + 2, y, m.Right - 1, y + r}, info.CharPos, info.CharCount);
        }
    }
}

// Narrows the row range [AFirst, AEnd) to rows meeting the painter's clip; without clipping it
// stays as given.
void TXQZCustomMemo::ClipRows(QPainter *C, int &AFirst, int &AEnd)
{
    if (!C->hasClipping() || AFirst >= AEnd)
        return;
    const QRect clip = C->clipBoundingRect().toAlignedRect();
    const int r = std::max(RowHeight(), 1);
    const int top = FDisplayText->TopRow();
    const int textTop = TextRect().Top;
    // Row k covers [textTop + (k - top) * r, … + r).
    const int first = top + std::max(clip.top() - textTop, 0) / r;
    const int end = top + std::max(clip.bottom() + 1 - textTop + r - 1, 0) / r;
    AFirst = std::max(AFirst, first);
    // AEnd is kept at least AFirst, so an empty intersection gives an empty range instead of a
    // reversed one.
    AEnd = std::max(std::min(AEnd, end), AFirst);
}

void TXQZCustomMemo::DrawRows(QPainter *C, int AFirst, int AEnd)
{
    const TRect text = TextRect();
    const int r = RowHeight();
    const int top = FDisplayText->TopRow();
    const int s = FDisplayText->ScrollOffset();
    // Text sits centred in the taller row. Example: row 19 and base 16 give an offset of 1.
    const int centre = (r - TXQZBaseEdit::RowHeight()) / 2;
    const QRect clip = C->hasClipping() ? C->clipBoundingRect().toAlignedRect() : rect();
    for (int row = AFirst; row < AEnd; ++row) {
        const int y = (row - top) * r + text.Top;
        // Rows wholly outside the clip are skipped before their layout is fetched or shaped.
        if (y >= clip.bottom() + 1 || y + r <= clip.top())
            continue;
        // GetRowOffset gives the row's alignment shift; the horizontal scroll is subtracted from
        // it.
        const int x = FDisplayText->GetRowOffset(row) + text.Left - s;
        FRowLayouts->Get(font(), FDisplayText->Rows(row))->draw(C, QPointF(x, y + centre));
    }
}

void TXQZCustomMemo::DrawEditText(QPainter *C)
{
    const TRect text = TextRect();
    const int r = RowHeight();
    // The view's rows first, then the selection's: laying out a line above
    // the view renumbers the top row.
    FDisplayText->TopRow();
    const bool selected = !FNoSelection && SelLength() != 0;
    const int selStartRow = selected ? FDisplayText->CharPosToRow(SelStart()) : 0;
    const int selEndRow = selected ? FDisplayText->CharPosToRow(SelStart() + SelLength()) : 0;
    const int top = FDisplayText->TopRow();
    int end = FDisplayText->RowEnd(top, top + GetVisibleRowCount());
    const QColor textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    // Only the rows inside the area being repainted are drawn, measured
    // and spelled.
    int first = top;
    ClipRows(C, first, end);
    C->setFont(font());
    C->setPen(textColor);
    DrawRows(C, first, end);

    if (selected) {
        // The selected part of every selected row, as one clip region.
        const int selStart = SelStart();
        const int selEnd = SelStart() + SelLength();
        const int firstRow = std::max(first, selStartRow);
        // The selection's rows intersected with the painted rows; lastRow is exclusive and never
        // below firstRow.
        const int lastRow = std::max(std::min(end, selEndRow + 1), firstRow);
        QRegion region;
        // Highlight leaves the ruled line at each row's bottom uncovered.
        const int lineWidth = FLined ? FLineStyle.width() : 0;
        for (int row = firstRow; row < lastRow; ++row) {
            const int y = (row - top) * r + text.Top;
            int left = text.Left;
            int right = text.Right;
            const TXQZMemoRow info = FDisplayText->GetRowInfo(row);
            // Rows with right-to-left or mixed text get one rectangle per visual run, since one
            // left-right span would cover the wrong characters.
            if (!XQZIsPlainLeftToRight(TextStore().View(info.CharPos - 1, info.CharCount).data(), info.CharCount)) {
                // One piece per visual run of the row's selected characters.
                const int x = FDisplayText->GetRowOffset(row) + text.Left - FDisplayText->ScrollOffset();
                const int from = std::max(selStart, info.CharPos) - info.CharPos;
                const int to = std::min(selEnd, info.CharPos + info.CharCount) - info.CharPos;
                for (const auto &area : XQZVisualAreas(RowLine(row), from, to))
                    region += QRect(x + area.first - 1, y, area.second - area.first + 2, r - lineWidth);
                continue;
            }
            // Only the selection's first row starts at the selection start; rows between the ends
            // span the full text width.
            if (selStart >= info.CharPos && row == selStartRow)
                left = FDisplayText->CharPosToX(row, selStart) - 1;
            if (row == selEndRow)
                right = FDisplayText->CharPosToX(row, selEnd) - 1;
            // An empty or reversed span, such as a selection ending at a row's first character,
            // adds nothing.
            if (right > left)
                region += QRect(left, y, right - left, r - lineWidth);
        }
        if (!region.isEmpty()) {
            C->save();
            try {
                // The clip limits the fill and the second drawing of the rows to the selected
                // areas, which then show in highlight colours.
                C->setClipRegion(region, Qt::IntersectClip);
                C->fillRect(text.ToQRect(), HighlightBack());
                C->setPen(HighlightText());
                DrawRows(C, firstRow, lastRow);
            } catch (...) {
                C->restore();
                throw;
            }
            C->restore();
        }
    }

    TXQZSpellLink *link = SpellLink();
    if (link && FDisplayText->CheckSpell()) {
        const int baseHeight = TXQZBaseEdit::RowHeight();
        const int s = FDisplayText->ScrollOffset();
        for (int row = first; row < end; ++row) {
            const TXQZMemoRow info = FDisplayText->GetRowInfo(row);
            const int x = FDisplayText->GetRowOffset(row) + text.Left - s;
            // Spelling marks sit 2 pixels above the bottom of the font's row, below the gap and
            // ruled line.
            const int y = (row - top) * r + text.Top + baseHeight - 2;
            link->DrawErrors(C, info.Line, row, x, y, nullptr);
        }
    }
}

// ===========================================================================
// Repainting what changed

TXQZCustomMemo::TViewState TXQZCustomMemo::CurrentView()
{
    // Captures what the last paint showed, so that ChangedArea can repaint only the rows that
    // differ.
    TViewState view;
    view.Valid = true;
    // The view first (its rows are laid out with the caret), then the lines
    // of the selection's ends and of the caret, then their rows: laying out
    // a line renumbers the rows below it, the top row included.
    view.Offset = FDisplayText->ScrollOffset();
    // Only aligned text moves with the widest row.
    if ((Alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
        view.Width = FDisplayText->Width();
    const bool selected = !FNoSelection && SelLength() > 0;
    const int selEnd = SelStart() + SelLength();
    if (selected) {
        // The calls here only make the layout exact at the selection's ends; the rows are read
        // again below, after the caret's line has been laid out too.
        FDisplayText->CharPosToRow(SelStart());
        FDisplayText->CharPosToRow(selEnd);
    }
    FDisplayText->CharPosToRow(CurrentChar());
    if (selected) {
        view.SelStart = SelStart();
        view.SelLength = SelLength();
        view.SelFirstRow = FDisplayText->CharPosToRow(SelStart());
        // The end row is exclusive, ready for RowsArea.
        view.SelEndRow = FDisplayText->CharPosToRow(selEnd) + 1;
    }
    int caretRows = 0;
    // All rows of the caret's line, wrapped ones included, since a spelling error change repaints
    // the whole line.
    FDisplayText->GetLineRows(FDisplayText->CharPosToLine(CurrentChar()), view.CaretFirstRow, caretRows);
    view.CaretEndRow = view.CaretFirstRow + caretRows;
    view.Top = FDisplayText->TopRow();
    return view;
}

QRect TXQZCustomMemo::RowsArea(int AFrom, int ATo, int ATop)
{
    const TRect text = TextRect();
    const int r = std::max(RowHeight(), 1);
    // One row more than fits entirely, for the partly visible row at the bottom. Example: height
    // 100 and rows of 19 give 6 rows.
    const int visibleEnd = ATop + text.Height() / r + 1;
    const int from = std::max(AFrom, ATop);
    const int to = std::min(ATo, visibleEnd);
    // An empty rectangle when the rows lie outside the view.
    if (from >= to)
        return QRect();
    // Rows reach over the margin (its per-row painting) to the paint area's
    // right edge; the scroll bars are left alone.
    const int left = InnerRect().Left;
    const int right = PaintRect().Right;
    const int y = text.Top + (from - ATop) * r;
    const int bottom = std::min(text.Top + (to - ATop) * r, text.Bottom);
    return QRect(left, y, right - left, bottom - y);
}

QRegion TXQZCustomMemo::ChangedArea()
{
    // The view first: it makes the rows on the screen exact, which the
    // damage's rows are counted in.
    TViewState was = FPainted;
    // CurrentView is taken before the shift and the damage, since the layout it triggers adds to
    // both.
    const TViewState now = CurrentView();
    // Lines laid out above the view renumbered its rows, not moved them.
    const int shift = FDisplayText->TakeTopShift();
    was.Top += shift;
    was.SelFirstRow += shift;
    was.SelEndRow += shift;
    was.CaretFirstRow += shift;
    was.CaretEndRow += shift;
    FPainted = now;
    const TXQZMemoDamage damage = FDisplayText->TakeDamage();
    const bool caretError = FDisplayText->TakeCaretErrorChanged() || FCaretLineDirty;
    FCaretLineDirty = false;
    const bool aligned = (Alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft;
    // Nothing to compare with, a full damage, a scroll, or aligned text whose widest row changed:
    // the whole inner rect is repainted.
    if (!was.Valid || damage.All || now.Top != was.Top || now.Offset != was.Offset
        || (aligned && now.Width != was.Width))
        return QRegion(InnerRect().ToQRect());
    QRegion region;
    const int top = now.Top;
    if (damage.FromRow < damage.ToRow)
        region += RowsArea(damage.FromRow, damage.ToRow, top);
    // Both the old and the new selection rows are repainted, so highlight is both removed and
    // drawn.
    if (was.SelStart != now.SelStart || was.SelLength != now.SelLength) {
        region += RowsArea(was.SelFirstRow, was.SelEndRow, top);
        region += RowsArea(now.SelFirstRow, now.SelEndRow, top);
    }
    // A changed error on the caret's line repaints the caret line's old and new rows.
    if (caretError) {
        region += RowsArea(was.CaretFirstRow, was.CaretEndRow, top);
        region += RowsArea(now.CaretFirstRow, now.CaretEndRow, top);
    }
    return region;
}

// ===========================================================================
// Line interface

QString TXQZCustomMemo::GetLineText(int AIndex)
{
    // An index outside the lines gives an empty string, not an error.
    if (AIndex < 0 || AIndex >= FDisplayText->LineCount())
        return QString();
    return FDisplayText->Lines(AIndex);
}

QString TXQZCustomMemo::GetRowText(int AIndex)
{
    // The layout runs to the row first, so a row beyond the estimate is found if it exists.
    FDisplayText->ExactToRow(AIndex);
    if (!FDisplayText->HasRow(AIndex))
        return QString();
    return FDisplayText->Rows(AIndex);
}

void TXQZCustomMemo::GetLineParas(int AIndex, int &AStart, int &ACount)
{
    // Empty text gives start 0 and count 0; an index past the last line gives the position after
    // the end with count 0.
    if (GetLength() == 0 || AIndex < 0) {
        AStart = 0;
        ACount = 0;
    } else if (AIndex >= FDisplayText->LineCount()) {
        AStart = GetLength() + 1;
        ACount = 0;
    } else {
        // The count here includes the line's break, as the true argument of GetLineInfo does in
        // MoveLine and DeleteLine.
        FDisplayText->GetLineInfo(AIndex, true, AStart, ACount);
    }
}

void TXQZCustomMemo::SetLine(int AIndex, const QString &S)
{
    // Gluing S onto the last line, or writing it at position 0, would
    // change text nobody asked to change.
    const int count = FDisplayText->LineCount();
    // Out of range throws an assertion failure reporting the valid index range.
    if (AIndex < 0 || AIndex >= count)
        throw EAssertionFailed(
            QStringLiteral("SetLine: line index %1 is outside 0 … %2").arg(AIndex).arg(count - 1), UNIT, __LINE__);
    int start = 0;
    int length = 0;
    // Without the break, so only the line's characters are replaced and the line count stays the
    // same.
    FDisplayText->GetLineInfo(AIndex, false, start, length);
    Replace(start, length, S);
}

void TXQZCustomMemo::AddLine(const QString &S)
{
    // The break goes in front of S, so an empty memo gets no leading empty line.
    Add(GetLength() == 0 ? S : CRLF + S);
}

void TXQZCustomMemo::InsertAtLine(int AIndex, const QString &S)
{
    const int count = FDisplayText->LineCount();
    int p = 0;
    int ignored = 0;
    if (AIndex < 0)
        p = 1;
    else if (AIndex < count)
        GetLineParas(AIndex, p, ignored);
    else
        p = GetLength() + 1;
    if (p == 1) {
        Insert(1, S + CRLF);
    } else if (AIndex > 0 && AIndex < count) {
        int start = 0;
        int length = 0;
        FDisplayText->GetLineInfo(AIndex - 1, false, start, length);
        // The new text goes after the previous line's characters, before its break, so S becomes
        // line AIndex and no break is moved.
        Insert(start + length, CRLF + S);
    } else {
        // Past the last line S is appended behind a new break.
        Insert(std::max(p, 1), CRLF + S);
    }
}

void TXQZCustomMemo::DeleteLine(int AIndex)
{
    if (AIndex < 0 || AIndex >= FDisplayText->LineCount())
        return;
    int start = 0;
    int count = 0;
    // The line is cut with its break, so the next line moves up.
    FDisplayText->GetLineInfo(AIndex, true, start, count);
    Cut(start, count);
}

void TXQZCustomMemo::MoveLine(int ACurIndex, int ANewIndex)
{
    const int count = FDisplayText->LineCount();
    if (ACurIndex < 0 || ACurIndex >= count)
        return;
    // The target is clamped into the lines that exist; a move onto itself does nothing.
    ANewIndex = std::clamp(ANewIndex, 0, count - 1);
    if (ANewIndex == ACurIndex)
        return;
    WithinUpdate([&] {
        int start = 0;
        int length = 0;
        int full = 0;
        FDisplayText->GetLineInfo(ACurIndex, false, start, length);
        FDisplayText->GetLineInfo(ACurIndex, true, start, full);
        const QString line = Copy(start, length);
        // A line with a break is cut together with it.
        if (full > length) {
            Cut(start, full);
        } else {
            // The last line has no break: the one in front of it goes with it,
            // so that no two lines are joined.
            int prevStart = 0, prevLength = 0, prevFull = 0;
            FDisplayText->GetLineInfo(ACurIndex - 1, false, prevStart, prevLength);
            FDisplayText->GetLineInfo(ACurIndex - 1, true, prevStart, prevFull);
            Cut(prevStart + prevLength, full + prevFull - prevLength);
        }
        // Once the line is removed, a target still inside the lines gets the line and a break in
        // front of that line's start; otherwise the line goes at the end behind a new break.
        if (ANewIndex < FDisplayText->LineCount()) {
            int at = 0;
            int ignored = 0;
            FDisplayText->GetLineInfo(ANewIndex, false, at, ignored);
            Insert(at, line + CRLF);
        } else {
            Insert(GetLength() + 1, CRLF + line);
        }
    });
}

void TXQZCustomMemo::ExchangeLines(int AIndex1, int AIndex2)
{
    const int count = FDisplayText->LineCount();
    if (AIndex1 < 0 || AIndex1 >= count || AIndex2 < 0 || AIndex2 >= count || AIndex1 == AIndex2)
        return;
    // The characters change places; every break stays where it is, so that
    // the last line (which has none) never joins its neighbour.
    const QString line1 = FDisplayText->Lines(AIndex1);
    const QString line2 = FDisplayText->Lines(AIndex2);
    // Both replacements inside one update, so they repaint once; each SetLine keeps the line
    // count, so AIndex1 and AIndex2 still address the same lines.
    WithinUpdate([&] {
        SetLine(AIndex2, line1);
        SetLine(AIndex1, line2);
    });
}

// ===========================================================================
// Requests by rows

QString TXQZCustomMemo::GetLine(int ARow)
{
    // ARow counts rows, so a wrapped line gives each of its rows separately.
    return GetRowText(ARow);
}

int TXQZCustomMemo::LineFromChar(int AIndex)
{
    // AIndex is 0-based and becomes a 1-based position; -1 takes the selection start as it is.
    return ExactRowOf(AIndex == -1 ? SelStart() : AIndex + 1);
}

int TXQZCustomMemo::LineIndex(int ARow)
{
    const int row = ARow == -1 ? Row() : ARow;
    FDisplayText->ExactToRow(row);
    if (!FDisplayText->HasRow(row))
        return -1;
    // The row's first character as a 0-based index, or -1 when the row does not exist.
    return FDisplayText->GetRowInfo(row).CharPos - 1;
}

int TXQZCustomMemo::LineLength(int ARow)
{
    const int row = ARow == -1 ? Row() : ARow;
    FDisplayText->ExactToRow(row);
    if (!FDisplayText->HasRow(row))
        return 0;
    return FDisplayText->GetRowInfo(row).CharCount;
}

void TXQZCustomMemo::LineScroll(int AChars, int ARows)
{
    WithinUpdate([&] {
        // Rows of 0 or less scroll up by their magnitude, positive ones scroll down.
        if (ARows <= 0)
            ScrollUp(-ARows);
        else
            ScrollDown(ARows);
        const TXQZMemoRow row = FDisplayText->GetRowInfo(CaretRow());
        // The caret is moved by AChars but kept within its row's characters and the position right
        // after them.
        SetCurrentChar(std::clamp(CurrentChar() + AChars, row.CharPos, row.CharPos + row.CharCount));
    });
}

std::optional<QPoint> TXQZCustomMemo::PosFromChar(int AIndex)
{
    // Indices at or past the text length give no point.
    if (AIndex < 0 || AIndex + 1 > GetLength())
        return std::nullopt;
    int x = 0;
    int y = 0;
    GetCharXY(AIndex + 1, x, y);
    return QPoint(x, y);
}

void TXQZCustomMemo::Scroll(QAbstractSlider::SliderAction AAction)
{
    // Unlike the bar's page steps, a page here is always 5 rows.
    switch (AAction) {
    case QAbstractSlider::SliderSingleStepSub:
        ScrollUp(1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollDown(1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollUp(5);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollDown(5);
        break;
    default:
        break;
    }
}

void TXQZCustomMemo::ScrollCaret()
{
    // The layout brings the caret into view at the next view update, which InvalidateView
    // requests.
    FDisplayText->ScheduleCaretIntoView();
    InvalidateView(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
}

void TXQZCustomMemo::CaretErrorChanged()
{
    // Read and cleared by ChangedArea, which then repaints the caret line's rows.
    FCaretLineDirty = true;
    InvalidateView(TXQZEditChanges{euTextAppearance}, CurrentChar());
}

// ===========================================================================
// Files

void TXQZCustomMemo::LoadFromFile(const QString &AFileName)
{
    // File loading and saving go through the strings object.
    FStrings->LoadFromFile(AFileName);
}

void TXQZCustomMemo::LoadFromFile(const QString &AFileName, std::optional<QStringConverter::Encoding> AEncoding)
{
    FStrings->LoadFromFile(AFileName, AEncoding);
}

void TXQZCustomMemo::SaveToFile(const QString &AFileName)
{
    FStrings->SaveToFile(AFileName);
}

void TXQZCustomMemo::SaveToFile(const QString &AFileName, QStringConverter::Encoding AEncoding)
{
    FStrings->SaveToFile(AFileName, AEncoding);
}
