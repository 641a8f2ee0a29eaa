// Right-to-left and mixed lines in Qt's standard edits with the adapter:
// every misspelled word's mark lies under its own glyphs, in a line edit
// (also one laid out right to left) and in the document editors (also where
// a right-to-left paragraph wraps).

#include "BidiLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

#include <gtest/gtest.h>

using namespace biditest;
using namespace spelledit;

namespace {

QSet<QString> WrongSet(const Line &ALine)
{
    return QSet<QString>(ALine.Wrong.begin(), ALine.Wrong.end());
}

// QLineEdit's caret rectangle begins this many pixels left of the caret.
constexpr int LINE_EDIT_CARET_MARGIN = 5;

// The x of the caret at APos in the widget's paint target, as the widget
// itself reports it.
int CaretX(QWidget *E, int APos)
{
    if (auto *e = qobject_cast<QLineEdit *>(E)) {
        e->setCursorPosition(APos);
        return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() + LINE_EDIT_CARET_MARGIN;
    }
    QTextCursor cursor(qobject_cast<QPlainTextEdit *>(E) ? static_cast<QPlainTextEdit *>(E)->document()
                                                         : static_cast<QTextEdit *>(E)->document());
    cursor.setPosition(APos);
    if (auto *e = qobject_cast<QPlainTextEdit *>(E))
        return e->cursorRect(cursor).x();
    return static_cast<QTextEdit *>(E)->cursorRect(cursor).x();
}

// The x at which the widget shows the start of an unwrapped line of AText
// shaped in the test font and ADirection: told by the caret inside the
// first misspelled word (never on the border of two runs).
int OriginX(QWidget *E, const Line &ALine, Qt::LayoutDirection ADirection)
{
    const int p = int(ALine.Text.indexOf(ALine.Wrong.first())) + 1;
    const auto layout = OneLine(ALine.Text, TestFont(), ADirection);
    return CaretX(E, p) - qRound(layout->lineAt(0).cursorToX(p));
}

// Paints the edit once with the caret at the end of its text (no error
// under it) and checks every mark against the glyphs of the line.
void ExpectMarksOf(Kind AKind, const Line &ALine, Qt::LayoutDirection AWidgetDirection)
{
    SCOPED_TRACE(std::string(KindName(AKind)) + " " + ALine.Name);
    Spelled s(AKind, ALine.Text, WrongSet(ALine), QSize(500, 120));
    s.Edit->setLayoutDirection(AWidgetDirection);
    s.Paint();
    // Every kind shapes a line in its text's direction, whatever the
    // widget's layout direction.
    const Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    const int origin = OriginX(s.Edit.get(), ALine, direction);
    SetCaret(s.Edit.get(), int(ALine.Text.size()));
    s.Paint();
    ExpectMarksUnderWords(ALine, TestFont(), origin, s.Checker.Spans(), direction);
}

const Line HEBREW_FIRST{"HebrewFirst", QStringLiteral("שלום עולם speling ספר וגם wrod"),
                        {QStringLiteral("speling"), QStringLiteral("ספר"), QStringLiteral("wrod")}};
const Line LATIN{"Latin", QStringLiteral("Teh quick brown fox jumsp over it."),
                 {QStringLiteral("Teh"), QStringLiteral("jumsp")}};

TEST(SpellEditBidi, MarksLieUnderTheirWordsInEveryKind)
{
    for (const Kind kind : {Kind::Line, Kind::Plain, Kind::Rich}) {
        for (const Line &line : LINES)
            ExpectMarksOf(kind, line, Qt::LeftToRight);
        ExpectMarksOf(kind, HEBREW_FIRST, Qt::LeftToRight);
        ExpectMarksOf(kind, LATIN, Qt::LeftToRight);
    }
}

TEST(SpellEditBidi, LineEditOfRightToLeftDirection)
{
    for (const Line &line : {LINES[0], LINES[2], HEBREW_FIRST, LATIN})
        ExpectMarksOf(Kind::Line, line, Qt::RightToLeft);
}

// A right-to-left paragraph wrapped into several lines: the marks of each
// displayed line lie under the glyphs of that line's misspelled words,
// placed as the widget's own layout placed them.
TEST(SpellEditBidi, WrappedRightToLeftParagraph)
{
    const QString text = QStringLiteral("שלום עולם ספר טוב מאוד יפה שלום עולם ספר טוב מאוד יפה "
                                        "שלום עולם ספר טוב מאוד יפה שלום עולם ספר טוב");
    for (const Kind kind : {Kind::Plain, Kind::Rich}) {
        SCOPED_TRACE(KindName(kind));
        Spelled s(kind, text, {QStringLiteral("ספר"), QStringLiteral("יפה")}, QSize(160, 300));
        SetCaret(s.Edit.get(), 0);
        s.Paint();
        QTextDocument *doc = qobject_cast<QPlainTextEdit *>(s.Edit.get())
                                 ? static_cast<QPlainTextEdit *>(s.Edit.get())->document()
                                 : static_cast<QTextEdit *>(s.Edit.get())->document();
        const QTextBlock block = doc->firstBlock();
        QTextLayout *layout = block.layout();
        ASSERT_GT(layout->lineCount(), 2);
        // Where the widget puts the block's layout: told by a caret
        // inside the first word.
        const int offsetX = CaretX(s.Edit.get(), 1) - qRound(layout->lineForTextPosition(1).cursorToX(1));
        // The glyph spans of every misspelled word, per displayed line.
        QList<Spans> words;
        for (const QString &word : {QStringLiteral("ספר"), QStringLiteral("יפה")})
            for (int at = int(text.indexOf(word)); at >= 0; at = int(text.indexOf(word, at + 1))) {
                Spans spans;
                for (const QGlyphRun &run : layout->glyphRuns(at, int(word.size())))
                    spans.append({offsetX + int(std::floor(run.boundingRect().left())),
                                  offsetX + int(std::ceil(run.boundingRect().right()))});
                words.append(spans);
            }
        const auto marks = s.Checker.Spans();
        ASSERT_GE(marks.size(), words.size());
        for (const auto &mark : marks) {
            bool inside = false;
            for (const Spans &word : words)
                for (const auto &glyphs : word)
                    inside = inside || (mark.X1 >= glyphs.first - 1 && mark.X2 <= glyphs.second + 1);
            EXPECT_TRUE(inside) << "a mark at " << mark.X1 << ".." << mark.X2 << " (y " << mark.Y
                                << ") lies under no misspelled word";
        }
        // Each word is covered where it shows.
        for (const Spans &word : words)
            for (const auto &glyphs : word) {
                bool covered = false;
                for (const auto &mark : marks)
                    covered = covered || (mark.X1 <= glyphs.first + 2 && mark.X2 >= glyphs.second - 2);
                EXPECT_TRUE(covered) << "no mark under " << glyphs.first << ".." << glyphs.second;
            }
    }
}

} // namespace
