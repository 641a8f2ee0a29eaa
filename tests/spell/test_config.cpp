// Saving and loading the spell checker's configuration: the exact INI text
// in streams and files, the user's key store, and the failure cases.

#include "framework/XQZIniStore.h"
#include "framework/XQZKeyStore.h"
#include "spell/XQZSpellChecker.h"
#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// UTF-8 byte-order mark that starts every saved configuration, even one with no sections at all
// (see the first check in SavedTextIsExact).
const QByteArray BOM("\xEF\xBB\xBF");

// Lists each active dictionary as "FileId::Name", in Dictionaries() order, which is the key form
// of the [Dictionaries] section, so loaded and saved state can be compared as plain string lists;
// a package with an empty identifier gives "::Name".
QStringList ActiveIds(const TXQZSpellChecker &C)
{
    QStringList r;
    for (TXQZDictionary *d : C.Dictionaries())
        if (d->Active())
            r.append(d->Source()->FileId() + QStringLiteral("::") + d->Name());
    return r;
}

// One Files() entry as a path and its open flag; operator== lets whole QList snapshots be compared
// in EXPECT_EQ.
struct TFileState
{
    QString Name;
    bool Active;
    bool operator==(const TFileState &O) const { return Name == O.Name && Active == O.Active; }
};

// Snapshot of the file list in index order, so a test can check order, paths and open flags in one
// comparison.
QList<TFileState> FileStates(const TXQZSpellChecker &C)
{
    QList<TFileState> r;
    for (int i = 0; i < C.Files()->Count(); ++i)
        r.append({C.Files()->Items(i)->FileName(), C.Files()->Items(i)->Active()});
    return r;
}

// Writes the configuration into a fresh in-memory buffer and returns its bytes; AFiles chooses
// whether the [Files] section is written as well as [Dictionaries].
QByteArray Saved(TXQZSpellChecker &C, bool AFiles)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    C.SaveConfig(buffer, AFiles);
    return buffer.data();
}

