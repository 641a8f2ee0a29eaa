// Dictionary package files and the checker's Files collection: opening and
// closing packages, streams supplied by the application, display names, file
// lists and bad input.

#include "spell/XQZSpellChecker.h"
#include "DictionaryNames.h"
#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Switches the user's default locale for the life of the object.
class UserLocale
{
public:
    // FSaved is built before this body runs, so it holds the default locale from before the
    // switch, and the destructor puts that one back.
    explicit UserLocale(const QLocale &ALocale) { QLocale::setDefault(ALocale); }
    ~UserLocale() { QLocale::setDefault(FSaved); }

private:
    // The default locale from before the object was built; members are initialised ahead of the
    // constructor body, so this captures the old value, not ALocale.
    QLocale FSaved;
};

// Each test gets a new temporary folder for the packages it writes and its own checker. Members
// are destroyed in reverse order, so Checker, with any open files, goes before Dir removes the
// folder.
class DictFilesTest : public ::testing::Test
{
protected:
    // Writes the built package into the test's folder under AName and returns the path, which is
    // then passed to SetFileName or compared with FileNames().
    QString Write(const OxtPackageBuilder &APackage, const QString &AName = QStringLiteral("p.oxt"))
    {
        return OxtFixtures::Write(APackage, Dir.path(), AName);
    }
    // Adds an item to the checker's collection and only sets its name. The item is left closed, so
    // each test chooses when Open or SetActive runs.
    TXQZDictFile *AddFile(const QString &APath)
    {
        TXQZDictFile *file = Checker.Files()->Add();
        file->SetFileName(APath);
        return file;
    }

    QTemporaryDir Dir;
    TXQZSpellChecker Checker;
};

// --- Opening and closing ------------------------------------------------------

