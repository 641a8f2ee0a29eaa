#pragma once
// The base of the maker's text controls (the memo and the single-line edit).
//
// TXQZBaseEdit owns everything that does not depend on how the text is laid
// out on screen: the text (a store in blocks of lines), the caret and the selection (1-based
// positions: the caret runs from 1 to length + 1), the one editing primitive
// SetSelText through which every change passes, the undo and redo stacks, the
// batching of change flags into one update cycle, the caret object and the
// control's spell link. Layout, painting of the text, hit-testing and the
// spell host come from the descendants through virtual operations.
//
// Text model invariants kept by every edit:
// - a line break is CR LF; line breaks arriving alone (CR or LF) are widened
//   to the pair, so the text never holds a lone CR or LF;
// - a CR LF pair and a UTF-16 surrogate pair are edited as one unit: no edit,
//   caret or selection boundary ends up between the two halves.
//
// Construction happens in two steps: the descendant's constructor builds its
// layout, then calls InitializeEdit, which creates the spell link around the
// descendant's host (CreateSpellHost) and runs the first layout. The
// descendant's destructor calls FinalizeEdit first, which frees the link
// while the layout still exists; no update cycle runs after that.

#include "framework/XQZExport.h"
#include "framework/XQZCaret.h"
#include "framework/XQZDynLIFOBuffer.h"
#include "framework/XQZEditMode.h"
#include "framework/XQZExport.h"
#include "framework/XQZRect.h"
#include "framework/XQZSet.h"
#include "framework/XQZSet256.h"
#include "framework/XQZTextStore.h"
#include "framework/XQZValidatedControl.h"
#include "framework/XQZValidationEntity.h"
#include "spell/XQZSpellBase.h"

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <QCursor>
#include <QMenu>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TXQZBevel;
class TXQZEditPreedit;

// ---------------------------------------------------------------------------
// Change flags and their implications

enum TXQZEditChange
{
    euScrbarParams,      // scroll bar range or position must be recomputed
    euScrbarShowing,     // which scroll bars are shown must be recomputed
    euCursorAppearance,  // the caret must be placed again
    euCursorChanged,     // the caret position changed (OnCursorPosChanged)
    euTextAppearance,    // the text area must be repainted
    euTextLayout,        // line and row layout is stale
    euTextChanged,       // the text changed (OnTextChangedAt, OnChange)
    euModified,          // Modified changed (OnModified)
    euSpellSettings      // spelling settings of the link changed
};
using TXQZEditChanges = TXQZSet<TXQZEditChange>;

// The flags each flag implies directly, indexed by ordinal.
extern XQZ_EXPORT const std::array<TXQZEditChanges, 9> NORMALIZE_CHANGES;

// AChanges with every implied flag added, repeatedly, until nothing is added.
XQZ_EXPORT TXQZEditChanges NormalizeEditChanges(TXQZEditChanges AChanges);

// The update pending since the last update cycle.
struct XQZ_EXPORT TXQZEditUpdateState
{
    TXQZEditChanges Changes;
    int TextChangedAt = 0;  // smallest position passed with euTextChanged in this batch
    // Something besides the text, the caret and the selection changed how the
    // text looks (colours, alignment, wrapping, width …): the whole text area
    // is repainted rather than the rows the descendant reports.
    bool RepaintAll = false;
};

// One undo or redo step, as the edit was actually carried out.
struct XQZ_EXPORT TXQZUndoRecord
{
    QString newText;    // the text the step inserted
    QString oldText;    // the text the step removed
    int selstart = 0;   // start of the removed range (where newText went)
    int sellength = 0;  // length of the removed range
    int newlength = 0;  // length of newText
    int current = 0;    // caret before the step
};
using PXQZUndoRecord = TXQZUndoRecord *;

enum TXQZEditOption
{
    eoNarrowHeight,
    eoSuppressDefaultMenu,
    eoUserLocale,
    eoAllowCopy,
    eoAllowCut,
    eoAllowPaste
};
using TXQZEditOptions = TXQZSet<TXQZEditOption>;

// Characters that separate words; characters above 255 are never delimiters.
using TXQZDelimiters = TXQZSet256<unsigned char>;

