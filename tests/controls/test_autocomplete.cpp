// The edit's auto-complete, driven by key, wheel and mouse events: inline
// completion with the tail selected, keeping a typed prefix, undo of a
// completion, the drop-down of the sorted run of matches and how it is
// steered and closed, the entries recorded with OnAdd, and a masked edit
// left alone.

#include "EditFixture.h"

#include "controls/XQZEditAutoComplete.h"
#include "framework/XQZStringList.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

using editfixture::Key;
using editfixture::Press;
using editfixture::Release;
using editfixture::ShowActive;
using editfixture::Type;

namespace {

// Builds a window holding two edits, with the auto-complete attached only to FEdit; FOther exists
// so that tests can take the focus away from FEdit. The component reads from list 0 of FLists and
// starts with both inline completion and the drop-down, which single tests narrow to amPopup.
class AutoComplete : public ::testing::Test
{
protected:
    AutoComplete()
    {
        auto *layout = new QVBoxLayout(&FWindow);
        FEdit = new TXQZEdit;
        FOther = new TXQZEdit;
        layout->addWidget(FEdit);
        layout->addWidget(FOther);
        FWindow.setFont(editfixture::TestFont());
        FWindow.resize(240, 90);
        // Creates the one entry list before the index is set. On an empty container
        // SetStrListIndex(0) leaves the index at -1 (see
        // AnIndexOutsideTheContainerMeansNoEntries), and SetEntries would then have no list to
        // fill.
        FLists.Add();
        FComplete.SetStringList(&FLists);
        FComplete.SetStrListIndex(0);
        FComplete.SetMode({amText, amPopup});
        FEdit->SetAutoComplete(&FComplete);
        // The window is shown and made active first, then FEdit takes the focus; the focus and
        // window-move tests depend on FEdit starting out focused.
        ShowActive(&FWindow);
        FEdit->setFocus();
    }

    // Replaces the entries of the only list, so each test or table row starts from its own
    // entries.
    void SetEntries(const QStringList &AEntries) { FLists.Items(0)->SetStrings(AEntries); }
    QStringList Entries() const { return FLists.Items(0)->Strings(); }
    // Rows of the drop-down from top to bottom; empty when no drop-down exists, because
    // PopupWindow then gives null.
    QStringList Shown() const
    {
        QStringList rows;
        if (QListWidget *list = FComplete.PopupWindow())
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
        return rows;
    }
    // Returns -1 both when there is no drop-down and when it shows no selected row.
    int SelectedRow() const
    {
        QListWidget *list = FComplete.PopupWindow();
        return list && !list->selectedItems().isEmpty() ? list->row(list->selectedItems().first()) : -1;
    }
    // After an inline completion this is the selected tail that was added after the typed text.
    QString Selected() const { return FEdit->GetSelText(); }

