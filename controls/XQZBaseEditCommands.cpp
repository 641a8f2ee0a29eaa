// The base edit's commands: the key table, typed text, the clipboard, word
// navigation and the standard edit requests. The mouse and the context menu
// are in XQZBaseEditMouse.cpp, search and replace in XQZBaseEditSearch.cpp,
// input methods in XQZBaseEditInputMethod.cpp.

#include "controls/XQZBaseEdit.h"

#include "framework/XQZUserDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <climits>

namespace {

// Carriage return code unit: GotoParaEnd stops in front of it, so the caret ends a paragraph
// before the CR LF pair.
constexpr char16_t CR = 13;
// Line feed code unit: GotoParaStart stops right after it, at the first character of the next
// paragraph.
constexpr char16_t LF = 10;

// Ctrl without Alt in the process-wide mode (Shift does not matter).
bool CtrlOnly(TXQZEditModes AMode)
{
    // This reads the application's edit mode, not a key event, so GetCommandKey uses it for the
    // Ctrl+A/C/V/X shortcuts.
    return AMode.Contains(emCtrl) && !AMode.Contains(emAlt);
}

// Builds a sequence from the pressed key with the keypad flag dropped, so a keypad key compares
// like its main-keyboard twin. It is true when any of the platform's bindings for ABinding matches
// exactly.
bool MatchesBinding(QKeySequence::StandardKey ABinding, int AKey, Qt::KeyboardModifiers AShift)
{
    const QKeySequence pressed(QKeyCombination(AShift & ~Qt::KeypadModifier, Qt::Key(AKey)));
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(ABinding);
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const QKeySequence &s) { return s.matches(pressed) == QKeySequence::ExactMatch; });
}

// Undo and redo keys on every platform: the platform's bindings, and the
// usual Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
bool IsUndoKey(int AKey, Qt::KeyboardModifiers AShift)
{
    // Only Ctrl, Shift and Alt count for the fallback, so Ctrl+Shift+Z fails the Ctrl-alone test
    // here and is left to IsRedoKey.
    const Qt::KeyboardModifiers mods = AShift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return MatchesBinding(QKeySequence::Undo, AKey, AShift) || (AKey == Qt::Key_Z && mods == Qt::ControlModifier);
}

