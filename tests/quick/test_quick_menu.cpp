/*
 * Loads a text area with a highlighter and a spell menu tied to it, opens the menu on the middle
 * of a word, reads its entries and triggers one by its text. Separators come back as "-", so a
 * misspelled word shows its suggestions, "-", Add to dictionary, Ignore all, "-", then Cut, Copy
 * and Paste, while a correct word shows only the last three. "Add to dictionary" writes the word
 * to personal.dic; "Ignore all" only takes the marks off.
 */
#include "QuickFixture.h"

#include <QFile>

// Under the sanitizers: no leak check for this program (see CMakeLists.txt:
// Qt's menu leaves textures behind); every memory error is still reported.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    // The sanitizer runtime looks this function up by its C name at start, which is why it has C
    // linkage and default visibility.
    return "detect_leaks=0";
}

namespace {

class QuickMenuFixture : public QuickFixture
{
protected:
    void LoadWithMenu(const QString &AText)
    {
        // AText goes unescaped into a QML string literal, so it must hold no double quote.
        Load(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import XQZSpell
Window {
    width: 400; height: 300
    TextArea {
        id: editor; objectName: "editor"
        x: 0; y: 0; width: 400; height: 300
        font.family: "DejaVu Sans"; font.pixelSize: 16
        text: "%1"
        SpellHighlighter { id: spelling; objectName: "highlighter"; checker: testChecker }
        SpellMenu { objectName: "menu"; highlighter: spelling }
    }
}
)")
                 .arg(AText));
    }

    QObject *Menu() const { return FWindow->findChild<QObject *>(QStringLiteral("menu")); }

    void TearDown() override
    {
        // FWindow is checked first because a test may already have deleted the window; the close
        // takes effect in the frame drawn next.
        if (FWindow && Menu()) {
            QMetaObject::invokeMethod(Menu(), "close");
            Render();
        }
        QuickFixture::TearDown();
    }

    // Opens the menu on the middle of a word of the text.
    void PopupOn(const QString &AWord)
    {
        const QRect r = TextRect(Position(AWord), int(AWord.size()));
        // The mapping from scene to editor coordinates shows that TextRect gives scene
        // coordinates, while popupAt takes the editor's own.
        const QPointF at = Editor()->mapFromScene(QPointF(r.center()));
        QMetaObject::invokeMethod(Menu(), "popupAt", Q_ARG(QVariant, at.x()), Q_ARG(QVariant, at.y()));
        // A frame is drawn so that the popup's items exist before Entries or Trigger read them.
        Render();
    }

    QStringList Entries() const
    {
        QStringList texts;
        const int count = Menu()->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(Menu(), "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            // Items without a text property, such as the separators, are listed as "-".
            const QVariant text = item ? item->property("text") : QVariant();
            texts << (text.isValid() ? text.toString() : QStringLiteral("-"));
        }
        return texts;
    }

    void Trigger(const QString &AText)
    {
        const int count = Menu()->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(Menu(), "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            if (item && item->property("text").toString() == AText) {
                // A disabled entry fails the test instead of being triggered.
                ASSERT_TRUE(item->property("enabled").toBool());
                QMetaObject::invokeMethod(item, "triggered");
                QMetaObject::invokeMethod(Menu(), "close");
                return;
            }
        }
        // FAIL returns from this helper only; the calling test goes on with its later checks.
        FAIL() << "no entry " << qPrintable(AText);
    }
};

} // namespace

TEST_F(QuickMenuFixture, TheSuggestionsStandAboveCutCopyPaste)
{
    LoadWithMenu(QStringLiteral("Hello wrold"));
    PopupOn(QStringLiteral("wrold"));
    EXPECT_TRUE(Menu()->property("visible").toBool());
    // The menu is compared with the highlighter's own list for the same word, not with a fixed set
    // of words.
    const QStringList suggestions = Highlighter()->suggestions(Position(QStringLiteral("wrold")));
    ASSERT_FALSE(suggestions.isEmpty());
    const QStringList expected = suggestions + QStringList{QStringLiteral("-"), QStringLiteral("Add to dictionary"),
                                                           QStringLiteral("Ignore all"), QStringLiteral("-"),
                                                           QStringLiteral("Cut"), QStringLiteral("Copy"),
                                                           QStringLiteral("Paste")};
    EXPECT_EQ(Entries(), expected);

    // The first suggestion replaces the word.
    Trigger(suggestions.first());
    // Only the misspelled word is replaced: "Hello wrold" becomes "Hello " plus the first
    // suggestion.
    EXPECT_EQ(Editor()->property("text").toString(), QStringLiteral("Hello ") + suggestions.first());

    // On a correct word, after a menu with entries: only the standard commands.
    PopupOn(QStringLiteral("Hello"));
    // The second popup must rebuild its entries rather than keep the earlier suggestions.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste")}));
}

TEST_F(QuickMenuFixture, AWordWithoutSuggestionsSaysSo)
{
    LoadWithMenu(QStringLiteral("Hello qxzqxzqxzv"));
    PopupOn(QStringLiteral("qxzqxzqxzv"));
    const QStringList entries = Entries();
    ASSERT_FALSE(entries.isEmpty());
    // The word is chosen so that the dictionary offers nothing; the placeholder then stands first.
    EXPECT_EQ(entries.first(), QStringLiteral("No suggestions"));
}

TEST_F(QuickMenuFixture, TeachingAWordTakesItsMarksOff)
{
    LoadWithMenu(QStringLiteral("Zorblat wrold Zorblat"));
    // Without this step the word at the caret could still be held back unmarked.
    ShowCaretWord();
    ASSERT_EQ(MarkedWords(), (QStringList{QStringLiteral("Zorblat"), QStringLiteral("wrold"), QStringLiteral("Zorblat")}));

    PopupOn(QStringLiteral("wrold"));
    Trigger(QStringLiteral("Ignore all"));
    // Only "wrold" loses its mark; both "Zorblat" marks stay.
    EXPECT_EQ(MarkedWords(), (QStringList{QStringLiteral("Zorblat"), QStringLiteral("Zorblat")}));

    PopupOn(QStringLiteral("Zorblat"));
    Trigger(QStringLiteral("Add to dictionary"));
    // Adding the word once takes the marks off both of its occurrences.
    EXPECT_TRUE(MarkedWords().isEmpty());
    EXPECT_EQ(WavePixels(Render()), 0);
    // Added for good: the personal word list holds it.
    QFile personal(FTemp.filePath(QStringLiteral("personal.dic")));
    ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
    const QStringList words = QString::fromUtf8(personal.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(words.contains(QStringLiteral("Zorblat")));
    // Ignored only until the checker goes: the list does not hold it.
    EXPECT_FALSE(words.contains(QStringLiteral("wrold")));
}
