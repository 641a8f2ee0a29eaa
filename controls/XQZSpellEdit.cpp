#include "controls/XQZSpellEdit.h"

#include "controls/XQZSpellEditKinds_p.h"
#include "framework/XQZEventTypes.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZVisualRuns.h"
#include "spell/XQZSpellHooks.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLine>
#include <QTextOption>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <exception>

namespace {

constexpr char UNIT[] = "XQZSpellEdit";

TEditList *GEditList = nullptr;

void FreeEditList()
{
    TEditList *list = GEditList;
    GEditList = nullptr;
    delete list;
}

// Reserves the event types of the adapter's posted requests.
void ReserveRequestTypes()
{
    static const bool reserved = [] {
        XQZReserveEventType(CM_REDRAWASYNC, UNIT);
        XQZReserveEventType(CM_CARETASYNC, UNIT);
        return true;
    }();
    Q_UNUSED(reserved);
}

void WarnException(const char *AWhere, const std::exception *AError)
{
    qWarning("XQZSpellEdit: %s failed: %s", AWhere, AError ? AError->what() : "unknown exception");
}

// True when the clipboard (or the X selection) offers nothing at all: no
// data object, or one without a single format. That is the state of an X
// clipboard without owner (nothing copied since login, or the program that
// copied has quit), and Qt's document editors crash when they paste from it
// (QWidgetTextControl::insertFromMimeData in Qt 6.4). Pasting nothing would
// do nothing anyway, so the adapter drops such a paste.
bool NothingToPaste(QClipboard::Mode AMode)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return true;
    if (AMode == QClipboard::Selection && !clipboard->supportsSelection())
        return false; // no middle-button paste here: nothing to guard
    const QMimeData *data = clipboard->mimeData(AMode);
    return !data || data->formats().isEmpty();
}

// The paste requests a document editor handles by itself and that end in
// its insertFromMimeData: the paste keys, and the middle button's release
// (the X selection) on the viewport.
bool IsEmptyPaste(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress:
        return static_cast<QKeyEvent *>(AEvent)->matches(QKeySequence::Paste)
               && NothingToPaste(QClipboard::Clipboard);
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent *>(AEvent)->button() == Qt::MiddleButton
               && NothingToPaste(QClipboard::Selection);
    default:
        return false;
    }
}

// Keeps a menu's Paste entry (Qt names it "edit-paste") off while the
// clipboard offers nothing, also when the clipboard's owner goes away while
// the menu is open.
void GuardMenuPaste(QMenu *AMenu)
{
    for (QAction *action : AMenu->actions())
        if (action->objectName() == QLatin1String("edit-paste")) {
            if (NothingToPaste(QClipboard::Clipboard))
                action->setEnabled(false);
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, action, [action] {
                if (NothingToPaste(QClipboard::Clipboard))
                    action->setEnabled(false);
            });
        }
}

// The areas of the errors of a line that does not show in logical order:
// one per visual run of each error.
void AddVisualAreas(TEditWidgetKind &AKind, const TEditWidgetKind::TVisualLine &ALine, TXQZAreaAdder *AErrors)
{
    const int lineFrom = ALine.Line.textStart();
    const int lineTo = lineFrom + ALine.Line.textLength();
    int start = 0;
    int count = 0;
    while (AErrors->Next(start, count)) {
        if (!AKind.MayShow(start, count))
            continue;
        // Only the part of the error on this line.
        const int from = std::max(start - ALine.Offset, lineFrom);
        const int to = std::min(start + count - ALine.Offset, lineTo);
        if (to <= from)
            continue;
        for (const auto &area : XQZVisualAreas(ALine.Line, from, to))
            AErrors->AddArea(area.first + ALine.ShiftX, area.second + ALine.ShiftX);
    }
}

} // namespace

TXQZSpellEditEvent::~TXQZSpellEditEvent() = default;

// ===========================================================================
// TEditList

TEditList::TEditList(QObject *AOwner)
    : QObject(AOwner)
{
}

TEditList::~TEditList()
{
    while (!FItems.isEmpty())
        Release(int(FItems.size()) - 1, false);
}

