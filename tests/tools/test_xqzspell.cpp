// The xqzspell program end to end: run as a separate process on the real
// en_US package, with its output, error line and exit status checked.

#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// These are the ids that list prints in its first column and that --dict accepts. Each one joins
// two parts with "::", as the "x::y" and "::" cases further down also show.
const QString SPELL_ID = QStringLiteral("org.debian.dictionaries.en_US::HunSpellDic_en_US");
const QString HYPH_ID = QStringLiteral("org.debian.dictionaries.en_US::HyphDic_en_US");

struct TRun
{
    // Stays -1 when the program did not exit normally, so a crash can never pass for status 0, 1
    // or 2.
    int Status = -1;
    QString Out;
    QString Err;
    // Empty parts are dropped, so a final newline leaves no empty last entry, and blank output
    // lines vanish as well.
    QStringList Lines() const { return Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

class XqzSpellTest : public ::testing::Test
{
protected:
    static QString Tool() { return TestPaths::BinDir() + QStringLiteral("/xqzspell"); }
    static QString EnUs() { return TestPaths::Package(QStringLiteral("en_US.oxt")); }

    // Runs the program without any display, feeding AInput on standard input;
    // AEnv adds NAME=value settings to its environment.
    TRun Run(const QStringList &AArgs, const QByteArray &AInput = QByteArray(), const QStringList &AEnv = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program must run with no display at all. QT_QPA_PLATFORM is removed too, because
        // main() of the test executable sets it to offscreen and the child would otherwise inherit
        // that value.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        for (const QString &setting : AEnv)
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.start(Tool(), AArgs);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in
        // functions that return void, and this one returns a TRun.
        EXPECT_TRUE(p.waitForStarted()) << Tool().toStdString();
        p.write(AInput);
        // Closing the channel gives the program end of file. Without it, a command that reads
        // standard input would wait until the timeout below.
        p.closeWriteChannel();
        // The two-minute limit leaves room for the large-text test, which checks over 400 KB of
        // text.
        EXPECT_TRUE(p.waitForFinished(120000));
        TRun r;
        r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.Out = QString::fromUtf8(p.readAllStandardOutput());
        r.Err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString WriteFile(const QString &AName, const QByteArray &ABytes)
    {
        const QString path = FDir.filePath(AName);
        // The file is closed when f goes out of scope, which flushes the bytes before the returned
        // path reaches a child process.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
        return path;
    }

    // The only line of standard error, which must name AWhat.
    static void ExpectError(const TRun &ARun, const QString &AWhat)
    {
        // Status 2 is the error status. The tests use 1 for misspellings found and 0 for a clean
        // run.
        EXPECT_EQ(ARun.Status, 2) << ARun.Err.toStdString();
        EXPECT_TRUE(ARun.Err.startsWith(QStringLiteral("xqzspell: "))) << ARun.Err.toStdString();
        // Exactly one newline, so the whole message is one line ending in '\n'.
        EXPECT_EQ(ARun.Err.count(QLatin1Char('\n')), 1) << ARun.Err.toStdString();
        EXPECT_TRUE(ARun.Err.contains(AWhat)) << ARun.Err.toStdString() << " should name "
                                              << AWhat.toStdString();
    }

    // Each test gets a fresh temporary folder, which is removed together with the fixture.
    QTemporaryDir FDir;
};

TEST_F(XqzSpellTest, ListShowsTheDictionariesOfThePackage)
{
    // Without --dict, every dictionary of the package is switched on. Each line has four
    // tab-separated fields: id, kind, on flag and display name.
    const TRun r = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("list")});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QStringList lines = r.Lines();
    ASSERT_EQ(lines.size(), 2) << r.Out.toStdString();
    const QStringList spell = lines[0].split(QLatin1Char('\t'));
    const QStringList hyph = lines[1].split(QLatin1Char('\t'));
    ASSERT_EQ(spell.size(), 4);
    ASSERT_EQ(hyph.size(), 4);
    EXPECT_EQ(spell.mid(0, 3), (QStringList{SPELL_ID, QStringLiteral("spell"), QStringLiteral("1")}));
    EXPECT_EQ(hyph.mid(0, 3), (QStringList{HYPH_ID, QStringLiteral("hyph"), QStringLiteral("1")}));
    EXPECT_TRUE(spell[3].contains(QStringLiteral("English"))) << spell[3].toStdString();
}

TEST_F(XqzSpellTest, DictSwitchesOnExactlyTheNamedOnes)
{
    const TRun r = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("--dict"), HYPH_ID, QStringLiteral("list")});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QStringList lines = r.Lines();
    ASSERT_EQ(lines.size(), 2);
    // Only HYPH_ID was named, so the spelling dictionary's on flag, the third field, reads 0.
    EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 2, 2), QStringLiteral("0"));
    EXPECT_EQ(lines[1].section(QLatin1Char('\t'), 2, 2), QStringLiteral("1"));

    // Hyphenation alone cannot check spelling.
    const TRun check = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("--dict"), HYPH_ID,
                            QStringLiteral("check")},
                           "text\n");
    ExpectError(check, QStringLiteral("no spelling dictionary"));
}

