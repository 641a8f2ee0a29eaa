#include "QuickFixture.h"

#include "spell/XQZSpellLink.h"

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