// Registered with Qt's meta-object system so that form designers offer the
// values as choices; the names stay usable unqualified.
namespace XQZEditEnums {
Q_NAMESPACE_EXPORT(XQZ_EXPORT)
enum TEditCharCase
{
    ecNormal,
    ecUpperCase,
    ecLowerCase
};
Q_ENUM_NS(TEditCharCase)
} // namespace XQZEditEnums
using namespace XQZEditEnums;

// Where a search begins, and which way it goes.
enum TXQZSearchStart
{
    stTop,
    stBottom,
    stCursor
};
enum TXQZSearchDirection
{
    sdUp,
    sdDown
};

using TXQZTextChangeEvent = std::function<void(QObject *Sender, int At)>;
// A key before the control handles it; setting Key to 0 consumes it.
using TXQZKeyEvent = std::function<void(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;
// Typed text before it is inserted; the handler may change it or empty it.
using TXQZKeyPressEvent = std::function<void(QObject *Sender, QString &Text)>;
using TXQZValidationErrorEvent = std::function<void(QObject *Sender, int ErrorLevel)>;

// ---------------------------------------------------------------------------

class XQZ_EXPORT TXQZBaseEdit : public QWidget, public IXQZValidatedControl
{
    Q_OBJECT
    // What a form designer sets, under the component set's names. The caret
    // object's settings appear flattened (CaretStyle, CaretBlinkRate ...).
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified NOTIFY modificationChanged DESIGNABLE false)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool OEMConvert READ OEMConvert WRITE SetOEMConvert)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(XQZEditEnums::TEditCharCase CharCase READ CharCase WRITE SetCharCase)
    Q_PROPERTY(bool AskForLoop READ AskForLoop WRITE SetAskForLoop)
    Q_PROPERTY(QColor HighlightBack READ HighlightBack WRITE SetHighlightBack)
    Q_PROPERTY(QColor HighlightText READ HighlightText WRITE SetHighlightText)
    Q_PROPERTY(bool FocusOnMouseAbove READ FocusOnMouseAbove WRITE SetFocusOnMouseAbove)
    Q_PROPERTY(bool DraggingAllowed READ DraggingAllowed WRITE SetDraggingAllowed)
    Q_PROPERTY(QString ValidationMsgString READ ValidationMsgString WRITE SetValidationMsgString)
    Q_PROPERTY(XQZCaretEnums::TXQZCaretStyles CaretStyle READ CaretStyle WRITE SetCaretStyle)
    Q_PROPERTY(int CaretBlinkRate READ CaretBlinkRate WRITE SetCaretBlinkRate)
    Q_PROPERTY(int CaretWidth READ CaretWidth WRITE SetCaretWidth)
    Q_PROPERTY(int CaretHeight READ CaretHeight WRITE SetCaretHeight)
    Q_PROPERTY(int CurrentChar READ CurrentChar WRITE SetCurrentChar NOTIFY cursorPositionChanged DESIGNABLE false)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart NOTIFY selectionChanged DESIGNABLE false)
    Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength NOTIFY selectionChanged DESIGNABLE false)
    Q_PROPERTY(QString SelText READ GetSelText WRITE SetSelText NOTIFY selectionChanged DESIGNABLE false)
    Q_PROPERTY(int FirstLine READ FirstLine)
    // The accessible interface hit-tests through GetCharNear.
    friend class TXQZEditAccessible;