TEST_F(XqzSpellTest, CheckReportsLineColumnWordAndSuggestions)
{
    // A byte-order mark at the start is skipped; line 3 holds a character
    // outside the BMP (two UTF-16 code units) before the misspelled words.
    const QByteArray text = "\xEF\xBB\xBFThe quick brown fox.\n"
                            "\n"
                            "(\xF0\x9D\x92\x9C) wrrong it's recieve\r\n"
                            "brown-fox";
    const QString input = WriteFile(QStringLiteral("in.txt"), text);
    const TRun r = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("check"), input});
    ASSERT_EQ(r.Status, 1) << r.Err.toStdString();
    QStringList found;
    for (const QString &line : r.Lines()) {
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        // Each entry keeps "line:column word" and drops the suggestions field.
        found.append(f[0] + QLatin1Char(' ') + f[1]);
        if (f[1] == QLatin1String("recieve")) {
            // The third field lists suggestions separated by ", ".
            EXPECT_TRUE(f[2].split(QStringLiteral(", ")).contains(QStringLiteral("receive"))) << f[2].toStdString();
        }
    }
    EXPECT_TRUE(found.contains(QStringLiteral("3:6 wrrong"))) << found.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("3:18 recieve"))) << found.join(QLatin1Char('|')).toStdString();
    // "it's" is scanned as the words "it" and "s"; "it" is correct.
    EXPECT_FALSE(found.contains(QStringLiteral("3:13 it")));
    for (const QString &f : found) {
        EXPECT_FALSE(f.startsWith(QStringLiteral("1:"))) << f.toStdString();
        EXPECT_FALSE(f.startsWith(QStringLiteral("4:"))) << f.toStdString();
    }
}

TEST_F(XqzSpellTest, CheckExitStatusAndInputs)
{
    struct Case
    {
        const char *Name;
        QStringList Args;
        QByteArray Stdin;
        int Status;
        QString Output;
    };
    // This sentence must contain only correct words, or the "clean file" case fails.
    const QString clean = WriteFile(QStringLiteral("clean.txt"), "All words here are right.\n");
    const QList<Case> cases = {
        {"clean file", {QStringLiteral("check"), clean}, {}, 0, QString()},
        {"empty stdin", {QStringLiteral("check")}, {}, 0, QString()},
        {"stdin without a name", {QStringLiteral("check")}, "a tset\n", 1, QStringLiteral("1:3\ttset\t")},
        {"stdin as -", {QStringLiteral("check"), QStringLiteral("-")}, "x\n\nnott\n", 1, QStringLiteral("3:1\tnott\t")},
        {"no suggestions", {QStringLiteral("check"), QStringLiteral("--no-suggest")}, "Helo world", 1,
         QStringLiteral("1:1\tHelo\n")},
    };
    for (const Case &c : cases) {
        const TRun r = Run(QStringList{QStringLiteral("--oxt"), EnUs()} + c.Args, c.Stdin);
        EXPECT_EQ(r.Status, c.Status) << c.Name << ": " << r.Err.toStdString();
        // An empty expected Output means nothing at all may appear on standard output.
        if (c.Output.isEmpty()) {
            EXPECT_TRUE(r.Out.isEmpty()) << c.Name << ": " << r.Out.toStdString();
        } else {
            // Only the start is compared, so further findings or a suggestions field may follow.
            EXPECT_TRUE(r.Out.startsWith(c.Output)) << c.Name << ": " << r.Out.toStdString();
        }
    }
}

