// The dictionary model: dictionaries created from packages, switched on and
// off, the checker's list with its order and the arrays of loaded dictionaries.

#include "spell/XQZHunspell.h"
#include "spell/XQZSpellChecker.h"
#include "DictionaryNames.h"
#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A spelling dictionary node over the tiny UTF-8 data.
OxtDictionaryNode TinySpell(const char *AName)
{
    // The node lists the affix file before the word list, because ParseLocations takes the first
    // location as the affix.
    return {QLatin1String(AName), QStringLiteral("DICT_SPELL"), {QStringLiteral("en-US")},
            {QStringLiteral("tiny_utf8.aff"), QStringLiteral("tiny_utf8.dic")}};
}

class DictionariesTest : public ::testing::Test
{
protected:
    // Adds a file for the package and opens it.
    TXQZDictFile *OpenPackage(const OxtPackageBuilder &APackage, const QString &AFileName = QStringLiteral("p.oxt"))
    {
        // The name is set before Open, because Open reads the file the name points to.
        TXQZDictFile *file = Checker.Files()->Add();
        file->SetFileName(OxtFixtures::Write(APackage, Dir.path(), AFileName));
        file->Open();
        return file;
    }
    TXQZDictFile *OpenFile(const QString &APath)
    {
        TXQZDictFile *file = Checker.Files()->Add();
        file->SetFileName(APath);
        file->Open();
        return file;
    }
    // Searches the whole list by name and returns the first match, or nullptr. When two packages
    // use one name, the package that comes earlier in list order wins.
    TXQZDictionary *Dict(const QString &AName) const
    {
        for (TXQZDictionary *d : Checker.Dicts()->All())
            if (d->Name() == AName)
                return d;
        return nullptr;
    }
    // A package of four spelling dictionaries A, B, C, D and one hyphenation
    // dictionary H, all over the tiny data.
    static OxtPackageBuilder FourSpellsAndHyph()
    {
        // Starts from the tiny package, so the identifier and the tiny data files are kept and
        // only the dictionary nodes are replaced.
        OxtPackageBuilder p = OxtFixtures::TinyPackage();
        // The nodes are given out of order (D, B, A, C), so the A, B, C, D order the tests expect
        // comes from the list's sorting, not from the package.
        p.Dictionaries = {TinySpell("D"), TinySpell("B"), TinySpell("A"), TinySpell("C"),
                          {QStringLiteral("H"), QStringLiteral("DICT_HYPH"), {QStringLiteral("en-US")},
                           {QStringLiteral("hyph_en_US.dic")}}};
        // The hyphenation patterns are copied into the package from the system's hyphen folder, so
        // tests using H need that file on the machine.
        p.AddFileFromDisk(QStringLiteral("hyph_en_US.dic"), QStringLiteral("/usr/share/hyphen/hyph_en_US.dic"));
        return p;
    }

    QTemporaryDir Dir;
    TXQZSpellChecker Checker;
};

// --- Creation ---------------------------------------------------------------

