#pragma once
// Helpers of the spelling components: an array builder that collects values
// into a growing array, and the renderer of the wavy underline under
// misspelled words.

#include "framework/XQZColor.h"
#include "framework/XQZRect.h"

#include <QImage>
#include <QList>

#include <algorithm>
#include <utility>
#include <vector>

class QPainter;

// Collects values into a growing array: the storage starts at 8 slots and
// doubles when full; ToArray trims it to the count. Collecting without
// duplicates means Contains before Add.
template <typename T>
struct TXQZArrayBuilder
{
    void Add(const T &AValue)
    {
        if (FCount == int(FItems.size()))
            FItems.resize(FItems.empty() ? 8 : FItems.size() * 2);
        FItems[std::size_t(FCount)] = AValue;
        ++FCount;
    }

    // Linear search with T's equality (for strings: exact, case-sensitive).
    bool Contains(const T &AValue) const
    {
        return std::find(FItems.begin(), FItems.begin() + FCount, AValue) != FItems.begin() + FCount;
    }

    int Count() const { return FCount; }
    int Capacity() const { return int(FItems.size()); }
    const T &operator[](int AIndex) const { return FItems[std::size_t(AIndex)]; }

    // The collected values, in the order they were added; the storage is
    // trimmed to the count.
    QList<T> ToArray()
    {
        FItems.resize(std::size_t(FCount));
        FItems.shrink_to_fit();
        return QList<T>(FItems.begin(), FItems.end());
    }

private:
    std::vector<T> FItems;
    int FCount = 0;
};

// Draws the wavy underline. A strip of 120 x 3 premultiplied pixels holding
// 20 periods of the wave is rendered once per colour and then tiled along the
// requested span with source-over blending.
class TXQZWaveHighlight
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
    static const QImage &GetBitmap(TColor C);
    static QImage InitBitmap(TColor C);
};
