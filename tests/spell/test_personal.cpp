// The personal word list: its file, and the checker that learns from it and
// ignores words for a session.

#include "spell/XQZPersonalWords.h"
#include "spell/XQZSpellChecker.h"
#include "support/OxtFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray ReadBytes(const QString &AFileName)
{
    QFile f(AFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString &AFileName, const QByteArray &ABytes)
{
    QFile f(AFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(ABytes), ABytes.size());
}

// Points the user's configuration folder at AFolder for as long as it lives.
class TConfigHome
{
public:
    explicit TConfigHome(const QString &AFolder) : FOld(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", AFolder.toUtf8());
    }
    ~TConfigHome()
    {
        if (FOld.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", FOld);
    }

private:
    const QByteArray FOld;
};

class PersonalTest : public ::testing::Test
{
protected:
    QString Path(const QString &AName) const { return FDir.filePath(AName); }

    // A checker reading the list from AList, with the tiny UTF-8 dictionary
    // in its package and switched on when AOn.
    std::unique_ptr<TXQZSpellChecker> Checker(const QString &AList, bool AOn = true)
    {
        auto c = std::make_unique<TXQZSpellChecker>();
        c->SetPersonalFileName(AList);
        TXQZDictFile *f = c->Files()->Add();
        f->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), FDir.path(), QStringLiteral("tiny.oxt")));
        f->SetActive(true);
        if (AOn)
            Tiny(*c)->SetActive(true);
        return c;
    }

    static TXQZDictionary *Tiny(const TXQZSpellChecker &C)
    {
        for (TXQZDictionary *d : C.Dictionaries())
            if (d->Name() == QLatin1String("TinyUtf8"))
                return d;
        return nullptr;
    }

    QTemporaryDir FDir;
};

// ---------------------------------------------------------------------------
// The file

// What is read from a file as the hunspell command line writes or a user
// edits it: line ends, a byte-order mark, blank lines, affix examples and
// forbidden words.
TEST_F(PersonalTest, FileFormatIsRead)
{
    const QString file = Path(QStringLiteral("words.dic"));
    WriteBytes(file, "\xEF\xBB\xBFZanzibar\r\n\r\nGr\xC3\xB6\xC3\x9F" "enwahn\n  \nkatz/cat\n*teh\n\xC5\x81\xC3\xB3" "d\xC5\xBA");
    TXQZPersonalWords list;
    list.Load(file);
    const QList<TXQZPersonalEntry> &e = list.Entries();
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].Word, QStringLiteral("Zanzibar"));
    EXPECT_EQ(e[1].Word, QString::fromUtf8("Größenwahn"));
    EXPECT_EQ(e[2].Word, QStringLiteral("katz"));
    EXPECT_EQ(e[2].Example, QStringLiteral("cat"));
    EXPECT_TRUE(e[3].Forbidden);
    EXPECT_EQ(e[3].Word, QStringLiteral("teh"));
    EXPECT_EQ(e[4].Word, QString::fromUtf8("Łódź"));
    EXPECT_TRUE(list.Contains(QStringLiteral("katz")));
    EXPECT_FALSE(list.Contains(QStringLiteral("teh"))); // forbidden is not a word of the list
    EXPECT_TRUE(list.Error().isEmpty());
}

// Added words come back from the file in a new list, non-ASCII letters
// included; what the file held is kept, a word is not written twice, and a
// missing file and folder are created.
TEST_F(PersonalTest, AddedWordsRoundTrip)
{
    const QString file = Path(QStringLiteral("sub/folder/personal.dic"));
    {
        TXQZPersonalWords list;
        list.Load(file); // missing: empty, no error
        EXPECT_TRUE(list.Entries().isEmpty());
        EXPECT_TRUE(list.Error().isEmpty());
        for (const char *w : {"Zanzibar", "Größenwahn", "Łódź", "日本語", "Zanzibar"})
            list.Add(QString::fromUtf8(w));
    }
    EXPECT_EQ(ReadBytes(file), QString::fromUtf8("Zanzibar\nGrößenwahn\nŁódź\n日本語\n").toUtf8());
    TXQZPersonalWords again;
    again.Load(file);
    EXPECT_EQ(again.Entries().size(), 4);
    EXPECT_TRUE(again.Contains(QString::fromUtf8("Łódź")));
}

