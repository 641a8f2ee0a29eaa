/*
 * Connects text-editing hosts to a spell checker. Each TXQZSpellLink deletes its host, its
 * TLinkData cache and its TXQZSpellObject settings in its destructor, and it is entered in the
 * FLinks of the checker it is attached to. TLinkData scans a fragment on demand, through the
 * host's GetText and the link's word scanner, and keeps the resulting error list in a bounded ring
 * of slots; error and area records are recycled through free lists. Painting asks the host for the
 * on-screen areas of a fragment's errors and passes them to the checker's DoDraw, leaving out the
 * error hidden at the caret. Suggestions, replacement and popup menus all work from the cached
 * caret error, and every settings change drops the cache and caret state.
 */
#include "spell/XQZSpellBase.h"

#include "framework/XQZExceptions.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>

// ===========================================================================
// Iterators and sinks, host

TXQZErrorAdder::~TXQZErrorAdder() = default;
TXQZSpellErrors::~TXQZSpellErrors() = default;
TXQZSpellAreas::~TXQZSpellAreas() = default;

TXQZSpellHost::TXQZSpellHost() = default;
TXQZSpellHost::~TXQZSpellHost() = default;

// ===========================================================================
// TXQZSpellBase

TXQZSpellBase::TXQZSpellBase(QObject *AOwner)
    : QObject(AOwner)
{
}

TXQZSpellBase::~TXQZSpellBase()
{
    // Detaching removes the link from FLinks and refreshes its host.
    while (!FLinks.isEmpty())
        FLinks.first()->SetSpellChecker(nullptr);
}

void TXQZSpellBase::Changed()
{
    // A host's refresh may detach or destroy links: walk a copy and skip
    // the links that left in the meantime.
    const QList<TXQZSpellLink *> links = FLinks;
    for (TXQZSpellLink *link : links)
        if (FLinks.contains(link))
            link->Changed(lcSettings);
}

// ===========================================================================
// TXQZGetSpellLinkEvent

TXQZGetSpellLinkEvent::TXQZGetSpellLinkEvent()
    : QEvent(EventType)
{
    // The event starts unaccepted, so a widget that ignores it leaves Link() null. SetLink accepts
    // it only for a non-null link.
    setAccepted(false);
}

TXQZGetSpellLinkEvent::~TXQZGetSpellLinkEvent() = default;

void TXQZGetSpellLinkEvent::SetLink(TXQZSpellLink *ALink)
{
    FLink = ALink;
    setAccepted(ALink != nullptr);
}

// ===========================================================================
// TLinkData: the fragment error cache

TLinkData::TLinkData(TXQZSpellLink *ALink)
    : FLink(ALink)
{
}

TLinkData::~TLinkData()
{
    // Normally every list is released already (the link detaches its checker
    // first, which forgets all errors); release what is left regardless.
    for (PSpellError &slot : FFragments)
        ReleaseErrors(slot);
    // Called after every slot is released, so all records are deleted, both those in use and those
    // already free.
    FreeUnused();
}

PSpellError TLinkData::AllocError()
{
    // A record is taken from the free list before a new one is allocated. Only Next and Areas are
    // reset, so callers must set FragmentId, Start and Count themselves.
    PSpellError e = FFreeErrors;
    if (e)
        FFreeErrors = e->Next;
    else
        e = new TSpellError;
    e->Next = nullptr;
    e->Areas = nullptr;
    return e;
}

PSpellArea TLinkData::AllocArea()
{
    PSpellArea a = FFreeAreas;
    if (a)
        FFreeAreas = a->Next;
    else
        a = new TSpellArea;
    a->Next = nullptr;
    return a;
}

// For each error, this finds the last area and links the whole chain onto the front of FFreeAreas
// in one step. The error records themselves stay where they are.
void TLinkData::ReleaseAreas(PSpellError AErrors)
{
    for (PSpellError e = AErrors; e; e = e->Next) {
        PSpellArea head = e->Areas;
        if (!head)
            continue;
        PSpellArea last = head;
        while (last->Next)
            last = last->Next;
        last->Next = FFreeAreas;
        FFreeAreas = head;
        e->Areas = nullptr;
    }
}

