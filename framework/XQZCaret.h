#pragma once
// The caret of an edit control. The control draws it in its own paint event
// (Paint); the caret blinks with a timer of its own and asks the control to
// repaint only the caret's rectangle at each phase change.

#include "framework/XQZExport.h"
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <memory>

class QPainter;
class QTimer;
class QWidget;

// The caret's enumerations, registered with Qt's meta-object system so that
// form designers offer them as choices; their names stay usable unqualified.
namespace XQZCaretEnums {
Q_NAMESPACE_EXPORT(XQZ_EXPORT)

enum TXQZCaretStyles
{
    csDefault,    // one pixel wide, one row high
    csBlock,      // Width x Height
    csUnder,      // Width x 1, under the row
    csOver,       // Width x 1, over the row
    csBitmap,     // the bitmap
    csUnderBlock  // Width x Height
};

enum TXQZCaretBitmap
{
    cbBmpSize,  // the bitmap at its own size
    cbTile,     // tiled over Width x Height
    cbStretch   // stretched to Width x Height
};

Q_ENUM_NS(TXQZCaretStyles)
Q_ENUM_NS(TXQZCaretBitmap)
} // namespace XQZCaretEnums
using namespace XQZCaretEnums;

class XQZ_EXPORT TXQZCaret
{
public:
    // AOwner is the control that shows the caret; it is not owned.
    explicit TXQZCaret(QWidget *AOwner);
    ~TXQZCaret();
    TXQZCaret(const TXQZCaret &) = delete;
    TXQZCaret &operator=(const TXQZCaret &) = delete;

    // Milliseconds of one phase (shown or hidden); 0 or less does not blink.
    int BlinkRate() const { return FBlinkRate; }
    void SetBlinkRate(int AValue);
    TXQZCaretStyles Style() const { return FStyle; }
    void SetStyle(TXQZCaretStyles AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue);
    int Height() const { return FHeight; }
    void SetHeight(int AValue);
    int FontHeight() const { return FFontHeight; }
    void SetFontHeight(int AValue) { FFontHeight = AValue; }
    const QPixmap &Bitmap() const { return FBitmap; }
    void SetBitmap(const QPixmap &AValue);
    TXQZCaretBitmap CaretBmpMode() const { return FCaretBmp; }
    void SetCaretBmpMode(TXQZCaretBitmap AValue);
    bool CanEnable() const { return FCanEnable; }
    void SetCanEnable(bool AValue);
    // Copies the published settings of another caret.
    void Assign(const TXQZCaret &ASource);

    // Computes the caret's size from its style.
    void BuildCaret();
    // Builds the caret once, then shows it and starts blinking (only when
    // CanEnable).
    void Enable();
    // Hides the caret and stops blinking.
    void Disable();
    bool Enabled() const { return FEnabled; }
    // Moves the caret; only while the owner has the focus.
    void SetCaretPos(int X, int Y);
    QPoint Pos() const { return FPos; }

    // The area the caret covers at its position.
    QRect Rect() const;
    // True while the caret is enabled and in its shown phase.
    bool Visible() const { return FEnabled && FShown; }
    // Draws the caret when visible.
    void Paint(QPainter *APainter) const;

    // The timer of the blinking (for tests, which fire it instead of waiting).
    QTimer *BlinkTimer() const { return FTimer.get(); }

private:
    void Blink();
    void RepaintCaret() const;
    void RestartBlinking();

    QWidget *FOwner;
    QPoint FPos{0, 0};
    int FWidth = 2;
    int FHeight = 10;
    int FFontHeight = 10;
    TXQZCaretStyles FStyle = csDefault;
    QPixmap FBitmap;
    TXQZCaretBitmap FCaretBmp = cbBmpSize;
    int FBlinkRate;
    bool FEnabled = false;
    bool FCanEnable = true;
    bool FBuilt = false;
    bool FShown = false;
    QSize FSize{1, 10};
    std::unique_ptr<QTimer> FTimer;
};
