// Configuration files that are missing, damaged, written by hand or name
// packages that fail: what loading and saving them gives. A failure is one
// exception whose message is exactly the one shown; a load that fails keeps
// the files listed before the failing one (and that one, closed) and applies
// no dictionaries; everything else loads without complaint.

#include "framework/XQZIniStore.h"
#include "spell/XQZSpellChecker.h"
#include "support/OxtFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Integer values at the edges of the 32 bits the store reads: the smallest
// int written in hexadecimal with a minus sign used to overflow when negated.
TEST(ConfigIntegerEdges, ReadWithoutOverflow)
{
    struct Case { const char *Text; int Expected; };
    const Case cases[] = {
        {"-$80000000", INT_MIN},   {"-0x80000000", INT_MIN}, {"$80000000", INT_MIN},
        {"-$FFFFFFFF", 1},         {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
        {"2147483648", -7},        {"-$100000000", -7},      {"--1", -7},
        {"-$-1", -7},
    };
    for (const Case &c : cases) {
        TXQZMemIniFile ini;
        ini.LoadFromBytes(QByteArray("[Files]\r\n\"a.oxt\"=") + c.Text + "\r\n");
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Files"), QStringLiteral("\"a.oxt\""), -7), c.Expected)
            << c.Text;
    }
}

const QString UTF8_ID = QStringLiteral("org.example.tiny::TinyUtf8");
const QString LATIN1_ID = QStringLiteral("org.example.tiny::TinyLatin1");

// In texts and messages, %1 stands for the test's folder. The folder holds
// good.oxt and later.oxt (the tiny package), notzip.oxt and nodata.oxt (the
// tiny package without the UTF-8 word list).
struct ConfigCase
{
    const char *Name;
    QByteArray Text;          // written to config.ini; empty: no file at all
    const char *Message;      // the exception's message; empty: none
    QStringList Files;        // file names after loading, relative to %1
    QList<bool> Open;
    QStringList ActiveDicts;
};

void PrintTo(const ConfigCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Name;
}

class ConfigTexts : public ::testing::TestWithParam<ConfigCase>
{
protected:
    void SetUp() override
    {
        const QString dir = Dir.path();
        OxtFixtures::Write(OxtFixtures::TinyPackage(), dir, QStringLiteral("good.oxt"));
        OxtFixtures::Write(OxtFixtures::TinyPackage(), dir, QStringLiteral("later.oxt"));
        OxtFixtures::WriteBroken(OxtFixtures::Broken::NotAZip, dir, QStringLiteral("notzip.oxt"));
        OxtFixtures::WriteBroken(OxtFixtures::Broken::MissingDataEntry, dir, QStringLiteral("nodata.oxt"));
    }

    QString Expand(const QString &AText) const { return QString(AText).replace(QStringLiteral("%1"), Dir.path()); }
    QString Expand(const char *AText) const { return Expand(QString::fromUtf8(AText)); }

    QTemporaryDir Dir;
};

TEST_P(ConfigTexts, LoadAsShown)
{
    const ConfigCase &c = GetParam();
    const QString path = Dir.filePath(QStringLiteral("config.ini"));
    if (!c.Text.isNull()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Text.isEmpty() ? QByteArray() : Expand(c.Text.constData()).toUtf8());
    }
    TXQZSpellChecker checker;
    QString message;
    try {
        checker.LoadConfig(path, true);
    } catch (const Exception &e) {
        message = e.Message();
    }
    EXPECT_EQ(message.toStdString(), Expand(c.Message).toStdString());
    QStringList files;
    QList<bool> open;
    for (TXQZDictFile *file : checker.Files()->List()) {
        files.append(QDir(Dir.path()).relativeFilePath(file->FileName()));
        open.append(file->Active());
    }
    QStringList expectedFiles;
    for (const QString &name : c.Files)
        expectedFiles.append(Expand(name));
    EXPECT_EQ(files, expectedFiles);
    EXPECT_EQ(open, c.Open);
    EXPECT_EQ(checker.Dicts()->ActiveDicts(), c.ActiveDicts);
}

