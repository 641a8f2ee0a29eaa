/*
 * Implements the core of a one-text editor widget: a text store addressed by 1-based positions, a
 * caret and a selection, and one editing primitive that typing, pasting, replacing, cutting, undo
 * and redo all pass through. An edit goes SetSelText, then ApplySelText, then CommitEdit, which
 * records an undo step, changes the store, moves the caret and invalidates the view. Invalidations
 * are closed over NORMALIZE_CHANGES and collected in FUpdState; UpdateLayout applies them at once,
 * or when the outermost EndUpdate runs, then repaints, places the caret and emits the change
 * signals. CR LF and surrogate pairs count as one unit for caret moves and edits. Until
 * InitializeEdit has run, UpdateLayout drops what was collected.
 */
#include "controls/XQZBaseEdit.h"

#include "controls/XQZBaseEditBevel_p.h"
#include "controls/XQZEditAccessible.h"
#include "controls/XQZEditPreedit.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZUserDialogs.h"
#include "framework/XQZValidationEntity.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QShowEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr const char *UNIT = "XQZBaseEdit";

// Line breaks in the store are CR LF pairs; NormalizeLineBreaks turns any lone CR or LF into such
// a pair.
constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

// Nothing may escape into Qt's event loop: a failure in an entry point is
// reported and the event is treated as handled as far as it got.
void ReportException(const char *AWhere, const std::exception *AError)
{
    qWarning("%s: %s failed: %s", UNIT, AWhere, AError ? AError->what() : "unknown exception");
}

// True when the code units at A and A + 1 of AText are one unit: CR LF or a
// surrogate pair (0-based, both inside the text).
bool IsPairAt(const QString &AText, int A)
{
    // The second unit must exist, so the last index and anything past it give false. Example: for
    // "ab\r\n" (size 4), A = 2 gives true and A = 3 gives false.
    if (A < 0 || A + 1 >= AText.size())
        return false;
    const QChar first = AText.at(A);
    const QChar second = AText.at(A + 1);
    return (first.unicode() == CR && second.unicode() == LF)
        || (first.isHighSurrogate() && second.isLowSurrogate());
}

// The same test on the edit's own store, used for every position in the edited text.
bool IsPairAt(const TXQZTextStore &AText, int A)
{
    if (A < 0 || A + 1 >= AText.Length())
        return false;
    const QChar first = AText.At(A);
    const QChar second = AText.At(A + 1);
    return (first.unicode() == CR && second.unicode() == LF)
        || (first.isHighSurrogate() && second.isLowSurrogate());
}

} // namespace

// Indexed by the numeric value of each change, as the trailing names show: each entry lists the
// changes that one implies, so the order must follow the enumeration. For example euTextChanged
// implies euTextLayout, which in turn implies scroll bar, caret and text repaints.
const std::array<TXQZEditChanges, 9> NORMALIZE_CHANGES = {
    TXQZEditChanges{},                                                       // euScrbarParams
    TXQZEditChanges{euScrbarParams},                                         // euScrbarShowing
    TXQZEditChanges{},                                                       // euCursorAppearance
    TXQZEditChanges{euCursorAppearance},                                     // euCursorChanged
    TXQZEditChanges{euScrbarParams},                                         // euTextAppearance
    TXQZEditChanges{euScrbarShowing, euCursorAppearance, euTextAppearance},  // euTextLayout
    TXQZEditChanges{euTextLayout},                                           // euTextChanged
    TXQZEditChanges{},                                                       // euModified
    TXQZEditChanges{euTextAppearance},                                       // euSpellSettings
};

// Repeats until a pass adds nothing, so chains of implications are followed to the end. Example:
// {euTextChanged} gains euTextLayout in the first pass, euScrbarShowing, euCursorAppearance and
// euTextAppearance in the second, euScrbarParams in the third, and the fourth returns, leaving out
// only euCursorChanged, euModified and euSpellSettings.
TXQZEditChanges NormalizeEditChanges(TXQZEditChanges AChanges)
{
    for (;;) {
        TXQZEditChanges grown = AChanges;
        for (std::size_t i = 0; i < NORMALIZE_CHANGES.size(); ++i)
            if (grown.Contains(TXQZEditChange(i)))
                grown += NORMALIZE_CHANGES[i];
        if (grown == AChanges)
            return grown;
        AChanges = grown;
    }
}

// ===========================================================================
// Construction

TXQZBaseEdit::TXQZBaseEdit(QWidget *AParent)
    : QWidget(AParent)
    , FCaret(std::make_unique<TXQZCaret>(this))
    , FBevel(std::make_unique<TBaseEditBevel>())
    , FPreedit(std::make_unique<TXQZEditPreedit>())
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    XQZEditAccessibility::Install();
    // Keeps the current width and gives the widget an initial height of 21 pixels.
    resize(width(), 21);
    // The selection colours start as the palette's highlight colours; SetHighlightText and
    // SetHighlightBack replace them later.
    FHighTextColor = palette().color(QPalette::HighlightedText);
    FHighBackColor = palette().color(QPalette::Highlight);
}

TXQZBaseEdit::~TXQZBaseEdit()
{
    // FinalizeEdit sets FDestroying first, so invalidations raised while members are torn down
    // collect state but run neither LayoutInvalidated nor UpdateLayout.
    FinalizeEdit();
}

void TXQZBaseEdit::InitializeEdit()
{
    // Runs once: a second call, or one during destruction, fails the assertion.
    XQZ_ASSERT(!FSpellLink && !FDestroying, UNIT);
    FSpellLink = std::make_unique<TXQZSpellLink>(this, CreateSpellHost());
    // FInitialized is set before the update opens, so the UpdateLayout that closes it is not
    // skipped.
    FInitialized = true;
    WithinUpdate([this] {
        SetupRects();
        // euTextLayout at position 1 closes over almost every change, so the first layout covers
        // scroll bars, caret and a full repaint.
        InvalidateLayout(euTextLayout, 1);
    });
}