// A word another program wrote to the file after it was read is kept by the
// next addition.
TEST_F(PersonalTest, AdditionKeepsWhatOthersWrote)
{
    const QString file = Path(QStringLiteral("shared.dic"));
    TXQZPersonalWords mine;
    mine.Load(file);
    mine.Add(QStringLiteral("first"));
    WriteBytes(file, "first\n*forbidden\nfromElsewhere/cat\n");
    mine.Add(QStringLiteral("second"));
    EXPECT_EQ(ReadBytes(file), QByteArray("first\n*forbidden\nfromElsewhere/cat\nsecond\n"));
}

// Words the format cannot hold are refused before anything changes.
TEST_F(PersonalTest, WordsTheFormatCannotHoldAreRefused)
{
    const QString file = Path(QStringLiteral("p.dic"));
    TXQZPersonalWords list;
    list.Load(file);
    for (const char *w : {"", "two words", "line\nbreak", "tab\there", "*star", "with/slash"}) {
        EXPECT_THROW(list.Add(QString::fromUtf8(w)), EXQZPersonalWords) << w;
    }
    EXPECT_TRUE(list.Entries().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}

// A file that is not UTF-8 text, or cannot be read, is reported with its
// name, and an addition leaves it byte for byte as it was; the word is kept
// for the session.
TEST_F(PersonalTest, DamagedOrUnreadableFileIsNeverOverwritten)
{
    struct Case
    {
        const char *Name;
        QByteArray Bytes; // null: the "file" is a folder
    };
    const Case cases[] = {
        {"latin1", QByteArray("Stra\xDF" "e\nword\n")},
        {"binary", QByteArray("word\0more\n", 10)},
        {"folder", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Path(QString::fromLatin1(c.Name) + QStringLiteral(".dic"));
        if (c.Bytes.isNull())
            ASSERT_TRUE(QDir().mkpath(file));
        else
            WriteBytes(file, c.Bytes);
        TXQZPersonalWords list;
        try {
            list.Load(file);
            ADD_FAILURE() << "no error";
        } catch (const EXQZPersonalWords &e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
        EXPECT_TRUE(list.Error().contains(file));
        EXPECT_TRUE(list.Entries().isEmpty());
        EXPECT_THROW(list.Add(QStringLiteral("newword")), EXQZPersonalWords);
        EXPECT_TRUE(list.Contains(QStringLiteral("newword")));
        if (c.Bytes.isNull())
            EXPECT_TRUE(QFileInfo(file).isDir());
        else
            EXPECT_EQ(ReadBytes(file), c.Bytes);
    }
}

// A save that cannot be done raises with the file's name and keeps the word
// for the session: here the folder cannot be made (a file is in its way).
TEST_F(PersonalTest, FailedSaveKeepsTheWordForTheSession)
{
    const QString blocked = Path(QStringLiteral("blocker/personal.dic"));
    TXQZPersonalWords list;
    list.Load(blocked);
    WriteBytes(Path(QStringLiteral("blocker")), "x");
    try {
        list.Add(QStringLiteral("more"));
        ADD_FAILURE() << "no error";
    } catch (const EXQZPersonalWords &e) {
        EXPECT_TRUE(e.Message().contains(blocked)) << e.Message().toStdString();
    }
    EXPECT_TRUE(list.Contains(QStringLiteral("more")));
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("blocker"))), QByteArray("x"));
}

// While another program holds the list's lock, an addition waits, then
// gives up with the file's name and leaves the file alone.
TEST_F(PersonalTest, AdditionWaitsForAnotherProgramsSave)
{
    const QString file = Path(QStringLiteral("personal.dic"));
    WriteBytes(file, "kept\n");
    TXQZPersonalWords list;
    list.Load(file);
    QLockFile other(file + QStringLiteral(".lock"));
    ASSERT_TRUE(other.lock());
    try {
        list.Add(QStringLiteral("more"));
        ADD_FAILURE() << "no error";
    } catch (const EXQZPersonalWords &e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadBytes(file), QByteArray("kept\n"));
    other.unlock();
    list.Add(QStringLiteral("more"));
    EXPECT_EQ(ReadBytes(file), QByteArray("kept\nmore\n"));
}

