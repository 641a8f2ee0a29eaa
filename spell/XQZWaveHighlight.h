#pragma once
// The renderer of the wavy underline under misspelled words.

#include "framework/XQZExport.h"
#include "framework/XQZColor.h"
#include "framework/XQZRect.h"

#include <QImage>

class QPainter;

// Draws the wavy underline. A strip of 120 x 3 premultiplied pixels holding
// 20 periods of the wave is rendered once per colour and then tiled along the
// requested span with source-over blending. On a high-density device the
// strip is made for its device pixel ratio (each pixel of the wave becomes a
// block of whole device pixels), so that the wave keeps its shape and grows
// with the ratio instead of being resampled.
class XQZ_EXPORT TXQZWaveHighlight
{
public:
    TXQZWaveHighlight() = delete;

    static constexpr int WAVE_WIDTH = 120;
    static constexpr int WAVE_HEIGHT = 3;

    // Draws the wave in colour C over the columns X1 (inclusive) to X2
    // (exclusive), top row at Y, clipped to R when R is not nullptr.
    static void Draw(QPainter *DC, int X1, int X2, int Y, const TRect *R, TColor C);

    // The cached strip (nullptr before the first draw) and its colour.
    static const QImage *CachedStrip();
    static TColor CachedColor();
    // Frees the cached strip.
    static void FreeStrip();

private:
    // The strip for colour C at AScale device pixels per pixel.
    static const QImage &GetBitmap(TColor C, qreal AScale = 1);
    static QImage InitBitmap(TColor C);
};