TXQZSpellEdit *TEditList::Add(QWidget *E)
{
    TXQZSpellEdit *item = nullptr;
    if (TryGet(E, item))
        return item;
    if (!E || !TXQZSpellEdit::IsStandardEdit(E))
        return nullptr;
    item = new TXQZSpellEdit(E);
    FItems.append(item);
    item->FDestroyedConnection = connect(E, &QObject::destroyed, this, &TEditList::Notification);
    return item;
}

void TEditList::Remove(QWidget *E)
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FEditRaw == E) {
            Release(i, false);
            return;
        }
}

bool TEditList::TryGet(const QObject *E, TXQZSpellEdit *&AItem) const
{
    for (TXQZSpellEdit *item : FItems)
        if (item->FEditRaw == E) {
            AItem = item;
            return true;
        }
    AItem = nullptr;
    return false;
}

void TEditList::Notification(QObject *E)
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FEditRaw == E) {
            Release(i, true);
            return;
        }
}

void TEditList::Release(int AIndex, bool AWidgetDying)
{
    TXQZSpellEdit *item = FItems.takeAt(AIndex);
    disconnect(item->FDestroyedConnection);
    item->Detach(AWidgetDying);
    delete item;
}

// ===========================================================================
// TXQZSpellEdit

TXQZSpellEdit::TXQZSpellEdit(QWidget *E)
    : QObject(nullptr), FEdit(E), FEditRaw(E), FWidgetKind(TEditWidgetKind::For(E))
{
    XQZ_ASSERT(FWidgetKind != nullptr, UNIT);
    ReserveRequestTypes();
    FWidgetKind->Connect(this, [this] { TextChanged(); }, [this] { CheckCaretAsync(); });
    FViewport = FWidgetKind->Viewport();
    // The widget owns the link's settings object, as any control owns its own.
    FLink = std::make_unique<TXQZSpellLink>(E, new TEditHost(this));
    // A standard edit has no menu settings of its own to start from: its
    // menu offers the word-teaching entries with the suggestions.
    FLink->SpellObject()->SetPopupMenu(FULL_POPUPMENU);
    E->installEventFilter(this);
    if (FViewport)
        FViewport->installEventFilter(this);
    FLastCaret = SelStart();
}

TXQZSpellEdit::~TXQZSpellEdit()
{
    Detach(false);
    // The link detaches its checker without calling the host back.
    FLink.reset();
}

void TXQZSpellEdit::Detach(bool AWidgetDying)
{
    if (FDetached)
        return;
    FDetached = true;
    // While the widget is being destroyed only its QObject part is still
    // sound: nothing but the filter and the queue are touched then.
    if (FViewport)
        FViewport->removeEventFilter(this);
    if (FEdit) {
        FEdit->removeEventFilter(this);
        disconnect(FEdit.data(), nullptr, this, nullptr);
        if (QCoreApplication::instance()) {
            QCoreApplication::removePostedEvents(FEdit.data(), CM_REDRAWASYNC);
            QCoreApplication::removePostedEvents(FEdit.data(), CM_CARETASYNC);
        }
        // The marks go with the adapter.
        if (!AWidgetDying && IsStandardEdit(FEdit.data())) {
            if (FViewport)
                FViewport->update();
            else
                FEdit->update();
        }
    }
    if (FMenu)
        FMenu->close();
}

bool TXQZSpellEdit::IsStandardEdit(const QObject *C)
{
    return TEditWidgetKind::Handles(C);
}

TEditList *TXQZSpellEdit::List()
{
    if (!GEditList) {
        GEditList = new TEditList();
        // The list goes with the application object, before the program ends.
        qAddPostRoutine(FreeEditList);
    }
    return GEditList;
}

TXQZSpellEdit *TXQZSpellEdit::Add(QWidget *E)
{
    return List()->Add(E);
}

void TXQZSpellEdit::Remove(QWidget *E)
{
    if (GEditList)
        GEditList->Remove(E);
}

TXQZSpellEdit *TXQZSpellEdit::Find(const QObject *E)
{
    TXQZSpellEdit *item = nullptr;
    if (GEditList)
        GEditList->TryGet(E, item);
    return item;
}

