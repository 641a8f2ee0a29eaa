// The demonstration program's units on the offscreen platform: the default
// dictionaries folder, the configuration file kept whole through a run, the
// main form's question, its save at close and its scan panel, and the state
// snapshot scripts read.

#include "support/OxtFixtures.h"
#include "support/ScriptedUserDialogs.h"
#include "support/TestPaths.h"

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"
#include "demo/MainFormUnit.h"
#include "demo/XQZDemoConfig.h"
#include "demo/XQZDemoState.h"
#include "demo/XQZSpellDemoUtils.h"
#include "dialogs/XQZSpellConfig.h"
#include "dialogs/XQZSpellScanDialog.h"
#include "framework/XQZKeyStore.h"
#include "spell/XQZDictFile.h"
#include "spell/XQZDictionary.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZSpellObject.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedUserDialogs::Kind;

QByteArray ReadAll(const QString &AFileName)
{
    QFile f(AFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &AFileName, const QByteArray &ABytes)
{
    QFile f(AFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ABytes);
}

// --- Default dictionaries folder ---------------------------------------------------------

struct FolderCase
{
    const char *Name;
    bool Local;           // app/dictionaries exists
    bool Dev;             // app/../../../../dictionaries exists
    const char *Install;  // "": no store; "none": store without value; "bare": names a folder
                          // without dictionaries; "good": names one with dictionaries
    const char *Expected; // "local", "dev", "install", "app"
};

class DefaultDictsFolder : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(DefaultDictsFolder, TakesTheFirstExistingCandidate)
{
    const FolderCase &c = GetParam();
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QString app = root + "/a/b/c/d/app";
    ASSERT_TRUE(QDir().mkpath(app));
    if (c.Local)
        QDir().mkpath(app + "/dictionaries");
    if (c.Dev)
        QDir().mkpath(root + "/a/dictionaries");
    const QString install = root + "/install";
    QDir().mkpath(install);
    if (QByteArray(c.Install) == "good")
        QDir().mkpath(install + "/dictionaries");
    QString store;
    if (QByteArray(c.Install) != "") {
        store = root + "/etc/XQZ/KeyStore.ini";
        TXQZSettingsKeyStore keys(store);
        if (QByteArray(c.Install) == "none")
            keys.WriteValue(TXQZSpellDemoUtils::INSTALL_KEY, QStringLiteral("Other"), install);
        else
            keys.WriteValue(TXQZSpellDemoUtils::INSTALL_KEY, TXQZSpellDemoUtils::INSTALL_VALUE, install);
        keys.Flush();
    }
    const QMap<QString, QString> expected{{"local", app + "/dictionaries"},
                                          {"dev", root + "/a/dictionaries"},
                                          {"install", install + "/dictionaries"},
                                          {"app", app}};
    EXPECT_EQ(TXQZSpellDemoUtils::DefaultDictsFolder(app, store), expected.value(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, DefaultDictsFolder,
    ::testing::Values(FolderCase{"LocalBeatsAnInstallation", true, true, "good", "local"},
                      FolderCase{"DevelopmentNext", false, true, "good", "dev"},
                      FolderCase{"InstallationThird", false, false, "good", "install"},
                      FolderCase{"InstallationWithoutDictionariesSkipped", false, false, "bare", "app"},
                      FolderCase{"StoreWithoutValueSkipped", false, false, "none", "app"},
                      FolderCase{"NothingGivesTheApplicationFolder", false, false, "", "app"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

TEST(DemoUtils, SystemKeyStoreIsReadFromTheXdgConfigDirs)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/second/XQZ");
    WriteAll(tmp.path() + "/second/XQZ/KeyStore.ini", "");
    const QByteArray old = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", (tmp.path() + "/first:" + tmp.path() + "/second").toLocal8Bit());
    EXPECT_EQ(TXQZSpellDemoUtils::SystemKeyStoreFileName(), tmp.path() + "/second/XQZ/KeyStore.ini");
    qputenv("XDG_CONFIG_DIRS", old);
}

TEST(DemoUtils, MissingLibraryMessage)
{
    EXPECT_EQ(TXQZSpellDemoUtils::MissingLibraryMessage("libhunspell-bridge.so"),
              "libhunspell-bridge.so not found. Please copy dll from your XQZ installation folders.");
}

// --- Configuration kept whole ------------------------------------------------------------

// Two good packages (a spelling one and a hyphenation one) in a folder.
class DemoConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tiny = OxtFixtures::Write(OxtFixtures::TinyPackage(), Dir.path(), "tiny.oxt");
        Hyph = OxtFixtures::Write(OxtFixtures::HyphenationPackage(), Dir.path(), "hyph.oxt");
        Missing = Dir.path() + "/missing.oxt";
        ConfigFile = Dir.path() + "/config.ini";
    }

    // The configuration a checker with these files open and every
    // dictionary switched on saves, with AMissing listed as open in between.
    QByteArray ConfigWithMissing(bool AMissingFirst)
    {
        TXQZSpellChecker source;
        for (const QString &f : {Tiny, Hyph}) {
            TXQZDictFile *file = source.Files()->Add();
            file->SetFileName(f);
            file->SetActive(true);
        }
        for (TXQZDictionary *d : source.Dictionaries())
            d->SetActive(true);
        TXQZDictFile *missing = source.Files()->Insert(AMissingFirst ? 0 : 1);
        missing->SetFileName(Missing);
        TXQZMemIniFile ini;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        source.SaveConfig(buffer, true);
        ini.LoadFromBytes(buffer.data());
        // The missing package was open when saved, with a dictionary on.
        ini.WriteString("Files", XQZQuoteIniKey(Missing), "1");
        ini.WriteString("Dictionaries", "\"missing.pkg::Gone\"", "1");
        return ini.SaveToBytes();
    }

    QTemporaryDir Dir;
    QString Tiny, Hyph, Missing, ConfigFile;
};

TEST_F(DemoConfigTest, APackageThatFailsDoesNotStopTheLoadAndKeepsItsEntry)
{
    for (bool missingFirst : {true, false}) {
        SCOPED_TRACE(missingFirst ? "missing first" : "missing between");
        const QByteArray original = ConfigWithMissing(missingFirst);
        WriteAll(ConfigFile, original);
        TXQZSpellChecker checker;
        TXQZDemoConfig config(&checker);
        config.Load(ConfigFile);

        ASSERT_EQ(config.Errors().size(), 1);
        EXPECT_TRUE(config.Errors()[0].contains(Missing)) << config.Errors()[0].toStdString();
        ASSERT_EQ(checker.Files()->Count(), 3);
        int open = 0;
        for (int i = 0; i < 3; ++i)
            open += checker.Files()->Items(i)->Active();
        EXPECT_EQ(open, 2);
        // The dictionaries section was applied to the packages that opened.
        EXPECT_TRUE(checker.HasActiveDicts(TXQZDictKinds{dkSpell}));
        EXPECT_TRUE(checker.HasActiveDicts(TXQZDictKinds{dkHyph}));

        // Nothing changed: the file is not touched.
        EXPECT_FALSE(config.Changed());
        config.Save();
        EXPECT_EQ(ReadAll(ConfigFile), original);

        // The user switches one dictionary off: the file is written, and the
        // failed package keeps its entry and value, and its dictionary.
        checker.Dictionaries(TXQZDictKinds{dkHyph}, true).first()->SetActive(false);
        EXPECT_TRUE(config.Changed());
        config.Save();
        TXQZMemIniFile saved;
        saved.LoadFromBytes(ReadAll(ConfigFile));
        EXPECT_EQ(saved.ReadSection("Files").size(), 3);
        EXPECT_EQ(saved.ReadString("Files", XQZQuoteIniKey(Missing), ""), "1");
        EXPECT_TRUE(saved.ValueExists("Dictionaries", "\"missing.pkg::Gone\""));
        EXPECT_FALSE(saved.ReadSection("Dictionaries").isEmpty());
    }
}

TEST_F(DemoConfigTest, AnUnreadableFileIsReportedAndNeverOverwrittenUnchanged)
{
    // A folder where the file should be: reported with its name, kept.
    QDir().mkpath(ConfigFile);
    {
        TXQZSpellChecker checker;
        TXQZDemoConfig config(&checker);
        config.Load(ConfigFile);
        ASSERT_EQ(config.Errors().size(), 1);
        EXPECT_TRUE(config.Errors()[0].contains(ConfigFile));
        EXPECT_NO_THROW(config.Save());
        // A change cannot be written there: the failure names the file.
        TXQZDictFile *file = checker.Files()->Add();
        file->SetFileName(Tiny);
        try {
            config.Save();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception &e) {
            EXPECT_TRUE(TXQZUserDialogs::ExceptionMessage(e).contains(ConfigFile));
        }
    }
    QDir(ConfigFile).removeRecursively();

    // Text that is no configuration at all is left as it was.
    WriteAll(ConfigFile, "\xff\xfe garbage \x01\x02");
    TXQZSpellChecker checker;
    TXQZDemoConfig config(&checker);
    config.Load(ConfigFile);
    config.Save();
    EXPECT_EQ(ReadAll(ConfigFile), QByteArray("\xff\xfe garbage \x01\x02"));
}

TEST_F(DemoConfigTest, AMissingFileIsCreatedAtSave)
{
    TXQZSpellChecker checker;
    TXQZDemoConfig config(&checker);
    config.Load(ConfigFile);
    EXPECT_TRUE(config.Errors().isEmpty());
    config.Save();
    EXPECT_TRUE(QFile::exists(ConfigFile));
}

TEST(DemoConfig, DefaultFileNameFallsBackToTheUserFolderWhenTheProgramFolderIsReadOnly)
{
    QTemporaryDir tmp;
    EXPECT_EQ(TXQZDemoConfig::DefaultFileName(tmp.path()), tmp.path() + "/config.ini");
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (tmp.path() + "/home-config").toLocal8Bit());
    // A folder nobody can create files in, not even the superuser.
    EXPECT_EQ(TXQZDemoConfig::DefaultFileName("/proc"), tmp.path() + "/home-config/xqzspell-demo/config.ini");
    qputenv("XDG_CONFIG_HOME", old);
}

// --- Main form ---------------------------------------------------------------------------

// Closes every configuration form that comes up, counting them.
class ConfigFormCloser
{
public:
    ConfigFormCloser()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto *config = qobject_cast<TXQZSpellConfigForm *>(QApplication::activeModalWidget())) {
                ++Shown;
                config->CloseButton()->click();
            }
        });
        FTimer.start();
    }
    int Shown = 0;