void TXQZBaseEdit::FinalizeEdit()
{
    // Set before anything is released, so the release below cannot start layout work through
    // InvalidateLayout.
    FDestroying = true;
    FTimerID.reset();
    FSpellLink.reset();
}

// ===========================================================================
// Units: CR LF and surrogate pairs

bool TXQZBaseEdit::IsInsidePair(int APos) const
{
    // APos stands between the characters APos - 1 and APos (1-based).
    return IsPairAt(FStore, APos - 2);
}

// Example: in "a\r\nb" (length 4) position 2 starts the CR LF pair and gives 2, position 4 gives
// 1, and position 5, after the end, gives 0.
int TXQZBaseEdit::UnitLengthAt(int APos) const
{
    if (APos < 1 || APos > FStore.Length())
        return 0;
    return IsPairAt(FStore, APos - 1) ? 2 : 1;
}

// At the end the unit length is 0, so the caret stays at Length + 1. Example: in "a\r\nb",
// position 2 goes to 4, past the whole pair.
int TXQZBaseEdit::NextCharPos(int APos) const
{
    const int pos = std::clamp(APos, 1, FStore.Length() + 1);
    return pos + UnitLengthAt(pos);
}

// Example: in "a\r\nb", position 4 gives 2, because position 3 lies between CR and LF; position 1
// stays 1.
int TXQZBaseEdit::PrevCharPos(int APos) const
{
    const int pos = std::clamp(APos, 1, FStore.Length() + 1);
    if (pos <= 1)
        return 1;
    return IsInsidePair(pos - 1) ? pos - 2 : pos - 1;
}

QString TXQZBaseEdit::NormalizeLineBreaks(const QString &AText)
{
    const int n = int(AText.size());
    bool lone = false;
    // The first pass only looks for a lone CR or LF, so text already in CR LF form is returned as
    // it is without building a copy.
    for (int i = 0; i < n && !lone; ++i) {
        const char16_t c = AText.at(i).unicode();
        if (c == CR)
            lone = i + 1 >= n || AText.at(i + 1).unicode() != LF;
        else if (c == LF)
            lone = i == 0 || AText.at(i - 1).unicode() != CR;
    }
    if (!lone)
        return AText;
    QString result;
    result.reserve(n + 16);
    // Each CR, taking a following LF along, and each lone LF become CR LF. Example: "a\nb\r"
    // becomes "a\r\nb\r\n".
    for (int i = 0; i < n; ++i) {
        const char16_t c = AText.at(i).unicode();
        if (c == CR) {
            result += QStringLiteral("\r\n");
            if (i + 1 < n && AText.at(i + 1).unicode() == LF)
                ++i;
        } else if (c == LF) {
            result += QStringLiteral("\r\n");
        } else {
            result += AText.at(i);
        }
    }
    return result;
}

// ===========================================================================
// Text, caret and selection

void TXQZBaseEdit::SetText(const QString &AValue)
{
    // Normalized before the length check, so the maximum length counts every line break as two
    // units.
    QString value = NormalizeLineBreaks(AValue);
    // A maximum of 0 or less sets no limit here. Example: a maximum of 5 and "abcd\r\n" (6 units)
    // gives cut 5, which would split the pair, so cut becomes 4 and the text "abcd".
    if (FMaxLength > 0 && value.size() > FMaxLength) {
        int cut = FMaxLength;
        // Keep a pair whole: rather one character less than half a pair.
        if (IsPairAt(value, cut - 1))
            --cut;
        value.truncate(cut);
    }
    // The sizes are compared first so that most different texts skip the full comparison;
    // unchanged text keeps the undo steps, the caret and the modified state.
    if (value.size() == FStore.Length() && value == FStore.Text())
        return;
    WithinUpdate([&] {
        // The old text is wanted only by assistive tools.
        const QString old = QAccessible::isActive() ? FStore.Text() : QString();
        FStore.SetText(value);
        // The steps on the stacks describe the old text; applied to the new
        // one they would change unrelated characters.
        ClearUndo();
        // The caret goes to the start, and the collapsed selection follows it there.
        SetCurrentChar(1);
        SetSelRange(FCurrentChar, 0, true);
        SetNewText();
        XQZEditAccessibility::TextReset(this, old);
    });
}

void TXQZBaseEdit::SetCurrentChar(int AValue)
{
    WithinUpdate([&] {
        // The old caret is kept for SetSelection, which uses it as the anchor of a shift
        // selection.
        FPrevCharPos = FCurrentChar;
        int value = std::clamp(AValue, 1, FStore.Length() + 1);
        // Never between the halves of a pair: past it in the direction of
        // travel, so that stepping by one character crosses a pair whole.
        if (IsInsidePair(value))
            value = value > FCurrentChar ? value + 1 : value - 1;
        FCurrentChar = value;
        SetSelection();
        // A partial invalidation, so the caret move alone does not force repainting the whole
        // inner area.
        InvalidateView(TXQZEditChanges{euCursorChanged}, FCurrentChar);
    });
}

void TXQZBaseEdit::SetSelStart(int AValue)
{
    const int length = FStore.Length();
    AValue = std::clamp(AValue, 1, length + 1);
    // The length is shortened so that the selection ends at the text's end at most. Example:
    // length 10, selection length 5, new start 8 gives length 3.
    const int selLength = std::min(FSelLength, length + 1 - AValue);
    if (AValue == FSelStart && selLength == FSelLength)
        return;
    WithinUpdate([&] {
        FSelStart = AValue;
        FSelLength = selLength;
        InvalidateView(TXQZEditChanges{euTextAppearance}, FSelStart);
    });
}

