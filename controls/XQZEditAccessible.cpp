/*
 * Serves assistive tools for the edits. The Install factory creates one TXQZEditAccessible per
 * TXQZBaseEdit, and it answers from the edit's text model. The edit counts characters from 1,
 * while this interface uses 0-based offsets, so every read and write here shifts by one. Text that
 * leaves through events or queries passes through Shown, so a masked edit gives out mask
 * characters of the same length. Edits that tools request go through Guarded, so an exception from
 * the edit is logged instead of reaching Qt's event loop.
 */
#include "controls/XQZEditAccessible.h"
#include "controls/XQZEditAccessible_p.h"

#include "controls/XQZBaseEdit.h"
#include "controls/XQZCustomEdit.h"
#include "controls/XQZCustomMemo.h"

#include <QAccessible>
#include <QFontMetrics>

#include <exception>

#include <algorithm>
#include <climits>
#include <mutex>

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

// Only a TXQZCustomEdit can be masked, so the memo and any other edit give nullptr here.
const TXQZCustomEdit *MaskedEdit(const TXQZBaseEdit *AEdit)
{
    const auto *edit = qobject_cast<const TXQZCustomEdit *>(AEdit);
    return edit && edit->IsMasked() ? edit : nullptr;
}

// AText as an assistive tool may see it in AEdit: mask characters when the
// edit is masked.
QString Shown(const TXQZBaseEdit *AEdit, const QString &AText)
{
    // The mask keeps the text's length, so the offsets reported for the mask still point at the
    // same characters.
    if (const TXQZCustomEdit *edit = MaskedEdit(AEdit))
        return QString(AText.size(), edit->PasswordChar());
    return AText;
}

// Requests of assistive tools come from Qt's event loop: nothing may escape.
template <typename TWork>
void Guarded(const char *AWhat, TWork &&AWork)
{
    try {
        AWork();
    } catch (const std::exception &e) {
        qWarning("XQZEditAccessible: %s failed: %s", AWhat, e.what());
    } catch (...) {
        qWarning("XQZEditAccessible: %s failed", AWhat);
    }
}

} // namespace

// ===========================================================================
// Installation and events

namespace XQZEditAccessibility {

void Install()
{
    // A static flag makes repeated calls from every new edit register the factory once per
    // process.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&TXQZEditAccessible::Factory); });
}

QString VisibleText(const TXQZBaseEdit *AEdit)
{
    return Shown(AEdit, AEdit->Text());
}

void TextReplaced(TXQZBaseEdit *AEdit, int APos, const QString &ARemoved, const QString &AInserted)
{
    if (!QAccessible::isActive())
        return;
    // The event type follows from which side is empty. If both are empty, an insert event with
    // empty text goes out.
    if (ARemoved.isEmpty()) {
        QAccessibleTextInsertEvent event(AEdit, APos, Shown(AEdit, AInserted));
        QAccessible::updateAccessibility(&event);
    } else if (AInserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(AEdit, APos, Shown(AEdit, ARemoved));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(AEdit, APos, Shown(AEdit, ARemoved), Shown(AEdit, AInserted));
        QAccessible::updateAccessibility(&event);
    }
}

void TextReset(TXQZBaseEdit *AEdit, const QString &AOldText)
{
    if (!QAccessible::isActive())
        return;
    // The old text is masked by the edit's current masking state, and the whole text is reported
    // as one update starting at offset 0.
    QAccessibleTextUpdateEvent event(AEdit, 0, Shown(AEdit, AOldText), VisibleText(AEdit));
    QAccessible::updateAccessibility(&event);
}

void CaretMoved(TXQZBaseEdit *AEdit, int APos)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(AEdit, APos);
    QAccessible::updateAccessibility(&event);
}

void SelectionChanged(TXQZBaseEdit *AEdit, int AStart, int AEnd)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent event(AEdit, AStart, AEnd);
    // The edit's caret is 1-based, and the event wants it 0-based.
    event.setCursorPosition(AEdit->CurrentChar() - 1);
    QAccessible::updateAccessibility(&event);
}

} // namespace XQZEditAccessibility

// ===========================================================================
// The interface

TXQZEditAccessible::TXQZEditAccessible(TXQZBaseEdit *AEdit)
    : QAccessibleWidget(AEdit, QAccessible::EditableText)
{
}

