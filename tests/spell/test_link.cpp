// The spell link: attaching, state changes, the caret and its timer, drawing,
// navigation, suggestions and correction, the scan notifier, destruction.

#include "FakeSpellParties.h"

#include "framework/XQZExceptions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fakes;

namespace {

// A control that answers the link query with its link (or none).
class LinkWidget : public QWidget
{
public:
    TXQZSpellLink *Link = nullptr;
    bool event(QEvent *AEvent) override
    {
        if (AEvent->type() == TXQZGetSpellLinkEvent::EventType) {
            static_cast<TXQZGetSpellLinkEvent *>(AEvent)->SetLink(Link);
            return true;
        }
        return QWidget::event(AEvent);
    }
};

// Fires the caret timer the way the event loop does.
void FireTimer(QTimer *ATimer)
{
    ASSERT_NE(ATimer, nullptr);
    ASSERT_TRUE(ATimer->isActive());
    QTimerEvent tick(ATimer->timerId());
    QCoreApplication::sendEvent(ATimer, &tick);
}

struct LinkFixture : ::testing::Test
{
    FakeChecker checker;
    FakeHost *host = new FakeHost({"the quick brwn fox", "jumps ovr the", "lazy dog"});
    std::unique_ptr<TXQZSpellLink> link{new TXQZSpellLink(nullptr, host)};

    void SetUp() override { checker.Wrong = {"brwn", "ovr", "qick"}; }

    void Attach()
    {
        link->SetSpellChecker(&checker);
        host->Changes.clear();
    }

