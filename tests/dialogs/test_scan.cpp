// The full spell check over Qt's standard edits through the adapter: the walk
// order, Skip, Replace and Cancel, the coalescing notifications, controls and
// links that leave or refuse a walk, and the application's events.

#include "ScanFixture.h"

#include "framework/XQZExceptions.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>

namespace scan {
namespace {

using ScanWalk = ScanFixture;

// The two edits are walked in the order they are passed. Execute selects and reports the first
// error. Each Skip moves to the next error, crossing into the plain edit only when the line edit
// runs out. A Skip past the last error ends the walk with one uncanceled finish and does not wrap
// around.
TEST_F(ScanWalk, VisitsTheErrorsOfTwoEditsInOrderAndEndsOnce)
{
    QLineEdit *line = AddLine(QStringLiteral("good baad text wrng"));
    QPlainTextEdit *plain = AddPlain(QStringLiteral("first errr\nsecond lne"));
    Show();

    ASSERT_TRUE(Dialog->Execute({line, plain}));
    EXPECT_TRUE(Dialog->Active());
    EXPECT_EQ(Selected(line), QStringLiteral("baad"));
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(Timer()->interval(), 1); // a step is reported at once
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("baad")));

    // Each row names the error the next Skip must land on and the control holding it. The line
    // edit's "wrng" comes before the plain edit's "errr" and "lne".
    const struct { const char *Word; QWidget *In; } steps[] = {{"wrng", line}, {"errr", plain}, {"lne", plain}};
    for (const auto &step : steps) {
        ASSERT_TRUE(Dialog->Skip()) << step.Word;
        EXPECT_EQ(Dialog->Control(), step.In);
        EXPECT_EQ(Dialog->ErrorText(), QLatin1String(step.Word));
        EXPECT_TRUE(Dialog->IsOnError());
        EXPECT_EQ(Selected(step.In), QLatin1String(step.Word));
        EXPECT_TRUE(IsChange(FireAndTake(), QLatin1String(step.Word)));
    }

    // Skip past the last error: the walk ends at once, the event follows once.
    EXPECT_FALSE(Dialog->Skip());
    EXPECT_FALSE(Dialog->Active());
    EXPECT_TRUE(Dialog->ErrorText().isEmpty());
    EXPECT_FALSE(Dialog->IsOnError());
    // Once the walk ends, the dialog lets go of both the current control and the whole list it
    // walked.
    EXPECT_EQ(Dialog->Control(), nullptr);
    EXPECT_TRUE(Dialog->Controls().isEmpty());
    // false marks a finish by running out of errors, unlike the true that Cancel produces in a
    // later test.
    EXPECT_TRUE(IsFinished(FireAndTake(), false));
    EXPECT_FALSE(Pending());
    // No wrap-around, and nothing more from an idle dialog.
    EXPECT_FALSE(Dialog->Skip());
    EXPECT_TRUE(FireAndTake().isEmpty());
}

// Two Skips before the timer fires give a single change event. It carries the error current at the
// tick ("errr" in the second control), not the passed-over "wrng".
TEST_F(ScanWalk, StepsBetweenTwoTicksAreReportedOnceWithTheStateAtTheTick)
{
    QLineEdit *line = AddLine(QStringLiteral("baad wrng"));
    QPlainTextEdit *plain = AddPlain(QStringLiteral("errr"));
    Show();
    ASSERT_TRUE(Dialog->Execute({line, plain}));
    ASSERT_TRUE(Dialog->Skip());
    ASSERT_TRUE(Dialog->Skip());
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("errr")));
}

// Of the five listed controls only the last can be walked: one has no error, one gets a null
// checker, one a checker switched off, and the button holds no editable text. All of them are
// passed over without an error and the walk starts in the plain edit.
TEST_F(ScanWalk, PassesOverControlsWithoutErrorsOrWithoutAUsableLink)
{
    fakes::FakeChecker switchedOff;
    switchedOff.Active = false;
    switchedOff.Wrong = {QStringLiteral("baad")};
    QLineEdit *clean = AddLine(QStringLiteral("all good here"));
    auto *noChecker = Add<QLineEdit>(QStringLiteral("baad"), nullptr);
    auto *inactive = Add<QLineEdit>(QStringLiteral("baad"), &switchedOff);
    auto *button = new QPushButton(QStringLiteral("no text"), Window.get());
    Window->layout()->addWidget(button);
    QPlainTextEdit *third = AddPlain(QStringLiteral("one errr"));
    Show();

    ASSERT_TRUE(Dialog->Execute({clean, noChecker, inactive, button, third}));
    EXPECT_EQ(Dialog->Control(), third);
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("errr")));
    EXPECT_FALSE(Dialog->Skip());
    EXPECT_TRUE(IsFinished(FireAndTake(), false));
}

