// The full spell check bound to a real spell checker with the en_US package:
// only links of that checker are walked, and the checker's destruction
// cancels the walk; without a switched-on spelling dictionary nothing starts.

#include "ScanFixture.h"

#include "support/TestPaths.h"

#include "spell/XQZSpellChecker.h"

#include <QFile>
#include <QTemporaryDir>

namespace scan {
namespace {

class ScanWithChecker : public ScanFixture
{
protected:
    ScanWithChecker()
    {
        TXQZDictFile *file = Real->Files()->Add();
        file->SetFileName(TestPaths::Package(QStringLiteral("en_US.oxt")));
        file->Open();
        Dialog->SetSpellChecker(Real.get());
    }

    void SwitchOnSpelling()
    {
        for (TXQZDictionary *d : Real->Dictionaries(TXQZDictKinds{dkSpell}, false))
            d->Open();
    }

    std::unique_ptr<TXQZSpellChecker> Real = std::make_unique<TXQZSpellChecker>();
};

TEST_F(ScanWithChecker, WalksOnlyTheLinksOfItsCheckerAndIsCanceledByItsDestruction)
{
    SwitchOnSpelling();
    QLineEdit *other = AddLine(QStringLiteral("baad")); // the fake checker's
    auto *line = Add<QLineEdit>(QStringLiteral("This is a tset of speling"), Real.get());
    auto *plain = Add<QPlainTextEdit>(QStringLiteral("Anothr line\nof text"), Real.get());
    Show();

    ASSERT_TRUE(Dialog->Execute({other, line, plain}));
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("tset")));
    QStringList suggestions;
    Dialog->Suggest(suggestions);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("test")));
    ASSERT_TRUE(Dialog->Replace(QStringLiteral("test")));
    EXPECT_EQ(line->text(), QStringLiteral("This is a test of speling"));
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("speling"));
    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("Anothr"));
    EXPECT_EQ(Dialog->Control(), plain);
    FireAndTake();

    Real.reset();
    EXPECT_EQ(Dialog->SpellChecker(), nullptr);
    EXPECT_FALSE(Dialog->Active());
    EXPECT_TRUE(IsFinished(FireAndTake(), true));
}

// Add to dictionary and Ignore all teach the word under the caret: its other
// occurrences, in every control, are passed over; only the added word is
// written to the personal word list.
TEST_F(ScanWithChecker, AddToDictionaryAndIgnoreAllPassOverEveryOccurrence)
{
    QTemporaryDir dir;
    const QString personal = dir.filePath(QStringLiteral("personal.dic"));
    Real->SetPersonalFileName(personal);
    SwitchOnSpelling();
    auto *line = Add<QLineEdit>(QStringLiteral("Zorbulax and Vexnor went to Zorbulax"), Real.get());
    auto *plain = Add<QPlainTextEdit>(QStringLiteral("Vexnor saw Zorbulax\nand a tset"), Real.get());
    Show();

    ASSERT_TRUE(Dialog->Execute({line, plain}));
    FireAndTake();
    ASSERT_EQ(Dialog->ErrorText(), QStringLiteral("Zorbulax"));
    ASSERT_TRUE(Dialog->AddToDictionary());
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("Vexnor"));
    EXPECT_EQ(Dialog->Control(), line);
    FireAndTake();
    ASSERT_TRUE(Dialog->IgnoreAll());
    // Both words are passed over in the second control.
    EXPECT_EQ(Dialog->Control(), plain);
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("tset"));
    EXPECT_EQ(line->text(), QStringLiteral("Zorbulax and Vexnor went to Zorbulax")); // nothing replaced
    FireAndTake();
    EXPECT_FALSE(Dialog->Skip());
    EXPECT_TRUE(IsFinished(FireAndTake(), false));

    QFile file(personal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Zorbulax\n"));
}

TEST_F(ScanWithChecker, WithoutASpellingDictionaryNothingStarts)
{
    auto *line = Add<QLineEdit>(QStringLiteral("This is a tset"), Real.get());
    Show();
    EXPECT_FALSE(Dialog->Execute(line));
    EXPECT_FALSE(Dialog->Active());
    EXPECT_EQ(UserDialogs.Texts(ScriptedUserDialogs::Kind::Information),
              QStringList{TXQZSpellScanDialog::NO_DICTIONARY_MESSAGE});
    EXPECT_TRUE(FireAndTake().isEmpty());

    SwitchOnSpelling();
    EXPECT_TRUE(Dialog->Execute(line));
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("tset"));
}

} // namespace
} // namespace scan
