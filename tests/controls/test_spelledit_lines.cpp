// The lines a document editor's adapter reports stay the lines the widget
// displays while the document is edited: an edit drops only the lines read
// from the edited paragraph on, and those are read again as they are asked
// for. Every case compares the adapter's whole view (fragments in order,
// their text and start, the line of each start) with the lines of the
// widget's own layout.

#include "SpellEditFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLine>
#include <QTextTable>

#include <functional>

using namespace spelledit;

namespace {

struct Line
{
    int Start;
    QString Text;
    bool operator==(const Line &A) const { return Start == A.Start && Text == A.Text; }
};

std::ostream &operator<<(std::ostream &AOut, const Line &ALine)
{
    return AOut << ALine.Start << ":\"" << ALine.Text.toStdString() << '"';
}

QTextDocument *DocumentOf(QWidget *E)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        return plain->document();
    return static_cast<QTextEdit *>(E)->document();
}

QTextCursor CursorOf(QWidget *E)
{
    return QTextCursor(DocumentOf(E));
}

// Every line the widget displays, from its own layout. The rich-text layout
// lays out the whole document; the plain-text layout lays out a paragraph
// only when it is shown, and counts one not laid out yet as one line: so
// does the adapter, and it is not laid out here.
QList<Line> Displayed(QWidget *E)
{
    QTextDocument *doc = DocumentOf(E);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const bool onDemand = qobject_cast<QPlainTextEdit *>(E) != nullptr;
    if (!onDemand)
        layout->documentSize();
    QList<Line> lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        if (onDemand && (!block.layout() || block.layout()->lineCount() == 0)) {
            QString text = block.text();
            text.replace(QChar(0x2028), QLatin1Char(' '));
            text.replace(QChar(0xFFFC), QLatin1Char(' '));
            lines.append({block.position(), text});
            continue;
        }
        if (!block.layout() || block.layout()->lineCount() == 0)
            layout->blockBoundingRect(block);
        const QTextLayout *blockLayout = block.layout();
        for (int k = 0; k < blockLayout->lineCount(); ++k) {
            const QTextLine line = blockLayout->lineAt(k);
            QString text = block.text().mid(line.textStart(), line.textLength());
            text.replace(QChar(0x2028), QLatin1Char(' '));
            text.replace(QChar(0xFFFC), QLatin1Char(' '));
            lines.append({block.position() + line.textStart(), text});
        }
    }
    return lines;
}

// The adapter's fragments in the order the spell link walks them.
QList<Line> Fragments(TXQZSpellEdit *AAdapter)
{
    TXQZSpellHost *host = AAdapter->Link()->Host();
    QList<Line> lines;
    int current = -1;
    int previous = -1;
    const int *prev = nullptr;
    while (host->GetFragment(prev, current)) {
        EXPECT_EQ(current, int(lines.size()));
        const QChar *text = nullptr;
        int length = 0;
        int offset = 0;
        host->GetText(current, text, length, offset);
        lines.append({offset, QString(text, length)});
        previous = current;
        prev = &previous;
    }
    return lines;
}

// The adapter's view against the widget's, line for line.
void ExpectDisplayedLines(Spelled &S, const char *AStep)
{
    SCOPED_TRACE(AStep);
    const QList<Line> expected = Displayed(S.Edit.get());
    const QList<Line> actual = Fragments(S.Adapter);
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "line " << i;
        EXPECT_EQ(S.Adapter->LineFromChar(expected[i].Start), i) << "line " << i;
    }
    EXPECT_EQ(S.Adapter->LineCount(), int(expected.size()));
}

// Ten numbered paragraphs, the odd ones long enough to wrap.
QString Paragraphs()
{
    QStringList list;
    for (int i = 0; i < 10; ++i) {
        QString p = QStringLiteral("Paragraph %1 starts here").arg(i);
        if (i % 2 == 1)
            for (int k = 0; k < 6; ++k)
                p += QStringLiteral(" and then some more words follow");
        list << p;
    }
    return list.join(QLatin1Char('\n'));
}

int BlockPosition(QWidget *E, int ABlock)
{
    return DocumentOf(E)->findBlockByNumber(ABlock).position();
}

void Insert(QWidget *E, int APos, const QString &AText)
{
    QTextCursor c = CursorOf(E);
    c.setPosition(APos);
    c.insertText(AText);
}

