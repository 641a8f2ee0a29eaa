#include "QuickFixture.h"

#include "quick/XQZQuickSpellAdapter_p.h"
#include "spell/XQZSpellLink.h"

#include <QPointer>

namespace {

// Types a misspelled word into the editor and leaves everything the
// highlighter defers waiting: the caret check, the redraw before the next
// frame and the caret timer.
void LeavePending(QuickFixture &AFixture, QQuickItem *AEditor, QQuickWindow *AWindow)
{
    Q_UNUSED(AFixture);
    AEditor->forceActiveFocus();
    AEditor->setProperty("cursorPosition", AEditor->property("length").toInt());
    for (const char c : {' ', 'w', 'r', 'o', 'l', 'd'})
        QTest::keyClick(AWindow, c);
}

} // namespace

// The highlighter declared inside the text area goes with it; declared
// beside it, it stays and spells nothing.
TEST_F(QuickFixture, ATextAreaDestroyedWhileItsHighlighterIsPendingDoesNotCrash)
{
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "declared inside" : "declared beside");
        Load(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import XQZSpell
Window {
    width: 400; height: 200
    TextArea {
        id: editor; objectName: "editor"; anchors.fill: parent
        text: "Hello wrold"
        %1
    }
    %2
}
)")
                 .arg(inside ? QStringLiteral("SpellHighlighter { objectName: \"highlighter\"; checker: testChecker }")
                             : QString(),
                      inside ? QString()
                             : QStringLiteral("SpellHighlighter { objectName: \"highlighter\"; target: editor; "
                                              "checker: testChecker }")));
        LeavePending(*this, Editor(), FWindow.data());
        QPointer<TXQZQuickSpellHighlighter> highlighter = Highlighter();
        ASSERT_FALSE(highlighter.isNull());
        // The caret check of the typing runs and starts the caret timer ...
        highlighter->Adapter()->Flush();
        ASSERT_TRUE(highlighter->Link()->CaretTimerActive());
        // ... and more typing leaves a caret check and a redraw waiting again.
        QTest::keyClick(FWindow.data(), 'x');

        delete Editor();
        EXPECT_EQ(highlighter.isNull(), inside);
        if (highlighter) {
            EXPECT_EQ(highlighter->Target(), nullptr);
            EXPECT_EQ(highlighter->Link(), nullptr);
            EXPECT_FALSE(highlighter->Active());
            EXPECT_TRUE(highlighter->marks().isEmpty());
            EXPECT_TRUE(highlighter->suggestions(7).isEmpty());
            EXPECT_FALSE(highlighter->replaceWord(7, QStringLiteral("world")));
        }
        // What waited finds nothing to do; the window draws on.
        QTest::qWait(1100);
        EXPECT_EQ(WavePixels(Render()), 0);
        delete FWindow.data();
    }
}

TEST_F(QuickFixture, AWindowDestroyedWithWorkPendingDoesNotCrash)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold"));
    LeavePending(*this, Editor(), FWindow.data());
    delete FWindow.data();
    QTest::qWait(1100);
    SUCCEED();
}

TEST_F(QuickFixture, AHighlighterDestroyedFirstTakesItsMarksAlong)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold"));
    ASSERT_GT(WavePixels(Render()), 0);
    LeavePending(*this, Editor(), FWindow.data());
    delete Highlighter();
    EXPECT_EQ(Editor()->findChild<QQuickItem *>(QStringLiteral("SpellMarks")), nullptr);
    EXPECT_EQ(WavePixels(Render()), 0);
    // The item goes on as an ordinary text area.
    QTest::keyClick(FWindow.data(), 'y');
    QTest::qWait(1100);
    EXPECT_EQ(WavePixels(Render()), 0);
}

TEST_F(QuickFixture, ACheckerDestroyedFirstLeavesTheItemUnspelled)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold"));
    ASSERT_GT(WavePixels(Render()), 0);
    LeavePending(*this, Editor(), FWindow.data());
    FChecker.reset();
    // Without its own checker the highlighter falls back to the shared one,
    // which has no dictionary here.
    EXPECT_EQ(Highlighter()->Checker(), nullptr);
    EXPECT_FALSE(Highlighter()->Active());
    QTest::qWait(1100);
    EXPECT_EQ(WavePixels(Render()), 0);
    EXPECT_TRUE(Highlighter()->suggestions(7).isEmpty());
}
