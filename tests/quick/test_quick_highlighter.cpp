#include "QuickFixture.h"

#include "spell/XQZSpellLink.h"
#include "spell/XQZWaveHighlight.h"

#include <QPainter>

#include <algorithm>

TEST_F(QuickFixture, MarksTheMisspelledWordsOfALoadedText)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold and teh moon"));
    EXPECT_EQ(MarkedWords(), (QStringList{QStringLiteral("wrold"), QStringLiteral("teh")}));
    const QImage image = Render();
    EXPECT_GT(WavePixelsUnder(image, Position(QStringLiteral("wrold")), 5), 10);
    EXPECT_GT(WavePixelsUnder(image, Position(QStringLiteral("teh")), 3), 5);
    EXPECT_EQ(WavePixelsUnder(image, Position(QStringLiteral("Hello")), 5), 0);
    EXPECT_EQ(WavePixelsUnder(image, Position(QStringLiteral("moon")), 4), 0);
}

TEST_F(QuickFixture, TheWordAtTheCaretStaysUnmarkedWhileItIsTyped)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Good "));
    Editor()->setProperty("cursorPosition", 5);
    Type(QStringLiteral("mornin"));
    const int start = Position(QStringLiteral("mornin"));
    EXPECT_TRUE(Highlighter()->caretWordHidden());
    EXPECT_TRUE(MarkedWords().isEmpty());
    EXPECT_EQ(WavePixelsUnder(Render(), start, 6), 0);

    // A second after the last keystroke the word gets its mark.
    FireTimer(Highlighter()->Link()->CaretTimerObject());
    EXPECT_FALSE(Highlighter()->caretWordHidden());
    EXPECT_EQ(MarkedWords(), QStringList{QStringLiteral("mornin")});
    EXPECT_GT(WavePixelsUnder(Render(), start, 6), 10);

    // Typing on marks the words behind the caret at once, not the new one.
    Type(QStringLiteral(" evenin"));
    EXPECT_EQ(MarkedWords(), QStringList{QStringLiteral("mornin")});
    EXPECT_EQ(WavePixelsUnder(Render(), Position(QStringLiteral("evenin")), 6), 0);
    // Moving the caret without typing marks it at once.
    QTest::keyClick(FWindow.data(), Qt::Key_Home);
    EXPECT_EQ(MarkedWords(), (QStringList{QStringLiteral("mornin"), QStringLiteral("evenin")}));
}

TEST_F(QuickFixture, ReplaceWordIsOneEditTheItemUndoes)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold again"));
    const int at = Position(QStringLiteral("wrold")) + 2;
    EXPECT_EQ(Highlighter()->misspelledWord(at), QStringLiteral("wrold"));
    const QStringList suggestions = Highlighter()->suggestions(at);
    ASSERT_FALSE(suggestions.isEmpty());
    EXPECT_TRUE(suggestions.contains(QStringLiteral("world")));

    EXPECT_TRUE(Highlighter()->replaceWord(at, QStringLiteral("world")));
    EXPECT_EQ(Editor()->property("text").toString(), QStringLiteral("Hello world again"));
    EXPECT_TRUE(MarkedWords().isEmpty());
    // The caret ends after the replacement.
    EXPECT_EQ(Editor()->property("cursorPosition").toInt(), Position(QStringLiteral("world")) + 5);

    ASSERT_TRUE(Editor()->property("canUndo").toBool());
    QMetaObject::invokeMethod(Editor(), "undo");
    EXPECT_EQ(Editor()->property("text").toString(), QStringLiteral("Hello wrold again"));
    EXPECT_FALSE(Editor()->property("canUndo").toBool());
    // Undoing is an edit like any other: the word it puts back at the caret
    // is marked when the caret timer fires.
    Render();
    if (Highlighter()->caretWordHidden())
        FireTimer(Highlighter()->Link()->CaretTimerObject());
    EXPECT_EQ(MarkedWords(), QStringList{QStringLiteral("wrold")});

    // A correct word, or a position on none, is left alone.
    EXPECT_FALSE(Highlighter()->replaceWord(Position(QStringLiteral("again")), QStringLiteral("x")));
    EXPECT_FALSE(Highlighter()->replaceWord(-1, QStringLiteral("x")));
    EXPECT_FALSE(Highlighter()->replaceWord(1000, QStringLiteral("x")));
    EXPECT_EQ(Editor()->property("text").toString(), QStringLiteral("Hello wrold again"));
}

TEST_F(QuickFixture, SwitchingTheDictionaryOffRemovesTheMarks)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold"));
    ASSERT_EQ(MarkedWords(), QStringList{QStringLiteral("wrold")});
    EXPECT_TRUE(Highlighter()->Active());
    QString id;
    for (const QVariant &d : FChecker->Dictionaries())
        if (d.toMap().value(QStringLiteral("kind")) == QStringLiteral("spell"))
            id = d.toMap().value(QStringLiteral("id")).toString();
    ASSERT_FALSE(id.isEmpty());

    EXPECT_TRUE(FChecker->setDictionaryActive(id, false));
    EXPECT_FALSE(Highlighter()->Active());
    EXPECT_TRUE(MarkedWords().isEmpty());
    EXPECT_EQ(WavePixels(Render()), 0);
    EXPECT_TRUE(Highlighter()->suggestions(Position(QStringLiteral("wrold"))).isEmpty());

    EXPECT_TRUE(FChecker->setDictionaryActive(id, true));
    EXPECT_EQ(MarkedWords(), QStringList{QStringLiteral("wrold")});
    EXPECT_GT(WavePixels(Render()), 10);

    // Disabling the highlighter takes the marks off as well.
    Highlighter()->SetEnabled(false);
    EXPECT_TRUE(MarkedWords().isEmpty());
    EXPECT_EQ(WavePixels(Render()), 0);
}

