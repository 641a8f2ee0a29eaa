/*
 * Checks the QSettings-backed key store, whose key paths are split by backslashes. Value names
 * must survive reopening unchanged and in first-written order, match in any letter case, and fall
 * behind the ordered names when added through plain QSettings. Also covered are the ini view of a
 * key, the errors for unreadable or unwritable files and the current user's file location.
 */
#include "framework/XQZExceptions.h"
#include "framework/XQZKeyStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder; store.ini in it does not exist until a store writes it.
class KeyStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir FDir;
    QString FileName() const { return FDir.filePath(QStringLiteral("store.ini")); }
};

TEST_F(KeyStoreTest, ValuesKeepNamesOrderAndTypes)
{
    // Names with a backslash, percent, equals sign, semicolon, comma, non-ASCII letters, a leading
    // % or @, an empty name and a pair of quotes must all come back as written.
    const QStringList names{QStringLiteral("\"/home/u/z.oxt\""), QStringLiteral("\"a\\b%25c\""),
                            QStringLiteral("\"x=y;z, w\""),     QStringLiteral("\"\u00fcml\u00e4ut\""),
                            QStringLiteral("%order"),            QString(),
                            QStringLiteral("@at"),               QStringLiteral("\"\"\"\"")};
    {
        TXQZSettingsKeyStore store(FileName());
        for (int i = 0; i < names.size(); ++i)
            store.WriteValue(QStringLiteral("Software\\XQZ\\Test\\Files"), names[i], QString::number(i));
        // The first store ends after Flush, so the second one reads what is in the file.
        store.Flush();
    }
    TXQZSettingsKeyStore store(FileName());
    // Forward slashes with a leading and a trailing slash name the same key as the backslash form.
    EXPECT_EQ(store.ValueNames(QStringLiteral("/Software/XQZ/Test/Files/")), names)
        << "names come back exactly, in the order they were first written";
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(store.ReadValue(QStringLiteral("Software\\XQZ\\Test\\Files"), names[i]).toString(),
                  QString::number(i));
    // SubKeys lists only the direct child, while KeyExists also holds for an ancestor with no
    // values of its own.
    EXPECT_EQ(store.SubKeys(QStringLiteral("Software\\XQZ\\Test")), QStringList{QStringLiteral("Files")});
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\XQZ")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Other")));
    EXPECT_FALSE(store.ReadValue(QStringLiteral("Software\\XQZ\\Test\\Files"), QStringLiteral("nope")).isValid());
}

TEST_F(KeyStoreTest, NamesMatchInAnyLetterCase)
{
    TXQZSettingsKeyStore store(FileName());
    const QString key = QStringLiteral("K");
    store.WriteValue(key, QStringLiteral("First"), QStringLiteral("1"));
    store.WriteValue(key, QStringLiteral("Second"), QStringLiteral("2"));
    // FIRST overwrites First in its place, and the name keeps its first spelling.
    store.WriteValue(key, QStringLiteral("FIRST"), QStringLiteral("3"));
    EXPECT_EQ(store.ValueNames(key), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(store.ReadValue(key, QStringLiteral("first")).toString(), QStringLiteral("3"));
    // Deleting under a third spelling still removes the value.
    store.DeleteValue(key, QStringLiteral("fIRST"));
    EXPECT_EQ(store.ValueNames(key), QStringList{QStringLiteral("Second")});
    store.DeleteKey(key);
    EXPECT_TRUE(store.ValueNames(key).isEmpty());
}

TEST_F(KeyStoreTest, ValuesAddedByHandComeAfterTheOrderedOnes)
{
    {
        TXQZSettingsKeyStore store(FileName());
        store.WriteValue(QStringLiteral("K"), QStringLiteral("z"), QStringLiteral("1"));
        store.Flush();
    }
    {
        // QSettings writes the file when raw is destroyed at the closing brace, before the store
        // opens it again.
        QSettings raw(FileName(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("K/b"), QStringLiteral("2"));
        raw.setValue(QStringLiteral("K/a"), 3);
    }
    TXQZSettingsKeyStore store(FileName());
    // The hand-added b and a come after z in the order a, b, not in the order they were written; a
    // is stored as a number.
    EXPECT_EQ(store.ValueNames(QStringLiteral("K")),
              (QStringList{QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(KeyStoreTest, IniViewOfAKey)
{
    TXQZSettingsKeyStore store(FileName());
    // Ini sections map to subkeys of Software\XQZ\Cfg and entries to their values, so n, written
    // straight into the store, reads as an entry of Dictionaries.
    TXQZKeyIniFile ini(store, QStringLiteral("Software\\XQZ\\Cfg"));
    ini.WriteBool(QStringLiteral("Files"), QStringLiteral("\"/b.oxt\""), true);
    ini.WriteBool(QStringLiteral("Files"), QStringLiteral("\"/a.oxt\""), false);
    ini.WriteString(QStringLiteral("Dictionaries"), QStringLiteral("\"x::y\""), QStringLiteral("junk"));
    store.WriteValue(QStringLiteral("Software\\XQZ\\Cfg\\Dictionaries"), QStringLiteral("\"n\""), 7);
    ini.UpdateFile();

    // Sections come back as Dictionaries, then Files, while entries keep their written order, b
    // before a.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Dictionaries"), QStringLiteral("Files")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Files")),
              (QStringList{QStringLiteral("\"/b.oxt\""), QStringLiteral("\"/a.oxt\"")}));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Files"), QStringLiteral("\"/B.OXT\""), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Files"), QStringLiteral("\"/a.oxt\""), true));
    // The text junk reads as false.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Dictionaries"), QStringLiteral("\"x::y\""), false));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Dictionaries"), QStringLiteral("\"n\""), 0), 7)
        << "a value stored as a number is that number";
    ini.EraseSection(QStringLiteral("Files"));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("Files")).isEmpty());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Files")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Dictionaries")));
}

TEST_F(KeyStoreTest, UnreadableStoresAreRefused)
{
    // A folder stands where the file should be.
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("store.ini")));
    // With a folder at the store's path, the constructor must raise, and the message must name the
    // file.
    try {
        TXQZSettingsKeyStore store(FileName());
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(FileName())) << e.Message().toStdString();
    }
}

TEST_F(KeyStoreTest, FlushIntoAnUnwritablePlaceRaises)
{
    TXQZSettingsKeyStore store(FDir.filePath(QStringLiteral("no/such/folder/store.ini")));
    store.WriteValue(QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("1"));
    // The folder is made by QSettings, so block it with a file.
    QFile blocker(FDir.filePath(QStringLiteral("no")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The file named no stands where QSettings would make the folder, so the buffered write cannot
    // be flushed.
    EXPECT_THROW(store.Flush(), Exception);
}

TEST_F(KeyStoreTest, CurrentUserStoreLivesInTheConfigurationFolder)
{
    // The old value is put back at the end, and isNull tells an unset variable from an empty one.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", FDir.path().toUtf8());
    const QString expected = FDir.filePath(QStringLiteral("XQZ/KeyStore.ini"));
    // The current user's store is XQZ/KeyStore.ini inside XDG_CONFIG_HOME.
    EXPECT_EQ(TXQZSettingsKeyStore::CurrentUserFileName(), expected);
    {
        auto store = TXQZSettingsKeyStore::CurrentUser();
        store->WriteValue(QStringLiteral("Software\\XQZ"), QStringLiteral("v"), QStringLiteral("1"));
        store->Flush();
    }
    EXPECT_TRUE(QFileInfo::exists(expected));
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