private:
    QTimer FTimer;
};

// A form over a configuration in a temporary folder.
class MainFormTest : public ::testing::Test
{
protected:
    QString ConfigWith(const QString &APackage, bool AActivate)
    {
        TXQZSpellChecker source;
        TXQZDictFile *file = source.Files()->Add();
        file->SetFileName(APackage);
        file->SetActive(true);
        if (AActivate)
            for (TXQZDictionary *d : source.Dictionaries())
                d->SetActive(true);
        const QString name = Dir.path() + "/config.ini";
        source.SaveConfig(name, true);
        return name;
    }

    void ShowAndSettle(TMainForm &AForm)
    {
        AForm.show();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QTemporaryDir Dir;
};

TEST_F(MainFormTest, TheQuestionIsAskedOnceAndNoIsRemembered)
{
    ScriptedUserDialogs dialogs;
    dialogs.AskAnswers = {dbNo};
    TMainForm form(Dir.path() + "/config.ini");
    EXPECT_FALSE(form.IsConfigured());
    ShowAndSettle(form);
    ASSERT_EQ(dialogs.Texts(Kind::Ask), QStringList{TMainForm::NOT_CONFIGURED_QUESTION});

    // Activating the window again, or closing the configuration dialog
    // with still nothing switched on, does not ask again.
    form.hide();
    ShowAndSettle(form);
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    ConfigFormCloser closer;
    form.ConfigButtonClick();
    EXPECT_EQ(closer.Shown, 1);
    EXPECT_EQ(dialogs.Texts(Kind::Ask).size(), 1);
}

TEST_F(MainFormTest, YesOpensTheDialogAndTheQuestionRepeatsWhileNothingIsConfigured)
{
    ScriptedUserDialogs dialogs;
    dialogs.AskAnswers = {dbYes, dbNo};
    TMainForm form(Dir.path() + "/config.ini");
    ConfigFormCloser closer;
    ShowAndSettle(form);
    EXPECT_EQ(closer.Shown, 1);
    EXPECT_EQ(dialogs.Texts(Kind::Ask).size(), 2);
}

TEST_F(MainFormTest, LoadFailuresAreShownNamingTheFile)
{
    ScriptedUserDialogs dialogs;
    const QString config = Dir.path() + "/config.ini";
    const QString missing = Dir.path() + "/nowhere.oxt";
    WriteAll(config, "[Files]\r\n\"" + missing.toUtf8() + "\"=1\r\n");
    dialogs.AskAnswers = {dbNo};
    TMainForm form(config);
    ShowAndSettle(form);
    ASSERT_EQ(dialogs.Texts(Kind::Error).size(), 1);
    EXPECT_TRUE(dialogs.Texts(Kind::Error)[0].contains(missing));
    form.close();
    EXPECT_TRUE(ReadAll(config).contains("nowhere.oxt"));
}

TEST_F(MainFormTest, ADictionaryTheEngineDoesNotHoldDoesNotCount)
{
    ScriptedUserDialogs dialogs;
    TMainForm form(Dir.path() + "/config.ini");
    TXQZSpellChecker *checker = form.SpellChecker();
    TXQZDictFile *file = checker->Files()->Add();
    file->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), Dir.path(), "tiny.oxt"));
    file->SetActive(true);
    // Switched on without being loaded into the engine.
    checker->SetDesigning(true);
    checker->Dictionaries(TXQZDictKinds{dkSpell}, false).first()->SetActive(true);
    checker->SetDesigning(false);
    ASSERT_TRUE(checker->HasActiveDicts(TXQZDictKinds{dkSpell}));
    EXPECT_FALSE(form.IsConfigured());
    checker->Dictionaries(TXQZDictKinds{dkSpell}, false).last()->SetActive(true);
    EXPECT_TRUE(form.IsConfigured());
}