// Both the explicit list and the argument-less Execute, which has no OnNextControl handler to
// supply controls, return false. Each still posts exactly one uncanceled finish.
TEST_F(ScanWalk, AWalkWithoutErrorsEndsAtOnceWithOneFinish)
{
    QLineEdit *clean = AddLine(QStringLiteral("all good"));
    QPlainTextEdit *alsoClean = AddPlain(QStringLiteral("fine\ntext"));
    Show();
    const std::function<bool()> starts[] = {
        [&] { return Dialog->Execute({clean, alsoClean}); },
        [&] { return Dialog->Execute(); }, // no OnNextControl: nothing to walk
    };
    // One dialog serves both starts, so the second also shows that the first finish left nothing
    // pending.
    for (const auto &start : starts) {
        EXPECT_FALSE(start());
        EXPECT_FALSE(Dialog->Active());
        EXPECT_TRUE(IsFinished(FireAndTake(), false));
        EXPECT_FALSE(Pending());
    }
}

// Cancel ends the walk at once and reports it as canceled. Afterwards Skip, Replace and a second
// Cancel post nothing, and Replace leaves the text untouched.
TEST_F(ScanWalk, CancelEndsAtOnceAndAnIdleDialogIgnoresCommands)
{
    QLineEdit *line = AddLine(QStringLiteral("baad wrng"));
    Show();
    ASSERT_TRUE(Dialog->Execute(line));
    // The first error's change event is drained so that only the cancel's finish remains to be
    // checked.
    FireAndTake();
    Dialog->Cancel();
    EXPECT_FALSE(Dialog->Active());
    EXPECT_TRUE(Dialog->ErrorText().isEmpty());
    EXPECT_FALSE(Dialog->IsOnError());
    EXPECT_TRUE(IsFinished(FireAndTake(), true));

    EXPECT_FALSE(Dialog->Skip());
    EXPECT_FALSE(Dialog->Replace(QStringLiteral("bad")));
    Dialog->Cancel();
    EXPECT_FALSE(Pending());
    EXPECT_TRUE(FireAndTake().isEmpty());
    EXPECT_EQ(line->text(), QStringLiteral("baad wrng"));
}

// Each case pairs a delay with the timer interval it must produce. A zero or negative delay
// becomes an interval of 1, so the report still goes through the timer.
TEST_F(ScanWalk, ABurstOfTypingGivesOneChangeDelayAfterTheLastKey)
{
    struct Case { int Delay; int Interval; };
    const Case cases[] = {{200, 200}, {50, 50}, {0, 1}, {-5, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Delay);
        QLineEdit *line = AddLine(QStringLiteral("baad and more wrng"));
        Show();
        Dialog->SetDelay(c.Delay);
        ASSERT_TRUE(Dialog->Execute(line));
        FireAndTake();

        // Position 13 is right after "more" in "baad and more wrng" (more spans 9-12). The typed
        // letters land between words, off any error.
        MoveCaret(line, 13); // after "more"
        Type(line, QStringLiteral("abcde"));
        EXPECT_TRUE(Pending());
        EXPECT_EQ(Timer()->interval(), c.Interval);
        // Five keystrokes are coalesced into one change event, fired one delay after the last key.
        const QList<Event> events = FireAndTake();
        ASSERT_EQ(events.size(), 1);
        EXPECT_FALSE(events[0].Finished);
        EXPECT_TRUE(events[0].Word.isEmpty()); // the caret is off any error

        // A step right after an edit is reported at once; an edit does not
        // put off a step's pending report.
        Type(line, QStringLiteral("x"));
        // A Skip right after typing cuts the pending interval to 1. The following space keeps it
        // at 1 instead of stretching it back to the delay.
        ASSERT_TRUE(Dialog->Skip());
        EXPECT_EQ(Timer()->interval(), 1);
        Type(line, QStringLiteral(" "));
        EXPECT_EQ(Timer()->interval(), 1);
        EXPECT_EQ(FireAndTake().size(), 1);

        Dialog->Cancel();
        FireAndTake();
        // Each case builds its own line edit, so it is deleted once its walk is canceled and
        // drained.
        delete line;
    }
}

