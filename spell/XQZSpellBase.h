#pragma once
// The spelling core: the contract between a text host (an adapter around one
// text control), a spell checker, and the spell link that joins the two. The
// link scans a host's fragments into words, caches the misspelled ones per
// fragment, tracks the caret and the error under it, draws the errors through
// the checker, navigates from error to error and fills the suggestion menu.
//
// Positions exchanged with a host are absolute positions in the host's text,
// counted in UTF-16 code units in the host's own numbering. A fragment is the
// unit of word scanning (a line, or a whole single-line text); a tag names one
// display unit (row) of a fragment.

#include "framework/XQZRect.h"
#include "framework/XQZSet.h"
#include "spell/XQZObject.h"
#include "spell/XQZWordScanner.h"

#include <QAction>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QMenu;
class QPainter;
class QTimer;
class QWidget;

class TXQZSpellLink;
class TXQZSpellObject;
class TLinkData;

// ---------------------------------------------------------------------------
// Enumerations, sets and constants

// Why a link tells its host to refresh.
enum TXQZSpellChange
{
    lcSettings,   // settings, checker or dictionaries changed: lay out and repaint afresh
    lcCaretTimer  // the hidden error under the caret is now to be shown: repaint
};

// What a host asks its link to forget.
enum TXQZSpellInvalidate
{
    liErrors,         // all cached errors (the text changed)
    liAreas,          // only the computed pixel areas (the layout changed)
    liWordSeparators  // the word-separator set (rebuilt from the settings/checker)
};

// Which entries the suggestion menu receives.
enum TXQZSpellMenuFillItem
{
    mfSuggestions,
    mfNoSuggestions,
    mfSeparatorBefore,
    mfSeparatorAfter
};
using TXQZSpellMenuFill = TXQZSet<TXQZSpellMenuFillItem>;
// nullptr means: the settings object's own PopupMenu set applies.
using PXQZSpellMenuFill = const TXQZSpellMenuFill *;

// Kinds of dictionaries.
enum TXQZDictKind
{
    dkSpell = 0,  // a spelling dictionary
    dkHyph = 1    // a hyphenation dictionary
};
using TXQZDictKinds = TXQZSet<TXQZDictKind>;

// Event type of the query that a control owning a spell link answers.
constexpr int CM_XQZGETSPELLLINK = 45406; // 0xB15E

// Default PopupMenu of the settings object: all four entries (bit value 15).
constexpr TXQZSpellMenuFill DEF_POPUPMENU{mfSuggestions, mfNoSuggestions, mfSeparatorBefore,
                                          mfSeparatorAfter};

// ---------------------------------------------------------------------------
// Records, owned by the link's error cache

struct TSpellArea;
using PSpellArea = TSpellArea *;

struct TSpellArea
{
    PSpellArea Next;      // next area of the same error
    std::int32_t Tag;     // display unit the area belongs to
    std::int32_t X1;      // left pixel, relative to the unit's origin
    std::int32_t X2;      // right pixel; X1 <= X2
};

struct TSpellError;
using PSpellError = TSpellError *;

struct TSpellError
{
    PSpellError Next;          // next error of the same fragment, ascending Start; nullptr at the end
    std::int32_t FragmentId;   // fragment that holds the word
    std::int32_t Start;        // absolute position of the word's first code unit
    std::int32_t Count;        // length of the word; 0 only in the no-errors marker
    PSpellArea Areas;          // areas computed for this error, newest first
};

struct TXQZSpellLinkCaret
{
    std::int32_t FragmentId;   // fragment holding the caret; -1 when undetermined or none
    std::int32_t Caret;        // absolute caret position; -1 when undetermined
};
using PXQZSpellLinkCaret = TXQZSpellLinkCaret *;

// The cache's caret error while it is not yet determined.
inline PSpellError const PTR_NEED_INIT = reinterpret_cast<PSpellError>(std::uintptr_t(1));

// ---------------------------------------------------------------------------
// Iterators and sinks carrying errors and areas between the parties

// Receives the misspelled words of the fragment being scanned, ascending.
class TXQZErrorAdder
{
public:
    virtual ~TXQZErrorAdder();
    // AStart is an absolute position; ACount <= 0 is ignored by the cache.
    virtual void AddError(int AStart, int ACount) = 0;
};

// Yields the errors of one fragment, one per call, ascending.
class TXQZSpellErrors
{
public:
    virtual ~TXQZSpellErrors();
    // False when exhausted.
    virtual bool Next(int &AStart, int &ACount) = 0;
};