TEST_F(DictFilesTest, OpenReadsThePackageAndCloseForgetsIt)
{
    // The English locale makes the package's English display name the one expected below.
    const UserLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    TXQZDictFile *file = AddFile(Write(OxtFixtures::TinyPackage()));
    // A newly added item stays closed until it is switched on.
    EXPECT_FALSE(file->Active());
    file->SetActive(true);
    EXPECT_TRUE(file->Active());
    EXPECT_NE(file->Stream(), nullptr);
    EXPECT_NE(file->Zip(), nullptr);
    EXPECT_EQ(file->FileId(), QStringLiteral("org.example.tiny"));
    EXPECT_EQ(file->Publisher(), QStringLiteral("Test Publisher"));
    EXPECT_EQ(file->Version(), QStringLiteral("1.0"));
    EXPECT_EQ(file->DisplayName(), QStringLiteral("Tiny dictionaries"));
    EXPECT_EQ(file->SpellChecker(), &Checker);
    // Opening the package creates its two dictionaries in the checker's list. The loop below
    // checks that each one points back to this item as its source and starts switched off.
    EXPECT_EQ(Names(Checker.Dicts()->All()), (QStringList{QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")}));
    for (const TXQZDictionary *d : Checker.Dicts()->All()) {
        EXPECT_EQ(d->Source(), file);
        EXPECT_FALSE(d->Active());
    }

    // Open on an open item neither reopens it nor creates the dictionaries again; the count stays
    // at two.
    file->Open(); // already open: nothing changes
    EXPECT_EQ(Checker.Dicts()->All().size(), 2);

    // One dictionary is switched on first, to show that closing the file also removes dictionaries
    // that were on, and empties Spell.
    Checker.Dicts()->All()[0]->Open();
    // SetActive(false) closes the item. Stream, archive and every description field are cleared,
    // and all dictionaries of this file leave the list.
    file->SetActive(false);
    EXPECT_FALSE(file->Active());
    EXPECT_EQ(file->Stream(), nullptr);
    EXPECT_EQ(file->Zip(), nullptr);
    EXPECT_TRUE(file->FileId().isEmpty());
    EXPECT_TRUE(file->Publisher().isEmpty());
    EXPECT_TRUE(file->Version().isEmpty());
    EXPECT_TRUE(file->DisplayName().isEmpty());
    EXPECT_TRUE(Checker.Dicts()->All().isEmpty());
    EXPECT_TRUE(Checker.Dicts()->Spell().isEmpty());

    // A closed item can be opened again, and it recreates the same two dictionaries.
    file->Open(); // and again
    EXPECT_EQ(Checker.Dicts()->All().size(), 2);
}

TEST_F(DictFilesTest, SameFileNameKeepsItOpenAnotherClosesIt)
{
    // The same package is written under two names, so only the file name differs between the two
    // items.
    const QString first = Write(OxtFixtures::TinyPackage(), QStringLiteral("first.oxt"));
    const QString second = Write(OxtFixtures::TinyPackage(), QStringLiteral("second.oxt"));
    TXQZDictFile *file = AddFile(first);
    file->Open();
    // Giving the name the item already has is expected to leave the package open and its
    // dictionaries in place.
    file->SetFileName(first);
    EXPECT_TRUE(file->Active());
    EXPECT_EQ(Checker.Dicts()->All().size(), 2);
    // A different name closes the item and stores the new name; the item is not reopened.
    file->SetFileName(second);
    EXPECT_FALSE(file->Active());
    EXPECT_EQ(file->FileName(), second);
    EXPECT_TRUE(Checker.Dicts()->All().isEmpty());
}

TEST_F(DictFilesTest, APackageWithoutDictionariesOpensEmpty)
{
    // A package whose dictionary list is cleared still opens: its description is read and no
    // dictionaries are created.
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.Dictionaries.clear();
    TXQZDictFile *file = AddFile(Write(package));
    file->Open();
    EXPECT_TRUE(file->Active());
    EXPECT_EQ(file->FileId(), QStringLiteral("org.example.tiny"));
    EXPECT_TRUE(Checker.Dicts()->All().isEmpty());
}

TEST_F(DictFilesTest, RealPackagesOpenTogether)
{
    // Under a German locale the real packages give their German display names.
    const UserLocale german(QLocale(QLocale::German, QLocale::Germany));
    TXQZDictFile *en = AddFile(TestPaths::Package(QStringLiteral("en_US.oxt")));
    TXQZDictFile *de = AddFile(TestPaths::Package(QStringLiteral("de_DE.oxt")));
    en->Open();
    de->Open();
    EXPECT_EQ(en->DisplayName(), QStringLiteral("Englisch (USA) Rechtschreibung und Silbentrennung"));
    EXPECT_EQ(de->DisplayName(), QStringLiteral("Deutsch (Deutschland) Rechtschreibung"));
    // The dictionaries of two packages share one list in name order, so the de_DE one comes
    // between nothing and the en_US ones even though en_US was opened first.
    EXPECT_EQ(Names(Checker.Dicts()->All()),
              (QStringList{QStringLiteral("HunSpellDic_de_DE"), QStringLiteral("HunSpellDic_en_US"),
                           QStringLiteral("HyphDic_en_US")}));
}

// --- Display names ------------------------------------------------------------

TEST(DictFileDisplayName, UserLanguageThenEnglishThenTheFirst)
{
    using Names = QList<TXQZDisplayName>;
    // d and g differ from a and b only in letter case, and f has a region; the cases below use
    // this to test how the language is matched.
    const TXQZDisplayName a{QStringLiteral("en"), QStringLiteral("A")};
    const TXQZDisplayName b{QStringLiteral("de"), QStringLiteral("B")};
    const TXQZDisplayName c{QStringLiteral("fr"), QStringLiteral("C")};
    const TXQZDisplayName d{QStringLiteral("EN"), QStringLiteral("D")};
    const TXQZDisplayName e{QStringLiteral("it"), QStringLiteral("E")};
    const TXQZDisplayName f{QStringLiteral("en-US"), QStringLiteral("F")};
    const TXQZDisplayName g{QStringLiteral("DE"), QStringLiteral("G")};
    // Each row gives a name list, the user's language and the name expected. A name in the user's
    // language is tried first, matched without regard to case, and the first such name wins. After
    // that comes a plain "en" entry, again in any case; "en-US" does not count. Otherwise the
    // first entry is used. For example, {c, d} with "de" gives D, because "EN" counts as English.
    // An empty list gives an empty name.
    const struct { Names List; const char *Language; const char *Expected; } cases[] = {
        {{a, b}, "de", "B"},
        {{c, d}, "de", "D"},
        {{c, e}, "de", "C"},
        {{}, "de", ""},
        {{c, f}, "de", "C"},     // en-US is not en
        {{a, g, b}, "de", "G"},  // the first of the user's language, in any case
        {{c, a}, "", "A"},       // no user language (the C locale)
        {{c, e}, "it", "E"},
    };
    // Language and expected name are streamed so a failure shows which row broke.
    for (const auto &x : cases)
        EXPECT_EQ(TXQZDictFile::ChooseDisplayName(x.List, QLatin1String(x.Language)), QLatin1String(x.Expected))
            << x.Language << " " << x.Expected;
}

TEST_F(DictFilesTest, DisplayNameFollowsTheUsersLocale)
{
    const QString path = Write(OxtFixtures::TinyPackage());
    // Austria gets the German name like Germany, so only the language part of the locale counts.
    // French and the C locale both get the English name.
    const struct { QLocale Locale; const char *Expected; } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "Kleine Wörterbücher"},
        {QLocale(QLocale::German, QLocale::Austria), "Kleine Wörterbücher"},
        {QLocale(QLocale::French, QLocale::France), "Tiny dictionaries"},
        {QLocale::c(), "Tiny dictionaries"},
    };
    for (const auto &x : cases) {
        // The locale is switched per pass before the item is opened, and restored at the end of
        // the pass.
        const UserLocale user(x.Locale);
        TXQZDictFile *file = AddFile(path);
        file->Open();
        EXPECT_EQ(file->DisplayName(), QString::fromUtf8(x.Expected)) << qPrintable(x.Locale.name());
        // The open item is destroyed before the next pass, so each locale is read on a fresh
        // opening of the same file.
        delete file;
    }
}

// --- Streams from the application --------------------------------------------

TEST_F(DictFilesTest, AStreamFromOnOpenFileIsUsedAndFreedOnClose)
{
    // The package's bytes are read up front. The item's own path does not exist, so Open can only
    // succeed through the stream the handler supplies.
    const QByteArray bytes = ReadWholeFile(Write(OxtFixtures::TinyPackage()));
    QPointer<QBuffer> supplied;
    TXQZDictFile *asked = nullptr;
    // The handler receives the checker as sender, the item being opened and a still-null stream
    // reference to fill. QPointer watches the buffer so the test can see when something deletes
    // it.
    Checker.OnOpenFile = [&](QObject *Sender, TXQZDictFile *AFile, QIODevice *&AStream) {
        EXPECT_EQ(Sender, &Checker);
        EXPECT_EQ(AStream, nullptr);
        asked = AFile;
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
        supplied = buffer;
        AStream = buffer;
    };
    TXQZDictFile *file = AddFile(QStringLiteral("/nonexistent/from-the-application.oxt"));
    file->Open();
    EXPECT_EQ(asked, file);
    // ASSERT stops the test here, since the checks after it dereference the supplied buffer.
    ASSERT_FALSE(supplied.isNull());
    EXPECT_EQ(file->Stream(), supplied.data());
    EXPECT_EQ(Checker.Dicts()->All().size(), 2);
    // Switching on a dictionary reads its data from the archive, which is read through the
    // supplied buffer.
    Checker.Dicts()->All()[1]->Open(); // data read through the supplied stream
    EXPECT_TRUE(Checker.Dicts()->All()[1]->RealActive());
    file->Close();
    // Close deleted the application's buffer, so the item took ownership of it.
    EXPECT_TRUE(supplied.isNull());
}

TEST_F(DictFilesTest, AnEventThatLeavesTheStreamEmptyFallsBackToTheFile)
{
    int calls = 0;
    // The handler runs but leaves AStream null, so Open falls back to opening the named file
    // itself, as a QFile.
    Checker.OnOpenFile = [&](QObject *, TXQZDictFile *, QIODevice *&) { ++calls; };
    TXQZDictFile *file = AddFile(Write(OxtFixtures::TinyPackage()));
    file->Open();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(qobject_cast<QFile *>(file->Stream()), nullptr);
}

TEST_F(DictFilesTest, ASuppliedStreamIsFreedWhenThePackageIsBad)
{
    QPointer<QBuffer> supplied;
    Checker.OnOpenFile = [&](QObject *, TXQZDictFile *, QIODevice *&AStream) {
        auto *buffer = new QBuffer;
        // The bytes are not an archive, so reading the package fails after the stream was handed
        // over.
        buffer->setData("not a package");
        supplied = buffer;
        AStream = buffer;
    };
    TXQZDictFile *file = AddFile(QStringLiteral("app.oxt"));
    EXPECT_THROW(file->Open(), EXQZZipArchive);
    // The buffer is deleted on the failure path too, and the item stays closed.
    EXPECT_TRUE(supplied.isNull());
    EXPECT_FALSE(file->Active());
}

TEST_F(DictFilesTest, AStreamSetByAFailingEventIsFreed)
{
    QPointer<QBuffer> supplied;
    // The handler sets the stream and then throws. The application's exception reaches the caller
    // with its own type, and the stream it had already set is still deleted.
    Checker.OnOpenFile = [&](QObject *, TXQZDictFile *, QIODevice *&AStream) {
        supplied = new QBuffer;
        AStream = supplied;
        throw Exception(QStringLiteral("application refused"));
    };
    TXQZDictFile *file = AddFile(QStringLiteral("app.oxt"));
    EXPECT_THROW(file->Open(), Exception);
    EXPECT_TRUE(supplied.isNull());
    EXPECT_FALSE(file->Active());
}

// A checker whose file hook supplies no stream at all.
class StreamlessChecker : public TXQZSpellChecker
{
public:
    // With OpenFile overridden by an empty body, the item is left without any stream when the hook
    // returns.
    void OpenFile(TXQZDictFile *) override {}
};

// Open then raises EAssertionFailed. Its message starts with "Assertion failure", names the file
// and names the source unit with a line number, and the item stays closed.
TEST(DictFileHooks, AHookThatSuppliesNoStreamIsAnAssertionFailure)
{
    StreamlessChecker checker;
    TXQZDictFile *file = checker.Files()->Add();
    file->SetFileName(QStringLiteral("x.oxt"));
    try {
        file->Open();
        FAIL() << "no exception";
    } catch (const EAssertionFailed &e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("Assertion failure"))) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QLatin1String("x.oxt"))) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QLatin1String("(XQZSpellChecker, line "))) << qPrintable(e.Message());
    }
    EXPECT_FALSE(file->Active());
}