// Text is read in blocks of whole lines: lines and multi-byte characters
// that straddle the blocks, a line longer than a block, CR LF ends and a
// last line without its end are counted and decoded as in a small text.
TEST_F(XqzSpellTest, CheckReadsLargeTextInBlocks)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "the\xC2\xA0\xE2\x80\x9Cright\xE2\x80\x9D words \xE2\x80\x94 here\r\n"; // 2- and 3-byte characters
    QByteArray longLine;
    // The 26-byte phrase is repeated until the line reaches 200000 bytes. That takes 7693 copies,
    // or 200018 bytes, so "wrng" sits at column 200019. The line is ASCII, so bytes and UTF-16
    // units count the same.
    while (longLine.size() < 200000)
        longLine += "fine words in a long line ";
    text += longLine + "wrng\n";
    text += "last lline";
    const int longLineNo = 3001;
    const QString wrngColumn = QString::number(longLine.size() + 1);
    const std::string expected = QStringLiteral("%1:%2\twrng|%3:6\tlline")
                                     .arg(longLineNo).arg(wrngColumn).arg(longLineNo + 1).toStdString();

    const QString input = WriteFile(QStringLiteral("large.txt"), text);
    const QStringList args{QStringLiteral("--oxt"), EnUs(), QStringLiteral("--no-suggest"), QStringLiteral("check")};
    const TRun fromFile = Run(args + QStringList{input});
    EXPECT_EQ(fromFile.Status, 1) << fromFile.Err.toStdString();
    EXPECT_EQ(fromFile.Lines().join(QLatin1Char('|')).toStdString(), expected);
    // Standard input must give the same findings as the file.
    const TRun fromStdin = Run(args, text);
    EXPECT_EQ(fromStdin.Lines().join(QLatin1Char('|')).toStdString(), expected);

    // A byte that is not UTF-8 far into the text is named by its line.
    ExpectError(Run(args + QStringList{WriteFile(QStringLiteral("bad.txt"), text + "\nna\xEFve\n")}),
                QStringLiteral("line %1").arg(longLineNo + 2));
}

// The user's own personal word list is never read: a damaged one reports
// nothing and its words are not taken.
TEST_F(XqzSpellTest, TheUsersOwnWordListIsNotRead)
{
    // XDG_CONFIG_HOME is pointed at a folder holding XQZ/personal.dic, damaged by a non-UTF-8
    // byte. "Zorbulax" must still be reported and standard error must stay empty.
    const QString home = FDir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/XQZ")));
    // The relative name works because mkpath above created config/XQZ inside FDir.
    WriteFile(QStringLiteral("config/XQZ/personal.dic"), "Zorbulax\nStra\xDF" "e\n");
    const QString input = WriteFile(QStringLiteral("in.txt"), "Zorbulax\n");
    const TRun r = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("--no-suggest"), QStringLiteral("check"), input},
                       QByteArray(), {QStringLiteral("XDG_CONFIG_HOME=") + home});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Lines(), QStringList{QStringLiteral("1:1\tZorbulax")});
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
}

TEST_F(XqzSpellTest, SampleTextOfTheDemo)
{
    // The sample text is reached from the data folder by going two levels up and then into docs.
    const QString sample = QDir(TestPaths::DataDir()).filePath(QStringLiteral("../../docs/sample.txt"));
    const TRun r = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("check"), sample});
    ASSERT_EQ(r.Status, 1) << r.Err.toStdString();
    QStringList words;
    for (const QString &line : r.Lines())
        words.append(line.section(QLatin1Char('\t'), 1, 1));
    for (const char *w : {"recieve", "seperate", "definately", "errror"})
        EXPECT_TRUE(words.contains(QLatin1String(w))) << w;
    EXPECT_FALSE(words.contains(QStringLiteral("quick")));
}