void TXQZBaseEdit::SetSelLength(int AValue)
{
    // A length of 0 collapses the selection onto the caret, so the start follows FCurrentChar.
    AValue = std::clamp(AValue, 0, std::max(0, FStore.Length() + 1 - FSelStart));
    if (AValue == FSelLength)
        return;
    WithinUpdate([&] {
        FSelLength = AValue;
        if (AValue == 0)
            FSelStart = FCurrentChar;
        InvalidateView(TXQZEditChanges{euTextAppearance}, FSelStart);
    });
}

void TXQZBaseEdit::SetSelRange(int AStart, int ALength, bool ACollapse)
{
    // No clamping to the text here; with ACollapse false a zero-length range keeps its start,
    // which ApplyStep relies on.
    ALength = std::max(ALength, 0);
    if (ACollapse && ALength == 0)
        AStart = FCurrentChar;
    if (AStart == FSelStart && ALength == FSelLength)
        return;
    WithinUpdate([&] {
        FSelStart = AStart;
        FSelLength = ALength;
        InvalidateView(TXQZEditChanges{euTextAppearance}, FSelStart);
    });
}

QString TXQZBaseEdit::GetSelText() const
{
    return Copy(FSelStart, FSelLength);
}

QString TXQZBaseEdit::Copy(int AStart, int ACount) const
{
    // Converts the 1-based range to the store's 0-based Mid, clamping both ends. Example: Copy(0,
    // 3) reads from position 1.
    const int start = std::clamp(AStart, 1, FStore.Length() + 1);
    const int count = std::clamp(ACount, 0, FStore.Length() + 1 - start);
    return FStore.Mid(start - 1, count);
}

void TXQZBaseEdit::SetSelection()
{
    // Typed text and drags leave the selection as the edit or the drag sets it.
    if (FInsert || FDragging)
        return;
    TXQZApplication &app = XQZApplication();
    // The application's Shift mode counts only while FUserSelect is set; otherwise it is dropped
    // first, so the move below collapses the selection unless FSelMode holds.
    if (!FUserSelect && app.EditMode().Contains(emShift))
        app.SetEditMode(app.EditMode() - TXQZEditModes{emShift});
    const int s = FSelStart;
    const int l = FSelLength;
    const int c = FCurrentChar;
    const int prev = FPrevCharPos;
    int start = c;
    int length = 0;
    if (!app.EditMode().Contains(emShift) && !FSelMode) {
        start = c;
        length = 0;
    } else if (l == 0) {
        // The caret before the move is the anchor.
        length = std::abs(prev - c);
        start = std::min(prev, c);
    } else if (c <= s) {
        start = c;
        length = prev == s ? s + l - c : s - c;
    } else if (c >= s + l) {
        start = s >= prev ? s + l : s;
        length = c - start;
    } else if (prev < c) {
        start = c;
        length = s + l - c;
    } else {
        start = s;
        length = c - s;
    }
    const bool changed = start != FSelStart || length != FSelLength;
    const bool selecting = l > 0 || length > 0;
    FSelStart = start;
    FSelLength = length;
    // Only a selection that changed and exists before or after is repainted; a plain caret move
    // repaints nothing here.
    if (changed && selecting)
        InvalidateView(TXQZEditChanges{euTextAppearance}, FSelStart);
}

// ===========================================================================
// The editing primitive

bool TXQZBaseEdit::OverwriteMode() const
{
    // Overwrite holds when the application's edit mode lacks emInsert, or when FForceOverwriteMode
    // is set.
    return !XQZApplication().EditMode().Contains(emInsert) || FForceOverwriteMode;
}

void TXQZBaseEdit::SetSelText(const QString &AValue)
{
    // Reset before anything else, so callers such as Replace and Cut can tell from Applied whether
    // the edit took place, even when AllowedOperation refuses it.
    FLastEdit = TAppliedEdit();
    if (!AllowedOperation(AValue))
        return;
    WithinUpdate([&] { ApplySelText(AValue); });
}

void TXQZBaseEdit::WidenEditRange(int &AStart, int &ACount) const
{
    // Example: in "a\r\nb" a range of start 2, count 1 covers only CR and grows to count 2; start
    // 3, count 1 covers only LF and becomes start 2, count 2.
    if (ACount > 0) {
        // Take the partner of a pair cut by either end of the range.
        if (IsPairAt(FStore, AStart + ACount - 2))
            ++ACount;
        if (IsInsidePair(AStart)) {
            --AStart;
            ++ACount;
        }
        return;
    }
    // An empty range never stays inside a pair: it moves to before the pair.
    if (IsInsidePair(AStart))
        --AStart;
    // Overwriting replaces the unit under the caret, a line break or a
    // surrogate pair as a whole; only typed and composed text overwrites.
    if (FInsert && OverwriteMode())
        ACount = UnitLengthAt(AStart);
}

void TXQZBaseEdit::ApplySelText(QString AValue)
{
    FLastEdit = TAppliedEdit();
    // An undo or redo replays a recorded step: its range and text are exact
    // and are applied as they stand.
    const bool replay = FUndoing || FRedoing;
    FIsDeleting = AValue.isEmpty();
    const int length = FStore.Length();
    int start = std::clamp(FSelStart, 1, length + 1);
    int count = std::clamp(FSelLength, 0, length + 1 - start);
    bool deletion = false;
    // An empty value with a selection is a deletion; outside a replay GetEmptyText may give the
    // text to put in its place (in this class it stays empty).
    if (AValue.isEmpty() && count > 0) {
        if (!replay)
            GetEmptyText(AValue);
        deletion = true;
    }
    const int requested = count;
    if (!replay)
        WidenEditRange(start, count);
    // An empty range that widening made non-empty is the overwrite of the unit under the caret,
    // not a selection replacement.
    const bool overwriting = requested == 0 && count > 0;
    // Runs before normalization and the length check, so whatever it puts into AValue is
    // normalized and limited too.
    HandleInsertText(start, AValue);
    if (!replay) {
        AValue = NormalizeLineBreaks(AValue);
        // Example: maximum 10, length 9, no selection, typing "ab" gives 9 - 0 + 2 = 11, so
        // nothing is inserted.
        if (FMaxLength != 0 && length - count + AValue.size() > FMaxLength) {
            // Too long: nothing is inserted. A selection stays removed; the
            // character typing would have overwritten stays.
            AValue.clear();
            if (overwriting)
                count = 0;
        }
    }
    // The caret's empty selection is restored so that a refused edit leaves no stale range behind.
    if (count == 0 && AValue.isEmpty()) {
        // Nothing changes: no step, no Modified, no text events.
        SetSelRange(FCurrentChar, 0, true);
        return;
    }
    CommitEdit(start, count, AValue, deletion);
}

