// Broken dictionary packages as a user meets them: a package file added to
// the checker and opened, then its dictionaries switched on. Each kind of
// damage must end in one exception of the component set whose message is
// exactly the one shown here, with the file closed again and nothing left
// behind; the checker stays usable.

#include "spell/XQZSpellChecker.h"
#include "support/OxtFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using OxtFixtures::Broken;

// %1 in an expected message stands for the package's path; N for the source
// line an assertion names.
struct BrokenPackage
{
    const char *Name;
    std::function<QString(const QString &ADir)> Make; // writes the package, returns its path
    bool FailsWhenSwitchedOn;                          // opening works, switching on fails
    const char *Message;
};

void PrintTo(const BrokenPackage &APackage, std::ostream *AOut)
{
    *AOut << APackage.Name;
}

std::function<QString(const QString &)> Fixture(Broken AKind)
{
    return [AKind](const QString &ADir) { return OxtFixtures::WriteBroken(AKind, ADir, QStringLiteral("bad.oxt")); };
}

// A package whose description is replaced by AXml.
std::function<QString(const QString &)> WithDescription(QByteArray AXml)
{
    return [AXml](const QString &ADir) {
        OxtPackageBuilder p = OxtFixtures::TinyPackage();
        p.DescriptionOverride = AXml;
        return OxtFixtures::Write(p, ADir, QStringLiteral("bad.oxt"));
    };
}

// A package whose configuration document is replaced by AXml.
std::function<QString(const QString &)> WithXcu(QByteArray AXml)
{
    return [AXml](const QString &ADir) {
        OxtPackageBuilder p = OxtFixtures::TinyPackage();
        p.XcuOverride = AXml;
        return OxtFixtures::Write(p, ADir, QStringLiteral("bad.oxt"));
    };
}