// Errors of one fragment that receive the areas the host lays out for them.
class TXQZAreaAdder : public TXQZSpellErrors
{
public:
    // Attaches an area to the error the last successful Next returned; the
    // two values may come in either order.
    virtual void AddArea(int X1, int X2) = 0;
};

// Yields the areas to mark, X1 <= X2.
class TXQZSpellAreas
{
public:
    virtual ~TXQZSpellAreas();
    virtual bool Next(int &X1, int &X2) = 0;
};

// ---------------------------------------------------------------------------
// The text host: an adapter around one text control

class TXQZSpellHost
{
public:
    TXQZSpellHost();
    virtual ~TXQZSpellHost();
    TXQZSpellHost(const TXQZSpellHost &) = delete;
    TXQZSpellHost &operator=(const TXQZSpellHost &) = delete;

    // The link that serves this host (set by the link's constructor, which
    // takes ownership of the host).
    TXQZSpellLink *Link() const { return FLink; }

    // lcSettings: lay out and repaint with spelling evaluated afresh;
    // lcCaretTimer: repaint (the error under the caret becomes visible).
    virtual void Changed(TXQZSpellChange AChange) = 0;
    // APrev nullptr: the first fragment; otherwise the fragment after the one
    // whose id APrev points to. False when there is none. APrev may point at
    // AFragmentId itself, so it must be read before AFragmentId is written.
    virtual bool GetFragment(const int *APrev, int &AFragmentId) = 0;
    // The fragment holding the caret (-1 when none) and the absolute caret position.
    virtual void GetCaret(int &AFragmentId, int &ACaret) = 0;
    // The fragment's characters (no terminating NUL needed; valid while the
    // text is unchanged), their number and the absolute position of the first.
    virtual void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) = 0;
    // Replaces ACount characters at absolute AStart by S, as a user edit.
    virtual void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) = 0;
    // Calls AErrors->Next until it returns false and AErrors->AddArea for the
    // visible extent of each error that shows in display unit ATag.
    virtual void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) = 0;
    // Selects ACount characters at absolute AStart and moves the caret there.
    virtual void SelectError(int AFragmentId, int AStart, int ACount) = 0;

protected:
    TXQZSpellLink *FLink = nullptr;

private:
    friend class TXQZSpellLink;
};

// ---------------------------------------------------------------------------
// The spell checker side

class TXQZSpellBase : public QObject
{
    Q_OBJECT

public:
    explicit TXQZSpellBase(QObject *AOwner = nullptr);
    // Detaches every link (each then refreshes its host) before the list goes.
    ~TXQZSpellBase() override;

    // True when the checker can spell at all; a link is active only then.
    virtual bool LinksActive() = 0;
    // The default separator characters of the checker.
    virtual QString GetWordSeparators() = 0;
    // True when the NUL-terminated word is correct.
    virtual bool DoSpell(const QChar *AWord) = 0;
    // Draws the error mark for every area AAreas yields, shifted right by X,
    // at vertical position Y, clipped to R when R is not nullptr.
    virtual void DoDraw(QPainter *DC, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas) = 0;
    // Appends the suggestions for the NUL-terminated word, in offering order.
    virtual void DoSuggest(const QChar *AWord, QStringList &AResult) = 0;

    // The attached links, in the order they attached.
    const QList<TXQZSpellLink *> &Links() const { return FLinks; }

protected:
    // Tells every attached link that spelling or drawing changed.
    void Changed();

    QList<TXQZSpellLink *> FLinks;

private:
    friend class TXQZSpellLink;
};

// ---------------------------------------------------------------------------
// The query a control owning a spell link answers: sent synchronously with
// QCoreApplication::sendEvent; the control stores its link with SetLink.

class TXQZGetSpellLinkEvent : public QEvent
{
public:
    TXQZGetSpellLinkEvent();
    ~TXQZGetSpellLinkEvent() override;

    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(CM_XQZGETSPELLLINK);

    TXQZSpellLink *Link() const { return FLink; }
    // The answer: the control's link (accepts the event).
    void SetLink(TXQZSpellLink *ALink);

private:
    TXQZSpellLink *FLink = nullptr;
};

// The areas of one display unit to be drawn, without the hidden caret error.
class TSpellAreasImpl final : public TXQZSpellAreas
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
// The per-control spell link

class TXQZSpellLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int CARET_TIMER_INTERVAL = 1000; // ms

    // Takes ownership of AHost; AOwner (the control) becomes the owner of the
    // settings object. Created without checker, inactive.
    TXQZSpellLink(QObject *AOwner, TXQZSpellHost *AHost);
    ~TXQZSpellLink() override;

    // The link of control C (asked with CM_XQZGETSPELLLINK), or nullptr when C
    // answers none, or when ASpellChecker is given and differs from the link's.
    static TXQZSpellLink *GetFrom(QWidget *C, TXQZSpellBase *ASpellChecker = nullptr);

    TXQZSpellHost *Host() const { return FHost; }
    TXQZSpellObject *SpellObject() const { return FSpellObject; }
    // The same settings object as SpellObject().
    TXQZSpellObject *Settings() const { return FSpellObject; }
    bool Active() const { return FActive; }
    bool LiveSpell() const { return FLiveSpell; }

    TXQZSpellBase *SpellChecker() const { return FSpellChecker; }
    void SetSpellChecker(TXQZSpellBase *Value);

    // Recomputes the state for lcSettings and refreshes the host when the link
    // is or was active.
    virtual void Changed(TXQZSpellChange AChange);

    void Invalidate(TXQZSpellInvalidate AKind);
    // The host calls this whenever it brings its caret up to date; AHide is
    // true when the text changed since its previous call. ARedraw receives
    // whether the host must repaint.
    void InvalidateCaret(bool AHide, bool &ARedraw);
    // Draws the errors of one display unit through the checker.
    void DrawErrors(QPainter *DC, int AFragmentId, int ATag, int X, int Y, const TRect *R);

    // Selects the next error after the caret (or the first error of the text).
    bool MoveToNextError(bool AFromStart);
    // Appends the suggestions for the error under the caret; false when none.
    bool Suggest(QStringList &AResult);
    // Fills AParent at AIndex with the suggestion entries (AFlags nullptr:
    // the settings object's PopupMenu set).
    void FillPopupMenu(QMenu *AParent, int AIndex, PXQZSpellMenuFill AFlags);

    bool HasCaretError();
    bool GetCaretError(int &AFragmentId, int &AStart, int &ACount);
    bool GetCaretError(QString &S);
    bool SetCaretError(const QString &S);

    // Connects the scan notifier, called with the link as sender on every
    // caret re-evaluation; false (and nothing changes) when one is connected.
    bool SetScanNotifier(TNotifyEvent AProc);
    void ResetScanNotifier();

    // State inspection.
    bool CaretHidden() const { return FCaretHide; }
    // True while the caret timer runs (the hidden error waits to be shown).
    bool CaretTimerActive() const;
    // The caret timer (nullptr until first needed).
    QTimer *CaretTimerObject() const;
    // The error cache (for diagnostics and tests).
    TLinkData *Data() const { return FData; }
    // The word scanner built from the separators in force.
    const TXQZWordScanner &Scanner() const { return FScanner; }

    // True when code unit C separates words.
    bool IsSeparator(char16_t C) const { return FScanner.IsSeparator(C); }

    // Scans ALength code units at AText and reports each misspelled word.
    void Spell(const QChar *AText, int ALength, int APosOffset, TXQZErrorAdder *AResult);

protected:
    virtual void ScanNotify();
    virtual QString GetWordSeparators();
    void CaretTimer();
    PXQZSpellLinkCaret GetCaret();
    void SuggestWord(const QChar *AWord, int ALength, QStringList &AResult);
    void UpdateActive();
    void UpdateCaretTimer();
    void UpdateWordSeparators();
    bool SpellWord(const QChar *AWord, int ALength);

private:
    TLinkData *FData = nullptr;
    TXQZSpellHost *FHost = nullptr;
    TXQZSpellObject *FSpellObject = nullptr;
    TXQZSpellBase *FSpellChecker = nullptr;
    bool FDestroying = false;
    bool FActive = false;
    bool FLiveSpell = false;
    TXQZWordScanner FScanner;
    TSpellAreasImpl FAreas;      // reused by DrawErrors from paint to paint
    bool FAreasBusy = false;
    QTimer *FCaretTimer = nullptr;
    bool FInCaretTimer = false;
    bool FCaretHide = false;
    TXQZSpellLinkCaret FCaret{-1, -1};
    TNotifyEvent FScanNotify;

    friend class TLinkData;
};

// ---------------------------------------------------------------------------
// Spelling settings of one control, and its spelling commands