void TXQZBaseEdit::CommitEdit(int AStart, int ACount, const QString &AValue, bool ADeletion)
{
    BeforeTextChanged();

    auto record = std::make_unique<TXQZUndoRecord>();
    // The record keeps the caret before the edit, the 1-based range, the removed and the inserted
    // text; undo selects start with newlength units and puts oldText back.
    record->current = FCurrentChar;
    record->selstart = AStart;
    record->sellength = ACount;
    record->oldText = FStore.Mid(AStart - 1, ACount);
    record->newText = AValue;
    record->newlength = int(AValue.size());

    // Called before the store changes, with the text about to be removed.
    HandleReplaceText(AStart, record->oldText);
    FStore.Replace(AStart - 1, ACount, AValue);
    FSelLength = 0;
    // After an insertion the caret goes behind the new text; after a deletion, or when only text
    // was removed, it goes to the start of the range.
    const int caret = ADeletion || AValue.isEmpty() ? AStart : AStart + int(AValue.size());
    FLastEdit = TAppliedEdit{true, AStart, ACount, int(AValue.size()), record->oldText};
    PushUndoRecord(std::move(record));

    // Only collects changes: modified, text and caret events go out when UpdateLayout runs.
    SetModified(true);
    // The first changed position is where the widened range begins.
    InvalidateText(AStart);
    // The accessible offset is 0-based, hence AStart - 1.
    XQZEditAccessibility::TextReplaced(this, AStart - 1, FLastEdit.RemovedText, AValue);
    SetCurrentChar(caret);
    if (FSearching)
        SetSelStart(FCurrentChar);
    else
        SetSelRange(FCurrentChar, 0, true);
    FinishedSetSelText();
}

void TXQZBaseEdit::PushUndoRecord(std::unique_ptr<TXQZUndoRecord> ARecord)
{
    // A step recorded while undoing is the inverse step and goes onto the redo stack.
    if (FUndoing) {
        FCanRedo = true;
        FRedoBuffer.Put(std::move(ARecord));
        return;
    }
    FCanUndo = true;
    FUndoBuffer.Put(std::move(ARecord));
    // A redo's step goes back on the undo stack and leaves the remaining redo steps; any new edit
    // clears them. Example: type, Undo, Redo leaves one undo step and whatever redo steps were
    // below it.
    if (!FRedoing) {
        FRedoBuffer.Clear();
        FCanRedo = false;
    }
}

QString TXQZBaseEdit::ApplyCharCase(const QString &AText) const
{
    // With eoUserLocale the system locale's case mapping is used; otherwise QString's mapping,
    // which does not depend on the locale.
    const bool userLocale = FOptions.Contains(eoUserLocale);
    switch (FCharCase) {
    case ecUpperCase:
        return userLocale ? QLocale::system().toUpper(AText) : AText.toUpper();
    case ecLowerCase:
        return userLocale ? QLocale::system().toLower(AText) : AText.toLower();
    case ecNormal:
        break;
    }
    return AText;
}

void TXQZBaseEdit::InsertTypedText(const QString &AText)
{
    WithinUpdate([&] {
        // FInsert marks typed text: it allows overwriting in WidenEditRange and stops SetSelection
        // from changing the range; it is reset on an exception before that propagates.
        FInsert = true;
        try {
            SetSelText(ApplyCharCase(AText));
        } catch (...) {
            FInsert = false;
            throw;
        }
        FInsert = false;
    });
}

void TXQZBaseEdit::InsertPastedText(const QString &AText)
{
    WithinUpdate([&] {
        // Set only for the duration of this edit and reset also when the edit throws.
        FIsPasting = true;
        try {
            SetSelText(AText);
        } catch (...) {
            FIsPasting = false;
            throw;
        }
        FIsPasting = false;
    });
}

// ===========================================================================
// Operations built on the primitive

void TXQZBaseEdit::Replace(int AStart, int ACount, const QString &S)
{
    WithinUpdate([&] {
        // The selection is saved because SetSelRange below replaces it with the range to be
        // replaced.
        const int oldStart = FSelStart;
        const int oldLength = FSelLength;
        SetSelRange(AStart, ACount, false);
        SetSelText(S);
        if (!FLastEdit.Applied) {
            SetSelRange(oldStart, oldLength, true);
            return;
        }
        // A selection clear of the replaced range keeps its characters
        // selected; anything else leaves the caret alone, after the new text.
        const int first = FLastEdit.Start;
        const int end = first + FLastEdit.Removed;
        // A selection wholly before the edit stays; one wholly after shifts by inserted minus
        // removed. Example: selection at 20, length 3, and 3 units at 5 replaced by 2 gives 19.
        if (oldLength > 0 && oldStart + oldLength <= first)
            SetSelRange(oldStart, oldLength, true);
        else if (oldLength > 0 && oldStart >= end)
            SetSelRange(oldStart + FLastEdit.Inserted - FLastEdit.Removed, oldLength, true);
    });
}

void TXQZBaseEdit::Insert(int AAt, const QString &S)
{
    WithinUpdate([&] {
        // The length is zeroed first so that nothing is replaced and SetSelStart keeps no stale
        // length.
        SetSelLength(0);
        SetSelStart(AAt);
        SetSelText(S);
    });
}

