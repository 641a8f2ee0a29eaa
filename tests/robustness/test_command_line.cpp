// The xqzspell program given a wrong command line, missing or damaged files:
// it ends with status 2 and exactly one line on standard error, shown here
// whole, and writes nothing on standard output.

#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In arguments and messages, %E stands for the real en_US package. The
// program runs in a folder holding bad.oxt (not a ZIP archive), nodata.oxt
// (the tiny package without its UTF-8 word list), folder.oxt (a folder),
// latin1.txt (ISO-8859-1 text), badcfg.ini (a configuration naming the
// missing package gone.oxt) and good.ini (a configuration with en_US).
struct CommandLine
{
    // Name also serves as the gtest case name, through the name generator at the instantiation and
    // through PrintTo, so it must be unique in the catalogue and hold only letters, digits and
    // underscores.
    const char *Name;
    // Each element is passed as one argument, in this order, after every "%E" in it is replaced by
    // the en_US package path.
    QStringList Args;
    const char *Error; // the line on standard error, without "xqzspell: " and line break
};

// gtest finds this overload by argument-dependent lookup and prints only the case name in failure
// messages, instead of dumping the struct's bytes.
void PrintTo(const CommandLine &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

// Each case gets a fresh temporary folder filled by SetUp. The program is started inside that
// folder, so the relative names in Args and in the expected messages resolve against these files.
class CommandLines : public ::testing::TestWithParam<CommandLine>
{
protected:
    // A failed ASSERT here is fatal inside SetUp, so gtest skips the test body. The files are
    // written before every case, even for cases that use none of them.
    void SetUp() override
    {
        const QString dir = Dir.path();
        OxtFixtures::WriteBroken(OxtFixtures::Broken::NotAZip, dir, QStringLiteral("bad.oxt"));
        OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, dir, QStringLiteral("nodata.oxt"));
        // A real directory with a package's name, so the program reaches its folder check and not
        // the missing-file message.
        ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("folder.oxt")));
        Write(QStringLiteral("latin1.txt"), "fine\nna\xEFve\n");
        // gone.oxt is never created, so loading this configuration fails on its only entry. The
        // message is prefixed with the configuration's name.
        Write(QStringLiteral("badcfg.ini"), "[Files]\r\n\"gone.oxt\"=1\r\n");
        // The absolute en_US path goes into the file as UTF-8 bytes between quotes. Only the
        // save-config case reads this file.
        Write(QStringLiteral("good.ini"), "[Files]\r\n\"" + EnUs().toUtf8() + "\"=1\r\n");
    }

    // Used on both sides, in the arguments and in the expected message, so the substituted path
    // always matches.
    static QString EnUs() { return TestPaths::Package(QStringLiteral("en_US.oxt")); }

    // The QFile closes and flushes when f leaves scope, so the bytes are on disk before the
    // program starts.
    void Write(const QString &AName, const QByteArray &ABytes)
    {
        QFile f(Dir.filePath(AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    }

    // Removed with everything in it when the fixture is destroyed after each case.
    QTemporaryDir Dir;
};

TEST_P(CommandLines, EndWithOneErrorLine)
{
    // The loop variable is a copy, so replace() edits a and leaves the shared parameter's list
    // unchanged for any later use.
    const CommandLine &c = GetParam();
    QStringList args;
    for (QString a : c.Args)
        args.append(a.replace(QStringLiteral("%E"), EnUs()));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables removed, the run no longer depends on the display the tests happen to
    // have. The single error line must still come out.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(Dir.path());
    p.start(TestPaths::BinDir() + QStringLiteral("/xqzspell"), args);
    // closeWriteChannel gives the program end of input at once, so a command that reads standard
    // input cannot wait for the test.
    ASSERT_TRUE(p.waitForStarted());
    p.closeWriteChannel();
    // 120000 ms is two minutes. If the wait fails, the ASSERT stops the case, and QProcess's
    // destructor then kills the still-running program.
    ASSERT_TRUE(p.waitForFinished(120000));
    // Only a normal exit makes the exit code meaningful; a crash fails here first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
    // Example: for NoDictionary this builds "xqzspell: no spelling dictionary is switched on\n".
    // The comparison is exact, so a second line, a missing line break or any extra text fails the
    // case.
    const QString expected = QStringLiteral("xqzspell: ") + QString::fromUtf8(c.Error).replace(QStringLiteral("%E"), EnUs()) +
                             QLatin1Char('\n');
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).toStdString(), expected.toStdString());
}