// Areas are released first, then the error chain is linked onto the free list. If the cached caret
// error is in the chain, it is set back to "not determined" so it never points at a recycled
// record. The caller's pointer is nulled, so a slot reads as empty.
void TLinkData::ReleaseErrors(PSpellError &AErrors)
{
    if (!AErrors)
        return;
    ReleaseAreas(AErrors);
    PSpellError last = AErrors;
    for (;;) {
        if (last == FCaretError)
            ResetCaretError();
        if (!last->Next)
            break;
        last = last->Next;
    }
    last->Next = FFreeErrors;
    FFreeErrors = AErrors;
    AErrors = nullptr;
}

void TLinkData::FreeUnused()
{
    while (FFreeErrors) {
        PSpellError e = FFreeErrors;
        FFreeErrors = e->Next;
        delete e;
    }
    while (FFreeAreas) {
        PSpellArea a = FFreeAreas;
        FFreeAreas = a->Next;
        delete a;
    }
}

int TLinkData::FreeErrorCount() const
{
    int n = 0;
    for (PSpellError e = FFreeErrors; e; e = e->Next)
        ++n;
    return n;
}

int TLinkData::FreeAreaCount() const
{
    int n = 0;
    for (PSpellArea a = FFreeAreas; a; a = a->Next)
        ++n;
    return n;
}

// A linear search over the slots. A list is matched by its first record's FragmentId, which every
// record of one scan shares. The Count-0 placeholder of a clean fragment is found the same way.
PSpellError TLinkData::FindFrag(int AFragmentId) const
{
    for (PSpellError list : FFragments)
        if (list && list->FragmentId == AFragmentId)
            return list;
    return nullptr;
}

void TLinkData::AddFrag(PSpellError AErrors)
{
    // FNextFrag is the slot to fill next. The ring grows 4, 8, 16 and so on, up to MAX_SIZE. For
    // example, with 4 slots full, i is 4, so the vector grows to 8 and slot 4 is used; once
    // MAX_SIZE slots are full, i wraps to 0 and each new list replaces the oldest.
    std::size_t i = std::size_t(FNextFrag);
    const std::size_t n = FFragments.size();
    if (i == n) {
        if (n == std::size_t(MAX_SIZE))
            i = 0; // the ring wraps: the oldest stored list goes
        else
            FFragments.resize(n == 0 ? 4 : std::min<std::size_t>(2 * n, MAX_SIZE), nullptr);
    }
    // Releases the list being replaced (nothing, for a fresh slot). If the caret error was in that
    // list, the caret error is reset. GetErrors checks FindFrag first, so a fragment never
    // occupies two slots.
    ReleaseErrors(FFragments[i]);
    FFragments[i] = AErrors;
    FNextFrag = int(i + 1);
}

PSpellError TLinkData::GetErrors(int AFragmentId)
{
    if (PSpellError list = FindFrag(AFragmentId))
        return list->Count == 0 ? nullptr : list;

    const QChar *text = nullptr;
    int length = 0;
    int posOffset = 0;
    FLink->FHost->GetText(AFragmentId, text, length, posOffset);

    TErrorAdderImpl adder;
    adder.Reset(this, AFragmentId);
    PSpellError stored = nullptr;
    try {
        FLink->Spell(text, length, posOffset, &adder);
        stored = adder.Errors();
        // A clean scan is stored as one Count-0 record, so the fragment is not scanned again.
        // AddError drops counts of zero, so real records never look like a placeholder.
        if (!stored) {
            stored = AllocError();
            stored->FragmentId = AFragmentId;
            stored->Start = 0;
            stored->Count = 0;
        }
    } catch (...) {
        // A failed scan changes no slot; its records go back to the free list.
        adder.Discard();
        throw;
    }
    AddFrag(stored);
    // Null after a clean scan, since the placeholder is not the adder's.
    return adder.Errors();
}