TEST_F(XqzSpellTest, WordCommands)
{
    // Each word command is run in a separate process and must exit with 0.
    const auto run = [&](const char *ACommand, const char *AWord) {
        const TRun r = Run({QStringLiteral("--oxt"), EnUs(), QLatin1String(ACommand), QString::fromUtf8(AWord)});
        EXPECT_EQ(r.Status, 0) << ACommand << ": " << r.Err.toStdString();
        return r.Lines();
    };
    const QStringList suggestions = run("suggest", "recieve");
    EXPECT_TRUE(suggestions.contains(QStringLiteral("receive")));
    // Building a set removes repeats, so equal sizes mean the list has no duplicates.
    EXPECT_EQ(suggestions.size(), QSet<QString>(suggestions.begin(), suggestions.end()).size())
        << "merged results hold no duplicates";
    EXPECT_TRUE(run("stem", "receiving").contains(QStringLiteral("receive")));
    EXPECT_FALSE(run("analyze", "receiving").isEmpty());
    const QStringList hyph = run("hyphenate", "hyphenation");
    ASSERT_EQ(hyph.size(), 1);
    QString letters = hyph[0];
    // The output must be the same word with marks added. Removing everything except a to z must
    // give back "hyphenation", and the longer size shows that at least one mark was inserted.
    letters.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    EXPECT_EQ(letters, QStringLiteral("hyphenation"));
    EXPECT_GT(hyph[0].size(), QStringLiteral("hyphenation").size()) << hyph[0].toStdString();
}

TEST_F(XqzSpellTest, SavedConfigurationIsExactAndLoadsAgain)
{
    const QString config = FDir.filePath(QStringLiteral("config.ini"));
    const TRun save = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("--dict"), SPELL_ID,
                           QStringLiteral("save-config"), config});
    ASSERT_EQ(save.Status, 0) << save.Err.toStdString();
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The expected bytes are a UTF-8 BOM, CR LF line ends, quoted keys set to 1, and a blank line
    // after each section. Only SPELL_ID is listed, so HYPH_ID loads switched off.
    const QByteArray expected = "\xEF\xBB\xBF[Files]\r\n\"" + EnUs().toUtf8() + "\"=1\r\n\r\n[Dictionaries]\r\n\""
                                + SPELL_ID.toUtf8() + "\"=1\r\n\r\n";
    EXPECT_EQ(f.readAll(), expected);

    // Loaded again: the configuration's choice stands; --oxt adds to it.
    const TRun list = Run({QStringLiteral("--config"), config, QStringLiteral("list")});
    ASSERT_EQ(list.Status, 0) << list.Err.toStdString();
    ASSERT_EQ(list.Lines().size(), 2);
    EXPECT_TRUE(list.Lines()[0].startsWith(SPELL_ID + QStringLiteral("\tspell\t1")));
    EXPECT_TRUE(list.Lines()[1].startsWith(HYPH_ID + QStringLiteral("\thyph\t0")));

    // The same package named again with --oxt is not added twice; all of its
    // dictionaries are switched on.
    const TRun both = Run({QStringLiteral("--config"), config, QStringLiteral("--oxt"), EnUs(), QStringLiteral("list")});
    ASSERT_EQ(both.Status, 0) << both.Err.toStdString();
    ASSERT_EQ(both.Lines().size(), 2) << both.Out.toStdString();
    EXPECT_TRUE(both.Lines()[1].startsWith(HYPH_ID + QStringLiteral("\thyph\t1")));

    // The configuration alone provides the spelling dictionary: no --oxt is given.
    const TRun check = Run({QStringLiteral("--config"), config, QStringLiteral("check"), QStringLiteral("--no-suggest")},
                           "speling\n");
    EXPECT_EQ(check.Status, 1) << check.Err.toStdString();
    EXPECT_EQ(check.Out, QStringLiteral("1:1\tspeling\n"));
}

