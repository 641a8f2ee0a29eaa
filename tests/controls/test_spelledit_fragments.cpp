// An edit in a standard edit widget forgets the errors of the lines it
// replaced only: every other line keeps its errors (renumbered and moved with
// the text), and what the link holds for every line is what a fresh scan of
// that line finds. An adapter with nothing to do arms no timer and asks for
// no paint, however long its line.

#include "SpellEditFixture.h"

#include <QAbstractEventDispatcher>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <tuple>
#include <vector>

using namespace spelledit;

namespace {

using TErr = std::tuple<int, int>; // start, count

QTextDocument *DocumentOf(QWidget *E)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        return plain->document();
    return static_cast<QTextEdit *>(E)->document();
}

int BlockPosition(QWidget *E, int ABlock)
{
    return DocumentOf(E)->findBlockByNumber(ABlock).position();
}

void Replace(QWidget *E, int AFrom, int ATo, const QString &AText)
{
    QTextCursor c(DocumentOf(E));
    c.setPosition(AFrom);
    c.setPosition(ATo, QTextCursor::KeepAnchor);
    c.insertText(AText);
}

// Twenty paragraphs with misspellings in each; every fourth wraps.
QString Paragraphs()
{
    QStringList list;
    for (int i = 0; i < 20; ++i) {
        QString p = QStringLiteral("Paragrph %1 has wrng words").arg(i);
        if (i % 4 == 1)
            p += QStringLiteral(" and then sme more wrds follow").repeated(3);
        list << p;
    }
    return list.join(QLatin1Char('\n'));
}

const QSet<QString> WRONG = {"Paragrph", "wrng", "sme", "wrds", "typd"};

// The errors the link holds for each fragment, against a fresh scan.
void ExpectErrorsOfEveryLine(Spelled &S)
{
    TXQZSpellLink *link = S.Link();
    TXQZSpellHost *host = link->Host();
    int current = -1;
    int previous = -1;
    const int *prev = nullptr;
    while (host->GetFragment(prev, current)) {
        std::vector<TErr> held;
        for (PSpellError e = link->Data()->GetErrors(current); e; e = e->Next)
            held.emplace_back(e->Start, e->Count);
        const QChar *text = nullptr;
        int length = 0;
        int offset = 0;
        host->GetText(current, text, length, offset);
        fakes::CollectingAdder fresh;
        link->Spell(text, length, offset, &fresh);
        std::vector<TErr> expected;
        for (const auto &e : fresh.Errors)
            expected.emplace_back(e.Start, e.Count);
        EXPECT_EQ(held, expected) << "line " << current << " \"" << QString(text, length).toStdString() << '"';
        previous = current;
        prev = &previous;
    }
}

struct EditCase
{
    const char *Name;
    std::function<void(QWidget *)> Edit;
};

const EditCase kEdits[] = {
    {"TypingInAParagraph", [](QWidget *E) { Replace(E, BlockPosition(E, 6) + 3, BlockPosition(E, 6) + 3, "x"); }},
    {"TypingWrapsAParagraph",
     [](QWidget *E) { Replace(E, BlockPosition(E, 2) + 3, BlockPosition(E, 2) + 3, QString(" typd").repeated(20)); }},
    {"EnterSplitsAParagraph", [](QWidget *E) { Replace(E, BlockPosition(E, 5) + 9, BlockPosition(E, 5) + 9, "\n"); }},
    {"BackspaceJoinsTwo", [](QWidget *E) { Replace(E, BlockPosition(E, 8) - 1, BlockPosition(E, 8), QString()); }},
    {"LinesPastedInTheMiddle",
     [](QWidget *E) { Replace(E, BlockPosition(E, 3), BlockPosition(E, 3), "typd one\ntypd two\nthree\n"); }},
    {"ParagraphsRemoved", [](QWidget *E) { Replace(E, BlockPosition(E, 2) + 4, BlockPosition(E, 7) + 2, QString()); }},
    {"FirstParagraphEdited", [](QWidget *E) { Replace(E, 0, 0, "typd "); }},
    {"LastParagraphRemoved",
     [](QWidget *E) { Replace(E, BlockPosition(E, 19) - 1, DocumentOf(E)->characterCount() - 1, QString()); }},
    {"EditUndoneAndRedone",
     [](QWidget *E) {
         Replace(E, BlockPosition(E, 4), BlockPosition(E, 9), "typd\n");
         DocumentOf(E)->undo();
         DocumentOf(E)->redo();
     }},
    {"ManyParagraphsPasted",
     [](QWidget *E) { Replace(E, BlockPosition(E, 1), BlockPosition(E, 1), QString("typd line\n").repeated(200)); }},
};

