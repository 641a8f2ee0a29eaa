#include "QuickFixture.h"

#include "spell/XQZLinkData_p.h"

#include <map>

namespace {

// Each cached fragment's error list, by fragment.
std::map<int, PSpellError> CachedLists(TLinkData *AData)
{
    std::map<int, PSpellError> lists;
    for (int i = 0; i < AData->SlotCount(); ++i)
        if (PSpellError list = AData->Slot(i))
            lists[list->FragmentId] = list;
    return lists;
}

QString Lines(int ACount)
{
    QStringList lines;
    for (int i = 0; i < ACount; ++i)
        lines << QStringLiteral("line %1 has a wrold in it").arg(i);
    return lines.join(QStringLiteral("\\n"));
}

} // namespace

// A keystroke spells its own line again, nothing else: every other line
// keeps its cached errors.
TEST_F(QuickFixture, AKeystrokeSpellsOnlyItsOwnLineAgain)
{
    LoadEditor(QStringLiteral("TextArea"), Lines(8));
    ASSERT_EQ(MarkedWords().size(), 8);
    TLinkData *data = Highlighter()->Link()->Data();
    const std::map<int, PSpellError> before = CachedLists(data);
    ASSERT_EQ(before.size(), 8u);

    const int line3 = Position(QStringLiteral("line 3 "));
    Editor()->setProperty("cursorPosition", line3 + 4);
    Type(QStringLiteral("z"));
    ShowCaretWord();
    QStringList expected(8, QStringLiteral("wrold"));
    expected.insert(3, QStringLiteral("linez"));
    EXPECT_EQ(MarkedWords(), expected);
    const std::map<int, PSpellError> after = CachedLists(data);
    for (const auto &[fragment, list] : before)
        if (fragment != 3)
            EXPECT_EQ(after.at(fragment), list) << "line " << fragment << " was spelled again";
}

// Lines added and removed above marked words: the marks stay on their words.
TEST_F(QuickFixture, MarksStayOnTheirWordsWhenLinesComeAndGo)
{
    LoadEditor(QStringLiteral("TextArea"), Lines(6));
    ASSERT_EQ(MarkedWords().size(), 6);
    const int line2 = Position(QStringLiteral("line 2 "));
    Editor()->setProperty("cursorPosition", line2);
    // A new line with a misspelled word of its own above line 2.
    Type(QStringLiteral("qwzx"));
    QTest::keyClick(FWindow.data(), Qt::Key_Return);
    QStringList expected = QStringList(6, QStringLiteral("wrold"));
    expected.insert(2, QStringLiteral("qwzx"));
    EXPECT_EQ(MarkedWords(), expected);
    const QImage image = Render();
    const QString text = Editor()->property("text").toString();
    for (int from = 0, n = 0; (from = int(text.indexOf(QStringLiteral("wrold"), from))) >= 0; from += 5, ++n)
        EXPECT_GT(WavePixelsUnder(image, from, 5), 10) << "occurrence " << n;

    // Two lines joined and one taken out.
    QTest::keyClick(FWindow.data(), Qt::Key_Backspace);
    QTest::keyClick(FWindow.data(), Qt::Key_Backspace);
    Editor()->setProperty("cursorPosition", 0);
    QMetaObject::invokeMethod(Editor(), "remove", Q_ARG(int, 0), Q_ARG(int, Position(QStringLiteral("line 1 "))));
    ShowCaretWord();
    expected = QStringList(5, QStringLiteral("wrold"));
    expected.insert(1, QStringLiteral("qwzline"));
    EXPECT_EQ(MarkedWords(), expected);
}

// Highlighters without a checker of their own share the program's checker;
// a form with its own checker spells with that one only.
TEST_F(QuickFixture, HighlightersShareTheProgramsCheckerUnlessTheyHaveTheirOwn)
{
    FEngine->rootContext()->setContextProperty(QStringLiteral("packagePath"),
                                               TestPaths::Package(QStringLiteral("en_US.oxt")));
    Load(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import XQZSpell
Window {
    width: 400; height: 300
    Component.onCompleted: Spelling.checker.packages = [packagePath]
    Column {
        TextArea { text: "one wrold"; SpellHighlighter { objectName: "first" } }
        TextArea { text: "two wrold"; SpellHighlighter { objectName: "second" } }
        TextArea {
            text: "three wrold"
            SpellHighlighter { objectName: "own"; checker: SpellChecker { objectName: "empty" } }
        }
    }
}
)"));
    auto *first = FWindow->findChild<TXQZQuickSpellHighlighter *>(QStringLiteral("first"));
    auto *second = FWindow->findChild<TXQZQuickSpellHighlighter *>(QStringLiteral("second"));
    auto *own = FWindow->findChild<TXQZQuickSpellHighlighter *>(QStringLiteral("own"));
    ASSERT_TRUE(first && second && own);
    Render();
    EXPECT_EQ(first->EffectiveChecker(), TXQZQuickSpellChecker::Default());
    EXPECT_EQ(second->EffectiveChecker(), TXQZQuickSpellChecker::Default());
    EXPECT_NE(own->EffectiveChecker(), TXQZQuickSpellChecker::Default());
    EXPECT_EQ(first->marks().size(), 1);
    EXPECT_EQ(second->marks().size(), 1);
    EXPECT_TRUE(first->Active() && second->Active());
    EXPECT_FALSE(own->Active());
    EXPECT_TRUE(own->marks().isEmpty());
    // The shared checker is the program's: the next test finds it as it was.
    TXQZQuickSpellChecker::Default()->SetPackages({});
    EXPECT_FALSE(TXQZQuickSpellChecker::Default()->Active());
}

// The item answers the spell-link query, so the full check's engine walks
// its errors like a widget's: each one selected in turn.
TEST_F(QuickFixture, TheFullChecksEngineWalksTheErrors)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("One wrold\\ntwo teh\\nthree"));
    EXPECT_EQ(TXQZSpellLink::GetFrom(Editor()), Highlighter()->Link());
    QStringList walked;
    for (bool fromStart = true; Highlighter()->nextError(fromStart); fromStart = false)
        walked << Editor()->property("selectedText").toString();
    EXPECT_EQ(walked, (QStringList{QStringLiteral("wrold"), QStringLiteral("teh")}));
}