const QChar *TLinkData::GetErrorText(PSpellError AError)
{
    const QChar *text = nullptr;
    int length = 0;
    int posOffset = 0;
    FLink->FHost->GetText(AError->FragmentId, text, length, posOffset);
    // Start is a position in the host's coordinates (APosOffset plus the index in the text, as
    // Spell records it), so subtracting posOffset gives the index into the fragment text. For
    // example, posOffset 100 and Start 107 point at text + 7.
    return text + (AError->Start - posOffset);
}

PSpellError TLinkData::FindErrorAt(PSpellError AErrors, int AFragmentId, int ACaret)
{
    for (PSpellError e = AErrors; e; e = e->Next)
        if (e->FragmentId == AFragmentId && e->Start <= ACaret && ACaret <= e->Start + e->Count)
            return e;
    return nullptr;
}

PSpellError TLinkData::FindErrorAfter(PSpellError AErrors, int AFragmentId, int ACaret)
{
    for (PSpellError e = AErrors; e; e = e->Next)
        if (e->FragmentId == AFragmentId && e->Start > ACaret)
            return e;
    return nullptr;
}

void TLinkData::GetAreas(PSpellError AErrors, int ATag)
{
    if (!AErrors)
        return;
    // Areas are rebuilt on every call: the old ones go back to the free list, and the host's
    // GetLayout reports new ones through TSpellErrorsImpl, which attaches each to its current
    // error.
    ReleaseAreas(AErrors);
    TSpellErrorsImpl errors;
    errors.Reset(this, AErrors, ATag);
    FLink->FHost->GetLayout(AErrors->FragmentId, ATag, &errors);
}

PSpellError TLinkData::GetCaretError()
{
    if (!FLink->FActive)
        return nullptr;
    // PTR_NEED_INIT means "not determined". It is worked out once per reset and may scan the
    // caret's fragment into the cache; a caret in no fragment gives no error.
    if (FCaretError == PTR_NEED_INIT) {
        const PXQZSpellLinkCaret caret = FLink->GetCaret();
        const int fragment = caret->FragmentId;
        const int position = caret->Caret;
        if (fragment == -1)
            FCaretError = nullptr;
        else
            FCaretError = FindErrorAt(GetErrors(fragment), fragment, position);
    }
    // A Count-0 record is never reported as the caret error.
    if (FCaretError && FCaretError->Count == 0)
        return nullptr;
    return FCaretError;
}

PSpellError TLinkData::ResetCaretError()
{
    // The previous pointer is returned only so InvalidateCaret can compare addresses; it is not
    // dereferenced there.
    const PSpellError previous = FCaretError;
    FCaretError = PTR_NEED_INIT;
    return previous;
}

void TLinkData::Invalidate(TXQZSpellInvalidate AKind)
{
    // liErrors empties every slot and restarts the ring at slot 0. liAreas keeps the errors and
    // drops only their areas. Separators are handled by the link, so nothing happens here.
    switch (AKind) {
    case liErrors:
        for (PSpellError &slot : FFragments)
            ReleaseErrors(slot);
        FNextFrag = 0;
        // Whatever was determined about the caret referred to the lists that
        // are gone.
        ResetCaretError();
        break;
    case liAreas:
        for (PSpellError list : FFragments)
            ReleaseAreas(list);
        break;
    case liWordSeparators:
        break;
    }
}

const QChar *TLinkData::BufferWord(const QChar *C, int ALength)
{
    // A negative length gives an empty string. The buffer only grows, always one element beyond
    // the word for the terminating zero: length 5 with a buffer of 5 resizes to 6 and sets element
    // 5 to zero. The pointer stays valid until the next call.
    if (ALength < 0)
        ALength = 0;
    if (std::size_t(ALength) >= FWord.size())
        FWord.resize(std::size_t(ALength) + 1);
    if (ALength > 0)
        std::memcpy(static_cast<void *>(FWord.data()), C, std::size_t(ALength) * sizeof(QChar));
    FWord[std::size_t(ALength)] = QChar(0);
    return FWord.data();
}

// ===========================================================================
// Adapters