void Remove(QWidget *E, int AFrom, int ATo)
{
    QTextCursor c = CursorOf(E);
    c.setPosition(AFrom);
    c.setPosition(ATo, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

struct EditCase
{
    const char *Name;
    std::function<void(QWidget *)> Edit;
};

const EditCase kEdits[] = {
    {"a middle paragraph wraps to more lines",
     [](QWidget *E) {
         Insert(E, BlockPosition(E, 4) + 5, QString(" and a long addition of many more words").repeated(4));
     }},
    {"a wrapped middle paragraph gets shorter",
     [](QWidget *E) { Remove(E, BlockPosition(E, 5) + 10, BlockPosition(E, 6) - 1); }},
    {"paragraphs are added in the middle",
     [](QWidget *E) {
         Insert(E, BlockPosition(E, 3) + 4, QStringLiteral("\nnew short one\nnew long one") + QString(" with several more words to wrap").repeated(5) + "\n");
     }},
    {"paragraphs are removed from the middle",
     [](QWidget *E) { Remove(E, BlockPosition(E, 2) + 6, BlockPosition(E, 6) + 12); }},
    {"two paragraphs are joined",
     [](QWidget *E) { Remove(E, BlockPosition(E, 5) - 1, BlockPosition(E, 5)); }},
    {"a paragraph is split",
     [](QWidget *E) { Insert(E, BlockPosition(E, 7) + 40, QStringLiteral("\n")); }},
    {"the first paragraph changes",
     [](QWidget *E) { Insert(E, 0, QStringLiteral("Some words before everything else, enough of them to wrap the line once more. ")); }},
    {"the last paragraph goes",
     [](QWidget *E) { Remove(E, BlockPosition(E, 9) - 1, DocumentOf(E)->characterCount() - 1); }},
    {"several edits before the lines are asked for again",
     [](QWidget *E) {
         Insert(E, BlockPosition(E, 8), QStringLiteral("Later edit first. "));
         Insert(E, BlockPosition(E, 1) + 3, QString(" earlier edit second").repeated(8));
         Remove(E, BlockPosition(E, 4), BlockPosition(E, 5));
     }},
    {"an edit and its undo",
     [](QWidget *E) {
         Insert(E, BlockPosition(E, 3) + 2, QStringLiteral("\nundone paragraph") + QString(" that wraps").repeated(12));
         DocumentOf(E)->undo();
     }},
    {"an edit, its undo and its redo",
     [](QWidget *E) {
         Remove(E, BlockPosition(E, 1) + 3, BlockPosition(E, 4) + 3);
         DocumentOf(E)->undo();
         DocumentOf(E)->redo();
     }},
};

// How much of the lines the adapter has read before the edit.
enum class ReadBefore { All, Painted, PaintedAtTheEnd };

class LinesAfterEdits : public ::testing::TestWithParam<std::tuple<Kind, ReadBefore>>
{
};

std::string LinesParamName(const ::testing::TestParamInfo<std::tuple<Kind, ReadBefore>> &AInfo)
{
    const char *read = "";
    switch (std::get<1>(AInfo.param)) {
    case ReadBefore::All: read = "AllRead"; break;
    case ReadBefore::Painted: read = "TopPainted"; break;
    case ReadBefore::PaintedAtTheEnd: read = "EndPainted"; break;
    }
    return std::string(KindName(std::get<0>(AInfo.param))) + "_" + read;
}

} // namespace

TEST_P(LinesAfterEdits, AreTheDisplayedLines)
{
    const auto [kind, read] = GetParam();
    for (const EditCase &edit : kEdits) {
        SCOPED_TRACE(edit.Name);
        Spelled s(kind, Paragraphs(), {}, QSize(300, 120));
        switch (read) {
        case ReadBefore::All:
            ExpectDisplayedLines(s, "before the edit");
            break;
        case ReadBefore::Painted:
            s.Paint();
            break;
        case ReadBefore::PaintedAtTheEnd: {
            auto *area = static_cast<QAbstractScrollArea *>(s.Edit.get());
            DocumentOf(s.Edit.get())->documentLayout()->documentSize();
            QCoreApplication::processEvents();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            s.Paint();
            break;
        }
        }
        edit.Edit(s.Edit.get());
        // The paint after the edit reads what it shows, then the whole
        // document is compared.
        s.Paint();
        ExpectDisplayedLines(s, "after the edit");
        // A second edit on lines read after the first.
        Insert(s.Edit.get(), BlockPosition(s.Edit.get(), 2) + 3, QString(" second edit").repeated(7));
        ExpectDisplayedLines(s, "after a second edit");
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, LinesAfterEdits,
                         ::testing::Combine(::testing::Values(Kind::Plain, Kind::Rich),
                                            ::testing::Values(ReadBefore::All, ReadBefore::Painted,
                                                              ReadBefore::PaintedAtTheEnd)),
                         LinesParamName);

// An edit in one cell of a table can re-wrap the cells before it (the
// columns share the table's width): their lines are read again too.
TEST(LinesInTables, AnEditReWrapsTheCellsBeforeIt)
{
    Spelled s(Kind::Rich, QStringLiteral("Text above the table."), {}, QSize(360, 200));
    auto *rich = static_cast<QTextEdit *>(s.Edit.get());
    QTextCursor c = rich->textCursor();
    c.movePosition(QTextCursor::End);
    QTextTable *table = c.insertTable(1, 4);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("first cell with a few words in it"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("second cell words"));
    table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("x"));
    table->cellAt(0, 3).firstCursorPosition().insertText(QStringLiteral("last"));
    s.Paint();
    ExpectDisplayedLines(s, "before the edit");
    const QList<Line> before = Displayed(s.Edit.get());

    // The third column takes more of the width: the first cell wraps anew.
    table->cellAt(0, 2).lastCursorPosition().insertText(
        QStringLiteral(" many more words that make this column much wider than before"));
    // Read before any paint (which would see the visible cells change): the
    // table may as well be out of view.
    ExpectDisplayedLines(s, "after the edit");
    // The case shows what it guards: the first cell's lines did change.
    EXPECT_NE(Displayed(s.Edit.get()).mid(0, 4), before.mid(0, 4));
}

// Changes of how the whole document wraps that reach the adapter by no
// notice (no edit, no resize of the viewport) re-wrap lines above the view;
// the lines shown are numbered from the new count.
TEST(LinesWithoutNotice, ReWrapAboveTheView)
{
    struct Case
    {
        const char *Name;
        std::function<void(QWidget *)> Change;
    };
    const Case cases[] = {
        {"wrap mode",
         [](QWidget *E) {
             if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
                 plain->setLineWrapMode(QPlainTextEdit::NoWrap);
             else
                 static_cast<QTextEdit *>(E)->setLineWrapMode(QTextEdit::NoWrap);
         }},
        {"tab stops",
         [](QWidget *E) {
             if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
                 plain->setTabStopDistance(plain->tabStopDistance() * 3);
             else
                 static_cast<QTextEdit *>(E)->setTabStopDistance(
                     static_cast<QTextEdit *>(E)->tabStopDistance() * 3);
         }},
    };
    QString text = QStringLiteral("short line\n");
    text += QString("\ta long\tline that\twraps several\ttimes").repeated(10) + "\n";
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("short %1\n").arg(i);
    for (Kind kind : {Kind::Plain, Kind::Rich})
        for (const Case &change : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + change.Name);
            Spelled s(kind, text, {}, QSize(300, 120));
            auto *area = static_cast<QAbstractScrollArea *>(s.Edit.get());
            // Scroll bars that come and go would resize the viewport.
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            DocumentOf(s.Edit.get())->documentLayout()->documentSize();
            QCoreApplication::processEvents();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            s.Paint();
            const QList<Line> before = Displayed(s.Edit.get());
            ExpectDisplayedLines(s, "before");
            change.Change(s.Edit.get());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            s.Paint();
            ExpectDisplayedLines(s, "after");
            EXPECT_NE(Displayed(s.Edit.get()).size(), before.size()); // the long line wraps anew
        }
}