TEST_F(DictionariesTest, CreatedClosedFromThePackageDescription)
{
    OpenPackage(OxtFixtures::TinyPackage());
    const QList<TXQZDictionary *> &all = Checker.Dicts()->All();
    // ASSERT stops the test here, because the index 1 taken on the next line must exist.
    ASSERT_EQ(Names(all), (QStringList{QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")}));
    TXQZDictionary *utf8 = all[1];
    EXPECT_EQ(utf8->Kind(), dkSpell);
    EXPECT_EQ(utf8->Id(), QStringLiteral("TinyUtf8"));
    // The full id joins the package identifier and the dictionary id with "::".
    EXPECT_EQ(utf8->FullId(), QStringLiteral("org.example.tiny::TinyUtf8"));
    EXPECT_EQ(utf8->Locations(), QStringLiteral("%origin%/tiny_utf8.aff %origin%/tiny_utf8.dic"));
    ASSERT_EQ(utf8->Locales().size(), 1);
    EXPECT_EQ(utf8->Locales()[0].Tag, QStringLiteral("en-US"));
    // The locale's display name is derived from the tag, the same way as in the LocaleDisplayName
    // cases.
    EXPECT_EQ(utf8->Locales()[0].DisplayName, QStringLiteral("English (United States)"));
    EXPECT_FALSE(utf8->Active());
    // A closed dictionary has no engine handle and does not appear in the Spell array.
    EXPECT_EQ(utf8->Handle(), nullptr);
    EXPECT_EQ(utf8->SpellChecker(), &Checker);
    EXPECT_TRUE(Checker.Dicts()->Spell().isEmpty());
}

TEST(DictionaryLocales, DisplayNamesOnlyForKnownLanguageCountryTags)
{
    // Tags are matched in any letter case, but only a language and a country joined by a hyphen
    // get a name. A bare language, an unknown pair, an underscore, an extra subtag and an empty
    // tag all give an empty name.
    const struct { const char *Tag; const char *Name; } cases[] = {
        {"en-US", "English (United States)"},
        {"EN-us", "English (United States)"},
        {"de-de", "German (Germany)"},
        {"de-LU", "German (Luxembourg)"},
        {"pt-BR", "Portuguese (Brazil)"},
        {"en", ""},        // a bare language
        {"de", ""},
        {"xx-YY", ""},     // no such locale
        {"en_US", ""},     // the tag is joined by a hyphen
        {"en-US-x", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TXQZDictionary::LocaleDisplayName(QLatin1String(c.Tag)), QLatin1String(c.Name)) << c.Tag;
}

TEST(DictionaryLocations, OriginMarkerRemovedInAnyCaseEverywhere)
{
    // Every "%origin%/" is removed, in any letter case and at any position. The marker counts only
    // with its slash, so "%origin%en_US.dic" stays as it is and "sub/%origin%/" becomes "sub/".
    const struct { const char *Location; const char *Entry; } cases[] = {
        {"%origin%/en_US.dic", "en_US.dic"},
        {"%ORIGIN%/en_US.dic", "en_US.dic"},
        {"%OriGin%/dicts/%origin%/x.dic", "dicts/x.dic"},
        {"en_US.dic", "en_US.dic"},
        {"%origin%en_US.dic", "%origin%en_US.dic"},
        {"sub/%origin%/", "sub/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TXQZDictionary::EntryName(QLatin1String(c.Location)), QLatin1String(c.Entry)) << c.Location;
}

TEST(DictionaryLocations, SpellingLocationsSplitAtTheFirstSpace)
{
    // The value is trimmed and split at its first run of whitespace, newlines included. The part
    // before becomes the affix and the rest the word list, each with the origin marker removed. A
    // single location gives an empty affix, and "a.aff b.dic c.dic" keeps "b.dic c.dic" whole as
    // the word list.
    const struct { const char *Value; const char *Affix; const char *Dict; } cases[] = {
        {"%origin%/a.aff %origin%/a.dic", "a.aff", "a.dic"},
        {"%origin%/a.dic", "", "a.dic"},
        {"\n   %origin%/a.aff\n   %Origin%/a.dic\n ", "a.aff", "a.dic"},
        {"a.aff b.dic c.dic", "a.aff", "b.dic c.dic"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        // Both outputs start as "?", so the checks also prove that they are overwritten, even for
        // an empty value.
        QString affix = QStringLiteral("?");
        QString dict = QStringLiteral("?");
        TXQZSpellDict::ParseLocations(QLatin1String(c.Value), affix, dict);
        EXPECT_EQ(affix, QLatin1String(c.Affix)) << c.Value;
        EXPECT_EQ(dict, QLatin1String(c.Dict)) << c.Value;
    }
}

// --- Switching on and off ----------------------------------------------------

TEST_F(DictionariesTest, OpenLoadsAndCloseFrees)
{
    OpenPackage(FourSpellsAndHyph());
    TXQZDictionary *a = Dict(QStringLiteral("A"));
    TXQZDictionary *h = Dict(QStringLiteral("H"));
    // Open and SetActive(true) act alike. A loaded spelling dictionary goes into both Spell and
    // Suggest, and a hyphenation dictionary only into Hyph.
    a->Open();
    h->SetActive(true);
    EXPECT_TRUE(a->Active());
    EXPECT_TRUE(a->RealActive());
    EXPECT_NE(a->Handle(), nullptr);
    EXPECT_NE(h->Handle(), nullptr);
    EXPECT_EQ(Checker.Dicts()->Spell(), QList<TXQZDictionary *>{a});
    EXPECT_EQ(Checker.Dicts()->Suggest(), QList<TXQZDictionary *>{a});
    EXPECT_EQ(Checker.Dicts()->Hyph(), QList<TXQZDictionary *>{h});

    void *handle = a->Handle();
    // A second Open keeps the same handle, so the data is not loaded again.
    a->Open(); // already on: nothing happens
    EXPECT_EQ(a->Handle(), handle);

    // Switching A off frees its handle and removes it from Spell, while H stays in Hyph.
    a->SetActive(false);
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(a->Handle(), nullptr);
    EXPECT_TRUE(Checker.Dicts()->Spell().isEmpty());
    EXPECT_EQ(Checker.Dicts()->Hyph().size(), 1);
    a->Close(); // already off
    EXPECT_FALSE(a->Active());
}

TEST_F(DictionariesTest, DesignModeSwitchesOnWithoutLoading)
{
    OpenPackage(OxtFixtures::TinyPackage());
    // In design mode a dictionary is marked on but its data is not loaded.
    Checker.SetDesigning(true);
    TXQZDictionary *d = Dict(QStringLiteral("TinyUtf8"));
    d->SetActive(true);
    EXPECT_TRUE(d->Active());
    EXPECT_FALSE(d->RealActive());
    EXPECT_TRUE(Checker.Dicts()->Spell().isEmpty());
    // HasActive and ActiveDicts go by the on flag, not by a loaded handle, so they report this
    // dictionary even though Spell is empty.
    EXPECT_TRUE(Checker.Dicts()->HasActive(TXQZDictKinds{dkSpell}));
    EXPECT_FALSE(Checker.Dicts()->HasActive(TXQZDictKinds{dkHyph}));
    EXPECT_EQ(Checker.Dicts()->ActiveDicts(), QStringList{QStringLiteral("org.example.tiny::TinyUtf8")});
    d->SetActive(false);
    EXPECT_FALSE(d->Active());
}

TEST_F(DictionariesTest, AHandleLoadedBeforeDesignModeIsStillFreed)
{
    OpenPackage(OxtFixtures::TinyPackage());
    TXQZDictionary *d = Dict(QStringLiteral("TinyUtf8"));
    d->Open();
    ASSERT_NE(d->Handle(), nullptr);
    // The handle was loaded outside design mode, so Close must free it even though design mode
    // loads nothing.
    Checker.SetDesigning(true);
    d->Close(); // the sanitizer build reports a handle that leaks here
    EXPECT_EQ(d->Handle(), nullptr);
    Checker.SetDesigning(false);
}

TEST_F(DictionariesTest, DataTheEngineRefusesLeaveTheDictionaryOnButUnused)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    // A word list is no set of hyphenation patterns.
    package.Dictionaries.append({QStringLiteral("NoPatterns"), QStringLiteral("DICT_HYPH"), {QStringLiteral("en-US")},
                                 {QStringLiteral("tiny_utf8.dic")}});
    // A word list must start with its word count.
    package.DataFiles.append({QStringLiteral("nocount.dic"), QByteArray("apple\npear\n")});
    package.Dictionaries.append({QStringLiteral("NoCount"), QStringLiteral("DICT_SPELL"), {QStringLiteral("en-US")},
                                 {QStringLiteral("tiny_utf8.aff"), QStringLiteral("nocount.dic")}});
    OpenPackage(package);
    // Both dictionaries are found in the archive, but the engine refuses their data. Each is then
    // marked on without being loaded, stays out of Spell and Hyph, and still counts for HasActive.
    for (const char *name : {"NoPatterns", "NoCount"}) {
        TXQZDictionary *d = Dict(QLatin1String(name));
        d->Open();
        EXPECT_TRUE(d->Active()) << name;
        EXPECT_FALSE(d->RealActive()) << name;
    }
    EXPECT_TRUE(Checker.Dicts()->Spell().isEmpty());
    EXPECT_TRUE(Checker.Dicts()->Hyph().isEmpty());
    EXPECT_TRUE(Checker.Dicts()->HasActive(TXQZDictKinds{dkSpell}));
    EXPECT_TRUE(Checker.Dicts()->HasActive(TXQZDictKinds{dkHyph}));
}

struct FailingOpen
{
    const char *Label;
    // Changes the package before it is written, so each case breaks it in one way.
    std::function<void(OxtPackageBuilder &)> Break;
    const char *MessagePart;
};

class DictionaryOpenFailures : public DictionariesTest, public ::testing::WithParamInterface<FailingOpen> {};

TEST_P(DictionaryOpenFailures, LeaveTheDictionaryClosedAndTheOthersUsable)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    GetParam().Break(package);
    const TXQZDictFile *file = OpenPackage(package, QStringLiteral("broken.oxt"));
    TXQZDictionary *broken = Dict(QStringLiteral("TinyUtf8"));
    ASSERT_NE(broken, nullptr);
    try {
        // Switching on fails with EXQZZipArchive, whose message names the package file and the
        // entry it could not find.
        broken->SetActive(true);
        FAIL() << "no exception";
    } catch (const EXQZZipArchive &e) {
        EXPECT_TRUE(e.Message().contains(file->FileName())) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().MessagePart))) << qPrintable(e.Message());
    }
    // After the failure the dictionary is off with no handle, and the other dictionary of the same
    // file can still be loaded.
    EXPECT_FALSE(broken->Active());
    EXPECT_EQ(broken->Handle(), nullptr);
    EXPECT_FALSE(Checker.Dicts()->HasActive(TXQZDictKinds{dkSpell}));
    TXQZDictionary *other = Dict(QStringLiteral("TinyLatin1"));
    other->Open();
    EXPECT_EQ(Checker.Dicts()->Spell(), QList<TXQZDictionary *>{other});
}

INSTANTIATE_TEST_SUITE_P(
    Broken, DictionaryOpenFailures,
    ::testing::Values(
        FailingOpen{"MissingWordList",
                    [](OxtPackageBuilder &p) {
                        // The node still names "tiny_utf8.dic", but the package no longer carries
                        // its data.
                        p.DataFiles.removeIf([](const OxtEntry &e) { return e.Name == QLatin1String("tiny_utf8.dic"); });
                    },
                    "no entry \"tiny_utf8.dic\""},
        FailingOpen{"LocationWithoutSpace",
                    [](OxtPackageBuilder &p) { p.Dictionaries[0].Files = {QStringLiteral("tiny_utf8.dic")}; },
                    "no entry \"\""}),
    [](const ::testing::TestParamInfo<FailingOpen> &info) { return std::string(info.param.Label); });

TEST_F(DictionariesTest, RealDictionariesLoadFromTheirPackages)
{
    OpenFile(TestPaths::Package(QStringLiteral("en_US.oxt")));
    OpenFile(TestPaths::Package(QStringLiteral("de_DE.oxt")));
    // en_US gives a spelling and a hyphenation dictionary and de_DE a spelling one, three in all.
    ASSERT_EQ(Checker.Dicts()->All().size(), 3);
    for (TXQZDictionary *d : Checker.Dicts()->All())
        d->Open();
    EXPECT_EQ(Names(Checker.Dicts()->Spell()),
              (QStringList{QStringLiteral("HunSpellDic_de_DE"), QStringLiteral("HunSpellDic_en_US")}));
    EXPECT_EQ(Names(Checker.Dicts()->Hyph()), QStringList{QStringLiteral("HyphDic_en_US")});
    TXQZNHunspell *hunspell = TXQZNHunspell::Get();
    // Spell keeps list order, so the de_DE dictionary is at index 0 and en_US at index 1.
    TXQZDictionary *de = Checker.Dicts()->Spell()[0];
    TXQZDictionary *en = Checker.Dicts()->Spell()[1];
    // The same word is accepted by the German handle and rejected by the English one, which shows
    // each handle holds its own package's data.
    EXPECT_TRUE(hunspell->HunspellSpell(de->Handle(), QString::fromUtf8("Stra\xc3\x9f" "e")));
    EXPECT_FALSE(hunspell->HunspellSpell(en->Handle(), QString::fromUtf8("Stra\xc3\x9f" "e")));
    EXPECT_TRUE(hunspell->HunspellSpell(en->Handle(), QStringLiteral("color")));
    // Find takes the package identifier and the dictionary name.
    EXPECT_EQ(Checker.Dicts()->Find(QStringLiteral("org.debian.dictionaries.de_DE"), QStringLiteral("HunSpellDic_de_DE")), de);
    // The German dictionary lists three locales, and the third one resolves to Luxembourg.
    EXPECT_EQ(de->Locales().size(), 3);
    EXPECT_EQ(de->Locales()[2].DisplayName, QStringLiteral("German (Luxembourg)"));
}

// --- The arrays and the move-to-front order ---------------------------------

TEST_F(DictionariesTest, PrioritizedSpellingDictionaryMovesToTheFrontUntilTheNextChange)
{
    OpenPackage(FourSpellsAndHyph());
    for (const char *name : {"A", "B", "C", "D", "H"})
        Dict(QLatin1String(name))->Open();
    const QStringList listOrder{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    EXPECT_EQ(Names(Checker.Dicts()->Spell()), listOrder);

    // PrioritizeSpell takes an index into the current Spell array and moves that entry to the
    // front: index 2 of [A, B, C, D] is C, giving [C, A, B, D]. Suggest and Analyze keep list
    // order.
    Checker.Dicts()->PrioritizeSpell(2);
    EXPECT_EQ(Names(Checker.Dicts()->Spell()),
              (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_EQ(Names(Checker.Dicts()->Suggest()), listOrder);
    EXPECT_EQ(Names(Checker.Dicts()->Analyze()), listOrder);
    // Index 0 is now C, which is already at the front, so nothing moves.
    Checker.Dicts()->PrioritizeSpell(0);
    EXPECT_EQ(Names(Checker.Dicts()->Spell()).first(), QStringLiteral("C"));

    // Any change of activation rebuilds the order from the list.
    Dict(QStringLiteral("H"))->Close();
    EXPECT_EQ(Names(Checker.Dicts()->Spell()), listOrder);
    // D is moved to the front, and then closing B rebuilds the array from the list: A, C, D.
    Checker.Dicts()->PrioritizeSpell(3);
    Dict(QStringLiteral("B"))->Close();
    EXPECT_EQ(Names(Checker.Dicts()->Spell()), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
}

TEST_F(DictionariesTest, FindAndHasActiveByKind)
{
    OpenPackage(FourSpellsAndHyph());
    TXQZDictionaries *dicts = Checker.Dicts();
    // With false, Find returns every dictionary of the given kinds in list order; with true, only
    // those switched on. An empty set of kinds matches nothing.
    EXPECT_EQ(Names(dicts->Find(TXQZDictKinds{dkSpell}, false)),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(Names(dicts->Find(TXQZDictKinds{dkHyph}, false)), QStringList{QStringLiteral("H")});
    EXPECT_TRUE(dicts->Find(TXQZDictKinds{dkSpell, dkHyph}, true).isEmpty());
    EXPECT_TRUE(dicts->Find(TXQZDictKinds{}, false).isEmpty());
    EXPECT_FALSE(dicts->HasActive(TXQZDictKinds{dkSpell, dkHyph}));

    Dict(QStringLiteral("C"))->Open();
    Dict(QStringLiteral("H"))->Open();
    EXPECT_EQ(Names(dicts->Find(TXQZDictKinds{dkSpell, dkHyph}, true)), (QStringList{QStringLiteral("C"), QStringLiteral("H")}));
    EXPECT_TRUE(dicts->HasActive(TXQZDictKinds{dkHyph}));
    // Both the package identifier and the name are compared with case kept, so "c",
    // "org.example.TINY" and an empty identifier all find nothing.
    EXPECT_EQ(dicts->Find(QStringLiteral("org.example.tiny"), QStringLiteral("C")), Dict(QStringLiteral("C")));
    EXPECT_EQ(dicts->Find(QStringLiteral("org.example.tiny"), QStringLiteral("c")), nullptr);
    EXPECT_EQ(dicts->Find(QStringLiteral("org.example.TINY"), QStringLiteral("C")), nullptr);
    EXPECT_EQ(dicts->Find(QString(), QStringLiteral("C")), nullptr);
}

TEST_F(DictionariesTest, ActivateIdsSwitchesOnExactlyTheNamedOnes)
{
    OpenPackage(FourSpellsAndHyph());
    Dict(QStringLiteral("A"))->Open();
    // A was on but is not named, so it goes off. "c" differs in case, and "other" is an unknown
    // package, so both are ignored. Only B and H end up on.
    Checker.Dicts()->ActivateIds({QStringLiteral("org.example.tiny::B"), QStringLiteral("org.example.tiny::H"),
                                  QStringLiteral("org.example.tiny::c"), QStringLiteral("other::D")});
    EXPECT_EQ(Names(Checker.Dicts()->Find(TXQZDictKinds{dkSpell, dkHyph}, true)),
              (QStringList{QStringLiteral("B"), QStringLiteral("H")}));
    // ActiveDicts lists the full ids of the dictionaries that are on, in list order.
    EXPECT_EQ(Checker.Dicts()->ActiveDicts(),
              (QStringList{QStringLiteral("org.example.tiny::B"), QStringLiteral("org.example.tiny::H")}));
    EXPECT_TRUE(Checker.Dicts()->IsActiveDictsStored());

    // An empty list switches every dictionary off, and IsActiveDictsStored then turns false.
    Checker.Dicts()->SetActiveDicts({});
    EXPECT_FALSE(Checker.Dicts()->HasActive(TXQZDictKinds{dkSpell, dkHyph}));
    EXPECT_FALSE(Checker.Dicts()->IsActiveDictsStored());
    EXPECT_TRUE(Checker.Dicts()->ActiveDicts().isEmpty());
}

TEST_F(DictionariesTest, ActivateIdsStopsAtTheFirstFailure)
{
    OxtPackageBuilder package = FourSpellsAndHyph();
    package.Dictionaries[1].Files = {QStringLiteral("tiny_utf8.aff"), QStringLiteral("missing.dic")}; // B
    OpenPackage(package);
    Dict(QStringLiteral("D"))->Open();
    // The list is walked in its own order A, B, C, D and stops at B. A already has its new state,
    // while C and D keep their old ones, so D stays on although it is not named.
    EXPECT_THROW(Checker.Dicts()->ActivateIds({QStringLiteral("org.example.tiny::A"),
                                               QStringLiteral("org.example.tiny::B"),
                                               QStringLiteral("org.example.tiny::C")}),
                 EXQZZipArchive);
    EXPECT_TRUE(Dict(QStringLiteral("A"))->Active());  // before the failure: new state
    EXPECT_FALSE(Dict(QStringLiteral("B"))->Active()); // the failing one
    EXPECT_FALSE(Dict(QStringLiteral("C"))->Active()); // after it: old state
    EXPECT_TRUE(Dict(QStringLiteral("D"))->Active());
    EXPECT_EQ(Names(Checker.Dicts()->Spell()), (QStringList{QStringLiteral("A"), QStringLiteral("D")}));
}

// --- Order of the list ------------------------------------------------------

OxtPackageBuilder NamedSpells(std::initializer_list<const char *> ANames)
{
    // Keeps the tiny package's data files but replaces its nodes, so every name reads the same
    // UTF-8 data.
    OxtPackageBuilder p = OxtFixtures::TinyPackage();
    p.Dictionaries.clear();
    for (const char *name : ANames)
        p.Dictionaries.append(TinySpell(name));
    return p;
}

TEST_F(DictionariesTest, DefaultOrderIsTheUsersCollation)
{
    // Default-constructed, so it holds the locale in force before the switch.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    OpenPackage(NamedSpells({"Zulu", "alpha", "Beta", "beta"}));
    // Collation, not code points: "alpha" before "Beta" before "Zulu"; the
    // lower-case form of a letter sorts first.
    EXPECT_EQ(Names(Checker.Dicts()->All()),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Beta"), QStringLiteral("Zulu")}));
    // Restores the locale for later tests. The checks above are EXPECTs, which do not abort, so
    // this line still runs when one of them fails.
    QLocale::setDefault(saved);
}

TEST_F(DictionariesTest, CompareHandlerDecidesTheOrder)
{
    // The handler sets AResult from comparing R with L, which reverses the order; the sender must
    // be the checker.
    Checker.OnCompareDicts = [this](QObject *Sender, TXQZDictionary *L, TXQZDictionary *R, int &AResult) {
        EXPECT_EQ(Sender, &Checker);
        AResult = R->Name().compare(L->Name()); // reverse
    };
    OpenPackage(NamedSpells({"b", "c", "a"}));
    EXPECT_EQ(Names(Checker.Dicts()->All()), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(DictionariesTest, ACompareHandlerWithoutAnOrderStillKeepsEveryDictionary)
{
    for (int mode = 0; mode < 2; ++mode) {
        // Mode 0 calls every pair equal. Mode 1 answers -1, 0 or 1 at random (bounded(3) gives 0
        // to 2), which is no consistent order. Either way, all eight dictionaries must come out
        // exactly once.
        Checker.OnCompareDicts = [mode](QObject *, TXQZDictionary *, TXQZDictionary *, int &AResult) {
            AResult = mode == 0 ? 0 : int(QRandomGenerator::global()->bounded(3)) - 1;
        };
        TXQZDictFile *file = OpenPackage(NamedSpells({"e", "d", "c", "b", "a", "f", "g", "h"}));
        QStringList names = Names(Checker.Dicts()->All());
        // Sorting the names lets the check ignore the order and look only at which names are
        // there.
        names.sort();
        EXPECT_EQ(names.join(QString()), QStringLiteral("abcdefgh"));
        // Deleting the file clears the list, so the second mode starts from an empty checker.
        Checker.Files()->Delete(file->Index());
        EXPECT_TRUE(Checker.Dicts()->All().isEmpty());
    }
}

TEST_F(DictionariesTest, EqualNamesInTwoPackagesGiveTwoDictionaries)
{
    OxtPackageBuilder first = OxtFixtures::TinyPackage();
    OxtPackageBuilder second = OxtFixtures::TinyPackage();
    // Only the identifier changes, so both packages create dictionaries with the same names but
    // different full ids.
    second.Identifier = QStringLiteral("org.example.second");
    OpenPackage(first, QStringLiteral("first.oxt"));
    OpenPackage(second, QStringLiteral("second.oxt"));
    TXQZDictionaries *dicts = Checker.Dicts();
    ASSERT_EQ(dicts->All().size(), 4);
    TXQZDictionary *a = dicts->Find(QStringLiteral("org.example.tiny"), QStringLiteral("TinyUtf8"));
    TXQZDictionary *b = dicts->Find(QStringLiteral("org.example.second"), QStringLiteral("TinyUtf8"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->FullId(), b->FullId());
    // Activating by b's full id switches on only b, even though a has the same name.
    dicts->ActivateIds({b->FullId()});
    EXPECT_FALSE(a->Active());
    EXPECT_TRUE(b->Active());
}

TEST_F(DictionariesTest, ClosingTheFileDestroysItsDictionariesAlsoSwitchedOnOnes)
{
    TXQZDictFile *tiny = OpenPackage(OxtFixtures::TinyPackage(), QStringLiteral("tiny.oxt"));
    // Both packages keep the identifier "org.example.tiny": the tiny one gives 2 dictionaries and
    // the other 5, seven in all.
    OpenPackage(FourSpellsAndHyph(), QStringLiteral("four.oxt"));
    // Both packages share the identifier; the file, not the id, owns.
    for (TXQZDictionary *d : Checker.Dicts()->All())
        d->Open();
    ASSERT_EQ(Checker.Dicts()->All().size(), 7);
    // Closing tiny removes exactly its two dictionaries, even those switched on, and drops them
    // from Spell and ActiveDicts.
    tiny->Close();
    EXPECT_EQ(Names(Checker.Dicts()->All()),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("H")}));
    EXPECT_EQ(Checker.Dicts()->Spell().size(), 4);
    EXPECT_FALSE(Checker.Dicts()->ActiveDicts().contains(QStringLiteral("org.example.tiny::TinyUtf8")));
}

TEST_F(DictionariesTest, APackageWithoutIdentifierGivesFullIdsStartingWithTheSeparator)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.WithDescription = false;
    OpenPackage(package);
    EXPECT_EQ(Dict(QStringLiteral("TinyUtf8"))->FullId(), QStringLiteral("::TinyUtf8"));
    EXPECT_EQ(Checker.Dicts()->Find(QString(), QStringLiteral("TinyUtf8")), Dict(QStringLiteral("TinyUtf8")));
}

// A host that only counts how often its link asks it to refresh.
class CountingHost : public TXQZSpellHost
{
public:
    explicit CountingHost(int &ACount) : FCount(ACount) {}
    // Counts only lcSettings changes and ignores every other kind of change.
    void Changed(TXQZSpellChange AChange) override
    {
        if (AChange == lcSettings)
            ++FCount;
    }
    // The other overrides report no fragment, no caret and no text, and do nothing, so only the
    // refresh count shows what the link does.
    bool GetFragment(const int *, int &) override { return false; }
    void GetCaret(int &AFragmentId, int &ACaret) override { AFragmentId = ACaret = -1; }
    void GetText(int, const QChar *&AText, int &ALength, int &APosOffset) override
    {
        AText = nullptr;
        ALength = APosOffset = 0;
    }
    void ReplaceText(int, int, int, const QString &) override {}
    void GetLayout(int, int, TXQZAreaAdder *) override {}
    void SelectError(int, int, int) override {}

private:
    int &FCount;
};

TEST_F(DictionariesTest, LinksFollowTheUsableDictionaries)
{
    int refreshes = 0;
    QObject control;
    TXQZSpellLink link(&control, new CountingHost(refreshes));
    link.SetSpellChecker(&Checker);
    // A link to a checker with no dictionaries is inactive.
    EXPECT_FALSE(link.Active());

    TXQZDictFile *file = OpenPackage(OxtFixtures::TinyPackage());
    // The link only becomes active once a dictionary is loaded; dictionaries that merely exist are
    // not enough.
    EXPECT_FALSE(link.Active()); // dictionaries exist, none is loaded
    Dict(QStringLiteral("TinyUtf8"))->Open();
    EXPECT_TRUE(link.Active());
    const int afterOpen = refreshes;
    // Loading a dictionary asked the host for at least one settings refresh.
    EXPECT_GE(afterOpen, 1);

    file->Close(); // the loaded dictionary goes with its file
    EXPECT_FALSE(link.Active());
    // Closing the file removes its loaded dictionary, which makes the link inactive and triggers
    // another refresh.
    EXPECT_GT(refreshes, afterOpen);
    // Detaches the link from the checker before the link goes out of scope.
    link.SetSpellChecker(nullptr);
}

} // namespace