// A failing case is reported as Catalogue/CommandLines.EndWithOneErrorLine/NoCommand, taking the
// last part from the lambda below.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CommandLines,
    ::testing::Values(
        CommandLine{"NoCommand", {"--oxt", "%E"}, "no command given (see --help)"},
        CommandLine{"UnknownCommand", {"spellcheck"}, "unknown command \"spellcheck\" (see --help)"},
        CommandLine{"UnknownOption", {"--fast", "list"}, "unknown option --fast (see --help)"},
        CommandLine{"OptionWithoutValue", {"list", "--oxt"}, "option --oxt needs a value (see --help)"},
        CommandLine{"ConfigTwice", {"--config", "a.ini", "--config", "b.ini", "list"},
                    "--config may be given once only"},
        CommandLine{"WordMissing", {"--oxt", "%E", "suggest"}, "usage: xqzspell [OPTIONS] suggest WORD (see --help)"},
        CommandLine{"TwoInputFiles", {"--oxt", "%E", "check", "a", "b"},
                    "usage: xqzspell [OPTIONS] check [FILE] (see --help)"},
        CommandLine{"OptionOfAnotherCommand", {"--oxt", "%E", "--no-suggest", "list"},
                    "--no-suggest belongs to the check command"},
        CommandLine{"NoDictionary", {"check"}, "no spelling dictionary is switched on"},
        CommandLine{"PackageMissing", {"--oxt", "gone.oxt", "list"}, "gone.oxt: no such file"},
        CommandLine{"PackageIsAFolder", {"--oxt", "folder.oxt", "list"}, "folder.oxt: is a folder, not a dictionary package"},
        CommandLine{"PackageNotAZip", {"--oxt", "bad.oxt", "list"},
                    "bad.oxt: not a valid dictionary package (ZIP archive): Not a zip archive"},
        CommandLine{"DictionaryDataMissing", {"--oxt", "nodata.oxt", "list"},
                    "\"org.example.tiny::TinyUtf8\": nodata.oxt: the package has no entry \"tiny_utf8.dic\""},
        CommandLine{"UnknownDictionaryId", {"--oxt", "%E", "--dict", "x::y", "list"},
                    "\"x::y\": no such dictionary in the open packages (see the list command)"},
        CommandLine{"InputMissing", {"--oxt", "%E", "check", "none.txt"},
                    "none.txt: cannot open: No such file or directory"},
        CommandLine{"InputIsAFolder", {"--oxt", "%E", "check", "."}, ".: is a folder, not a text file"},
        CommandLine{"InputNotUtf8", {"--oxt", "%E", "check", "latin1.txt"}, "latin1.txt: not UTF-8 text (line 2)"},
        CommandLine{"ConfigMissing", {"--config", "no.ini", "list"}, "no.ini: no such file"},
        CommandLine{"ConfigNamesAMissingPackage", {"--config", "badcfg.ini", "list"},
                    "badcfg.ini: gone.oxt: the dictionary package cannot be opened: No such file or directory"},
        CommandLine{"SaveIntoAMissingFolder", {"--config", "good.ini", "save-config", "no/such/c.ini"},
                    "Cannot create file \"no/such/c.ini\". No such file or directory"}),
    [](const ::testing::TestParamInfo<CommandLine> &AInfo) { return std::string(AInfo.param.Name); });

} // namespace