TXQZSpellEdit::TEditKind TXQZSpellEdit::Kind() const
{
    return FWidgetKind->Kind();
}

bool TXQZSpellEdit::Usable() const
{
    return !FDetached && FEdit && FWidgetKind->Alive();
}

QWidget *TXQZSpellEdit::PaintTarget() const
{
    return FWidgetKind->PaintTarget();
}

int TXQZSpellEdit::TextLength() const
{
    return FWidgetKind->TextLength();
}

int TXQZSpellEdit::SelStart() const
{
    return Usable() ? FWidgetKind->SelStart() : -1;
}

// --- Lines -----------------------------------------------------------------------

int TXQZSpellEdit::LineCount()
{
    return Usable() ? FWidgetKind->LineCount() : 0;
}

int TXQZSpellEdit::LineIndex(int ALine)
{
    return Usable() && ALine >= 0 ? FWidgetKind->LineIndex(ALine) : -1;
}

int TXQZSpellEdit::LineFromChar(int APos)
{
    return Usable() ? FWidgetKind->LineFromChar(APos) : -1;
}

bool TXQZSpellEdit::PosFromChar(int APos, QPoint &AResult)
{
    return Usable() && FWidgetKind->PosFromChar(APos, AResult);
}

bool TXQZSpellEdit::LineOrigin(int ALine, QPoint &AResult)
{
    return Usable() && ALine >= 0 && FWidgetKind->LineOrigin(ALine, AResult);
}

QString TXQZSpellEdit::LineText(int ALine)
{
    return Usable() ? FWidgetKind->LineText(ALine) : QString();
}

// --- Reactions -----------------------------------------------------------------

void TXQZSpellEdit::TextChanged()
{
    if (!Usable())
        return;
    try {
        // Only the lines the edit replaced are spelled again.
        const TXQZTextLineIndex::TLinesReplaced replaced = FWidgetKind->TextChanged();
        FLink->InvalidateFragments(replaced.First, replaced.Removed, replaced.Added);
        CheckCaret(true);
    } catch (const std::exception &e) {
        WarnException("text change", &e);
    }
}

void TXQZSpellEdit::LayoutChanged(TXQZSpellInvalidate AKind)
{
    FWidgetKind->LayoutChanged();
    FLink->Invalidate(AKind);
    // The caret's line may be another one once the widget has laid out anew.
    FForceCaret = true;
    CheckCaretAsync();
}

void TXQZSpellEdit::CheckCaret(bool AHide)
{
    if (!Usable())
        return;
    const int caret = SelStart();
    if (caret == FLastCaret && !AHide && !FForceCaret)
        return;
    const bool hide = AHide || (FForceCaret && FLink->CaretHidden());
    FForceCaret = false;
    FLastCaret = caret;
    bool redraw = false;
    FLink->InvalidateCaret(hide, redraw);
    if (redraw)
        RedrawAsync();
}

void TXQZSpellEdit::CheckCaretAsync()
{
    if (!Usable())
        return;
    QCoreApplication::removePostedEvents(FEdit.data(), CM_CARETASYNC);
    QCoreApplication::postEvent(FEdit.data(), new TXQZSpellEditEvent(CM_CARETASYNC));
}

void TXQZSpellEdit::RedrawAsync()
{
    if (!Usable())
        return;
    QCoreApplication::removePostedEvents(FEdit.data(), CM_REDRAWASYNC);
    QCoreApplication::postEvent(FEdit.data(), new TXQZSpellEditEvent(CM_REDRAWASYNC));
}

void TXQZSpellEdit::ReplaceText(int AStart, int ACount, const QString &S)
{
    if (!Usable())
        return;
    const int length = TextLength();
    if (AStart < 0 || AStart > length)
        return;
    FWidgetKind->Replace(AStart, std::clamp(ACount, 0, length - AStart), S);
}

void TXQZSpellEdit::SelectText(int AStart, int ACount)
{
    if (!Usable())
        return;
    const int length = TextLength();
    AStart = std::clamp(AStart, 0, length);
    FWidgetKind->Select(AStart, std::clamp(ACount, 0, length - AStart));
    // Whoever selected the error goes on from it at once.
    CheckCaret(false);
}

