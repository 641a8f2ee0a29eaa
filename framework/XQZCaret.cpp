#include "framework/XQZCaret.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

TXQZCaret::TXQZCaret(QWidget *AOwner)
    : FOwner(AOwner)
    , FTimer(std::make_unique<QTimer>())
{
    // Qt's flash time is a whole cycle; the caret's blink rate is one phase.
    const int flash = QApplication::cursorFlashTime();
    FBlinkRate = flash > 0 ? flash / 2 : 0;
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Blink(); });
}

TXQZCaret::~TXQZCaret() = default;

void TXQZCaret::SetBlinkRate(int AValue)
{
    if (AValue == FBlinkRate)
        return;
    FBlinkRate = AValue;
    RestartBlinking();
}

void TXQZCaret::SetStyle(TXQZCaretStyles AValue)
{
    if (AValue == FStyle)
        return;
    FStyle = AValue;
    FBuilt = false;
    if (FEnabled)
        BuildCaret();
}

void TXQZCaret::SetWidth(int AValue)
{
    FWidth = AValue;
    FBuilt = false;
    if (FEnabled)
        BuildCaret();
}

void TXQZCaret::SetHeight(int AValue)
{
    FHeight = AValue;
    FBuilt = false;
    if (FEnabled)
        BuildCaret();
}

void TXQZCaret::SetBitmap(const QPixmap &AValue)
{
    FBitmap = AValue;
    FBuilt = false;
    if (FEnabled)
        BuildCaret();
}

void TXQZCaret::SetCaretBmpMode(TXQZCaretBitmap AValue)
{
    FCaretBmp = AValue;
    FBuilt = false;
    if (FEnabled)
        BuildCaret();
}

void TXQZCaret::SetCanEnable(bool AValue)
{
    FCanEnable = AValue;
    if (!AValue)
        Disable();
}

void TXQZCaret::Assign(const TXQZCaret &ASource)
{
    if (&ASource == this)
        return;
    FBlinkRate = ASource.FBlinkRate;
    FStyle = ASource.FStyle;
    FWidth = ASource.FWidth;
    FHeight = ASource.FHeight;
    FBitmap = ASource.FBitmap;
    FCaretBmp = ASource.FCaretBmp;
    FCanEnable = ASource.FCanEnable;
    FBuilt = false;
    if (FEnabled) {
        BuildCaret();
        RestartBlinking();
    }
}

void TXQZCaret::BuildCaret()
{
    RepaintCaret();
    switch (FStyle) {
    case csDefault:
        FSize = QSize(1, FFontHeight);
        break;
    case csBlock:
    case csUnderBlock:
        FSize = QSize(FWidth, FHeight);
        break;
    case csUnder:
    case csOver:
        FSize = QSize(FWidth, 1);
        break;
    case csBitmap:
        FSize = FCaretBmp == cbBmpSize || FBitmap.isNull() ? FBitmap.size() : QSize(FWidth, FHeight);
        break;
    }
    FBuilt = true;
    RepaintCaret();
}

void TXQZCaret::Enable()
{
    if (!FCanEnable)
        return;
    if (!FBuilt)
        BuildCaret();
    FEnabled = true;
    FShown = true;
    RestartBlinking();
    RepaintCaret();
}

void TXQZCaret::Disable()
{
    FTimer->stop();
    if (!FEnabled)
        return;
    RepaintCaret();
    FEnabled = false;
    FShown = false;
}

void TXQZCaret::SetCaretPos(int X, int Y)
{
    if (!FOwner || !FOwner->hasFocus())
        return;
    if (FPos == QPoint(X, Y))
        return;
    RepaintCaret();
    FPos = QPoint(X, Y);
    // A moved caret shows at once and blinks from there.
    FShown = true;
    RestartBlinking();
    RepaintCaret();
}

QRect TXQZCaret::Rect() const
{
    int y = FPos.y();
    if (FStyle == csUnder)
        y += FFontHeight - 1;
    return QRect(QPoint(FPos.x(), y), FSize);
}

void TXQZCaret::Paint(QPainter *APainter) const
{
    if (!Visible() || FSize.isEmpty())
        return;
    const QRect r = Rect();
    if (FStyle == csBitmap && !FBitmap.isNull()) {
        if (FCaretBmp == cbTile)
            APainter->drawTiledPixmap(r, FBitmap);
        else
            APainter->drawPixmap(r, FBitmap);
        return;
    }
    // Inverting keeps the character under a block caret readable.
    APainter->save();
    APainter->setCompositionMode(QPainter::CompositionMode_Difference);
    APainter->fillRect(r, Qt::white);
    APainter->restore();
}

void TXQZCaret::Blink()
{
    FShown = !FShown;
    RepaintCaret();
}

void TXQZCaret::RepaintCaret() const
{
    if (FOwner && FEnabled)
        FOwner->update(Rect());
}

void TXQZCaret::RestartBlinking()
{
    FTimer->stop();
    if (FEnabled && FBlinkRate > 0)
        FTimer->start(FBlinkRate);
}