    // The areas drawn for one line (tag 0).
    QList<QPair<int, int>> Drawn(int ALine)
    {
        checker.Draws.clear();
        link->DrawErrors(nullptr, ALine, 0, 3, 4, nullptr);
        if (checker.Draws.isEmpty())
            return {};
        EXPECT_EQ(checker.Draws[0].X, 3);
        EXPECT_EQ(checker.Draws[0].Y, 4);
        return checker.Draws[0].Areas;
    }
};

// ---------------------------------------------------------------------------
// Attaching and state

TEST_F(LinkFixture, CreatedInactiveWithoutChecker)
{
    EXPECT_EQ(host->Link(), link.get());
    EXPECT_EQ(link->Host(), host);
    EXPECT_EQ(link->SpellChecker(), nullptr);
    EXPECT_FALSE(link->Active());
    EXPECT_FALSE(link->LiveSpell());
    EXPECT_NE(link->SpellObject(), nullptr);
    EXPECT_EQ(link->Settings(), link->SpellObject());
    EXPECT_FALSE(link->MoveToNextError(true));
    QStringList s;
    EXPECT_FALSE(link->Suggest(s));
    EXPECT_FALSE(link->SetCaretError("x"));
    EXPECT_EQ(checker.SpellCalls, 0);
}

TEST_F(LinkFixture, AttachingWithoutActiveDictionariesDoesNotNotifyHost)
{
    checker.Active = false;
    link->SetSpellChecker(&checker);
    EXPECT_EQ(link->SpellChecker(), &checker);
    EXPECT_EQ(checker.AttachedLinks(), QList<TXQZSpellLink *>{link.get()});
    EXPECT_FALSE(link->Active());
    EXPECT_TRUE(host->Changes.isEmpty());

    // Becoming active refreshes the host; so does stopping being active.
    checker.Active = true;
    checker.Changed();
    EXPECT_TRUE(link->Active());
    EXPECT_TRUE(link->LiveSpell());
    EXPECT_EQ(host->Changes, QList<TXQZSpellChange>{lcSettings});
    link->SetSpellChecker(nullptr);
    EXPECT_FALSE(link->Active());
    EXPECT_TRUE(checker.AttachedLinks().isEmpty());
    EXPECT_EQ(host->Changes, (QList<TXQZSpellChange>{lcSettings, lcSettings}));
    // Setting the same checker again does nothing.
    link->SetSpellChecker(nullptr);
    EXPECT_EQ(host->Changes.size(), 2);
}

TEST_F(LinkFixture, MovingToAnotherCheckerLeavesTheFirst)
{
    FakeChecker other;
    Attach();
    link->SetSpellChecker(&other);
    EXPECT_TRUE(checker.AttachedLinks().isEmpty());
    EXPECT_EQ(other.AttachedLinks(), QList<TXQZSpellLink *>{link.get()});
    link->SetSpellChecker(nullptr);
}

TEST_F(LinkFixture, SettingsChangeForgetsErrorsAndCaret)
{
    Attach();
    EXPECT_FALSE(Drawn(0).isEmpty());
    host->GetTextCalls = 0;
    host->GetCaretCalls = 0;
    link->SpellObject()->SetWordSeps(QStringLiteral("q"));
    EXPECT_EQ(host->Changes, QList<TXQZSpellChange>{lcSettings});
    EXPECT_EQ(host->GetCaretCalls, 1); // the caret was re-evaluated
    Drawn(0);
    EXPECT_EQ(host->GetTextCalls, 1); // and the cache forgotten
}

TEST_F(LinkFixture, LiveSpellOffKeepsLinkActiveButDrawsNothing)
{
    Attach();
    host->SetCaret(0, 12);
    host->Edit(0, 12, 0, QString());
    EXPECT_TRUE(link->CaretTimerActive());
    link->SpellObject()->SetLiveSpell(false);
    EXPECT_TRUE(link->Active());
    EXPECT_FALSE(link->LiveSpell());
    EXPECT_FALSE(link->CaretTimerActive());
    EXPECT_TRUE(Drawn(0).isEmpty());
    EXPECT_TRUE(checker.Draws.isEmpty());
    // Navigation and suggestions still work.
    EXPECT_TRUE(link->MoveToNextError(true));
    checker.Suggestions["brwn"] = QStringList{"brown"};
    QStringList s;
    EXPECT_TRUE(link->Suggest(s));
    EXPECT_EQ(s, QStringList{"brown"});
    // An edit on the error does not hide anything while live spelling is off.
    bool redraw = true;
    link->InvalidateCaret(true, redraw);
    EXPECT_FALSE(redraw);
    EXPECT_FALSE(link->CaretHidden());
}

TEST_F(LinkFixture, InactiveLinkKeepsTheHideRequestButNeverRedraws)
{
    bool redraw = true;
    link->InvalidateCaret(true, redraw);
    EXPECT_FALSE(redraw);
    EXPECT_TRUE(link->CaretHidden());
    EXPECT_FALSE(link->CaretTimerActive());
}

// ---------------------------------------------------------------------------
// The caret error and its timer

TEST_F(LinkFixture, TypedErrorIsHiddenUntilTheTimerFires)
{
    Attach();
    const QList<QPair<int, int>> all = Drawn(0);
    ASSERT_EQ(all.size(), 1); // "brwn" at columns 10..14
    EXPECT_EQ(all[0], qMakePair(100, 140));

    // Typing "x" after "brwn": "brwnx" is under the caret and hidden.
    checker.Wrong.insert("brwnx");
    EXPECT_TRUE(host->Edit(0, 14, 0, QStringLiteral("x")));
    EXPECT_TRUE(link->CaretHidden());
    EXPECT_TRUE(link->HasCaretError());
    EXPECT_TRUE(Drawn(0).isEmpty());
    QTimer *timer = link->CaretTimerObject();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(link->CaretTimerActive());

    // Another keystroke restarts the timer.
    checker.Wrong.insert("brwnxy");
    host->Edit(0, 15, 0, QStringLiteral("y"));
    EXPECT_TRUE(link->CaretTimerActive());
    EXPECT_GT(timer->remainingTime(), 900);

    host->Changes.clear();
    FireTimer(timer);
    EXPECT_FALSE(link->CaretHidden());
    EXPECT_FALSE(link->CaretTimerActive());
    EXPECT_EQ(host->Changes, QList<TXQZSpellChange>{lcCaretTimer});
    EXPECT_EQ(Drawn(0), (QList<QPair<int, int>>{{100, 160}}));
}

TEST_F(LinkFixture, MovingTheCaretShowsTheErrorAtOnce)
{
    Attach();
    host->SetCaret(0, 12);
    EXPECT_TRUE(host->Edit(0, 12, 0, QString()));
    EXPECT_TRUE(link->CaretHidden());
    // Within the word without editing: shown, and the host must repaint.
    EXPECT_TRUE(host->MoveCaret(0, 11));
    EXPECT_FALSE(link->CaretHidden());
    EXPECT_FALSE(link->CaretTimerActive());
    EXPECT_EQ(Drawn(0).size(), 1);
    // Moving again while nothing is hidden needs no repaint.
    EXPECT_FALSE(host->MoveCaret(0, 2));
}

TEST_F(LinkFixture, RedrawIsRequestedWhenTheHiddenErrorChanges)
{
    Attach();
    struct Step { int Line, Col; bool Hide; bool Redraw; bool Hidden; };
    const Step steps[] = {
        {0, 1, true, false, false},  // typing in a correct word: nothing hidden
        {0, 12, true, true, true},   // typing in "brwn": hidden now
        {0, 13, true, false, true},  // still the same error, still hidden
        {1, 7, true, true, true},    // typing in "ovr": another error hidden
        {1, 7, false, true, false},  // caret update without edit: shown again
        {2, 1, false, false, false}, // nothing hidden, nothing to redraw
    };
    for (const Step &s : steps) {
        host->SetCaret(s.Line, s.Col);
        bool redraw = !s.Redraw;
        link->InvalidateCaret(s.Hide, redraw);
        EXPECT_EQ(redraw, s.Redraw) << s.Line << ":" << s.Col;
        EXPECT_EQ(link->CaretHidden(), s.Hidden) << s.Line << ":" << s.Col;
        EXPECT_EQ(link->CaretTimerActive(), s.Hidden);
    }
}

TEST_F(LinkFixture, CaretIsAskedOnceBetweenReevaluations)
{
    Attach();
    host->MoveCaret(0, 12);
    host->GetCaretCalls = 0;
    link->Invalidate(liErrors);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(link->HasCaretError());
        link->Invalidate(liErrors);
    }
    EXPECT_EQ(host->GetCaretCalls, 0); // the cached caret still holds
    host->MoveCaret(0, 13);
    EXPECT_EQ(host->GetCaretCalls, 1);
}

