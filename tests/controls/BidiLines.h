#pragma once
// Right-to-left and mixed lines for the bidirectional tests of the edits,
// and the check that every misspelled word's mark lies under its own glyphs
// (compared with the glyph runs Qt shapes for the same line).

#include "SpellEditFixture.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace biditest {

using Spans = QList<QPair<int, int>>;

// AText shaped in AFont as one unwrapped line at x 0, in the paragraph
// direction given (else the text's own).
inline std::unique_ptr<QTextLayout> OneLine(const QString &AText, const QFont &AFont,
                                            Qt::LayoutDirection ADirection = Qt::LayoutDirectionAuto)
{
    auto layout = std::make_unique<QTextLayout>(AText, AFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(ADirection);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

// The x spans of the glyphs of [AFrom, ATo) of AText in that line, from
// Qt's glyph runs.
inline Spans GlyphSpans(const QString &AText, const QFont &AFont, int AFrom, int ATo,
                        Qt::LayoutDirection ADirection = Qt::LayoutDirectionAuto)
{
    const auto layout = OneLine(AText, AFont, ADirection);
    Spans spans;
    for (const QGlyphRun &run : layout->glyphRuns(AFrom, ATo - AFrom)) {
        const QRectF box = run.boundingRect();
        if (box.width() > 0)
            spans.append({int(std::floor(box.left())), int(std::ceil(box.right()))});
    }
    return spans;
}

struct Line
{
    const char *Name;
    QString Text;
    QStringList Wrong;
};

inline const Line LINES[] = {
    {"Hebrew", QStringLiteral("שלום עולם ספר טוב"), {QStringLiteral("שלום"), QStringLiteral("ספר")}},
    {"Arabic", QStringLiteral("مرحبا بالعالم كتاب جميل"), {QStringLiteral("مرحبا"), QStringLiteral("كتاب")}},
    {"Mixed", QStringLiteral("The word שלום is Hebrew and עולם too"),
     {QStringLiteral("שלום"), QStringLiteral("Hebrew"), QStringLiteral("עולם")}},
};

// Every mark drawn for the line lies under the glyphs of one misspelled
// word, and every misspelled word's glyphs are covered by its marks.
inline void ExpectMarksUnderWords(const Line &ALine, const QFont &AFont, int AOriginX,
                                  const QList<spelledit::DrawingChecker::Span> &AMarks,
                                  Qt::LayoutDirection ADirection = Qt::LayoutDirectionAuto)
{
    ASSERT_FALSE(AMarks.isEmpty()) << ALine.Name;
    std::string seen;
    for (const auto &mark : AMarks)
        seen += " " + std::to_string(mark.X1 - AOriginX) + ".." + std::to_string(mark.X2 - AOriginX);
    QList<Spans> words;
    for (const QString &word : ALine.Wrong) {
        const int at = int(ALine.Text.indexOf(word));
        ASSERT_GE(at, 0);
        words.append(GlyphSpans(ALine.Text, AFont, at, at + int(word.size()), ADirection));
    }
    for (const auto &mark : AMarks) {
        bool inside = false;
        for (const Spans &word : words)
            for (const auto &glyphs : word)
                inside = inside || (mark.X1 - AOriginX >= glyphs.first - 1 && mark.X2 - AOriginX <= glyphs.second + 1);
        EXPECT_TRUE(inside) << ALine.Name << ": a mark at " << mark.X1 - AOriginX << ".." << mark.X2 - AOriginX
                            << " lies under no misspelled word";
    }
    for (int w = 0; w < words.size(); ++w) {
        for (const auto &glyphs : words[w]) {
            int covered = 0;
            for (const auto &mark : AMarks)
                covered += std::max(0, std::min(mark.X2 - AOriginX, glyphs.second)
                                           - std::max(mark.X1 - AOriginX, glyphs.first));
            EXPECT_GE(covered, (glyphs.second - glyphs.first) * 3 / 4)
                << ALine.Name << ": " << ALine.Wrong[w].toStdString() << " is not marked under its glyphs "
                << glyphs.first << ".." << glyphs.second << "; marks:" << seen;
        }
    }
}

} // namespace biditest