public:
    explicit TXQZBaseEdit(QWidget *AParent = nullptr);
    ~TXQZBaseEdit() override;

    // --- Text, caret and selection (1-based) -------------------------------

    // The whole text as one string: assembled when asked for after a
    // change (kept until the next one), so code on the typing path reads
    // TextStore() instead. Ask again after an edit.
    const QString &Text() const { return FStore.Text(); }
    // The text in blocks of lines: characters, ranges and lines without
    // assembling the whole text.
    const TXQZTextStore &TextStore() const { return FStore; }
    // Replaces the whole text (line breaks made CR LF, cut to MaxLength): the
    // caret goes to 1, nothing is selected, and both undo stacks are emptied,
    // since their steps belong to the text that is gone. Modified is kept.
    void SetText(const QString &AValue);
    int GetLength() const { return FStore.Length(); }

    int CurrentChar() const { return FCurrentChar; }
    // Moves the caret (limited to 1 … length + 1; a position inside a CR LF
    // or surrogate pair moves past the pair in the direction of travel) and
    // anchors the selection to it.
    void SetCurrentChar(int AValue);
    int SelStart() const { return FSelStart; }
    // Limited to 1 … length + 1; a selection reaching past the end shrinks.
    void SetSelStart(int AValue);
    int SelLength() const { return FSelLength; }
    // Limited to 0 … what is left after SelStart. A length of 0 also puts
    // SelStart on the caret.
    void SetSelLength(int AValue);
    QString GetSelText() const;
    // The editing primitive: replaces the selection by AValue (one undo step).
    void SetSelText(const QString &AValue);

    // Replaces ACount characters at AStart by S as one undo step; the caret
    // ends after S. A selection that does not overlap the replaced range
    // stays selected (moved with the text); otherwise nothing is selected.
    void Replace(int AStart, int ACount, const QString &S);
    void Insert(int AAt, const QString &S);
    // Appends S through SetText (caret to 1, no undo step).
    void Add(const QString &S);
    // Selects and deletes ACount characters at AStart; returns what was removed.
    QString Cut(int AStart, int ACount);
    QString Copy(int AStart, int ACount) const;
    void Upper(int AStart, int ACount);
    void Lower(int AStart, int ACount);
    virtual void Clear();
    void ClearSelection();
    void SelectAll();
    int FoundAtPos() const { return FFoundAtPos; }

    // The position after the unit (character, CR LF pair or surrogate pair)
    // that starts at APos, and the start of the unit before APos.
    int NextCharPos(int APos) const;
    int PrevCharPos(int APos) const;

    // --- Properties --------------------------------------------------------

    int MaxLength() const { return FMaxLength; }
    // The current text is not cut.
    void SetMaxLength(int AValue) { FMaxLength = AValue < 0 ? 0 : AValue; }
    bool Modified() const { return FModified; }
    void SetModified(bool AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool AValue);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool AValue) { FOEMConvert = AValue; }
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment AValue);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase AValue) { FCharCase = AValue; }
    TXQZEditOptions Options() const { return FOptions; }
    void SetOptions(TXQZEditOptions AValue) { FOptions = AValue; }
    const TXQZDelimiters &Delimiters() const { return FDelimiters; }
    void SetDelimiters(const TXQZDelimiters &AValue) { FDelimiters = AValue; }
    bool AskForLoop() const { return FAskForLoop; }
    void SetAskForLoop(bool AValue) { FAskForLoop = AValue; }
    bool ForceOverwriteMode() const { return FForceOverwriteMode; }
    void SetForceOverwriteMode(bool AValue) { FForceOverwriteMode = AValue; }
    bool TabEnter() const { return FTabEnter; }
    void SetTabEnter(bool AValue) { FTabEnter = AValue; }
    bool EnableKeyInput() const { return FEnableKeyInput; }
    void SetEnableKeyInput(bool AValue) { FEnableKeyInput = AValue; }
    bool UserSelect() const { return FUserSelect; }
    void SetUserSelect(bool AValue) { FUserSelect = AValue; }
    int FirstLine() const { return FFirstLine; }
    QColor HighlightBack() const { return FHighBackColor; }
    void SetHighlightBack(const QColor &AValue);
    QColor HighlightText() const { return FHighTextColor; }
    void SetHighlightText(const QColor &AValue);
    TXQZCaret *Caret() const { return FCaret.get(); }
    // The caret's settings as properties of the control.
    TXQZCaretStyles CaretStyle() const { return FCaret->Style(); }
    void SetCaretStyle(TXQZCaretStyles AValue) { FCaret->SetStyle(AValue); }
    int CaretBlinkRate() const { return FCaret->BlinkRate(); }
    void SetCaretBlinkRate(int AValue) { FCaret->SetBlinkRate(AValue); }
    int CaretWidth() const { return FCaret->Width(); }
    void SetCaretWidth(int AValue) { FCaret->SetWidth(AValue); }
    int CaretHeight() const { return FCaret->Height(); }
    void SetCaretHeight(int AValue) { FCaret->SetHeight(AValue); }

    // True while overwrite applies to typed text: the process-wide mode lacks
    // emInsert, or this control forces overwriting.
    bool OverwriteMode() const;

    // --- Undo --------------------------------------------------------------

    void Undo();
    void Redo();
    void ClearUndo();
    bool CanUndo() const { return FCanUndo; }
    bool CanRedo() const { return FCanRedo; }
    int UndoDepth() const { return FUndoBuffer.Count(); }
    int RedoDepth() const { return FRedoBuffer.Count(); }
    // The newest step of each stack; nullptr when empty.
    const TXQZUndoRecord *PeekUndo() const { return FUndoBuffer.Peek(); }
    const TXQZUndoRecord *PeekRedo() const { return FRedoBuffer.Peek(); }

    // --- Update batching ---------------------------------------------------

    void BeginUpdate();
    // At the outermost end runs one update cycle.
    void EndUpdate();
    // Runs AWork between BeginUpdate and EndUpdate (one update cycle);
    // EndUpdate also runs when AWork raises.
    template <typename TWork>
    void WithinUpdate(TWork &&AWork)
    {
        BeginUpdate();
        try {
            AWork();
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    }
    bool IsUpdating() const { return FUpdateCount > 0; }
    void InvalidateLayout(TXQZEditChanges AChanges, int At);
    void InvalidateLayout(TXQZEditChange AChange, int At);
    void InvalidateText(int At);
    // The update cycle: scroll bars, repaint and caret placement while the
    // control is shown, then the change events.
    void UpdateLayout();
    void UpdateCaret();
    // The measured height of a row of the control's font (cached).
    virtual int RowHeight();
    // The flags collected since the last update cycle.
    const TXQZEditUpdateState &PendingUpdate() const { return FUpdState; }

    // --- Rectangles --------------------------------------------------------

    TRect InnerRect() const { return FInnerRect; }
    TRect PaintRect() const { return FPaintRect; }
    TRect TextRect() const { return FTextRect; }

    // --- Spelling ----------------------------------------------------------

    TXQZSpellLink *SpellLink() const { return FSpellLink.get(); }
    TXQZSpellBase *SpellChecker() const;
    void SetSpellChecker(TXQZSpellBase *AValue);
    TXQZSpellObject *Spelling() const;
    // Copies AValue's settings into the link's settings object.
    void SetSpelling(const TXQZSpellObject *AValue);

    // --- Clipboard ---------------------------------------------------------
    //
    // Copying needs eoAllowCopy, cutting eoAllowCut, pasting eoAllowPaste, and
    // all three AllowCopyPaste (a password edit refuses them). Line breaks go
    // to the clipboard as LF and come back as CR LF.

    // Copies the selection; with nothing selected the clipboard is left alone.
    void CopyToClipboard();
    // Copies the selection, then deletes it (a read-only control keeps it).
    virtual void CutToClipboard();
    // Replaces the selection by the clipboard's text, also in overwrite mode;
    // an empty clipboard changes nothing.
    virtual void PasteFromClipboard();

    // --- Navigation and words ---------------------------------------------

    // To the start of the line (after the previous LF).
    void GotoParaStart();
    // To the end of the line (before its CR) or of the text.
    void GotoParaEnd();
    // Onto the delimiter that ends the next word, or to the end.
    void GotoNextWord();
    // Onto the delimiter before the word, or to 1.
    void GotoPrevWord();
    // Selects the word at the caret (the word before it when the caret
    // stands right after one). The caret does not move.
    virtual void SelectCurrentWord();
    // Selects from the caret to the end of its word, or from the start of
    // its word to the caret.
    void SelectRightWord();
    void SelectLeftWord();
    // The text SelectCurrentWord would select; the selection is kept.
    QString GetCurrentWord() const;
    // The number of runs of characters that are not delimiters.
    int CountWords() const;

    // --- Search and replace -------------------------------------------------

    // Finds S from AFrom in ADirection and selects it; the caret ends after
    // the hit going down and before it going up, so that searching again
    // from the caret finds the next one. At the end of the text the user is
    // asked whether to go on from the other end (AskForLoop); after one full
    // pass the search gives up.
    bool Search(const QString &S, TXQZSearchStart AFrom, bool ACaseSensitive, bool AWholeWords,
                TXQZSearchDirection ADirection);
    // Replaces hits of S by R, each replacement one undo step. Without
    // AAsk every hit is replaced; with AAsk the user answers Yes, No or
    // Cancel for each hit (and All, without AAll, which replaces the rest
    // without asking). Without AAll it stops after the first hit. The search
    // never runs past the place where it began, also after wrapping and over
    // its own replacements. True when anything was replaced.
    bool SearchAndReplace(const QString &S, const QString &R, TXQZSearchStart AFrom, bool ACaseSensitive,
                          bool AWholeWords, TXQZSearchDirection ADirection, bool AAsk, bool AAll);

    // --- Context menu -------------------------------------------------------

    // The control's own menu; when set it is shown instead of the default
    // one. Not owned.
    QMenu *PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu *AValue) { FPopupMenu = AValue; }
    // The menu to show: the control's own menu when set; otherwise, while a
    // context-menu request is handled and without eoSuppressDefaultMenu, the
    // default menu (edit entries, spelling entries on top). nullptr when
    // there is none.
    QMenu *GetPopupMenu();
    // The default menu as last built (nullptr before the first request).
    QMenu *DefaultPopupMenu() const { return FDefPopupMenu; }

    // --- Standard edit requests (0-based positions) ------------------------

    // The selection as start and end (end exclusive).
    void GetSel(int &AStart, int &AEnd) const;
    // Selects AStart … AEnd (either order; -1 as the end means the end of
    // the text; both limited to the text). AStart 0 with AEnd -1 selects
    // all; AStart INT_MAX removes the selection.
    void SetSel(int AStart, int AEnd);
    // Replaces the selection; with ACanUndo false the undo stacks are emptied.
    void ReplaceSel(const QString &AText, bool ACanUndo = true);
    // Empties the undo stack (the redo stack stays).
    void EmptyUndoBuffer();
    // The line requests of a control with one line; the memo answers all of
    // them by rows (its text's lines are reached through its Lines()).
    virtual int GetLineCount();
    // The characters of ALine; empty when there is no such line.
    virtual QString GetLine(int ALine);
    virtual int LineFromChar(int AIndex);
    virtual int LineIndex(int ALine);
    virtual int LineLength(int AIndex);
    virtual int GetFirstVisibleLine();
    // The client point of character AIndex; none outside 0 … length.
    virtual std::optional<QPoint> PosFromChar(int AIndex);
    TRect GetRect() const { return FTextRect; }

    // --- Mouse --------------------------------------------------------------

    bool FocusOnMouseAbove() const { return FGetFocusOnMouseAbove; }
    void SetFocusOnMouseAbove(bool AValue) { FGetFocusOnMouseAbove = AValue; }
    bool UserDrag() const { return FUserDrag; }
    void SetUserDrag(bool AValue) { FUserDrag = AValue; }
    bool DraggingAllowed() const { return FDraggingAllowed; }
    void SetDraggingAllowed(bool AValue) { FDraggingAllowed = AValue; }
    bool Dragging() const { return FDragging; }
    // The auto-repeat timer while the left button is held (nullptr when
    // idle), for tests, which fire it instead of waiting.
    QTimer *AutoRepeatTimer() const { return FTimerID.get(); }
    // The composition an input method is showing (never part of the text).
    const QString &PreeditText() const;
    const TXQZEditPreedit *Preedit() const { return FPreedit.get(); }

    // --- Validation --------------------------------------------------------

    TXQZValidationEntity *Validator() const { return FValidator.data(); }
    void SetValidator(TXQZValidationEntity *AValue) { FValidator = AValue; }
    QString ValidationMsgString() const { return FValidationMsgString; }
    void SetValidationMsgString(const QString &AValue) { FValidationMsgString = AValue; }
    bool ErrorIndication() const { return FErrorIndication; }
    QString GetValueToValidate() override;
    QString GetValidationMsgString() const override { return FValidationMsgString; }
    void RespondToError(int AErrorLevel) override;

    // --- Events ------------------------------------------------------------

    void SetOnTextChangedAt(TXQZTextChangeEvent AValue) { FOnTextChange = std::move(AValue); }
    void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }
    void SetOnModified(TNotifyEvent AValue) { FOnModified = std::move(AValue); }
    void SetOnCursorPosChanged(TNotifyEvent AValue) { FOnCursorPosChanged = std::move(AValue); }
    void SetOnValidationError(TXQZValidationErrorEvent AValue) { FOnValidationError = std::move(AValue); }
    void SetOnKeyDown(TXQZKeyEvent AValue) { FOnKeyDown = std::move(AValue); }
    void SetOnKeyPress(TXQZKeyPressEvent AValue) { FOnKeyPress = std::move(AValue); }

    QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;