// Suggest appends to the caller's list: the existing "kept" stays first, then the checker's "bad"
// and "bald", then "bard" from OnSuggest, which receives the current error word.
TEST_F(ScanWalk, ReplaceChangesTheWordAndMovesOnSuggestAppends)
{
    QLineEdit *line = AddLine(QStringLiteral("good baad text wrng"));
    Show();
    QString askedFor;
    Dialog->OnSuggest = [&](QObject *, const QString &AWord, QStringList &ASuggestions) {
        askedFor = AWord;
        ASuggestions.append(QStringLiteral("bard"));
    };
    ASSERT_TRUE(Dialog->Execute(line));
    FireAndTake();
    QStringList suggestions{QStringLiteral("kept")};
    Dialog->Suggest(suggestions);
    EXPECT_EQ(suggestions, (QStringList{QStringLiteral("kept"), QStringLiteral("bad"), QStringLiteral("bald"),
                                        QStringLiteral("bard")}));
    EXPECT_EQ(askedFor, QStringLiteral("baad"));

    // Replace writes the new word into the text and moves to the next error in the same call. It
    // returns true because "wrng" remains.
    ASSERT_TRUE(Dialog->Replace(QStringLiteral("bad")));
    EXPECT_EQ(line->text(), QStringLiteral("good bad text wrng"));
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("wrng"));
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("wrng")));

    // Replacing the last error still changes the text, but it returns false because no error
    // follows, and the walk finishes.
    EXPECT_FALSE(Dialog->Replace(QStringLiteral("wrong")));
    EXPECT_EQ(line->text(), QStringLiteral("good bad text wrong"));
    EXPECT_TRUE(IsFinished(FireAndTake(), false));

    // Off an error, Suggest adds nothing.
    suggestions.clear();
    Dialog->Suggest(suggestions);
    EXPECT_TRUE(suggestions.isEmpty());
}

// With the caret at 6, inside "text" (5-8), Replace changes nothing and acts like Skip, selecting
// "wrng".
TEST_F(ScanWalk, ReplaceWithTheCaretOffTheErrorChangesNoTextAndMovesOn)
{
    QLineEdit *line = AddLine(QStringLiteral("baad text wrng"));
    Show();
    ASSERT_TRUE(Dialog->Execute(line));
    FireAndTake();
    MoveCaret(line, 6); // inside "text"
    ASSERT_TRUE(Dialog->Replace(QStringLiteral("bad")));
    EXPECT_EQ(line->text(), QStringLiteral("baad text wrng"));
    EXPECT_EQ(Selected(line), QStringLiteral("wrng"));
}

// Replace first checks whether the error under the caret is the one last reported. Here the caret
// sits on a different error, so that error is reported instead, nothing is replaced, and the
// return is true because the walk goes on.
TEST_F(ScanWalk, ReplaceOnAnotherErrorThanTheOneShownReportsItInsteadOfReplacing)
{
    QLineEdit *line = AddLine(QStringLiteral("baad text wrng"));
    Show();
    ASSERT_TRUE(Dialog->Execute(line));
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("baad")));

    // The user clicks into "wrng" and presses Replace before the panel caught up.
    MoveCaret(line, 12);
    // The caret now sits at 12, inside "wrng" (10-13). Moving it armed a report after the full
    // delay, and the Replace below cuts that to 1.
    EXPECT_EQ(Timer()->interval(), Dialog->Delay());
    EXPECT_TRUE(Dialog->Replace(QStringLiteral("bad")));
    EXPECT_EQ(line->text(), QStringLiteral("baad text wrng"));
    EXPECT_TRUE(Dialog->Active());
    // The report is brought forward to the next tick so the panel catches up with the error
    // actually under the caret.
    EXPECT_EQ(Timer()->interval(), 1);
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("wrng")));

    // Now the panel shows "wrng": its replacement goes where it belongs.
    EXPECT_FALSE(Dialog->Replace(QStringLiteral("wrong")));
    // With "wrng" now the reported error, the same kind of Replace goes through and, being the
    // last error, ends the walk.
    EXPECT_EQ(line->text(), QStringLiteral("baad text wrong"));
    EXPECT_TRUE(IsFinished(FireAndTake(), false));
}