// --- Events ---------------------------------------------------------------------

bool TXQZSpellEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (!Usable())
        return false;
    const bool onEdit = AWatched == FEdit.data();
    const bool onViewport = FViewport && AWatched == FViewport.data();
    if (!onEdit && !onViewport)
        return false;
    try {
        switch (int(AEvent->type())) {
        case CM_XQZGETSPELLLINK:
            if (onEdit)
                if (auto *query = dynamic_cast<TXQZGetSpellLinkEvent *>(AEvent)) {
                    query->SetLink(FLink.get());
                    return true;
                }
            break;
        case CM_REDRAWASYNC:
            if (onEdit) {
                if (QWidget *target = PaintTarget())
                    target->update();
                return true;
            }
            break;
        case CM_CARETASYNC:
            if (onEdit) {
                CheckCaret(false);
                return true;
            }
            break;
        case QEvent::Resize:
            // The lines of a scroll area follow its viewport's width.
            if (onViewport || Kind() == ekLineEdit)
                LayoutChanged(liErrors);
            break;
        case QEvent::FontChange:
            // A document re-wraps in another font, so its lines change; a
            // line edit keeps its one line and only the areas move.
            if (onEdit)
                LayoutChanged(FWidgetKind->FontChangeKind());
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
            // A document editor would crash pasting from an empty clipboard.
            if (Kind() != ekLineEdit && !FWidgetKind->ReadOnly() && IsEmptyPaste(AEvent)) {
                AEvent->accept();
                return true;
            }
            if (AEvent->type() == QEvent::KeyPress)
                CheckCaretAsync();
            break;
        case QEvent::MouseButtonPress:
            CheckCaretAsync();
            break;
        case QEvent::Paint:
            if (FPainting == 0 && AWatched == PaintTarget()) {
                PaintHandler(static_cast<QWidget *>(AWatched), static_cast<QPaintEvent *>(AEvent));
                return true;
            }
            break;
        case QEvent::ContextMenu:
            return ContextMenu(static_cast<QWidget *>(AWatched), static_cast<QContextMenuEvent *>(AEvent));
        case QEvent::ChildAdded:
            // A scroll area that was given a new viewport.
            if (onEdit && Kind() != ekLineEdit) {
                QWidget *viewport = FWidgetKind->Viewport();
                if (viewport != FViewport.data()) {
                    if (FViewport)
                        FViewport->removeEventFilter(this);
                    FViewport = viewport;
                    if (viewport)
                        viewport->installEventFilter(this);
                    LayoutChanged(liErrors);
                }
            }
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        WarnException("event handling", &e);
    }
    return false;
}

void TXQZSpellEdit::PaintHandler(QWidget *ATarget, QPaintEvent *AEvent)
{
    // The widget paints itself first, as it would without the adapter.
    QPointer<TXQZSpellEdit> self(this);
    ++FPainting;
    FWidgetKind->PaintWidget(ATarget, AEvent);
    if (!self)
        return;
    --FPainting;
    if (!Usable() || !FLink->LiveSpell())
        return;
    try {
        FWidgetKind->PaintErrors(ATarget, AEvent->rect(), FLink.get());
    } catch (const std::exception &e) {
        WarnException("painting", &e);
    }
}

