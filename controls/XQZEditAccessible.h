#pragma once
// Accessibility of the own edit controls: what a screen reader or another
// assistive tool sees of the memo and the single-line edit.
//
// The interface (XQZEditAccessible_p.h) answers from the edit's text model
// with 0-based offsets; a masked edit shows as a password field and never
// hands out its clear text. The edit reports its changes here, and they go
// out as the events Qt's own edits send (text inserted, removed or
// replaced, caret moved, selection changed) while an assistive tool listens.

#include "framework/XQZExport.h"

#include <QString>

class TXQZBaseEdit;

namespace XQZEditAccessibility {

// Installs the interface factory with Qt (once per process; later calls do
// nothing). Every edit calls it when it is made.
XQZ_EXPORT void Install();

// The text the edit shows to assistive tools: the text itself, or the mask
// characters of a masked edit.
XQZ_EXPORT QString VisibleText(const TXQZBaseEdit *AEdit);

// ARemoved characters at the 0-based offset APos were replaced by AInserted
// (the text model already holds the new text).
XQZ_EXPORT void TextReplaced(TXQZBaseEdit *AEdit, int APos, const QString &ARemoved, const QString &AInserted);
// The whole text was replaced.
XQZ_EXPORT void TextReset(TXQZBaseEdit *AEdit, const QString &AOldText);
// The caret moved to the 0-based offset APos.
XQZ_EXPORT void CaretMoved(TXQZBaseEdit *AEdit, int APos);
// The selection is now [AStart, AEnd) (0-based; empty when AStart = AEnd).
XQZ_EXPORT void SelectionChanged(TXQZBaseEdit *AEdit, int AStart, int AEnd);

} // namespace XQZEditAccessibility