void TErrorAdderImpl::Reset(TLinkData *AData, int AFragmentId)
{
    FData = AData;
    FFragmentId = AFragmentId;
    FErrors = nullptr;
    // FSlot points at the next-pointer to fill, so each append is constant time and keeps scan
    // order.
    FSlot = &FErrors;
}

void TErrorAdderImpl::AddError(int AStart, int ACount)
{
    // Empty or negative matches are dropped.
    if (ACount <= 0)
        return;
    PSpellError e = FData->AllocError();
    e->FragmentId = FFragmentId;
    e->Start = AStart;
    e->Count = ACount;
    *FSlot = e;
    FSlot = &e->Next;
}

void TErrorAdderImpl::Discard()
{
    // Returns the records collected so far to the free list. ReleaseErrors nulls FErrors, and
    // FSlot is pointed back at it, so the adder can be used again.
    if (FErrors)
        FData->ReleaseErrors(FErrors);
    FSlot = &FErrors;
}

void TSpellErrorsImpl::Reset(TLinkData *AData, PSpellError AErrors, int ATag)
{
    FData = AData;
    FTag = ATag;
    FNext = AErrors;
    FCurrent = nullptr;
}

bool TSpellErrorsImpl::Next(int &AStart, int &ACount)
{
    if (!FNext)
        return false;
    AStart = FNext->Start;
    ACount = FNext->Count;
    FCurrent = FNext;
    PSpellError next = FNext->Next;
    // Iteration stops at the first record of another fragment, so only the starting fragment's
    // errors are reported. FCurrent is the record that AddArea attaches to.
    FNext = (next && next->FragmentId == FCurrent->FragmentId) ? next : nullptr;
    return true;
}

void TSpellErrorsImpl::AddArea(int X1, int X2)
{
    // Areas reported before the first Next are ignored.
    if (!FCurrent)
        return;
    // Reversed bounds are ordered, so 40 and 10 are stored as X1 10 and X2 40.
    if (X1 > X2)
        std::swap(X1, X2);
    PSpellArea a = FData->AllocArea();
    a->Tag = FTag;
    a->X1 = X1;
    a->X2 = X2;
    // Prepended, so one error's areas are held in the reverse of the order they were reported.
    a->Next = FCurrent->Areas;
    FCurrent->Areas = a;
}

void TSpellAreasImpl::Reset(PSpellError AErrors, int ATag, PSpellError ACaret)
{
    // Only the counters are reset; the pointer array is kept between paints and doubles from 4
    // when full.
    FCount = 0;
    FNext = 0;
    for (PSpellError e = AErrors; e; e = e->Next) {
        // Every area of the caret error is skipped, whatever its tag, so the hidden error is not
        // drawn.
        if (e == ACaret)
            continue;
        for (PSpellArea a = e->Areas; a; a = a->Next) {
            if (a->Tag != ATag)
                continue;
            if (FCount == int(FAreas.size()))
                FAreas.resize(FAreas.empty() ? 4 : FAreas.size() * 2);
            FAreas[std::size_t(FCount++)] = a;
        }
    }
}

bool TSpellAreasImpl::Next(int &X1, int &X2)
{
    if (FNext >= FCount)
        return false;
    const PSpellArea a = FAreas[std::size_t(FNext++)];
    X1 = a->X1;
    X2 = a->X2;
    return true;
}

// ===========================================================================
// TXQZSpellLink

namespace {

const char *const UNIT = "XQZSpellBase";

} // namespace

TXQZSpellLink::TXQZSpellLink(QObject *AOwner, TXQZSpellHost *AHost)
    : FHost(AHost)
{
    // The host must not already belong to a link. The link then deletes it in its destructor.
    XQZ_ASSERT(AHost != nullptr, UNIT);
    XQZ_ASSERT(AHost->FLink == nullptr, UNIT);
    FHost->FLink = this;
    FData = new TLinkData(this);
    FSpellObject = new TXQZSpellObject(AOwner, this);
}

