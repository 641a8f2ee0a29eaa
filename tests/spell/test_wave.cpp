// The wavy underline: the cached strip, its pixels, tiling and clipping.

#include "spell/XQZSpellUtils.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Which strip rows are opaque in column x (a period of 6).
bool Opaque(int x, int y)
{
    static const bool table[3][6] = {
        {true, true, false, false, false, true},
        {false, true, true, false, true, true},
        {false, false, true, true, true, false},
    };
    // The double modulo maps negative columns into 0..5: x = -1 gives -1 % 6 = -1, then (-1 + 6) %
    // 6 = 5.
    return table[y][((x % 6) + 6) % 6];
}

constexpr QRgb BACKGROUND = 0xFF204060u; // opaque, distinct from any wave colour
// Opaque red as a QRgb, the value clRed is expected to produce.
constexpr QRgb RED = 0xFFFF0000u;

QImage Canvas(int AWidth = 300, int AHeight = 10)
{
    // Premultiplied ARGB matches the strip's format; with an opaque fill, pixel() returns
    // BACKGROUND unchanged.
    QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(BACKGROUND);
    return image;
}

// The painter ends when p leaves scope here, so the image is complete before the caller checks
// pixels.
void Draw(QImage &AImage, int X1, int X2, int Y, const TRect *R, TColor C = clRed)
{
    QPainter p(&AImage);
    TXQZWaveHighlight::Draw(&p, X1, X2, Y, R, C);
}