// Text inserted before the current error is never visited, because the walk goes on from the
// current error. The "xyzzy" appended after the last error is still found.
TEST_F(ScanWalk, EditsAheadOfTheWalkAreFoundAndEditsBehindItAreNotRevisited)
{
    QPlainTextEdit *plain = AddPlain(QStringLiteral("errr one\ntwo lne\nthree"));
    Show();
    ASSERT_TRUE(Dialog->Execute(plain));
    EXPECT_EQ(Selected(plain), QStringLiteral("errr"));
    FireAndTake();

    // Text arrives behind and ahead of the current error while the caret stays.
    QTextCursor behind(plain->document());
    behind.insertText(QStringLiteral("qqq "));
    QTextCursor ahead(plain->document());
    ahead.movePosition(QTextCursor::End);
    ahead.insertText(QStringLiteral(" xyzzy"));
    // After Settle the edits have armed the timer with the full delay. The report still names
    // "errr", though the four-character insert moved it right.
    Settle();
    EXPECT_EQ(Timer()->interval(), Dialog->Delay());
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("errr")));

    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Selected(plain), QStringLiteral("lne"));
    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Selected(plain), QStringLiteral("xyzzy"));
    EXPECT_FALSE(Dialog->Skip()); // "qqq" lies behind the walk
    EXPECT_TRUE(IsFinished(FireAndTake(), false));
}

// Focusing another control and placing its caret makes that control current. The next Skip
// searches on from that caret, so an error of the earlier control ("wrng") is left behind.
TEST_F(ScanWalk, TheWalkGoesOnFromTheCaretOfTheControlTheUserFocuses)
{
    QLineEdit *first = AddLine(QStringLiteral("baad wrng"));
    QPlainTextEdit *second = AddPlain(QStringLiteral("errr\nlne"));
    Show();
    ASSERT_TRUE(Dialog->Execute({first, second}));
    FireAndTake();
    second->setFocus();
    MoveCaret(second, 2); // inside "errr"
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(Dialog->Control(), second);
    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Selected(second), QStringLiteral("lne"));
    EXPECT_FALSE(Dialog->Skip()); // "wrng" was passed by the user's move
    EXPECT_TRUE(IsFinished(FireAndTake(), false));
}

// Deleting a listed control, even the one holding the current error, drops it from Controls
// without any event. The walk stays active and the next Skip goes on in the surviving control.
TEST_F(ScanWalk, ControlsDestroyedDuringAWalkLeaveItSilently)
{
    QLineEdit *current = AddLine(QStringLiteral("baad"));
    QPlainTextEdit *next = AddPlain(QStringLiteral("errr"));
    QLineEdit *later = AddLine(QStringLiteral("wrng"));
    Show();
    ASSERT_TRUE(Dialog->Execute({current, next, later}));
    FireAndTake();

    delete later;
    EXPECT_EQ(Dialog->Controls(), (QList<QWidget *>{current, next}));
    delete current; // the control of the current error
    EXPECT_EQ(Dialog->Controls(), QList<QWidget *>{next});
    EXPECT_TRUE(Dialog->Active());

    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("errr"));
    EXPECT_FALSE(Dialog->Skip());
    EXPECT_TRUE(IsFinished(FireAndTake(), false));
}

// Execute throws EAssertionFailed for a duplicate or a null control. After the throw the list is
// empty and typing in a, which was listed before the bad entry, arms no timer of this dialog.
TEST_F(ScanWalk, AFailedExecuteLeavesNoControlConnectedAndOtherWalksAlone)
{
    QLineEdit *a = AddLine(QStringLiteral("baad"));
    QLineEdit *b = AddLine(QStringLiteral("wrng"));
    QPlainTextEdit *c = AddPlain(QStringLiteral("errr"));
    Show();

    EXPECT_THROW(Dialog->Execute({a, b, a}), EAssertionFailed);
    EXPECT_THROW(Dialog->Execute({a, nullptr}), EAssertionFailed);
    EXPECT_FALSE(Dialog->Active());
    EXPECT_TRUE(Dialog->Controls().isEmpty());
    Type(a, QStringLiteral("x"));
    EXPECT_FALSE(Pending()); // no notifier was left behind in a

    // Another dialog can take the controls.
    TXQZSpellScanDialog other;
    // other now walks a and b. Listing a here throws, and the throw must release c while leaving
    // other's notifier on a working.
    ASSERT_TRUE(other.Execute({a, b}));
    // a serves the other walk: this Execute fails, and c is free again while
    // a keeps the other dialog's notifier.
    EXPECT_THROW(Dialog->Execute({c, a}), EAssertionFailed);
    EXPECT_TRUE(Dialog->Controls().isEmpty());
    // Stopping other's timer first makes isActive a clear sign that the keystroke reached other's
    // notifier.
    other.NotifierTimer()->stop();
    Type(a, QStringLiteral("y"));
    EXPECT_TRUE(other.NotifierTimer()->isActive());
    EXPECT_FALSE(Pending());

    // The failed call released c, so c can start a walk here.
    ASSERT_TRUE(Dialog->Execute(c));
    EXPECT_EQ(Dialog->ErrorText(), QStringLiteral("errr"));
}