// A save into a folder that may not be written to leaves the file as it was
// and no half-written file beside it.
TEST_F(PersonalTest, FailedSaveLeavesTheFileAsItWas)
{
    const QString folder = Path(QStringLiteral("readonly"));
    const QString file = folder + QStringLiteral("/personal.dic");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(file, "kept\n");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(folder).isWritable()) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    TXQZPersonalWords ro;
    ro.Load(file);
    EXPECT_THROW(ro.Add(QStringLiteral("more")), EXQZPersonalWords);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadBytes(file), QByteArray("kept\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("personal.dic")});
}

// ---------------------------------------------------------------------------
// The checker

// An added word is correct at once, through the engine: its case rules
// apply and suggestions offer it. It stays correct in the next run.
TEST_F(PersonalTest, AddedWordIsCorrectNowAndInTheNextRun)
{
    const QString file = Path(QStringLiteral("personal.dic"));
    {
        auto c = Checker(file);
        EXPECT_FALSE(c->Spell(QStringLiteral("Zanzibar")));
        c->AddToDictionary(QStringLiteral("Zanzibar"));
        EXPECT_TRUE(c->Spell(QStringLiteral("Zanzibar")));
        EXPECT_TRUE(c->Spell(QStringLiteral("ZANZIBAR")));  // all capitals of a capitalised word
        EXPECT_FALSE(c->Spell(QStringLiteral("zanzibar"))); // but not in lower case
        EXPECT_TRUE(c->Suggest(QStringLiteral("Zanzibat")).contains(QStringLiteral("Zanzibar")));
        c->AddToDictionary(QString::fromUtf8("Łódź"));
        EXPECT_TRUE(c->Spell(QString::fromUtf8("Łódź")));
    }
    auto next = Checker(file);
    EXPECT_TRUE(next->Spell(QStringLiteral("Zanzibar")));
    EXPECT_TRUE(next->Spell(QString::fromUtf8("Łódź")));
}

// A word added while no dictionary is switched on is correct in the one
// switched on afterwards; so is an entry with an affix example.
TEST_F(PersonalTest, WordAddedBeforeADictionaryIsSwitchedOn)
{
    const QString file = Path(QStringLiteral("personal.dic"));
    WriteBytes(file, "katz/cat\n");
    auto c = Checker(file, false);
    c->AddToDictionary(QStringLiteral("Zanzibar"));
    Tiny(*c)->SetActive(true);
    EXPECT_TRUE(c->Spell(QStringLiteral("Zanzibar")));
    EXPECT_TRUE(c->Spell(QStringLiteral("katz")));
    EXPECT_TRUE(c->Spell(QStringLiteral("katzs"))); // the plural of the example "cat/S"
    // Switched off and on again: the words come back with the new engine.
    Tiny(*c)->SetActive(false);
    Tiny(*c)->SetActive(true);
    EXPECT_TRUE(c->Spell(QStringLiteral("Zanzibar")));
}

// A failed save raises with the file's name; the word is correct for the
// session all the same, and the damaged file is left as it was.
TEST_F(PersonalTest, CheckerKeepsWorkingWithADamagedFile)
{
    const QString file = Path(QStringLiteral("damaged.dic"));
    const QByteArray bytes("Stra\xDF" "e\n");
    WriteBytes(file, bytes);
    auto c = std::make_unique<TXQZSpellChecker>();
    EXPECT_THROW(c->SetPersonalFileName(file), EXQZPersonalWords);
    TXQZDictFile *f = c->Files()->Add();
    f->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), FDir.path(), QStringLiteral("tiny.oxt")));
    f->SetActive(true);
    Tiny(*c)->SetActive(true);
    EXPECT_TRUE(c->Spell(QStringLiteral("apple")));
    try {
        c->AddToDictionary(QStringLiteral("Zanzibar"));
        ADD_FAILURE() << "no error";
    } catch (const EXQZPersonalWords &e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    EXPECT_TRUE(c->Spell(QStringLiteral("Zanzibar")));
    EXPECT_EQ(ReadBytes(file), bytes);
}