TEST_F(MainFormTest, AFailedSaveAtCloseIsReportedAndTheWindowStillCloses)
{
    ScriptedUserDialogs dialogs;
    dialogs.AskAnswers = {dbNo};
    // A configuration that does not exist yet must be written, into a
    // folder that cannot be created.
    const QString config = "/proc/xqz-demo-test/config.ini";
    {
        TMainForm form(config);
        ShowAndSettle(form);
        EXPECT_NO_THROW(form.close());
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(dialogs.Texts(Kind::Error).size(), 1);
        EXPECT_TRUE(dialogs.Texts(Kind::Error)[0].contains(config));
    } // destruction writes nothing more
    EXPECT_EQ(dialogs.Texts(Kind::Error).size(), 1);
}

TEST_F(MainFormTest, ClosingUnchangedLeavesTheFileByteIdentical)
{
    ScriptedUserDialogs dialogs;
    const QString config = ConfigWith(TestPaths::Package("en_US.oxt"), true);
    // Written by hand in another order than the checker would write it.
    QByteArray bytes = ReadAll(config);
    bytes.replace("\r\n[Dictionaries]", "\r\n\r\n[Dictionaries]");
    WriteAll(config, bytes);
    TMainForm form(config);
    ShowAndSettle(form);
    EXPECT_TRUE(dialogs.Calls.isEmpty());
    form.close();
    EXPECT_EQ(ReadAll(config), bytes);
}

