// The spelling settings object and the suggestion menu.

#include "FakeSpellParties.h"

#include "framework/XQZExceptions.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

using namespace fakes;

namespace {

// Shared setup for the menu tests. The fake host holds the single line "the quick brwn fox", and
// the link is built over that host. The checker and the caret are prepared in SetUp, so every test
// starts with the caret on a known error. The menu is a plain QMenu that the tests fill and
// inspect.
struct MenuFixture : ::testing::Test
{
    FakeChecker checker;
    FakeHost *host = new FakeHost({"the quick brwn fox"});
    std::unique_ptr<TXQZSpellLink> link{new TXQZSpellLink(nullptr, host)};
    QMenu menu;

    void SetUp() override
    {
        // "qick" is not in this host's text, so the only error on the line is "brwn". The second
        // link in the refill test uses "qick" to get an error that has no suggestions.
        checker.Wrong = {"brwn", "qick"};
        // The suggestions are listed in the order the menu is expected to show them. Triggering
        // entry 1 therefore inserts "brawn".
        checker.Suggestions["brwn"] = QStringList{"brown", "brawn", "brain"};
        link->SetSpellChecker(&checker);
        // The columns of "the quick brwn fox" count from 0: 'b' is 10, 'r' 11, 'w' 12. Column 12
        // is therefore inside the wrong word, while columns 1 and 2 fall in "the".
        host->MoveCaret(0, 12); // inside "brwn"
    }

    // Lays out ACount ordinary entries, with position 1 a separator. A count of 3 gives "Std 0",
    // "-", "Std 2". This lets the tests check that a spelling fill does not merge with, or remove,
    // a separator that is already in the menu.
    void AddStandardEntries(int ACount)
    {
        for (int i = 0; i < ACount; ++i) {
            if (i == 1)
                menu.addSeparator();
            else
                menu.addAction(QStringLiteral("Std %1").arg(i));
        }
    }

