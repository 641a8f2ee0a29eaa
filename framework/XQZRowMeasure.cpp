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

int TXQZRowMeasure::Measure(const QString &AText, int AMaxExtent, std::vector<int> &AExtents) const
{
    AExtents.assign(std::size_t(AText.size()), 0);
    QTextLayout layout(AText, FFont);
    QTextLine line;
    LayOutRow(layout, line);
    int fit = 0;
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
    for (int i = 0; i < AText.size(); ++i) {
        if (AMaxExtent >= 0 && AExtents[std::size_t(i)] > AMaxExtent)
            break;
        fit = i + 1;
    }
    return fit;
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