TEST_F(XqzSpellTest, ErrorsNameWhatFailed)
{
    const QString notZip = OxtFixtures::WriteBroken(OxtFixtures::Broken::NotAZip, FDir.path(), QStringLiteral("bad.oxt"));
    // The TinyUtf8 node names a data entry the archive lacks, so the error is expected to name a
    // dictionary id, which contains "::".
    const QString missingData = OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, FDir.path(),
                                                         QStringLiteral("nodata.oxt"));
    const QString missing = FDir.filePath(QStringLiteral("missing.oxt"));
    // A configuration whose only package path does not exist.
    const QString badConfig = WriteFile(QStringLiteral("bad.ini"), "[Files]\r\n\"" + missing.toUtf8() + "\"=1\r\n");
    const QString latin1 = WriteFile(QStringLiteral("latin1.txt"), "fine\nna\xEFve\n");
    struct Case
    {
        const char *Name;
        QStringList Args;
        QString Named;
    };
    const QList<Case> cases = {
        {"missing package", {QStringLiteral("--oxt"), missing, QStringLiteral("list")}, missing},
        {"not a zip", {QStringLiteral("--oxt"), notZip, QStringLiteral("list")}, notZip},
        {"dictionary data missing", {QStringLiteral("--oxt"), missingData, QStringLiteral("list")}, QStringLiteral("::")},
        {"unknown id", {QStringLiteral("--oxt"), EnUs(), QStringLiteral("--dict"), QStringLiteral("x::y"), QStringLiteral("list")},
         QStringLiteral("x::y")},
        {"missing input", {QStringLiteral("--oxt"), EnUs(), QStringLiteral("check"), FDir.filePath(QStringLiteral("none.txt"))},
         FDir.filePath(QStringLiteral("none.txt"))},
        {"input not UTF-8", {QStringLiteral("--oxt"), EnUs(), QStringLiteral("check"), latin1}, QStringLiteral("line 2")},
        {"missing config", {QStringLiteral("--config"), FDir.filePath(QStringLiteral("no.ini")), QStringLiteral("list")},
         QStringLiteral("no.ini")},
        {"config naming a missing package", {QStringLiteral("--config"), badConfig, QStringLiteral("list")}, missing},
        {"no command", {QStringLiteral("--oxt"), EnUs()}, QStringLiteral("no command")},
        {"unknown command", {QStringLiteral("spellcheck")}, QStringLiteral("spellcheck")},
        {"unknown option", {QStringLiteral("--fast"), QStringLiteral("list")}, QStringLiteral("--fast")},
        {"option without value", {QStringLiteral("list"), QStringLiteral("--oxt")}, QStringLiteral("--oxt")},
        {"word missing", {QStringLiteral("--oxt"), EnUs(), QStringLiteral("suggest")}, QStringLiteral("suggest WORD")},
        {"save into a missing folder", {QStringLiteral("--oxt"), EnUs(), QStringLiteral("save-config"),
                                        FDir.filePath(QStringLiteral("no/such/dir/c.ini"))},
         QStringLiteral("c.ini")},
    };
    for (const Case &c : cases) {
        // Each failure is labelled with the case name, because ExpectError's messages do not say
        // which case failed.
        SCOPED_TRACE(c.Name);
        const TRun r = Run(c.Args);
        ExpectError(r, c.Named);
    }
}

TEST_F(XqzSpellTest, WithoutTheHunspellLibrary)
{
    // The program and the component library alone, without the bridge beside them.
    const QString lonely = FDir.filePath(QStringLiteral("lonely"));
    ASSERT_TRUE(QDir().mkpath(lonely));
    // The program asks for the library by its versioned name (SONAME).
    for (const char *name : {"xqzspell", "libxqzspellcore.so.1"})
        ASSERT_TRUE(QFile::copy(TestPaths::BinDir() + QLatin1Char('/') + QLatin1String(name),
                                lonely + QLatin1Char('/') + QLatin1String(name)));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With LD_LIBRARY_PATH removed, the loader cannot reach the build folder's libraries through
    // that variable.
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    p.setProcessEnvironment(env);
    p.start(lonely + QStringLiteral("/xqzspell"), {QStringLiteral("--oxt"), EnUs(), QStringLiteral("check")});
    ASSERT_TRUE(p.waitForStarted());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    TRun r;
    // Read straight from exitCode, so a crash is not mapped to -1 here.
    r.Status = p.exitCode();
    r.Err = QString::fromUtf8(p.readAllStandardError());
    ExpectError(r, QStringLiteral("Hunspell dll not found"));
}