// Whoever reads the lines while the document reports an edit, before the
// layout has taken the edit up, does not leave stale lines behind.
TEST(LinesDuringEditNotice, AreReadAgainAfterTheEdit)
{
    for (Kind kind : {Kind::Plain, Kind::Rich}) {
        SCOPED_TRACE(KindName(kind));
        Spelled s(kind, Paragraphs(), {}, QSize(300, 120));
        ExpectDisplayedLines(s, "before the edit");
        QTextDocument *doc = DocumentOf(s.Edit.get());
        int reads = 0;
        const auto connection = QObject::connect(doc, &QTextDocument::contentsChange, [&] {
            ++reads;
            Fragments(s.Adapter);
        });
        Insert(s.Edit.get(), BlockPosition(s.Edit.get(), 4) + 5,
               QString(" and a long addition of many more words").repeated(4));
        QObject::disconnect(connection);
        EXPECT_EQ(reads, 1);
        ExpectDisplayedLines(s, "after the edit");
    }
}

// A paste of thousands of paragraphs, its undo and its redo: the adapter
// lays out no paragraph the widget does not show (the plain-text layout
// counts one it has not laid out as one line, and so does the adapter);
// paragraphs scrolled into view later get their marks under their words.
TEST(LinesOfALargePaste, NoParagraphOutOfViewIsLaidOut)
{
    QString paste;
    for (int i = 0; i < 3000; ++i)
        paste += QStringLiteral("Paragraph %1 holds a wrongg word and enough other words to wrap twice "
                                "in the narrow view of this test\n")
                     .arg(i);
    auto laidOut = [](QWidget *E) {
        int count = 0;
        for (QTextBlock block = DocumentOf(E)->begin(); block.isValid(); block = block.next())
            if (block.layout() && block.layout()->lineCount() > 0)
                ++count;
        return count;
    };
    // The same steps on a bare widget and on one with the adapter.
    auto steps = [&](QWidget *E, std::vector<int> &ALaidOut) {
        auto *plain = static_cast<QPlainTextEdit *>(E);
        QTextCursor c = plain->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(paste);
        plain->setTextCursor(c);
        Render(E);
        ALaidOut.push_back(laidOut(E));
        plain->undo();
        Render(E);
        plain->redo();
        Render(E);
        ALaidOut.push_back(laidOut(E));
    };
    std::vector<int> bare;
    {
        auto e = MakeEdit(Kind::Plain, QStringLiteral("Start."), QSize(300, 120));
        steps(e.get(), bare);
    }
    Spelled s(Kind::Plain, QStringLiteral("Start."), {QStringLiteral("wrongg")}, QSize(300, 120));
    std::vector<int> spelled;
    steps(s.Edit.get(), spelled);
    ASSERT_EQ(spelled.size(), bare.size());
    for (std::size_t i = 0; i < bare.size(); ++i) {
        EXPECT_LT(bare[i], 100);
        EXPECT_LE(spelled[i], bare[i] + 1) << "step " << i;
    }

    // Scrolled to paragraphs read before they were laid out.
    auto *plain = static_cast<QPlainTextEdit *>(s.Edit.get());
    plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum() / 2);
    s.Paint();
    const auto marks = s.Checker.Spans();
    QList<QRect> words;  // each visible misspelled word: from its start to its end caret
    const int height = s.Target()->height();
    for (QTextBlock block = plain->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
        const int at = int(block.text().indexOf(QStringLiteral("wrongg")));
        QTextCursor c(block);
        c.setPosition(block.position() + at);
        const QRect start = plain->cursorRect(c);
        if (start.top() >= height)
            break;
        c.setPosition(block.position() + at + 6);
        words.append(QRect(QPoint(start.x(), start.top()), QPoint(plain->cursorRect(c).x(), start.bottom())));
    }
    ASSERT_FALSE(words.isEmpty());
    for (const QRect &word : words) {
        bool marked = false;
        for (const auto &mark : marks)
            marked = marked || (std::abs(mark.X1 - word.left()) <= 1 && std::abs(mark.X2 - word.right()) <= 1
                                && mark.Y >= word.top() && mark.Y <= word.bottom() + 1);
        EXPECT_TRUE(marked) << "no mark under the word at " << word.left() << "," << word.top();
    }
    EXPECT_EQ(marks.size(), words.size());
}