// --- Bad input ----------------------------------------------------------------

struct BadFile
{
    // Used as the name of the instantiated test.
    const char *Label;
    std::function<QString(const QString &ADir)> Make; // returns the path
    // Text the exception message must contain, besides the path.
    const char *MessagePart;
};

// Each parameter runs with its own fixture, that is, a new checker and a new temporary folder.
class DictFileBadInput : public DictFilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DictFileBadInput, RaisesNamingTheFileAndLeavesNothingOpen)
{
    // A good package is open beside it and stays untouched.
    TXQZDictFile *good = AddFile(Write(OxtFixtures::HyphenationPackage(), QStringLiteral("good.oxt")));
    // A good package is opened first, so the checks below can show that a failing Open touches
    // only its own item.
    good->Open();
    // The path is built only after the fixture's folder exists, because Make needs that folder.
    const QString path = GetParam().Make(Dir.path());
    TXQZDictFile *file = AddFile(path);
    try {
        file->Open();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(path)) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().MessagePart))) << qPrintable(e.Message());
    }
    EXPECT_FALSE(file->Active());
    EXPECT_EQ(file->Stream(), nullptr);
    EXPECT_EQ(file->Zip(), nullptr);
    EXPECT_TRUE(file->FileId().isEmpty());
    EXPECT_TRUE(file->DisplayName().isEmpty());
    // Only the good package's single hyphenation dictionary is left in the list.
    EXPECT_EQ(Names(Checker.Dicts()->All()), QStringList{QStringLiteral("HyphEnUs")});
    EXPECT_TRUE(good->Active());
}

