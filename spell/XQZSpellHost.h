#pragma once
// The contracts between a text host, its spell link and the checker: the
// iterators and sinks that carry errors and areas, and the host itself.

#include "framework/XQZExport.h"
#include "spell/XQZSpellTypes.h"

#include <QChar>
#include <QString>

class TXQZSpellLink;

// ---------------------------------------------------------------------------
// Iterators and sinks carrying errors and areas between the parties

// Receives the misspelled words of the fragment being scanned, ascending.
class XQZ_EXPORT TXQZErrorAdder
{
public:
    virtual ~TXQZErrorAdder();
    // AStart is an absolute position; ACount <= 0 is ignored by the cache.
    virtual void AddError(int AStart, int ACount) = 0;
};

// Yields the errors of one fragment, one per call, ascending.
class XQZ_EXPORT TXQZSpellErrors
{
public:
    virtual ~TXQZSpellErrors();
    // False when exhausted.
    virtual bool Next(int &AStart, int &ACount) = 0;
};

// Errors of one fragment that receive the areas the host lays out for them.
class XQZ_EXPORT TXQZAreaAdder : public TXQZSpellErrors
{
public:
    // Attaches an area to the error the last successful Next returned; the
    // two values may come in either order.
    virtual void AddArea(int X1, int X2) = 0;
};

// Yields the areas to mark, X1 <= X2.
class XQZ_EXPORT TXQZSpellAreas
{
public:
    virtual ~TXQZSpellAreas();
    virtual bool Next(int &X1, int &X2) = 0;
};

// ---------------------------------------------------------------------------
// The text host: an adapter around one text control

class XQZ_EXPORT TXQZSpellHost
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
    // Where the fragment lies now: the absolute position of its first
    // character and its length, as GetText would report them. The link asks
    // it for a fragment whose cached errors it kept across an edit before
    // it; a host that knows its line starts answers without building the
    // text (the default asks GetText).
    virtual void GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength);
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
