/*
 * Implements the query event that finds a control's link, and the link itself, which joins a host
 * to a checker. The link registers in the checker's list, recomputes its active state on settings
 * changes, scans fragments into words and hides the caret's error for a while through a
 * single-shot timer. Settings changes flow through Changed, which refreshes the word separators,
 * drops the cached errors and re-evaluates the caret before telling the host. Painting goes
 * through DrawErrors, which hands the cached errors and their areas to the checker. The destructor
 * detaches from the checker and releases the cache while the owned host still exists.
 */
#include "spell/XQZSpellLink.h"

#include "framework/XQZEventTypes.h"
#include "framework/XQZExceptions.h"
#include "spell/XQZLinkData_p.h"
#include "spell/XQZSpellObject.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

// ===========================================================================
// TXQZGetSpellLinkEvent

TXQZGetSpellLinkEvent::TXQZGetSpellLinkEvent()
    : QEvent(EventType)
{
    // Unanswered until a control calls SetLink with a non-null link; GetFrom reads Link() whether
    // or not the event was accepted.
    setAccepted(false);
}

TXQZGetSpellLinkEvent::~TXQZGetSpellLinkEvent() = default;

void TXQZGetSpellLinkEvent::SetLink(TXQZSpellLink *ALink)
{
    FLink = ALink;
    // Passing nullptr withdraws an answer, and the event reads as unaccepted again.
    setAccepted(ALink != nullptr);
}

// ===========================================================================
// TXQZSpellLink

namespace {

// Owner name given to the assertions and to the event-type reservation.
const char *const UNIT = "XQZSpellBase";

// Reserves the query's event type, so that no other registration takes it.
void ReserveQueryType()
{
    // The function-local static makes the reservation happen once, on the first GetFrom.
    static const QEvent::Type reserved = XQZReserveEventType(CM_XQZGETSPELLLINK, UNIT);
    Q_UNUSED(reserved);
}

} // namespace

TXQZSpellLink::TXQZSpellLink(QObject *AOwner, TXQZSpellHost *AHost)
{
    // A null host, or a host already bound to another link, fails these assertions. The link
    // starts with no checker, so FActive and FLiveSpell stay false until SetSpellChecker.
    XQZ_ASSERT(AHost != nullptr, UNIT);
    XQZ_ASSERT(AHost->FLink == nullptr, UNIT);
    FHost.reset(AHost);
    FHost->FLink = this;
    FData = std::make_unique<TLinkData>(this);
    FAreas = std::make_unique<TSpellAreasImpl>();
    FSpellObject = std::make_unique<TXQZSpellObject>(AOwner, this);
}

TXQZSpellLink::~TXQZSpellLink()
{
    // Set first so that Changed and ScanNotify, reached through SetSpellChecker and
    // InvalidateCaret, call back into neither the host nor the scan notifier.
    FDestroying = true;
    // Forgets all cached errors while the host is still alive; the host is
    // not notified.
    SetSpellChecker(nullptr);
    // Released while the host still exists.
    FData.reset();
    if (FCaretTimer) {
        FCaretTimer->stop();
        // Stopping and disconnecting ensure that no timeout reaches this link once it is gone,
        // even while a deferred deletion is pending.
        FCaretTimer->disconnect();
        // FInCaretTimer is true only while CaretTimer runs Changed; deleting the timer there would
        // free the object that is emitting the signal.
        if (FInCaretTimer)
            FCaretTimer->deleteLater(); // destroyed from inside its own timeout
        else
            delete FCaretTimer;
        FCaretTimer = nullptr;
    }
    FHost.reset();
    FSpellObject.reset();
}

TXQZSpellLink *TXQZSpellLink::GetFrom(QObject *C, TXQZSpellBase *ASpellChecker)
{
    // Reserving here claims the event type before any query is sent.
    ReserveQueryType();
    if (!C)
        return nullptr;
    TXQZGetSpellLinkEvent query;
    // Sent synchronously, so the answer is in the event when sendEvent returns; a control that
    // ignores the event leaves Link() null.
    QCoreApplication::sendEvent(C, &query);
    TXQZSpellLink *link = query.Link();
    if (!link)
        return nullptr;
    // With a checker given, a link served by another checker, or by none, counts as not found.
    if (ASpellChecker && link->FSpellChecker != ASpellChecker)
        return nullptr;
    return link;
}