TXQZSpellLink::~TXQZSpellLink()
{
    // Set first, so that no Changed or ScanNotify during teardown reaches the host or the
    // notifier.
    FDestroying = true;
    // Forgets all cached errors while the host is still alive; the host is
    // not notified.
    SetSpellChecker(nullptr);
    delete FData;
    FData = nullptr;
    if (FCaretTimer) {
        FCaretTimer->stop();
        FCaretTimer->disconnect();
        if (FInCaretTimer)
            FCaretTimer->deleteLater(); // destroyed from inside its own timeout
        else
            delete FCaretTimer;
        FCaretTimer = nullptr;
    }
    delete FHost;
    FHost = nullptr;
    delete FSpellObject;
    FSpellObject = nullptr;
}

TXQZSpellLink *TXQZSpellLink::GetFrom(QWidget *C, TXQZSpellBase *ASpellChecker)
{
    // Reserve the query's event type, so that no other registration takes it.
    static const int reserved = QEvent::registerEventType(CM_XQZGETSPELLLINK);
    Q_UNUSED(reserved);
    if (!C)
        return nullptr;
    TXQZGetSpellLinkEvent query;
    // Sent synchronously; a widget that answers calls SetLink on the event.
    QCoreApplication::sendEvent(C, &query);
    TXQZSpellLink *link = query.Link();
    if (!link)
        return nullptr;
    // When a checker is given, a link attached to another checker, or to none, is not returned.
    if (ASpellChecker && link->FSpellChecker != ASpellChecker)
        return nullptr;
    return link;
}

void TXQZSpellLink::SetSpellChecker(TXQZSpellBase *Value)
{
    // Assigning the same checker returns at once, so the host gets no refresh.
    if (Value == FSpellChecker)
        return;
    if (FSpellChecker)
        FSpellChecker->FLinks.removeAll(this);
    FSpellChecker = Value;
    if (Value)
        Value->FLinks.append(this);
    Changed(lcSettings);
}

void TXQZSpellLink::Changed(TXQZSpellChange AChange)
{
    // Activity is read before UpdateActive, so a link that has just become inactive still notifies
    // its host and its marks can be removed. A link that was inactive and stays inactive does not
    // notify.
    const bool old = FActive;
    if (AChange == lcSettings) {
        UpdateActive();
        Invalidate(liWordSeparators);
        Invalidate(liErrors);
        bool ignored = false;
        // AHide false ends any caret hiding; the redraw flag is not used here.
        InvalidateCaret(false, ignored);
    }
    if (!FDestroying && (FActive || old))
        FHost->Changed(AChange);
}

void TXQZSpellLink::UpdateActive()
{
    FActive = FSpellChecker && FSpellChecker->LinksActive();
    // Live spelling requires an active link, so FLiveSpell implies FSpellChecker is non-null.
    FLiveSpell = FActive && FSpellObject->LiveSpell();
}

void TXQZSpellLink::Invalidate(TXQZSpellInvalidate AKind)
{
    if (AKind == liWordSeparators)
        UpdateWordSeparators();
    else
        FData->Invalidate(AKind);
}

QString TXQZSpellLink::GetWordSeparators()
{
    // The link's own separators take precedence over the checker's; with neither, the result is an
    // empty string.
    const QString own = FSpellObject->WordSeparators();
    if (!own.isEmpty())
        return own;
    if (FSpellChecker)
        return FSpellChecker->GetWordSeparators();
    return QString();
}

void TXQZSpellLink::UpdateWordSeparators()
{
    FScanner.SetSeparators(GetWordSeparators());
}

bool TXQZSpellLink::SpellWord(const QChar *AWord, int ALength)
{
    // Copied to get a zero-terminated word. The result is true when the word is correct.
    const QChar *word = FData->BufferWord(AWord, ALength);
    // Without a checker nothing can be called misspelled.
    return !FSpellChecker || FSpellChecker->DoSpell(word);
}

void TXQZSpellLink::Spell(const QChar *AText, int ALength, int APosOffset, TXQZErrorAdder *AResult)
{
    // Positions are recorded in host coordinates: with APosOffset 100, a bad word at index 7 of
    // length 3 is recorded as AddError(107, 3).
    FScanner.ForEachWord(AText, ALength, [&](int AStart, int ACount) {
        if (!SpellWord(AText + AStart, ACount))
            AResult->AddError(APosOffset + AStart, ACount);
    });
}

