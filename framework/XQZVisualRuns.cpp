#include "framework/XQZVisualRuns.h"

#include <QGlyphRun>
#include <QTextLine>

#include <algorithm>
#include <cmath>

bool XQZIsPlainLeftToRight(const QChar *AText, int ALength)
{
    for (int i = 0; i < ALength; ++i)
        if (AText[i].unicode() >= 0x0590)
            return false;
    return true;
}

std::vector<std::pair<qreal, qreal>> XQZVisualRuns(const QTextLine &ALine, int AFrom, int ATo)
{
    std::vector<std::pair<qreal, qreal>> runs;
    if (!ALine.isValid() || ATo <= AFrom)
        return runs;
    // The shaped line's glyph runs of the range: one per visual run, each
    // spanning its glyphs' advances. (A cursor position at the border of two
    // runs belongs to both, so the characters' edges cannot be read from
    // cursor positions there.)
    for (const QGlyphRun &run : ALine.glyphRuns(AFrom, ATo - AFrom)) {
        const QRectF box = run.boundingRect();
        if (box.width() > 0)
            runs.emplace_back(box.left() - ALine.x(), box.right() - ALine.x());
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

std::vector<std::pair<int, int>> XQZVisualAreas(const QTextLine &ALine, int AFrom, int ATo)
{
    std::vector<std::pair<int, int>> areas;
    for (const auto &run : XQZVisualRuns(ALine, AFrom, ATo)) {
        // Rounded up as the measured extents are, so that a left-to-right
        // word gets the same columns either way.
        const int left = int(std::ceil(run.first - 1e-6));
        const int right = int(std::ceil(run.second - 1e-6));
        if (right > left)
            areas.emplace_back(left + 1, right);
    }
    return areas;
}