signals:
    // Qt's signals beside the events: each is emitted right after its
    // handler (OnChange, OnTextChangedAt, OnModified, OnCursorPosChanged,
    // OnValidationError) and, like the handler, never inside BeginUpdate /
    // EndUpdate nor while the control is being built. selectionChanged has
    // no handler; it follows the same update cycle. OnKeyDown and OnKeyPress
    // answer through a reference argument and stay handlers only.
    void textChanged();
    void textChangedAt(int At);
    void modificationChanged(bool AModified);
    void cursorPositionChanged();
    void selectionChanged();
    void validationError(int ErrorLevel);

public:

    // Line breaks of AText as CR LF: a lone CR or LF becomes the pair.
    static QString NormalizeLineBreaks(const QString &AText);

protected:
    // --- The two construction steps ---------------------------------------

    // Creates the spell link around the descendant's host and runs the
    // first layout. Called once, at the end of the descendant's constructor.
    void InitializeEdit();
    // Frees the spell link and stops all update cycles. Called first by the
    // descendant's destructor (the base destructor calls it too).
    void FinalizeEdit();

    // --- Operations supplied or refined by descendants ---------------------

    virtual TXQZSpellHost *CreateSpellHost() = 0;
    virtual void GetEmptyText(QString &S);
    virtual int GetCharNear(QPoint P) = 0;
    virtual void GetCharXY(int APos, int &X, int &Y) = 0;
    virtual bool BackOneMore();
    virtual void SetNewText() = 0;
    virtual void GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled) = 0;
    virtual void DrawBack(QPainter *C);
    virtual void DrawEditText(QPainter *C) = 0;
    // The part of the control an update cycle must repaint when only the
    // text, the caret and the selection changed (the rows they touched).
    // The default is the whole inner rectangle.
    virtual QRegion ChangedArea();
    virtual void UpdateScrollbarShowing(bool &ARedraw);
    virtual void UpdateScrollbarParams();
    virtual void LayoutInvalidated(TXQZEditChanges AChanges, int At);
    virtual void BeforeTextChanged();
    // Raises OnChange, then asks the validator.
    virtual void Change();
    virtual void FinishedSetSelText();
    virtual void HandleInsertText(int At, QString &AValue);
    virtual void HandleReplaceText(int At, const QString &AValue);
    virtual bool AllowedOperation(const QString &ATextToInsert);
    virtual bool AllowCopyPaste();
    virtual bool RedrawOnExit();
    virtual bool RedrawOnEnter();
    virtual bool GetListMode();
    virtual void ModifyTextRect(TRect &ARect);
    virtual void ModifyPaintRect(TRect &ARect);
    virtual void ModifyInnerRect(TRect &ARect);

    // Text typed or composed by an input method: converted by CharCase and
    // inserted with FInsert set, so that overwrite mode applies and the
    // caret move keeps the selection logic out.
    void InsertTypedText(const QString &AText);
    // AText in the case CharCase asks for typed text.
    QString ApplyCharCase(const QString &AText) const;
    // Text from the clipboard: always inserted, also in overwrite mode.
    void InsertPastedText(const QString &AText);

    // --- Keyboard dispatch ---------------------------------------------------
    //
    // A key press runs OnKeyDown, refreshes the process-wide modifiers, then
    // GetCommandKey inside one update; a key it does not handle and that
    // carries text (without Ctrl or Alt) is typed. Descendants add their own
    // keys (Up, Down, Page Up, Page Down, Tab, Enter …) by overriding
    // GetCommandKey: handle the key, or change it (the single-line edit turns
    // Up into Left), then call the base, whose table runs for the same key.

    // The command table. AKey may be changed or set to 0 (consumed); the
    // modifiers are read from the process-wide edit mode. True when the key
    // was a command of the control (the event is accepted then).
    //
    // The base table: Backspace, Delete (Shift: cut), Left and Right (Ctrl:
    // by words; over a CR LF or surrogate pair whole), Home and End (Ctrl:
    // text start and end), Insert (Shift: paste, Ctrl: copy, alone: toggles
    // insert and overwrite for every edit of the process), Ctrl+A, C, V, X
    // (consumed), the undo and redo keys. Escape removes a selection; without
    // one it is left to the window around. Enter moves the focus on when
    // TabEnter is set and Ctrl is not held; otherwise it is the descendant's
    // (the memo inserts a line break). Up, Down, Page Up, Page Down and Tab
    // are the descendants'.
    virtual bool GetCommandKey(int &AKey, Qt::KeyboardModifiers AShift);
    // True for the keys GetCommandKey takes, so that they win over
    // application shortcuts (ShortcutOverride). Descendants add theirs.
    virtual bool IsCommandKey(int AKey, Qt::KeyboardModifiers AShift);
    // Shows the menu GetPopupMenu answers at the client point AAt (kept
    // inside the control). A right click, the Menu key and Shift+F10 (at the
    // caret) come here.
    void ShowContextMenu(QPoint AAt);

    // Like InvalidateLayout, for the text, caret, selection and scroll
    // changes whose repaint ChangedArea works out: no whole repaint is forced.
    void InvalidateView(TXQZEditChanges AChanges, int At);

    // Computes the inner, paint and text rectangles.
    void SetupRects();
    // Repaints the text area.
    void DrawTextEntry();

    // --- Qt entry points ---------------------------------------------------

    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void keyReleaseEvent(QKeyEvent *AEvent) override;
    void inputMethodEvent(QInputMethodEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;

    // --- State shared with the commands and the descendants ---------------

    bool FInsert = false;        // a typed character is being inserted
    bool FIsPasting = false;     // the current edit comes from the clipboard
    bool FIsDeleting = false;    // the current edit deletes
    bool FSearching = false;     // a search is selecting its hit
    bool FSelMode = false;       // a mouse selection is in progress
    bool FDragging = false;      // the selection is being dragged
    bool FNoSelection = true;    // the selection is hidden (unfocused)
    int FFoundAtPos = 0;         // start of the last search hit, 0 if none
    int FPrevCharPos = 1;        // caret before its last change
    int FFirstLine = 1;          // first visible line
    int FTextRectBorderY = 1;    // vertical inset of the text rectangle

private:
    // What the last SetSelText did, for Replace and Cut.
    struct XQZ_EXPORT TAppliedEdit
    {
        bool Applied = false;
        int Start = 0;
        int Removed = 0;
        int Inserted = 0;
        QString RemovedText;
    };

    void ApplySelText(QString AValue);

    // Commands (XQZBaseEditCommands.cpp).
    void StepLeft(bool AWord);
    void StepRight(bool AWord);
    void BackspaceKey();
    void DeleteKey();
    void ToggleInsertMode();
    bool UndoRedoKey(int AKey, Qt::KeyboardModifiers AShift);
    bool TypeKeyText(QKeyEvent *AEvent);
    void CurrentWordRange(int &AStart, int &ALength) const;
    bool IsDelimiterAt(int APos) const;
    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste() const;
    void SelectionToClipboard() const;
    void LeftButtonDown(QMouseEvent *AEvent);
    void CountClick(QMouseEvent *AEvent);
    void AutoRepeatTick();
    void PlaceCaretAtMouse();
    void EndDrag();
    void DropSelection();
    QMenu *BuildDefaultMenu();
    int SearchStartPos(TXQZSearchStart AFrom, TXQZSearchDirection ADirection) const;
    void SelectSearchHit(int AStart, int ALength, TXQZSearchDirection ADirection);
    // Replaces ACount characters at AStart by AValue, records the step and
    // moves the caret after the new text (to AStart for a deletion).
    void CommitEdit(int AStart, int ACount, const QString &AValue, bool ADeletion);
    // The range an edit at (AStart, ACount) really takes: widened to whole
    // units, and extended over the character under the caret when typing
    // overwrites.
    void WidenEditRange(int &AStart, int &ACount) const;
    void PushUndoRecord(std::unique_ptr<TXQZUndoRecord> ARecord);
    // Sets the selection directly; with ACollapse a length of 0 puts the
    // start on the caret.
    void SetSelRange(int AStart, int ALength, bool ACollapse);
    // Selection anchoring after a caret move.
    void SetSelection();
    void ApplyStep(TXQZDynLIFOBuffer<TXQZUndoRecord> &AFrom, bool &AFlag);
    bool HasWindow() const;
    // Tells assistive tools of a caret move and of a changed selection.
    void ReportToAssistiveTools(TXQZEditChanges AChanges);
    // Tells the input method that caret, selection or text moved on.
    void ReportToInputMethod(TXQZEditChanges AChanges);
    // While an input method composes: draws the text with the composition
    // inline at the caret (the rest of the caret's row moves right to make
    // room) and the input method's cursor. False when nothing is composed.
    bool PaintWithPreedit(QPainter *APainter);
    // The paragraph (text between line breaks) that holds the caret, as a
    // 0-based start and a length.
    void CaretParagraph(int &AStart, int &ALength) const;
    int UnitLengthAt(int APos) const;
    bool IsInsidePair(int APos) const;

    TXQZEditUpdateState FUpdState;
    int FUpdateCount = 0;
    bool FPartialInvalidation = false;  // set by InvalidateView
    bool FRepaintAll = true;            // the update cycle running repaints everything
    bool FInitialized = false;
    bool FDestroying = false;
    std::unique_ptr<TXQZCaret> FCaret;
    std::unique_ptr<TXQZBevel> FBevel;
    bool FTabEnter = false;
    bool FEnableKeyInput = true;
    bool FAskForLoop = true;
    bool FRedoing = false;
    bool FUndoing = false;
    bool FCanUndo = false;
    bool FCanRedo = false;
    TXQZEditOptions FOptions{eoAllowCopy, eoAllowCut, eoAllowPaste};
    Qt::Alignment FAlignment = Qt::AlignLeft;
    int FMaxLength = 0;
    int FSelLength = 0;
    TXQZDynLIFOBuffer<TXQZUndoRecord> FUndoBuffer;
    TXQZDynLIFOBuffer<TXQZUndoRecord> FRedoBuffer;
    QColor FHighTextColor;
    QColor FHighBackColor;
    bool FAutoSelect = false;
    bool FOEMConvert = false;
    bool FModified = false;
    bool FReadOnly = false;
    bool FHideSelection = true;
    int FRowHeight = -1;
    TXQZDelimiters FDelimiters{' '};
    TXQZTextChangeEvent FOnTextChange;
    TNotifyEvent FOnCursorPosChanged;
    TNotifyEvent FOnModified;
    TNotifyEvent FOnChange;
    TEditCharCase FCharCase = ecNormal;
    bool FForceOverwriteMode = false;
    QPointer<TXQZValidationEntity> FValidator;
    QString FValidationMsgString;
    bool FErrorIndication = false;
    TXQZValidationErrorEvent FOnValidationError;
    TXQZTextStore FStore;
    bool FUserSelect = true;
    TRect FInnerRect;
    TRect FPaintRect;
    TRect FTextRect;
    int FCurrentChar = 1;
    int FSelStart = 1;
    TAppliedEdit FLastEdit;
    // Mouse, menu and key state of the commands.
    bool FUserDrag = true;
    bool FDraggingAllowed = true;
    bool FLeftButtonPressed = false;
    bool FGetFocusOnMouseAbove = false;
    bool FInWMCtxMenu = false;
    QPoint FMousePos;
    QCursor FCursor;
    std::unique_ptr<QTimer> FTimerID;
    QPointer<QMenu> FPopupMenu;
    QMenu *FDefPopupMenu = nullptr;  // a child of the control
    quint64 FLastClickTime = 0;
    int FFirstClickX = 0;
    int FFirstClickY = 0;
    int FClickCount = 0;
    std::unique_ptr<TXQZEditPreedit> FPreedit;
    // The selection assistive tools were last told about (0-based, end
    // exclusive).
    int FAccessibleSelStart = 0;
    int FAccessibleSelEnd = 0;
    TXQZKeyEvent FOnKeyDown;
    TXQZKeyPressEvent FOnKeyPress;
    std::unique_ptr<TXQZSpellLink> FSpellLink;
    // The selection as selectionChanged last reported it.
    int FReportedSelStart = 1;
    int FReportedSelLength = 0;
};
