#pragma once
// The multi-line edit control: rows wrapped to the text area, scroll bars,
// ruled lines, a margin strip, keys that move by rows and pages, a
// line-oriented interface and live spelling of every line.

#include "controls/XQZBaseEdit.h"
#include "controls/XQZMemoMargin.h"
#include "controls/XQZMemoTextLayout.h"
#include "framework/XQZExport.h"

#include <QAbstractSlider>
#include <QPen>
#include <QStringConverter>
#include <QTextLine>

#include <memory>
#include <optional>

class TXQZMemoStrings;
class TXQZMemoSpellHost;
class TXQZScrollBar;
class QTimer;

// Registered with Qt's meta-object system so that form designers offer the
// values as choices; the names stay usable unqualified.
namespace XQZMemoEnums {
Q_NAMESPACE_EXPORT(XQZ_EXPORT)
enum TXQZMemoScrollBarKind
{
    skHorizontal,
    skVertical,
    skBoth,
    skAuto,
    skNone
};
Q_ENUM_NS(TXQZMemoScrollBarKind)
} // namespace XQZMemoEnums
using namespace XQZMemoEnums;

// Per-row margin painting: the row's strip, its first character and length.
using TXQZOnMarginRowPaint =
    std::function<void(QObject *Sender, QPainter *Canvas, const TRect &aRect, int firstChar, int length)>;

class XQZ_EXPORT TXQZCustomMemo : public TXQZBaseEdit
{
    Q_OBJECT
    // OnMarginRowPaint hands over the painter of the paint under way and
    // stays a handler only; OnCurrentRowChanged and OnRowCountChanged are
    // never raised, so they have no signals.
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(bool Lined READ Lined WRITE SetLined)
    Q_PROPERTY(int LineGap READ LineGap WRITE SetLineGap)
    Q_PROPERTY(int TabChars READ TabChars WRITE SetTabChars)
    Q_PROPERTY(XQZMemoEnums::TXQZMemoScrollBarKind ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool IgnoreLastEmptyLine READ IgnoreLastEmptyLine WRITE SetIgnoreLastEmptyLine)

public:
    explicit TXQZCustomMemo(QWidget *AParent = nullptr);
    ~TXQZCustomMemo() override;

    TXQZMemoTextLayout *DisplayText() const { return FDisplayText.get(); }
    // Row ARow shaped as it is drawn (positions relative to the row's first
    // character): where its characters show in visual order.
    QTextLine RowLine(int ARow);
    TXQZMemoStrings *Lines() const { return FStrings.get(); }

    // --- Properties --------------------------------------------------------

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool AValue);
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool AValue) { FWantTabs = AValue; }
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool AValue) { FWantReturns = AValue; }
    bool Lined() const { return FLined; }
    void SetLined(bool AValue);
    int LineGap() const { return FLineGap; }
    void SetLineGap(int AValue);
    const QPen &LineStyle() const { return FLineStyle; }
    void SetLineStyle(const QPen &AValue);
    int TabChars() const { return FTabChars; }
    // Accepted from 1 to 128; other values are refused with an error.
    void SetTabChars(int AValue);
    TXQZMemoScrollBarKind ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TXQZMemoScrollBarKind AValue);
    TXQZMarginObject *Margin() const { return FMargin.get(); }
    void SetMargin(const TXQZMarginObject &AValue) { FMargin->Assign(AValue); }
    bool IgnoreLastEmptyLine() const { return FIgnoreLastEmptyLine; }
    void SetIgnoreLastEmptyLine(bool AValue) { FIgnoreLastEmptyLine = AValue; }
    void SetOnMarginRowPaint(TXQZOnMarginRowPaint AValue) { FOnMarginRowPaint = std::move(AValue); }
    // nullptr while the bar does not exist.
    TXQZScrollBar *HorzScrollBar() const { return FHScroll; }
    TXQZScrollBar *VertScrollBar() const { return FVScroll; }

    // The caret's column and its row's length, its row, the row count and
    // the first visible row. Row numbers given out are final: the lines in
    // front are laid out first.
    int Column();
    int Columns();
    int Row();
    int Rows();
    int FirstRow();

    int GetVisibleRowCount();
    // The base row height, the line gap and the ruled line's width.
    int RowHeight() override;

    // --- Scrolling ---------------------------------------------------------

    // -1 leaves a direction as it is; the layout keeps the view inside the
    // text. ScrollUp/Down count rows from the top row.
    void ScrollTo(int ATopRow, int AScrollOffset);
    void ScrollUp(int AStep);
    void ScrollDown(int AStep);

    // --- Line interface ----------------------------------------------------
    // Lines are the text's lines (between line breaks); Lines() offers the
    // same as a string list. GetLine, of the standard requests below, is by
    // rows like every other standard request.

    // Line AIndex's characters without its break; empty outside the lines.
    QString GetLineText(int AIndex);
    // Row AIndex's characters; empty outside the rows.
    QString GetRowText(int AIndex);
    void GetLineParas(int AIndex, int &AStart, int &ACount);
    // Refuses an index outside the lines with an assertion naming it.
    void SetLine(int AIndex, const QString &S);
    void AddLine(const QString &S);
    void InsertAtLine(int AIndex, const QString &S);
    void DeleteLine(int AIndex);
    void MoveLine(int ACurIndex, int ANewIndex);
    void ExchangeLines(int AIndex1, int AIndex2);

    // --- Requests of Qt-independent callers, by rows (0-based positions) ----
    // The answers a standard multi-line edit gives: "line" means row here.

    int GetLineCount() override { return Rows(); }
    int GetFirstVisibleLine() override { return FirstRow(); }
    // ARow's characters (GetRowText); empty when ARow is not a row.
    QString GetLine(int ARow) override;
    // The row of position AIndex (0-based); -1: the row of the selection start.
    int LineFromChar(int AIndex) override;
    // The 0-based position of ARow's first character; -1: the caret row.
    // -1 when ARow is not a row.
    int LineIndex(int ARow) override;
    // ARow's number of characters; -1: the caret row; 0 when not a row.
    int LineLength(int ARow) override;
    // Scrolls by ARows rows, then moves the caret AChars characters within
    // its row (never beyond its first column or its end).
    void LineScroll(int AChars, int ARows);
    // The client point of position AIndex (0-based); none beyond the text.
    std::optional<QPoint> PosFromChar(int AIndex) override;
    // Line and page steps (a page is 5 rows); other actions do nothing.
    void Scroll(QAbstractSlider::SliderAction AAction);
    void ScrollCaret();

    // --- Files (forwarded to Lines) ----------------------------------------

    void LoadFromFile(const QString &AFileName);
    void LoadFromFile(const QString &AFileName, std::optional<QStringConverter::Encoding> AEncoding);
    void SaveToFile(const QString &AFileName);
    void SaveToFile(const QString &AFileName, QStringConverter::Encoding AEncoding);