TEST_F(MainFormTest, LiveSpellBoxAndFullSpellCheckPanel)
{
    ScriptedUserDialogs dialogs;
    TMainForm form(ConfigWith(TestPaths::Package("en_US.oxt"), true));
    ShowAndSettle(form);
    ASSERT_TRUE(form.IsConfigured());

    form.LiveSpellCheckBox()->click();
    for (TXQZBaseEdit *e : {static_cast<TXQZBaseEdit *>(form.XQZEdit1()), static_cast<TXQZBaseEdit *>(form.XQZEdit2()),
                            static_cast<TXQZBaseEdit *>(form.XQZMemo1())})
        EXPECT_FALSE(e->Spelling()->LiveSpell());

    // Full spell check switches live spelling back on and stops at the
    // first error of the first edit.
    form.FullSpellButtonClick();
    EXPECT_TRUE(form.LiveSpellCheckBox()->isChecked());
    EXPECT_TRUE(form.XQZMemo1()->Spelling()->LiveSpell());
    ASSERT_TRUE(form.SpellScanDialog()->Active());
    form.UpdateScanPanel();
    EXPECT_TRUE(form.ScanPanel()->isVisible());
    EXPECT_EQ(form.WordLabel()->text(), "Smiht");
    EXPECT_EQ(form.SkipButton()->text(), "Skip");
    ASSERT_GT(form.SuggestionList()->count(), 0);
    EXPECT_EQ(form.SuggestionList()->currentRow(), 0);
    EXPECT_TRUE(form.ReplaceButton()->isEnabled());

    // Replace with no suggestion selected does nothing.
    form.SuggestionList()->clearSelection();
    form.ReplaceButtonClick();
    EXPECT_EQ(form.XQZEdit1()->Text(), "John Smiht");

    // The caret moved off the error: Continue, list disabled, no Replace.
    form.XQZEdit1()->SetCurrentChar(1);
    form.UpdateScanPanel();
    EXPECT_EQ(form.SkipButton()->text(), "Continue");
    EXPECT_FALSE(form.SuggestionList()->isEnabled());
    EXPECT_FALSE(form.ReplaceButton()->isEnabled());

    form.Label5Click();
    // The end is reported through the scan's notifier timer.
    QTest::qWaitFor([&] { return !form.ScanPanel()->isVisible(); }, 5000);
    EXPECT_FALSE(form.SpellScanDialog()->Active());
    EXPECT_FALSE(form.ScanPanel()->isVisible());
    EXPECT_TRUE(dialogs.Texts(Kind::Information).isEmpty()); // cancelled: no message
}