    // The menu as text: spelling entries as "S:text" (disabled "S-:text",
    // separators "S:-", or "S:-text" when a separator carries text, which a
    // style shows as a section title), other entries as their text ("-" for
    // separators).
    QStringList Layout() const
    {
        // Spelling entries are told apart from other entries by their type (TSpellMenuItem), not
        // by their text. A standard entry that reads like a suggestion would still print without
        // the "S:" prefix.
        QStringList out;
        for (QAction *a : menu.actions()) {
            if (auto *item = qobject_cast<TSpellMenuItem *>(a)) {
                if (item->isSeparator())
                    out << QStringLiteral("S:-") + item->text();
                else
                    out << (item->isEnabled() ? "S:" : "S-:") + item->text();
            } else {
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            }
        }
        return out;
    }
};

// The layout that AddStandardEntries(8) produces, used as the expected unchanged part of a filled
// menu.
const QStringList STD8{"Std 0", "-", "Std 2", "Std 3", "Std 4", "Std 5", "Std 6", "Std 7"};

// ---------------------------------------------------------------------------
// Filling

struct FillCase
{
    const char *Name;
    // Used as the argument of AddStandardEntries, so a count of 2 or more includes the separator
    // at position 1.
    int Standard;    // standard entries in the menu before the fill
    int Index;       // where the fill goes
    QStringList Expected;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const FillCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

class MenuFillTable : public MenuFixture, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(MenuFillTable, PlacesEntriesAndSeparators)
{
    const FillCase &c = GetParam();
    AddStandardEntries(c.Standard);
    // The flags are omitted, so the settings object's stored PopupMenu flags are used, which is
    // DEF_POPUPMENU in a new link.
    link->SpellObject()->FillPopupMenu(&menu, c.Index);
    EXPECT_EQ(Layout(), c.Expected);
    // Every spelling entry must be a child of the menu it was added to and must point back to the
    // link that filled it. A later fill relies on this to find and replace the entry.
    for (QAction *a : menu.actions())
        if (auto *item = qobject_cast<TSpellMenuItem *>(a)) {
            EXPECT_EQ(item->parent(), &menu);
            EXPECT_EQ(item->Link(), link.get());
        }
}

// The cases show where separators go. At index 0 only a trailing separator is added, at the end
// only a leading one, and in the middle both. An empty menu gets none. An index past the end (50
// with only 2 entries) is clamped, so the fill lands at the end.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuFillTable,
    ::testing::Values(
        FillCase{"EmptyMenu", 0, 0, {"S:brown", "S:brawn", "S:brain"}},
        FillCase{"AboveEightStandard", 8, 0,
                 QStringList{"S:brown", "S:brawn", "S:brain", "S:-"} + STD8},
        FillCase{"InTheMiddle", 8, 3,
                 {"Std 0", "-", "Std 2", "S:-", "S:brown", "S:brawn", "S:brain", "S:-", "Std 3", "Std 4",
                  "Std 5", "Std 6", "Std 7"}},
        FillCase{"AtTheEnd", 8, 8, STD8 + QStringList{"S:-", "S:brown", "S:brawn", "S:brain"}},
        FillCase{"IndexBeyondTheEnd", 2, 50, {"Std 0", "-", "S:-", "S:brown", "S:brawn", "S:brain"}}),
    [](const ::testing::TestParamInfo<FillCase> &AInfo) { return std::string(AInfo.param.Name); });

TEST_F(MenuFixture, NoSuggestionsEntryIsDisabled)
{
    // With no suggestion list for "brwn", the fill shows a single disabled "No suggestions" entry
    // in place of the suggestions.
    checker.Suggestions.remove("brwn");
    AddStandardEntries(3);
    link->SpellObject()->FillPopupMenu(&menu, 0);
    EXPECT_EQ(Layout(), (QStringList{"S-:No suggestions", "S:-", "Std 0", "-", "Std 2"}));

    // Without mfNoSuggestions: nothing at all, and the earlier entries go.
    link->SpellObject()->SetPopupMenu(DEF_POPUPMENU - TXQZSpellMenuFill{mfNoSuggestions});
    link->SpellObject()->FillPopupMenu(&menu, 0);
    EXPECT_EQ(Layout(), (QStringList{"Std 0", "-", "Std 2"}));
}

TEST_F(MenuFixture, FlagsChooseTheEntries)
{
    // These flags are passed for one fill only, without changing the stored setting. Even combined
    // with mfSuggestions, mfSeparatorBefore adds nothing at index 0, and separator flags alone add
    // nothing when no entries are added.
    struct Case { TXQZSpellMenuFill Flags; QStringList Expected; } cases[] = {
        {{}, {"Std 0", "-", "Std 2"}},
        {{mfNoSuggestions}, {"Std 0", "-", "Std 2"}}, // there are suggestions
        {{mfSuggestions}, {"S:brown", "S:brawn", "S:brain", "Std 0", "-", "Std 2"}},
        {{mfSuggestions, mfSeparatorBefore}, {"S:brown", "S:brawn", "S:brain", "Std 0", "-", "Std 2"}},
        {{mfSuggestions, mfSeparatorAfter}, {"S:brown", "S:brawn", "S:brain", "S:-", "Std 0", "-", "Std 2"}},
        {{mfSeparatorBefore, mfSeparatorAfter}, {"Std 0", "-", "Std 2"}},
    };
    AddStandardEntries(3);
    for (const Case &c : cases) {
        link->SpellObject()->FillPopupMenu(&menu, 0, c.Flags);
        // The raw flag bits are printed with a failure so the case that failed can be found.
        EXPECT_EQ(Layout(), c.Expected) << c.Flags.Bits();
    }
}

TEST_F(MenuFixture, CorrectWordLeavesNoSpellingEntries)
{
    AddStandardEntries(4);
    link->SpellObject()->FillPopupMenu(&menu, 2);
    // Index 2 is in the middle of four entries, so the fill adds a separator before, three
    // suggestions and a separator after: 4 + 5 actions.
    EXPECT_EQ(menu.actions().size(), 4 + 5);
    // Column 1 is inside "the", which is spelled correctly. The next fill must still remove the
    // five entries added above.
    host->MoveCaret(0, 1);
    link->SpellObject()->FillPopupMenu(&menu, 2);
    EXPECT_EQ(Layout(), (QStringList{"Std 0", "-", "Std 2", "Std 3"}));
}

TEST_F(MenuFixture, RefillReplacesEarlierEntriesWhereverTheyStand)
{
    AddStandardEntries(8);
    link->SpellObject()->FillPopupMenu(&menu, 8);
    const QStringList once = Layout();
    // There are 8 standard entries, a separator and three suggestions, so 12 in all.
    ASSERT_EQ(once.size(), 12);
    // The earlier four entries stood before index 12: it is lowered to 8.
    link->SpellObject()->FillPopupMenu(&menu, 12);
    EXPECT_EQ(Layout(), once);
    link->SpellObject()->FillPopupMenu(&menu, 0);
    // The earlier spelling block is moved rather than copied: the new block is at the top and none
    // of the old entries remain at the end.
    EXPECT_EQ(Layout(), QStringList({"S:brown", "S:brawn", "S:brain", "S:-"}) + STD8);

    // Entries of another link's fill are spelling entries too.
    auto *otherHost = new FakeHost({"qick"});
    // This second link has its own host whose only word, "qick", is wrong and has no suggestions.
    TXQZSpellLink other(nullptr, otherHost);
    other.SetSpellChecker(&checker);
    otherHost->MoveCaret(0, 0);
    other.FillPopupMenu(&menu, 0, nullptr);
    // The second link's fill removed the first link's four entries as well as adding its own. The
    // layout has one block only.
    EXPECT_EQ(Layout(), QStringList({"S-:No suggestions", "S:-"}) + STD8);
}

TEST_F(MenuFixture, InactiveLinkAddsNothing)
{
    // The fill adds entries while a checker is set. The second fill, with no checker, must still
    // remove them.
    link->SpellObject()->FillPopupMenu(&menu, 0);
    link->SetSpellChecker(nullptr);
    link->SpellObject()->FillPopupMenu(&menu, 0);
    EXPECT_TRUE(menu.actions().isEmpty());
}

// ---------------------------------------------------------------------------
// Choosing an entry

TEST_F(MenuFixture, TriggeringAnEntryReplacesTheWord)
{
    link->SpellObject()->FillPopupMenu(&menu, 0);
    // Entry 1 is the second suggestion, "brawn". It takes the place of "brwn" on the host's line.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(host->Lines[0], QStringLiteral("the quick brawn fox"));
    // The text changed: the remaining entries find no error and change nothing.
    menu.actions().at(0)->trigger();
    EXPECT_EQ(host->Lines[0], QStringLiteral("the quick brawn fox"));
}

TEST_F(MenuFixture, ChoosingFromTheShownMenuReplacesTheWord)
{
    AddStandardEntries(3);
    link->SpellObject()->FillPopupMenu(&menu, 0);
    // Keyboard events are handled only by a visible menu, so the menu is shown before the keys are
    // sent.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.isVisible());
    // Down twice from no active entry: the second suggestion; Return chooses it.
    for (int key : {int(Qt::Key_Down), int(Qt::Key_Down), int(Qt::Key_Return)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &press);
    }
    // Return closes the menu as well as triggering the entry.
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(host->Lines[0], QStringLiteral("the quick brawn fox"));
    // Exactly one replacement reaches the host. Choosing from the shown menu must not trigger the
    // entry twice.
    EXPECT_EQ(host->Replacements.size(), 1);
}

TEST_F(MenuFixture, DisabledSeparatorAndOrphanedEntriesReplaceNothing)
{
    checker.Suggestions.remove("brwn");
    AddStandardEntries(2);
    link->SpellObject()->FillPopupMenu(&menu, 0);
    // The two spelling entries here are the disabled "No suggestions" entry and its separator.
    // Clicking either must reach nothing on the host.
    ASSERT_EQ(Layout(), (QStringList{"S-:No suggestions", "S:-", "Std 0", "-"}));
    for (int i = 0; i < 2; ++i)
        qobject_cast<TSpellMenuItem *>(menu.actions().at(i))->Click();
    EXPECT_TRUE(host->Replacements.isEmpty());

    // With one suggestion now available, a refill shows a real entry whose Replacement() holds
    // that word.
    checker.Suggestions["brwn"] = QStringList{"brown"};
    link->SpellObject()->FillPopupMenu(&menu, 0);
    auto *entry = qobject_cast<TSpellMenuItem *>(menu.actions().at(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Replacement(), QStringLiteral("brown"));
    link.reset(); // the control went; its entries outlive it in the menu
    // The entry stays in the menu after its link is destroyed. Its Link() then reads null, and
    // this is what lets trigger() do nothing.
    EXPECT_EQ(entry->Link(), nullptr);
    entry->trigger(); // nothing to correct, no crash
}

// ---------------------------------------------------------------------------
// Settings object

TEST_F(MenuFixture, SettingsDefaultsAndStorage)
{
    TXQZSpellObject *o = link->SpellObject();
    // These are the defaults of a new link's settings object: live checking on, DEF_POPUPMENU, no
    // word separators, and the object's Link() pointing back at the link that owns it.
    EXPECT_TRUE(o->LiveSpell());
    EXPECT_EQ(o->PopupMenu(), DEF_POPUPMENU);
    EXPECT_EQ(DEF_POPUPMENU.Bits(), 15u);
    EXPECT_TRUE(o->WordSeparators().isEmpty());
    EXPECT_EQ(o->Link(), link.get());
    // IsPopupMenuStored is false while the flags equal the default and turns true once they
    // differ. GetSetStr stays empty after this change.
    EXPECT_FALSE(o->IsPopupMenuStored());
    o->SetPopupMenu({mfSuggestions});
    EXPECT_TRUE(o->IsPopupMenuStored());
    EXPECT_TRUE(o->GetSetStr().isEmpty());
}

TEST_F(MenuFixture, SettersReportOnlyRealChanges)
{
    TXQZSpellObject *o = link->SpellObject();
    int changes = 0;
    QObject *sender = nullptr;
    // The handler records how many changes were reported and which object reported them.
    o->SetOnChange([&](QObject *Sender) { ++changes; sender = Sender; });
    host->Changes.clear();
    // Setting a value equal to the current one reports nothing, either through OnChange or to the
    // host.
    o->SetLiveSpell(true);
    o->SetWordSeps(QString());
    // SetPopupMenu stores the flags without calling OnChange or telling the host, even when the
    // value differs from the current one.
    o->SetPopupMenu({}); // direct write, no change reported
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(host->Changes.isEmpty());
    // A real change calls OnChange once with the settings object as sender, and it also reaches
    // the link, whose LiveSpell follows.
    o->SetLiveSpell(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, o);
    EXPECT_FALSE(link->LiveSpell());
    o->SetWordSeps(QStringLiteral("x"));
    EXPECT_EQ(changes, 2);
    // Each reported setting change reaches the host as one lcSettings entry, so the two changes
    // above give two entries.
    EXPECT_EQ(host->Changes, (QList<TXQZSpellChange>{lcSettings, lcSettings}));
}

TEST_F(MenuFixture, AssignCopiesAndNotifiesOnce)
{
    TXQZSpellObject *o = link->SpellObject();
    auto *otherHost = new FakeHost({"x"});
    TXQZSpellLink other(nullptr, otherHost);
    TXQZSpellObject *src = other.SpellObject();
    int changes = 0;
    o->SetOnChange([&](QObject *) { ++changes; });
    host->Changes.clear();

    // Assign reports once even when the source holds the same values. It does not compare first.
    o->Assign(src); // equal values: still one change
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(host->Changes.size(), 1);

    src->SetLiveSpell(false);
    src->SetPopupMenu({mfSuggestions});
    src->SetWordSeps(QStringLiteral("?"));
    // Passing the source as a const QObject* takes the same path as the typed overload. The three
    // values are copied with a single notification.
    o->Assign(static_cast<const QObject *>(src));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(o->LiveSpell());
    EXPECT_EQ(o->PopupMenu(), TXQZSpellMenuFill{mfSuggestions});
    EXPECT_EQ(o->WordSeparators(), QStringLiteral("?"));
    // The copied values reach the link as well: live checking is off and the scanner uses the new
    // separators.
    EXPECT_FALSE(link->LiveSpell());
    EXPECT_EQ(link->Scanner().Separators(), QStringLiteral("?"));

    // Assigning an object to itself reports nothing.
    o->Assign(o);
    EXPECT_EQ(changes, 2);
    QObject stranger;
    // A source that is not a spelling settings object, or a null pointer, throws Exception.
    // Neither case calls the handler, so the count stays at 2.
    EXPECT_THROW(o->Assign(&stranger), Exception);
    EXPECT_THROW(o->Assign(static_cast<const TXQZSpellObject *>(nullptr)), Exception);
    EXPECT_EQ(changes, 2);
}

TEST(XQZObject, UpdatesHoldNotificationsBack)
{
    QObject owner;
    TXQZObject o(&owner);
    // The owner passed to the constructor is kept as Owner() only. The object does not become a Qt
    // child of it.
    EXPECT_EQ(o.Owner(), &owner);
    EXPECT_EQ(o.parent(), nullptr);
    int changes = 0;
    // Change() without a handler is a no-op.
    o.Change(); // no handler: nothing
    o.SetOnChange([&](QObject *Sender) {
        EXPECT_EQ(Sender, &o);
        ++changes;
    });
    // A second BeginUpdate does not stack. One EndUpdate ends the update, as IsUpdating shows
    // below.
    o.BeginUpdate();
    o.BeginUpdate(); // not counted
    EXPECT_TRUE(o.IsUpdating());
    // While updating, Change() is held back instead of calling the handler.
    o.Change();
    EXPECT_EQ(changes, 0);
    // EndUpdate(false) drops the held change, so the handler is still not called.
    o.EndUpdate(false);
    EXPECT_FALSE(o.IsUpdating());
    EXPECT_EQ(changes, 0);
    o.BeginUpdate();
    // EndUpdate(true) reports one change even though Change() was not called during this update.
    o.EndUpdate(true);
    EXPECT_EQ(changes, 1);
    TXQZObject sub(&o);
    // GetChange forwards a change from a sub-object. The outer handler is then called with the
    // outer object as sender, which is the check made in o's handler.
    sub.SetOnChange([&](QObject *Sender) { o.GetChange(Sender); });
    sub.Change();
    EXPECT_EQ(changes, 2);
}

} // namespace

// ---------------------------------------------------------------------------
// The word-teaching entries

namespace {

// A fake checker that learns: a taught word is no longer wrong.
class LearningChecker : public FakeChecker
{
public:
    // Words recorded in the order they were taught, one list per entry kind, so the tests can tell
    // which command ran.
    QStringList Added;
    QStringList Ignored;
    // Reporting true makes the fill offer the teaching entries. A plain FakeChecker offers
    // suggestions only.
    bool CanLearnWords() override { return true; }
    void DoAddWord(const QString &AWord) override { Learn(Added, AWord); }
    void DoIgnoreWord(const QString &AWord) override { Learn(Ignored, AWord); }

private:
    // Records the word, takes it out of the wrong words, and then calls Changed(). This is how the
    // link learns that the caret error is gone, which the tests check through HasCaretError.
    void Learn(QStringList &AList, const QString &AWord)
    {
        AList.append(AWord);
        Wrong.remove(AWord);
        Changed();
    }
};

struct TeachFixture : MenuFixture
{
    // A checker that learns, used in place of the fixture's plain checker. The plain one stays set
    // up for the case where no teaching entries should appear.
    LearningChecker learner;

