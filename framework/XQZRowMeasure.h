#pragma once
// Measures and draws one row of text: a single line without wrapping, laid
// out by QTextLayout. Measuring and drawing share the layout so that what is
// measured is what is drawn. Extents are whole pixels and never decrease, so
// that hit-testing and caret placement can search them.

#include "framework/XQZExport.h"
#include <QFont>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

class XQZ_EXPORT TXQZRowMeasure
{
public:
    explicit TXQZRowMeasure(const QFont &AFont = QFont());

    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &AFont) { FFont = AFont; }

    // AExtents[i] := the width of the first i + 1 code units of AText (the
    // inner unit of a surrogate pair gets the pair's extent). Returns how
    // many code units fit in AMaxExtent pixels, or all when AMaxExtent < 0.
    int Measure(const QString &AText, int AMaxExtent, std::vector<int> &AExtents) const;
    // The extent of the whole row as Measure gives it for its last code unit
    // (for left-to-right text, where extents only grow), without measuring
    // every character.
    int EndExtent(const QString &AText) const;
    // Width of the whole row, in whole pixels.
    int TextWidth(const QString &AText) const;
    // Height of the row that holds AText, in whole pixels.
    int TextHeight(const QString &AText) const;
    // Draws the row with its top left corner at (X, Y).
    void Draw(QPainter *APainter, int X, int Y, const QString &AText) const;
    // The row laid out as Draw lays it out, for a caller that draws the same
    // row again and again (draw it at (X, Y) with QTextLayout::draw).
    std::unique_ptr<QTextLayout> Prepare(const QString &AText) const;

private:
    void MeasureWhole(const QString &AText, std::vector<int> &AExtents) const;
    void MeasurePieces(const QString &AText, std::vector<int> &AExtents) const;

    QFont FFont;
};
