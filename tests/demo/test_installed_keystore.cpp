// The installed demo finds its dictionaries through the key store file its
// package puts in the system-wide configuration folder: the installation
// key's RootPath names the folder that holds dictionaries/.

#include "demo/XQZSpellDemoUtils.h"
#include "framework/XQZKeyStore.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(InstalledKeyStore, NamesTheInstalledDictionariesFolder)
{
    const TXQZSettingsKeyStore store(QStringLiteral(XQZ_INSTALLED_KEYSTORE));
    const QVariant root = store.ReadValue(TXQZSpellDemoUtils::INSTALL_KEY, TXQZSpellDemoUtils::INSTALL_VALUE);
    ASSERT_EQ(root.typeId(), QMetaType::QString);
    EXPECT_EQ(QDir(root.toString()).filePath(QStringLiteral("dictionaries")), QStringLiteral(XQZ_INSTALLED_DICTDIR));
}