TEST_F(LinkFixture, DestroyingTheLinkFromItsOwnTimerIsSafe)
{
    Attach();
    host->SetCaret(0, 12);
    host->Edit(0, 12, 0, QString());
    QTimer *timer = link->CaretTimerObject();
    bool hostGone = false;
    host->DestroyedFlag = &hostGone;
    host->OnChanged = [this](TXQZSpellChange AChange) {
        if (AChange == lcCaretTimer)
            link.reset();
    };
    FireTimer(timer);
    EXPECT_TRUE(hostGone);
    EXPECT_EQ(link, nullptr);
    EXPECT_TRUE(checker.AttachedLinks().isEmpty());
    // The timer object goes with the next deferred deletion.
    QPointer<QTimer> guard(timer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(LinkFixture, DrawPassesAreasOfTheTagAndTheClipRect)
{
    Attach();
    host->CharsPerRow = 12; // row 0: "the quick br", row 1: "wn fox"
    checker.Draws.clear();
    const TRect clip{1, 2, 300, 40};
    link->DrawErrors(nullptr, 0, 1, 7, 8, &clip);
    ASSERT_EQ(checker.Draws.size(), 1);
    EXPECT_TRUE(checker.Draws[0].HasRect);
    EXPECT_EQ(checker.Draws[0].R, clip);
    EXPECT_EQ(checker.Draws[0].Areas, (QList<QPair<int, int>>{{0, 20}}));
    // A fragment without errors draws nothing at all.
    checker.Draws.clear();
    link->DrawErrors(nullptr, 2, 0, 0, 0, nullptr);
    EXPECT_TRUE(checker.Draws.isEmpty());
}

TEST(SpellLinkDraw, FindingTheHiddenCaretErrorAgainKeepsThePaintedList)
{
    // Lines 0..49 hold an error each, line 50 the caret error, 51..149 none.
    FakeChecker checker;
    checker.Wrong = {"bad", "wrng"};
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << (i == 50 ? QStringLiteral("a wrng word")
                          : QStringLiteral("line %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(i < 50 ? "bad" : "ok"));
    auto *host = new FakeHost(lines);
    TXQZSpellLink link(nullptr, host);
    link.SetSpellChecker(&checker);
    host->SetCaret(50, 4);
    host->Edit(50, 4, 0, QString()); // typed: the caret error is hidden
    ASSERT_TRUE(link.CaretHidden());
    for (int f = 0; f < 50; ++f)
        link.DrawErrors(nullptr, f, 0, 0, 0, nullptr);
    // A walk that finds nothing scans lines 51..149: the ring wraps, the caret
    // error's list is pushed out, and line 49 is now the oldest cached list.
    EXPECT_FALSE(link.MoveToNextError(false));
    ASSERT_TRUE(link.CaretHidden());
    ASSERT_EQ(link.Data()->CaretErrorField(), PTR_NEED_INIT);
    // Painting line 49 finds the caret error again (scanning line 50, which
    // takes the oldest slot) without drawing from a released list.
    checker.Draws.clear();
    link.DrawErrors(nullptr, 49, 0, 0, 0, nullptr);
    ASSERT_EQ(checker.Draws.size(), 1);
    EXPECT_EQ(checker.Draws[0].Areas, (QList<QPair<int, int>>{{90, 120}}));
    // Line 50 still hides its caret error.
    checker.Draws.clear();
    link.DrawErrors(nullptr, 50, 0, 0, 0, nullptr);
    ASSERT_EQ(checker.Draws.size(), 1);
    EXPECT_TRUE(checker.Draws[0].Areas.isEmpty());
}

// ---------------------------------------------------------------------------
// Navigation

TEST_F(LinkFixture, NavigationWalksErrorsInHostOrder)
{
    Attach();
    const int l0 = host->LineStart(0);
    const int l1 = host->LineStart(1);
    EXPECT_TRUE(link->MoveToNextError(true));
    ASSERT_EQ(host->Selections.size(), 1);
    EXPECT_EQ(host->Selections[0].Fragment, 0);
    EXPECT_EQ(host->Selections[0].Start, l0 + 10);
    EXPECT_EQ(host->Selections[0].Count, 4);
    // The caret is now at the start of "brwn": that error is skipped.
    EXPECT_TRUE(link->MoveToNextError(false));
    EXPECT_EQ(host->Selections.last().Fragment, 1);
    EXPECT_EQ(host->Selections.last().Start, l1 + 6);
    // Inside the last error of the last fragment: nothing follows, no wrap.
    host->MoveCaret(1, 7);
    EXPECT_FALSE(link->MoveToNextError(false));
    EXPECT_EQ(host->Selections.size(), 2);
    // From the start again, through the settings object.
    EXPECT_TRUE(link->SpellObject()->MoveToFirstError());
    EXPECT_EQ(host->Selections.last().Start, l0 + 10);
    EXPECT_TRUE(link->SpellObject()->MoveToNextError());
    EXPECT_EQ(host->Selections.last().Start, l1 + 6);
}

TEST_F(LinkFixture, NavigationFromTheCaretFindsLaterErrorsOfItsFragment)
{
    checker.Wrong = {"aa", "cc", "ee"};
    host->Lines = QStringList{"aa bb cc", "dd ee"};
    Attach();
    host->MoveCaret(0, 4); // inside "bb"
    EXPECT_TRUE(link->MoveToNextError(false));
    EXPECT_EQ(host->Selections.last().Start, host->LineStart(0) + 6);
    host->MoveCaret(0, 8); // at the end of "cc": next is in the next fragment
    EXPECT_TRUE(link->MoveToNextError(false));
    EXPECT_EQ(host->Selections.last().Fragment, 1);
    EXPECT_EQ(host->Selections.last().Start, host->LineStart(1) + 3);
}

TEST_F(LinkFixture, NavigationWithoutFragmentsOrCaretFragment)
{
    Attach();
    host->NoFragments = true;
    EXPECT_FALSE(link->MoveToNextError(true));
    EXPECT_TRUE(host->Selections.isEmpty());
    // A caret in no fragment: the walk starts at the first fragment and never
    // asks the host for the text of fragment -1.
    host->NoFragments = false;
    host->MoveCaret(-1, 0);
    EXPECT_TRUE(link->MoveToNextError(false));
    EXPECT_EQ(host->Selections.last().Fragment, 0);
    EXPECT_EQ(host->BadTextRequests, 0);
}

TEST_F(LinkFixture, NavigationScansOnlyWhatItVisits)
{
    Attach();
    host->GetTextCalls = 0;
    EXPECT_TRUE(link->MoveToNextError(true));
    EXPECT_EQ(host->GetTextCalls, 1); // the first fragment holds an error
}

// ---------------------------------------------------------------------------
// Suggestions and correction

TEST_F(LinkFixture, SuggestAndCorrectTheErrorUnderTheCaret)
{
    Attach();
    checker.Suggestions["brwn"] = QStringList{"brown", "brawn"};
    host->MoveCaret(0, 1);
    QStringList s{"kept"};
    EXPECT_FALSE(link->Suggest(s));
    QString word = "x";
    EXPECT_FALSE(link->GetCaretError(word));
    EXPECT_TRUE(word.isEmpty());
    int f = -5, st = -5, n = -5;
    EXPECT_FALSE(link->GetCaretError(f, st, n));
    EXPECT_EQ(f, -5); // untouched
    EXPECT_FALSE(link->SetCaretError("brown"));
    EXPECT_TRUE(host->Replacements.isEmpty());

    host->MoveCaret(0, 14); // at the end of "brwn"
    EXPECT_TRUE(link->Suggest(s));
    EXPECT_EQ(s, (QStringList{"kept", "brown", "brawn"})); // appended, not cleared
    EXPECT_TRUE(link->GetCaretError(word));
    EXPECT_EQ(word, QStringLiteral("brwn"));
    EXPECT_TRUE(link->GetCaretError(f, st, n));
    EXPECT_EQ(f, 0);
    EXPECT_EQ(st, host->LineStart(0) + 10);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(link->SpellObject()->IsOnError());
    EXPECT_TRUE(link->SpellObject()->GetError(word));

    EXPECT_TRUE(link->SpellObject()->SetError("brown"));
    ASSERT_EQ(host->Replacements.size(), 1);
    EXPECT_EQ(host->Replacements[0].Start, host->LineStart(0) + 10);
    EXPECT_EQ(host->Replacements[0].Count, 4);
    EXPECT_EQ(host->Lines[0], QStringLiteral("the quick brown fox"));
    EXPECT_FALSE(link->HasCaretError());
    EXPECT_TRUE(Drawn(0).isEmpty());
}

TEST_F(LinkFixture, SuggestionsOfLongWordsAreNulTerminated)
{
    Attach();
    const QString longWord(300, QChar('z'));
    checker.Wrong.insert(longWord);
    checker.Suggestions[longWord] = QStringList{"zed"};
    host->Lines[2] = longWord;
    host->MoveCaret(2, 0);
    link->Invalidate(liErrors);
    QStringList s;
    EXPECT_TRUE(link->Suggest(s));
    EXPECT_EQ(s, QStringList{"zed"});
}

// ---------------------------------------------------------------------------
// Scan notifier

TEST_F(LinkFixture, ScanNotifierIsSingleAndCalledOnCaretUpdates)
{
    Attach();
    QList<QObject *> senders;
    EXPECT_TRUE(link->SetScanNotifier([&](QObject *Sender) { senders.append(Sender); }));
    EXPECT_FALSE(link->SetScanNotifier([](QObject *) { FAIL() << "second notifier called"; }));
    host->MoveCaret(0, 1);
    EXPECT_EQ(senders, QList<QObject *>{link.get()});
    link->ResetScanNotifier();
    host->MoveCaret(0, 2);
    EXPECT_EQ(senders.size(), 1);
    int second = 0;
    EXPECT_TRUE(link->SetScanNotifier([&](QObject *) { ++second; }));
    host->MoveCaret(0, 3);
    EXPECT_EQ(second, 1);
    // Not called while the link is destroyed.
    link.reset();
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------------------
// Finding a control's link

TEST_F(LinkFixture, GetFromAsksTheControl)
{
    Attach();
    LinkWidget with;
    with.Link = link.get();
    LinkWidget without;
    QWidget plain;
    FakeChecker other;
    EXPECT_EQ(TXQZSpellLink::GetFrom(&with), link.get());
    EXPECT_EQ(TXQZSpellLink::GetFrom(&with, &checker), link.get());
    EXPECT_EQ(TXQZSpellLink::GetFrom(&with, &other), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&without), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&without, &checker), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&plain), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(&plain, &checker), nullptr);
    EXPECT_EQ(TXQZSpellLink::GetFrom(nullptr), nullptr);
    EXPECT_EQ(int(TXQZGetSpellLinkEvent::EventType), 45406);
}

// ---------------------------------------------------------------------------
// Lifetime

TEST(SpellLinkLifetime, DestroyedCheckerDetachesAllLinks)
{
    struct Party { FakeHost *Host; std::unique_ptr<TXQZSpellLink> Link; };
    auto checker = std::make_unique<FakeChecker>();
    std::vector<Party> parties;
    for (int i = 0; i < 3; ++i) {
        auto *host = new FakeHost({"some wrds"});
        parties.push_back({host, std::unique_ptr<TXQZSpellLink>(new TXQZSpellLink(nullptr, host))});
    }
    for (int i = 0; i < 3; ++i) {
        parties[i].Link->SetSpellChecker(checker.get());
        parties[i].Host->Changes.clear();
    }
    EXPECT_EQ(checker->Links().size(), 3);
    checker.reset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parties[i].Link->SpellChecker(), nullptr);
        EXPECT_FALSE(parties[i].Link->Active());
        EXPECT_EQ(parties[i].Host->Changes, QList<TXQZSpellChange>{lcSettings}) << i;
    }
}