// late has no spell link when this dialog lists it and gets one only afterwards, when other takes
// it. This dialog's Cancel must not disconnect other's notifier on late.
TEST_F(ScanWalk, EndingAWalkLeavesTheNotifierOfAnotherWalkInPlace)
{
    QPlainTextEdit *c = AddPlain(QStringLiteral("errr"));
    // Listed while it has no spell link yet; it gets one and joins another walk.
    auto *late = new QLineEdit(QStringLiteral("baad"), Window.get());
    Window->layout()->addWidget(late);
    Show();
    ASSERT_TRUE(Dialog->Execute({c, late}));
    // Giving late its link only now leaves this walk without a hold on it, while the walk of other
    // gets one.
    TXQZSpellEdit::Add(late)->Link()->SetSpellChecker(&Checker);
    TXQZSpellScanDialog other;
    ASSERT_TRUE(other.Execute(late));

    Dialog->Cancel();
    other.NotifierTimer()->stop();
    Type(late, QStringLiteral("x"));
    EXPECT_TRUE(other.NotifierTimer()->isActive());
}

// With every link's checker inactive, Execute returns false and shows one information message.
// Unlike a walk without errors, it posts no finish event.
TEST_F(ScanWalk, WithoutASwitchedOnDictionaryNothingStartsAndTheUserIsTold)
{
    Checker.Active = false; // no spelling dictionary: every link is inactive
    QLineEdit *line = AddLine(QStringLiteral("baad"));
    QPlainTextEdit *plain = AddPlain(QStringLiteral("errr"));
    Show();
    EXPECT_FALSE(Dialog->Execute({line, plain}));
    EXPECT_FALSE(Dialog->Active());
    EXPECT_EQ(UserDialogs.Texts(ScriptedUserDialogs::Kind::Information),
              QStringList{TXQZSpellScanDialog::NO_DICTIONARY_MESSAGE});
    EXPECT_FALSE(Pending());
    EXPECT_TRUE(FireAndTake().isEmpty());

    // With a dictionary the same call walks.
    Checker.Active = true;
    // Switching the checker on and signalling Changed is enough for the same call to succeed.
    Checker.Changed();
    EXPECT_TRUE(Dialog->Execute({line, plain}));
}

// A second Execute replaces the running walk with no canceled finish for the old one. The new list
// holds only b, and typing in a arms nothing.
TEST_F(ScanWalk, ExecuteDuringAWalkStartsAfreshWithoutACanceledEvent)
{
    QLineEdit *a = AddLine(QStringLiteral("baad"));
    QLineEdit *b = AddLine(QStringLiteral("wrng"));
    Show();
    ASSERT_TRUE(Dialog->Execute(a));
    ASSERT_TRUE(Dialog->Execute(b));
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("wrng")));
    EXPECT_EQ(Dialog->Controls(), QList<QWidget *>{b});
    Type(a, QStringLiteral("z"));
    EXPECT_FALSE(Pending()); // a left the walk
}