// Wraps a broken-package kind as a BadFile that writes to "bad.oxt". Each instance runs in its own
// temporary folder, so the fixed name never collides.
BadFile Broken(const char *ALabel, OxtFixtures::Broken AKind, const char *AMessage)
{
    return {ALabel,
            [AKind](const QString &ADir) { return OxtFixtures::WriteBroken(AKind, ADir, QStringLiteral("bad.oxt")); },
            AMessage};
}

// The first three inputs fail before any archive is read: a missing file, a folder, and an empty
// name. They report "cannot be opened". The rest are files that are read but rejected, either as
// an archive or by the XML and node checks. The test name comes from Label.
INSTANTIATE_TEST_SUITE_P(
    Packages, DictFileBadInput,
    ::testing::Values(
        BadFile{"MissingFile", [](const QString &ADir) { return ADir + QStringLiteral("/missing.oxt"); },
                "cannot be opened"},
        BadFile{"Folder", [](const QString &ADir) { return ADir; }, "cannot be opened"},
        BadFile{"EmptyName", [](const QString &) { return QString(); }, "cannot be opened"},
        Broken("NotAZip", OxtFixtures::Broken::NotAZip, "not a valid dictionary package"),
        Broken("Truncated", OxtFixtures::Broken::Truncated, "not a valid dictionary package"),
        Broken("Empty", OxtFixtures::Broken::Empty, "not a valid dictionary package"),
        Broken("MalformedDescription", OxtFixtures::Broken::MalformedDescription, "\"description.xml\" is not well-formed"),
        Broken("MalformedManifest", OxtFixtures::Broken::MalformedManifest, "\"META-INF/manifest.xml\" is not well-formed"),
        Broken("MalformedXcu", OxtFixtures::Broken::MalformedXcu, "\"dictionaries.xcu\" is not well-formed"),
        Broken("NodeWithoutLocations", OxtFixtures::Broken::NodeWithoutLocations, "has no locations"),
        Broken("NodeWithoutName", OxtFixtures::Broken::NodeWithoutName, "has no name")),
    [](const ::testing::TestParamInfo<BadFile> &info) { return std::string(info.param.Label); });