void TXQZSpellLink::SetSpellChecker(TXQZSpellBase *Value)
{
    // Setting the same checker again does nothing, not even a refresh.
    if (Value == FSpellChecker)
        return;
    // The link leaves the old checker's list before joining the new one, so the old checker no
    // longer reaches it.
    if (FSpellChecker)
        FSpellChecker->FLinks.removeAll(this);
    FSpellChecker = Value;
    if (Value)
        Value->FLinks.append(this);
    // Changed runs even when detaching (Value null): it drops the cached errors and, if the link
    // was active, repaints the host without marks.
    Changed(lcSettings);
}

void TXQZSpellLink::Changed(TXQZSpellChange AChange)
{
    // The old state and the new one together decide whether the host hears of it: a link going
    // from active to inactive must still repaint to remove its marks.
    const bool old = FActive;
    if (AChange == lcSettings) {
        UpdateActive();
        // New settings may change both the separators in force and which words count as errors, so
        // both are refreshed.
        Invalidate(liWordSeparators);
        Invalidate(liErrors);
        bool ignored = false;
        // AHide false: a settings change never starts hiding the caret's error. The redraw answer
        // is discarded because the host is notified below when it matters.
        InvalidateCaret(false, ignored);
    }
    // lcCaretTimer reaches the host here unchanged, with no state recomputed.
    if (!FDestroying && (FActive || old))
        FHost->Changed(AChange);
}

void TXQZSpellLink::UpdateActive()
{
    // Active needs a checker that reports its links active; live spelling also needs the settings
    // object's LiveSpell, so FLiveSpell implies FActive.
    FActive = FSpellChecker && FSpellChecker->LinksActive();
    FLiveSpell = FActive && FSpellObject->LiveSpell();
}

void TXQZSpellLink::Invalidate(TXQZSpellInvalidate AKind)
{
    // Word separators live in the scanner, not in the cache, so that kind is handled here; every
    // other kind goes to the cache.
    if (AKind == liWordSeparators)
        UpdateWordSeparators();
    else
        FData->Invalidate(AKind);
}

void TXQZSpellLink::InvalidateFragments(int AFirst, int ARemoved, int AAdded)
{
    // Example: one line split in two at fragment 3 gives AFirst 3, ARemoved 1, AAdded 2, and
    // fragment 4 onward becomes fragment 5 onward.
    XQZ_ASSERT(AFirst >= 0 && ARemoved >= 0 && AAdded >= 0, UNIT);
    FData->InvalidateFragments(AFirst, ARemoved, AAdded);
    // The cached caret named a fragment and a position the edit may have moved.
    FCaret.FragmentId = -1;
    FCaret.Caret = -1;
}

QString TXQZSpellLink::GetWordSeparators()
{
    // The settings object's separators win; an empty string there falls back to the checker's, and
    // with no checker to an empty string.
    const QString own = FSpellObject->WordSeparators();
    if (!own.isEmpty())
        return own;
    if (FSpellChecker)
        return FSpellChecker->GetWordSeparators();
    return QString();
}

void TXQZSpellLink::UpdateWordSeparators()
{
    // Called on each lcSettings change, so the scanner follows the settings object and checker in
    // force at that moment.
    FScanner.SetSeparators(GetWordSeparators());
}

bool TXQZSpellLink::SpellWord(const QChar *AWord, int ALength)
{
    // DoSpell receives the pointer BufferWord returns, not a pointer into the host's text.
    const QChar *word = FData->BufferWord(AWord, ALength);
    // Without a checker nothing can be called misspelled.
    return !FSpellChecker || FSpellChecker->DoSpell(word);
}

void TXQZSpellLink::Spell(const QChar *AText, int ALength, int APosOffset, TXQZErrorAdder *AResult)
{
    // Scanner positions are relative to AText, and APosOffset makes them absolute. Example: offset
    // 100 and a word at 4 of length 5 give AddError(104, 5).
    FScanner.ForEachWord(AText, ALength, [&](int AStart, int ACount) {
        if (!SpellWord(AText + AStart, ACount))
            AResult->AddError(APosOffset + AStart, ACount);
    });
}

PXQZSpellLinkCaret TXQZSpellLink::GetCaret()
{
    // A fragment id of -1 marks the cache empty, so a host that reports no fragment is asked again
    // on every call.
    if (FCaret.FragmentId == -1) {
        int fragment = -1;
        int caret = -1;
        FHost->GetCaret(fragment, caret);
        FCaret.FragmentId = fragment;
        FCaret.Caret = caret;
    }
    return &FCaret;
}