// On open failure this returns a marker text, so a missing file shows up readably in the assertion
// output.
QByteArray ReadAll(const QString &AFileName)
{
    QFile f(AFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class ConfigTest : public ::testing::Test
{
protected:
    // XDG_CONFIG_HOME is redirected before any key store is touched; the old value is kept so
    // TearDown can restore it.
    void SetUp() override
    {
        // The key store lives in the user's configuration folder: point it at
        // a folder of the test.
        FOldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", FConfigHome.path().toUtf8());
        // The name holds a space, a double quote and an equals sign, so saving must quote the key
        // and double the quote; Expected() shows the doubling.
        FTiny = OxtFixtures::Write(OxtFixtures::TinyPackage(), FDir.path(), QStringLiteral("tiny \"q\" =1.oxt"));
        FHyph = OxtFixtures::Write(OxtFixtures::HyphenationPackage(), FDir.path(), QStringLiteral("hyph.oxt"));
    }
    void TearDown() override
    {
        // qgetenv gives a null array when the variable was unset, so null means unset it again,
        // while an empty but set value is put back as it was.
        if (FOldConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", FOldConfigHome);
    }

    // With AOpen false the package stays listed but closed, so its dictionaries are not available
    // to switch on.
    static TXQZDictFile *AddFile(TXQZSpellChecker &C, const QString &APath, bool AOpen = true)
    {
        TXQZDictFile *f = C.Files()->Add();
        f->SetFileName(APath);
        f->SetActive(AOpen);
        return f;
    }
    // Matches by Name alone and switches on every dictionary of that name; a name with no match is
    // skipped without error.
    static void SwitchOn(TXQZSpellChecker &C, const QString &AName)
    {
        for (TXQZDictionary *d : C.Dictionaries())
            if (d->Name() == AName)
                d->SetActive(true);
    }

    // Tiny (open, TinyUtf8 on), en_US (open, both on), hyph (closed).
    void Populate(TXQZSpellChecker &C)
    {
        AddFile(C, FTiny);
        AddFile(C, TestPaths::Package(QStringLiteral("en_US.oxt")));
        AddFile(C, FHyph, false);
        // The hyphenation package stays closed, so only the Tiny and en_US dictionaries can be
        // switched on here.
        SwitchOn(C, QStringLiteral("TinyUtf8"));
        SwitchOn(C, QStringLiteral("HunSpellDic_en_US"));
        SwitchOn(C, QStringLiteral("HyphDic_en_US"));
    }

    // CRLF line ends with a blank line after each section; [Files] keeps list order and writes 1
    // for open and 0 for closed, and in [Dictionaries] the en_US entries come before Tiny's
    // although Tiny was added first.
    QByteArray Expected() const
    {
        return BOM + "[Files]\r\n"
               + "\"" + QString(FTiny).replace(QStringLiteral("\""), QStringLiteral("\"\"")).toUtf8() + "\"=1\r\n"
               + "\"" + TestPaths::Package(QStringLiteral("en_US.oxt")).toUtf8() + "\"=1\r\n"
               + "\"" + FHyph.toUtf8() + "\"=0\r\n"
               + "\r\n[Dictionaries]\r\n"
                 "\"org.debian.dictionaries.en_US::HunSpellDic_en_US\"=1\r\n"
                 "\"org.debian.dictionaries.en_US::HyphDic_en_US\"=1\r\n"
                 "\"org.example.tiny::TinyUtf8\"=1\r\n"
                 "\r\n";
    }

    // Holds the fixture packages and every configuration file the tests write.
    QTemporaryDir FDir;
    QTemporaryDir FConfigHome;
    // The previous XDG_CONFIG_HOME value; null when it was not set.
    QByteArray FOldConfigHome;
    QString FTiny;
    QString FHyph;
};

TEST_F(ConfigTest, SavedTextIsExact)
{
    TXQZSpellChecker c;
    EXPECT_EQ(Saved(c, true), BOM) << "nothing at all: the byte-order mark alone";
    Populate(c);
    EXPECT_EQ(Saved(c, true), Expected());
    EXPECT_EQ(Saved(c, false), BOM + "[Dictionaries]\r\n"
                                      "\"org.debian.dictionaries.en_US::HunSpellDic_en_US\"=1\r\n"
                                      "\"org.debian.dictionaries.en_US::HyphDic_en_US\"=1\r\n"
                                      "\"org.example.tiny::TinyUtf8\"=1\r\n\r\n");
    // With every dictionary off and AFiles false there is nothing to write, so the check on the
    // next line expects the mark alone.
    for (TXQZDictionary *d : c.Dictionaries())
        d->SetActive(false);
    EXPECT_EQ(Saved(c, false), BOM) << "no dictionary on and no files: no section at all";

    // Written from the stream's current position.
    QBuffer buffer;
    // SaveConfig neither rewinds nor truncates the stream, so the output follows the four bytes
    // already written.
    buffer.open(QIODevice::WriteOnly);
    buffer.write("head");
    c.SaveConfig(buffer, false);
    EXPECT_EQ(buffer.data(), QByteArray("head") + BOM);
}

TEST_F(ConfigTest, RoundTripsThroughStreamFileAndKeyStore)
{
    TXQZSpellChecker source;
    Populate(source);
    const QByteArray text = Saved(source, true);
    ASSERT_EQ(text, Expected());

    {
        SCOPED_TRACE("stream");
        QBuffer buffer;
        buffer.setData(QByteArray("skipped") + text);
        buffer.open(QIODevice::ReadOnly);
        // "skipped" is seven bytes, so loading starts exactly at the saved text, showing that
        // LoadConfig reads from the stream's current position.
        buffer.seek(7);
        TXQZSpellChecker c;
        c.LoadConfig(buffer, true);
        EXPECT_EQ(FileStates(c), FileStates(source));
        EXPECT_EQ(ActiveIds(c), ActiveIds(source));
        EXPECT_EQ(Saved(c, true), text);
    }
    {
        SCOPED_TRACE("file");
        const QString file = FDir.filePath(QStringLiteral("config.ini"));
        // Saving to a path must give the same bytes as saving to a stream.
        source.SaveConfig(file, true);
        EXPECT_EQ(ReadAll(file), text);
        TXQZSpellChecker c;
        c.LoadConfig(file, true);
        EXPECT_EQ(Saved(c, true), text);
    }
    {
        SCOPED_TRACE("key store");
        const QString key = QStringLiteral("Software\\XQZ\\ConfigTest");
        // The key store file is created as XQZ/KeyStore.ini under the redirected config home, as
        // the check on the next line confirms.
        source.SaveConfigReg(key, true);
        EXPECT_TRUE(QFileInfo::exists(FConfigHome.filePath(QStringLiteral("XQZ/KeyStore.ini"))));
        TXQZSpellChecker c;
        c.LoadConfigReg(key, true);
        EXPECT_EQ(Saved(c, true), text);
        // The values are the strings "0" and "1".
        TXQZSettingsKeyStore store(TXQZSettingsKeyStore::CurrentUserFileName());
        // Each section becomes a subkey under the given key, and the quoted path is the value
        // name; the closed hyph file reads back as the string "0", not a number.
        EXPECT_EQ(store.ReadValue(key + QStringLiteral("\\Files"), XQZQuoteIniKey(FHyph)), QVariant(QStringLiteral("0")));
    }
}

TEST_F(ConfigTest, KeyStoreSaveForgetsWhatIsGone)
{
    const QString key = QStringLiteral("Software\\XQZ\\Stale");
    TXQZSpellChecker c;
    Populate(c);
    c.SaveConfigReg(key, true);
    // A dictionary switched off and a file removed since the last save.
    for (TXQZDictionary *d : c.Dictionaries())
        if (d->Name() == QLatin1String("TinyUtf8"))
            d->SetActive(false);
    // Index 2 is the closed hyph file; the second save must drop its entry and TinyUtf8's, or
    // loading from the key store would bring them back.
    c.Files()->Delete(2);
    c.SaveConfigReg(key, true);

    TXQZSpellChecker d;
    d.LoadConfigReg(key, true);
    EXPECT_EQ(FileStates(d), FileStates(c));
    EXPECT_EQ(ActiveIds(d), ActiveIds(c));
    EXPECT_FALSE(ActiveIds(d).contains(QStringLiteral("org.example.tiny::TinyUtf8")));
}

TEST_F(ConfigTest, LoadingWithoutFilesSwitchesOffWhatIsNotListed)
{
    TXQZSpellChecker c;
    Populate(c);
    QBuffer buffer;
    // Loading without files switches on listed keys with 1, switches off TinyUtf8 with 0, and
    // switches off the unlisted en_US dictionaries; HyphEnUs belongs to a package that is not
    // open.
    buffer.setData(BOM + "[Dictionaries]\r\n\"org.example.tiny::TinyLatin1\"=1\r\n\"org.example.tiny::TinyUtf8\"=0\r\n"
                         "\"org.example.hyph::HyphEnUs\"=1\r\n");
    buffer.open(QIODevice::ReadOnly);
    const auto files = FileStates(c);
    // AFiles false: the [Dictionaries] section alone is applied and the file list is not touched.
    c.LoadConfig(buffer, false);
    EXPECT_EQ(FileStates(c), files) << "the files stay as they were";
    EXPECT_EQ(ActiveIds(c), QStringList{QStringLiteral("org.example.tiny::TinyLatin1")})
        << "HyphEnUs belongs to a closed file and has no effect";
}

TEST_F(ConfigTest, ReadingIsLenient)
{
    // No byte-order mark, LF line ends, keys in other letter case and without
    // quotes, non-numeric values.
    QBuffer buffer;
    // Section names match in any letter case; the hyph path has no quotes and "=yes", and the
    // result below shows it listed closed. "2" counts as on, while "x" and the unknown name Other
    // change nothing.
    buffer.setData("[files]\n\"" + FTiny.toUtf8().replace("\"", "\"\"") + "\"=1\n" + FHyph.toUtf8() + "=yes\n"
                   "[DICTIONARIES]\n\"org.example.tiny::TinyUtf8\"=1\norg.example.tiny::TinyLatin1=2\n"
                   "\"org.example.tiny::Other\"=x\n");
    buffer.open(QIODevice::ReadOnly);
    TXQZSpellChecker c;
    c.LoadConfig(buffer, true);
    EXPECT_EQ(FileStates(c), (QList<TFileState>{{FTiny, true}, {FHyph, false}}));
    EXPECT_EQ(ActiveIds(c),
              (QStringList{QStringLiteral("org.example.tiny::TinyLatin1"), QStringLiteral("org.example.tiny::TinyUtf8")}));
}

TEST_F(ConfigTest, PackageWithoutIdentifier)
{
    OxtPackageBuilder p = OxtFixtures::TinyPackage();
    // An empty identifier gives the empty FileId, so the saved key starts with "::"; the round
    // trip shows that such a key still loads.
    p.Identifier.clear();
    const QString anonymous = OxtFixtures::Write(p, FDir.path(), QStringLiteral("anonymous.oxt"));
    TXQZSpellChecker c;
    AddFile(c, anonymous);
    SwitchOn(c, QStringLiteral("TinyLatin1"));
    const QByteArray text = Saved(c, true);
    EXPECT_TRUE(text.endsWith("[Dictionaries]\r\n\"::TinyLatin1\"=1\r\n\r\n")) << text.constData();
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    TXQZSpellChecker d;
    d.LoadConfig(buffer, true);
    EXPECT_EQ(ActiveIds(d), QStringList{QStringLiteral("::TinyLatin1")});
}

TEST_F(ConfigTest, LoadFailures)
{
    {
        SCOPED_TRACE("missing configuration file: nothing changes");
        TXQZSpellChecker c;
        Populate(c);
        const QByteArray before = Saved(c, true);
        // A missing file throws before anything is applied, so the text saved afterwards matches
        // the one before.
        EXPECT_ANY_THROW(c.LoadConfig(FDir.filePath(QStringLiteral("none.ini")), true));
        EXPECT_EQ(Saved(c, true), before);
    }
    {
        SCOPED_TRACE("unreadable key store: nothing changes");
        const QString store = FConfigHome.filePath(QStringLiteral("XQZ/KeyStore.ini"));
        // A folder at the key store path makes both reading and writing it fail; it is removed at
        // the end so later tests see no leftover.
        ASSERT_TRUE(QDir().mkpath(store)); // a folder in its place
        TXQZSpellChecker c;
        Populate(c);
        const QByteArray before = Saved(c, true);
        EXPECT_ANY_THROW(c.LoadConfigReg(QStringLiteral("Software\\XQZ"), true));
        EXPECT_ANY_THROW(c.SaveConfigReg(QStringLiteral("Software\\XQZ"), true));
        EXPECT_EQ(Saved(c, true), before);
        ASSERT_TRUE(QDir(store).removeRecursively());
    }
    {
        SCOPED_TRACE("a listed package that fails to open");
        const QString missing = FDir.filePath(QStringLiteral("missing.oxt"));
        QBuffer buffer;
        buffer.setData(BOM + "[Files]\r\n" + XQZQuoteIniKey(FTiny).toUtf8() + "=1\r\n" + XQZQuoteIniKey(missing).toUtf8()
                       + "=1\r\n" + XQZQuoteIniKey(FHyph).toUtf8() + "=1\r\n\r\n[Dictionaries]\r\n"
                       + "\"org.example.tiny::TinyUtf8\"=1\r\n\r\n");
        buffer.open(QIODevice::ReadOnly);
        TXQZSpellChecker c;
        Populate(c);
        // Loading with files replaces Populate's list: entries are handled in order, the failing
        // one is kept but closed, hyph after it is never added, and no dictionary is left on.
        EXPECT_ANY_THROW(c.LoadConfig(buffer, true));
        EXPECT_EQ(FileStates(c), (QList<TFileState>{{FTiny, true}, {missing, false}}))
            << "items before stay, the failing one stays listed and closed, later ones are not added";
        EXPECT_TRUE(ActiveIds(c).isEmpty()) << "the Dictionaries section is not applied";
    }
    {
        SCOPED_TRACE("a dictionary that fails to load stops the activation");
        const QString broken = OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, FDir.path(),
                                                        QStringLiteral("nodata.oxt"));
        QBuffer buffer;
        buffer.setData(BOM + "[Files]\r\n" + XQZQuoteIniKey(broken).toUtf8() + "=1\r\n" + XQZQuoteIniKey(FHyph).toUtf8()
                       + "=1\r\n\r\n[Dictionaries]\r\n\"org.example.hyph::HyphEnUs\"=1\r\n"
                         "\"org.example.tiny::TinyUtf8\"=1\r\n\"org.example.tiny::TinyLatin1\"=1\r\n\r\n");
        buffer.open(QIODevice::ReadOnly);
        TXQZSpellChecker c;
        // Activation goes through the keys in the order given by the comment below and stops at
        // the first failure, leaving the ones before it on.
        EXPECT_ANY_THROW(c.LoadConfig(buffer, true));
        // List order: HyphEnUs, TinyLatin1, TinyUtf8; the last one fails.
        EXPECT_EQ(ActiveIds(c),
                  (QStringList{QStringLiteral("org.example.hyph::HyphEnUs"), QStringLiteral("org.example.tiny::TinyLatin1")}));
    }
}

// A checker whose configuration writer fails half-way.
class FailingSaveChecker : public TXQZSpellChecker
{
protected:
    // Writes the whole content through the base class, then throws, so only the final step of
    // SaveConfig is missing.
    void DoSaveConfig(TXQZCustomIniFile &F, bool ASaveFiles) override
    {
        TXQZSpellChecker::DoSaveConfig(F, ASaveFiles);
        throw Exception(QStringLiteral("interrupted"));
    }
};

TEST_F(ConfigTest, FailedSavesLeaveTheOldFileAlone)
{
    const QString file = FDir.filePath(QStringLiteral("config.ini"));
    TXQZSpellChecker good;
    Populate(good);
    good.SaveConfig(file, true);
    const QByteArray old = ReadAll(file);
    ASSERT_EQ(old, Expected());

    FailingSaveChecker failing;
    // The old file still holds the earlier bytes afterwards, so SaveConfig must not overwrite the
    // target until writing has succeeded.
    EXPECT_THROW(failing.SaveConfig(file, true), Exception);
    EXPECT_EQ(ReadAll(file), old);

    // A folder where the file should be, and a folder that does not exist.
    const QString folder = FDir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saving onto a folder throws and leaves the folder in place; a path whose parent folders
    // don't exist throws too.
    EXPECT_THROW(good.SaveConfig(folder, true), Exception);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_THROW(good.SaveConfig(FDir.filePath(QStringLiteral("no/such/config.ini")), true), Exception);

    // Nothing but the configuration is left in the folder.
    QStringList entries = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden);
    entries.removeAll(QFileInfo(FTiny).fileName());
    entries.removeAll(QFileInfo(FHyph).fileName());
    EXPECT_EQ(entries, QStringList{QStringLiteral("config.ini")});
}

} // namespace
