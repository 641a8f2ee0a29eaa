// Input methods in the own edits: a composition is shown at the caret and
// never enters the text or the undo stack; a commit, also one that replaces
// text before the caret, is one undoable edit; the queries are answered from
// the caret's paragraph; a masked edit asks for a hidden, unlearned entry.

#include "EditFixture.h"
#include "PixelRuns.h"

#include "controls/XQZEdit.h"
#include "controls/XQZEditPreedit.h"
#include "controls/XQZMemo.h"

#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <gtest/gtest.h>

using namespace editfixture;

namespace {

using Attrs = QList<QInputMethodEvent::Attribute>;

void Compose(QWidget *AWidget, const QString &APreedit, int ACursor = -1, const Attrs &AExtra = {})
{
    Attrs attrs = AExtra;
    attrs.append({QInputMethodEvent::Cursor, ACursor < 0 ? int(APreedit.size()) : ACursor, 1, QVariant()});
    QInputMethodEvent event(APreedit, attrs);
    QApplication::sendEvent(AWidget, &event);
}

void Commit(QWidget *AWidget, const QString &ACommit, int AReplaceFrom = 0, int AReplaceLength = 0)
{
    QInputMethodEvent event;
    event.setCommitString(ACommit, AReplaceFrom, AReplaceLength);
    QApplication::sendEvent(AWidget, &event);
}

class InputMethod : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEdit.resize(300, FEdit.height());
        ShowActive(&FEdit);
        FEdit.setFocus();
        FEdit.SetText(QStringLiteral("abc"));
        FEdit.SetCurrentChar(4);
    }

    TXQZEdit FEdit;
};

TEST_F(InputMethod, ComposeChangeAndCommitIsOneStep)
{
    Compose(&FEdit, QStringLiteral("n"));
    Compose(&FEdit, QStringLiteral("ni"));
    EXPECT_EQ(FEdit.PreeditText(), QStringLiteral("ni"));
    EXPECT_EQ(FEdit.Text(), QStringLiteral("abc"));  // never in the text
    EXPECT_EQ(FEdit.UndoDepth(), 0);
    EXPECT_FALSE(FEdit.Modified());

    Commit(&FEdit, QStringLiteral("\u4f60"));
    EXPECT_EQ(FEdit.Text(), QStringLiteral("abc\u4f60"));
    EXPECT_TRUE(FEdit.PreeditText().isEmpty());
    EXPECT_EQ(FEdit.CurrentChar(), 5);
    EXPECT_EQ(FEdit.UndoDepth(), 1);
    FEdit.Undo();
    EXPECT_EQ(FEdit.Text(), QStringLiteral("abc"));
}

TEST_F(InputMethod, ComposeThenCancelLeavesNothing)
{
    Compose(&FEdit, QStringLiteral("ka"));
    Compose(&FEdit, QString());
    EXPECT_TRUE(FEdit.PreeditText().isEmpty());
    EXPECT_EQ(FEdit.Text(), QStringLiteral("abc"));
    EXPECT_EQ(FEdit.UndoDepth(), 0);
    EXPECT_FALSE(FEdit.Modified());
}

TEST_F(InputMethod, CommitReplacingTextBeforeTheCaret)
{
    struct Case
    {
        int From, Length;
        QString Commit, Result;
    };
    const Case cases[] = {
        {-2, 2, QStringLiteral("X"), QStringLiteral("aX")},   // a dead-key style correction
        {-1, 1, QString(), QStringLiteral("ab")},             // the input method deletes
        {-3, 1, QStringLiteral("Z"), QStringLiteral("Zbc")},  // a range that stops before the caret
    };
    for (const Case &c : cases) {
        FEdit.SetText(QStringLiteral("abc"));
        FEdit.SetCurrentChar(4);
        Commit(&FEdit, c.Commit, c.From, c.Length);
        EXPECT_EQ(FEdit.Text(), c.Result) << c.From;
        EXPECT_EQ(FEdit.UndoDepth(), 1) << c.From;
        FEdit.Undo();
        EXPECT_EQ(FEdit.Text(), QStringLiteral("abc")) << c.From;
    }
}

