#include "QuickFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>

#include "spell/XQZSpellChecker.h"

// A configuration saved by one checker switches the same dictionaries on in
// another; a broken package or configuration is reported with its name.
TEST_F(QuickFixture, TheCheckerLoadsConfigurationsAndReportsBrokenFiles)
{
    const QString config = FTemp.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(FChecker->saveConfig(config)) << qPrintable(FChecker->ErrorString());

    TXQZQuickSpellChecker loaded;
    loaded.SetPersonalFile(FTemp.filePath(QStringLiteral("other.dic")));
    EXPECT_FALSE(loaded.Active());
    QSignalSpy changed(&loaded, &TXQZQuickSpellChecker::dictionariesChanged);
    loaded.SetConfigFile(QUrl::fromLocalFile(config).toString()); // QML hands file: URLs
    EXPECT_TRUE(loaded.ErrorString().isEmpty()) << qPrintable(loaded.ErrorString());
    EXPECT_TRUE(loaded.Active());
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(loaded.spell(QStringLiteral("world")));
    EXPECT_FALSE(loaded.spell(QStringLiteral("wrold")));
    EXPECT_TRUE(loaded.suggest(QStringLiteral("wrold")).contains(QStringLiteral("world")));

    struct TCase
    {
        QString File;
        QByteArray Content; // empty: the file does not exist
    };
    for (const TCase &c : {TCase{FTemp.filePath(QStringLiteral("missing.oxt")), {}},
                           TCase{FTemp.filePath(QStringLiteral("broken.oxt")), "not a zip archive"}}) {
        SCOPED_TRACE(qPrintable(c.File));
        if (!c.Content.isEmpty()) {
            QFile f(c.File);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Content);
        }
        TXQZQuickSpellChecker checker;
        QSignalSpy errors(&checker, &TXQZQuickSpellChecker::error);
        EXPECT_FALSE(checker.openPackage(c.File));
        EXPECT_TRUE(checker.ErrorString().contains(QFileInfo(c.File).fileName())) << qPrintable(checker.ErrorString());
        EXPECT_EQ(errors.count(), 1);
        // Nothing of the package is left behind.
        EXPECT_TRUE(checker.Dictionaries().isEmpty());
        EXPECT_EQ(checker.Checker()->Files()->Count(), 0);
        EXPECT_FALSE(checker.Active());
    }
}