// The origin of every line in view is where the widget's own caret at the
// line's first character stands: scrolled by part of a line and sideways,
// with wrapped and unwrapped paragraphs.
TEST(LineOrigins, AreTheWidgetsCaretPositions)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += i % 3 == 0 ? QStringLiteral("Paragraph %1 long enough to wrap in this view, with several more words\n").arg(i)
                           : QStringLiteral("Short %1\n").arg(i);
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapped" : "unwrapped");
        Spelled s(Kind::Plain, text, {QStringLiteral("Paragraph"), QStringLiteral("Short")}, QSize(220, 160));
        auto *plain = static_cast<QPlainTextEdit *>(s.Edit.get());
        plain->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        plain->setCenterOnScroll(true);
        s.Paint();
        plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum() / 2 + 1);
        if (!wrap)
            plain->horizontalScrollBar()->setValue(17);
        s.Paint();
        const int top = s.Adapter->LineFromChar(plain->cursorForPosition(QPoint(0, 0)).position());
        ASSERT_GE(top, 0);
        QList<QPoint> carets;
        for (int i = top; i < top + 12; ++i) {
            QPoint origin;
            ASSERT_TRUE(s.Adapter->LineOrigin(i, origin));
            QTextCursor c(plain->document());
            c.setPosition(s.Adapter->LineIndex(i));
            carets.append(plain->cursorRect(c).topLeft());
            EXPECT_EQ(origin, carets.last()) << "line " << i;
        }
        // The paint's marks are drawn from the same origins (each draw is
        // given the line's x and a y on the line).
        ASSERT_FALSE(s.Checker.Draws.isEmpty());
        for (const auto &draw : s.Checker.Draws) {
            bool found = false;
            for (const QPoint &caret : carets)
                found = found || (draw.X == caret.x() && draw.Y > caret.y() && draw.Y < caret.y() + 20);
            EXPECT_TRUE(found) << "a draw at " << draw.X << "," << draw.Y << " starts on no line";
        }
    }
}