// The tiny package with the compressed data of its UTF-8 word list damaged.
QString DamagedWordList(const QString &ADir)
{
    const QString path = OxtFixtures::Write(OxtFixtures::TinyPackage(), ADir, QStringLiteral("bad.oxt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return path;
    QByteArray bytes = f.readAll();
    // The entry's local header: the name follows at offset 30; the data
    // follows the name and the extra field.
    const qsizetype name = bytes.indexOf("tiny_utf8.dic");
    const qsizetype header = name - 30;
    const qsizetype data = name + 13 + quint8(bytes[header + 28]) + 256 * quint8(bytes[header + 29]);
    for (qsizetype i = data + 8; i < data + 40; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    f.seek(0);
    f.write(bytes);
    return path;
}

QByteArray EntityBomb()
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n<!ENTITY e0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">\n";
    for (int i = 1; i <= 9; ++i)
        doc += "<!ENTITY e" + QByteArray::number(i) + " \"" + QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    doc += "]>\n<description><publisher><name>&e9;</name></publisher></description>\n";
    return doc;
}

class BrokenPackages : public ::testing::TestWithParam<BrokenPackage>
{
protected:
    QTemporaryDir Dir;
};

TEST_P(BrokenPackages, RaiseTheirMessageAndLeaveNothingBehind)
{
    const BrokenPackage &c = GetParam();
    const QString path = c.Make(Dir.path());
    const QString expected = QString::fromUtf8(c.Message).arg(path);

    TXQZSpellChecker checker;
    TXQZDictFile *file = checker.Files()->Add();
    file->SetFileName(path);
    QString message;
    try {
        file->Open();
        ASSERT_TRUE(c.FailsWhenSwitchedOn) << "the package opened";
        checker.Dicts()->ActivateIds({QStringLiteral("org.example.tiny::TinyUtf8")});
        FAIL() << "switching on did not fail";
    } catch (const Exception &e) {
        // The source line of an assertion is not part of what is compared.
        message = e.Message();
        message.replace(QRegularExpression(QStringLiteral(", line \\d+\\)$")), QStringLiteral(", line N)"));
    }
    EXPECT_EQ(message.toStdString(), expected.toStdString());
    EXPECT_EQ(file->Active(), c.FailsWhenSwitchedOn);
    if (c.FailsWhenSwitchedOn) {
        EXPECT_FALSE(checker.Dicts()->HasActive(TXQZDictKinds{dkSpell, dkHyph}));
        file->Close();
    }
    EXPECT_TRUE(checker.Dicts()->All().isEmpty());

    // The checker is still usable: a good package opens after the broken one.
    TXQZDictFile *good = checker.Files()->Add();
    good->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), Dir.path(), QStringLiteral("good.oxt")));
    good->Open();
    EXPECT_EQ(checker.Dicts()->All().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, BrokenPackages,
    ::testing::Values(
        BrokenPackage{"MissingFile", [](const QString &ADir) { return ADir + QStringLiteral("/none.oxt"); }, false,
                      "%1: the dictionary package cannot be opened: No such file or directory"},
        BrokenPackage{"Folder",
                      [](const QString &ADir) {
                          QDir(ADir).mkdir(QStringLiteral("folder.oxt"));
                          return ADir + QStringLiteral("/folder.oxt");
                      },
                      false, "%1: the dictionary package cannot be opened: file to open is a directory"},
        BrokenPackage{"NotAZip", Fixture(Broken::NotAZip), false,
                      "%1: not a valid dictionary package (ZIP archive): Not a zip archive"},
        BrokenPackage{"EmptyFile", Fixture(Broken::Empty), false,
                      "%1: not a valid dictionary package (ZIP archive): Not a zip archive"},
        BrokenPackage{"Truncated", Fixture(Broken::Truncated), false,
                      "%1: not a valid dictionary package (ZIP archive): Not a zip archive"},
        BrokenPackage{"MalformedDescription", Fixture(Broken::MalformedDescription), false,
                      "%1: \"description.xml\" is not well-formed XML (line 2, column 23): Opening and ending tag mismatch."},
        BrokenPackage{"MalformedManifest", Fixture(Broken::MalformedManifest), false,
                      "%1: \"META-INF/manifest.xml\" is not well-formed XML (line 2, column 23): Opening and ending tag mismatch."},
        BrokenPackage{"MalformedXcu", Fixture(Broken::MalformedXcu), false,
                      "%1: \"dictionaries.xcu\" is not well-formed XML (line 2, column 23): Opening and ending tag mismatch."},
        BrokenPackage{"DescriptionNotUtf8", WithDescription("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<description>\xff\xfe</description>\n"), false,
                      "%1: \"description.xml\" is not well-formed XML (line 1, column 38): Encountered incorrectly encoded content."},
        BrokenPackage{"EntityExpansionBomb", WithDescription(EntityBomb()), false,
                      "%1: \"description.xml\" is not well-formed XML (line 14, column 34): Entity expands to more characters than the entity expansion limit."},
        BrokenPackage{"XcuOfText", WithXcu("just text, no XML\n"), false,
                      "%1: \"dictionaries.xcu\" is not well-formed XML (line 1, column 1): Start tag expected."},
        BrokenPackage{"NodeWithoutName", Fixture(Broken::NodeWithoutName), false,
                      "Assertion failure in %1: a dictionary node has no name (XQZOxtReader, line N)"},
        BrokenPackage{"NodeWithoutLocations", Fixture(Broken::NodeWithoutLocations), false,
                      "Assertion failure in %1: dictionary node \"TinyUtf8\" has no locations (XQZOxtReader, line N)"},
        BrokenPackage{"DamagedDataEntry", DamagedWordList, true, "%1: entry \"tiny_utf8.dic\" is damaged: its compressed data are invalid"},
        BrokenPackage{"MissingDataEntry", Fixture(Broken::MissingDataEntry), true,
                      "%1: the package has no entry \"tiny_utf8.dic\""}),
    [](const ::testing::TestParamInfo<BrokenPackage> &AInfo) { return std::string(AInfo.param.Name); });

} // namespace