// Without a file set, the checker reads XQZ/personal.dic in the user's
// configuration folder when it is made; a damaged one is reported there and
// the checker works without it.
TEST_F(PersonalTest, DefaultFileIsReadWhenTheCheckerIsMade)
{
    const TConfigHome home(FDir.filePath(QStringLiteral("config")));
    const QString file = FDir.filePath(QStringLiteral("config/XQZ/personal.dic"));
    EXPECT_EQ(TXQZPersonalWords::DefaultFileName(), file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    WriteBytes(file, "Zanzibar\n");
    {
        TXQZSpellChecker c;
        EXPECT_EQ(c.PersonalFileName(), file);
        EXPECT_TRUE(c.PersonalWords()->Contains(QStringLiteral("Zanzibar")));
    }
    WriteBytes(file, "Stra\xDF" "e\n");
    {
        TXQZSpellChecker c;
        EXPECT_TRUE(c.PersonalWords()->Error().contains(file));
        EXPECT_TRUE(c.PersonalWords()->Entries().isEmpty());
    }
}

// A checker made with a list of its own never reads the default file (here a
// damaged one that would be reported): it starts with the given list, or with
// none, and the dictionaries switched on later take the given words.
TEST_F(PersonalTest, AListGivenToTheCheckerReplacesTheDefaultFile)
{
    const TConfigHome home(FDir.filePath(QStringLiteral("config")));
    const QString damaged = FDir.filePath(QStringLiteral("config/XQZ/personal.dic"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(damaged).absolutePath()));
    WriteBytes(damaged, "Zanzibar\nStra\xDF" "e\n");
    {
        TXQZSpellChecker none(nullptr, QString());
        EXPECT_TRUE(none.PersonalFileName().isEmpty());
        EXPECT_TRUE(none.PersonalWords()->Error().isEmpty());
        EXPECT_TRUE(none.PersonalWords()->Entries().isEmpty());
    }
    const QString own = Path(QStringLiteral("own.dic"));
    WriteBytes(own, "Zorbulax\n");
    TXQZSpellChecker c(nullptr, own);
    EXPECT_EQ(c.PersonalFileName(), own);
    EXPECT_TRUE(c.PersonalWords()->Error().isEmpty());
    EXPECT_FALSE(c.PersonalWords()->Contains(QStringLiteral("Zanzibar")));
    TXQZDictFile *f = c.Files()->Add();
    f->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), FDir.path(), QStringLiteral("tiny.oxt")));
    f->SetActive(true);
    Tiny(c)->SetActive(true);
    EXPECT_TRUE(c.Spell(QStringLiteral("Zorbulax")));
    EXPECT_FALSE(c.Spell(QStringLiteral("Zanzibar")));
    EXPECT_EQ(ReadBytes(damaged), QByteArray("Zanzibar\nStra\xDF" "e\n"));
}

// "Ignore all" lasts as long as the checker, for the word as written, and
// writes nothing.
TEST_F(PersonalTest, IgnoreAllLastsUntilTheCheckerGoes)
{
    const QString file = Path(QStringLiteral("personal.dic"));
    {
        auto c = Checker(file);
        c->IgnoreAll(QStringLiteral("Qwertz"));
        EXPECT_TRUE(c->Spell(QStringLiteral("Qwertz")));
        EXPECT_FALSE(c->Spell(QStringLiteral("qwertz")));
        Tiny(*c)->SetActive(false);
        Tiny(*c)->SetActive(true);
        EXPECT_TRUE(c->Spell(QStringLiteral("Qwertz")));
        EXPECT_TRUE(c->IsIgnored(QStringLiteral("Qwertz")));
    }
    EXPECT_FALSE(QFile::exists(file));
    auto next = Checker(file);
    EXPECT_FALSE(next->Spell(QStringLiteral("Qwertz")));
}

} // namespace