TEST_F(InputMethod, ReadOnlyRefusesCompositionAndCommit)
{
    FEdit.SetReadOnly(true);
    Compose(&FEdit, QStringLiteral("x"));
    Commit(&FEdit, QStringLiteral("y"));
    EXPECT_TRUE(FEdit.PreeditText().isEmpty());
    EXPECT_EQ(FEdit.Text(), QStringLiteral("abc"));
    EXPECT_FALSE(FEdit.inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(InputMethod, QueriesAnswerFromTheCaretParagraph)
{
    TXQZMemo memo;
    ShowActive(&memo);
    memo.setFocus();
    memo.SetText(QStringLiteral("first\r\nsecond line"));
    memo.SetSel(9, 13);  // "cond"
    EXPECT_TRUE(memo.inputMethodHints() & Qt::ImhMultiLine);
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("second line"));
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), memo.CurrentChar() - 1);
    const int cursor = memo.inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int anchor = memo.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    EXPECT_EQ(std::minmax(cursor, anchor), std::minmax(2, 6));
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("cond"));
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImTextBeforeCursor).toString() +
                  memo.inputMethodQuery(Qt::ImTextAfterCursor).toString(),
              QStringLiteral("second line"));

    // The cursor rectangle is the caret's, and follows the composition's cursor.
    memo.SetSel(7, 7);
    const QRect before = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(memo.rect().contains(before.center()));
    Compose(&memo, QStringLiteral("xyz"), 2);
    EXPECT_GT(memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), before.x());

    // A selection set by the input method is paragraph-relative too.
    QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, 1, 3, QVariant()}});
    QApplication::sendEvent(&memo, &select);
    EXPECT_EQ(memo.GetSelText(), QStringLiteral("eco"));
}

TEST_F(InputMethod, MaskedEditAsksForAHiddenUnlearnedEntry)
{
    FEdit.SetPasswordChar(QChar(u'*'));
    const auto hints = Qt::InputMethodHints(FEdit.inputMethodQuery(Qt::ImHints).toInt());
    EXPECT_TRUE(hints & Qt::ImhHiddenText);
    EXPECT_TRUE(hints & Qt::ImhSensitiveData);
    EXPECT_TRUE(hints & Qt::ImhNoPredictiveText);
    FEdit.SelectAll();
    EXPECT_EQ(FEdit.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("***"));
    EXPECT_TRUE(FEdit.inputMethodQuery(Qt::ImCurrentSelection).toString().isEmpty());
    FEdit.SetPasswordChar(QChar());
    EXPECT_FALSE(Qt::InputMethodHints(FEdit.inputMethodQuery(Qt::ImHints).toInt()) & Qt::ImhHiddenText);
}

// The composition shows at the caret with the input method's underline and
// cursor, in front of the text after the caret; the screenshot is kept
// beside the test program for a look.
TEST_F(InputMethod, CompositionIsDrawnAtTheCaret)
{
    FEdit.SetText(QStringLiteral("Hello world"));
    FEdit.SetCurrentChar(7);  // before "world"
    QApplication::processEvents();
    const QImage plain = FEdit.grab().toImage();
    const QRect caret = FEdit.Caret()->Rect();

    QTextCharFormat underline;
    underline.setFontUnderline(true);
    underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    Compose(&FEdit, QStringLiteral("\u00f1and\u00fa"), 1,
            {{QInputMethodEvent::TextFormat, 0, 5, QVariant(QTextFormat(underline))}});
    QApplication::processEvents();
    const QImage composing = FEdit.grab().toImage();
    composing.save(QStringLiteral(XQZ_BIN_DIR "/ime-preedit.png"));

    // Left of the caret nothing changed; right of it the composition shows,
    // and the rest of the row ("world") moved right by its width, unchanged.
    const TRect text = FEdit.TextRect();
    const QList<QPair<int, int>> left = InkRuns(plain, text.Left, caret.left(), text.Top, text.Bottom);
    EXPECT_EQ(InkRuns(composing, text.Left, caret.left(), text.Top, text.Bottom), left);
    const int width = FEdit.Preedit()->Width(FEdit.font());
    ASSERT_GT(width, 10);
    const int tail = FEdit.Preedit()->Width(FEdit.font()) + 1;
    const QRect world(caret.left() + 2, text.Top, 36, text.Height());
    EXPECT_EQ(composing.copy(world.translated(tail, 0)), plain.copy(world));
    const auto right = InkRuns(composing, caret.left(), caret.left() + width + 2, text.Top, text.Bottom);
    ASSERT_FALSE(right.isEmpty());
    EXPECT_LE(right.first().first, caret.left() + 2);
    EXPECT_NE(composing.copy(caret.left(), text.Top, width, text.Height()),
              plain.copy(caret.left(), text.Top, width, text.Height()));
    // The underline: a row of ink under the composition across its width.
    int underlined = 0;
    for (int y = text.Top + text.Height() / 2; y < text.Bottom; ++y) {
        int ink = 0;
        for (int x = caret.left() + 1; x < caret.left() + width - 1; ++x)
            ink += qGray(composing.pixel(x, y)) < 128;
        underlined = std::max(underlined, ink);
    }
    EXPECT_GE(underlined, width - 4);
    // The input method's cursor stands after the first composed character,
    // and the edit's own caret is not drawn meanwhile.
    const int cursorX = caret.left() + FEdit.Preedit()->CursorX(FEdit.font());
    EXPECT_GT(cursorX, caret.left() + 3);
    int cursorInk = 0;
    for (int y = text.Top; y < text.Bottom; ++y)
        cursorInk += qGray(composing.pixel(cursorX, y)) < 128;
    EXPECT_GE(cursorInk, text.Height() - 2);
}

} // namespace