void TXQZBaseEdit::Add(const QString &S)
{
    // Goes through SetText, so the undo steps are cleared, the caret goes to the start and the
    // maximum length applies.
    SetText(FStore.Text() + S);
}

QString TXQZBaseEdit::Cut(int AStart, int ACount)
{
    QString result;
    WithinUpdate([&] {
        SetSelRange(AStart, ACount, false);
        result = GetSelText();
        SetSelText(QString());
        // When applied, the removed text is returned, including any pair partner that widening
        // added.
        if (FLastEdit.Applied)
            result = FLastEdit.RemovedText;
    });
    return result;
}

void TXQZBaseEdit::Upper(int AStart, int ACount)
{
    const QString s = Copy(AStart, ACount);
    // Through Replace, so the change is one undo step and the selection is kept or shifted as
    // there.
    Replace(AStart, ACount, FOptions.Contains(eoUserLocale) ? QLocale::system().toUpper(s) : s.toUpper());
}

void TXQZBaseEdit::Lower(int AStart, int ACount)
{
    const QString s = Copy(AStart, ACount);
    Replace(AStart, ACount, FOptions.Contains(eoUserLocale) ? QLocale::system().toLower(s) : s.toLower());
}

void TXQZBaseEdit::Clear()
{
    // Through the editing primitive, so clearing can be undone, unlike SetText with empty text.
    WithinUpdate([this] {
        SelectAll();
        SetSelText(QString());
    });
}

void TXQZBaseEdit::ClearSelection()
{
    SetSelText(QString());
}

void TXQZBaseEdit::SelectAll()
{
    WithinUpdate([this] {
        // Not a partial invalidation, so the whole inner area is repainted.
        SetSelRange(1, FStore.Length(), true);
        InvalidateLayout(euTextAppearance, 1);
    });
}

// ===========================================================================
// Undo and redo

void TXQZBaseEdit::Undo()
{
    if (!FCanUndo || FUndoBuffer.IsEmpty())
        return;
    // Refused steps stay on the stack, so the flags are reset only when the stack is really empty.
    ApplyStep(FUndoBuffer, FUndoing);
    if (FUndoBuffer.IsEmpty())
        FCanUndo = false;
}

void TXQZBaseEdit::Redo()
{
    if (!FCanRedo || FRedoBuffer.IsEmpty())
        return;
    ApplyStep(FRedoBuffer, FRedoing);
    if (FRedoBuffer.IsEmpty())
        FCanRedo = false;
}

void TXQZBaseEdit::ApplyStep(TXQZDynLIFOBuffer<TXQZUndoRecord> &AFrom, bool &AFlag)
{
    // A control that refuses edits keeps its step for later.
    if (!AllowedOperation(AFrom.Peek()->oldText))
        return;
    WithinUpdate([&] {
        const std::unique_ptr<TXQZUndoRecord> step = AFrom.Get();
        // The range is set as it stands: a length of 0 must not move the
        // start to the caret, or a deletion would come back at the caret.
        SetSelRange(step->selstart, step->newlength, false);
        // The flag makes ApplySelText replay without widening and makes PushUndoRecord put the new
        // step on the other stack; it is reset on an exception.
        AFlag = true;
        try {
            ApplySelText(step->oldText.left(step->sellength));
        } catch (...) {
            AFlag = false;
            throw;
        }
        AFlag = false;
        // The caret returns to where it was before the step, then the replaced range is selected
        // again.
        SetCurrentChar(step->current);
        SetSelRange(step->selstart, step->sellength, true);
    });
}

void TXQZBaseEdit::ClearUndo()
{
    FUndoBuffer.Clear();
    FRedoBuffer.Clear();
    FCanUndo = false;
    FCanRedo = false;
}

// ===========================================================================
// Properties

void TXQZBaseEdit::SetModified(bool AValue)
{
    // Unchanged values raise no euModified and no modificationChanged signal.
    if (AValue == FModified)
        return;
    WithinUpdate([&] {
        FModified = AValue;
        InvalidateLayout(euModified, FCurrentChar);
    });
}

void TXQZBaseEdit::SetReadOnly(bool AValue)
{
    if (AValue == FReadOnly)
        return;
    FReadOnly = AValue;
    // Only a repaint: read-only state changes no layout.
    update();
}

void TXQZBaseEdit::SetHideSelection(bool AValue)
{
    if (AValue == FHideSelection)
        return;
    // Takes effect on the next focus loss, where focusOutEvent hides the selection.
    FHideSelection = AValue;
    update();
}

void TXQZBaseEdit::SetAlignment(Qt::Alignment AValue)
{
    if (AValue == FAlignment)
        return;
    FAlignment = AValue;
    // Alignment moves text and caret, so both are placed again.
    InvalidateLayout(TXQZEditChanges{euCursorAppearance, euTextAppearance}, FCurrentChar);
}

void TXQZBaseEdit::SetHighlightBack(const QColor &AValue)
{
    FHighBackColor = AValue;
    InvalidateLayout(euTextAppearance, FCurrentChar);
}

void TXQZBaseEdit::SetHighlightText(const QColor &AValue)
{
    FHighTextColor = AValue;
    InvalidateLayout(euTextAppearance, FCurrentChar);
}

// ===========================================================================
// Update batching

void TXQZBaseEdit::BeginUpdate()
{
    ++FUpdateCount;
}

void TXQZBaseEdit::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing; only the outermost one runs
    // UpdateLayout.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        UpdateLayout();
}

void TXQZBaseEdit::InvalidateLayout(TXQZEditChange AChange, int At)
{
    InvalidateLayout(TXQZEditChanges{AChange}, At);
}

void TXQZBaseEdit::InvalidateText(int At)
{
    InvalidateView(TXQZEditChanges{euTextChanged}, At);
}

