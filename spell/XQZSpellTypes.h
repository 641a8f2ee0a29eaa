#pragma once
// Enumerations, sets, constants and records shared by the spelling parties:
// text hosts, spell links, spell checkers and the dictionary model.
//
// Positions exchanged with a host are absolute positions in the host's text,
// counted in UTF-16 code units in the host's own numbering. A fragment is the
// unit of word scanning (a line, or a whole single-line text); a tag names one
// display unit (row) of a fragment.

#include "framework/XQZExport.h"
#include "framework/XQZSet.h"

#include <cstdint>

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
    liErrors,         // all cached errors (the text changed; an edit that knows
                      // which fragments it touched uses InvalidateFragments)
    liAreas,          // only the computed pixel areas (the layout changed)
    liWordSeparators  // the word-separator set (rebuilt from the settings/checker)
};

// Which entries the suggestion menu receives.
enum TXQZSpellMenuFillItem
{
    mfSuggestions,
    mfNoSuggestions,
    mfSeparatorBefore,
    mfSeparatorAfter,
    mfAddToDictionary, // "Add to dictionary": the word joins the personal word list
    mfIgnoreAll        // "Ignore all": the word is correct until the checker goes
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

// Default PopupMenu of the settings object: the suggestion block with its
// separators (bit value 15); the word-teaching entries are for a program to
// switch on.
constexpr TXQZSpellMenuFill DEF_POPUPMENU{mfSuggestions, mfNoSuggestions, mfSeparatorBefore,
                                          mfSeparatorAfter};
// The suggestion block with the word-teaching entries.
constexpr TXQZSpellMenuFill FULL_POPUPMENU{mfSuggestions, mfNoSuggestions, mfSeparatorBefore,
                                           mfSeparatorAfter, mfAddToDictionary, mfIgnoreAll};

// ---------------------------------------------------------------------------
// Records, owned by the link's error cache

struct TSpellArea;
using PSpellArea = TSpellArea *;

struct XQZ_EXPORT TSpellArea
{
    PSpellArea Next;      // next area of the same error
    std::int32_t Tag;     // display unit the area belongs to
    std::int32_t X1;      // left pixel, relative to the unit's origin
    std::int32_t X2;      // right pixel; X1 <= X2
};

struct TSpellError;
using PSpellError = TSpellError *;

struct XQZ_EXPORT TSpellError
{
    PSpellError Next;          // next error of the same fragment, ascending Start; nullptr at the end
    std::int32_t FragmentId;   // fragment that holds the word
    std::int32_t Start;        // absolute position of the word's first code unit
    std::int32_t Count;        // length of the word; 0 only in the no-errors marker
    PSpellArea Areas;          // areas computed for this error, newest first
};

struct XQZ_EXPORT TXQZSpellLinkCaret
{
    std::int32_t FragmentId;   // fragment holding the caret; -1 when undetermined or none
    std::int32_t Caret;        // absolute caret position; -1 when undetermined
};
using PXQZSpellLinkCaret = TXQZSpellLinkCaret *;

// The cache's caret error while it is not yet determined.
inline PSpellError const PTR_NEED_INIT = reinterpret_cast<PSpellError>(std::uintptr_t(1));
