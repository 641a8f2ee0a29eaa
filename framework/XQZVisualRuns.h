#pragma once
// Where a range of characters of a shaped line shows: one span of x per
// visual run. In a right-to-left or mixed line the logical order of the
// characters is not their order on screen; a range that crosses a change of
// direction shows as several pieces, and a span taken from the range's two
// logical ends would cover the wrong glyphs.

#include "framework/XQZExport.h"

#include <QChar>

#include <utility>
#include <vector>

class QTextLine;

// True when no character of AText can be shown right to left, so that
// logical and visual order agree (every code point below the Hebrew block).
XQZ_EXPORT bool XQZIsPlainLeftToRight(const QChar *AText, int ALength);

// The visual runs of the characters [AFrom, ATo) of ALine (positions of the
// line's text, 0-based), as (left, right) x spans from the line's origin,
// left to right on screen: the glyph runs the line shaped for the range.
XQZ_EXPORT std::vector<std::pair<qreal, qreal>> XQZVisualRuns(const QTextLine &ALine, int AFrom, int ATo);

// The same runs as whole pixels in the form the edit controls give spelling
// areas: first column one right of the left edge, last column at the right.
XQZ_EXPORT std::vector<std::pair<int, int>> XQZVisualAreas(const QTextLine &ALine, int AFrom, int ATo);