void TXQZBaseEdit::InvalidateView(TXQZEditChanges AChanges, int At)
{
    // The rollback restores the previous flag when this call returns, so only this invalidation
    // counts as partial.
    const QScopedValueRollback<bool> partial(FPartialInvalidation, true);
    InvalidateLayout(AChanges, At);
}

void TXQZBaseEdit::InvalidateLayout(TXQZEditChanges AChanges, int At)
{
    const TXQZEditChanges closed = NormalizeEditChanges(AChanges);
    const bool hadTextChange = FUpdState.Changes.Contains(euTextChanged);
    FUpdState.Changes += closed;
    // Appearance changes repaint the whole inner area unless they came through InvalidateView,
    // which lets ChangedArea limit the repaint.
    if (closed.Contains(euTextAppearance) && !FPartialInvalidation)
        FUpdState.RepaintAll = true;
    // Keeps the earliest changed position of the batch. Example: edits at 40 and then 12 before
    // one update report 12.
    if (closed.Contains(euTextChanged) && (!hadTextChange || At < FUpdState.TextChangedAt))
        FUpdState.TextChangedAt = At;
    // -1 makes RowHeight measure again on its next call.
    if (closed.Contains(euTextLayout))
        FRowHeight = -1;
    // During destruction changes still collect, but no layout or notification runs.
    if (FDestroying)
        return;
    LayoutInvalidated(closed, At);
    if (!IsUpdating())
        UpdateLayout();
}

bool TXQZBaseEdit::HasWindow() const
{
    return isVisible();
}

void TXQZBaseEdit::UpdateLayout()
{
    // The pending state is taken and cleared first, so invalidations raised while it is applied
    // start a new batch.
    const TXQZEditUpdateState state = FUpdState;
    FUpdState = TXQZEditUpdateState();
    // Before InitializeEdit or during destruction the pending changes are dropped.
    if (!FInitialized || FDestroying || state.Changes.IsEmpty())
        return;
    // A hidden widget skips scroll bars, painting and caret but still sends the events below;
    // showEvent catches up on the window work.
    if (HasWindow()) {
        const QScopedValueRollback<bool> repaintAll(FRepaintAll, state.RepaintAll);
        const bool caretWasEnabled = FCaret->Enabled();
        bool rebuildCaret = false;
        TXQZEditChanges changes = state.Changes;
        // At most two passes: the second drops euCursorAppearance, so it ends at the check after
        // painting.
        for (;;) {
            if (changes.Contains(euScrbarShowing)) {
                bool redraw = false;
                UpdateScrollbarShowing(redraw);
                if (redraw) {
                    changes += TXQZEditChanges{euCursorAppearance, euTextAppearance};
                    rebuildCaret = true;
                }
            }
            if (changes.Contains(euScrbarParams))
                UpdateScrollbarParams();
            if (changes.Contains(euTextAppearance)) {
                FCaret->Disable();
                DrawTextEntry();
            }
            if (!changes.Contains(euCursorAppearance))
                break;
            int x = 0;
            int y = 0;
            bool redraw = false;
            bool scrolled = false;
            GetCaretPos(x, y, redraw, scrolled);
            // A caret outside the text rectangle is placed at -100, -100, off the widget.
            const bool inside = x >= FTextRect.Left && x <= FTextRect.Right && y >= FTextRect.Top
                             && y <= FTextRect.Bottom;
            if (inside)
                FCaret->SetCaretPos(x, y);
            else
                FCaret->SetCaretPos(-100, -100);
            if (!redraw && !scrolled)
                break;
            // A scroll caused by placing the caret: one more repaint.
            changes += TXQZEditChanges{euTextAppearance};
            changes -= TXQZEditChanges{euScrbarShowing, euCursorAppearance};
            if (scrolled)
                changes += TXQZEditChanges{euScrbarParams};
        }
        if (rebuildCaret)
            UpdateCaret();
        // Painting disables the caret; it is enabled again only if it was enabled before.
        if (caretWasEnabled && !FCaret->Enabled())
            FCaret->Enable();
    }
    // Events go out in a fixed order: text change, modified state, caret, selection, then
    // assistive tools and input method.
    if (state.Changes.Contains(euTextChanged)) {
        if (FOnTextChange)
            FOnTextChange(this, state.TextChangedAt);
        emit textChangedAt(state.TextChangedAt);
        Change();
    }
    if (state.Changes.Contains(euModified)) {
        if (FOnModified)
            FOnModified(this);
        emit modificationChanged(FModified);
    }
    if (state.Changes.Contains(euCursorChanged)) {
        if (FOnCursorPosChanged)
            FOnCursorPosChanged(this);
        emit cursorPositionChanged();
    }
    // An empty selection that only moves with the caret is no change.
    if (FSelLength != FReportedSelLength || (FSelLength != 0 && FSelStart != FReportedSelStart)) {
        // The reported values let the next update tell a real selection change from a caret move.
        FReportedSelStart = FSelStart;
        FReportedSelLength = FSelLength;
        emit selectionChanged();
    }
    ReportToAssistiveTools(state.Changes);
    ReportToInputMethod(state.Changes);
}

void TXQZBaseEdit::ReportToAssistiveTools(TXQZEditChanges AChanges)
{
    // Assistive tools get 0-based offsets, hence the subtraction of 1.
    if (AChanges.Contains(euCursorChanged))
        XQZEditAccessibility::CaretMoved(this, FCurrentChar - 1);
    const int start = FSelStart - 1;
    const int end = FSelLength > 0 ? start + FSelLength : start;
    const bool wasEmpty = FAccessibleSelStart == FAccessibleSelEnd;
    // An empty selection that only moves with the caret is not reported, but the stored range
    // follows it.
    if ((start != FAccessibleSelStart || end != FAccessibleSelEnd) && !(wasEmpty && start == end)) {
        FAccessibleSelStart = start;
        FAccessibleSelEnd = end;
        XQZEditAccessibility::SelectionChanged(this, start, end);
    } else if (start == end) {
        FAccessibleSelStart = FAccessibleSelEnd = start;
    }
}