    void SetUp() override
    {
        MenuFixture::SetUp();
        // The learner starts with the same wrong words and suggestions as the plain checker, so
        // both give the same fill apart from the teaching entries.
        learner.Wrong = checker.Wrong;
        learner.Suggestions = checker.Suggestions;
        link->SetSpellChecker(&learner);
    }

    // Finds the first action with exactly this text, or null when there is none.
    QAction *Entry(const QString &AText) const
    {
        for (QAction *a : menu.actions())
            if (a->text() == AText)
                return a;
        return nullptr;
    }
};

} // namespace

// The entries follow the suggestions (after a separator) only when asked
// for, only on an error and only for a checker that learns; the defaults
// leave the menu as it was.
TEST_F(TeachFixture, EntriesAppearWhenAskedForOnAnError)
{
    // These expected rows start right after the top of the menu, since every fill here is at index
    // 0.
    const QStringList suggestions{"S:brown", "S:brawn", "S:brain"};
    struct Case
    {
        const char *Name;
        TXQZSpellMenuFill Flags;
        QStringList Expected;
    } cases[] = {
        {"Default", DEF_POPUPMENU, suggestions + QStringList{"S:-", "Std 0", "-", "Std 2"}},
        {"Full", FULL_POPUPMENU,
         suggestions + QStringList{"S:-", "S:Add to dictionary", "S:Ignore all", "S:-", "Std 0", "-", "Std 2"}},
        {"AddOnly", {mfAddToDictionary}, {"S:Add to dictionary", "Std 0", "-", "Std 2"}},
        {"IgnoreOnly", {mfIgnoreAll, mfSeparatorAfter}, {"S:Ignore all", "S:-", "Std 0", "-", "Std 2"}},
    };
    AddStandardEntries(3);
    for (const Case &c : cases) {
        // Labels any failure with the flag case it came from.
        SCOPED_TRACE(c.Name);
        link->SpellObject()->FillPopupMenu(&menu, 0, c.Flags);
        EXPECT_EQ(Layout(), c.Expected);
    }
    // No suggestions at all: the entries follow "No suggestions".
    learner.Suggestions.remove("brwn");
    link->SpellObject()->FillPopupMenu(&menu, 0, FULL_POPUPMENU);
    EXPECT_EQ(Layout(), (QStringList{"S-:No suggestions", "S:-", "S:Add to dictionary", "S:Ignore all", "S:-",
                                     "Std 0", "-", "Std 2"}));
    // Off an error: nothing.
    host->MoveCaret(0, 2);
    link->SpellObject()->FillPopupMenu(&menu, 0, FULL_POPUPMENU);
    EXPECT_EQ(Layout(), (QStringList{"Std 0", "-", "Std 2"}));
    // A checker that cannot learn offers the suggestions only.
    host->MoveCaret(0, 12);
    // The caret is back on the error, but the plain checker cannot learn. Even with every flag
    // set, no teaching entry appears.
    link->SetSpellChecker(&checker);
    link->SpellObject()->FillPopupMenu(&menu, 0, FULL_POPUPMENU);
    EXPECT_EQ(Layout(), (QStringList{"S:brown", "S:brawn", "S:brain", "S:-", "Std 0", "-", "Std 2"}));
}

// Choosing an entry teaches the word under the caret, and the link forgets
// its error.
TEST_F(TeachFixture, ChoosingAnEntryTeachesTheWord)
{
    for (const char *entry : {"Add to dictionary", "Ignore all"}) {
        SCOPED_TRACE(entry);
        // Each pass makes "brwn" wrong again. The lcSettings change makes the link check again, so
        // the caret error returns before the next entry is tried.
        learner.Wrong = {"brwn"};
        link->Changed(lcSettings);
        host->MoveCaret(0, 12);
        ASSERT_TRUE(link->HasCaretError());
        link->SpellObject()->FillPopupMenu(&menu, 0, FULL_POPUPMENU);
        QAction *a = Entry(QString::fromLatin1(entry));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_FALSE(link->HasCaretError());
        // Teaching a word leaves the text as it was. No suggestion is put in its place.
        EXPECT_EQ(host->Lines, QStringList{"the quick brwn fox"}); // nothing replaced
    }
    // Each command was used once, so each list holds the word once.
    EXPECT_EQ(learner.Added, QStringList{"brwn"});
    EXPECT_EQ(learner.Ignored, QStringList{"brwn"});
}

// The settings object's commands teach the error under the caret, and do
// nothing off an error or for a checker that cannot learn.
TEST_F(TeachFixture, SettingsCommandsTeachTheCaretError)
{
    TXQZSpellObject *o = link->SpellObject();
    host->MoveCaret(0, 2); // on "the"
    // Column 2 is in "the", which is no error, so both commands do nothing and report false.
    EXPECT_FALSE(o->AddToDictionary());
    EXPECT_FALSE(o->IgnoreAll());
    host->MoveCaret(0, 12);
    link->SetSpellChecker(&checker);
    // The caret is on "brwn", but the plain checker cannot learn, so nothing is added.
    EXPECT_FALSE(o->AddToDictionary());
    link->SetSpellChecker(&learner);
    // With the learner set, the command teaches the caret word and reports true. It uses the
    // ignore list only.
    EXPECT_TRUE(o->IgnoreAll());
    EXPECT_EQ(learner.Ignored, QStringList{"brwn"});
    EXPECT_TRUE(learner.Added.isEmpty());
    // The ignored word is no longer wrong, so the caret has no error and a second command reports
    // false.
    EXPECT_FALSE(o->AddToDictionary()); // no longer an error
}