const QByteArray BOM("\xEF\xBB\xBF");

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ConfigTexts,
    ::testing::Values(
        ConfigCase{"MissingFile", QByteArray(), "Cannot open file \"%1/config.ini\". No such file or directory",
                   {}, {}, {}},
        ConfigCase{"EmptyFile", QByteArray(""), "", {}, {}, {}},
        ConfigCase{"ListedPackageMissing",
                   BOM + "[Files]\r\n\"%1/good.oxt\"=1\r\n\"%1/none.oxt\"=1\r\n\"%1/later.oxt\"=1\r\n\r\n"
                         "[Dictionaries]\r\n\"org.example.tiny::TinyUtf8\"=1\r\n",
                   "%1/none.oxt: the dictionary package cannot be opened: No such file or directory",
                   {"good.oxt", "none.oxt"}, {true, false}, {}},
        ConfigCase{"ListedPackageNotAZip", BOM + "[Files]\r\n\"%1/notzip.oxt\"=1\r\n",
                   "%1/notzip.oxt: not a valid dictionary package (ZIP archive): Not a zip archive",
                   {"notzip.oxt"}, {false}, {}},
        ConfigCase{"ListedDictionaryWithoutData",
                   BOM + "[Files]\r\n\"%1/nodata.oxt\"=1\r\n\r\n[Dictionaries]\r\n\"org.example.tiny::TinyLatin1\"=1\r\n"
                         "\"org.example.tiny::TinyUtf8\"=1\r\n",
                   "%1/nodata.oxt: the package has no entry \"tiny_utf8.dic\"", {"nodata.oxt"}, {true},
                   {LATIN1_ID}},
        ConfigCase{"ValuesThatAreNoNumbers",
                   "[Files]\r\n\"%1/good.oxt\"=yes\r\n\"%1/later.oxt\"=\r\n\r\n[Dictionaries]\r\n"
                   "\"org.example.tiny::TinyUtf8\"=on\r\n",
                   "", {"good.oxt", "later.oxt"}, {false, false}, {}},
        ConfigCase{"BinaryGarbage", QByteArray("\x00\xff\xfe\x01[\x80\x81]\x02=\x03\r\n\xc3\x28", 16), "", {}, {}, {}},
        ConfigCase{"UnknownDictionaryIds",
                   "[Files]\r\n\"%1/good.oxt\"=1\r\n[Dictionaries]\r\n\"org.example.other::X\"=1\r\n"
                   "TinyUtf8=1\r\n\"org.example.tiny::TinyLatin1\"=1\r\n",
                   "", {"good.oxt"}, {true}, {LATIN1_ID}},
        ConfigCase{"HandWrittenLayout",
                   "stray=line before any section\n; a comment\n  [ files ]  \n\"%1/good.oxt\" = 1 \nno equals sign\n"
                   "[DICTIONARIES]\n\"org.example.tiny::TinyUtf8\"=0x1\n",
                   "", {"good.oxt", "no equals sign"}, {true, false}, {UTF8_ID}},
        ConfigCase{"UnquotedAndUnclosedKeys",
                   "[Files]\r\n%1/good.oxt=1\r\n\"%1/later.oxt=1\r\n",
                   "\"%1/later.oxt: the dictionary package cannot be opened: No such file or directory",
                   {"good.oxt", "\"%1/later.oxt"}, {true, false}, {}}),
    [](const ::testing::TestParamInfo<ConfigCase> &AInfo) { return std::string(AInfo.param.Name); });

// Saving where no file can be created raises with the file's name and
// leaves nothing behind; an existing configuration is kept whole.
TEST(ConfigSave, FailureNamesTheFileAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    TXQZSpellChecker checker;
    TXQZDictFile *file = checker.Files()->Add();
    file->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), dir.path(), QStringLiteral("good.oxt")));
    file->Open();

    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/config.ini"));
    try {
        checker.SaveConfig(nowhere, true);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message().toStdString(),
                  QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(nowhere).toStdString());
    }
    EXPECT_FALSE(QFile::exists(nowhere));

    // A folder in the way of the file: the folder stays as it was.
    const QString folder = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_THROW(checker.SaveConfig(folder, true), Exception);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The same package may be listed twice, one copy open and one closed (a
// configuration may list it twice, the configuration dialog may add it
// again). Saving stores it once, open, so that it and its dictionaries come
// back; the closed copy used to overwrite the entry and switch all off.
TEST(ConfigSave, AFileListedTwiceIsStoredOnceAndStaysOpen)
{
    QTemporaryDir dir;
    const QString tiny = OxtFixtures::Write(OxtFixtures::TinyPackage(), dir.path(), QStringLiteral("tiny.oxt"));
    for (const bool openFirst : {true, false}) {
        SCOPED_TRACE(openFirst ? "open copy first" : "closed copy first");
        TXQZSpellChecker checker;
        for (int i = 0; i < 2; ++i) {
            TXQZDictFile *file = checker.Files()->Add();
            file->SetFileName(tiny);
            file->SetActive((i == 0) == openFirst);
        }
        checker.Dicts()->ActivateIds({UTF8_ID});

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        checker.SaveConfig(out, true);
        EXPECT_EQ(out.data().toStdString(),
                  (BOM + "[Files]\r\n\"" + tiny.toUtf8() + "\"=1\r\n\r\n[Dictionaries]\r\n\"" + UTF8_ID.toUtf8() +
                   "\"=1\r\n\r\n").toStdString());

        TXQZSpellChecker again;
        QBuffer savedIn;
        savedIn.setData(out.data());
        savedIn.open(QIODevice::ReadOnly);
        again.LoadConfig(savedIn, true);
        ASSERT_EQ(again.Files()->Count(), 1);
        EXPECT_TRUE(again.Files()->Items(0)->Active());
        EXPECT_EQ(again.Dicts()->ActiveDicts(), QStringList{UTF8_ID});
    }
}

} // namespace