class ErrorsAfterEdits : public ::testing::TestWithParam<Kind>
{
};

} // namespace

TEST_P(ErrorsAfterEdits, AreWhatAFreshScanFinds)
{
    for (const EditCase &edit : kEdits) {
        SCOPED_TRACE(edit.Name);
        Spelled s(GetParam(), Paragraphs(), WRONG, QSize(300, 400));
        // Every line scanned before the edit.
        ExpectErrorsOfEveryLine(s);
        edit.Edit(s.Edit.get());
        s.Paint();
        ExpectErrorsOfEveryLine(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ErrorsAfterEdits, ::testing::Values(Kind::Plain, Kind::Rich),
                         [](const ::testing::TestParamInfo<Kind> &AInfo) { return std::string(KindName(AInfo.param)); });

TEST(ErrorsAfterAKeystroke, OnlyTheTypedParagraphIsSpelledAgain)
{
    for (const Kind kind : {Kind::Plain, Kind::Rich}) {
        SCOPED_TRACE(KindName(kind));
        Spelled s(kind, Paragraphs(), WRONG, QSize(400, 600));
        s.Paint();
        ASSERT_GT(s.Checker.Draws.size(), 10);
        SetCaret(s.Edit.get(), BlockPosition(s.Edit.get(), 10) + 4);
        s.Paint();
        s.Checker.SpellCalls = 0;
        s.Checker.RecordWords = true;
        s.Checker.SpelledWords.clear();
        s.Edit->setFocus();
        TypeText(s.Edit.get(), QStringLiteral("q"));
        s.Paint();
        // The typed paragraph and the one before it (an edit at a
        // paragraph's start touches the separator before it) are spelled
        // again; the other lines in view keep their errors.
        QStringList expected;
        for (const int block : {9, 10}) {
            const QString paragraph = DocumentOf(s.Edit.get())->findBlockByNumber(block).text();
            s.Link()->Scanner().ForEachWord(paragraph, [&](int AStart, int ACount) {
                expected << paragraph.mid(AStart, ACount);
            });
        }
        QStringList spelled = s.Checker.SpelledWords;
        spelled.sort();
        expected.sort();
        EXPECT_EQ(spelled, expected);
        ExpectErrorsOfEveryLine(s);
    }
}

TEST(IdleAdapter, ArmsNoTimerAndAsksForNoPaint)
{
    // A line edit full to its limit with a misspelled word every few words.
    QString text;
    while (text.size() < 32767)
        text += QStringLiteral("Some wrng words in a long line. ");
    Spelled s(Kind::Line, text.left(32767), WRONG);
    auto *edit = static_cast<QLineEdit *>(s.Edit.get());
    ASSERT_EQ(edit->text().size(), 32767);
    s.Paint();
    ASSERT_FALSE(s.Checker.Draws.isEmpty());
    // Only what shows gets areas.
    EXPECT_LT(s.Checker.Draws[0].Areas.size(), 20);
    EXPECT_GT(s.Checker.Draws[0].Areas.size(), 0);
    if (QTimer *timer = s.Link()->CaretTimerObject(); timer && timer->isActive())
        FireTimer(timer);
    s.Paint();

    EventCounter counter(edit);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const int spelled = s.Checker.SpellCalls;
    for (int i = 0; i < 3; ++i) {
        edit->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.Count(CM_REDRAWASYNC), 0);
    EXPECT_EQ(counter.Count(CM_CARETASYNC), 0);
    // The three paints asked for, no more.
    EXPECT_EQ(counter.Count(QEvent::Paint), 3);
    EXPECT_FALSE(s.Link()->CaretTimerActive());
    EXPECT_TRUE(dispatcher->registeredTimers(s.Adapter).isEmpty());
    EXPECT_TRUE(dispatcher->registeredTimers(s.Link()).isEmpty());
    EXPECT_EQ(s.Checker.SpellCalls, spelled);
}