TEST_F(MainFormTest, AWordAddedFromThePanelIsKeptBesideTheConfigurationAcrossRuns)
{
    ScriptedUserDialogs dialogs;
    const QString config = ConfigWith(TestPaths::Package("en_US.oxt"), true);
    {
        TMainForm form(config);
        ShowAndSettle(form);
        // The walk follows the focus from control to control.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Every control's menu offers the two teaching entries.
        for (TXQZBaseEdit *e : {static_cast<TXQZBaseEdit *>(form.XQZEdit1()),
                                static_cast<TXQZBaseEdit *>(form.XQZEdit2()),
                                static_cast<TXQZBaseEdit *>(form.XQZMemo1())}) {
            EXPECT_TRUE(e->Spelling()->PopupMenu().Contains(mfAddToDictionary));
            EXPECT_TRUE(e->Spelling()->PopupMenu().Contains(mfIgnoreAll));
        }
        form.FullSpellButtonClick();
        form.UpdateScanPanel();
        ASSERT_EQ(form.WordLabel()->text(), "Smiht");
        EXPECT_TRUE(form.AddWordButton()->isEnabled());
        EXPECT_TRUE(form.IgnoreAllButton()->isEnabled());
        form.AddWordButtonClick();
        EXPECT_TRUE(form.SpellChecker()->Spell(QStringLiteral("Smiht")));
        // The walk goes on with the next error.
        QTest::qWaitFor([&] { form.UpdateScanPanel(); return form.WordLabel()->text() != "Smiht"; }, 5000);
        ASSERT_EQ(form.WordLabel()->text(), "Fariy");
        // The panel has been told of the new error (the scan's notifier).
        QTest::qWait(100);
        form.IgnoreAllButtonClick();
        EXPECT_TRUE(form.SpellChecker()->Spell(QStringLiteral("Fariy")));
        form.close();
    }
    QFile personal(Dir.path() + "/personal.dic");
    ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(personal.readAll());
    EXPECT_TRUE(words.contains(QStringLiteral("Smiht")));
    EXPECT_FALSE(words.contains(QStringLiteral("Fariy"))); // ignored for that run only

    TMainForm again(config);
    ShowAndSettle(again);
    EXPECT_TRUE(again.SpellChecker()->Spell(QStringLiteral("Smiht")));
    EXPECT_FALSE(again.SpellChecker()->Spell(QStringLiteral("Fariy")));
    again.close();
}

