#pragma once
// The engine's process-wide hooks: the one place where layers above the
// engine plug in what the engine must reach but cannot link against.
//
//  - The standard-edit adapter (controls) registers how a plain edit widget
//    gets a spell link, so that TXQZSpellChecker::EnableControl and
//    DisableControl can attach and remove it.
//  - The mark painter (the wavy underline, which needs Qt Gui) registers how
//    the checker draws an error mark, so that the engine itself needs only
//    Qt Core.
//
// Both are set once when their library loads (a static registration object)
// and never change afterwards; a program that links only the engine has no
// adapters and draws no marks.

#include "framework/XQZExport.h"
#include "framework/XQZColor.h"
#include "framework/XQZRect.h"

class QObject;
class QPainter;
class TXQZSpellLink;

struct XQZ_EXPORT TXQZSpellHooks
{
    // Gives control C a spell link when C is a widget kind the adapter
    // serves; returns that link, or nullptr when C is not of those kinds.
    TXQZSpellLink *(*AttachControl)(QObject *C) = nullptr;
    // Removes what AttachControl added to C; nothing for other controls.
    void (*DetachControl)(QObject *C) = nullptr;
    // Draws one error mark over the columns X1 (inclusive) to X2
    // (exclusive), top row at Y, clipped to R when R is not nullptr.
    void (*DrawMark)(QPainter *DC, int X1, int X2, int Y, const TRect *R, TColor AColor) = nullptr;
};

// The hooks in force.
XQZ_EXPORT TXQZSpellHooks &XQZSpellHooks();