// A single-line field is spelled while it shows what is typed; a password
// field never is, whatever it holds.
TEST_F(QuickFixture, APasswordFieldIsNeverSpelled)
{
    struct TCase
    {
        const char *Echo;
        bool Spelled;
    };
    for (const TCase &c : {TCase{"TextInput.Normal", true}, TCase{"TextInput.Password", false},
                           TCase{"TextInput.PasswordEchoOnEdit", false}, TCase{"TextInput.NoEcho", false}}) {
        SCOPED_TRACE(c.Echo);
        LoadEditor(QStringLiteral("TextField"), QStringLiteral("wrold teh"),
                   QStringLiteral("echoMode: %1").arg(QLatin1String(c.Echo)));
        Type(QStringLiteral(" qwzx "));
        const QStringList expected = c.Spelled ? QStringList{QStringLiteral("wrold"), QStringLiteral("teh"),
                                                             QStringLiteral("qwzx")}
                                               : QStringList();
        EXPECT_EQ(MarkedWords(), expected);
        EXPECT_EQ(WavePixels(Render()) > 0, c.Spelled);
        EXPECT_EQ(Highlighter()->suggestions(1).isEmpty(), !c.Spelled);
        EXPECT_EQ(Highlighter()->replaceWord(1, QStringLiteral("world")), c.Spelled);
        delete FWindow.data();
    }
}

// A text area in a scroll view is far taller than the view: the layer
// covers only what shows, and the marks follow the scrolling.
TEST_F(QuickFixture, TheMarksFollowAScrolledTextArea)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1 wrold here").arg(i);
    Load(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import XQZSpell
Window {
    width: 400; height: 200
    ScrollView {
        objectName: "view"; anchors.fill: parent
        TextArea {
            objectName: "editor"
            font.family: "DejaVu Sans"; font.pixelSize: 16
            text: "%1"
            SpellHighlighter { objectName: "highlighter"; checker: testChecker }
        }
    }
}
)")
             .arg(lines.join(QStringLiteral("\\n"))));
    QQuickItem *layer = Editor()->findChild<QQuickItem *>(QStringLiteral("SpellMarks"));
    ASSERT_NE(layer, nullptr);
    EXPECT_LE(layer->height(), 200);
    const QStringList first = MarkedWords();
    EXPECT_GE(first.size(), 5);
    EXPECT_LE(first.size(), 15);

    // Scrolled to line 150.
    QObject *flickable = Editor()->parentItem()->parentItem();
    ASSERT_TRUE(flickable->property("contentY").isValid());
    const QString target = QStringLiteral("line 150 wrold");
    const int start = Position(target) + 9;
    QRectF r;
    QMetaObject::invokeMethod(Editor(), "positionToRectangle", Q_RETURN_ARG(QRectF, r), Q_ARG(int, start));
    flickable->setProperty("contentY", r.top() - 80);
    const QImage image = Render();
    EXPECT_LE(layer->height(), 200);
    EXPECT_GT(WavePixelsUnder(image, start, 5), 10);
    // The lines that show, one more or less as they are cut at the edges.
    EXPECT_NEAR(MarkedWords().size(), first.size(), 1);
    // Nothing of the text above shows any more, nor its marks.
    EXPECT_FALSE(QRect(0, 0, 400, 200).intersects(TextRect(Position(QStringLiteral("line 10 ")), 7)));
}

// The marks are the widgets' own wave: the same strip, pixel for pixel.
TEST_F(QuickFixture, TheMarkIsTheWidgetsWave)
{
    LoadEditor(QStringLiteral("TextArea"), QStringLiteral("Hello wrold"));
    const QImage image = Render().convertToFormat(QImage::Format_ARGB32);
    const QRect word = TextRect(Position(QStringLiteral("wrold")), 5);
    // The wave's columns and top row below the word.
    int left = image.width();
    int right = -1;
    int top = image.height();
    for (int y = word.top(); y < std::min(word.bottom() + 6, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsWavePixel(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    ASSERT_GT(right, left);
    const int width = right - left + 1;
    EXPECT_NEAR(left, word.left(), 1);
    EXPECT_NEAR(width, word.width(), 2);

    QImage reference(width, TXQZWaveHighlight::WAVE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    {
        QPainter painter(&reference);
        TXQZWaveHighlight::Draw(&painter, 0, width, 0, nullptr, clRed);
    }
    for (int y = 0; y < TXQZWaveHighlight::WAVE_HEIGHT; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(IsWavePixel(image.pixel(left + x, top + y)), qAlpha(reference.pixel(x, y)) == 255)
                << "column " << x << ", row " << y;
}
