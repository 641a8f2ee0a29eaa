// The base edit's mouse commands (placing the caret, selecting, the
// auto-repeat timer, click series, dragging a selection to move it) and its
// default context menu with the spelling entries on top.

#include "controls/XQZBaseEdit.h"

#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellMenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;
// Interval of the timer that re-places the caret while the left button is held: 200 ms, so five
// ticks a second.
constexpr int AUTO_REPEAT_MS = 200;

// Looks menu texts up under the same translation context, "TXQZBaseEdit", that the edit's search
// questions use.
QString Tr(const char *AText)
{
    return QCoreApplication::translate("TXQZBaseEdit", AText);
}

} // namespace

// ===========================================================================
// Mouse

void TXQZBaseEdit::mousePressEvent(QMouseEvent *AEvent)
{
    try {
        // The modifiers are recorded before the enabled check, so even a press on a disabled edit
        // updates them.
        XQZApplication().SetModifiers(AEvent->modifiers());
        FMousePos = AEvent->position().toPoint();
        if (!isEnabled())
            return;
        if (AEvent->button() == Qt::RightButton) {
            // The caret stays: the menu's spelling part is about the word at it.
            if (!hasFocus())
                setFocus(Qt::MouseFocusReason);
            return;
        }
        if (AEvent->button() != Qt::LeftButton)
            return;
        // On the third click of a series CountClick selects all and resets the count to 0, so that
        // press places no caret.
        CountClick(AEvent);
        if (FClickCount == 0)
            return;  // a triple click selected all
        LeftButtonDown(AEvent);
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZBaseEdit::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    try {
        XQZApplication().SetModifiers(AEvent->modifiers());
        FMousePos = AEvent->position().toPoint();
        if (AEvent->button() != Qt::LeftButton || !isEnabled())
            return;
        // Counted like a press, so that a press right after this double click is the third of the
        // series and selects all.
        CountClick(AEvent);
        if (FClickCount == 0)
            return;
        LeftButtonDown(AEvent);
        if (FUserSelect)
            SelectCurrentWord();
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

// Distance is measured from the series' first click, time from its last one. With a 400 ms
// interval and 5 px distance: clicks at (10,10) t=1000 and (12,11) t=1300 give count 2, and a
// third at t=1600 selects all and resets to 0. The unsigned difference also starts a new series if
// the timestamp goes back.
void TXQZBaseEdit::CountClick(QMouseEvent *AEvent)
{
    const quint64 now = AEvent->timestamp();
    const QPoint at = AEvent->position().toPoint();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool newSeries = FClickCount == 0 || now - FLastClickTime > interval
                           || std::abs(at.x() - FFirstClickX) > distance || std::abs(at.y() - FFirstClickY) > distance;
    if (newSeries) {
        FClickCount = 1;
        FLastClickTime = now;
        FFirstClickX = at.x();
        FFirstClickY = at.y();
        return;
    }
    if (FClickCount < 2) {
        ++FClickCount;
        FLastClickTime = now;
        return;
    }
    // The third click of a series.
    EndDrag();
    SelectAll();
    FClickCount = 0;
    FLastClickTime = 0;
}

void TXQZBaseEdit::LeftButtonDown(QMouseEvent *AEvent)
{
    Q_UNUSED(AEvent);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    WithinUpdate([&] {
        FLeftButtonPressed = true;
        const int p = GetCharNear(FMousePos);
        // A drag starts only for a press strictly inside the selection: with FSelStart 5 and
        // FSelLength 3, only 6 and 7 qualify, and a press at 5 or 8 just places the caret. The
        // cursor is saved so EndDrag can restore it.
        if (FDraggingAllowed && FUserDrag && !FDragging && FSelStart < p && p < FSelStart + FSelLength) {
            FCursor = cursor();
            setCursor(Qt::DragMoveCursor);
            FDragging = true;
        }
        SetCurrentChar(p);
    });
    // The timer exists only between press and release, because the release destroys it. Its slot
    // catches exceptions, since none may leave a Qt slot.
    if (!FTimerID) {
        FTimerID = std::make_unique<QTimer>();
        FTimerID->setInterval(AUTO_REPEAT_MS);
        QObject::connect(FTimerID.get(), &QTimer::timeout, this, [this] {
            try {
                AutoRepeatTick();
            } catch (...) {
                TXQZUserDialogs::HandleException(this);
            }
        });
    }
    FTimerID->start();
}

void TXQZBaseEdit::AutoRepeatTick()
{
    // The same point as the last placement changes nothing; a descendant
    // that scrolled the view finds another position under the resting
    // pointer and extends the selection there.
    if (GetCharNear(FMousePos) == FCurrentChar)
        return;
    WithinUpdate([&] {
        // A tick extends a selection only when one exists; otherwise it just moves the caret.
        FSelMode = FSelLength > 0;
        PlaceCaretAtMouse();
    });
}

// FSelMode is set by the caller only for this one placement and is cleared on both the normal and
// the exception path, so it never outlives the call.
void TXQZBaseEdit::PlaceCaretAtMouse()
{
    try {
        SetCurrentChar(GetCharNear(FMousePos));
    } catch (...) {
        FSelMode = false;
        throw;
    }
    FSelMode = false;
}

void TXQZBaseEdit::mouseMoveEvent(QMouseEvent *AEvent)
{
    try {
        FMousePos = AEvent->position().toPoint();
        // The position is still stored first, so the auto-repeat tick works with the latest
        // pointer even when the move itself is ignored.
        if (!FLeftButtonPressed || !(AEvent->buttons() & Qt::LeftButton))
            return;
        WithinUpdate([&] {
            FSelMode = FUserSelect;
            PlaceCaretAtMouse();
        });
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZBaseEdit::mouseReleaseEvent(QMouseEvent *AEvent)
{
    try {
        XQZApplication().SetModifiers(AEvent->modifiers());
        if (AEvent->button() != Qt::LeftButton)
            return;
        FMousePos = AEvent->position().toPoint();
        // Destroying the timer stops the auto-repeat.
        FTimerID.reset();
        FLeftButtonPressed = false;
        if (FDragging)
            DropSelection();
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZBaseEdit::EndDrag()
{
    if (!FDragging)
        return;
    setCursor(FCursor);
    FDragging = false;
}

// Positions are 1-based. For "abcdefgh" with "bcd" selected (start 2, length 3) and a drop at 7,
// before 'g': removal leaves "aefgh", c becomes 7-3=4, again before 'g', and the insert gives
// "aefbcdgh".
void TXQZBaseEdit::DropSelection()
{
    EndDrag();
    int c = FCurrentChar;
    // The bounds are inclusive, so dropping at either edge of the selection counts as dropping on
    // it.
    if (c >= FSelStart && c <= FSelStart + FSelLength) {
        // Dropped on the selection itself: a plain click there.
        WithinUpdate([&] {
            SetSelLength(0);
            SetSelStart(FCurrentChar);
        });
        return;
    }
    WithinUpdate([&] {
        QString s = GetSelText();
        // A trailing CR is left behind rather than moved.
        if (s.endsWith(QChar(CR))) {
            SetSelLength(FSelLength - 1);
            s = GetSelText();
        }
        SetSelText(QString());  // the first step: the text leaves
        if (!FLastEdit.Applied)
            return;  // refused (read-only): nothing moves
        // What really left: a selection that cut a pair took the whole pair.
        s = FLastEdit.RemovedText;
        if (FLastEdit.Start < c)
            c -= FLastEdit.Removed;
        // The character at index c-1 is the one after the drop point; when it is an LF the drop
        // point steps back one, so the text does not land directly in front of the LF.
        if (c >= 1 && c <= FStore.Length() && FStore.At(c - 1).unicode() == LF)
            --c;
        SetCurrentChar(c);
        SetSelRange(FCurrentChar, 0, true);
        SetSelText(s);  // the second step: it arrives at the drop point
        // The caret returns to c with no selection, so it ends at the start of the moved text.
        SetCurrentChar(c);
        SetSelRange(FCurrentChar, 0, true);
    });
}

void TXQZBaseEdit::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    try {
        if (FGetFocusOnMouseAbove && isEnabled() && !hasFocus())
            setFocus(Qt::MouseFocusReason);
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

// ===========================================================================
// Context menu

void TXQZBaseEdit::contextMenuEvent(QContextMenuEvent *AEvent)
{
    try {
        QPoint at = AEvent->pos();
        // A menu opened from the keyboard appears at the caret, half a row down, rather than at
        // the event's position.
        if (AEvent->reason() != QContextMenuEvent::Mouse)
            at = FCaret->Pos() + QPoint(0, RowHeight() / 2);
        ShowContextMenu(at);
        AEvent->accept();
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZBaseEdit::ShowContextMenu(QPoint AAt)
{
    QMenu *menu = nullptr;
    // GetPopupMenu builds the default menu only while this flag is set; the flag is cleared on the
    // exception path too.
    FInWMCtxMenu = true;
    try {
        menu = GetPopupMenu();
    } catch (...) {
        FInWMCtxMenu = false;
        throw;
    }
    FInWMCtxMenu = false;
    // A menu already open (the platform may report the Menu key twice)
    // stays as it is.
    if (!menu || menu->isVisible())
        return;
    // Keeps the point inside the widget: in a 200x30 edit, (250,40) becomes (199,29), and a
    // zero-size widget clamps to (0,0).
    const QPoint inside(std::clamp(AAt.x(), 0, std::max(0, width() - 1)),
                        std::clamp(AAt.y(), 0, std::max(0, height() - 1)));
    menu->popup(mapToGlobal(inside));
}

QMenu *TXQZBaseEdit::GetPopupMenu()
{
    // An assigned menu is returned as it is, without default or spelling entries.
    if (FPopupMenu)
        return FPopupMenu;
    if (!FInWMCtxMenu || FOptions.Contains(eoSuppressDefaultMenu))
        return nullptr;
    QMenu *menu = BuildDefaultMenu();
    if (FSpellLink)
        FSpellLink->FillPopupMenu(menu, 0, nullptr);
    // An empty menu becomes null, so ShowContextMenu shows nothing.
    return menu->actions().isEmpty() ? nullptr : menu;
}

QMenu *TXQZBaseEdit::BuildDefaultMenu()
{
    // The default menu is created once, as a child of the edit, and rebuilt on every call, so the
    // enabled states match the current selection, undo state and clipboard. clear() deletes the
    // old actions and their connections with them.
    if (!FDefPopupMenu) {
        FDefPopupMenu = new QMenu(this);
        FDefPopupMenu->setObjectName(QStringLiteral("DefPopupMenu"));
    }
    FDefPopupMenu->clear();
    QMenu *menu = FDefPopupMenu;
    const bool selected = FSelLength > 0;
    // Each entry's command runs under a catch that hands any exception to the dialog handler.
    auto add = [&](const char *AText, bool AEnabled, void (TXQZBaseEdit::*ACommand)()) {
        QAction *action = menu->addAction(Tr(AText));
        action->setEnabled(AEnabled);
        QObject::connect(action, &QAction::triggered, this, [this, ACommand] {
            try {
                (this->*ACommand)();
            } catch (...) {
                TXQZUserDialogs::HandleException(this);
            }
        });
    };
    add("&Undo", FCanUndo, &TXQZBaseEdit::Undo);
    menu->addSeparator();
    if (FOptions.Contains(eoAllowCut))
        add("&Cut", selected && !FReadOnly && CanCut(), &TXQZBaseEdit::CutToClipboard);
    if (FOptions.Contains(eoAllowCopy))
        add("&Copy", selected && CanCopy(), &TXQZBaseEdit::CopyToClipboard);
    if (FOptions.Contains(eoAllowPaste)) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // Paste is enabled only when the clipboard holds non-empty text.
        const bool hasText = data && data->hasText() && !data->text().isEmpty();
        add("&Paste", hasText && !FReadOnly && CanPaste(), &TXQZBaseEdit::PasteFromClipboard);
    }
    add("&Delete", selected, &TXQZBaseEdit::ClearSelection);
    menu->addSeparator();
    add("Select all", !FStore.IsEmpty(), &TXQZBaseEdit::SelectAll);
    return menu;
}

