// The edit-examples program end to end with the real checker and the en_US
// package: its picture shows the two misspelled words of the spelled edit
// marked with red waves and no wave anywhere else, in particular not under
// the password.

#include "PixelRuns.h"
#include "support/TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(EditExamples, ScreenshotMarksOnlyTheSpelledEdit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(TestPaths::BinDir() + QStringLiteral("/edit-examples"), {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // Red columns per band of rows: the first edit's row, and below it.
    QList<int> spellColumns;
    int elsewhere = 0;
    const int firstRowBottom = 40;
    for (int x = 0; x < image.width(); ++x) {
        bool inFirst = false;
        for (int y = 0; y < image.height(); ++y) {
            if (!IsRed(image.pixel(x, y)))
                continue;
            if (y < firstRowBottom)
                inFirst = true;
            else
                ++elsewhere;
        }
        if (inFirst)
            spellColumns << x;
    }
    EXPECT_EQ(elsewhere, 0);
    // Two words: two runs of marked columns.
    int runs = 0;
    for (int i = 0; i < spellColumns.size(); ++i)
        if (i == 0 || spellColumns[i] > spellColumns[i - 1] + 3)
            ++runs;
    EXPECT_EQ(runs, 2);
}

} // namespace
