#include "spell/XQZWaveHighlight.h"

#include "framework/XQZColorConvert.h"
#include "spell/XQZSpellHooks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// The cached strip and the colour it was built for; empty until the first draw.
std::unique_ptr<QImage> &WaveStrip()
{
    static std::unique_ptr<QImage> strip;
    return strip;
}

TColor &WaveColor()
{
    static TColor color = clBlack;
    return color;
}

qreal &WaveScale()
{
    static qreal scale = 1;
    return scale;
}

// AStrip drawn for AScale device pixels per pixel: every device pixel takes
// the strip pixel it lies in, so the wave stays opaque or clear throughout.
QImage ScaledStrip(const QImage &AStrip, qreal AScale)
{
    const int w = std::max(1, int(std::lround(AStrip.width() * AScale)));
    const int h = std::max(1, int(std::lround(AStrip.height() * AScale)));
    QImage scaled(w, h, QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(int((y + 0.5) / AScale), AStrip.height() - 1);
        const auto *from = reinterpret_cast<const std::uint32_t *>(AStrip.constScanLine(sy));
        auto *to = reinterpret_cast<std::uint32_t *>(scaled.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[std::min(int((x + 0.5) / AScale), AStrip.width() - 1)];
    }
    scaled.setDevicePixelRatio(AScale);
    return scaled;
}

} // namespace

QImage TXQZWaveHighlight::InitBitmap(TColor C)
{
    QImage strip(WAVE_WIDTH, WAVE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    if (strip.isNull())
        throw std::bad_alloc();

    // Alpha in the top byte, then red, green and blue: the value an opaque
    // premultiplied pixel has.
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(C));
    const std::uint32_t pixel = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u)
                                | ((rgb >> 16) & 0xFFu);

    // A zigzag: the level climbs 0, 1, 2, 3 and falls back to 0 over six
    // columns; in each column the rows level and level - 1 are opaque.
    int ly = 0;
    int sp = 1;
    for (int x = 0; x < WAVE_WIDTH; ++x) {
        for (int y = 0; y < WAVE_HEIGHT; ++y) {
            auto *row = reinterpret_cast<std::uint32_t *>(strip.scanLine(y));
            row[x] = (y == ly || y == ly - 1) ? pixel : 0u;
        }
        ly += sp;
        if (ly == 0 || ly == WAVE_HEIGHT)
            sp = -sp;
    }
    return strip;
}

const QImage &TXQZWaveHighlight::GetBitmap(TColor C, qreal AScale)
{
    std::unique_ptr<QImage> &strip = WaveStrip();
    if (!strip || C != WaveColor() || AScale != WaveScale()) {
        strip.reset();
        strip = std::make_unique<QImage>(AScale == 1 ? InitBitmap(C) : ScaledStrip(InitBitmap(C), AScale));
        WaveColor() = C;
        WaveScale() = AScale;
    }
    return *strip;
}

const QImage *TXQZWaveHighlight::CachedStrip()
{
    return WaveStrip().get();
}

TColor TXQZWaveHighlight::CachedColor()
{
    return WaveColor();
}

void TXQZWaveHighlight::FreeStrip()
{
    WaveStrip().reset();
}

void TXQZWaveHighlight::Draw(QPainter *DC, int X1, int X2, int Y, const TRect *R, TColor C)
{
    if (!DC)
        return;
    // The strip is made for the device's density; its size in pixels stays
    // 120 x 3.
    const qreal scale = DC->device() ? DC->device()->devicePixelRatioF() : 1;
    const QImage &wave = GetBitmap(C, scale > 0 ? scale : 1);
    const int bw = WAVE_WIDTH;
    const int bh = WAVE_HEIGHT;
    int xoff = 0;
    int yoff = 0;
    int dh = bh;
    if (R) {
        if (R->Left > X1) {
            // Cut, not shifted: the wave keeps the phase it has at the X1
            // passed in. Advance X1 by whole strips until it lies beyond
            // R.Left; the source column is where R.Left falls in that strip.
            // (In 64 bits: the distance may exceed the range of int.)
            const std::int64_t gap = std::int64_t(R->Left) - X1;
            const std::int64_t advanced = X1 + (gap / bw + 1) * bw;
            xoff = int(bw - (advanced - R->Left));
            X1 = R->Left;
        }
        X2 = std::min(X2, R->Right);
        if (R->Top > Y) {
            yoff = R->Top - Y;
            Y = R->Top;
        }
        dh = std::min(bh - yoff, R->Bottom - Y);
        if (dh <= 0)
            return;
    }
    if (X1 >= X2)
        return;

    const QPainter::CompositionMode oldMode = DC->compositionMode();
    DC->setCompositionMode(QPainter::CompositionMode_SourceOver);
    while (X1 < X2) {
        const int dw = std::min(bw - xoff, X2 - X1);
        if (wave.devicePixelRatio() == 1)
            DC->drawImage(QPoint(X1, Y), wave, QRect(xoff, yoff, dw, dh));
        else
            DC->drawImage(QRectF(X1, Y, dw, dh), wave,
                          QRectF(xoff * scale, yoff * scale, dw * scale, dh * scale));
        xoff = 0;
        X1 += dw;
    }
    DC->setCompositionMode(oldMode);
}

namespace {

// The checker draws its error marks with the wave once this library is loaded.
const bool MARK_PAINTER_REGISTERED = [] {
    XQZSpellHooks().DrawMark = &TXQZWaveHighlight::Draw;
    return true;
}();

} // namespace
