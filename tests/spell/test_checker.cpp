// The spell checker component over real packages: the tiny hand-written
// dictionaries for exact answers, the system's en_US and de_DE for real ones.

#include "FakeSpellParties.h"
#include "spell/XQZHunspell.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZWordScanner.h"
#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps list order, so comparisons check the order of the dictionaries as well as which ones are
// present.
QStringList Names(const QList<TXQZDictionary *> &ADicts)
{
    QStringList r;
    for (TXQZDictionary *d : ADicts)
        r.append(d->Name());
    return r;
}

class CheckerTest : public ::testing::Test
{
protected:
    // Every call writes tiny.oxt again and returns the same path, so a test can call it more than
    // once.
    QString Tiny() { return OxtFixtures::Write(OxtFixtures::TinyPackage(), FDir.path(), QStringLiteral("tiny.oxt")); }
    QString Hyph()
    {
        return OxtFixtures::Write(OxtFixtures::HyphenationPackage(), FDir.path(), QStringLiteral("hyph.oxt"));
    }
    // System packages found through TestPaths are used in place and not copied into FDir.
    static QString EnUs() { return TestPaths::Package(QStringLiteral("en_US.oxt")); }
    static QString DeDe() { return TestPaths::Package(QStringLiteral("de_DE.oxt")); }

    // With AOpen true, SetActive opens the package at once and its dictionaries appear in
    // Dictionaries(). Pass false to list the file closed, as the OpenAll tests do.
    static TXQZDictFile *AddFile(TXQZSpellChecker &C, const QString &APath, bool AOpen = true)
    {
        TXQZDictFile *f = C.Files()->Add();
        f->SetFileName(APath);
        f->SetActive(AOpen);
        return f;
    }

    // Records a non-fatal failure and returns nullptr when no dictionary of that name exists among
    // the open files.
    static TXQZDictionary *Dict(const TXQZSpellChecker &C, const QString &AName)
    {
        for (TXQZDictionary *d : C.Dictionaries())
            if (d->Name() == AName)
                return d;
        ADD_FAILURE() << "no dictionary " << AName.toStdString();
        return nullptr;
    }

    // Switches each named dictionary on in turn; its file must already be open, or Dict finds
    // nothing.
    static void SwitchOn(const TXQZSpellChecker &C, const QStringList &ANames)
    {
        for (const QString &n : ANames)
            Dict(C, n)->SetActive(true);
    }

    QTemporaryDir FDir;
};

TEST_F(CheckerTest, WordSeparatorsAreTheListedCharacters)
{
    TXQZSpellChecker c;
    // ASCII punctuation, the question mark included, then the typographic
    // forms of the same marks, then the punctuation of the other scripts.
    const char16_t expected[] = {
        0x5B,   0x5D,   0x28,   0x29,   0x3C,   0x3E,   0x7B,   0x7D,   0x3B,   0x2E,   0x2C,
        0x27,   0x22,   0x23,   0x40,   0x26,   0x2A,   0x21,   0x5E,   0x3A,   0x2D,   0x2B,
        0x3D,   0x2F,   0x5C,   0x7E,   0x60,   0x25,   0x7C,   0x3F,   0x24,   0x5F,   0x00A0,
        0x00A1, 0x00AB, 0x00BB, 0x00BF, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
        0x2009, 0x200A, 0x200B, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2018, 0x2019,
        0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x202F, 0x2039, 0x203A, 0x3000, 0x3001, 0x3002};
    // std::size counts the 66 code units of the array, which has no terminator. startsWith allows
    // further characters after the listed ones.
    EXPECT_TRUE(c.GetWordSeparators().startsWith(QString::fromUtf16(expected, std::size(expected))));
    // The checker answers exactly the scanner's default set and adds nothing of its own.
    EXPECT_EQ(c.GetWordSeparators(), TXQZWordScanner::DefaultSeparators());
}

