/*
 * Caches one spelling-error list per text fragment in a ring of at most MAX_SIZE slots, and scans
 * a fragment through the link's Spell call only when its list is missing or can no longer be
 * trusted. Error and area records are never deleted while the cache lives; they are recycled
 * through two free lists. TErrorAdderImpl builds a list during a scan, TSpellErrorsImpl lets the
 * host's layout hang areas on the errors, and TSpellAreasImpl collects the areas of one tag for
 * drawing. FCaretError is worked out lazily and reset whenever a list it might point into is
 * released or renumbered.
 */
#include "spell/XQZLinkData_p.h"

#include "spell/XQZSpellLink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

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
    for (TFragSlot &slot : FFragments)
        ReleaseErrors(slot.List);
    // Returns every record to the pool first, so that this one pass deletes them all.
    FreeUnused();
}

PSpellError TLinkData::AllocError()
{
    PSpellError e = FFreeErrors;
    if (e)
        FFreeErrors = e->Next;
    else
        e = new TSpellError;
    // A recycled record still holds its old links; both are cleared so it never drags a freed
    // chain along.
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

// Each error's whole area chain goes onto the free list in one splice, after a walk to its tail.
// All areas go, whatever their tag.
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

// Takes the list by reference and nulls it, so a slot or adder never keeps a pointer into the free
// list.
void TLinkData::ReleaseErrors(PSpellError &AErrors)
{
    if (!AErrors)
        return;
    ReleaseAreas(AErrors);
    PSpellError last = AErrors;
    for (;;) {
        // The caret error is about to be recycled, so it is made undetermined rather than left
        // dangling.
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

// Checking only the head is enough because every record in a list carries the same FragmentId: the
// adder sets one id, and InvalidateFragments renumbers all of them together.
int TLinkData::FindFrag(int AFragmentId) const
{
    for (std::size_t i = 0; i < FFragments.size(); ++i) {
        const PSpellError list = FFragments[i].List;
        if (list && list->FragmentId == AFragmentId)
            return int(i);
    }
    return -1;
}

// Ring insertion. Starting from an empty cache, the first call grows the vector to 4 slots and
// stores into slot 0, leaving FNextFrag at 1. Growth then goes 8, 16, 32, 64, 100. Once all 100
// slots are full, i wraps to 0 and the oldest list is evicted.
void TLinkData::AddFrag(PSpellError AErrors, int APosOffset, int ALength)
{
    std::size_t i = std::size_t(FNextFrag);
    const std::size_t n = FFragments.size();
    if (i == n) {
        if (n == std::size_t(MAX_SIZE))
            i = 0; // the ring wraps: the oldest stored list goes
        else
            FFragments.resize(n == 0 ? 4 : std::min<std::size_t>(2 * n, MAX_SIZE));
    }
    if (FFragments[i].List) {
        // A slot an edit emptied is taken before a list is given up; the
        // ring goes on from where it was.
        for (std::size_t j = 0; j < FFragments.size(); ++j)
            if (!FFragments[j].List) {
                FFragments[j] = TFragSlot{AErrors, APosOffset, ALength, false};
                return;
            }
    }
    // When the chosen slot is empty, this does nothing; otherwise it evicts the list held there.
    ReleaseErrors(FFragments[i].List);
    FFragments[i] = TFragSlot{AErrors, APosOffset, ALength, false};
    FNextFrag = int(i + 1);
}

// Only the length is compared, so a fragment that keeps its length is taken to be the same text.
// Example: a fragment scanned at PosOffset 120 that the host now puts at 150 gives delta 30, and
// an error at 125 moves to 155.
bool TLinkData::Relocate(TFragSlot &ASlot)
{
    int posOffset = 0;
    int length = 0;
    FLink->FHost->GetFragmentSpan(ASlot.List->FragmentId, posOffset, length);
    if (length != ASlot.Length) {
        // The host changed the fragment without saying so: scanned afresh.
        ReleaseErrors(ASlot.List);
        ASlot.Moved = false;
        return false;
    }
    const int delta = posOffset - ASlot.PosOffset;
    if (delta != 0)
        for (PSpellError e = ASlot.List; e; e = e->Next)
            if (e->Count > 0)
                e->Start += delta;
    ASlot.PosOffset = posOffset;
    ASlot.Moved = false;
    return true;
}

PSpellError TLinkData::GetErrors(int AFragmentId)
{
    const int found = FindFrag(AFragmentId);
    if (found >= 0) {
        TFragSlot &slot = FFragments[std::size_t(found)];
        // When Relocate fails, the slot is left empty and control falls through to a fresh scan. A
        // stored placeholder with Count 0 means the fragment is cached and has no errors.
        if (!slot.Moved || Relocate(slot))
            return slot.List->Count == 0 ? nullptr : slot.List;
    }

    const QChar *text = nullptr;
    int length = 0;
    int posOffset = 0;
    FLink->FHost->GetText(AFragmentId, text, length, posOffset);

    TErrorAdderImpl adder;
    adder.Reset(this, AFragmentId);
    PSpellError stored = nullptr;
    try {
        // On any exception the slots are unchanged, and the partial records go back to the pool
        // before the exception is rethrown.
        FLink->Spell(text, length, posOffset, &adder);
        stored = adder.Errors();
        // A clean fragment still gets a one-record list with Count 0, so the next call finds it
        // cached instead of scanning again.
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
    AddFrag(stored, posOffset, length);
    // This is nullptr for a clean fragment, because the adder itself never received the
    // placeholder.
    return adder.Errors();
}

const QChar *TLinkData::GetErrorText(PSpellError AError)
{
    const QChar *text = nullptr;
    int length = 0;
    int posOffset = 0;
    FLink->FHost->GetText(AError->FragmentId, text, length, posOffset);
    // Start is an absolute position, so subtracting the fragment's offset indexes its text.
    // Example: posOffset 100 and Start 107 give text + 7.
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
    // The old areas are dropped first, so a repeated layout never piles up duplicates.
    ReleaseAreas(AErrors);
    TSpellErrorsImpl errors;
    errors.Reset(this, AErrors, ATag);
    FLink->FHost->GetLayout(AErrors->FragmentId, ATag, &errors);
}

PSpellError TLinkData::GetCaretError()
{
    if (!FLink->FActive)
        return nullptr;
    // PTR_NEED_INIT marks the value as undetermined. Once looked up, even a nullptr result is kept
    // until the next reset.
    if (FCaretError == PTR_NEED_INIT) {
        const PXQZSpellLinkCaret caret = FLink->GetCaret();
        const int fragment = caret->FragmentId;
        const int position = caret->Caret;
        if (fragment == -1)
            FCaretError = nullptr;
        else
            FCaretError = FindErrorAt(GetErrors(fragment), fragment, position);
    }
    // The Count 0 placeholder sits at Start 0, so FindErrorAt matches it for a caret at 0; it must
    // not be reported as an error.
    if (FCaretError && FCaretError->Count == 0)
        return nullptr;
    return FCaretError;
}

PSpellError TLinkData::ResetCaretError()
{
    const PSpellError previous = FCaretError;
    FCaretError = PTR_NEED_INIT;
    return previous;
}

void TLinkData::Invalidate(TXQZSpellInvalidate AKind)
{
    switch (AKind) {
    case liErrors:
        for (TFragSlot &slot : FFragments) {
            ReleaseErrors(slot.List);
            slot.Moved = false;
        }
        // The slot vector keeps its size; the ring simply starts again at slot 0.
        FNextFrag = 0;
        // Whatever was determined about the caret referred to the lists that
        // are gone.
        ResetCaretError();
        break;
    case liAreas:
        for (TFragSlot &slot : FFragments)
            ReleaseAreas(slot.List);
        break;
    case liWordSeparators:
        break;
    }
}

void TLinkData::InvalidateFragments(int AFirst, int ARemoved, int AAdded)
{
    // The arithmetic is done in 64 bits, so that AFirst + ARemoved and id + delta cannot overflow.
    // Example: with AFirst 5, ARemoved 2 and AAdded 3, ids below 5 stay, lists for 5 and 6 are
    // released, and 7 becomes 8 and is marked Moved.
    const std::int64_t end = std::int64_t(AFirst) + ARemoved;
    const std::int64_t delta = std::int64_t(AAdded) - ARemoved;
    for (TFragSlot &slot : FFragments) {
        if (!slot.List)
            continue;
        const std::int64_t id = slot.List->FragmentId;
        if (id < AFirst)
            continue;
        const std::int64_t moved = id + delta;
        if (id < end || moved < 0 || moved > std::numeric_limits<std::int32_t>::max()) {
            ReleaseErrors(slot.List);
            slot.Moved = false;
            continue;
        }
        for (PSpellError e = slot.List; e; e = e->Next)
            e->FragmentId = std::int32_t(moved);
        slot.Moved = true;
    }
    // The caret's error is looked for again in the lists as they are now.
    ResetCaretError();
}

const QChar *TLinkData::BufferWord(const QChar *C, int ALength)
{
    // A negative length yields an empty string. The buffer only ever grows, and the returned
    // pointer stays valid until a later call has to grow it.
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
    // FSlot always points at the link where the next record goes, so appending keeps the scan
    // order and costs constant time.
    FSlot = &FErrors;
}

void TErrorAdderImpl::AddError(int AStart, int ACount)
{
    // Empty or negative errors are dropped. This is why every real record has Count > 0 and Count
    // 0 can mark the placeholder.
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
    if (FErrors)
        FData->ReleaseErrors(FErrors);
    FSlot = &FErrors;
}

void TSpellErrorsImpl::Reset(TLinkData *AData, PSpellError AErrors, int ATag)
{
    FData = AData;
    FTag = ATag;
    FNext = AErrors;
    // FCurrent stays null until the first Next, so AddArea calls made before it are ignored.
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
    // The walk stops at the end of the list or at the first record that belongs to another
    // fragment.
    FNext = (next && next->FragmentId == FCurrent->FragmentId) ? next : nullptr;
    return true;
}

void TSpellErrorsImpl::AddArea(int X1, int X2)
{
    if (!FCurrent)
        return;
    if (X1 > X2)
        std::swap(X1, X2);
    PSpellArea a = FData->AllocArea();
    a->Tag = FTag;
    a->X1 = X1;
    a->X2 = X2;
    a->Next = FCurrent->Areas;
    // The area is pushed at the front, so a record's areas come out in the reverse order of
    // adding.
    FCurrent->Areas = a;
}

// Stores pointers to the areas, not copies. These stay valid only until the areas are released.
// FAreas never shrinks; FCount marks how many entries are in use.
void TSpellAreasImpl::Reset(PSpellError AErrors, int ATag, PSpellError ACaret)
{
    FCount = 0;
    FNext = 0;
    for (PSpellError e = AErrors; e; e = e->Next) {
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