bool IsRedoKey(int AKey, Qt::KeyboardModifiers AShift)
{
    const Qt::KeyboardModifiers mods = AShift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return MatchesBinding(QKeySequence::Redo, AKey, AShift)
        || (AKey == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        || (AKey == Qt::Key_Y && mods == Qt::ControlModifier);
}

bool IsContextMenuKey(int AKey, Qt::KeyboardModifiers AShift)
{
    const Qt::KeyboardModifiers mods = AShift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // The Menu key counts with any modifiers; F10 counts only with Shift alone, so Ctrl+Shift+F10
    // opens nothing.
    return AKey == Qt::Key_Menu || (AKey == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// Text typed with a key: without Ctrl and Alt (AltGr on Linux sets
// neither), control characters left out.
QString TypedText(const QKeyEvent *AEvent)
{
    // A Ctrl or Alt chord types nothing, so shortcuts such as Ctrl+B never insert their letter.
    if (AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QString();
    QString text = AEvent->text();
    // Keys such as Return, Tab or Backspace carry a control character as text; dropping it leaves
    // them an empty string, which callers treat as not typed.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

} // namespace

// ===========================================================================
// Keyboard

void TXQZBaseEdit::keyPressEvent(QKeyEvent *AEvent)
{
    // Exceptions are shown through the user dialogs instead of escaping into Qt's event loop.
    try {
        int key = AEvent->key();
        if (FOnKeyDown)
            FOnKeyDown(this, key, AEvent->modifiers());
        // Stored before any command runs, so code reading the application's modifier state during
        // this key sees this press.
        XQZApplication().SetModifiers(AEvent->modifiers());
        if (key == 0) {
            // A key Qt has no code for may still carry text (characters an
            // input tool sends directly): it is typed.
            TypeKeyText(AEvent);
            AEvent->accept();
            return;
        }
        if (IsContextMenuKey(key, AEvent->modifiers())) {
            // The menu opens at the caret, half a row down, so it starts inside the caret's row.
            ShowContextMenu(FCaret->Pos() + QPoint(0, RowHeight() / 2));
            AEvent->accept();
            return;
        }
        bool handled = false;
        WithinUpdate([&] { handled = GetCommandKey(key, AEvent->modifiers()); });
        // GetCommandKey zeroes key for undo, redo and the Ctrl letter shortcuts; a zeroed key is
        // consumed and never typed.
        if (!handled && key != 0)
            handled = TypeKeyText(AEvent);
        // Unhandled keys stay unaccepted, so they propagate to the parent widget, for example
        // Escape to a dialog.
        AEvent->setAccepted(handled || key == 0);
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZBaseEdit::keyReleaseEvent(QKeyEvent *AEvent)
{
    try {
        // The release of a modifier key still reports that modifier as held.
        Qt::KeyboardModifiers mods = AEvent->modifiers();
        // Example: releasing Shift while Ctrl is still down stores Ctrl alone.
        if (AEvent->key() == Qt::Key_Shift)
            mods &= ~Qt::ShiftModifier;
        else if (AEvent->key() == Qt::Key_Control)
            mods &= ~Qt::ControlModifier;
        else if (AEvent->key() == Qt::Key_Alt)
            mods &= ~Qt::AltModifier;
        XQZApplication().SetModifiers(mods);
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
    // The base handler runs even after an exception was reported.
    QWidget::keyReleaseEvent(AEvent);
}

// Returns whether the key counts as handled: false when it carries no text, true otherwise. When
// key input is disabled it is still true, so the text is swallowed rather than passed on.
bool TXQZBaseEdit::TypeKeyText(QKeyEvent *AEvent)
{
    QString text = TypedText(AEvent);
    if (text.isEmpty())
        return false;
    if (!FEnableKeyInput)
        return true;
    WithinUpdate([&] {
        if (FOnKeyPress)
            FOnKeyPress(this, text);
        // Filtered again after FOnKeyPress, so whatever text the handler leaves, no control
        // character is inserted; if nothing is left, nothing is inserted.
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        if (!text.isEmpty())
            InsertTypedText(text);
    });
    return true;
}

// Reports keys that GetCommandKey claims without a modifier condition, plus undo and redo. Unlike
// GetCommandKey, the Ctrl test uses the given modifiers, not the edit mode, and Return and Escape
// are not listed.
bool TXQZBaseEdit::IsCommandKey(int AKey, Qt::KeyboardModifiers AShift)
{
    const bool ctrlOnly = (AShift & Qt::ControlModifier) && !(AShift & Qt::AltModifier);
    switch (AKey) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Insert:
        return true;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        return ctrlOnly;
    default:
        return IsUndoKey(AKey, AShift) || IsRedoKey(AKey, AShift);
    }
}

bool TXQZBaseEdit::GetCommandKey(int &AKey, Qt::KeyboardModifiers AShift)
{
    // A disabled edit runs no command; the key goes on to TypeKeyText.
    if (!isEnabled())
        return false;
    const TXQZEditModes mode = XQZApplication().EditMode();
    const bool shift = mode.Contains(emShift);
    const bool ctrl = mode.Contains(emCtrl);
    // Undo and redo are tested before the switch, so Ctrl+Z or Ctrl+Y never reach the letter cases
    // below.
    if (UndoRedoKey(AKey, AShift)) {
        AKey = 0;
        return true;
    }
    switch (AKey) {
    case Qt::Key_Backspace:
        BackspaceKey();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return moves focus to the next control only with FTabEnter set; with Ctrl held it is
        // left to the caller.
        if (!FTabEnter || ctrl)
            return false;
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Escape:
        // Without a selection the key is left to the dialog around.
        if (!FUserSelect || FSelLength == 0)
            return false;
        SetSelLength(0);
        return true;
    case Qt::Key_End:
        // Positions are 1-based and Length() + 1 is the spot after the last character, where
        // Ctrl+End puts the caret.
        if (ctrl)
            SetCurrentChar(FStore.Length() + 1);
        else
            GotoParaEnd();
        return true;
    case Qt::Key_Home:
        if (ctrl)
            SetCurrentChar(1);
        else
            GotoParaStart();
        return true;
    case Qt::Key_Left:
        StepLeft(ctrl);
        return true;
    case Qt::Key_Right:
        StepRight(ctrl);
        return true;
    case Qt::Key_Insert:
        // Shift+Insert pastes and Ctrl+Insert copies. A plain Insert toggles overwrite mode, and
        // Alt+Insert does nothing but is still reported as handled.
        if (shift && FEnableKeyInput)
            PasteFromClipboard();
        else if (ctrl)
            CopyToClipboard();
        else if (!mode.Contains(emAlt))
            ToggleInsertMode();
        return true;
    case Qt::Key_Delete:
        DeleteKey();
        return true;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        break;
    default:
        return false;
    }
    // With Alt also held, the letter is unhandled; TypedText then yields nothing for it either.
    if (!CtrlOnly(mode))
        return false;
    if (AKey == Qt::Key_A)
        SelectAll();
    else if (AKey == Qt::Key_C)
        CopyToClipboard();
    else if (AKey == Qt::Key_V && FEnableKeyInput)
        PasteFromClipboard();
    else if (AKey == Qt::Key_X && FEnableKeyInput)
        CutToClipboard();
    // The key is consumed even when a cut or paste was refused because key input is off.
    AKey = 0;
    return true;
}

bool TXQZBaseEdit::UndoRedoKey(int AKey, Qt::KeyboardModifiers AShift)
{
    // Redo first: Ctrl+Shift+Z must not be read as Ctrl+Z.
    if (IsRedoKey(AKey, AShift)) {
        // With key input off the key is still reported as handled, so it is swallowed.
        if (FEnableKeyInput)
            Redo();
        return true;
    }
    if (IsUndoKey(AKey, AShift)) {
        if (FEnableKeyInput)
            Undo();
        return true;
    }
    return false;
}

void TXQZBaseEdit::StepLeft(bool AWord)
{
    // Position 1 is the start of the text, so there is nothing to step over; without Shift the
    // selection only collapses.
    if (FCurrentChar < 2) {
        if (!XQZApplication().EditMode().Contains(emShift))
            SetSelLength(0);
        return;
    }
    // The caret never stops between CR and LF or inside a surrogate pair.
    SetCurrentChar(PrevCharPos(FCurrentChar));
    // The word step starts from the position one unit to the left, so a caret just after a
    // delimiter passes it.
    if (AWord)
        GotoPrevWord();
}

void TXQZBaseEdit::StepRight(bool AWord)
{
    const int length = FStore.Length();
    // Length() + 1 is the last caret position, so stepping stops there; an empty text never moves.
    if (FCurrentChar <= length && length > 0) {
        SetCurrentChar(NextCharPos(FCurrentChar));
        if (AWord)
            GotoNextWord();
    } else if (!XQZApplication().EditMode().Contains(emShift)) {
        SetSelLength(0);
    }
}

void TXQZBaseEdit::BackspaceKey()
{
    // A selection start below 1 means there is no valid position to delete before.
    if (!FEnableKeyInput || FReadOnly || FSelStart < 1)
        return;
    // At the very start with nothing selected there is nothing before the caret to delete.
    if (FCurrentChar == 1 && FSelStart == 1 && FSelLength == 0)
        return;
    if (FSelLength == 0 || BackOneMore()) {
        // The unit before the caret: a CR LF pair or a surrogate pair whole.
        const int from = PrevCharPos(FCurrentChar);
        // Example: caret at 5 with a CR LF pair at 3 and 4 gives from = 3, so the selection grows
        // by 2 and both code units go together.
        SetSelRange(from, FSelLength + (FCurrentChar - from), false);
    }
    SetSelText(QString());
}

void TXQZBaseEdit::DeleteKey()
{
    if (!FEnableKeyInput)
        return;
    // Shift+Delete is a cut, handled before the read-only and empty checks below.
    if (XQZApplication().EditMode().Contains(emShift)) {
        CutToClipboard();
        return;
    }
    if (FReadOnly || FStore.IsEmpty())
        return;
    if (FSelLength == 0)
        SetSelLength(1);  // a CR takes its LF, a surrogate its partner
    SetSelText(QString());
}

void TXQZBaseEdit::ToggleInsertMode()
{
    TXQZApplication &app = XQZApplication();
    TXQZEditModes mode = app.EditMode();
    if (mode.Contains(emInsert))
        mode.Exclude(emInsert);
    else
        mode.Include(emInsert);
    // The mode is application-wide, so toggling here changes insert mode for every edit reading
    // it.
    app.SetEditMode(mode);
}

// ===========================================================================
// Clipboard

bool TXQZBaseEdit::CanCopy() const
{
    // Copying needs both the option flag and AllowCopyPaste; the const_cast exists only because
    // AllowCopyPaste is not const.
    return FOptions.Contains(eoAllowCopy) && const_cast<TXQZBaseEdit *>(this)->AllowCopyPaste();
}

bool TXQZBaseEdit::CanCut() const
{
    return FOptions.Contains(eoAllowCut) && const_cast<TXQZBaseEdit *>(this)->AllowCopyPaste();
}

bool TXQZBaseEdit::CanPaste() const
{
    return FOptions.Contains(eoAllowPaste) && const_cast<TXQZBaseEdit *>(this)->AllowCopyPaste();
}

void TXQZBaseEdit::SelectionToClipboard() const
{
    // Whole units, as an edit of the selection would take them: a selection
    // set by hand may cut a pair in half.
    const int length = FStore.Length();
    // Example: length 10, FSelStart 12, FSelLength 3 clamp to start 11 and count 0, so nothing
    // outside the text is read.
    int start = std::clamp(FSelStart, 1, length + 1);
    int count = std::clamp(FSelLength, 0, length + 1 - start);
    WidenEditRange(start, count);
    QString text = FStore.Mid(start - 1, count);
    // The store keeps CR LF line breaks; the clipboard gets bare LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}

void TXQZBaseEdit::CopyToClipboard()
{
    // An empty selection leaves the clipboard as it was.
    if (!CanCopy() || FSelLength == 0)
        return;
    SelectionToClipboard();
}

void TXQZBaseEdit::CutToClipboard()
{
    if (!CanCut() || FSelLength == 0)
        return;
    // The copy and the removal share one update, so the text is read before it is deleted.
    WithinUpdate([this] {
        SelectionToClipboard();
        SetSelText(QString());
    });
}

void TXQZBaseEdit::PasteFromClipboard()
{
    if (!CanPaste())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;  // nothing to paste must not delete the selection
    InsertPastedText(text);
}

// ===========================================================================
// Navigation and words

bool TXQZBaseEdit::IsDelimiterAt(int APos) const
{
    // Takes a 1-based position. Anything outside 1..Length() is not a delimiter, so word loops
    // that reach Length() + 1 stop there.
    return APos >= 1 && APos <= FStore.Length() && FDelimiters.Contains(FStore.At(APos - 1).unicode());
}

void TXQZBaseEdit::GotoParaStart()
{
    int c = FCurrentChar;
    // At(c - 2) is the character before 1-based position c. Example: "ab\r\ncd" with the caret at
    // 6 steps to 5 and stops, since position 4 is LF.
    while (c > 1 && FStore.At(c - 2).unicode() != LF)
        --c;
    SetCurrentChar(c);
}

void TXQZBaseEdit::GotoParaEnd()
{
    const int length = FStore.Length();
    int c = FCurrentChar;
    // Example: "ab\r\ncd" with the caret at 1 stops at 3, the CR, leaving the caret in front of
    // the line break.
    while (c <= length && FStore.At(c - 1).unicode() != CR)
        ++c;
    SetCurrentChar(c);
}

void TXQZBaseEdit::GotoNextWord()
{
    const int length = FStore.Length();
    int c = FCurrentChar;
    // Example: in "ab cd", a caret at 3 (the space) skips it and runs to 6, the end. A caret at 1
    // stops at 3, on the delimiter after "ab".
    if (c < length && IsDelimiterAt(c))
        ++c;
    while (c <= length && !IsDelimiterAt(c))
        ++c;
    SetCurrentChar(c);
}

void TXQZBaseEdit::GotoPrevWord()
{
    const int length = FStore.Length();
    // Clamped to the last character, so from the end position the walk starts inside the text; an
    // empty text yields 0, raised to 1 below.
    int c = std::min(FCurrentChar, length);
    if (c > 1 && c <= length && IsDelimiterAt(c))
        --c;
    if (c <= length)
        while (c > 1 && !IsDelimiterAt(c))
            --c;
    SetCurrentChar(std::max(c, 1));
}

// Example: in "ab cd", the caret at 4 gives start 4, length 2 ("cd"). The caret at 3, just after
// "ab", steps back to 2, walks to 1, and the end scan stops at the space, giving "ab".
void TXQZBaseEdit::CurrentWordRange(int &AStart, int &ALength) const
{
    const int length = FStore.Length();
    int c = std::min(FCurrentChar, length);
    if (c > 1 && c <= length && IsDelimiterAt(c))
        --c;  // a caret right after a word takes that word
    if (c <= length)
        while (c > 1 && !IsDelimiterAt(c))
            --c;
    // Only a delimiter is stepped over: a text may begin with its first word.
    if (IsDelimiterAt(c))
        ++c;
    int e = FCurrentChar;
    while (e <= length && !IsDelimiterAt(e))
        ++e;
    AStart = c;
    ALength = std::max(0, e - c);
}

void TXQZBaseEdit::SelectCurrentWord()
{
    if (FStore.IsEmpty())
        return;
    int start = 0;
    int length = 0;
    CurrentWordRange(start, length);
    WithinUpdate([&] {
        SetSelRange(start, length, true);
        InvalidateLayout(euTextAppearance, start);
    });
}

QString TXQZBaseEdit::GetCurrentWord() const
{
    if (FStore.IsEmpty())
        return QString();
    int start = 0;
    int length = 0;
    CurrentWordRange(start, length);
    return Copy(start, length);
}

void TXQZBaseEdit::SelectRightWord()
{
    const int length = FStore.Length();
    int i = FCurrentChar;
    // Example: in "ab cd", the caret at 1 stops at the space at 3, steps back to 2 and selects 2
    // characters, "ab". In the last word the loop stops at Length() itself, which is then
    // included.
    while (i < length && !IsDelimiterAt(i))
        ++i;
    if (IsDelimiterAt(i))
        --i;
    // Nothing to select (at a delimiter or behind the text) selects nothing,
    // and the selection then stays at the caret.
    const int start = FCurrentChar;
    WithinUpdate([&] { SetSelRange(start, std::clamp(i - start + 1, 0, length + 1 - start), true); });
}

void TXQZBaseEdit::SelectLeftWord()
{
    const int length = FStore.Length();
    int a = FCurrentChar;
    // Example: in "ab cd", the caret at 5 walks back to the space at 3; the step below moves to 4,
    // and one character, "c", is selected.
    if (a <= length)
        while (a > 1 && !IsDelimiterAt(a))
            --a;
    if (IsDelimiterAt(a))
        ++a;
    WithinUpdate([&] {
        if (FCurrentChar - a <= 0)
            SetSelRange(FCurrentChar, 0, true);
        else
            SetSelRange(a, FCurrentChar - a, true);
    });
}

int TXQZBaseEdit::CountWords() const
{
    int words = 0;
    bool inWord = false;
    // A word is counted at each change from a delimiter (or the start) to a non-delimiter, so "ab
    // cd" gives 2 and an empty text gives 0.
    for (int i = 1; i <= FStore.Length(); ++i) {
        const bool delimiter = IsDelimiterAt(i);
        if (!delimiter && !inWord)
            ++words;
        inWord = !delimiter;
    }
    return words;
}

// ===========================================================================
// Standard edit requests

void TXQZBaseEdit::GetSel(int &AStart, int &AEnd) const
{
    // Converts to a 0-based start and an exclusive end. Example: FSelStart 3 with length 2 gives 2
    // and 4.
    AStart = FSelStart - 1;
    AEnd = FSelStart + FSelLength - 1;
}

void TXQZBaseEdit::SetSel(int AStart, int AEnd)
{
    // INT_MAX as the start collapses the selection at the caret; (0, -1) selects everything.
    if (AStart == INT_MAX) {
        SetSelLength(0);
        return;
    }
    if (AStart == 0 && AEnd == -1) {
        SelectAll();
        return;
    }
    const int length = FStore.Length();
    // An end of -1 means the end of the text; reversed ends are swapped, and both are clamped to
    // 0..length.
    if (AEnd == -1)
        AEnd = length;
    if (AEnd < AStart)
        std::swap(AStart, AEnd);
    AStart = std::clamp(AStart, 0, length);
    AEnd = std::clamp(AEnd, 0, length);
    WithinUpdate([&] {
        SetCurrentChar(AStart + 1);
        SetSelRange(FCurrentChar, 0, true);
        // Example: SetSel(2, 5) puts the caret at 3 and selects 5 - 3 + 1 = 3 characters, which
        // GetSel reports back as 2 and 5.
        SetSelLength(AEnd - FSelStart + 1);
    });
}

void TXQZBaseEdit::ReplaceSel(const QString &AText, bool ACanUndo)
{
    WithinUpdate([&] { SetSelText(AText); });
    // When the change is not undoable, ClearUndo runs after the text has been replaced.
    if (!ACanUndo)
        ClearUndo();
}

void TXQZBaseEdit::EmptyUndoBuffer()
{
    FUndoBuffer.Clear();
    FCanUndo = false;
}

int TXQZBaseEdit::GetLineCount()
{
    return 1;
}

QString TXQZBaseEdit::GetLine(int ALine)
{
    return ALine == 0 ? FStore.Text() : QString();
}

int TXQZBaseEdit::LineFromChar(int AIndex)
{
    Q_UNUSED(AIndex);
    return 0;
}

int TXQZBaseEdit::LineIndex(int ALine)
{
    Q_UNUSED(ALine);
    return 0;
}

int TXQZBaseEdit::LineLength(int AIndex)
{
    Q_UNUSED(AIndex);
    return FStore.Length();
}

int TXQZBaseEdit::GetFirstVisibleLine()
{
    return 0;
}

std::optional<QPoint> TXQZBaseEdit::PosFromChar(int AIndex)
{
    // AIndex is 0-based and may equal Length(), the end position; GetCharXY takes the 1-based
    // position.
    if (AIndex < 0 || AIndex > FStore.Length())
        return std::nullopt;
    int x = 0;
    int y = 0;
    GetCharXY(AIndex + 1, x, y);
    return QPoint(x, y);
}