PXQZSpellLinkCaret TXQZSpellLink::GetCaret()
{
    // -1 means unknown. The host is asked only until it reports a fragment; a host that reports -1
    // is asked again on the next call.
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
    FCaret.FragmentId = -1;
    FCaret.Caret = -1;
    bool hide;
    // With live spelling, the caret error is determined again at once, and hiding applies only
    // when AHide is set and the caret is on an error. Redraw is needed when the hidden state flips
    // or the hidden error is a different record: hidden on error A, then moved to error B, gives
    // redraw. Without live spelling, nothing is hidden and nothing needs redrawing.
    if (FActive) {
        const PSpellError prev = FData->ResetCaretError();
        if (FLiveSpell) {
            const PSpellError ce = FData->GetCaretError();
            hide = AHide && ce != nullptr;
            ARedraw = (hide != FCaretHide) || (hide && ce != prev);
        } else {
            hide = false;
            ARedraw = false;
        }
    } else {
        // An inactive link keeps the requested flag, but without live spelling UpdateCaretTimer
        // only stops the timer.
        hide = AHide;
        ARedraw = false;
    }
    FCaretHide = hide;
    UpdateCaretTimer();
    ScanNotify();
}

void TXQZSpellLink::UpdateCaretTimer()
{
    // The timer runs only while live spelling and caret hiding are both on. It is created without
    // a parent, single-shot, and is deleted by the link's destructor.
    if (FLiveSpell && FCaretHide) {
        if (!FCaretTimer) {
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
    // Hiding ends, so the error under the caret is drawn again; UpdateCaretTimer then stops the
    // timer. Changed(lcCaretTimer) only notifies the host and keeps the cache.
    FCaretHide = false;
    UpdateCaretTimer();
    // The host's repaint may destroy this link (and with it the timer that
    // is emitting right now): nothing of the link is touched afterwards.
    QPointer<TXQZSpellLink> self(this);
    // Tells the destructor that it is running inside this timeout, so the timer is deleted later
    // rather than at once.
    FInCaretTimer = true;
    Changed(lcCaretTimer);
    if (self)
        FInCaretTimer = false;
}

void TXQZSpellLink::ScanNotify()
{
    if (FDestroying || !FScanNotify)
        return;
    // Copied before the call, so the callback can reset or replace the notifier while it runs.
    const TNotifyEvent notify = FScanNotify;
    notify(this);
}

bool TXQZSpellLink::SetScanNotifier(TNotifyEvent AProc)
{
    // Only one notifier at a time: a second one is refused until ResetScanNotifier.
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
    if (!FLiveSpell)
        return;
    // The hidden caret error is determined first: finding it may scan the
    // caret's fragment, which could push the painted fragment's list out of
    // the cache if it were taken before.
    bool hidden = false;
    int hiddenFragment = -1;
    int hiddenStart = 0;
    int hiddenCount = 0;
    // The caret error is kept by value, because GetErrors below may store a new list over the slot
    // that holds it and release the record. It is then matched again in the painted list by start
    // and count.
    if (FCaretHide) {
        if (const PSpellError ce = FData->GetCaretError()) {
            hidden = true;
            hiddenFragment = ce->FragmentId;
            hiddenStart = ce->Start;
            hiddenCount = ce->Count;
        }
    }
    const PSpellError errs = FData->GetErrors(AFragmentId);
    // A clean fragment draws nothing, and DoDraw is not called.
    if (!errs)
        return;
    FData->GetAreas(errs, ATag);
    PSpellError caret = nullptr;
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
    // The flag is cleared on an exception too, so later paints can still use FAreas. FSpellChecker
    // is non-null here because FLiveSpell holds.
    FAreasBusy = true;
    try {
        FAreas.Reset(errs, ATag, caret);
        FSpellChecker->DoDraw(DC, X, Y, R, &FAreas);
    } catch (...) {
        FAreasBusy = false;
        throw;
    }
    FAreasBusy = false;
}

bool TXQZSpellLink::MoveToNextError(bool AFromStart)
{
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
        // The search ends with false when the host has no further fragment.
        if (!hasCaret && !FHost->GetFragment(prev, current))
            return false;
        PSpellError e = FData->GetErrors(current);
        if (hasCaret)
            e = TLinkData::FindErrorAfter(e, current, caretPos);
        if (e) {
            const int start = e->Start;
            const int count = e->Count;
            FHost->SelectError(current, start, count);
            return true;
        }
        prev = &current;
        hasCaret = false;
    }
}

void TXQZSpellLink::SuggestWord(const QChar *AWord, int ALength, QStringList &AResult)
{
    const QChar *word = FData->BufferWord(AWord, ALength);
    // Called only when a caret error exists, which needs an active link and so a checker.
    FSpellChecker->DoSuggest(word, AResult);
}

bool TXQZSpellLink::Suggest(QStringList &AResult)
{
    const PSpellError ce = FData->GetCaretError();
    if (!ce)
        return false;
    // The word is read from the host's current text at the record's position.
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
        S.clear();
        return false;
    }
    // Copies Count characters starting at the error's place in the host text.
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
    // Returns true whatever the host does with the replacement.
    FHost->ReplaceText(fragment, start, count, S);
    return true;
}

