// The standard-edit adapter: reading lines, laying out areas, painting the
// wave where the words are, forgetting on resize, the caret and its timer,
// coalescing of the posted requests, navigation.

#include "PixelRuns.h"
#include "SpellEditFixture.h"

#include <QFontMetrics>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>

#include <functional>
#include <QResizeEvent>

using namespace spelledit;

namespace {

class EachKind : public ::testing::TestWithParam<Kind>
{
};

std::string KindParamName(const ::testing::TestParamInfo<Kind> &AInfo)
{
    return KindName(AInfo.param);
}

void NoWrap(QWidget *E)
{
    if (auto *e = qobject_cast<QPlainTextEdit *>(E))
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (auto *e = qobject_cast<QTextEdit *>(E))
        e->setLineWrapMode(QTextEdit::NoWrap);
}


} // namespace

// A line longer than any first guess of a buffer is read and checked whole,
// including a word that straddles the 128th character and one at its end.
TEST_P(EachKind, LongLineIsCheckedWhole)
{
    const QString prefix = QString(QStringLiteral("a ")).repeated(62); // 124 characters
    const QString text = prefix + QStringLiteral("zzstraddle more words zzend");
    Spelled s(GetParam(), text, {"zzstraddle", "zzend"});
    NoWrap(s.Edit.get());
    s.Checker.RecordWords = true;
    Render(s.Edit.get());

    ASSERT_EQ(s.Adapter->LineCount(), 1);
    PSpellError e = s.Link()->Data()->GetErrors(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Start, 124);
    EXPECT_EQ(e->Count, 10);
    ASSERT_NE(e->Next, nullptr);
    EXPECT_EQ(e->Next->Start, text.indexOf("zzend"));
    EXPECT_EQ(e->Next->Count, 5);
    EXPECT_TRUE(s.Checker.SpelledWords.contains("zzend"));
}