void TXQZSpellLink::InvalidateCaret(bool AHide, bool &ARedraw)
{
    // Dropping the cached caret makes the next GetCaret ask the host again.
    FCaret.FragmentId = -1;
    FCaret.Caret = -1;
    bool hide;
    if (FActive) {
        // The previous caret error is kept only for comparison: a redraw is needed when hiding
        // starts or stops, or when a still-hidden mark moves to another error.
        const PSpellError prev = FData->ResetCaretError();
        if (FLiveSpell) {
            const PSpellError ce = FData->GetCaretError();
            // Only a text change with an error under the caret hides that error. Example: typing
            // inside a misspelled word hides its mark; a later call with AHide false shows it
            // again and asks for a redraw.
            hide = AHide && ce != nullptr;
            ARedraw = (hide != FCaretHide) || (hide && ce != prev);
        } else {
            // Without live spelling nothing is marked, so nothing is hidden or redrawn.
            hide = false;
            ARedraw = false;
        }
    } else {
        // An inactive link keeps AHide as its state but never asks for a redraw, and
        // UpdateCaretTimer leaves the timer off because FLiveSpell is false.
        hide = AHide;
        ARedraw = false;
    }
    FCaretHide = hide;
    // The timer runs only while a live-spelling link hides an error.
    UpdateCaretTimer();
    ScanNotify();
}

void TXQZSpellLink::UpdateCaretTimer()
{
    if (FLiveSpell && FCaretHide) {
        if (!FCaretTimer) {
            // Created on first need with no Qt parent; the destructor deletes it.
            FCaretTimer = new QTimer();
            FCaretTimer->setSingleShot(true);
            FCaretTimer->setInterval(CARET_TIMER_INTERVAL);
            connect(FCaretTimer, &QTimer::timeout, this, &TXQZSpellLink::CaretTimer);
        }
        FCaretTimer->start(); // restarts: fires 1000 ms after the latest call
    } else if (FCaretTimer) {
        FCaretTimer->stop();
    }
}

bool TXQZSpellLink::CaretTimerActive() const
{
    return FCaretTimer && FCaretTimer->isActive();
}

void TXQZSpellLink::CaretTimer()
{
    // The pause is over: the hidden error shows again, and UpdateCaretTimer stops the timer
    // because FCaretHide is now false.
    FCaretHide = false;
    UpdateCaretTimer();
    // The host's repaint may destroy this link (and with it the timer that
    // is emitting right now): nothing of the link is touched afterwards.
    QPointer<TXQZSpellLink> self(this);
    // Tells the destructor to defer deleting the timer, which is emitting this call.
    FInCaretTimer = true;
    Changed(lcCaretTimer);
    if (self)
        FInCaretTimer = false;
}

void TXQZSpellLink::ScanNotify()
{
    if (FDestroying || !FScanNotify)
        return;
    // The copy keeps the callable alive even if the callee resets or replaces FScanNotify.
    const TNotifyEvent notify = FScanNotify;
    notify(this);
}

bool TXQZSpellLink::SetScanNotifier(TNotifyEvent AProc)
{
    // Only one notifier at a time: any further caller is refused until ResetScanNotifier.
    if (FScanNotify)
        return false;
    FScanNotify = std::move(AProc);
    return true;
}

void TXQZSpellLink::ResetScanNotifier()
{
    FScanNotify = nullptr;
}