TEST_F(DictFilesTest, AMissingDataEntryFailsOnlyWhenTheDictionaryIsSwitchedOn)
{
    // This package lacks the data of one dictionary, but its description is complete.
    const QString path = OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, Dir.path(), QStringLiteral("m.oxt"));
    TXQZDictFile *file = AddFile(path);
    file->Open();
    // Opening does not read dictionary data, so both dictionaries are still created.
    EXPECT_EQ(Checker.Dicts()->All().size(), 2);
    // The missing entry is only found when the dictionary is switched on. The file stays open, and
    // no spelling dictionary ends up on.
    EXPECT_THROW(Checker.Dicts()->ActivateIds({QStringLiteral("org.example.tiny::TinyUtf8")}), EXQZZipArchive);
    EXPECT_TRUE(file->Active());
    EXPECT_FALSE(Checker.Dicts()->HasActive(TXQZDictKinds{dkSpell}));
}

// --- The collection -------------------------------------------------------------

TEST_F(DictFilesTest, SetFileListOpensInOrderAndEmptiesOnFailure)
{
    const QString a = Write(OxtFixtures::TinyPackage(), QStringLiteral("a.oxt"));
    const QString b = Write(OxtFixtures::HyphenationPackage(), QStringLiteral("b.oxt"));
    const QString missing = Dir.path() + QStringLiteral("/missing.oxt");
    TXQZDictFiles *files = Checker.Files();

    // The file list is opened in the given order: two dictionaries from the tiny package and one
    // from the hyphenation package make three.
    files->SetFileList({a, b}, true);
    EXPECT_EQ(files->FileNames(), (QStringList{a, b}));
    EXPECT_TRUE(files->Items(0)->Active());
    EXPECT_TRUE((*files)[1]->Active());
    EXPECT_EQ(Checker.Dicts()->All().size(), 3);

    // When the third file cannot be opened, the whole collection is emptied, including the two
    // items that had opened.
    EXPECT_THROW(files->SetFileList({a, b, missing}, true), EXQZDictFile);
    EXPECT_EQ(files->Count(), 0);
    EXPECT_TRUE(Checker.Dicts()->All().isEmpty());

    // With false the names are only stored, so a missing file is accepted and no dictionaries are
    // created.
    files->SetFileList({a, b, missing}, false); // closed items need no file
    EXPECT_EQ(files->Count(), 3);
    EXPECT_FALSE(files->Items(2)->Active());
    EXPECT_TRUE(Checker.Dicts()->All().isEmpty());
}

TEST_F(DictFilesTest, SetFromDirTakesMatchingFilesOfOneFolderInNameOrder)
{
    QDir dir(Dir.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("sub")));
    // "b.OXT" is written first and in upper case. "c.zip" does not match the pattern, and
    // "sub/d.oxt" lies in a subfolder, so the result below is a then b.
    const QString b = Write(OxtFixtures::HyphenationPackage(), QStringLiteral("b.OXT"));
    const QString a = Write(OxtFixtures::TinyPackage(), QStringLiteral("a.oxt"));
    Write(OxtFixtures::TinyPackage(), QStringLiteral("c.zip"));
    Write(OxtFixtures::TinyPackage(), QStringLiteral("sub/d.oxt"));
    TXQZDictFiles *files = Checker.Files();

    // The pattern matches "b.OXT" despite the case, items come in name order rather than write
    // order, and the subfolder is not searched.
    files->SetFromDir(Dir.path(), QStringLiteral("*.oxt"), true);
    EXPECT_EQ(files->FileNames(), (QStringList{a, b}));
    EXPECT_EQ(Checker.Dicts()->All().size(), 3);

    // A folder that does not exist throws and keeps the two items from before.
    EXPECT_THROW(files->SetFromDir(Dir.path() + QStringLiteral("/none"), QStringLiteral("*.oxt"), true), EXQZDictFile);
    EXPECT_EQ(files->Count(), 2); // a missing folder changes nothing

    // An existing folder with no matching file empties the collection rather than failing.
    files->SetFromDir(Dir.path(), QStringLiteral("*.dic"), true);
    EXPECT_EQ(files->Count(), 0);
}