bool TXQZSpellEdit::ContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent)
{
    // A widget that shows no menu of its own, or another one, keeps its way.
    if (FEdit->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    QMenu *menu = FWidgetKind->CreateContextMenu(AWatched, AEvent);
    CheckCaret(false);
    if (!menu)
        return false;
    // A read-only text cannot take a correction.
    if (!FWidgetKind->ReadOnly())
        FLink->FillPopupMenu(menu, 0, nullptr);
    if (Kind() != ekLineEdit)
        GuardMenuPaste(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FMenu = menu;
    menu->popup(AEvent->globalPos());
    AEvent->accept();
    return true;
}

// ===========================================================================
// TEditHost

TXQZSpellEdit::TEditHost::TEditHost(TXQZSpellEdit *AOwner)
    : FOwner(AOwner)
{
}

TXQZSpellEdit::TEditHost::~TEditHost() = default;

void TXQZSpellEdit::TEditHost::Changed(TXQZSpellChange AChange)
{
    switch (AChange) {
    case lcSettings:
        FLink->Invalidate(liErrors);
        FOwner->RedrawAsync();
        break;
    case lcCaretTimer:
        FOwner->RedrawAsync();
        break;
    }
}

bool TXQZSpellEdit::TEditHost::GetFragment(const int *APrev, int &AFragmentId)
{
    const int next = APrev ? *APrev + 1 : 0;
    if (next < 0 || !FOwner->Usable() || !FOwner->FWidgetKind->HasLine(next))
        return false;
    AFragmentId = next;
    return true;
}

void TXQZSpellEdit::TEditHost::GetCaret(int &AFragmentId, int &ACaret)
{
    ACaret = FOwner->SelStart();
    AFragmentId = ACaret < 0 ? -1 : FOwner->LineFromChar(ACaret);
}

void TXQZSpellEdit::TEditHost::GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset)
{
    FOwner->FLine = FOwner->LineText(AFragmentId);
    AText = FOwner->FLine.constData();
    ALength = int(FOwner->FLine.size());
    APosOffset = std::max(FOwner->LineIndex(AFragmentId), 0);
}

void TXQZSpellEdit::TEditHost::GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength)
{
    // As GetText answers, from the line index alone.
    APosOffset = 0;
    ALength = 0;
    if (FOwner->Usable() && AFragmentId >= 0 && FOwner->FWidgetKind->LineSpan(AFragmentId, APosOffset, ALength))
        APosOffset = std::max(APosOffset, 0);
}

void TXQZSpellEdit::TEditHost::ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S)
{
    Q_UNUSED(AFragmentId);
    FOwner->ReplaceText(AStart, ACount, S);
}

void TXQZSpellEdit::TEditHost::GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors)
{
    Q_UNUSED(ATag);
    QPoint origin;
    if (FOwner->LineIndex(AFragmentId) < 0 || !FOwner->LineOrigin(AFragmentId, origin))
        return;
    TEditWidgetKind &kind = *FOwner->FWidgetKind;
    // A line that does not show in logical order gives each error one area
    // per visual run, from the shaped line itself.
    if (const std::optional<TEditWidgetKind::TVisualLine> visual = kind.VisualLine(AFragmentId)) {
        AddVisualAreas(kind, *visual, AErrors);
        return;
    }
    int start = 0;
    int count = 0;
    while (AErrors->Next(start, count)) {
        QPoint p1;
        QPoint p2;
        if (!kind.MayShow(start, count) || !FOwner->PosFromChar(start, p1))
            continue;
        // Where the word's end has no place on the word's line (the end of
        // the text, or the start of the next displayed line), the area ends
        // at the left edge of the word's last character.
        if (!FOwner->PosFromChar(start + count, p2) || p2.y() != p1.y())
            if (!FOwner->PosFromChar(start + count - 1, p2))
                continue;
        AErrors->AddArea(p1.x() - origin.x(), p2.x() - origin.x());
    }
}

void TXQZSpellEdit::TEditHost::SelectError(int AFragmentId, int AStart, int ACount)
{
    Q_UNUSED(AFragmentId);
    FOwner->SelectText(AStart, ACount);
}

// ===========================================================================
// Registration with the checker: EnableControl and DisableControl reach the
// adapter through the engine's hooks.

namespace {

TXQZSpellLink *AttachStandardEdit(QObject *C)
{
    if (!TXQZSpellEdit::IsStandardEdit(C))
        return nullptr;
    TXQZSpellEdit *adapter = TXQZSpellEdit::Add(static_cast<QWidget *>(C));
    return adapter ? adapter->Link() : nullptr;
}

void DetachStandardEdit(QObject *C)
{
    if (TXQZSpellEdit::IsStandardEdit(C))
        TXQZSpellEdit::Remove(static_cast<QWidget *>(C));
}

const bool ADAPTER_REGISTERED = [] {
    XQZSpellHooks().AttachControl = &AttachStandardEdit;
    XQZSpellHooks().DetachControl = &DetachStandardEdit;
    return true;
}();

} // namespace
