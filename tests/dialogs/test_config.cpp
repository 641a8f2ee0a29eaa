// The dictionary configuration dialog and its form against real packages
// built at build time and broken ones written by the test; the file-open
// dialog and the messages are answered through scripted user dialogs.

#include "support/OxtFixtures.h"
#include "support/ScriptedUserDialogs.h"
#include "support/TestPaths.h"

#include "dialogs/XQZSpellConfig.h"
#include "dialogs/XQZSpellDialogs.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Kind = ScriptedUserDialogs::Kind;

// Counts what the form reports to the dialog.
class CountingConfigDialog : public TXQZSpellConfigDialog
{
public:
    // Incremented once per call of Modified, so each test can check how many changes the form
    // reported to the dialog: one per add, remove, or switch on or off that took effect.
    int ModifiedCount = 0;
    using TXQZSpellConfigDialog::TXQZSpellConfigDialog;

protected:
    // Counts first, then forwards to the base so the dialog's own handling of a change still runs.
    void Modified() override
    {
        ++ModifiedCount;
        TXQZSpellConfigDialog::Modified();
    }
};

// One top-level row of a tree view: the column 0 text, the column 1 text and whether column 0 is
// checked. Equality covers all three fields, so gtest can compare whole lists of rows.
struct Row
{
    QString First;
    QString Second;
    bool Checked;
    bool operator==(const Row &A) const { return First == A.First && Second == A.Second && Checked == A.Checked; }
};

// Lets gtest print a Row in failure messages, for example "(en_US.oxt, /path/en_US.oxt, on)"
// instead of raw bytes.
void PrintTo(const Row &ARow, std::ostream *AOut)
{
    *AOut << "(" << ARow.First.toStdString() << ", " << ARow.Second.toStdString() << ", "
          << (ARow.Checked ? "on" : "off") << ")";
}

// Reads only the top-level items, in view order; an empty view gives an empty list.
QList<Row> Rows(const QTreeWidget *AView)
{
    QList<Row> rows;
    for (int i = 0; i < AView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = AView->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->checkState(0) == Qt::Checked});
    }
    return rows;
}

class ConfigForm : public ::testing::Test
{
protected:
    // The checker and the folder the open dialog starts in are set before any form exists, because
    // the form takes its settings from the dialog when it is created.
    ConfigForm()
    {
        Dialog.SetSpellChecker(Checker.get());
        Dialog.SetInitialDir(Dir.path());
    }

    // A form bound to the dialog (created once the dialog is set up).
    TXQZSpellConfigForm &Form()
    {
        // The form is created on first use, so a test can still change the dialog (its caption or
        // whether files are shown) before the form reads it.
        if (!FForm) {
            FForm = std::make_unique<TXQZSpellConfigForm>();
            FForm->Init(&Dialog);
        }
        return *FForm;
    }

    // Adds a file through the Add button, answering the file-open dialog with it.
    void AddFile(const QString &AFileName)
    {
        // The answer is queued before the click so the scripted open dialog returns this name when
        // the Add button asks for a file.
        UserDialogs.OpenAnswers.append(AFileName);
        Form().AddButton()->click();
    }

    // Makes the row current, which is what enables the Remove button and picks the entry a double
    // click works on.
    void Select(int ARow) { Form().FilesView()->setCurrentItem(Form().FilesView()->topLevelItem(ARow)); }
    static void Check(QTreeWidget *AView, int ARow, bool AOn)
    {
        // Changes the check state directly, as a user's click would; the form reacts to this
        // change by switching the file or dictionary.
        AView->topLevelItem(ARow)->setCheckState(0, AOn ? Qt::Checked : Qt::Unchecked);
    }

    // Names in the checker's own order; tests compare them with DictRowNames to show the view
    // lists the same dictionaries in the same order.
    QStringList DictNames() const
    {
        QStringList names;
        for (TXQZDictionary *d : Checker->Dictionaries())
            names.append(d->Name());
        return names;
    }
    QStringList DictRowNames()
    {
        QStringList names;
        for (const Row &r : Rows(Form().DictsView()))
            names.append(r.First);
        return names;
    }