class TXQZSpellObject : public TXQZObject
{
    Q_OBJECT
    Q_PROPERTY(bool LiveSpell READ LiveSpell WRITE SetLiveSpell)
    Q_PROPERTY(QString WordSeparators READ WordSeparators WRITE SetWordSeps)

public:
    TXQZSpellObject(QObject *AOwner, TXQZSpellLink *ALink);
    ~TXQZSpellObject() override;

    TXQZSpellLink *Link() const { return FLink; }

    // Copies LiveSpell, PopupMenu and WordSeparators from another settings
    // object and reports one change. Assigning from itself does nothing.
    void Assign(const TXQZSpellObject *Source);
    // Any other source cannot be assigned: raises an Exception.
    void Assign(const QObject *Source);

    bool LiveSpell() const { return FLiveSpell; }
    void SetLiveSpell(bool Value);
    TXQZSpellMenuFill PopupMenu() const { return FPopupMenu; }
    // Stored directly: does not report a change.
    void SetPopupMenu(TXQZSpellMenuFill Value) { FPopupMenu = Value; }
    // PopupMenu is kept with the form only when it differs from the default.
    bool IsPopupMenuStored() const { return FPopupMenu != DEF_POPUPMENU; }
    QString WordSeparators() const { return FWordSeps; }
    void SetWordSeps(const QString &Value);

    // Re-evaluates the link (lcSettings), then reports OnChange.
    void Change() override;

    bool MoveToFirstError();
    bool MoveToNextError();
    bool Suggest(QStringList &AResult);
    void FillPopupMenu(QMenu *AParent, int AIndex);
    void FillPopupMenu(QMenu *AParent, int AIndex, TXQZSpellMenuFill AFlags);
    bool IsOnError();
    bool GetError(QString &S);
    bool SetError(const QString &S);

private:
    TXQZSpellLink *FLink = nullptr;
    bool FLiveSpell = true;
    QString FWordSeps;
    TXQZSpellMenuFill FPopupMenu = DEF_POPUPMENU;
};

// A suggestion-menu entry: choosing it replaces the word under the caret of
// its link. Separators of the suggestion block are entries too (without
// text, which a style would show as a section title), so the next fill
// removes them with the rest.
class TSpellMenuItem : public QAction
{
    Q_OBJECT

public:
    TSpellMenuItem(QObject *AOwner, TXQZSpellLink *ALink, const QString &S);
    ~TSpellMenuItem() override;

    TXQZSpellLink *Link() const { return FLink; }
    const QString &Replacement() const { return FS; }

    // Replaces the error under the caret by this entry's text.
    virtual void Click();

private:
    QPointer<TXQZSpellLink> FLink;
    QString FS;
};

// ---------------------------------------------------------------------------
// The link's fragment error cache and its adapters. Used by the link only;
// declared here so that diagnostics and tests can look inside.

class TLinkData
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
    // Copies ALength code units into the word buffer, appends a NUL and
    // returns the buffer.
    const QChar *BufferWord(const QChar *C, int ALength);

    // Diagnostics.
    int SlotCount() const { return int(FFragments.size()); }
    int NextFrag() const { return FNextFrag; }
    PSpellError Slot(int AIndex) const { return FFragments[std::size_t(AIndex)]; }
    PSpellError CaretErrorField() const { return FCaretError; }
    int FreeErrorCount() const;
    int FreeAreaCount() const;
    // Heads of the free lists, chained through Next (read-only walks).
    const TSpellError *FreeErrors() const { return FFreeErrors; }
    const TSpellArea *FreeAreas() const { return FFreeAreas; }

private:
    friend class TErrorAdderImpl;
    friend class TSpellErrorsImpl;

    void AddFrag(PSpellError AErrors);
    PSpellError FindFrag(int AFragmentId) const;
    PSpellError AllocError();
    PSpellArea AllocArea();
    void ReleaseErrors(PSpellError &AErrors);
    void ReleaseAreas(PSpellError AErrors);
    void FreeUnused();

    TXQZSpellLink *FLink;
    PSpellError FFreeErrors = nullptr;
    PSpellArea FFreeAreas = nullptr;
    std::vector<PSpellError> FFragments;
    int FNextFrag = 0;
    PSpellError FCaretError = PTR_NEED_INIT;
    std::vector<QChar> FWord;
};

// Builds a fragment's error list while it is scanned.
class TErrorAdderImpl final : public TXQZErrorAdder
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
class TSpellErrorsImpl final : public TXQZAreaAdder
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