    // Members are destroyed in reverse order, so the window and both edits go before FComplete and
    // FLists. The edit is therefore torn down while its component and entries still exist.
    TXQZStringList FLists;
    TXQZEditAutoComplete FComplete;
    QWidget FWindow;
    TXQZEdit *FEdit = nullptr;
    TXQZEdit *FOther = nullptr;
};

TEST_F(AutoComplete, InlineCompletionTable)
{
    struct Row
    {
        const char *Case;
        QStringList Entries;
        bool CaseSensitive, IsExact;
        QString Typed, Text, Tail;
    };
    // Example row: typing "ap" against {"apple", "apricot"} gives "apple" with "ple" selected. The
    // first entry in list order wins, so swapping the entries gives "apricot". With IsExact set,
    // no completion is made even when an entry equals the typed text.
    const Row rows[] = {
        {"first match in list order", {"apple", "apricot"}, true, false, "ap", "apple", "ple"},
        {"list order, not sorted", {"apricot", "apple"}, true, false, "ap", "apricot", "ricot"},
        {"exact only", {"apple", "apricot"}, true, true, "ap", "ap", ""},
        {"exact match", {"apple", "ap"}, true, true, "ap", "ap", ""},
        {"case-insensitive takes the entry's case", {"Berlin"}, false, false, "be", "Berlin", "rlin"},
        {"case-sensitive refuses", {"Berlin"}, true, false, "be", "be", ""},
        {"no match", {"apple"}, true, false, "x", "x", ""},
    };
    for (const Row &r : rows) {
        SetEntries(r.Entries);
        FComplete.SetCaseSensitive(r.CaseSensitive);
        FComplete.SetIsExact(r.IsExact);
        // Empties the edit between rows, so each row types into fresh text.
        FEdit->SetText(QString());
        Type(FEdit, r.Typed);
        EXPECT_EQ(FEdit->Text(), r.Text) << r.Case;
        EXPECT_EQ(Selected(), r.Tail) << r.Case;
        // Positions start at 1, so after typing "ap" the caret stays at 3, just past the typed
        // prefix and in front of the selected tail.
        EXPECT_EQ(FEdit->CurrentChar(), r.Typed.size() + 1) << r.Case;
    }
}

TEST_F(AutoComplete, TypingOnReplacesTheTailAndCompletesAgain)
{
    SetEntries({"Germany", "Georgia", "Greece"});
    Type(FEdit, "Ge");
    EXPECT_EQ(FEdit->Text(), QString("Germany"));
    // The typed "o" replaces the selected tail "rmany", giving "Geo", which then completes to
    // "Georgia" with "rgia" selected.
    Type(FEdit, "o");
    EXPECT_EQ(FEdit->Text(), QString("Georgia"));
    EXPECT_EQ(Selected(), QString("rgia"));
}

TEST_F(AutoComplete, APrefixOfAnEntryCanBeKept)
{
    SetEntries({"cart"});
    // With aaControlReturn set, the Return pressed below records the kept text "car" as a new
    // entry, appended after "cart".
    FComplete.SetAddUnknownOn({aaControlReturn});
    // Both keys are tried, and each must remove the selected tail "t".
    for (int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace)}) {
        FEdit->SetText(QString());
        Type(FEdit, "car");
        ASSERT_EQ(FEdit->Text(), QString("cart"));
        ASSERT_EQ(Selected(), QString("t"));
        // Removing the completed tail keeps the typed text: no completion
        // follows a deletion.
        Key(FEdit, key);
        EXPECT_EQ(FEdit->Text(), QString("car")) << key;
        // Caret 4 sits just after "car".
        EXPECT_EQ(FEdit->CurrentChar(), 4) << key;
    }
    Key(FEdit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(FEdit->Text(), QString("car"));
    EXPECT_EQ(Entries(), (QStringList{"cart", "car"}));
    // Typing inside the text does not complete either.
    FEdit->SetText("ct");
    FEdit->SetCurrentChar(2);
    Type(FEdit, "a");
    EXPECT_EQ(FEdit->Text(), QString("cat"));
}