TEST_F(MainFormTest, AScanWalkedToItsEndSaysSoOnce)
{
    ScriptedUserDialogs dialogs;
    TMainForm form(ConfigWith(TestPaths::Package("en_US.oxt"), true));
    ShowAndSettle(form);
    form.FullSpellButtonClick();
    int steps = 0;
    while (form.SpellScanDialog()->Active() && steps < 100) {
        form.SkipButtonClick();
        ++steps;
    }
    // Two errors in the edits and fifteen in the memo's song.
    EXPECT_EQ(steps, 17);
    QTest::qWaitFor([&] { return !dialogs.Texts(Kind::Information).isEmpty(); }, 5000);
    EXPECT_EQ(dialogs.Texts(Kind::Information), QStringList{TMainForm::FINISHED_MESSAGE});
    EXPECT_FALSE(form.ScanPanel()->isVisible());
}

// --- State snapshot ----------------------------------------------------------------------

TEST_F(MainFormTest, StateSnapshotDescribesVisibleNamedWidgetsWithFixedKeys)
{
    ScriptedUserDialogs dialogs;
    dialogs.AskAnswers = {dbNo};
    TMainForm form(Dir.path() + "/config.ini");
    ShowAndSettle(form);
    QMessageBox box(QMessageBox::Information, "t", "Hello there");
    box.setObjectName("InformationDialog");
    box.show();
    QApplication::processEvents();

    QMap<QString, QJsonObject> byName;
    for (const QJsonValue &v : TXQZDemoState::Snapshot()) {
        const QJsonObject o = v.toObject();
        EXPECT_EQ(o.keys(), (QStringList{"checked", "class", "current", "enabled", "focus", "name", "rect", "rows",
                                         "text", "undo"}));
        byName.insert(o["name"].toString(), o);
    }
    EXPECT_FALSE(byName.contains("ScanPanel")); // hidden
    EXPECT_EQ(byName["XQZEdit2"]["text"].toString(), "A Fariy Song");
    EXPECT_EQ(byName["XQZEdit2"]["class"].toString(), "TXQZEdit");
    EXPECT_EQ(byName["LiveSpellCheckBox"]["checked"], QJsonValue(true));
    EXPECT_EQ(byName["LiveSpellCheckBox"]["text"].toString(), "Live spell enabled");
    EXPECT_TRUE(byName["Label1"]["checked"].isNull());
    EXPECT_TRUE(byName["Label1"]["rows"].isNull());
    EXPECT_TRUE(byName["Label1"]["undo"].isNull());
    EXPECT_EQ(byName["XQZEdit2"]["undo"], QJsonValue(false));
    EXPECT_EQ(byName["MessageBox"]["text"].toString(), "Hello there");
    const QJsonArray rect = byName["FullSpellButton"]["rect"].toArray();
    ASSERT_EQ(rect.size(), 4);
    EXPECT_EQ(rect[2].toInt(), 128);
    EXPECT_EQ(rect[3].toInt(), 25);
    box.hide();
}

// A list reports its rows and its current row. (A test of its own: with a
// second main form alive beside the first, LeakSanitizer's tracer crashed
// at exit in the sanitizer build.)
TEST_F(MainFormTest, StateSnapshotReportsTheRowsAndCurrentRowOfAList)
{
    ScriptedUserDialogs dialogs;
    TMainForm scanned(ConfigWith(TestPaths::Package("en_US.oxt"), true));
    ShowAndSettle(scanned);
    scanned.FullSpellButtonClick();
    scanned.UpdateScanPanel();
    for (const QJsonValue &v : TXQZDemoState::Snapshot()) {
        const QJsonObject o = v.toObject();
        if (o["name"] == "SuggestionList" && o["rows"].isArray()) {
            EXPECT_EQ(o["current"].toInt(), 0);
            EXPECT_EQ(o["rows"].toArray()[0].toObject()["text"].toArray().size(), 1);
            EXPECT_TRUE(o["rows"].toArray()[0].toObject()["checked"].isNull());
        }
    }
}

} // namespace
