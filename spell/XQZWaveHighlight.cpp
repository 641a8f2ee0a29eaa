#include "spell/XQZWaveHighlight.h"

#include "framework/XQZColorConvert.h"
#include "spell/XQZSpellHooks.h"

#include <QPainter>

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

const QImage &TXQZWaveHighlight::GetBitmap(TColor C)
{
    std::unique_ptr<QImage> &strip = WaveStrip();
    if (!strip || C != WaveColor()) {
        strip.reset();
        strip = std::make_unique<QImage>(InitBitmap(C));
        WaveColor() = C;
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
    const QImage &wave = GetBitmap(C);
    const int bw = wave.width();
    const int bh = wave.height();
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
        DC->drawImage(QPoint(X1, Y), wave, QRect(xoff, yoff, dw, dh));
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