QTimer *TXQZSpellLink::CaretTimerObject() const
{
    return FCaretTimer;
}

void TXQZSpellLink::FillPopupMenu(QMenu *AParent, int AIndex, PXQZSpellMenuFill AFlags)
{
    if (!AParent)
        return;
    // Remove the entries of any earlier fill, whichever link made them.
    {
        const QList<QAction *> actions = AParent->actions();
        // Earlier entries are found by their type and removed back to front. AIndex moves back for
        // each one removed before it, so it keeps the same neighbour: in [A, S1, S2, B] with
        // AIndex 3, removing S2 and S1 gives AIndex 1, still before B.
        for (int i = int(actions.size()) - 1; i >= 0; --i) {
            if (auto *item = qobject_cast<TSpellMenuItem *>(actions[i])) {
                delete item;
                if (i < AIndex)
                    --AIndex;
            }
        }
    }
    AIndex = std::clamp(AIndex, 0, int(AParent->actions().size()));

    // Flags passed in replace the settings object's menu flags.
    const TXQZSpellMenuFill flags = AFlags ? *AFlags : FSpellObject->PopupMenu();
    const int first = AIndex;
    int added = 0;
    // The entry goes before the action at AAt, or at the end when AAt is past the last action; the
    // menu is its parent.
    auto insertEntry = [&](const QString &ACaption, bool AEnabled, bool ASeparator, int AAt) {
        auto *item = new TSpellMenuItem(AParent, this, ACaption);
        item->setEnabled(AEnabled);
        item->setSeparator(ASeparator);
        const QList<QAction *> actions = AParent->actions();
        AParent->insertAction(AAt < actions.size() ? actions[AAt] : nullptr, item);
    };

    if (flags.Contains(mfSuggestions) || flags.Contains(mfNoSuggestions)) {
        QStringList suggestions;
        // Suggestions are requested only when the caret is on an error; "No suggestions" appears
        // only when the list is empty and that flag is set.
        if (Suggest(suggestions)) {
            if (suggestions.isEmpty() && flags.Contains(mfNoSuggestions)) {
                insertEntry(QCoreApplication::translate("TXQZSpellLink", "No suggestions"), false,
                            false, AIndex++);
                ++added;
            }
            if (flags.Contains(mfSuggestions)) {
                for (const QString &s : std::as_const(suggestions)) {
                    insertEntry(s, true, false, AIndex++);
                    ++added;
                }
            }
        }
    }
    // With no entries added, no separators are added either.
    if (added == 0)
        return;
    // A separator goes before the block only when something precedes it, and after the block only
    // when something follows it. Inserting the first one shifts the block, hence ++AIndex.
    if (flags.Contains(mfSeparatorBefore) && first > 0 && first < AParent->actions().size()) {
        insertEntry(QString(), true, true, first);
        ++AIndex;
    }
    if (flags.Contains(mfSeparatorAfter) && AIndex > 0 && AIndex < AParent->actions().size())
        insertEntry(QString(), true, true, AIndex);
}

