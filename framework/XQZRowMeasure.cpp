#include "framework/XQZRowMeasure.h"

#include "framework/XQZRowLayout.h"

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
    // The row in pieces: every extent costs one piece, not the whole row
    // before it, so that measuring stays linear in the text's length.
    TXQZRowLayout row(FFont);
    row.SetText(AText);
    const int n = int(AText.size());
    AExtents.assign(std::size_t(n), 0);
    int fit = 0;
    for (int i = 0; i < n; ++i) {
        AExtents[std::size_t(i)] = row.Extent(i + 1);
        if (fit == i && (AMaxExtent < 0 || AExtents[std::size_t(i)] <= AMaxExtent))
            fit = i + 1;
    }
    return fit;
}

int TXQZRowMeasure::EndExtent(const QString &AText) const
{
    if (AText.isEmpty())
        return 0;
    TXQZRowLayout row(FFont);
    row.SetText(AText);
    return row.Width();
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
