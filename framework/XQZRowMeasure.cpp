#include "framework/XQZRowMeasure.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Lays AText out as one unwrapped line; the line is returned through ALine.
void LayOutRow(QTextLayout &ALayout, QTextLine &ALine)
{
    // Without the cache, ending the layout drops the shaped glyphs and
    // every position asked of the line afterwards shapes the row again.
    ALayout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    ALayout.setTextOption(option);
    ALayout.beginLayout();
    ALine = ALayout.createLine();
    if (ALine.isValid())
        ALine.setPosition(QPointF(0, 0));
    ALayout.endLayout();
}

} // namespace

TXQZRowMeasure::TXQZRowMeasure(const QFont &AFont)
    : FFont(AFont)
{
}

namespace {

// Rows longer than this are measured in pieces (see MeasurePieces).
constexpr qsizetype LONG_ROW = 4096;
constexpr qsizetype PIECE = 256;

} // namespace

int TXQZRowMeasure::Measure(const QString &AText, int AMaxExtent, std::vector<int> &AExtents) const
{
    if (AText.size() > LONG_ROW)
        MeasurePieces(AText, AExtents);
    else
        MeasureWhole(AText, AExtents);
    int fit = 0;
    for (int i = 0; i < AText.size(); ++i) {
        if (AMaxExtent >= 0 && AExtents[std::size_t(i)] > AMaxExtent)
            break;
        fit = i + 1;
    }
    return fit;
}

void TXQZRowMeasure::MeasurePieces(const QString &AText, std::vector<int> &AExtents) const
{
    // Asking the laid-out line for the position of every character costs
    // time in proportion to the characters in front of it: a very long row
    // is measured in pieces that end after a blank, so that measuring stays
    // linear. Kerning does not reach across a blank, so the pieces add up
    // to the row.
    const qsizetype n = AText.size();
    AExtents.assign(std::size_t(n), 0);
    std::vector<int> part;
    int base = 0;
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = std::min(start + PIECE, n);
        if (end < n) {
            qsizetype blank = end;
            while (blank > start + PIECE / 2 && AText.at(blank - 1) != QLatin1Char(' '))
                --blank;
            if (blank > start + PIECE / 2)
                end = blank;
            else if (AText.at(end - 1).isHighSurrogate())
                --end;
        }
        MeasureWhole(AText.mid(start, end - start), part);
        for (qsizetype i = 0; i < end - start; ++i)
            AExtents[std::size_t(start + i)] = base + part[std::size_t(i)];
        base += part.empty() ? 0 : part.back();
        start = end;
    }
}

void TXQZRowMeasure::MeasureWhole(const QString &AText, std::vector<int> &AExtents) const
{
    AExtents.assign(std::size_t(AText.size()), 0);
    QTextLayout layout(AText, FFont);
    QTextLine line;
    LayOutRow(layout, line);
    int extent = 0;
    for (int i = 0; i < AText.size(); ++i) {
        if (line.isValid())
            extent = std::max(extent, int(std::ceil(line.cursorToX(i + 1) - 1e-6)));
        AExtents[std::size_t(i)] = extent;
    }
    // The inner unit of a pair has no position of its own: it takes the
    // extent of the whole pair.
    for (int i = 0; i + 1 < AText.size(); ++i)
        if (AText.at(i).isHighSurrogate() && AText.at(i + 1).isLowSurrogate())
            AExtents[std::size_t(i)] = AExtents[std::size_t(i + 1)];
}

int TXQZRowMeasure::EndExtent(const QString &AText) const
{
    if (AText.isEmpty())
        return 0;
    QTextLayout layout(AText, FFont);
    QTextLine line;
    LayOutRow(layout, line);
    return line.isValid() ? std::max(int(std::ceil(line.cursorToX(int(AText.size())) - 1e-6)), 0) : 0;
}

int TXQZRowMeasure::TextWidth(const QString &AText) const
{
    QTextLayout layout(AText, FFont);
    QTextLine line;
    LayOutRow(layout, line);
    return line.isValid() ? int(std::ceil(line.naturalTextWidth() - 1e-6)) : 0;
}

int TXQZRowMeasure::TextHeight(const QString &AText) const
{
    QTextLayout layout(AText, FFont);
    QTextLine line;
    LayOutRow(layout, line);
    return line.isValid() ? int(std::ceil(line.height() - 1e-6)) : 0;
}

void TXQZRowMeasure::Draw(QPainter *APainter, int X, int Y, const QString &AText) const
{
    QTextLayout layout(AText, FFont);
    QTextLine line;
    LayOutRow(layout, line);
    layout.draw(APainter, QPointF(X, Y));
}

std::unique_ptr<QTextLayout> TXQZRowMeasure::Prepare(const QString &AText) const
{
    auto layout = std::make_unique<QTextLayout>(AText, FFont);
    QTextLine line;
    LayOutRow(*layout, line);
    return layout;
}