QAccessibleInterface *TXQZEditAccessible::Factory(const QString &AClassName, QObject *AObject)
{
    Q_UNUSED(AClassName);
    // The class name is ignored, and any TXQZBaseEdit gets the interface. Other objects get
    // nullptr, which leaves them to Qt's other factories.
    if (auto *edit = qobject_cast<TXQZBaseEdit *>(AObject))
        return new TXQZEditAccessible(edit);
    return nullptr;
}

TXQZBaseEdit *TXQZEditAccessible::Edit() const
{
    // The widget is the edit handed to the constructor, whose parameter is a TXQZBaseEdit, so the
    // static cast holds.
    return static_cast<TXQZBaseEdit *>(widget());
}

bool TXQZEditAccessible::IsMultiLine() const
{
    return qobject_cast<const TXQZCustomMemo *>(Edit()) != nullptr;
}

bool TXQZEditAccessible::IsMasked() const
{
    return MaskedEdit(Edit()) != nullptr;
}

void *TXQZEditAccessible::interface_cast(QAccessible::InterfaceType AType)
{
    // Both text interfaces are this same object, reached through the matching base-class pointer.
    if (AType == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (AType == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(AType);
}

QAccessible::Role TXQZEditAccessible::role() const
{
    return QAccessible::EditableText;
}

QAccessible::State TXQZEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const TXQZBaseEdit *edit = Edit();
    // Editable and read-only always mirror the edit's ReadOnly.
    s.editable = !edit->ReadOnly();
    s.readOnly = edit->ReadOnly();
    s.selectableText = true;
    s.multiLine = IsMultiLine();
    s.passwordEdit = IsMasked();
    return s;
}

QString TXQZEditAccessible::text(QAccessible::Text AText) const
{
    // Name and description come from the widget: its accessible name or the
    // label that has it as buddy.
    if (AText == QAccessible::Value)
        return XQZEditAccessibility::VisibleText(Edit());
    return QAccessibleWidget::text(AText);
}

// ===========================================================================
// Text, caret and selection

void TXQZEditAccessible::Clamp(int &AStart, int &AEnd) const
{
    // Example: with a length of 10, (12, 3) becomes (10, 3) and is then swapped to (3, 10).
    const int length = Edit()->GetLength();
    AStart = std::clamp(AStart, 0, length);
    AEnd = std::clamp(AEnd, 0, length);
    if (AEnd < AStart)
        std::swap(AStart, AEnd);
}

int TXQZEditAccessible::characterCount() const
{
    return Edit()->GetLength();
}

QString TXQZEditAccessible::text(int AStartOffset, int AEndOffset) const
{
    // A reversed range gives empty text here instead of being swapped by Clamp.
    if (AStartOffset > AEndOffset)
        return QString();
    Clamp(AStartOffset, AEndOffset);
    const TXQZBaseEdit *edit = Edit();
    return Shown(edit, edit->TextStore().Mid(AStartOffset, AEndOffset - AStartOffset));
}

int TXQZEditAccessible::cursorPosition() const
{
    return Edit()->CurrentChar() - 1;
}

void TXQZEditAccessible::setCursorPosition(int APosition)
{
    Guarded("moving the caret", [&] { Edit()->SetSel(APosition, APosition); });
}

int TXQZEditAccessible::selectionCount() const
{
    // The edit has at most one selection, so the count is 0 or 1.
    return Edit()->SelLength() > 0 ? 1 : 0;
}

void TXQZEditAccessible::selection(int ASelectionIndex, int *AStartOffset, int *AEndOffset) const
{
    *AStartOffset = 0;
    *AEndOffset = 0;
    // Both offsets stay 0 for any index other than 0 or for an empty selection.
    if (ASelectionIndex != 0 || Edit()->SelLength() == 0)
        return;
    Edit()->GetSel(*AStartOffset, *AEndOffset);
}

void TXQZEditAccessible::addSelection(int AStartOffset, int AEndOffset)
{
    // One selection only, as in Qt's edits: adding replaces it.
    setSelection(0, AStartOffset, AEndOffset);
}

void TXQZEditAccessible::removeSelection(int ASelectionIndex)
{
    // Only selection 0 exists, and other indexes do nothing.
    if (ASelectionIndex == 0)
        Guarded("removing the selection", [&] { Edit()->SetSel(INT_MAX, 0); });
}

void TXQZEditAccessible::setSelection(int ASelectionIndex, int AStartOffset, int AEndOffset)
{
    if (ASelectionIndex != 0)
        return;
    Clamp(AStartOffset, AEndOffset);
    Guarded("selecting", [&] { Edit()->SetSel(AStartOffset, AEndOffset); });
}

// ===========================================================================
// Text by boundaries

void TXQZEditAccessible::RowRange(int AOffset, int &AStart, int &AEnd) const
{
    TXQZBaseEdit *edit = Edit();
    const TXQZTextStore &text = edit->TextStore();
    const int length = text.Length();
    // A single-line edit has one row, the whole text.
    if (!IsMultiLine()) {
        AStart = 0;
        AEnd = length;
        return;
    }
    auto *memo = static_cast<TXQZCustomMemo *>(edit);
    // The offset is clamped first, so an offset past the end maps to the last row.
    const int row = memo->LineFromChar(std::clamp(AOffset, 0, length));
    // LineIndex gives -1 for a row that does not exist, so the start is held at 0. LineLength
    // gives 0 in that case, which keeps the range empty.
    AStart = std::max(memo->LineIndex(row), 0);
    // Example: in "ab\r\ncd", offset 1 lies on row 0 with start 0 and length 2. The CR at 2 moves
    // the end to 4, so the range is "ab\r\n". A CR always advances two characters, capped at the
    // length, and an LF advances one.
    AEnd = std::min(AStart + memo->LineLength(row), length);
    // The line break that ends the row belongs to it, as in Qt's edits.
    if (AEnd < length && text.At(AEnd).unicode() == CR)
        AEnd = std::min(AEnd + 2, length);
    else if (AEnd < length && text.At(AEnd).unicode() == LF)
        AEnd += 1;
}

QString TXQZEditAccessible::textAtOffset(int AOffset, QAccessible::TextBoundaryType ABoundaryType,
                                         int *AStartOffset, int *AEndOffset) const
{
    // A masked edit answers every boundary except characters with its whole masked text as [0,
    // length).
    if (IsMasked() && ABoundaryType != QAccessible::CharBoundary) {
        // Words of a password would tell its shape: the whole mask is one unit.
        *AStartOffset = 0;
        *AEndOffset = characterCount();
        return text(0, characterCount());
    }
    // Word, sentence and other boundaries use Qt's default handling, and only lines are answered
    // from the display rows.
    if (ABoundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(AOffset, ABoundaryType, AStartOffset, AEndOffset);
    RowRange(AOffset, *AStartOffset, *AEndOffset);
    return text(*AStartOffset, *AEndOffset);
}

QString TXQZEditAccessible::textBeforeOffset(int AOffset, QAccessible::TextBoundaryType ABoundaryType,
                                             int *AStartOffset, int *AEndOffset) const
{
    // A masked edit and any boundary other than lines fall back to Qt's default handling.
    if (ABoundaryType != QAccessible::LineBoundary || IsMasked())
        return QAccessibleTextInterface::textBeforeOffset(AOffset, ABoundaryType, AStartOffset, AEndOffset);
    int start = 0;
    int end = 0;
    RowRange(AOffset, start, end);
    // The first row has nothing before it, so both offsets are -1 and the text is empty.
    if (start == 0) {
        *AStartOffset = *AEndOffset = -1;
        return QString();
    }
    // The character just before the row's start belongs to the previous row, including its line
    // break.
    RowRange(start - 1, *AStartOffset, *AEndOffset);
    return text(*AStartOffset, *AEndOffset);
}

QString TXQZEditAccessible::textAfterOffset(int AOffset, QAccessible::TextBoundaryType ABoundaryType,
                                            int *AStartOffset, int *AEndOffset) const
{
    if (ABoundaryType != QAccessible::LineBoundary || IsMasked())
        return QAccessibleTextInterface::textAfterOffset(AOffset, ABoundaryType, AStartOffset, AEndOffset);
    int start = 0;
    int end = 0;
    RowRange(AOffset, start, end);
    // A row that ends at the text's end has no row after it.
    if (end >= characterCount()) {
        *AStartOffset = *AEndOffset = -1;
        return QString();
    }
    // The row's end, which lies past its line break, is the first offset of the next row.
    RowRange(end, *AStartOffset, *AEndOffset);
    return text(*AStartOffset, *AEndOffset);
}

// ===========================================================================
// Geometry

QRect TXQZEditAccessible::characterRect(int AOffset) const
{
    TXQZBaseEdit *edit = Edit();
    const int length = edit->GetLength();
    // The offset equal to the length is allowed, so the caret's place after the last character has
    // a box too.
    if (AOffset < 0 || AOffset > length)
        return QRect();
    const std::optional<QPoint> here = edit->PosFromChar(AOffset);
    if (!here)
        return QRect();
    const int height = edit->RowHeight();
    // The character runs to the boundary in front of the next one when that
    // lies on the same row; at a row's end it gets its own advance.
    int width = 0;
    int left = here->x();
    const std::optional<QPoint> next = AOffset < length ? edit->PosFromChar(AOffset + 1) : std::nullopt;
    // Min and abs also cover right-to-left text. Example: here at x 17 and the next at x 10 give
    // left 10 and width 7.
    if (next && next->y() == here->y() && next->x() != here->x()) {
        left = std::min(here->x(), next->x());
        width = std::abs(next->x() - here->x());
    } else if (AOffset < length) {
        const QChar c = Shown(edit, edit->TextStore().Mid(AOffset, 1)).at(0);
        // A line break gets a width of 1, and a masked edit measures the mask character, not the
        // clear one.
        width = c.unicode() == CR || c.unicode() == LF ? 1 : QFontMetrics(edit->font()).horizontalAdvance(c);
    }
    // At the text's end the width stays 0 and is raised to 1. The box is turned into screen
    // coordinates as assistive tools expect.
    QRect r(left, here->y(), std::max(width, 1), height);
    r.moveTopLeft(edit->mapToGlobal(r.topLeft()));
    return r;
}

int TXQZEditAccessible::offsetAtPoint(const QPoint &APoint) const
{
    TXQZBaseEdit *edit = Edit();
    const QPoint local = edit->mapFromGlobal(APoint);
    if (!edit->rect().contains(local))
        return -1;
    // The edit's hit-test answers the nearest boundary; the character under
    // the point is the one on either side of it whose box holds the point.
    const int boundary = edit->GetCharNear(local) - 1;
    for (int offset : {boundary - 1, boundary}) {
        if (offset < 0 || offset >= edit->GetLength())
            continue;
        const QRect box = characterRect(offset);
        // The boxes are in screen coordinates like APoint, and only x is compared. The row is
        // already fixed by the hit-test.
        if (APoint.x() >= box.left() && APoint.x() <= box.right())
            return offset;
    }
    // If neither neighbouring box holds the point, the nearest boundary is given, capped at the
    // length.
    return std::min(boundary, edit->GetLength());
}

void TXQZEditAccessible::scrollToSubstring(int AStartIndex, int AEndIndex)
{
    // The caret brings the substring into view: first its end, then its start.
    Clamp(AStartIndex, AEndIndex);
    Guarded("scrolling", [&] {
        // Moving the caret to the end first and then to the start leaves the caret, collapsed, at
        // the start, with the start in view.
        Edit()->SetSel(AEndIndex, AEndIndex);
        Edit()->SetSel(AStartIndex, AStartIndex);
    });
}

QString TXQZEditAccessible::attributes(int AOffset, int *AStartOffset, int *AEndOffset) const
{
    // No attribute runs: the whole text is one run.
    Q_UNUSED(AOffset);
    *AStartOffset = 0;
    *AEndOffset = characterCount();
    // The empty text stands for no attributes over the whole range.
    return QString();
}

// ===========================================================================
// Editing, through the edit's own primitive (one undo step each)

void TXQZEditAccessible::deleteText(int AStartOffset, int AEndOffset)
{
    replaceText(AStartOffset, AEndOffset, QString());
}

void TXQZEditAccessible::insertText(int AOffset, const QString &AText)
{
    replaceText(AOffset, AOffset, AText);
}

void TXQZEditAccessible::replaceText(int AStartOffset, int AEndOffset, const QString &AText)
{
    Clamp(AStartOffset, AEndOffset);
    // Example: offsets (2, 5) become Replace(3, 3, AText), which replaces 3 characters from the
    // 1-based position 3.
    Guarded("editing", [&] { Edit()->Replace(AStartOffset + 1, AEndOffset - AStartOffset, AText); });
}