// Checks every pixel: inside [X1, X2) x [Y, Y + 3) clipped to the given
// bounds, the wave with its phase starting at APhaseOrigin; elsewhere the
// background.
void ExpectWave(const QImage &AImage, int APhaseOrigin, int X1, int X2, int Y, int ATop, int ABottom,
                QRgb AColor = RED)
{
    for (int y = 0; y < AImage.height(); ++y) {
        for (int x = 0; x < AImage.width(); ++x) {
            // Rows Y to Y + 2 form the wave, cut to the rows from ATop up to but not including
            // ABottom.
            const bool inside = x >= X1 && x < X2 && y >= std::max(Y, ATop) && y < std::min(Y + 3, ABottom);
            // The phase is taken relative to APhaseOrigin, so clipping must not shift which
            // columns are opaque.
            const QRgb expected = inside && Opaque(x - APhaseOrigin, y - Y) ? AColor : BACKGROUND;
            // ASSERT stops at the first wrong pixel instead of reporting every one of them.
            ASSERT_EQ(AImage.pixel(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

// A paint device that records every image blit.
class RecordingEngine : public QPaintEngine
{
public:
    // Records the target and source rectangle of each drawImage call, and each composition mode
    // the painter sets. Tests can then check how a span is tiled without reading pixels.
    struct Blit { QRectF Target; QRectF Source; };
    QList<Blit> Blits;
    QList<QPainter::CompositionMode> Modes;

    // Claiming every feature lets QPainter pass image draws to drawImage as they are.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &AState) override
    {
        // Only composition changes are recorded; other state updates are ignored.
        if (AState.state() & QPaintEngine::DirtyCompositionMode)
            Modes.append(AState.compositionMode());
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &ATarget, const QImage &, const QRectF &ASource, Qt::ImageConversionFlags) override
    {
        Blits.append({ATarget, ASource});
    }
    Type type() const override { return QPaintEngine::User; }
};

class RecordingDevice : public QPaintDevice
{
public:
    // Mutable because paintEngine is const but must hand out a non-const engine.
    mutable RecordingEngine Engine;
    QPaintEngine *paintEngine() const override { return &Engine; }

protected:
    // QPainter queries these metrics to begin on the device: a 2000 by 100 pixel, 32-bit surface
    // at 96 dpi.
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmWidth: return 2000;
        case PdmHeight: return 100;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// ---------------------------------------------------------------------------

TEST(WaveStrip, FirstDrawInBlackBuildsABlackStrip)
{
    // Clears the cached strip, so this draw is the one that builds it.
    TXQZWaveHighlight::FreeStrip();
    EXPECT_EQ(TXQZWaveHighlight::CachedStrip(), nullptr);
    QImage image = Canvas();
    Draw(image, 0, 6, 0, nullptr, clBlack);
    const QImage *strip = TXQZWaveHighlight::CachedStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(TXQZWaveHighlight::CachedColor(), clBlack);
    // Column 0, row 0 is opaque in the pattern, so it holds opaque black.
    EXPECT_EQ(strip->pixel(0, 0), 0xFF000000u);
    ExpectWave(image, 0, 0, 6, 0, 0, 10, 0xFF000000u);
}

// The strip is 120 columns, 20 whole periods of 6, so strips placed side by side continue the
// zigzag. Opaque pixels carry the colour at full alpha, and the others are fully transparent.
TEST(WaveStrip, PixelsFollowTheZigzag)
{
    QImage image = Canvas();
    Draw(image, 0, 1, 0, nullptr, clRed);
    const QImage *strip = TXQZWaveHighlight::CachedStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(strip->width(), 120);
    EXPECT_EQ(strip->height(), 3);
    for (int y = 0; y < 3; ++y) {
        const uchar *row = strip->constScanLine(y);
        for (int x = 0; x < 120; ++x) {
            const uchar *px = row + 4 * x;
            if (Opaque(x, y)) {
                // Bytes in memory: blue, green, red, alpha.
                EXPECT_EQ(px[0], 0x00) << x << "," << y;
                EXPECT_EQ(px[1], 0x00);
                EXPECT_EQ(px[2], 0xFF);
                EXPECT_EQ(px[3], 0xFF);
            } else {
                EXPECT_EQ(px[0] | px[1] | px[2] | px[3], 0) << x << "," << y;
            }
        }
    }
}

TEST(WaveStrip, RebuiltOnlyWhenTheColourChanges)
{
    QImage image = Canvas();
    Draw(image, 0, 10, 0, nullptr, clRed);
    // cacheKey changes whenever the image is rebuilt, so equal keys show the strip was reused.
    const qint64 red = TXQZWaveHighlight::CachedStrip()->cacheKey();
    Draw(image, 0, 10, 0, nullptr, clRed);
    EXPECT_EQ(TXQZWaveHighlight::CachedStrip()->cacheKey(), red);
    Draw(image, 0, 10, 0, nullptr, clBlue);
    EXPECT_NE(TXQZWaveHighlight::CachedStrip()->cacheKey(), red);
    EXPECT_EQ(TXQZWaveHighlight::CachedColor(), clBlue);
    EXPECT_EQ(TXQZWaveHighlight::CachedStrip()->pixel(0, 0), 0xFF0000FFu);

    // A system colour is resolved to the palette's current value.
    Draw(image, 0, 10, 0, nullptr, clWindowText);
    EXPECT_EQ(TXQZWaveHighlight::CachedColor(), clWindowText);
    // Alpha is forced to 0xFF because the strip is opaque wherever the wave is set.
    EXPECT_EQ(TXQZWaveHighlight::CachedStrip()->pixel(0, 0),
              QGuiApplication::palette().color(QPalette::Text).rgb() | 0xFF000000u);
}

// ---------------------------------------------------------------------------
// Drawing

TEST(WaveDraw, UnclippedSpanStartsAPeriodAtItsLeftEdge)
{
    QImage image = Canvas();
    Draw(image, 5, 20, 2, nullptr);
    ExpectWave(image, 5, 5, 20, 2, 0, 10);
}

TEST(WaveDraw, EmptyOrNegativeSpanDrawsNothing)
{
    // X2 equal to X1 and X2 below X1 both leave every pixel as background.
    for (int x2 : {7, 3}) {
        QImage image = Canvas();
        Draw(image, 7, x2, 2, nullptr);
        ExpectWave(image, 0, 0, 0, 0, 0, 0);
    }
}

// Clipping removes columns, but the phase stays anchored at X1. In the far case, 249 columns lie
// between X1 = 1 and R.Left = 250: two whole strips and 9 columns, so drawing resumes at strip
// column 9.
TEST(WaveDraw, ClipAtTheLeftCutsWithoutShiftingThePhase)
{
    const TRect r{10, 0, 100, 10};
    QImage image = Canvas();
    Draw(image, 5, 20, 2, &r);
    ExpectWave(image, 5, 10, 20, 2, 0, 10);

    // Far beyond whole strips.
    const TRect far{250, 0, 300, 10};
    QImage wide = Canvas();
    Draw(wide, 1, 300, 4, &far);
    ExpectWave(wide, 1, 250, 300, 4, 0, 10);

    // Exactly one strip width: the source column is 0 again.
    const TRect one{121, 0, 200, 10};
    QImage exact = Canvas();
    Draw(exact, 1, 150, 4, &one);
    ExpectWave(exact, 1, 121, 150, 4, 0, 10);
}

TEST(WaveDraw, ClipAtTheRightTopAndBottom)
{
    struct Case { TRect R; int Top; int Bottom; int X2; } cases[] = {
        {{0, 0, 17, 10}, 0, 10, 17},   // right edge
        {{0, 3, 300, 10}, 3, 10, 40},  // R.Top = Y + 1: only rows 1 and 2
        {{0, 4, 300, 10}, 4, 10, 40},  // R.Top = Y + 2: only row 2
        {{0, 0, 300, 4}, 0, 4, 40},    // bottom cuts row 2
        {{0, 0, 300, 2}, 0, 2, 40},    // bottom at Y: nothing
        {{0, 0, 300, 1}, 0, 1, 40},    // bottom above Y: nothing
        {{0, 5, 300, 10}, 5, 10, 40},  // top below the wave: nothing
    };
    for (const Case &c : cases) {
        // Top * 100 + Bottom labels each failing case, e.g. 310 for the R.Top = Y + 1 row.
        SCOPED_TRACE(c.R.Top * 100 + c.R.Bottom);
        QImage image = Canvas();
        Draw(image, 0, 40, 2, &c.R);
        ExpectWave(image, 0, 0, c.X2, 2, c.Top, c.Bottom);
    }
}

// Nothing happens with no painter. In the second call the distance from X1 to R.Left does not fit
// in int, yet the source column still comes out right. X2 ends the blit 10 columns after R.Left.
TEST(WaveDraw, NoPainterDrawsNothing)
{
    TXQZWaveHighlight::Draw(nullptr, 0, 10, 0, nullptr, clRed);
    const TRect far{2000000000, 0, 2000000100, 10};
    RecordingDevice device;
    QPainter p(&device);
    TXQZWaveHighlight::Draw(&p, -2000000000, 2000000010, 0, &far, clRed);
    // Only the 10 columns from R.Left to X2 are visible, so a single blit is made.
    ASSERT_EQ(device.Engine.Blits.size(), 1);
    // 4000000000 columns from X1 to R.Left: 33333333 strips and 40 columns.
    EXPECT_EQ(device.Engine.Blits[0].Source, QRectF(40, 0, 10, 3));
}

// 250 columns from X1 = 3 take two full strips and 10 columns, with no break in the pattern at the
// joins.
TEST(WaveDraw, LongSpanIsTiledSeamlessly)
{
    QImage image = Canvas(400, 8);
    Draw(image, 3, 253, 1, nullptr);
    ExpectWave(image, 3, 3, 253, 1, 0, 8);
}

// 250 columns from 10 give blits of 120, 120 and 10. The wave is drawn with SourceOver, and the
// caller's Xor mode is restored afterwards.
TEST(WaveDraw, BlitsOneStripPer120Columns)
{
    RecordingDevice device;
    {
        QPainter p(&device);
        p.setCompositionMode(QPainter::CompositionMode_Xor);
        TXQZWaveHighlight::Draw(&p, 10, 260, 5, nullptr, clRed);
        EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_Xor); // restored
    }
    const auto &blits = device.Engine.Blits;
    ASSERT_EQ(blits.size(), 3);
    EXPECT_EQ(blits[0].Target, QRectF(10, 5, 120, 3));
    EXPECT_EQ(blits[0].Source, QRectF(0, 0, 120, 3));
    EXPECT_EQ(blits[1].Target, QRectF(130, 5, 120, 3));
    EXPECT_EQ(blits[2].Target, QRectF(250, 5, 10, 3));
    EXPECT_EQ(blits[2].Source, QRectF(0, 0, 10, 3));
    EXPECT_TRUE(device.Engine.Modes.contains(QPainter::CompositionMode_SourceOver));

    // Clipped at the left: the first blit starts inside the strip.
    device.Engine.Blits.clear();
    // R.Left = 20 is 10 columns into the first strip, and R.Top = 6 is one row below Y = 5. So the
    // first blit reads from source column 10, row 1, at 110 by 2.
    const TRect r{20, 6, 500, 100};
    {
        QPainter p(&device);
        TXQZWaveHighlight::Draw(&p, 10, 260, 5, &r, clRed);
    }
    ASSERT_EQ(blits.size(), 3);
    EXPECT_EQ(blits[0].Target, QRectF(20, 6, 110, 2));
    EXPECT_EQ(blits[0].Source, QRectF(10, 1, 110, 2));
    EXPECT_EQ(blits[1].Source, QRectF(0, 1, 120, 2));
    EXPECT_EQ(blits[2].Target, QRectF(250, 6, 10, 2));
}

} // namespace