protected:
    TXQZSpellHost *CreateSpellHost() override;
    void LayoutInvalidated(TXQZEditChanges AChanges, int At) override;
    void HandleReplaceText(int At, const QString &AValue) override;
    void GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled) override;
    void GetCharXY(int APos, int &X, int &Y) override;
    int GetCharNear(QPoint P) override;
    void SetNewText() override;
    void DrawBack(QPainter *C) override;
    void DrawEditText(QPainter *C) override;
    QRegion ChangedArea() override;
    void UpdateScrollbarShowing(bool &ARedraw) override;
    void UpdateScrollbarParams() override;
    void ModifyPaintRect(TRect &ARect) override;
    void ModifyTextRect(TRect &ARect) override;

    // The memo's own keys (Tab, Enter, Up, Down, Page Up, Page Down,
    // Ctrl+Home, Ctrl+End); the rest is the base edit's table.
    bool GetCommandKey(int &AKey, Qt::KeyboardModifiers AShift) override;
    bool IsCommandKey(int AKey, Qt::KeyboardModifiers AShift) override;

    bool event(QEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:

    // A sub-object (margin, settings) reported a change.
    void GetChange(QObject *Sender);
    void AlignScrollBars();
    TXQZScrollBar *CreateScrollBar(Qt::Orientation AOrientation);
    void VertScrolled(int AAction);
    void HorzScrolled(int AAction);
    void MoveCaretToRowAt(int AX, int AY);
    // The caret's row as the view counts it (only the caret's line laid
    // out), and the final row of a position (every line in front laid out).
    int CaretRow();
    int ExactRowOf(int APos);
    // Scrolls to a row as the view counts it (the scroll bar's).
    void ScrollToRow(int ATopRow, int AScrollOffset);
    void DrawRows(QPainter *C, int AFirst, int AEnd);
    TXQZMemoSpellHost *SpellHost() const;

public:
    // The error shown at the caret changed (the spell link's caret timer):
    // the caret's line is repainted.
    void CaretErrorChanged();

private:
    // What the screen shows, as far as repainting after a change needs it.
    struct TViewState
    {
        bool Valid = false;
        int Top = 0;
        int Offset = 0;
        int Width = 0;
        int SelStart = 0;
        int SelLength = 0;
        int SelFirstRow = 0;  // rows [SelFirstRow, SelEndRow) show a selection
        int SelEndRow = 0;
        int CaretFirstRow = 0;  // rows of the caret's line
        int CaretEndRow = 0;
    };
    TViewState CurrentView();
    // The rows [AFrom, ATo) of the view as a rectangle (empty off screen).
    QRect RowsArea(int AFrom, int ATo, int ATop);
    // The rows [AFirst, AEnd) that intersect the painter's clip.
    void ClipRows(QPainter *C, int &AFirst, int &AEnd);
    TViewState FPainted;
    bool FCaretLineDirty = false;
    // Lays out the lines not laid out yet in slices of a few milliseconds
    // while the event loop is idle (a QObject child).
    QTimer *FLayoutTimer = nullptr;
    void CompleteLayoutSlice();

    // Rows as laid out for drawing, by their characters: a repaint after a
    // keystroke lays out only the rows that changed.
    struct TRowLayoutCache;
    std::unique_ptr<TRowLayoutCache> FRowLayouts;
    std::unique_ptr<TXQZMemoTextLayout> FDisplayText;
    std::unique_ptr<TXQZMemoStrings> FStrings;
    TXQZScrollBar *FHScroll = nullptr;  // QObject children
    TXQZScrollBar *FVScroll = nullptr;
    TXQZMemoScrollBarKind FScrollBars = skNone;
    TRect FFullTextRect;
    bool FWantTabs = false;
    bool FWantReturns = true;
    bool FWordWrap = true;
    std::unique_ptr<TXQZMarginObject> FMargin;
    TRect FMarginRect;
    QPen FLineStyle;
    int FTabChars = 8;
    bool FLined = false;
    int FLineGap = 2;
    bool FIgnoreLastEmptyLine = false;
    TXQZOnMarginRowPaint FOnMarginRowPaint;
    // The edit the base is carrying out: its start and how many characters
    // it removes (from HandleReplaceText to the text change it announces).
    int FEditStart = 0;
    int FEditRemoved = 0;
    int FEditOldLength = 0;
};