// OnNextControl gets the current control (nullptr at the start) and sets the one after it; handing
// back the same control ends the list. In the second part, mapping a to c makes Skip jump over b,
// and c, being listed already, is not added again.
TEST_F(ScanWalk, OnNextControlChoosesTheControlsAndMayJump)
{
    QLineEdit *a = AddLine(QStringLiteral("baad"));
    QLineEdit *b = AddLine(QStringLiteral("wrng"));
    QPlainTextEdit *c = AddPlain(QStringLiteral("errr"));
    Show();

    QList<QWidget *> asked;
    Dialog->OnNextControl = [&](QObject *, QWidget *&C) {
        asked.append(C);
        if (!C)
            C = a;
        else if (C == a)
            C = b;
    };
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->Control(), a);
    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Dialog->Control(), b);
    EXPECT_EQ(Dialog->Controls(), (QList<QWidget *>{a, b}));
    EXPECT_FALSE(Dialog->Skip());
    EXPECT_EQ(asked, (QList<QWidget *>{nullptr, a, b}));
    // The first walk's events are cleared so they do not mix with the second walk's.
    Events.clear();

    // A control already listed is jumped to, not listed again.
    Dialog->OnNextControl = [&](QObject *, QWidget *&C) {
        if (C == a)
            C = c;
    };
    ASSERT_TRUE(Dialog->Execute({a, b, c}));
    ASSERT_TRUE(Dialog->Skip());
    EXPECT_EQ(Dialog->Control(), c);
    EXPECT_EQ(Dialog->Controls(), (QList<QWidget *>{a, b, c}));
    EXPECT_FALSE(Dialog->Skip());
}

// OnShowControl is called to bring an error's control into view, and setting AHandled leaves the
// stack and focus alone. With no handler, the dialog switches the stacked widget to the page and
// focuses it.
TEST_F(ScanWalk, OnShowControlMayTakeOverShowingTheControl)
{
    auto *stack = new QStackedWidget(Window.get());
    Window->layout()->addWidget(stack);
    auto *front = new QLineEdit(QStringLiteral("front page"));
    stack->addWidget(front);
    auto *page = new QPlainTextEdit(QStringLiteral("errr"));
    page->setObjectName(QStringLiteral("Page"));
    stack->addWidget(page);
    // The page is created here rather than through the fixture's Add, so it gets its spell link
    // directly.
    TXQZSpellEdit::Add(page)->Link()->SetSpellChecker(&Checker);
    Show();
    ASSERT_EQ(stack->currentWidget(), front);

    QList<QWidget *> shown;
    Dialog->OnShowControl = [&](QObject *, QWidget *C, bool &AHandled) {
        shown.append(C);
        AHandled = true;
    };
    ASSERT_TRUE(Dialog->Execute(page));
    EXPECT_EQ(shown, QList<QWidget *>{page});
    EXPECT_EQ(stack->currentWidget(), front);
    EXPECT_FALSE(page->hasFocus());

    Dialog->OnShowControl = nullptr;
    ASSERT_TRUE(Dialog->Execute(page));
    EXPECT_EQ(stack->currentWidget(), page);
    EXPECT_TRUE(page->hasFocus());
}

// An OnChange handler that calls Skip while the event is being reported does not lose that step.
// The timer is armed again, and the next tick reports "wrng".
TEST_F(ScanWalk, AStepRequestedByAnEventHandlerIsReported)
{
    QLineEdit *line = AddLine(QStringLiteral("baad wrng"));
    Show();
    bool skipped = false;
    Dialog->OnChange = [&](QObject *) {
        // This assignment replaces any earlier OnChange, so the event is appended to Events here
        // for IsChange to check.
        Events.append({false, false, Dialog->ErrorText()});
        if (!skipped) {
            skipped = true;
            Dialog->Skip();
        }
    };
    ASSERT_TRUE(Dialog->Execute(line));
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("baad")));
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(IsChange(FireAndTake(), QStringLiteral("wrng")));
}

// Destroying the dialog mid-walk posts no event and frees its controls for a new dialog. The
// second half frees the dialog inside its own OnFinished while the timer tick is being delivered,
// then flushes deferred deletions within the test.
TEST_F(ScanWalk, FreeingTheDialogRaisesNothingAndFreesTheControls)
{
    QLineEdit *line = AddLine(QStringLiteral("baad"));
    Show();
    ASSERT_TRUE(Dialog->Execute(line));
    Dialog.reset();
    EXPECT_TRUE(Events.isEmpty());
    TXQZSpellScanDialog next;
    EXPECT_TRUE(next.Execute(line));

    // Freed by its own OnFinished handler, from inside the timer.
    Dialog = std::make_unique<TXQZSpellScanDialog>();
    Dialog->OnFinished = [this](QObject *, bool) { Dialog.reset(); };
    // A clean line ends the walk at once, leaving only the finish pending on the timer.
    EXPECT_FALSE(Dialog->Execute(AddLine(QStringLiteral("clean"))));
    QTimer *timer = Dialog->NotifierTimer();
    // A timer event with the timer's own id, sent directly, delivers the tick synchronously
    // instead of through the event loop.
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
    EXPECT_EQ(Dialog, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace scan