    static QString En() { return TestPaths::Package(QStringLiteral("en_US.oxt")); }
    static QString De() { return TestPaths::Package(QStringLiteral("de_DE.oxt")); }
    // The expected file row: file name, full path, and checked when the entry is active.
    static Row FileRow(const QString &APath, bool AOpen) { return {QFileInfo(APath).fileName(), APath, AOpen}; }

    // Holds the broken packages and copies a test writes, and is also the folder the open dialog
    // is told to start in.
    QTemporaryDir Dir;
    std::unique_ptr<TXQZSpellChecker> Checker = std::make_unique<TXQZSpellChecker>();
    CountingConfigDialog Dialog;
    ScriptedUserDialogs UserDialogs;

private:
    // Declared last, so it is destroyed first, before the dialog it was bound to with Init.
    std::unique_ptr<TXQZSpellConfigForm> FForm;
};

TEST_F(ConfigForm, StartsWithTheLayoutAndEmptyLists)
{
    TXQZSpellConfigForm &form = Form();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Spelling check settings"));
    // The form keeps a fixed starting size of 509 by 315.
    EXPECT_EQ(form.size(), QSize(509, 315));
    for (const char *name : {"ClientPanel", "FilesPanel", "FilesView", "DictsView", "ButtonsPanel", "AddButton",
                             "RemoveButton", "CloseButton"})
        EXPECT_NE(form.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form.FilesView()->headerItem()->text(0), QStringLiteral("Dictionary files"));
    EXPECT_EQ(form.FilesView()->headerItem()->text(1), QStringLiteral("Path"));
    EXPECT_EQ(form.DictsView()->headerItem()->text(0), QStringLiteral("Dictionaries"));
    EXPECT_EQ(form.DictsView()->headerItem()->text(1), QStringLiteral("Languages"));
    EXPECT_EQ(form.AddButton()->text(), QStringLiteral("Add"));
    EXPECT_EQ(form.RemoveButton()->text(), QStringLiteral("Remove"));
    EXPECT_EQ(form.CloseButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(form.FilesView()->topLevelItemCount(), 0);
    EXPECT_EQ(form.DictsView()->topLevelItemCount(), 0);
    EXPECT_FALSE(form.RemoveButton()->isEnabled());
    // Captions are not edited in place.
    EXPECT_EQ(form.FilesView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form.DictsView()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ConfigForm, CaptionAndShowFilesComeFromTheDialog)
{
    Dialog.SetCaption(QStringLiteral("Dictionaries"));
    Dialog.SetShowFiles(false);
    TXQZSpellConfigForm &form = Form();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Dictionaries"));
    EXPECT_TRUE(form.findChild<QWidget *>(QStringLiteral("FilesPanel"))->isHidden());
    EXPECT_TRUE(form.AddButton()->isHidden());
    EXPECT_TRUE(form.RemoveButton()->isHidden());
    EXPECT_FALSE(form.DictsView()->isHidden());
}

TEST_F(ConfigForm, AddListsThePackageAndItsDictionariesWhichSwitchOn)
{
    // One add asks for one file, opens the package and lists it checked, lists its dictionaries
    // all unchecked, and reports one change.
    AddFile(En());
    ASSERT_EQ(UserDialogs.Calls.size(), 1);
    const TXQZOpenFileOptions &options = UserDialogs.Calls[0].Options;
    EXPECT_EQ(options.Filter, QStringLiteral("Dictionary files|*.oxt"));
    EXPECT_EQ(options.DefaultExt, QStringLiteral("oxt"));
    EXPECT_EQ(options.InitialDir, Dir.path());

    EXPECT_EQ(Rows(Form().FilesView()), QList<Row>{FileRow(En(), true)});
    ASSERT_FALSE(DictNames().isEmpty());
    EXPECT_EQ(DictRowNames(), DictNames());
    for (const Row &r : Rows(Form().DictsView()))
        EXPECT_FALSE(r.Checked) << r.First.toStdString();
    EXPECT_EQ(Dialog.ModifiedCount, 1);

    // Switching the spelling dictionary on loads it.
    const int spell = int(DictNames().indexOf(Checker->Dictionaries(TXQZDictKinds{dkSpell}, false).first()->Name()));
    Check(Form().DictsView(), spell, true);
    EXPECT_TRUE(Checker->HasActiveDicts(TXQZDictKinds{dkSpell}));
    EXPECT_TRUE(Rows(Form().DictsView())[spell].Checked);
    // A misspelled word fails once the dictionary is active, which shows switching it on actually
    // loaded it.
    EXPECT_FALSE(Checker->Spell(QStringLiteral("speling")));
    // The switch-on is the second reported change after the add.
    EXPECT_EQ(Dialog.ModifiedCount, 2);
    EXPECT_TRUE(UserDialogs.Errors().isEmpty());
}

TEST_F(ConfigForm, SwitchingAFileOffAndOnTakesItsDictionariesAwayAndBack)
{
    AddFile(En());
    AddFile(De());
    const QStringList all = DictRowNames();
    Check(Form().FilesView(), 0, false);
    EXPECT_EQ(Rows(Form().FilesView()), (QList<Row>{FileRow(En(), false), FileRow(De(), true)}));
    EXPECT_EQ(DictRowNames(), DictNames());
    EXPECT_LT(DictRowNames().size(), all.size());
    Check(Form().FilesView(), 0, true);
    EXPECT_EQ(DictRowNames(), all);
    // Two adds, one switch-off and one switch-on give four changes.
    EXPECT_EQ(Dialog.ModifiedCount, 4);
}

TEST_F(ConfigForm, RemoveTakesTheSelectedFileAndReusedRowsShowTheRest)
{
    AddFile(En());
    AddFile(De());
    EXPECT_FALSE(Form().RemoveButton()->isEnabled());
    Select(0);
    EXPECT_TRUE(Form().RemoveButton()->isEnabled());

    // A veto keeps the file.
    Dialog.OnRemoveFile = [](QObject *, TXQZDictFile *, bool &Allow) { Allow = false; };
    Form().RemoveButton()->click();
    EXPECT_EQ(Checker->Files()->Count(), 2);
    // The veto leaves both files and adds no change to the two from the adds.
    EXPECT_EQ(Dialog.ModifiedCount, 2);

    Dialog.OnRemoveFile = nullptr;
    Form().RemoveButton()->click();
    EXPECT_EQ(Checker->Files()->FileNames(), QStringList{De()});
    EXPECT_EQ(Rows(Form().FilesView()), QList<Row>{FileRow(De(), true)});
    EXPECT_EQ(DictRowNames(), DictNames());
    EXPECT_EQ(Dialog.ModifiedCount, 3);
}

TEST_F(ConfigForm, PackagesThatFailToOpenAreShownAndLeaveEverythingAsItWas)
{
    AddFile(En());
    const QList<Row> filesBefore = Rows(Form().FilesView());
    const QStringList dictsBefore = DictRowNames();
    const struct { OxtFixtures::Broken Kind; const char *Name; } cases[] = {
        {OxtFixtures::Broken::NotAZip, "notazip.oxt"},
        {OxtFixtures::Broken::Truncated, "truncated.oxt"},
        {OxtFixtures::Broken::MalformedDescription, "description.oxt"},
    };
    for (const auto &c : cases) {
        const QString path = OxtFixtures::WriteBroken(c.Kind, Dir.path(), QLatin1String(c.Name));
        // Calls are cleared before each add so Errors holds only the message of this one attempt.
        UserDialogs.Calls.clear();
        AddFile(path);
        ASSERT_EQ(UserDialogs.Errors().size(), 1) << c.Name;
        EXPECT_TRUE(UserDialogs.Errors().first().contains(path)) << UserDialogs.Errors().first().toStdString();
        EXPECT_EQ(Rows(Form().FilesView()), filesBefore);
        EXPECT_EQ(DictRowNames(), dictsBefore);
    }
    // A file that is not there at all.
    UserDialogs.Calls.clear();
    const QString missing = Dir.filePath(QStringLiteral("missing.oxt"));
    AddFile(missing);
    ASSERT_EQ(UserDialogs.Errors().size(), 1);
    EXPECT_TRUE(UserDialogs.Errors().first().contains(missing));
    EXPECT_EQ(Checker->Files()->Count(), 1);
    // None of the failed opens, nor the missing file, counted as a change.
    EXPECT_EQ(Dialog.ModifiedCount, 1); // the good add only
}

TEST_F(ConfigForm, AFileListedAlreadyIsRefusedWithItsName)
{
    AddFile(En());
    const QStringList dicts = DictRowNames();
    // The same file, also under another spelling of its path.
    const QString roundabout = QFileInfo(En()).absolutePath() + QStringLiteral("/../dictionaries/en_US.oxt");
    for (const QString &again : {En(), roundabout}) {
        UserDialogs.Calls.clear();
        AddFile(again);
        ASSERT_EQ(UserDialogs.Errors().size(), 1);
        EXPECT_TRUE(UserDialogs.Errors().first().contains(again));
        EXPECT_EQ(Checker->Files()->Count(), 1);
        EXPECT_EQ(DictRowNames(), dicts);
    }
    EXPECT_EQ(Dialog.ModifiedCount, 1);
}

TEST_F(ConfigForm, AnAddVetoChangesNothing)
{
    QStringList asked;
    Dialog.OnAddFile = [&](QObject *, const QString &AFileName, bool &Allow) {
        asked.append(AFileName);
        Allow = false;
    };
    AddFile(En());
    EXPECT_EQ(asked, QStringList{En()});
    EXPECT_EQ(Checker->Files()->Count(), 0);
    EXPECT_EQ(Form().FilesView()->topLevelItemCount(), 0);
    EXPECT_EQ(Dialog.ModifiedCount, 0);
}

TEST_F(ConfigForm, DoubleClickPointsTheEntryAtAnotherFile)
{
    AddFile(En());
    AddFile(De());
    Select(0);

    // Cancelled: nothing changes.
    UserDialogs.OpenAnswers.append(std::nullopt);
    UserDialogs.Calls.clear();
    Form().FilesViewDblClick();
    ASSERT_EQ(UserDialogs.Calls.size(), 1);
    // The open dialog is offered the selected entry's current file.
    EXPECT_EQ(UserDialogs.Calls[0].Options.FileName, En());
    EXPECT_EQ(Dialog.ModifiedCount, 2);

    // Pointed at a copy of the German package.
    const QString copy = Dir.filePath(QStringLiteral("copy.oxt"));
    ASSERT_TRUE(QFile::copy(De(), copy));
    // Switching the German entry off first lets the rows show that retargeting the first entry
    // leaves the second as it was: the copy row checked, the German row unchecked.
    Checker->Files()->Items(1)->SetActive(false);
    Form().UpdateView();
    UserDialogs.OpenAnswers.append(copy);
    Form().FilesViewDblClick();
    EXPECT_EQ(Rows(Form().FilesView()), (QList<Row>{FileRow(copy, true), FileRow(De(), false)}));
    // Retargeting counts as a single change, giving three with the two adds.
    EXPECT_EQ(Dialog.ModifiedCount, 3);

    // Pointed at the file another entry names: refused.
    UserDialogs.Calls.clear();
    UserDialogs.OpenAnswers.append(De());
    Form().FilesViewDblClick();
    ASSERT_EQ(UserDialogs.Errors().size(), 1);
    EXPECT_TRUE(UserDialogs.Errors().first().contains(De()));
    // The refused retarget keeps both entries naming their files as before.
    EXPECT_EQ(Checker->Files()->FileNames(), (QStringList{copy, De()}));
}

TEST_F(ConfigForm, ADoubleClickOntoABrokenPackageKeepsTheEntryAsItWas)
{
    AddFile(En());
    const QString spell = Checker->Dictionaries(TXQZDictKinds{dkSpell}, false).first()->FullId();
    // A dictionary is activated first so the test can show a failed retarget also keeps the active
    // set unchanged.
    Checker->Dicts()->ActivateIds({spell});
    Form().UpdateView();
    const QList<Row> files = Rows(Form().FilesView());
    const QList<Row> dicts = Rows(Form().DictsView());

    Select(0);
    const QString broken = OxtFixtures::WriteBroken(OxtFixtures::Broken::NotAZip, Dir.path(), QStringLiteral("b.oxt"));
    UserDialogs.OpenAnswers.append(broken);
    Form().FilesViewDblClick();
    ASSERT_EQ(UserDialogs.Errors().size(), 1);
    EXPECT_TRUE(UserDialogs.Errors().first().contains(broken));
    EXPECT_EQ(Rows(Form().FilesView()), files);
    EXPECT_EQ(Rows(Form().DictsView()), dicts);
    EXPECT_EQ(Checker->Dicts()->ActiveDicts(), QStringList{spell});
    // Only the add counted; activating through the checker and the failed retarget did not.
    EXPECT_EQ(Dialog.ModifiedCount, 1);
}

TEST_F(ConfigForm, ADictionaryThatFailsToSwitchOnStaysOffAndIsShown)
{
    const QString path =
        OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, Dir.path(), QStringLiteral("partial.oxt"));
    AddFile(path);
    ASSERT_TRUE(UserDialogs.Errors().isEmpty());
    const int modified = Dialog.ModifiedCount;
    int failed = 0;
    for (int i = 0; i < Form().DictsView()->topLevelItemCount(); ++i) {
        UserDialogs.Calls.clear();
        // Row i and the checker's dictionary i are the same dictionary, since rows follow the
        // checker's order.
        Check(Form().DictsView(), i, true);
        if (Checker->Dictionaries()[i]->Active())
            continue; // the dictionary whose data are there
        ++failed;
        ASSERT_EQ(UserDialogs.Errors().size(), 1);
        EXPECT_TRUE(UserDialogs.Errors().first().contains(path));
        EXPECT_FALSE(Rows(Form().DictsView())[i].Checked);
    }
    // Exactly one dictionary of the package lacks its data.
    EXPECT_EQ(failed, 1);
    // Each dictionary that did switch on added one change; the failure added none.
    EXPECT_EQ(Dialog.ModifiedCount, modified + int(Checker->Dicts()->ActiveDicts().size()));
}

TEST_F(ConfigForm, FiltersApplyAtEveryRefill)
{
    const QString tiny = OxtFixtures::Write(OxtFixtures::TinyPackage(), Dir.path(), QStringLiteral("tiny.oxt"));
    // Files naming the German package are hidden; the dictionary filter hides TinyLatin1 only.
    Dialog.OnShowFile = [&](QObject *, TXQZDictFile *AFile, bool &Allow) { Allow = AFile->FileName() != De(); };
    Dialog.OnShowDictionary = [](QObject *, TXQZDictionary *ADict, bool &AShow) {
        AShow = ADict->Name() != QStringLiteral("TinyLatin1");
    };
    AddFile(En());
    AddFile(De());
    AddFile(tiny);
    const QList<Row> expected{FileRow(En(), true), FileRow(tiny, true)};
    EXPECT_EQ(Rows(Form().FilesView()), expected);
    EXPECT_FALSE(DictRowNames().contains(QStringLiteral("TinyLatin1")));
    EXPECT_TRUE(DictRowNames().contains(QStringLiteral("TinyUtf8")));
    // Refilling and toggling the tiny package, row 1 once the German one is hidden, must apply
    // both filters again each time.
    Form().UpdateView();
    Check(Form().FilesView(), 1, false);
    Check(Form().FilesView(), 1, true);
    EXPECT_EQ(Rows(Form().FilesView()), expected);
    EXPECT_FALSE(DictRowNames().contains(QStringLiteral("TinyLatin1")));
}

TEST_F(ConfigForm, LanguagesJoinTheNamedLocales)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.Dictionaries[0].Locales = {QStringLiteral("en-US"), QStringLiteral("xx-YY"), QStringLiteral("de-DE")};
    AddFile(OxtFixtures::Write(package, Dir.path(), QStringLiteral("multi.oxt")));
    const QString expected = TXQZDictionary::LocaleDisplayName(QStringLiteral("en-US")) + QStringLiteral(", ") +
                             TXQZDictionary::LocaleDisplayName(QStringLiteral("de-DE"));
    ASSERT_FALSE(TXQZDictionary::LocaleDisplayName(QStringLiteral("en-US")).isEmpty());
    const QList<Row> rows = Rows(Form().DictsView());
    const auto it = std::find_if(rows.begin(), rows.end(), [](const Row &r) { return r.First == "TinyUtf8"; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->Second, expected);
}

// --- The dialog components ----------------------------------------------------------------

// Runs AAct on the configuration form once its modal loop runs.
void WhenFormShown(std::function<void(TXQZSpellConfigForm *)> AAct)
{
    // A zero-delay single shot runs inside the modal loop Execute starts; the active modal widget
    // then is the form, and clicking Close ends that loop so Execute can return.
    QTimer::singleShot(0, qApp, [AAct] {
        auto *form = qobject_cast<TXQZSpellConfigForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        AAct(form);
        form->CloseButton()->click();
    });
}

TEST(ConfigDialog, ExecuteAnswersWhetherTheUserChangedAnything)
{
    ScriptedUserDialogs userDialogs;
    TXQZSpellChecker checker;
    TXQZSpellConfigDialog dialog;
    // Without a checker Execute shows nothing and reports no change.
    EXPECT_FALSE(dialog.Execute()); // no checker: nothing shown

    dialog.SetSpellChecker(&checker);
    TXQZDictFile *file = checker.Files()->Add();
    file->SetFileName(TestPaths::Package(QStringLiteral("en_US.oxt")));
    file->Open();

    WhenFormShown([](TXQZSpellConfigForm *) {});
    // Showing and closing the form without touching anything reports no change.
    EXPECT_FALSE(dialog.Execute());

    WhenFormShown([](TXQZSpellConfigForm *AForm) {
        AForm->DictsView()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    });
    // Checking the first dictionary row switches it on, which counts as a change.
    EXPECT_TRUE(dialog.Execute());
    // The test expects that first row to be a spelling or hyphenation dictionary.
    EXPECT_TRUE(checker.Dicts()->HasActive(TXQZDictKinds{dkSpell, dkHyph}));

    // An add the application vetoes is no change.
    dialog.OnAddFile = [](QObject *, const QString &, bool &Allow) { Allow = false; };
    // The queued name is what the open dialog returns when the Add button asks, so the veto sees a
    // real file.
    userDialogs.OpenAnswers.append(TestPaths::Package(QStringLiteral("de_DE.oxt")));
    WhenFormShown([](TXQZSpellConfigForm *AForm) { AForm->AddButton()->click(); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(checker.Files()->Count(), 1);
}

// Counts SpellCheckerChanged calls without forwarding them to the base.
class CountingScanBase : public TXQZSpellConfigDialog
{
public:
    int ChangedCount = 0;

protected:
    void SpellCheckerChanged() override { ++ChangedCount; }
};

TEST(SpellDialog, TheCheckerIsAFreeReference)
{
    auto checker = std::make_unique<TXQZSpellChecker>();
    CountingScanBase dialog;
    dialog.SetSpellChecker(checker.get());
    // Setting a checker reports one change; setting the same one again reports none.
    EXPECT_EQ(dialog.ChangedCount, 1);
    dialog.SetSpellChecker(checker.get());
    EXPECT_EQ(dialog.ChangedCount, 1); // the same checker again is no change

    // Destroying the checker clears the dialog's reference, reports a change, and leaves Execute
    // with nothing to show.
    checker.reset();
    EXPECT_EQ(dialog.SpellChecker(), nullptr);
    EXPECT_EQ(dialog.ChangedCount, 2);
    EXPECT_FALSE(dialog.Execute());

    // A checker let go of earlier no longer reaches the dialog.
    auto other = std::make_unique<TXQZSpellChecker>();
    dialog.SetSpellChecker(other.get());
    // Once the dialog no longer refers to a checker, that checker's later destruction must not
    // reach the dialog, so the count stays the same.
    dialog.SetSpellChecker(nullptr);
    const int count = dialog.ChangedCount;
    other.reset();
    EXPECT_EQ(dialog.ChangedCount, count);
}

} // namespace