TEST_F(AutoComplete, ACompletionIsOneUndoableEdit)
{
    // Each Ctrl+Z below takes back one step. The completion "ap" -> "apple" goes first, then the
    // typed "p" that replaced the first completion's tail, then the first completion, then the
    // typed "a".
    SetEntries({"apple", "Germany"});
    Type(FEdit, "ap");
    ASSERT_EQ(FEdit->Text(), QString("apple"));
    // Each keystroke and each completion is a step of its own: the typed
    // "p" replaced the first completion's tail.
    const QStringList undone{"ap", "apple", "a", ""};
    for (const QString &expected : undone) {
        Key(FEdit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(FEdit->Text(), expected);
    }
    // Redo brings the steps back as they were, the completions included.
    for (const char *expected : {"a", "apple", "ap", "apple"}) {
        Key(FEdit, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(FEdit->Text(), QString(expected));
    }

    // After one undo of the completion, the edit holds "Ger" with the caret at 4 behind it and
    // nothing selected.
    FEdit->SetText(QString());
    Type(FEdit, "Ger");
    ASSERT_EQ(FEdit->Text(), QString("Germany"));
    Key(FEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FEdit->Text(), QString("Ger"));
    EXPECT_EQ(FEdit->CurrentChar(), 4);
    EXPECT_EQ(FEdit->SelLength(), 0);

    // A completion in another case replaces the text, still as one step.
    SetEntries({"Berlin"});
    // Case-insensitive matching: the typed "b" becomes "Berlin", so the typed character itself is
    // replaced too, and one undo still gives back "b".
    FComplete.SetCaseSensitive(false);
    FEdit->SetText(QString());
    Type(FEdit, "b");
    ASSERT_EQ(FEdit->Text(), QString("Berlin"));
    Key(FEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FEdit->Text(), QString("b"));
}

TEST_F(AutoComplete, DropDownListsTheSortedRunOfMatches)
{
    // "dog" falls outside the run of entries starting with "ca". The sorted run cab, car, cat is
    // shown, not the stored order cab, car, cat with dog in between.
    SetEntries({"cab", "car", "dog", "cat"});
    Type(FEdit, "ca");
    EXPECT_EQ(Shown(), (QStringList{"cab", "car", "cat"}));
    QListWidget *list = FComplete.PopupWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // No row is chosen until the user steers the list.
    EXPECT_EQ(SelectedRow(), -1);
    // The height is three rows plus the frame at the top and at the bottom.
    EXPECT_EQ(list->height(), 3 * list->sizeHintForRow(0) + 2 * list->frameWidth());
    // Under the edit, as wide as the edit; the edit keeps the focus.
    EXPECT_EQ(list->geometry().topLeft(), FEdit->mapToGlobal(QPoint(0, FEdit->height())));
    EXPECT_EQ(list->width(), FEdit->width());
    EXPECT_TRUE(FEdit->hasFocus());
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    // Buffered holds the typed prefix, without the inline tail.
    EXPECT_EQ(FComplete.Buffered(), QString("ca"));
}

TEST_F(AutoComplete, CaseInsensitiveRunIsSortedByComparisonForm)
{
    // Sorted as stored, the capitals would come first and split the run.
    SetEntries({"cab", "Car", "dog", "CAT", "Cz"});
    FComplete.SetCaseSensitive(false);
    // Only the drop-down is used, so the typed text is not completed inline.
    FComplete.SetMode({amPopup});
    Type(FEdit, "ca");
    EXPECT_EQ(Shown(), (QStringList{"cab", "Car", "CAT"}));
}

TEST_F(AutoComplete, DropDownIsAtMostEightRowsHigh)
{
    // Twelve entries item00 to item11, all of which match "it".
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("item%1").arg(i, 2, 10, QLatin1Char('0'));
    SetEntries(many);
    Type(FEdit, "it");
    QListWidget *list = FComplete.PopupWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 12);
    // The list holds all twelve entries, but its height is capped at eight rows plus the frame.
    EXPECT_EQ(list->height(), 8 * list->sizeHintForRow(0) + 2 * list->frameWidth());
}

TEST_F(AutoComplete, UpAndDownChooseOnReleaseAndEscapeRestores)
{
    SetEntries({"cab", "car", "dog", "cat"});
    FComplete.SetMode({amPopup});
    Type(FEdit, "ca");
    ASSERT_EQ(Shown().size(), 3);
    // The press moves the caret (Down acts as Right); the release chooses.
    Press(FEdit, Qt::Key_Down);
    EXPECT_EQ(FEdit->Text(), QString("ca"));
    EXPECT_EQ(SelectedRow(), -1);
    Release(FEdit, Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(FEdit->Text(), QString("cab"));
    Key(FEdit, Qt::Key_Down);
    EXPECT_EQ(FEdit->Text(), QString("car"));
    // The whole text "car" is selected from position 1, three characters long.
    EXPECT_EQ(FEdit->SelStart(), 1);
    EXPECT_EQ(FEdit->SelLength(), 3);
    Key(FEdit, Qt::Key_Down);
    // Two more Downs: the first goes to "cat" and the second finds no row after the last one.
    Key(FEdit, Qt::Key_Down); // past the last: stays
    EXPECT_EQ(FEdit->Text(), QString("cat"));
    Key(FEdit, Qt::Key_Up);
    EXPECT_EQ(FEdit->Text(), QString("car"));
    ASSERT_NE(FComplete.PopupWindow(), nullptr);

    // Escape puts back the typed "ca" and closes the list.
    Key(FEdit, Qt::Key_Escape);
    EXPECT_EQ(FEdit->Text(), QString("ca"));
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
    // Each choice and the restoring were edits of their own: undo walks back.
    Key(FEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FEdit->Text(), QString("car"));
}

TEST_F(AutoComplete, WheelChoosesAndEnterTakes)
{
    SetEntries({"cab", "car", "cat"});
    FComplete.SetMode({amPopup});
    QStringList selected;
    // Records every text handed to OnSelect and checks that it comes from this component and this
    // edit.
    FComplete.SetOnSelect([&](QObject *Sender, TXQZBaseEdit *Edit, const QString &Text) {
        EXPECT_EQ(Sender, &FComplete);
        EXPECT_EQ(Edit, FEdit);
        selected << Text;
    });
    Type(FEdit, "ca");
    // A delta of +120 moves up, and with no row chosen there is nothing above to go to. Each -120
    // moves one row down.
    editfixture::Wheel(FEdit, 120); // away from the user: nothing before the first
    EXPECT_EQ(SelectedRow(), -1);
    editfixture::Wheel(FEdit, -120);
    editfixture::Wheel(FEdit, -120);
    EXPECT_EQ(FEdit->Text(), QString("car"));
    editfixture::Wheel(FEdit, 120);
    EXPECT_EQ(FEdit->Text(), QString("cab"));
    // Return takes the chosen row: OnSelect fires once with "cab", the list closes and the whole
    // text stays selected.
    Key(FEdit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(FEdit->Text(), QString("cab"));
    EXPECT_EQ(selected, QStringList{"cab"});
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
    EXPECT_EQ(FEdit->SelLength(), 3);
}

TEST_F(AutoComplete, MouseChoosesAnEntry)
{
    SetEntries({"cab", "car", "cat"});
    FComplete.SetMode({amPopup});
    QStringList selected;
    FComplete.SetOnSelect([&](QObject *, TXQZBaseEdit *, const QString &Text) { selected << Text; });
    Type(FEdit, "ca");
    QListWidget *list = FComplete.PopupWindow();
    ASSERT_NE(list, nullptr);
    // The click lands in the middle of the second row, given in the viewport coordinates where the
    // list receives mouse events.
    const QRect second = list->visualItemRect(list->item(1));
    editfixture::Click(list->viewport(), second.center());
    EXPECT_EQ(FEdit->Text(), QString("car"));
    EXPECT_EQ(selected, QStringList{"car"});
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
    EXPECT_TRUE(FEdit->hasFocus());
}

TEST_F(AutoComplete, DropDownClosesWhenNothingIsLeftToOffer)
{
    SetEntries({"cab", "car", "cat"});
    FComplete.SetMode({amPopup});
    // No match: the list goes, and Down cannot bring in an entry that does
    // not match.
    Type(FEdit, "ca");
    ASSERT_NE(FComplete.PopupWindow(), nullptr);
    // "cax" matches no entry, so the list closes. The Down and Return that follow have nothing to
    // choose and leave "cax" as typed.
    Type(FEdit, "x");
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
    Key(FEdit, Qt::Key_Down);
    Key(FEdit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(FEdit->Text(), QString("cax"));

    // Typing until the text is the only match.
    FEdit->SetText(QString());
    Type(FEdit, "ca");
    ASSERT_NE(FComplete.PopupWindow(), nullptr);
    // "cab" is now the only entry that matches, so the list has nothing else to offer and closes.
    Type(FEdit, "b");
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);

    // Deleting the whole text.
    FEdit->SetText(QString());
    Type(FEdit, "c");
    ASSERT_NE(FComplete.PopupWindow(), nullptr);
    // Backspace on the single "c" leaves an empty text, and the list closes.
    Key(FEdit, Qt::Key_Backspace);
    EXPECT_EQ(FEdit->Text(), QString());
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
}

TEST_F(AutoComplete, FocusLossRestoresTheTypedText)
{
    SetEntries({"Germany", "Georgia"});
    Type(FEdit, "Ge");
    ASSERT_EQ(FEdit->Text(), QString("Germany"));
    ASSERT_NE(FComplete.PopupWindow(), nullptr);
    // Moving the focus to the other edit drops the completed tail "rmany" and closes the list.
    FOther->setFocus();
    EXPECT_EQ(FEdit->Text(), QString("Ge"));
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);

    // The window moving away leaves no list behind either.
    FEdit->setFocus();
    FEdit->SetText(QString());
    Type(FEdit, "Geo");
    ASSERT_NE(FComplete.PopupWindow(), nullptr);
    // Moving the window also drops the completed tail, here of "Georgia" after "Geo", and closes
    // the list.
    FWindow.move(FWindow.pos() + QPoint(30, 20));
    EXPECT_EQ(FEdit->Text(), QString("Geo"));
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
}

TEST_F(AutoComplete, BackspaceKeepsTheTypedTextAndTheList)
{
    SetEntries({"Germany", "Georgia", "Greece"});
    Type(FEdit, "Ger");
    ASSERT_EQ(FEdit->Text(), QString("Germany"));
    // "Ger" matches only "Germany", so the list has one row.
    EXPECT_EQ(Shown(), QStringList{"Germany"});
    // The first Backspace removes only the selected tail; the second removes the "r". No
    // completion follows either deletion, yet the list is rebuilt for "Ge".
    Key(FEdit, Qt::Key_Backspace);
    EXPECT_EQ(FEdit->Text(), QString("Ger"));
    Key(FEdit, Qt::Key_Backspace);
    EXPECT_EQ(FEdit->Text(), QString("Ge"));
    EXPECT_EQ(Shown(), (QStringList{"Georgia", "Germany"}));
}

TEST_F(AutoComplete, AMaskedEditIsLeftAlone)
{
    SetEntries({"secret", "second"});
    // Both recording triggers are set here, so that the masked edit is shown not to record on
    // Return or on focus loss.
    FComplete.SetAddUnknownOn({aaControlExit, aaControlReturn});
    // With a password character set, typing "se" is neither completed nor given a list.
    FEdit->SetPasswordChar(QChar(0x25CF));
    Type(FEdit, "se");
    EXPECT_EQ(FEdit->Text(), QString("se"));
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
    Key(FEdit, Qt::Key_Return, Qt::NoModifier, "\r");
    FOther->setFocus();
    EXPECT_EQ(Entries(), (QStringList{"secret", "second"}));

    // A list already shown closes when the mask is set.
    FEdit->SetPasswordChar(QChar());
    FEdit->setFocus();
    FEdit->SetText(QString());
    Type(FEdit, "se");
    ASSERT_NE(FComplete.PopupWindow(), nullptr);
    // Setting a mask while the list is shown closes it.
    FEdit->SetPasswordChar('*');
    EXPECT_EQ(FComplete.PopupWindow(), nullptr);
}

TEST(AutoCompleteLifetime, EditOrComponentMayGoWhileTheListIsShown)
{
    // Runs once for each order of destruction: the edit first, then the component first.
    for (const bool editFirst : {true, false}) {
        TXQZStringList lists;
        lists.Add()->SetStrings({"cab", "car"});
        auto complete = std::make_unique<TXQZEditAutoComplete>();
        complete->SetStringList(&lists);
        complete->SetMode({amPopup});
        auto window = std::make_unique<QWidget>();
        auto *edit = new TXQZEdit(window.get());
        edit->SetAutoComplete(complete.get());
        ShowActive(window.get());
        edit->setFocus();
        Type(edit, "ca");
        ASSERT_NE(complete->PopupWindow(), nullptr);
        // Deleting the edit clears the component's link to it and removes its list before the
        // component itself goes.
        if (editFirst) {
            delete edit;
            EXPECT_EQ(complete->Edit(), nullptr);
            EXPECT_EQ(complete->PopupWindow(), nullptr);
            complete.reset();
        } else {
            // Destroying the component clears the edit's link, so "b" is typed as plain text onto
            // "ca". The window then deletes the edit as its child.
            complete.reset();
            EXPECT_EQ(edit->AutoComplete(), nullptr);
            Type(edit, "b"); // no component any more: plain typing
            EXPECT_EQ(edit->Text(), QString("cab"));
        }
        window.reset();
    }
}

TEST(AutoCompleteEntries, AnIndexOutsideTheContainerMeansNoEntries)
{
    TXQZEditAutoComplete complete;
    // Without a container, an index is not taken, and the index keeps its starting value 0.
    complete.SetStrListIndex(3); // no container: nothing happens
    EXPECT_EQ(complete.StringListIndex(), 0);
    TXQZStringList lists;
    complete.SetStringList(&lists);
    // In an empty container the index becomes -1 and Entries is null. Completion then returns the
    // text unchanged, and Add records nothing and creates no list.
    complete.SetStrListIndex(0); // empty container
    EXPECT_EQ(complete.StringListIndex(), -1);
    EXPECT_EQ(complete.Entries(), nullptr);
    complete.SetMode({amText, amPopup});
    TXQZEdit edit;
    EXPECT_EQ(complete.CompleteText(&edit, "a"), QString("a"));
    complete.Add(&edit, "new");
    EXPECT_EQ(lists.Count(), 0);

    lists.Add()->SetStrings({"one"});
    lists.Add()->SetStrings({"two"});
    // An index past the end is clamped to the last list, here index 1, holding "two".
    complete.SetStrListIndex(7); // past the end: the last list
    EXPECT_EQ(complete.StringListIndex(), 1);
    ASSERT_NE(complete.Entries(), nullptr);
    EXPECT_EQ(*complete.Entries(), QStringList{"two"});
}

TEST(AutoCompleteEntries, AddWithOnAdd)
{
    struct Row
    {
        const char *Case;
        QString Text;
        std::function<void(QString &, bool &, TXQZAutoCompleteSource &, TXQZEditAutoComplete &)> Handler;
        QStringList First, Second;
        int Raised;
    };
    // Handler of the rows that leave OnAdd's arguments alone.
    const auto none = [](QString &, bool &, TXQZAutoCompleteSource &, TXQZEditAutoComplete &) {};
    // Rows: "ROME" already exists as "Rome" under case-insensitive matching, so OnAdd is not
    // raised, and an empty text is not raised either. A handler can still veto the entry, change
    // its text, empty it (nothing is recorded) or move the target to list 1 before the text is
    // stored.
    const Row rows[] = {
        {"new text appended", "Paris", none, {"Rome", "Paris"}, {"Oslo"}, 1},
        {"known text, other case", "ROME", none, {"Rome"}, {"Oslo"}, 0},
        {"empty text never recorded", "", none, {"Rome"}, {"Oslo"}, 0},
        {"vetoed", "Paris", [](QString &, bool &add, auto &, auto &) { add = false; }, {"Rome"}, {"Oslo"}, 1},
        {"changed", "paris", [](QString &text, bool &, auto &, auto &) { text = "Paris"; }, {"Rome", "Paris"},
         {"Oslo"}, 1},
        {"emptied by the handler", "Paris", [](QString &text, bool &, auto &, auto &) { text.clear(); },
         {"Rome"}, {"Oslo"}, 1},
        {"redirected to the other list", "Paris",
         [](QString &, bool &, auto &, TXQZEditAutoComplete &c) { c.SetStrListIndex(1); }, {"Rome"},
         {"Oslo", "Paris"}, 1},
    };
    for (const Row &r : rows) {
        TXQZStringList lists;
        lists.Add()->SetStrings({"Rome"});
        lists.Add()->SetStrings({"Oslo"});
        TXQZEditAutoComplete complete;
        complete.SetCaseSensitive(false);
        complete.SetStringList(&lists);
        TXQZEdit edit;
        int raised = 0;
        // Counts each OnAdd, checks its sender and edit, and lets the row's handler change the
        // arguments. The component is passed in so that a handler can redirect the target list.
        complete.SetOnAdd([&](QObject *Sender, TXQZBaseEdit *Edit, QString &Text, bool &Add,
                              TXQZAutoCompleteSource &To) {
            EXPECT_EQ(Sender, &complete);
            EXPECT_EQ(Edit, &edit);
            ++raised;
            r.Handler(Text, Add, To, complete);
        });
        complete.Add(&edit, r.Text);
        EXPECT_EQ(raised, r.Raised) << r.Case;
        EXPECT_EQ(lists.Items(0)->Strings(), r.First) << r.Case;
        EXPECT_EQ(lists.Items(1)->Strings(), r.Second) << r.Case;
    }
}

} // namespace
