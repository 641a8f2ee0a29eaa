#include "framework/XQZCaret.h"

#include <QApplication>
#include <QPainter>
#include <QTransform>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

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
    // Inverting keeps the character under a block caret readable. The thin
    // caret is as many whole device pixels wide as the device pixel ratio
    // rounds to, so that it neither blurs nor vanishes on a dense screen.
    QRectF area(r);
    const qreal dpr = APainter->device() ? APainter->device()->devicePixelRatioF() : 1;
    if (FStyle == csDefault && dpr > 0) {
        area.setWidth(std::max<qreal>(1, std::lround(dpr)) / dpr);
        // Its left edge on a device pixel's edge, or a fractional ratio
        // would leave it a pixel short.
        const QTransform toDevice = APainter->deviceTransform();
        bool invertible = false;
        const QTransform back = toDevice.inverted(&invertible);
        if (invertible && !toDevice.isRotating()) {
            const QPointF corner = toDevice.map(area.topLeft());
            area.moveLeft(back.map(QPointF(std::round(corner.x()), corner.y())).x());
        }
    }
    APainter->save();
    APainter->setCompositionMode(QPainter::CompositionMode_Difference);
    APainter->fillRect(area, Qt::white);
    APainter->restore();
}

void TXQZCaret::Blink()
{
    FShown = !FShown;
    RepaintCaret();
}

void TXQZCaret::RepaintCaret() const
{
    // One pixel more: a thin caret on a dense screen may reach into it.
    if (FOwner && FEnabled)
        FOwner->update(Rect().adjusted(0, 0, 1, 0));
}

void TXQZCaret::RestartBlinking()
{
    FTimer->stop();
    if (FEnabled && FBlinkRate > 0)
        FTimer->start(FBlinkRate);
}