// The area of a misspelled word at the end of the text ends at the left edge
// of its last character; elsewhere it covers the whole word.
TEST_P(EachKind, AreaOfTheLastWordEndsAtTheLeftEdgeOfItsLastCharacter)
{
    const QFontMetrics fm(TestFont());
    struct Case { QString Text; QString Word; QString Covered; };
    const Case cases[] = {
        {"ok zzend", "zzend", "zzen"},
        {"zzmid ok", "zzmid", "zzmid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        Spelled s(GetParam(), c.Text, {c.Word});
        s.Paint();
        const auto spans = s.Checker.Spans();
        ASSERT_FALSE(spans.isEmpty());
        const auto span = spans.last();
        EXPECT_NEAR(span.X2 - span.X1, fm.horizontalAdvance(c.Covered), 1);
        // The area starts where the word starts.
        QPoint first;
        ASSERT_TRUE(s.Adapter->PosFromChar(int(c.Text.indexOf(c.Word)), first));
        EXPECT_EQ(span.X1, first.x());
    }
}

// The wave lies under the misspelled word as the widget draws it, and
// nowhere else.
TEST_P(EachKind, WaveIsPaintedUnderTheMisspelledWordOnly)
{
    const QString text = QStringLiteral("good zzbadword good");
    // The words as the widget draws them without spelling.
    auto plain = MakeEdit(GetParam(), text);
    const QImage before = Render(plain.get());
    Spelled s(GetParam(), text, {"zzbadword"});
    QPoint top;
    ASSERT_TRUE(s.Adapter->LineOrigin(0, top));
    const int lineHeight = QFontMetrics(TestFont()).height();
    // Offsets of the paint target within the grabbed widget.
    const QPoint offset = s.Target()->mapTo(s.Edit.get(), QPoint(0, 0));
    const QList<QPair<int, int>> words = InkRuns(before, 4, before.width() - 4, offset.y() + top.y(), offset.y() + top.y() + lineHeight);
    ASSERT_EQ(words.size(), 3);

    const QImage after = Render(s.Edit.get());
    const std::set<int> red = RedColumns(after);
    ASSERT_FALSE(red.empty());
    const auto word = words[1];
    EXPECT_GE(*red.begin(), word.first - 2);
    EXPECT_LE(*red.rbegin(), word.second + 2);
    EXPECT_GE(int(red.size()), (word.second - word.first) * 3 / 4);
    // Red only in the rows just under the line.
    const std::set<int> above = RedColumns(after, 0, offset.y() + top.y() + lineHeight - 2);
    EXPECT_TRUE(above.empty());
}

// A line edit that aligns its text right or centred, or keeps margins, has
// its wave under the word as drawn.
TEST(SpellEditLine, AlignedTextIsMarkedWhereItIsDrawn)
{
    const QString text = QStringLiteral("good zzbadword good");
    const int lineHeight = QFontMetrics(TestFont()).height();
    for (const Qt::Alignment alignment : {Qt::AlignRight, Qt::AlignHCenter}) {
        SCOPED_TRACE(alignment == Qt::AlignRight ? "right" : "centred");
        auto setUp = [&](QWidget *E) {
            auto *lineEdit = static_cast<QLineEdit *>(E);
            lineEdit->setAlignment(alignment);
            lineEdit->setTextMargins(12, 0, 7, 0);
        };
        auto plain = MakeEdit(Kind::Line, text);
        setUp(plain.get());
        const QImage before = Render(plain.get());
        Spelled s(Kind::Line, text, {"zzbadword"});
        setUp(s.Edit.get());
        QPoint top;
        ASSERT_TRUE(s.Adapter->LineOrigin(0, top));
        const QList<QPair<int, int>> words = InkRuns(before, 4, before.width() - 4, top.y(), top.y() + lineHeight);
        ASSERT_EQ(words.size(), 3);
        const std::set<int> red = RedColumns(s.Paint());
        ASSERT_FALSE(red.empty());
        EXPECT_GE(*red.begin(), words[1].first - 2);
        EXPECT_LE(*red.rbegin(), words[1].second + 2);
    }
}

// A password is never looked up nor marked.
TEST(SpellEditLine, PasswordIsNotSpelled)
{
    Spelled s(Kind::Line, "zzsecret", {"zzsecret"});
    s.Checker.RecordWords = true;
    static_cast<QLineEdit *>(s.Edit.get())->setEchoMode(QLineEdit::Password);
    const QImage image = Render(s.Edit.get());
    EXPECT_EQ(s.Link()->Data()->GetErrors(0), nullptr);
    EXPECT_TRUE(s.Checker.SpelledWords.isEmpty());
    EXPECT_TRUE(RedColumns(image).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::Values(Kind::Line, Kind::Plain, Kind::Rich), KindParamName);

// --- Wrapped documents ---------------------------------------------------------

class EachDocument : public ::testing::TestWithParam<Kind>
{
};

// Resizing forgets every error at once; the next paint scans the lines it
// shows again, now wrapped differently.
TEST_P(EachDocument, ResizeForgetsErrorsAndThePaintScansAgain)
{
    const QString paragraph = QStringLiteral("one zzfirst three four five six seven eight nine ten zzlast");
    Spelled s(GetParam(), paragraph + "\n" + paragraph, {"zzfirst", "zzlast"}, QSize(420, 200));
    s.Checker.RecordWords = true;
    Render(s.Edit.get());
    const int wideLines = s.Adapter->LineCount();
    ASSERT_GT(s.Checker.Draws.size(), 0);
    bool cached = false;
    for (int i = 0; i < s.Link()->Data()->SlotCount(); ++i)
        cached = cached || s.Link()->Data()->Slot(i) != nullptr;
    ASSERT_TRUE(cached);

    s.Edit->resize(200, 200);
    for (int i = 0; i < s.Link()->Data()->SlotCount(); ++i)
        EXPECT_EQ(s.Link()->Data()->Slot(i), nullptr) << "slot " << i;

    s.Checker.SpelledWords.clear();
    const QImage image = s.Paint();
    EXPECT_GT(s.Adapter->LineCount(), wideLines);
    EXPECT_TRUE(s.Checker.SpelledWords.contains("zzfirst"));
    EXPECT_TRUE(s.Checker.SpelledWords.contains("zzlast"));
    // Each of the four misspelled words is marked on its new line.
    EXPECT_EQ(s.Checker.Spans().size(), 4);
    EXPECT_FALSE(RedColumns(image).empty());
}

// Layout changes, with or without a notice to the adapter, are taken up by
// the next paint: the lines are read again and the errors are drawn where
// the words now are.
TEST_P(EachDocument, LayoutChangesAreTakenUpByThePaint)
{
    struct Case
    {
        const char *Name;
        std::function<void(QWidget *)> Change;
        std::function<void(Spelled &)> Expect;
    };
    const QString paragraph = QStringLiteral("one two three four five six seven eight nine ten eleven zzlast");
    const Case cases[] = {
        {"wrap mode switched off",
         [](QWidget *E) { NoWrap(E); },
         [](Spelled &S) {
             EXPECT_EQ(S.Adapter->LineCount(), 1);
             // Beyond the visible part of the single line, but laid out on it.
             ASSERT_EQ(S.Checker.Spans().size(), 1);
             EXPECT_GT(S.Checker.Spans()[0].X1, 200);
         }},
        {"larger font",
         [](QWidget *E) {
             QFont font = TestFont();
             font.setPixelSize(20);
             E->setFont(font);
         },
         [](Spelled &S) {
             ASSERT_EQ(S.Checker.Spans().size(), 1);
             const int last = S.Adapter->LineCount() - 1;
             QPoint origin;
             ASSERT_TRUE(S.Adapter->LineOrigin(last, origin));
             // Drawn under the last line, in the larger font.
             EXPECT_GT(S.Checker.Spans()[0].Y, origin.y() + 15);
         }},
        {"another document",
         [](QWidget *E) {
             auto *doc = new QTextDocument(E);
             doc->setPlainText(QStringLiteral("other zzother"));
             if (auto *plain = qobject_cast<QPlainTextEdit *>(E)) {
                 doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
                 plain->setDocument(doc);
             } else {
                 qobject_cast<QTextEdit *>(E)->setDocument(doc);
             }
         },
         [](Spelled &S) {
             EXPECT_EQ(S.Adapter->LineCount(), 1);
             ASSERT_EQ(S.Checker.Spans().size(), 1);
             PSpellError e = S.Link()->Data()->GetErrors(0);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->Start, 6);
             EXPECT_EQ(e->Count, 7);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Spelled s(GetParam(), paragraph, {"zzlast", "zzother"}, QSize(200, 200));
        s.Paint();
        ASSERT_GT(s.Adapter->LineCount(), 1);
        ASSERT_EQ(s.Checker.Spans().size(), 1);
        c.Change(s.Edit.get());
        s.Paint();
        c.Expect(s);
    }
}

// Navigation walks the displayed lines and selects each error in the widget.
TEST_P(EachDocument, NavigationSelectsEachError)
{
    Spelled s(GetParam(), "aa zzone bb\ncc dd zztwo", {"zzone", "zztwo"});
    auto selection = [&] {
        QTextCursor c = qobject_cast<QPlainTextEdit *>(s.Edit.get())
                            ? qobject_cast<QPlainTextEdit *>(s.Edit.get())->textCursor()
                            : qobject_cast<QTextEdit *>(s.Edit.get())->textCursor();
        return c.selectedText();
    };
    ASSERT_TRUE(s.Link()->MoveToNextError(true));
    EXPECT_EQ(selection(), "zzone");
    ASSERT_TRUE(s.Link()->MoveToNextError(false));
    EXPECT_EQ(selection(), "zztwo");
    EXPECT_FALSE(s.Link()->MoveToNextError(false));
    EXPECT_EQ(selection(), "zztwo");
}

INSTANTIATE_TEST_SUITE_P(Documents, EachDocument, ::testing::Values(Kind::Plain, Kind::Rich), KindParamName);

// --- Caret ----------------------------------------------------------------------

// Typing in a misspelled word keeps it unmarked until the caret timer fires;
// moving the caret away with a click marks it at once.
TEST_P(EachKind, TypedWordIsMarkedByTheTimerOrAtOnceByAClick)
{
    Spelled s(GetParam(), "hello wrl", {"wrl", "wrld", "wrldx"});
    SetCaret(s.Edit.get(), 9);
    s.Paint();
    ASSERT_EQ(s.Checker.Spans().size(), 1); // not typed: marked

    TypeText(s.Edit.get(), "d");
    ASSERT_EQ(Text(s.Edit.get()), "hello wrld");
    EXPECT_TRUE(s.Link()->CaretHidden());
    s.Paint();
    EXPECT_TRUE(s.Checker.Spans().isEmpty());
    EXPECT_TRUE(s.Link()->CaretTimerActive());

    FireTimer(s.Link()->CaretTimerObject());
    EXPECT_FALSE(s.Link()->CaretHidden());
    s.Paint();
    EXPECT_EQ(s.Checker.Spans().size(), 1);

    // Typing again hides it; a click at the start of the text shows it
    // without any timer.
    TypeText(s.Edit.get(), "x");
    ASSERT_EQ(Text(s.Edit.get()), "hello wrldx");
    s.Paint();
    EXPECT_TRUE(s.Checker.Spans().isEmpty());
    QPoint start;
    ASSERT_TRUE(s.Adapter->PosFromChar(0, start));
    Click(s.Target(), start + QPoint(1, 4));
    s.Paint();
    EXPECT_EQ(s.Adapter->SelStart(), 0);
    EXPECT_FALSE(s.Link()->CaretHidden());
    EXPECT_FALSE(s.Link()->CaretTimerActive());
    EXPECT_EQ(s.Checker.Spans().size(), 1);
}

// Many requests before the queue is processed give one check and one repaint.
TEST_P(EachKind, RequestsAreCoalesced)
{
    Spelled s(GetParam(), "some zzwrong text here", {"zzwrong"});
    Render(s.Edit.get());
    EventCounter onEdit(s.Edit.get());
    EventCounter onTarget(s.Target());
    for (int i = 0; i < 10; ++i) {
        s.Adapter->RedrawAsync();
        s.Adapter->CheckCaretAsync();
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(onEdit.Count(CM_REDRAWASYNC), 1);
    EXPECT_EQ(onEdit.Count(CM_CARETASYNC), 1);
    EXPECT_EQ(onTarget.Count(QEvent::Paint), 1);

    // Key presses that move the caret, each asking for a check: one check,
    // after the last of them.
    onEdit.Clear();
    for (int i = 0; i < 5; ++i) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(s.Edit.get(), &right);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(onEdit.Count(CM_CARETASYNC), 1);
    EXPECT_EQ(s.Adapter->SelStart(), 5);
}

// The spell link is found through the widget, like that of any control.
TEST_P(EachKind, LinkIsFoundThroughTheWidget)
{
    Spelled s(GetParam(), "text", {});
    EXPECT_EQ(TXQZSpellLink::GetFrom(s.Edit.get()), s.Link());
    EXPECT_EQ(TXQZSpellLink::GetFrom(s.Edit.get(), &s.Checker), s.Link());
    DrawingChecker other;
    EXPECT_EQ(TXQZSpellLink::GetFrom(s.Edit.get(), &other), nullptr);
    EXPECT_EQ(TXQZSpellEdit::Add(s.Edit.get()), s.Adapter);
}