void TXQZBaseEdit::UpdateCaret()
{
    // Only the default caret style takes its height from the row height.
    if (FCaret->Style() == csDefault)
        FCaret->SetFontHeight(RowHeight());
    FCaret->BuildCaret();
}

int TXQZBaseEdit::RowHeight()
{
    // Measured on "Gg" so that the height covers both ascenders and descenders.
    if (FRowHeight == -1)
        FRowHeight = TXQZRowMeasure(font()).TextHeight(QStringLiteral("Gg"));
    return FRowHeight;
}

// ===========================================================================
// Rectangles and painting

void TXQZBaseEdit::SetupRects()
{
    // The inner rectangle is the widget minus the frame; the paint and text rectangles narrow it
    // further.
    TRect inner = TRect::FromQRect(rect());
    ModifyInnerRect(inner);
    FInnerRect = inner;
    TRect paint = inner;
    ModifyPaintRect(paint);
    FPaintRect = paint;
    // The text keeps a 1-pixel margin at left and right and, unless eoNarrowHeight is set, at top
    // and bottom.
    FTextRectBorderY = FOptions.Contains(eoNarrowHeight) ? 0 : 1;
    TRect text = paint;
    text.Left += 1;
    text.Right -= 1;
    text.Top += FTextRectBorderY;
    text.Bottom -= FTextRectBorderY;
    ModifyTextRect(text);
    FTextRect = text;
}

void TXQZBaseEdit::DrawTextEntry()
{
    // Painting happens only in paintEvent; this asks for it. The descendant
    // is asked what changed even when everything is repainted, so that it
    // can note what the screen shows now.
    const QRegion changed = ChangedArea();
    // ChangedArea is called even when the whole area is repainted, as the comment above requires.
    if (FRepaintAll)
        update(FInnerRect.ToQRect());
    else if (!changed.isEmpty())
        update(changed);
}

QRegion TXQZBaseEdit::ChangedArea()
{
    // By default the changed area is the whole inner rectangle.
    return QRegion(FInnerRect.ToQRect());
}

void TXQZBaseEdit::paintEvent(QPaintEvent *AEvent)
{
    try {
        QPainter painter(this);
        // The frame lies outside the inner rectangle: a repaint of rows
        // inside it leaves the frame alone.
        if (!FInnerRect.ToQRect().contains(AEvent->rect()))
            FBevel->Draw(&painter, this, TRect::FromQRect(rect()));
        // The background is clipped to the inner rectangle and the text below to the text
        // rectangle, each within the region Qt asks to repaint.
        painter.setClipRect(FInnerRect.ToQRect().intersected(AEvent->rect()));
        DrawBack(&painter);
        painter.setClipRect(FTextRect.ToQRect().intersected(AEvent->rect()));
        // While composed input is shown it paints text and caret itself; otherwise the plain text
        // and the caret are painted.
        if (!PaintWithPreedit(&painter)) {
            DrawEditText(&painter);
            FCaret->Paint(&painter);
        }
    } catch (const std::exception &e) {
        ReportException("painting", &e);
    } catch (...) {
        ReportException("painting", nullptr);
    }
}

void TXQZBaseEdit::DrawBack(QPainter *C)
{
    QRect area = FInnerRect.ToQRect();
    if (C->hasClipping())
        area &= C->clipBoundingRect().toAlignedRect();
    C->fillRect(area, palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
}

// ===========================================================================
// Qt entry points

bool TXQZBaseEdit::event(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ShortcutOverride) {
        // The keys the control handles win over application shortcuts.
        try {
            auto *key = static_cast<QKeyEvent *>(AEvent);
            const Qt::KeyboardModifiers mods = key->modifiers();
            // Typed means a printable first code unit (32 or above) without Ctrl or Alt; other
            // keys win only when IsCommandKey claims them.
            const bool typed = !key->text().isEmpty() && key->text().at(0).unicode() >= 32
                               && !(mods & (Qt::ControlModifier | Qt::AltModifier));
            if (typed || IsCommandKey(key->key(), mods)) {
                AEvent->accept();
                return true;
            }
        } catch (...) {
            // A failure is shown to the user, and the event then falls back to QWidget's default
            // handling.
            TXQZUserDialogs::HandleException(this);
        }
        return QWidget::event(AEvent);
    }
    // Answers a query for the spell link; after FinalizeEdit the link returned is null.
    if (int(AEvent->type()) == CM_XQZGETSPELLLINK) {
        if (auto *query = dynamic_cast<TXQZGetSpellLinkEvent *>(AEvent)) {
            query->SetLink(FSpellLink.get());
            return true;
        }
    }
    return QWidget::event(AEvent);
}

void TXQZBaseEdit::focusInEvent(QFocusEvent *AEvent)
{
    QWidget::focusInEvent(AEvent);
    try {
        // A Shift released while another window had the focus must not stick.
        XQZApplication().SetModifiers(QGuiApplication::queryKeyboardModifiers());
        WithinUpdate([&] {
            SetupRects();
            UpdateCaret();
            FCaret->Enable();
            // List mode keeps its own selection handling and skips these steps.
            if (!GetListMode()) {
                FNoSelection = false;
                update();
                // Focus from a mouse click does not select all, so the click can place the caret.
                if (FAutoSelect && AEvent->reason() != Qt::MouseFocusReason)
                    SelectAll();
            }
            InvalidateLayout(euCursorAppearance, FCurrentChar);
        });
    } catch (const std::exception &e) {
        ReportException("focus in", &e);
    } catch (...) {
        ReportException("focus in", nullptr);
    }
}