TEST(SpellLinkLifetime, InactiveLinksHostIsNotRefreshedWhenCheckerGoes)
{
    auto checker = std::make_unique<FakeChecker>();
    checker->Active = false;
    auto *host = new FakeHost({"x"});
    TXQZSpellLink link(nullptr, host);
    link.SetSpellChecker(checker.get());
    checker.reset();
    EXPECT_TRUE(host->Changes.isEmpty());
}

TEST(SpellLinkLifetime, DestroyedLinkLeavesCheckerAndFreesHost)
{
    FakeChecker checker;
    checker.Wrong = {"wrds"};
    bool hostGone = false;
    auto *host = new FakeHost({"some wrds"});
    host->DestroyedFlag = &hostGone;
    auto link = std::make_unique<TXQZSpellLink>(nullptr, host);
    auto other = std::make_unique<TXQZSpellLink>(nullptr, new FakeHost({"x"}));
    link->SetSpellChecker(&checker);
    other->SetSpellChecker(&checker);
    link->DrawErrors(nullptr, 0, 0, 0, 0, nullptr); // something cached
    host->MoveCaret(0, 6);
    host->Edit(0, 6, 0, QString()); // the caret timer runs
    host->Changes.clear();
    link.reset();
    EXPECT_TRUE(hostGone);
    EXPECT_EQ(checker.Links(), QList<TXQZSpellLink *>{other.get()});
}

TEST(SpellLinkLifetime, CheckerChangeSurvivesLinksDestroyedOnTheWay)
{
    FakeChecker checker;
    auto *h1 = new FakeHost({"a"});
    auto *h2 = new FakeHost({"b"});
    auto l1 = std::make_unique<TXQZSpellLink>(nullptr, h1);
    auto l2 = std::make_unique<TXQZSpellLink>(nullptr, h2);
    l1->SetSpellChecker(&checker);
    l2->SetSpellChecker(&checker);
    h2->Changes.clear();
    h1->OnChanged = [&](TXQZSpellChange) { l2.reset(); };
    checker.Changed();
    EXPECT_EQ(l2, nullptr);
    EXPECT_EQ(checker.Links(), QList<TXQZSpellLink *>{l1.get()});
}

TEST(SpellLinkLifetime, LinkRefusesAHostThatAlreadyHasOne)
{
    auto *host = new FakeHost({"a"});
    TXQZSpellLink link(nullptr, host);
    EXPECT_THROW(TXQZSpellLink(nullptr, host), EAssertionFailed);
    EXPECT_THROW(TXQZSpellLink(nullptr, nullptr), EAssertionFailed);
}

} // namespace