// ===========================================================================
// TXQZSpellObject

TXQZSpellObject::TXQZSpellObject(QObject *AOwner, TXQZSpellLink *ALink)
    : TXQZObject(AOwner), FLink(ALink)
{
}

TXQZSpellObject::~TXQZSpellObject() = default;

void TXQZSpellObject::Assign(const TXQZSpellObject *Source)
{
    // Assigning to itself does nothing; a null source raises. The three settings are copied, then
    // one Change refreshes the link.
    if (Source == this)
        return;
    if (!Source)
        throw Exception(QStringLiteral("Cannot assign a nil to a TXQZSpellObject"));
    FLiveSpell = Source->FLiveSpell;
    FPopupMenu = Source->FPopupMenu;
    FWordSeps = Source->FWordSeps;
    Change();
}

void TXQZSpellObject::Assign(const QObject *Source)
{
    if (const auto *settings = qobject_cast<const TXQZSpellObject *>(Source)) {
        Assign(settings);
        return;
    }
    // Any source that is not a TXQZSpellObject raises, naming its class, or "nil" for null.
    const QString name = Source ? QString::fromLatin1(Source->metaObject()->className())
                                : QStringLiteral("nil");
    throw Exception(QStringLiteral("Cannot assign a %1 to a TXQZSpellObject").arg(name));
}

void TXQZSpellObject::SetLiveSpell(bool Value)
{
    // An unchanged value returns early, so the link's cache is not discarded.
    if (Value == FLiveSpell)
        return;
    FLiveSpell = Value;
    Change();
}

void TXQZSpellObject::SetWordSeps(const QString &Value)
{
    if (Value == FWordSeps)
        return;
    FWordSeps = Value;
    Change();
}

void TXQZSpellObject::Change()
{
    // The link is refreshed before the base class's change notification.
    if (FLink)
        FLink->Changed(lcSettings);
    TXQZObject::Change();
}

bool TXQZSpellObject::MoveToFirstError()
{
    // These forwarders dereference FLink without a check, unlike Change.
    return FLink->MoveToNextError(true);
}

bool TXQZSpellObject::MoveToNextError()
{
    return FLink->MoveToNextError(false);
}

bool TXQZSpellObject::Suggest(QStringList &AResult)
{
    return FLink->Suggest(AResult);
}

void TXQZSpellObject::FillPopupMenu(QMenu *AParent, int AIndex)
{
    FLink->FillPopupMenu(AParent, AIndex, nullptr);
}

void TXQZSpellObject::FillPopupMenu(QMenu *AParent, int AIndex, TXQZSpellMenuFill AFlags)
{
    FLink->FillPopupMenu(AParent, AIndex, &AFlags);
}

bool TXQZSpellObject::IsOnError()
{
    return FLink->HasCaretError();
}

bool TXQZSpellObject::GetError(QString &S)
{
    return FLink->GetCaretError(S);
}

bool TXQZSpellObject::SetError(const QString &S)
{
    return FLink->SetCaretError(S);
}

// ===========================================================================
// TSpellMenuItem

TSpellMenuItem::TSpellMenuItem(QObject *AOwner, TXQZSpellLink *ALink, const QString &S)
    : QAction(S, AOwner), FLink(ALink), FS(S)
{
    // The caption is kept in FS, and a click replaces the caret error with it.
    connect(this, &QAction::triggered, this, [this] { Click(); });
}

TSpellMenuItem::~TSpellMenuItem() = default;

void TSpellMenuItem::Click()
{
    // Separators and the disabled "No suggestions" entry replace nothing; a
    // link that is gone has nothing to correct.
    if (isSeparator() || !isEnabled() || !FLink)
        return;
    FLink->SetCaretError(FS);
}