TEST_F(XqzSpellTest, HelpExplainsEveryCommand)
{
    const TRun r = Run({QStringLiteral("--help")});
    ASSERT_EQ(r.Status, 0);
    // Every option, every command and the exit status section must be mentioned in the --help
    // output.
    for (const char *w : {"--oxt", "--config", "--dict", "--no-suggest", "list", "check", "suggest", "analyze", "stem",
                          "hyphenate", "save-config", "--personal", "add", "Exit status"})
        EXPECT_TRUE(r.Out.contains(QLatin1String(w))) << w;
}

} // namespace

// --personal makes the words of a list correct; add appends to that list
// (creating it, never repeating a word) without needing a dictionary.
TEST_F(XqzSpellTest, PersonalWordList)
{
    // The words folder is not created by the test, and the list does not exist before the first
    // add.
    const QString personal = FDir.filePath(QStringLiteral("words/personal.dic"));
    // "Vëxnor" starts at column 14, after "Zorbulax" (1 to 8), a space, "met" (10 to 12) and
    // another space.
    const QString input = WriteFile(QStringLiteral("in.txt"), QString::fromUtf8("Zorbulax met Vëxnor\n").toUtf8());
    const QStringList check{QStringLiteral("--oxt"), EnUs(), QStringLiteral("--personal"), personal,
                            QStringLiteral("--no-suggest"), QStringLiteral("check"), input};
    EXPECT_EQ(Run(check).Lines(), (QStringList{"1:1\tZorbulax", QString::fromUtf8("1:14\tVëxnor")}));

    // "Zorbulax" is added twice. The file contents checked below show that the second add does not
    // repeat it.
    for (const char *w : {"Zorbulax", "Vëxnor", "Zorbulax"}) {
        const TRun add = Run({QStringLiteral("--personal"), personal, QStringLiteral("add"), QString::fromUtf8(w)});
        EXPECT_EQ(add.Status, 0) << add.Err.toStdString();
    }
    QFile file(personal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One word per line, each ending in "\n", in the order they were added.
    EXPECT_EQ(file.readAll(), QString::fromUtf8("Zorbulax\nVëxnor\n").toUtf8());
    const TRun after = Run(check);
    EXPECT_EQ(after.Status, 0) << after.Out.toStdString() << after.Err.toStdString();
    EXPECT_TRUE(after.Out.isEmpty());
    // Suggestions offer the words of the list.
    const TRun suggest = Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("--personal"), personal,
                              QStringLiteral("suggest"), QStringLiteral("Zorbulx")});
    EXPECT_TRUE(suggest.Lines().contains(QStringLiteral("Zorbulax"))) << suggest.Out.toStdString();

    // Errors name the file or the missing option; a damaged list stays as it is.
    const QByteArray damaged("Stra\xDF" "e\n");
    const QString latin1 = WriteFile(QStringLiteral("latin1.dic"), damaged);
    // Without --personal, add has no list to write to, so the error names that option.
    ExpectError(Run({QStringLiteral("add"), QStringLiteral("word")}), QStringLiteral("--personal"));
    ExpectError(Run({QStringLiteral("--personal"), latin1, QStringLiteral("add"), QStringLiteral("word")}), latin1);
    ExpectError(Run({QStringLiteral("--oxt"), EnUs(), QStringLiteral("--personal"), latin1, QStringLiteral("check"),
                     input}),
                latin1);
    // A word containing a space is rejected, and the error names the whole argument.
    ExpectError(Run({QStringLiteral("--personal"), personal, QStringLiteral("add"), QStringLiteral("two words")}),
                QStringLiteral("two words"));
    // After the failed add, the damaged list must still hold exactly its original bytes.
    QFile kept(latin1);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}
