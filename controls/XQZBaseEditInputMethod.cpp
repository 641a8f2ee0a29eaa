// The base edit and input methods: compositions drawn at the caret and never
// put into the text, commits (also those that replace text around the caret)
// as one undoable edit each, and the answers an input method asks for.
//
// The surrounding text is the caret's paragraph, as Qt's own multi-line edit
// gives it, so that an input method never copies a whole long text; every
// position answered or received is relative to that paragraph. A masked
// edit hands out its mask, never its text.

#include "controls/XQZBaseEdit.h"

#include "controls/XQZEditAccessible.h"
#include "controls/XQZEditPreedit.h"
#include "framework/XQZUserDialogs.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

bool IsBreak(QChar C)
{
    return C.unicode() == CR || C.unicode() == LF;
}

} // namespace

const QString &TXQZBaseEdit::PreeditText() const
{
    return FPreedit->Text();
}

void TXQZBaseEdit::CaretParagraph(int &AStart, int &ALength) const
{
    const int caret = FCurrentChar - 1;
    int start = std::clamp(caret, 0, FStore.Length());
    while (start > 0 && !IsBreak(FStore.At(start - 1)))
        --start;
    int end = std::clamp(caret, 0, FStore.Length());
    while (end < FStore.Length() && !IsBreak(FStore.At(end)))
        ++end;
    AStart = start;
    ALength = end - start;
}

void TXQZBaseEdit::inputMethodEvent(QInputMethodEvent *AEvent)
{
    try {
        const bool editable = FEnableKeyInput && !FReadOnly;
        WithinUpdate([&] {
            QString commit = AEvent->commitString();
            const qsizetype nul = commit.indexOf(QChar(u'\0'));
            if (nul >= 0)
                commit.truncate(nul);
            const int replaced = AEvent->replacementLength();
            if (editable && (!commit.isEmpty() || replaced > 0)) {
                if (replaced > 0 || AEvent->replacementStart() != 0) {
                    // The replaced range is given relative to the caret.
                    const int length = FStore.Length();
                    const int from = std::clamp(FCurrentChar + AEvent->replacementStart(), 1, length + 1);
                    SetSelRange(from, std::clamp(replaced, 0, length + 1 - from), false);
                }
                // One edit through the primitive: one undo step.
                if (commit.isEmpty())
                    SetSelText(QString());
                else
                    InsertTypedText(commit);
            }
            for (const QInputMethodEvent::Attribute &a : AEvent->attributes()) {
                if (a.type != QInputMethodEvent::Selection || !editable)
                    continue;
                int start = 0;
                int length = 0;
                CaretParagraph(start, length);
                const int anchor = start + std::clamp(a.start, 0, length);
                const int caret = start + std::clamp(a.start + a.length, 0, length);
                SetSel(anchor, caret);
            }
            bool changed = false;
            if (editable) {
                changed = FPreedit->Assign(*AEvent);
            } else if (!FPreedit->IsEmpty()) {
                FPreedit->Clear();
                changed = true;
            }
            if (changed)
                InvalidateLayout(TXQZEditChanges{euTextAppearance, euCursorAppearance}, FCurrentChar);
        });
        AEvent->accept();
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

QVariant TXQZBaseEdit::inputMethodQuery(Qt::InputMethodQuery AQuery) const
{
    int paraStart = 0;
    int paraLength = 0;
    CaretParagraph(paraStart, paraLength);
    const int caret = FCurrentChar - 1 - paraStart;
    switch (AQuery) {
    case Qt::ImEnabled:
        return FEnableKeyInput && !FReadOnly;
    case Qt::ImReadOnly:
        return FReadOnly || !FEnableKeyInput;
    case Qt::ImCursorRectangle: {
        const int height = FRowHeight > 0 ? FRowHeight : fontMetrics().height();
        QRect r(FCaret->Pos(), QSize(1, height));
        // While composing, the input method's own cursor inside the
        // composition: its candidate window follows it.
        if (!FPreedit->IsEmpty())
            r.translate(FPreedit->CursorX(font()), 0);
        return r;
    }
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return FCurrentChar - 1;
    case Qt::ImCursorPosition:
        return caret;
    case Qt::ImAnchorPosition: {
        int anchor = FCurrentChar - 1;
        if (FSelLength > 0)
            anchor = FCurrentChar == FSelStart ? FSelStart + FSelLength - 1 : FSelStart - 1;
        return std::clamp(anchor - paraStart, 0, paraLength);
    }
    case Qt::ImSurroundingText:
        return XQZEditAccessibility::VisibleText(this).mid(paraStart, paraLength);
    case Qt::ImTextBeforeCursor:
        return XQZEditAccessibility::VisibleText(this).mid(paraStart, caret);
    case Qt::ImTextAfterCursor:
        return XQZEditAccessibility::VisibleText(this).mid(FCurrentChar - 1, paraLength - caret);
    case Qt::ImCurrentSelection:
        // The selection of a masked edit is part of a password.
        if (inputMethodHints() & Qt::ImhHiddenText)
            return QString();
        return GetSelText();
    case Qt::ImMaximumTextLength:
        return FMaxLength > 0 ? QVariant(FMaxLength) : QVariant();
    default:
        return QWidget::inputMethodQuery(AQuery);
    }
}

void TXQZBaseEdit::ReportToInputMethod(TXQZEditChanges AChanges)
{
    if (!hasFocus()
        || !(AChanges.Contains(euCursorChanged) || AChanges.Contains(euTextChanged)
             || AChanges.Contains(euTextAppearance)))
        return;
    QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

bool TXQZBaseEdit::PaintWithPreedit(QPainter *APainter)
{
    if (FPreedit->IsEmpty() || !hasFocus())
        return false;
    const QPoint at = FCaret->Pos();
    const int rowHeight = RowHeight();
    const int width = FPreedit->Width(font()) + 1;
    // The part of the caret's row behind the caret, which moves right by
    // the composition's width; everything else is drawn where it is.
    const QRect behind(at.x(), at.y(), std::max(FTextRect.Right - at.x(), 0), rowHeight);
    APainter->save();
    APainter->setClipRegion(APainter->clipRegion().subtracted(QRegion(behind)));
    DrawEditText(APainter);
    APainter->restore();
    APainter->save();
    APainter->translate(width, 0);
    APainter->setClipRect(behind.intersected(FTextRect.ToQRect().translated(-width, 0)), Qt::IntersectClip);
    DrawEditText(APainter);
    APainter->restore();
    // The composition sits on the caret's row like the row's own text.
    const int baseHeight = TXQZBaseEdit::RowHeight();
    const QPoint origin(at.x(), at.y() + std::max(rowHeight - baseHeight, 0) / 2);
    APainter->save();
    APainter->setClipRect(FTextRect.ToQRect(), Qt::IntersectClip);
    FPreedit->Paint(APainter, font(), palette(), origin, baseHeight, 1);
    APainter->restore();
    return true;
}
