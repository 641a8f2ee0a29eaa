#pragma once
// Reading rendered text back by pixels: where the words and the red waves are.

#include <QImage>
#include <QList>
#include <QPair>

inline bool IsRed(QRgb APixel)
{
    return qRed(APixel) > 200 && qGreen(APixel) < 90 && qBlue(APixel) < 90;
}

// Runs of columns in [ALeft, ARight) with text pixels in the rows [ATop, ABottom),
// split where more than AGap columns hold none (inside a word at most three do):
// the words as drawn. Red wave pixels are not text.
inline QList<QPair<int, int>> InkRuns(const QImage &AImage, int ALeft, int ARight, int ATop, int ABottom,
                                      int AGap = 4)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    int last = -1;
    for (int x = ALeft; x < ARight; ++x) {
        bool ink = false;
        for (int y = ATop; y < ABottom && !ink; ++y) {
            const QRgb pixel = AImage.pixel(x, y);
            ink = qGray(pixel) < 110 && !IsRed(pixel);
        }
        if (!ink)
            continue;
        if (start >= 0 && x - last > AGap) {
            runs.append({start, last});
            start = -1;
        }
        if (start < 0)
            start = x;
        last = x;
    }
    if (start >= 0)
        runs.append({start, last});
    return runs;
}