TEST_F(DictFilesTest, ItemsCanBeInsertedFoundAndDeleted)
{
    TXQZDictFiles *files = Checker.Files();
    TXQZDictFile *first = files->Add();
    TXQZDictFile *second = files->Add();
    // Insert(1) places the new item between the two, and Index of every later item moves up by
    // one.
    TXQZDictFile *inserted = files->Insert(1);
    EXPECT_EQ(files->List(), (QList<TXQZDictFile *>{first, inserted, second}));
    EXPECT_EQ(inserted->Index(), 1);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(files->FindItemID(second->ID()), second);
    // An ID no item carries gives nullptr.
    EXPECT_EQ(files->FindItemID(12345), nullptr);
    EXPECT_NE(first->ID(), inserted->ID());
    EXPECT_EQ(inserted->Collection(), files);

    inserted->SetFileName(Write(OxtFixtures::TinyPackage()));
    inserted->Open();
    // Removing the open item also removes its dictionaries from the checker.
    files->Delete(1); // destroying an open item closes it
    EXPECT_EQ(files->List(), (QList<TXQZDictFile *>{first, second}));
    EXPECT_TRUE(Checker.Dicts()->All().isEmpty());
    files->Clear();
    EXPECT_EQ(files->Count(), 0);
}

TEST_F(DictFilesTest, AssignCopiesNamesAndOpenStates)
{
    TXQZSpellChecker other;
    const QString a = Write(OxtFixtures::TinyPackage(), QStringLiteral("a.oxt"));
    const QString b = Write(OxtFixtures::HyphenationPackage(), QStringLiteral("b.oxt"));
    // The source gets both names closed, and then only its second item is opened.
    other.Files()->SetFileList({a, b}, false);
    other.Files()->Items(1)->Open();

    // Assign copies the names and each item's open state. The target opens its own copy of b, so
    // it gets its own dictionary object while the source keeps its one.
    Checker.Files()->Assign(*other.Files());
    EXPECT_EQ(Checker.Files()->FileNames(), (QStringList{a, b}));
    EXPECT_FALSE(Checker.Files()->Items(0)->Active());
    EXPECT_TRUE(Checker.Files()->Items(1)->Active());
    EXPECT_EQ(Names(Checker.Dicts()->All()), QStringList{QStringLiteral("HyphEnUs")});
    EXPECT_EQ(other.Dicts()->All().size(), 1); // the source keeps its own
}

TEST(DictFileLifetime, DestroyingTheCheckerClosesEveryFile)
{
    QTemporaryDir dir;
    // Held in a unique_ptr so the checker can be destroyed in the middle of the test while a
    // QPointer watches its stream.
    auto checker = std::make_unique<TXQZSpellChecker>();
    checker->Files()->SetFileList({OxtFixtures::Write(OxtFixtures::TinyPackage(), dir.path(), QStringLiteral("t.oxt")),
                                   TestPaths::Package(QStringLiteral("en_US.oxt"))},
                                  true);
    // The current active list plus two full ids switches on one dictionary from each package, so
    // both packages have loaded data when the checker goes away.
    checker->Dicts()->ActivateIds(checker->Dicts()->ActiveDicts() + QStringList{QStringLiteral("org.example.tiny::TinyUtf8"),
                                                                                 QStringLiteral("org.debian.dictionaries.en_US::HyphDic_en_US")});
    QPointer<QIODevice> stream = checker->Files()->Items(0)->Stream();
    ASSERT_FALSE(stream.isNull());
    checker.reset(); // the sanitizer build reports any handle, buffer or stream left behind
    // A null pointer shows that destroying the checker deleted the first item's stream.
    EXPECT_TRUE(stream.isNull());
}

} // namespace
