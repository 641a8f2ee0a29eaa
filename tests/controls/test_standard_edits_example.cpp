// The standard-edits example end to end: the real checker with the en_US
// package marks every misspelled word of its two edits with a red wave, and
// nothing else. The picture is read by pixels: the words are found as runs
// of text pixels on each displayed line the example reports.

#include "PixelRuns.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QString Program()
{
    return TestPaths::BinDir() + QStringLiteral("/standard-edits");
}

struct Word
{
    QString Text;
    bool Misspelled = false;
};

struct Line
{
    QString Edit;
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Height = 0;
    QList<Word> Words;
};

QList<Line> ReadLines(const QString &AFileName)
{
    QList<Line> lines;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 6 || parts[0] != QLatin1String("line"))
            continue;
        Line line{parts[1], parts[2].toInt(), parts[3].toInt(), parts[4].toInt(), parts[5].toInt(), {}};
        for (int i = 6; i < parts.size(); ++i) {
            const int colon = int(parts[i].lastIndexOf(QLatin1Char(':')));
            line.Words.append({parts[i].left(colon), parts[i].mid(colon + 1) == QLatin1String("1")});
        }
        lines.append(line);
    }
    return lines;
}

struct ExampleRun
{
    int Code = -1;
    QString Out;
    QString Err;
};

ExampleRun RunExample(const QStringList &AArguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(Program(), AArguments);
    ExampleRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("timed out");
        return run;
    }
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(StandardEditsExample, ScreenshotMarksEveryMisspelledWordAndNothingElse)
{
    ASSERT_TRUE(QFileInfo::exists(Program())) << Program().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("window.png"));
    const QString words = dir.filePath(QStringLiteral("words.txt"));
    const ExampleRun run = RunExample({QStringLiteral("--screenshot"), png, QStringLiteral("--words"), words});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();

    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const QList<Line> lines = ReadLines(words);
    ASSERT_EQ(lines.size(), 5); // one line in the line edit, four in the memo

    // The words the example shows, and which of them are wrong, are known
    // here: the program's own verdicts are only taken once they agree.
    QStringList shown;
    QStringList wrong;
    for (const Line &line : lines)
        for (const Word &word : line.Words) {
            shown.append(word.Text);
            if (word.Misspelled)
                wrong.append(word.Text);
        }
    EXPECT_EQ(shown.join(QLatin1Char(' ')),
              QStringLiteral("Ths line has a smple mistake The quick brown fox jumpd over the lazy dog Live "
                             "speling marks every wrong word at once This third line is spelled correctly "
                             "Anothr line with two erors in it"));
    EXPECT_EQ(wrong, (QStringList{"Ths", "smple", "jumpd", "speling", "Anothr", "erors"}));

    struct Marked { int X1, X2, Y1, Y2; };
    QList<Marked> marked;
    int misspelled = 0;
    for (const Line &line : lines) {
        SCOPED_TRACE((line.Edit + QLatin1Char(' ') + QString::number(line.Top)).toStdString());
        const QList<QPair<int, int>> runs =
            InkRuns(image, line.Left + 3, line.Right - 3, line.Top, line.Top + line.Height);
        ASSERT_EQ(runs.size(), line.Words.size());
        // The wave's three rows start at the line's last row.
        const int waveTop = line.Top + line.Height - 2;
        const int waveBottom = line.Top + line.Height + 3;
        for (int i = 0; i < runs.size(); ++i) {
            const Word &word = line.Words[i];
            SCOPED_TRACE(word.Text.toStdString());
            const int x1 = runs[i].first - 2;
            const int x2 = runs[i].second + 2;
            int redColumns = 0;
            for (int x = x1; x <= x2; ++x) {
                bool red = false;
                for (int y = waveTop; y < waveBottom && !red; ++y)
                    red = IsRed(image.pixel(x, y));
                redColumns += red ? 1 : 0;
            }
            if (word.Misspelled) {
                ++misspelled;
                marked.append({x1, x2, waveTop, waveBottom});
                // Under most of the word (a word that ends the text is
                // marked up to its last character).
                EXPECT_GE(redColumns, (x2 - x1) / 2);
            } else {
                EXPECT_EQ(redColumns, 0);
            }
        }
    }
    EXPECT_EQ(misspelled, 6);

    // Not a red pixel anywhere else in the window.
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!IsRed(image.pixel(x, y)))
                continue;
            bool inside = false;
            for (const Marked &m : marked)
                inside = inside || (x >= m.X1 && x <= m.X2 && y >= m.Y1 && y < m.Y2);
            stray += inside ? 0 : 1;
        }
    EXPECT_EQ(stray, 0);
}

TEST(StandardEditsExample, MissingPackageIsReportedByName)
{
    ASSERT_TRUE(QFileInfo::exists(Program())) << Program().toStdString();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no_such.oxt"));
    const ExampleRun run = RunExample({QStringLiteral("--dictionary"), missing, QStringLiteral("--screenshot"),
                                dir.filePath(QStringLiteral("x.png"))});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.contains(missing)) << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.png"))));
}