void TXQZSpellLink::DrawErrors(QPainter *DC, int AFragmentId, int ATag, int X, int Y, const TRect *R)
{
    // Without live spelling nothing is drawn, whatever the cache holds.
    if (!FLiveSpell)
        return;
    // The hidden caret error is determined first: finding it may scan the
    // caret's fragment, which could push the painted fragment's list out of
    // the cache if it were taken before.
    bool hidden = false;
    int hiddenFragment = -1;
    int hiddenStart = 0;
    int hiddenCount = 0;
    if (FCaretHide) {
        if (const PSpellError ce = FData->GetCaretError()) {
            hidden = true;
            hiddenFragment = ce->FragmentId;
            hiddenStart = ce->Start;
            hiddenCount = ce->Count;
        }
    }
    const PSpellError errs = FData->GetErrors(AFragmentId);
    if (!errs)
        return;
    // Fills in the areas of these errors for display unit ATag before the areas iterator walks
    // them.
    FData->GetAreas(errs, ATag);
    PSpellError caret = nullptr;
    // The hidden error is matched by fragment, start and count, not by record, because the record
    // found before GetErrors may not be one in this list.
    if (hidden && hiddenFragment == AFragmentId) {
        for (PSpellError e = errs; e; e = e->Next)
            if (e->Start == hiddenStart && e->Count == hiddenCount) {
                caret = e;
                break;
            }
    }
    // The areas collection is reused from paint to paint; a nested draw
    // (from inside the checker's drawing) gets one of its own.
    if (FAreasBusy) {
        TSpellAreasImpl areas;
        areas.Reset(errs, ATag, caret);
        FSpellChecker->DoDraw(DC, X, Y, R, &areas);
        return;
    }
    FAreasBusy = true;
    // The busy flag is cleared on every exit, including an exception from the checker's drawing,
    // so later paints can reuse FAreas.
    try {
        FAreas->Reset(errs, ATag, caret);
        FSpellChecker->DoDraw(DC, X, Y, R, FAreas.get());
    } catch (...) {
        FAreasBusy = false;
        throw;
    }
    FAreasBusy = false;
}

bool TXQZSpellLink::MoveToNextError(bool AFromStart)
{
    // An inactive link has no errors to walk.
    if (!FActive)
        return false;
    int current = -1;
    const int *prev = nullptr;
    bool hasCaret = false;
    int caretPos = -1;
    if (!AFromStart) {
        const PXQZSpellLinkCaret caret = GetCaret();
        // A caret in no fragment: the walk starts with the first fragment.
        if (caret->FragmentId != -1) {
            hasCaret = true;
            current = caret->FragmentId;
            caretPos = caret->Caret;
        }
    }
    for (;;) {
        // With a caret, the first pass takes the caret's own fragment without asking the host.
        // After that, prev points at current, which GetFragment reads before overwriting it, as
        // the host contract allows.
        if (!hasCaret && !FHost->GetFragment(prev, current))
            return false;
        PSpellError e = FData->GetErrors(current);
        if (hasCaret)
            e = TLinkData::FindErrorAfter(e, current, caretPos);
        if (e) {
            // Copied so that nothing of the record is read once the host acts.
            const int start = e->Start;
            const int count = e->Count;
            FHost->SelectError(current, start, count);
            return true;
        }
        // No error here: go on with the next fragment. The walk ends with false when the host has
        // no fragment left, so it never wraps around.
        prev = &current;
        hasCaret = false;
    }
}

void TXQZSpellLink::SuggestWord(const QChar *AWord, int ALength, QStringList &AResult)
{
    const QChar *word = FData->BufferWord(AWord, ALength);
    FSpellChecker->DoSuggest(word, AResult);
}

bool TXQZSpellLink::Suggest(QStringList &AResult)
{
    // False leaves AResult untouched; true may still append no suggestions.
    const PSpellError ce = FData->GetCaretError();
    if (!ce)
        return false;
    SuggestWord(FData->GetErrorText(ce), ce->Count, AResult);
    return true;
}

bool TXQZSpellLink::HasCaretError()
{
    return FData->GetCaretError() != nullptr;
}

bool TXQZSpellLink::GetCaretError(int &AFragmentId, int &AStart, int &ACount)
{
    const PSpellError ce = FData->GetCaretError();
    if (!ce)
        return false;
    AFragmentId = ce->FragmentId;
    AStart = ce->Start;
    ACount = ce->Count;
    return true;
}

bool TXQZSpellLink::GetCaretError(QString &S)
{
    const PSpellError ce = FData->GetCaretError();
    if (!ce) {
        // With no error S is cleared, so the caller never keeps a stale word.
        S.clear();
        return false;
    }
    // The error's characters are copied out of the cache into S.
    S = QString(FData->GetErrorText(ce), ce->Count);
    return true;
}

bool TXQZSpellLink::SetCaretError(const QString &S)
{
    const PSpellError ce = FData->GetCaretError();
    if (!ce)
        return false;
    // The replacement changes the text and so releases the record: copy first.
    const int fragment = ce->FragmentId;
    const int start = ce->Start;
    const int count = ce->Count;
    // True means only that the host was asked to replace the word.
    FHost->ReplaceText(fragment, start, count, S);
    return true;
}

QTimer *TXQZSpellLink::CaretTimerObject() const
{
    return FCaretTimer;
}
