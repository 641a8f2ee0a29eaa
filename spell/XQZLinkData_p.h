#pragma once
// The link's fragment error cache and its adapters. Private to the spell
// link; diagnostics and tests include it to look inside.

#include "framework/XQZExport.h"
#include "spell/XQZSpellHost.h"
#include "spell/XQZSpellTypes.h"

#include <QChar>
#include <vector>

class TXQZSpellLink;


// The areas of one display unit to be drawn, without the hidden caret error.
class XQZ_EXPORT TSpellAreasImpl final : public TXQZSpellAreas
{
public:
    void Reset(PSpellError AErrors, int ATag, PSpellError ACaret);
    bool Next(int &X1, int &X2) override;
    int Count() const { return FCount; }

private:
    std::vector<PSpellArea> FAreas;
    int FCount = 0;
    int FNext = 0;
};

// ---------------------------------------------------------------------------
// The link's fragment error cache and its adapters. Used by the link only;
// declared here so that diagnostics and tests can look inside.

class XQZ_EXPORT TLinkData
{
public:
    static constexpr int MAX_SIZE = 100;

    explicit TLinkData(TXQZSpellLink *ALink);
    ~TLinkData();
    TLinkData(const TLinkData &) = delete;
    TLinkData &operator=(const TLinkData &) = delete;

    // The fragment's error list, scanning it when not cached; nullptr when
    // the fragment has no errors.
    PSpellError GetErrors(int AFragmentId);
    // Pointer to the error's first code unit inside the host's fragment text.
    const QChar *GetErrorText(PSpellError AError);
    // First error of the list with that fragment and Start <= ACaret <= Start + Count.
    static PSpellError FindErrorAt(PSpellError AErrors, int AFragmentId, int ACaret);
    // First error of the list with that fragment and Start > ACaret.
    static PSpellError FindErrorAfter(PSpellError AErrors, int AFragmentId, int ACaret);
    // Recomputes the areas of the list for display unit ATag.
    void GetAreas(PSpellError AErrors, int ATag);
    // The error under the caret, determined on demand; nullptr when none.
    PSpellError GetCaretError();
    // Makes the caret error undetermined and returns its previous value.
    PSpellError ResetCaretError();
    void Invalidate(TXQZSpellInvalidate AKind);
    // An edit replaced fragments [AFirst, AFirst + ARemoved) by AAdded new
    // ones: their lists go, the lists of later fragments are renumbered by
    // AAdded - ARemoved and their positions are taken again from the host
    // when they are next used; earlier fragments stay as they are.
    void InvalidateFragments(int AFirst, int ARemoved, int AAdded);
    // Copies ALength code units into the word buffer, appends a NUL and
    // returns the buffer.
    const QChar *BufferWord(const QChar *C, int ALength);

    // Diagnostics.
    int SlotCount() const { return int(FFragments.size()); }
    int NextFrag() const { return FNextFrag; }
    PSpellError Slot(int AIndex) const { return FFragments[std::size_t(AIndex)].List; }
    // True while the list in the slot waits for its positions to be taken
    // again (it was kept across an edit before its fragment).
    bool SlotMoved(int AIndex) const { return FFragments[std::size_t(AIndex)].Moved; }
    PSpellError CaretErrorField() const { return FCaretError; }
    int FreeErrorCount() const;
    int FreeAreaCount() const;
    // Heads of the free lists, chained through Next (read-only walks).
    const TSpellError *FreeErrors() const { return FFreeErrors; }
    const TSpellArea *FreeAreas() const { return FFreeAreas; }

private:
    friend class TErrorAdderImpl;
    friend class TSpellErrorsImpl;

    // One cached list with where its fragment lay when it was scanned.
    struct TFragSlot
    {
        PSpellError List = nullptr;
        int PosOffset = 0;   // absolute position of the fragment's first character
        int Length = 0;      // the fragment's length
        bool Moved = false;  // an edit before the fragment may have moved it
    };

    void AddFrag(PSpellError AErrors, int APosOffset, int ALength);
    // Index of the slot holding the fragment's list; -1 when not cached.
    int FindFrag(int AFragmentId) const;
    // Takes the moved fragment's place from the host again and shifts the
    // list's positions; false (and the list released) when the fragment is
    // no longer the text that was scanned.
    bool Relocate(TFragSlot &ASlot);
    PSpellError AllocError();
    PSpellArea AllocArea();
    void ReleaseErrors(PSpellError &AErrors);
    void ReleaseAreas(PSpellError AErrors);
    void FreeUnused();

    TXQZSpellLink *FLink;
    PSpellError FFreeErrors = nullptr;
    PSpellArea FFreeAreas = nullptr;
    std::vector<TFragSlot> FFragments;
    int FNextFrag = 0;
    PSpellError FCaretError = PTR_NEED_INIT;
    std::vector<QChar> FWord;
};

// Builds a fragment's error list while it is scanned.
class XQZ_EXPORT TErrorAdderImpl final : public TXQZErrorAdder
{
public:
    void Reset(TLinkData *AData, int AFragmentId);
    void AddError(int AStart, int ACount) override;
    PSpellError Errors() const { return FErrors; }
    // Hands the records built so far back to the cache (after a failed scan).
    void Discard();

private:
    TLinkData *FData = nullptr;
    int FFragmentId = -1;
    PSpellError FErrors = nullptr;
    PSpellError *FSlot = &FErrors;
};

// Walks a fragment's errors for the host's layout and hangs areas on them.
class XQZ_EXPORT TSpellErrorsImpl final : public TXQZAreaAdder
{
public:
    void Reset(TLinkData *AData, PSpellError AErrors, int ATag);
    bool Next(int &AStart, int &ACount) override;
    void AddArea(int X1, int X2) override;

private:
    TLinkData *FData = nullptr;
    int FTag = 0;
    PSpellError FNext = nullptr;
    PSpellError FCurrent = nullptr;
};
