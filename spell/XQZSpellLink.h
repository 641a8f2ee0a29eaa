#pragma once
// The per-control spell link: joins a text host to a spell checker. It scans
// the host's fragments into words, caches the misspelled ones per fragment,
// tracks the caret and the error under it, draws the errors through the
// checker, navigates from error to error and fills the suggestion menu.

#include "framework/XQZExport.h"
#include "framework/XQZObject.h"
#include "framework/XQZRect.h"
#include "spell/XQZSpellCheckerBase.h"
#include "spell/XQZSpellHost.h"
#include "spell/XQZSpellTypes.h"
#include "spell/XQZWordScanner.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QPainter;
class QTimer;

class TLinkData;
class TSpellAreasImpl;
class TXQZSpellObject;

// ---------------------------------------------------------------------------
// The query a control owning a spell link answers: sent synchronously with
// QCoreApplication::sendEvent; the control stores its link with SetLink.

class XQZ_EXPORT TXQZGetSpellLinkEvent : public QEvent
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

// ---------------------------------------------------------------------------
// The per-control spell link

class XQZ_EXPORT TXQZSpellLink : public QObject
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
    static TXQZSpellLink *GetFrom(QObject *C, TXQZSpellBase *ASpellChecker = nullptr);

    TXQZSpellHost *Host() const { return FHost.get(); }
    TXQZSpellObject *SpellObject() const { return FSpellObject.get(); }
    // The same settings object as SpellObject().
    TXQZSpellObject *Settings() const { return FSpellObject.get(); }
    bool Active() const { return FActive; }
    bool LiveSpell() const { return FLiveSpell; }

    TXQZSpellBase *SpellChecker() const { return FSpellChecker; }
    void SetSpellChecker(TXQZSpellBase *Value);

    // Recomputes the state for lcSettings and refreshes the host when the link
    // is or was active.
    virtual void Changed(TXQZSpellChange AChange);

    void Invalidate(TXQZSpellInvalidate AKind);
    // The finer form of Invalidate(liErrors) for an edit that knows which
    // fragments it touched: fragments [AFirst, AFirst + ARemoved) were
    // replaced by AAdded new ones (not spelled yet). Their errors are
    // forgotten; every later fragment keeps its errors under its new number
    // (shifted by AAdded - ARemoved) and its positions are taken again from
    // the host (GetFragmentSpan) before they are used; earlier fragments
    // are untouched. The caret and its error are determined afresh.
    // Negative arguments are a failed assertion.
    void InvalidateFragments(int AFirst, int ARemoved, int AAdded);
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
    TLinkData *Data() const { return FData.get(); }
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
    std::unique_ptr<TLinkData> FData;
    std::unique_ptr<TXQZSpellHost> FHost;
    std::unique_ptr<TXQZSpellObject> FSpellObject;
    TXQZSpellBase *FSpellChecker = nullptr;
    bool FDestroying = false;
    bool FActive = false;
    bool FLiveSpell = false;
    TXQZWordScanner FScanner;
    std::unique_ptr<TSpellAreasImpl> FAreas; // reused by DrawErrors from paint to paint
    bool FAreasBusy = false;
    QTimer *FCaretTimer = nullptr;
    bool FInCaretTimer = false;
    bool FCaretHide = false;
    TXQZSpellLinkCaret FCaret{-1, -1};
    TNotifyEvent FScanNotify;

    friend class TLinkData;
};