TEST_F(CheckerTest, ApostrophesInEitherForm)
{
    TXQZSpellChecker c;
    AddFile(c, Tiny());
    SwitchOn(c, {QStringLiteral("TinyUtf8")});
    // The dictionary lists "o'clock" and "rock’n’roll".
    for (const char16_t *word : {u"o'clock", u"o\u2019clock", u"rock\u2019n\u2019roll", u"rock'n'roll"})
        EXPECT_TRUE(c.Spell(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString();
    // Only the typographic right quote counts as an apostrophe: the left quote and the grave
    // accent do not. Forms the dictionary lacks fail even when the apostrophe is written
    // correctly.
    for (const char16_t *word : {u"o'clocks", u"o\u2018clock", u"o`clock", u"rock'n\u2019rolls"})
        EXPECT_FALSE(c.Spell(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString();
}

TEST_F(CheckerTest, WordCharsAreThoseOfTheLoadedSpellingDictionaries)
{
    TXQZSpellChecker c;
    AddFile(c, Tiny());
    AddFile(c, EnUs());
    AddFile(c, DeDe());
    // Open files contribute no word characters until one of their dictionaries is switched on.
    EXPECT_EQ(c.GetWordChars(), QString());
    SwitchOn(c, {QStringLiteral("TinyUtf8")});
    EXPECT_EQ(c.GetWordChars(), QStringLiteral("'"));
    // The union keeps each character once, in the order of the dictionary
    // list (by name: de_DE, en_US, TinyLatin1, TinyUtf8).
    SwitchOn(c, {QStringLiteral("TinyLatin1"), QStringLiteral("HunSpellDic_de_DE"), QStringLiteral("HunSpellDic_en_US")});
    // Letters and digits are left out: they join words anyway.
    EXPECT_EQ(c.GetWordChars(), QString::fromUtf16(u"-.\u2019'"));
    Dict(c, QStringLiteral("TinyUtf8"))->SetActive(false);
    Dict(c, QStringLiteral("HunSpellDic_de_DE"))->SetActive(false);
    // TinyLatin1 and en_US stay active, so the hyphen and full stop came from de_DE and the
    // straight apostrophe from TinyUtf8.
    EXPECT_EQ(c.GetWordChars(), QString::fromUtf16(u"\u2019"));
    // A dictionary reports its own characters only while active: en_US lists its digits, while
    // de_DE, now off, reports none.
    EXPECT_EQ(Dict(c, QStringLiteral("HunSpellDic_en_US"))->WordChars(), QString::fromUtf16(u"0123456789\u2019"));
    EXPECT_EQ(Dict(c, QStringLiteral("HunSpellDic_de_DE"))->WordChars(), QString());
}

TEST_F(CheckerTest, DefaultsAndLiveSpellColorNotifiesLinks)
{
    TXQZSpellChecker c;
    EXPECT_EQ(c.LiveSpellColor(), 255);
    EXPECT_FALSE(c.LinksActive());
    // With no spelling dictionary active, every word is wrong and there are no suggestions.
    EXPECT_FALSE(c.Spell(QStringLiteral("hello"))) << "no dictionary loaded: nothing is correct";
    EXPECT_TRUE(c.Suggest(QStringLiteral("helo")).isEmpty());

    AddFile(c, Tiny());
    SwitchOn(c, {QStringLiteral("TinyUtf8")});
    auto *host = new fakes::FakeHost({QStringLiteral("hello wrld")});
    // The link takes the host created with new, so the test never deletes it. Attaching already
    // reports changes, hence the clear below.
    TXQZSpellLink link(nullptr, host);
    link.SetSpellChecker(&c);
    ASSERT_TRUE(link.Active());
    host->Changes.clear();
    c.SetLiveSpellColor(clBlue);
    EXPECT_EQ(c.LiveSpellColor(), clBlue);
    // A colour change reaches attached links as a single lcSettings change.
    EXPECT_EQ(host->Changes, QList<TXQZSpellChange>{lcSettings});
    c.SetLiveSpellColor(clBlue);
    EXPECT_EQ(host->Changes.size(), 1) << "the same colour again changes nothing";
    link.SetSpellChecker(nullptr);
}

TEST_F(CheckerTest, DestroyingTheCheckerDetachesItsLinks)
{
    auto c = std::make_unique<TXQZSpellChecker>();
    AddFile(*c, Tiny());
    SwitchOn(*c, {QStringLiteral("TinyUtf8")});
    auto *host = new fakes::FakeHost({QStringLiteral("hello wrld")});
    TXQZSpellLink link(nullptr, host);
    link.SetSpellChecker(c.get());
    ASSERT_TRUE(link.Active());
    // "wrld" is unknown to TinyUtf8, so an error is found, which proves the link really spells
    // through c.
    EXPECT_TRUE(link.MoveToNextError(true)) << "the link spells through the checker";
    host->Changes.clear();
    // Destroying the checker detaches the link, which outlives it here, and tells its host.
    c.reset();
    EXPECT_EQ(link.SpellChecker(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_FALSE(host->Changes.isEmpty()) << "the host was told";
    EXPECT_FALSE(link.MoveToNextError(true));
}

TEST_F(CheckerTest, MoveToFrontAcrossThreeDictionaries)
{
    TXQZSpellChecker c;
    AddFile(c, Tiny());
    // A = TinyLatin1 (first in list order), B = TinyUtf8.
    SwitchOn(c, {QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")});
    const QStringList listOrder{QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")};
    ASSERT_EQ(Names(c.Dicts()->Spell()), listOrder);

    // The dictionary that accepts a word moves to the front of the spelling order.
    EXPECT_TRUE(c.Spell(QStringLiteral("apple"))) << "only B knows it";
    const QStringList bFirst{QStringLiteral("TinyUtf8"), QStringLiteral("TinyLatin1")};
    EXPECT_EQ(Names(c.Dicts()->Spell()), bFirst);
    // When the front dictionary already accepts, nothing moves.
    EXPECT_TRUE(c.Spell(QStringLiteral("2024"))) << "both know numbers; B answers";
    EXPECT_EQ(Names(c.Dicts()->Spell()), bFirst);
    // A word nobody accepts leaves the order as it was.
    EXPECT_FALSE(c.Spell(QStringLiteral("zzxq")));
    EXPECT_EQ(Names(c.Dicts()->Spell()), bFirst);
    EXPECT_EQ(Names(c.Dicts()->Suggest()), listOrder) << "merged queries keep list order";

    // A third spelling dictionary rebuilds the order from the list.
    AddFile(c, DeDe());
    // Switching on another spelling dictionary resets the order to list order, which puts de_DE
    // first.
    SwitchOn(c, {QStringLiteral("HunSpellDic_de_DE")});
    const QStringList three{QStringLiteral("HunSpellDic_de_DE"), QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")};
    EXPECT_EQ(Names(c.Dicts()->Spell()), three);
    // Trace: the order is [de_DE, TinyLatin1, TinyUtf8]. Only TinyUtf8 accepts "apple", so it
    // moves to the front, giving [TinyUtf8, de_DE, TinyLatin1].
    EXPECT_TRUE(c.Spell(QStringLiteral("apple"))) << "only the third one knows it";
    EXPECT_EQ(Names(c.Dicts()->Spell()),
              (QStringList{QStringLiteral("TinyUtf8"), QStringLiteral("HunSpellDic_de_DE"), QStringLiteral("TinyLatin1")}));
    // TinyUtf8 is asked first and rejects "Haus". de_DE, now second, is the first to accept, so it
    // moves to the front and TinyUtf8 drops to second.
    EXPECT_TRUE(c.Spell(QStringLiteral("Haus"))) << "the second and the third know it";
    EXPECT_EQ(Names(c.Dicts()->Spell()),
              (QStringList{QStringLiteral("HunSpellDic_de_DE"), QStringLiteral("TinyUtf8"), QStringLiteral("TinyLatin1")}));
}

TEST_F(CheckerTest, MergedResultsKeepTheFirstOccurrence)
{
    TXQZSpellChecker c;
    AddFile(c, EnUs());
    AddFile(c, Tiny());
    TXQZDictionary *en = Dict(c, QStringLiteral("HunSpellDic_en_US"));
    TXQZDictionary *tiny = Dict(c, QStringLiteral("TinyUtf8"));
    // With no kind filter and inactive dictionaries included, en_US comes first in list order, so
    // its suggestions lead the merge.
    ASSERT_EQ(Names(c.Dictionaries(TXQZDictKinds{dkSpell}, false)).indexOf(QStringLiteral("HunSpellDic_en_US")), 0);

    const QString word = QStringLiteral("appel");
    en->SetActive(true);
    const QStringList fromEn = c.Suggest(word);
    en->SetActive(false);
    tiny->SetActive(true);
    const QStringList fromTiny = c.Suggest(word);
    ASSERT_TRUE(fromTiny.contains(QStringLiteral("apple")));
    ASSERT_TRUE(fromEn.contains(QStringLiteral("apple"))) << "both dictionaries suggest it";

    en->SetActive(true);
    const QStringList merged = c.Suggest(word);
    // The expected merge is en_US's list followed by each TinyUtf8 suggestion not already in it;
    // "apple" keeps en_US's position.
    QStringList expected = fromEn;
    for (const QString &s : fromTiny)
        if (!expected.contains(s))
            expected.append(s);
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(merged.count(QStringLiteral("apple")), 1);
    EXPECT_EQ(merged.indexOf(QStringLiteral("apple")), fromEn.indexOf(QStringLiteral("apple")));

    // DoSuggest appends without clearing.
    QStringList appended{QStringLiteral("first")};
    // QString::utf16() is NUL-terminated, which DoSuggest needs because it receives no length.
    c.DoSuggest(reinterpret_cast<const QChar *>(word.utf16()), appended);
    EXPECT_EQ(appended, QStringList{QStringLiteral("first")} + merged);

    // Stems and analyses merge the same way; the same stem from two
    // dictionaries appears once.
    EXPECT_EQ(c.Stem(QStringLiteral("walked")).count(QStringLiteral("walk")), 1);
    EXPECT_FALSE(c.Analyze(QStringLiteral("walked")).isEmpty());
}

TEST_F(CheckerTest, QueriesOfAMissingKindAreEmpty)
{
    TXQZSpellChecker c;
    AddFile(c, Hyph());
    AddFile(c, EnUs());
    SwitchOn(c, {QStringLiteral("HyphEnUs"), QStringLiteral("HyphDic_en_US")});
    // Live spelling needs an active spelling dictionary; hyphenation dictionaries alone do not
    // make links active.
    EXPECT_FALSE(c.LinksActive());
    EXPECT_TRUE(c.HasActiveDicts(TXQZDictKinds{dkHyph}));
    EXPECT_FALSE(c.HasActiveDicts(TXQZDictKinds{dkSpell}));
    EXPECT_FALSE(c.Spell(QStringLiteral("hello")));
    EXPECT_TRUE(c.Suggest(QStringLiteral("helo")).isEmpty());
    EXPECT_TRUE(c.Analyze(QStringLiteral("hello")).isEmpty());
    EXPECT_TRUE(c.Stem(QStringLiteral("hello")).isEmpty());
    const QStringList hyph = c.Hyphenate(QStringLiteral("hyphenation"));
    ASSERT_EQ(hyph.size(), 1) << "two pattern sets giving the same answer merge into one";
    // Removing the '=' break marks gives the word back, and the inequality shows that at least one
    // break was marked.
    EXPECT_EQ(QString(hyph[0]).remove(QLatin1Char('=')), QStringLiteral("hyphenation"));
    EXPECT_NE(hyph[0], QStringLiteral("hyphenation"));

    Dict(c, QStringLiteral("HyphEnUs"))->SetActive(false);
    Dict(c, QStringLiteral("HyphDic_en_US"))->SetActive(false);
    SwitchOn(c, {QStringLiteral("HunSpellDic_en_US")});
    EXPECT_TRUE(c.LinksActive());
    // With no hyphenation dictionary active, Hyphenate returns an empty list, not the unbroken
    // word.
    EXPECT_TRUE(c.Hyphenate(QStringLiteral("hyphenation")).isEmpty());
}

TEST_F(CheckerTest, GlobalNeedsExactlyOneChecker)
{
    const auto expectNoGlobal = [] {
        try {
            // Global succeeds only while exactly one checker exists; with none or with two it
            // throws.
            TXQZSpellChecker::Global();
            ADD_FAILURE() << "no exception";
        } catch (const EXQZSpellChecker &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("No global spell checker available"));
        }
    };
    expectNoGlobal();
    auto first = std::make_unique<TXQZSpellChecker>();
    EXPECT_EQ(TXQZSpellChecker::Global(), first.get());
    auto second = std::make_unique<TXQZSpellChecker>();
    expectNoGlobal();
    QLineEdit edit;
    // EnableControl without a checker falls back to Global, so it throws while two checkers exist.
    EXPECT_THROW(TXQZSpellChecker::EnableControl(&edit), EXQZSpellChecker);
    first.reset();
    // Once the first checker is destroyed, the second becomes the only one and is global.
    EXPECT_EQ(TXQZSpellChecker::Global(), second.get());
    second.reset();
    expectNoGlobal();
}

// A control that owns a spell link and answers the link query.
class LinkedWidget : public QWidget
{
public:
    // The link is owned by the widget (this) and takes a fake host holding one line.
    LinkedWidget() : Link(this, new fakes::FakeHost({QStringLiteral("text")})) {}
    bool event(QEvent *E) override
    {
        // EnableControl, DisableControl and TryGetSettings locate a control's link through this
        // event; answering it and returning true stops normal handling.
        if (E->type() == TXQZGetSpellLinkEvent::EventType) {
            static_cast<TXQZGetSpellLinkEvent *>(E)->SetLink(&Link);
            return true;
        }
        return QWidget::event(E);
    }
    TXQZSpellLink Link;
};

TEST_F(CheckerTest, EnableAndDisableControls)
{
    TXQZSpellChecker c;
    LinkedWidget w;
    // No checker is passed, so the global one is used; c is the only checker alive.
    TXQZSpellObject *settings = TXQZSpellChecker::EnableControl(&w);
    EXPECT_EQ(settings, w.Link.SpellObject());
    EXPECT_EQ(w.Link.SpellChecker(), &c);
    TXQZSpellObject *found = nullptr;
    EXPECT_TRUE(TXQZSpellChecker::TryGetSettings(&w, found));
    EXPECT_EQ(found, settings);
    TXQZSpellChecker::DisableControl(&w);
    EXPECT_EQ(w.Link.SpellChecker(), nullptr);

    // A control without a link. (Standard edit controls get one from the
    // standard-edit adapter: tests/controls covers them.)
    QPushButton button;
    for (QWidget *control : std::initializer_list<QWidget *>{&button}) {
        try {
            TXQZSpellChecker::EnableControl(control, &c);
            ADD_FAILURE() << "no exception";
        } catch (const EXQZSpellChecker &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Spell checking is not supported"));
        }
        // A non-null preset proves that TryGetSettings writes nullptr when it fails, rather than
        // leaving the value untouched.
        found = reinterpret_cast<TXQZSpellObject *>(1);
        EXPECT_FALSE(TXQZSpellChecker::TryGetSettings(control, found));
        EXPECT_EQ(found, nullptr);
        TXQZSpellChecker::DisableControl(control); // left alone
    }
    // The failed enable attached nothing to c.
    EXPECT_TRUE(c.Links().isEmpty());
}

TEST_F(CheckerTest, OpenAllAndCloseAllStopAtTheFirstFailure)
{
    TXQZSpellChecker c;
    AddFile(c, Tiny(), false);
    AddFile(c, FDir.filePath(QStringLiteral("missing.oxt")), false);
    AddFile(c, Hyph(), false);
    // The first argument true makes OpenAll open the files too; the kinds choose which
    // dictionaries are switched on. The loop stops at missing.oxt.
    EXPECT_ANY_THROW(c.OpenAll(true, TXQZDictKinds{dkSpell, dkHyph}));
    EXPECT_TRUE(c.Files()->Items(0)->Active());
    EXPECT_FALSE(c.Files()->Items(1)->Active());
    EXPECT_FALSE(c.Files()->Items(2)->Active()) << "files after the failing one are not opened";
    EXPECT_FALSE(c.HasActiveDicts(TXQZDictKinds{dkSpell, dkHyph})) << "the dictionaries are not reached";

    // A dictionary whose data is missing, first in the order: nothing after it opens.
    TXQZSpellChecker d;
    // A reversed name order puts TinyUtf8, whose data nodata.oxt lacks, ahead of every other
    // dictionary.
    d.OnCompareDicts = [](QObject *, TXQZDictionary *L, TXQZDictionary *R, int &AResult) {
        AResult = -QString::compare(L->Name(), R->Name());
    };
    AddFile(d, OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, FDir.path(), QStringLiteral("nodata.oxt")),
            false);
    AddFile(d, Hyph(), false);
    ASSERT_TRUE(d.Dictionaries().isEmpty()) << "no file is open yet";
    EXPECT_ANY_THROW(d.OpenAll(true, TXQZDictKinds{dkSpell, dkHyph}));
    // Both files open before any dictionary is switched on, so the first dictionary's failure
    // stops all activation.
    EXPECT_TRUE(d.Files()->Items(0)->Active());
    EXPECT_TRUE(d.Files()->Items(1)->Active());
    EXPECT_EQ(Names(d.Dictionaries()),
              (QStringList{QStringLiteral("TinyUtf8"), QStringLiteral("TinyLatin1"), QStringLiteral("HyphEnUs")}));
    for (TXQZDictionary *dict : d.Dictionaries())
        EXPECT_FALSE(dict->Active()) << dict->Name().toStdString();

    // Without the broken package everything opens, and closes by kind.
    TXQZSpellChecker e;
    AddFile(e, Tiny(), false);
    AddFile(e, Hyph(), false);
    e.OpenAll(true, TXQZDictKinds{dkSpell, dkHyph});
    EXPECT_EQ(e.Dictionaries(TXQZDictKinds{dkSpell, dkHyph}, true).size(), 3);
    // With false, only spelling dictionaries are switched off; the files stay open.
    e.CloseAll(false, TXQZDictKinds{dkSpell});
    EXPECT_EQ(Names(e.Dictionaries(TXQZDictKinds{dkSpell, dkHyph}, true)), QStringList{QStringLiteral("HyphEnUs")});
    // With true, the files are closed as well, so no dictionaries remain listed.
    e.CloseAll(true, TXQZDictKinds{});
    EXPECT_TRUE(e.Dictionaries().isEmpty());
    EXPECT_FALSE(e.Files()->Items(0)->Active());
    EXPECT_FALSE(e.Files()->Items(1)->Active());
}

TEST_F(CheckerTest, CloseAllStopsAtTheFirstFailure)
{
    // A host that fails when it is told about a change makes every close fail
    // after it has done its work.
    TXQZSpellChecker c;
    AddFile(c, Tiny());
    AddFile(c, Hyph());
    c.OpenAll(false, TXQZDictKinds{dkSpell, dkHyph});
    auto *host = new fakes::FakeHost({QStringLiteral("text")});
    TXQZSpellLink link(nullptr, host);
    link.SetSpellChecker(&c);
    host->OnChanged = [](TXQZSpellChange) { throw std::runtime_error("host failure"); };

    // Dictionaries close in name order: HyphEnUs closes first, then the host's throw aborts the
    // loop.
    EXPECT_THROW(c.CloseAll(false, TXQZDictKinds{dkSpell, dkHyph}), std::runtime_error);
    EXPECT_EQ(Names(c.Dictionaries(TXQZDictKinds{dkSpell, dkHyph}, true)),
              (QStringList{QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")}))
        << "the first dictionary (HyphEnUs) closed, the others were not reached";

    // Closing files runs in list order: tiny.oxt closes, then the throw stops before hyph.oxt.
    EXPECT_THROW(c.CloseAll(true, TXQZDictKinds{}), std::runtime_error);
    EXPECT_FALSE(c.Files()->Items(0)->Active());
    EXPECT_TRUE(c.Files()->Items(1)->Active()) << "the second file was not reached";
    // Cleared first, so that detaching and tearing down do not throw through the handler.
    host->OnChanged = nullptr;
    link.SetSpellChecker(nullptr);
}

TEST_F(CheckerTest, CompareDictsDecidesTheOrder)
{
    TXQZSpellChecker c;
    AddFile(c, Tiny());
    AddFile(c, Hyph());
    // With no handler the order is ascending by name.
    EXPECT_EQ(Names(c.Dictionaries()),
              (QStringList{QStringLiteral("HyphEnUs"), QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")}));

    TXQZSpellChecker same;
    int calls = 0;
    // The handler receives the checker as sender. Answering 0 for every pair leaves the order
    // unspecified, so the names are sorted before comparing.
    same.OnCompareDicts = [&](QObject *Sender, TXQZDictionary *, TXQZDictionary *, int &AResult) {
        EXPECT_EQ(Sender, &same);
        ++calls;
        AResult = 0;
    };
    AddFile(same, Tiny());
    AddFile(same, Hyph());
    QStringList names = Names(same.Dictionaries());
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("HyphEnUs"), QStringLiteral("TinyLatin1"), QStringLiteral("TinyUtf8")}))
        << "all equal: some order, but complete";
    EXPECT_GT(calls, 0);
}

TEST_F(CheckerTest, StreamsFromOnOpenFileAreFreedOnClose)
{
    QFile package(Tiny());
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QByteArray bytes = package.readAll();

    TXQZSpellChecker c;
    QPointer<QBuffer> supplied;
    QStringList events;
    // The handler supplies the package bytes through a buffer, so "in-memory.oxt" never touches
    // the disk. The QPointer shows when the file deletes the buffer.
    c.OnOpenFile = [&](QObject *Sender, TXQZDictFile *AFile, QIODevice *&AStream) {
        EXPECT_EQ(Sender, &c);
        events.append(QStringLiteral("open ") + AFile->FileName());
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        supplied = buffer;
        AStream = buffer;
    };
    TXQZDictFile *f = AddFile(c, QStringLiteral("in-memory.oxt"));
    EXPECT_EQ(c.Dictionaries().size(), 2);
    ASSERT_FALSE(supplied.isNull());
    // Closing the file deletes the stream it was given and removes its two dictionaries.
    f->SetActive(false);
    EXPECT_TRUE(supplied.isNull()) << "the file frees the stream it was given";
    EXPECT_TRUE(c.Dictionaries().isEmpty());
    // The handler is asked once, on the first open.
    EXPECT_EQ(events, QStringList{QStringLiteral("open in-memory.oxt")});
}

TEST_F(CheckerTest, DrawsTheWaveInItsColour)
{
    TXQZSpellChecker c;
    c.SetLiveSpellColor(clBlue);
    // Areas (2, 14) and (20, 26) shifted right by 5, top row at 3.
    class Areas : public TXQZSpellAreas
    {
    public:
        bool Next(int &X1, int &X2) override
        {
            static const int spans[][2] = {{2, 14}, {20, 26}};
            if (FNext == 2)
                return false;
            X1 = spans[FNext][0];
            X2 = spans[FNext][1];
            ++FNext;
            return true;
        }
        int FNext = 0;
    } areas;
    QImage image(40, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // The areas are shifted by X = 5, and the wave's top row is at Y = 3.
        c.DoDraw(&p, 5, 3, nullptr, &areas);
    }
    // Trace: area start 2 + 5 = 7 is wave column 0, which sets its top pixel.
    EXPECT_EQ(image.pixel(7, 3), qRgb(0, 0, 255)) << "column 0 of the wave, top row";
    // x = 10 is column 3 (10 - 7), which has no pixel on row 3 but one on row 5.
    EXPECT_EQ(qAlpha(image.pixel(10, 3)), 0) << "column 3 of the wave has no top pixel";
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 255));
    // The first area ends at 14 + 5 = 19, so its end is exclusive and x = 19 stays empty.
    EXPECT_EQ(qAlpha(image.pixel(19, 4)), 0) << "between the two areas";
    // 20 + 5 = 25 starts the second area at column 0 of a new wave, with its top pixel.
    EXPECT_EQ(image.pixel(25, 3), qRgb(0, 0, 255)) << "the second area starts its own wave";
    // 26 + 5 = 31 lies past the second area's exclusive end.
    EXPECT_EQ(qAlpha(image.pixel(31, 3)), 0) << "after the second area";
}

TEST_F(CheckerTest, StoredStateRoundTrip)
{
    const QString tiny = Tiny();
    const QString hyph = Hyph();
    QVariantMap state;
    {
        TXQZSpellChecker c;
        AddFile(c, tiny);
        AddFile(c, hyph, false);
        SwitchOn(c, {QStringLiteral("TinyUtf8")});
        c.SetLiveSpellColor(clGreen);
        c.WriteState(state);
    }
    const QVariantList files = state.value(QStringLiteral("Files")).toList();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toMap().value(QStringLiteral("FileName")).toString(), tiny);
    EXPECT_TRUE(files[0].toMap().value(QStringLiteral("Active")).toBool());
    EXPECT_FALSE(files[1].toMap().contains(QStringLiteral("Active"))) << "stored only when open";
    EXPECT_EQ(state.value(QStringLiteral("ActiveDicts")).toStringList(),
              QStringList{QStringLiteral("org.example.tiny::TinyUtf8")});

    TXQZSpellChecker d;
    AddFile(d, EnUs());
    // ReadState replaces the file list: the en_US file added before is gone, leaving the two
    // stored files.
    d.ReadState(state);
    EXPECT_EQ(d.Files()->Count(), 2);
    EXPECT_TRUE(d.Files()->Items(0)->Active());
    EXPECT_FALSE(d.Files()->Items(1)->Active());
    EXPECT_EQ(Names(d.Dictionaries(TXQZDictKinds{dkSpell, dkHyph}, true)), QStringList{QStringLiteral("TinyUtf8")});
    EXPECT_EQ(d.LiveSpellColor(), clGreen);
    QVariantMap again;
    d.WriteState(again);
    // Writing the read state again gives the same map, so nothing is lost in the round trip.
    EXPECT_EQ(again, state);

    // Nothing switched on and the default colour: only the files are stored.
    TXQZSpellChecker e;
    QVariantMap empty;
    e.WriteState(empty);
    // Files is written even when the list is empty; the colour and ActiveDicts are left out while
    // they are at their defaults.
    EXPECT_EQ(empty.keys(), QStringList{QStringLiteral("Files")});
}

} // namespace
