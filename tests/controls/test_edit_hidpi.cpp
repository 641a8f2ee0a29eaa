// High-density screens: the wave under a misspelled word and the caret are
// drawn in whole device pixels that grow with the device pixel ratio, so
// that they keep their look (crisp, as thick relative to the text) at 1, 1.5
// and 2 device pixels per pixel. The edit is painted into images of each
// ratio, as a screen of that density would show it.

#include "EditFixture.h"
#include "PixelRuns.h"
#include "SpellEditFixture.h"

#include "controls/XQZEdit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// AEdit painted at ADpr device pixels per pixel.
QImage Render(QWidget &AEdit, qreal ADpr)
{
    QImage image(QSize(int(std::ceil(AEdit.width() * ADpr)), int(std::ceil(AEdit.height() * ADpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ADpr);
    image.fill(Qt::white);
    AEdit.render(&image);
    return image;
}

// The largest number of red device pixels in one column: the wave's
// thickness across its slope.
int WaveThickness(const QImage &AImage)
{
    int most = 0;
    for (int x = 0; x < AImage.width(); ++x) {
        int red = 0;
        for (int y = 0; y < AImage.height(); ++y)
            red += IsRed(AImage.pixel(x, y));
        most = std::max(most, red);
    }
    return most;
}

// Device pixels of the wave that are neither clearly red nor background:
// blur from scaling a wave drawn for another density.
int WaveBlur(const QImage &AImage)
{
    int blurred = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb p = AImage.pixel(x, y);
            if (qRed(p) - qGreen(p) > 40 && !IsRed(p))
                ++blurred;
        }
    return blurred;
}

// The width, in device pixels, of the darkest vertical bar in the caret's
// column range [AFrom, ATo) (device columns), read on the middle row.
int CaretWidth(const QImage &AImage, int AFrom, int ATo, int ARow)
{
    int width = 0;
    for (int x = AFrom; x < ATo; ++x)
        width += qGray(AImage.pixel(x, ARow)) < 100;
    return width;
}

TEST(HighDensity, WaveAndCaretGrowWithTheDevicePixelRatio)
{
    spelledit::DrawingChecker checker;
    checker.Wrong = {QStringLiteral("wrng")};
    TXQZEdit edit;
    edit.resize(200, edit.height());
    editfixture::ShowActive(&edit);
    edit.setFocus();
    edit.SetSpellChecker(&checker);
    edit.SetText(QStringLiteral("a wrng   "));
    edit.SetCurrentChar(edit.GetLength() + 1);
    QApplication::processEvents();

    const QImage one = Render(edit, 1);
    const QImage two = Render(edit, 2);
    const QImage oneAndHalf = Render(edit, 1.5);
    one.save(QStringLiteral(XQZ_BIN_DIR "/hidpi-1.png"));
    two.save(QStringLiteral(XQZ_BIN_DIR "/hidpi-2.png"));

    const int thick1 = WaveThickness(one);
    ASSERT_GE(thick1, 2);
    EXPECT_EQ(WaveThickness(two), 2 * thick1);
    EXPECT_EQ(WaveThickness(oneAndHalf), int(std::lround(1.5 * thick1)));
    // Drawn for the density, not scaled from the 1x strip: no blurred edge.
    EXPECT_EQ(WaveBlur(oneAndHalf), 0);

    // The caret: in whole device pixels, as many as the ratio rounds to.
    const QRect caret = edit.Caret()->Rect();
    ASSERT_TRUE(edit.Caret()->Visible());
    for (qreal dpr : {1.0, 1.5, 2.0}) {
        const QImage image = Render(edit, dpr);
        const int row = int((caret.top() + caret.height() / 2) * dpr);
        const int from = int(std::floor((caret.left() - 2) * dpr));
        const int to = int(std::ceil((caret.right() + 3) * dpr));
        EXPECT_EQ(CaretWidth(image, from, to, row), int(std::lround(dpr))) << dpr;
    }
    edit.SetSpellChecker(nullptr);
}

} // namespace