void TXQZBaseEdit::focusOutEvent(QFocusEvent *AEvent)
{
    QWidget::focusOutEvent(AEvent);
    try {
        // The selection is hidden only when FHideSelection is set and something is selected.
        if (FHideSelection && FSelLength > 0 && !GetListMode()) {
            FNoSelection = true;
            update();
        }
        FCaret->Disable();
    } catch (const std::exception &e) {
        ReportException("focus out", &e);
    } catch (...) {
        ReportException("focus out", nullptr);
    }
}

void TXQZBaseEdit::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    try {
        // The rectangles follow every resize, but layout is invalidated only once the edit is
        // initialized.
        SetupRects();
        if (FInitialized)
            InvalidateLayout(TXQZEditChanges{euScrbarShowing, euCursorAppearance, euTextAppearance},
                             FCurrentChar);
    } catch (const std::exception &e) {
        ReportException("resizing", &e);
    } catch (...) {
        ReportException("resizing", nullptr);
    }
}

void TXQZBaseEdit::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Window work is skipped while hidden: catch up on scroll bars, caret
    // and painting now.
    try {
        if (FInitialized && !FDestroying)
            InvalidateLayout(TXQZEditChanges{euScrbarShowing, euCursorAppearance, euTextAppearance},
                             FCurrentChar);
    } catch (const std::exception &e) {
        ReportException("showing", &e);
    } catch (...) {
        ReportException("showing", nullptr);
    }
}

void TXQZBaseEdit::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (!FInitialized || FDestroying)
        return;
    try {
        switch (AEvent->type()) {
        case QEvent::FontChange:
            // A font change alters the row height, so the caret is rebuilt and enabled again if
            // the widget has focus.
            InvalidateLayout(euTextLayout, 1);
            UpdateCaret();
            if (hasFocus())
                FCaret->Enable();
            break;
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
            // Style and palette changes can change the frame, so the rectangles are set up again.
            SetupRects();
            InvalidateLayout(euTextLayout, 1);
            break;
        case QEvent::EnabledChange:
            update();
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        ReportException("change handling", &e);
    } catch (...) {
        ReportException("change handling", nullptr);
    }
}

// ===========================================================================
// Spelling and validation

TXQZSpellBase *TXQZBaseEdit::SpellChecker() const
{
    // Null before InitializeEdit and after FinalizeEdit.
    return FSpellLink ? FSpellLink->SpellChecker() : nullptr;
}

void TXQZBaseEdit::SetSpellChecker(TXQZSpellBase *AValue)
{
    XQZ_ASSERT(FSpellLink != nullptr, UNIT);
    FSpellLink->SetSpellChecker(AValue);
}

TXQZSpellObject *TXQZBaseEdit::Spelling() const
{
    return FSpellLink ? FSpellLink->SpellObject() : nullptr;
}

void TXQZBaseEdit::SetSpelling(const TXQZSpellObject *AValue)
{
    XQZ_ASSERT(FSpellLink != nullptr, UNIT);
    FSpellLink->SpellObject()->Assign(AValue);
}

QString TXQZBaseEdit::GetValueToValidate()
{
    return FStore.Text();
}

void TXQZBaseEdit::RespondToError(int AErrorLevel)
{
    // A level above 0 sets the indication and notifies; 0 or less only clears the indication.
    FErrorIndication = AErrorLevel > 0;
    if (AErrorLevel > 0) {
        if (FOnValidationError)
            FOnValidationError(this, AErrorLevel);
        emit validationError(AErrorLevel);
    }
}

void TXQZBaseEdit::Change()
{
    if (FOnChange)
        FOnChange(this);
    emit textChanged();
    // Validation runs after the text change has been signalled.
    if (FValidator)
        FValidator->Validate(this);
}

// ===========================================================================
// Default behaviour of the virtual operations

void TXQZBaseEdit::GetEmptyText(QString &S)
{
    // By default a deletion puts no text in place of the removed range.
    S.clear();
}

bool TXQZBaseEdit::BackOneMore()
{
    return false;
}

void TXQZBaseEdit::UpdateScrollbarShowing(bool &ARedraw)
{
    Q_UNUSED(ARedraw);
}

void TXQZBaseEdit::UpdateScrollbarParams()
{
}

void TXQZBaseEdit::LayoutInvalidated(TXQZEditChanges AChanges, int At)
{
    Q_UNUSED(AChanges);
    Q_UNUSED(At);
}

void TXQZBaseEdit::BeforeTextChanged()
{
}

void TXQZBaseEdit::FinishedSetSelText()
{
}

void TXQZBaseEdit::HandleInsertText(int At, QString &AValue)
{
    Q_UNUSED(At);
    Q_UNUSED(AValue);
}

void TXQZBaseEdit::HandleReplaceText(int At, const QString &AValue)
{
    Q_UNUSED(At);
    Q_UNUSED(AValue);
}

bool TXQZBaseEdit::AllowedOperation(const QString &ATextToInsert)
{
    Q_UNUSED(ATextToInsert);
    // In this class only read-only state refuses edits, undo and redo included.
    return !FReadOnly;
}

bool TXQZBaseEdit::AllowCopyPaste()
{
    // Both copying and pasting must be allowed.
    return FOptions.Contains(eoAllowCopy) && FOptions.Contains(eoAllowPaste);
}

bool TXQZBaseEdit::RedrawOnExit()
{
    return false;
}

bool TXQZBaseEdit::RedrawOnEnter()
{
    return false;
}

bool TXQZBaseEdit::GetListMode()
{
    return false;
}

void TXQZBaseEdit::ModifyTextRect(TRect &ARect)
{
    Q_UNUSED(ARect);
}

void TXQZBaseEdit::ModifyPaintRect(TRect &ARect)
{
    Q_UNUSED(ARect);
}

void TXQZBaseEdit::ModifyInnerRect(TRect &ARect)
{
    // The frame decides how far the inner rectangle lies inside the widget.
    FBevel->ModifyInnerRect(this, ARect);
}
