// Reading dictionary packages: the ZIP archive over a stream and the three
// XML documents of a package.

#include "spell/XQZOxtReader.h"
#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

namespace {

// A package opened the way a dictionary file opens it: a file stream and an
// archive over it.
struct OpenedPackage
{
    // A file that cannot be opened throws before any archive is built. The archive gets the path,
    // and the path appears in the messages that the bad-package tests check.
    explicit OpenedPackage(const QString &APath) : File(APath)
    {
        if (!File.open(QIODevice::ReadOnly))
            throw std::runtime_error("fixture missing");
        Zip = std::make_unique<TXQZZipArchive>(&File, APath);
    }
    // File is declared before Zip, so it is built first and destroyed last. The archive never
    // outlives the stream it reads.
    QFile File;
    std::unique_ptr<TXQZZipArchive> Zip;
};

// The reader is given the archive's raw pointer, not ownership. Each caller keeps the
// OpenedPackage alive while the reader is used.
std::unique_ptr<TXQZOxtReader> ReadPackage(OpenedPackage &APackage)
{
    auto reader = std::make_unique<TXQZOxtReader>(APackage.Zip.get());
    reader->ReadOxt();
    return reader;
}

// A configuration document around the given dictionary nodes.
QByteArray Xcu(const QByteArray &ANodes)
{
    // The given nodes are placed inside the ServiceManager and Dictionaries nodes of a Linguistic
    // component document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:component-data xmlns:oor=\"http://openoffice.org/2001/registry\" oor:name=\"Linguistic\">\n"
           " <node oor:name=\"ServiceManager\"><node oor:name=\"Dictionaries\">\n"
         + ANodes + "\n </node></node>\n</oor:component-data>\n";
}

QByteArray Node(const char *AName, const char *AFormat, const char *ALocations, const char *ALocales,
                const char *AOp = "fuse")
{
    // Builds one dictionary node with its Locations, Format and Locales properties, in that order,
    // and with op "fuse" unless another op is passed.
    return QByteArray("<node oor:name=\"") + AName + "\" oor:op=\"" + AOp + "\">"
         + "<prop oor:name=\"Locations\"><value>" + ALocations + "</value></prop>"
         + "<prop oor:name=\"Format\"><value>" + AFormat + "</value></prop>"
         + "<prop oor:name=\"Locales\"><value>" + ALocales + "</value></prop></node>\n";
}

class OxtReaderTest : public ::testing::Test
{
protected:
    // Writes the package into the fixture's temporary directory, which QTemporaryDir removes when
    // the fixture is destroyed.
    QString Write(const OxtPackageBuilder &APackage, const char *AName = "p.oxt")
    {
        return OxtFixtures::Write(APackage, Dir.path(), QLatin1String(AName));
    }
    QTemporaryDir Dir;
};

QStringList Names(const QList<TXQZDictInfo> &ADicts)
{
    // Keeps the reader's order, so the comparisons also check the order of the dictionaries.
    QStringList names;
    for (const TXQZDictInfo &d : ADicts)
        names << d.Name;
    return names;
}

// --- Real packages --------------------------------------------------------

TEST(OxtReaderRealPackages, EnglishPackageDescribesSpellingAndHyphenation)
{
    OpenedPackage p(TestPaths::Package(QStringLiteral("en_US.oxt")));
    const auto reader = ReadPackage(p);
    EXPECT_EQ(reader->FileId(), QStringLiteral("org.debian.dictionaries.en_US"));
    EXPECT_EQ(reader->Version(), QStringLiteral("2022.01.20"));
    EXPECT_EQ(reader->Publisher(), QStringLiteral("Debian hunspell-en-us and hyphen-en-us maintainers"));
    ASSERT_EQ(reader->DisplayNames().size(), 2);
    EXPECT_EQ(reader->DisplayNames()[0].LangTag, QStringLiteral("en"));
    EXPECT_EQ(reader->DisplayNames()[1].LangTag, QStringLiteral("de"));
    // Display names are kept in the order the document lists them, each with its language tag.
    EXPECT_EQ(reader->DisplayNames()[1].DisplayName, QStringLiteral("Englisch (USA) Rechtschreibung und Silbentrennung"));

    const QList<TXQZDictInfo> &dicts = reader->Dictionaries();
    ASSERT_EQ(dicts.size(), 2);
    EXPECT_EQ(dicts[0].Name, QStringLiteral("HunSpellDic_en_US"));
    EXPECT_EQ(dicts[0].Kind, dkSpell);
    // The reader keeps Locations as written, with "%origin%" unexpanded and the two file names
    // separated by a space.
    EXPECT_EQ(dicts[0].Locations, QStringLiteral("%origin%/en_US.aff %origin%/en_US.dic"));
    EXPECT_EQ(dicts[0].Locales, QStringList{QStringLiteral("en-US")});
    EXPECT_EQ(dicts[1].Name, QStringLiteral("HyphDic_en_US"));
    EXPECT_EQ(dicts[1].Kind, dkHyph);
    EXPECT_EQ(dicts[1].Locations, QStringLiteral("%origin%/hyph_en_US.dic"));
}

TEST(OxtReaderRealPackages, GermanPackageKeepsLocalesInOrder)
{
    OpenedPackage p(TestPaths::Package(QStringLiteral("de_DE.oxt")));
    const auto reader = ReadPackage(p);
    // A single dictionary may list several locales, and the reader keeps them in the order they
    // are written.
    ASSERT_EQ(reader->Dictionaries().size(), 1);
    EXPECT_EQ(reader->Dictionaries()[0].Locales,
              (QStringList{QStringLiteral("de-DE"), QStringLiteral("de-BE"), QStringLiteral("de-LU")}));
}

// --- Package variations ---------------------------------------------------

struct Variation
{
    const char *Label;
    std::function<void(OxtPackageBuilder &)> Change;
    QStringList ExpectedDicts;
    // False when the package has no description document. Every field that comes from the
    // description must then be empty.
    bool ExpectIdentifier;
};

class OxtReaderVariations : public OxtReaderTest, public ::testing::WithParamInterface<Variation> {};

TEST_P(OxtReaderVariations, YieldTheExpectedDictionaries)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    // Each variation changes the tiny package before it is written, so all cases start from the
    // same complete package.
    GetParam().Change(package);
    OpenedPackage p(Write(package));
    const auto reader = ReadPackage(p);
    EXPECT_EQ(Names(reader->Dictionaries()), GetParam().ExpectedDicts);
    EXPECT_EQ(!reader->FileId().isEmpty(), GetParam().ExpectIdentifier);
    if (!GetParam().ExpectIdentifier) {
        EXPECT_TRUE(reader->Publisher().isEmpty());
        EXPECT_TRUE(reader->Version().isEmpty());
        EXPECT_TRUE(reader->DisplayNames().isEmpty());
    }
}

const QStringList BothTiny{QStringLiteral("TinyUtf8"), QStringLiteral("TinyLatin1")};

// Cases that expect no dictionaries but do not throw show that a missing manifest, or a listed
// configuration entry that is absent from the archive, is not an error. Format is matched
// case-sensitively: "dict_spell" is skipped along with the thesaurus. A non-"fuse" node is
// searched but is not itself a dictionary, while a dictionary node's children are not searched.
INSTANTIATE_TEST_SUITE_P(
    Packages, OxtReaderVariations,
    ::testing::Values(
        Variation{"Complete", [](OxtPackageBuilder &) {}, BothTiny, true},
        Variation{"NoDescription", [](OxtPackageBuilder &p) { p.WithDescription = false; }, BothTiny, false},
        Variation{"NoManifest", [](OxtPackageBuilder &p) { p.WithManifest = false; }, {}, true},
        Variation{"ManifestNamesAMissingEntry",
                  [](OxtPackageBuilder &p) { p.WithXcu = false; }, {}, true},
        Variation{"ConfigurationUnderAnotherName",
                  [](OxtPackageBuilder &p) { p.XcuEntryName = QStringLiteral("dicts/Linguistic.xcu"); },
                  BothTiny, true},
        Variation{"ManifestListsAnXmlFileFirst",
                  [](OxtPackageBuilder &p) {
                      // The manifest lists an entry with an empty path, then description.xml, then
                      // dictionaries.xcu. The expected result has no dictionaries, although the
                      // configuration document appears in the list.
                      p.ManifestOverride = "<?xml version=\"1.0\"?><manifest:manifest xmlns:manifest=\"m\">"
                                           "<manifest:file-entry manifest:full-path=\"\"/>"
                                           "<manifest:file-entry manifest:full-path=\"description.xml\"/>"
                                           "<manifest:file-entry manifest:full-path=\"dictionaries.xcu\"/>"
                                           "</manifest:manifest>";
                  },
                  {}, true},
        Variation{"EntryNamesInAnyLetterCase",
                  [](OxtPackageBuilder &p) {
                      // The manifest names the configuration entry in capitals and it is still
                      // found, so entry names are matched ignoring case.
                      p.ManifestOverride = "<?xml version=\"1.0\"?><manifest:manifest xmlns:manifest=\"m\">"
                                           "<manifest:file-entry manifest:full-path=\"DICTIONARIES.XCU\"/>"
                                           "</manifest:manifest>";
                  },
                  BothTiny, true},
        Variation{"ThesaurusAndUnknownFormatsSkipped",
                  [](OxtPackageBuilder &p) {
                      p.XcuOverride = Xcu(Node("Thes", "DICT_THES", "%origin%/th.dat %origin%/th.idx", "en-US")
                                          + Node("Spell", "DICT_SPELL", "%origin%/a.aff %origin%/a.dic", "en-US")
                                          + Node("Lower", "dict_spell", "%origin%/a.aff %origin%/a.dic", "en-US")
                                          + Node("Hyph", "DICT_HYPH", "%origin%/h.dic", "en-US"));
                  },
                  {QStringLiteral("Spell"), QStringLiteral("Hyph")}, true},
        Variation{"FuseIsMatchedExactly",
                  [](OxtPackageBuilder &p) {
                      // A node with another op is searched; the fuse node inside it is found.
                      p.XcuOverride = Xcu("<node oor:name=\"Group\" oor:op=\"FUSE\">"
                                          + Node("Inner", "DICT_SPELL", "%origin%/a.aff %origin%/a.dic", "en-US")
                                          + "</node>");
                  },
                  {QStringLiteral("Inner")}, true},
        Variation{"ChildrenOfADictionaryNodeAreNotSearched",
                  [](OxtPackageBuilder &p) {
                      // The nested node goes just before the outer node's closing tag, making it a
                      // child of a dictionary node.
                      QByteArray outer = Node("Outer", "DICT_HYPH", "%origin%/h.dic", "en-US");
                      outer.insert(outer.lastIndexOf("</node>"),
                                   Node("Nested", "DICT_SPELL", "%origin%/a.aff %origin%/a.dic", "en-US"));
                      p.XcuOverride = Xcu(outer);
                  },
                  {QStringLiteral("Outer")}, true},
        Variation{"NoDictionaryNodes", [](OxtPackageBuilder &p) { p.XcuOverride = Xcu(""); }, {}, true}),
    [](const ::testing::TestParamInfo<Variation> &info) { return std::string(info.param.Label); });

// Property names match in any letter case, and a later property replaces an earlier one of the
// same name. Locales are split on whitespace, including newlines, and unknown properties are
// ignored.
TEST_F(OxtReaderTest, PropertyNamesInAnyCaseAndLaterPropertiesWin)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.XcuOverride = Xcu(
        "<node oor:name=\"Mixed\" oor:op=\"fuse\">"
        "<prop oor:name=\"LOCATIONS\"><value>%origin%/first.aff %origin%/first.dic</value></prop>"
        "<prop oor:name=\"fOrMaT\"><value>DICT_HYPH</value></prop>"
        "<prop oor:name=\"locales\"><value>en-US</value></prop>"
        "<prop oor:name=\"Locations\"><value>%origin%/second.aff %origin%/second.dic</value></prop>"
        "<prop oor:name=\"Format\"><value>DICT_SPELL</value></prop>"
        "<prop oor:name=\"Locales\"><value>\n      de-DE\n      de-AT\n    </value></prop>"
        "<prop oor:name=\"Other\"><value>ignored</value></prop>"
        "</node>");
    OpenedPackage p(Write(package));
    const auto reader = ReadPackage(p);
    ASSERT_EQ(reader->Dictionaries().size(), 1);
    const TXQZDictInfo &d = reader->Dictionaries()[0];
    EXPECT_EQ(d.Name, QStringLiteral("Mixed"));
    EXPECT_EQ(d.Kind, dkSpell);
    EXPECT_EQ(d.Locations, QStringLiteral("%origin%/second.aff %origin%/second.dic"));
    EXPECT_EQ(d.Locales, (QStringList{QStringLiteral("de-DE"), QStringLiteral("de-AT")}));
}

// The description declares ISO-8859-1 and names a DTD that does not exist. The reader must decode
// by the declared encoding and must not fail on the unreachable DTD.
TEST_F(OxtReaderTest, DescriptionFieldsAndDisplayNamesInDocumentOrder)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.DescriptionOverride =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<!DOCTYPE description SYSTEM \"file:///nonexistent/description.dtd\">\n"
        "<description xmlns=\"http://openoffice.org/extensions/description/2006\">\n"
        " <identifier value=\"first.id\"/><identifier value=\"second.id\"/>\n"
        " <version value=\"3.1\"/>\n"
        " <publisher><name lang=\"en\">Pub \xe4</name></publisher>\n"
        " <display-name><name lang=\"fr\">Fran\xe7" "ais</name><title lang=\"x\">no</title>"
        "<name>No language</name></display-name>\n"
        "</description>\n";
    OpenedPackage p(Write(package));
    const auto reader = ReadPackage(p);
    // Only the first of two identifier elements is kept.
    EXPECT_EQ(reader->FileId(), QStringLiteral("first.id"));
    EXPECT_EQ(reader->Version(), QStringLiteral("3.1"));
    EXPECT_EQ(reader->Publisher(), QString::fromUtf8("Pub \xc3\xa4")); // encoding taken from the document
    // Only name elements inside display-name count. The title element is skipped, and a name
    // without a lang attribute gets an empty tag.
    ASSERT_EQ(reader->DisplayNames().size(), 2);
    EXPECT_EQ(reader->DisplayNames()[0].LangTag, QStringLiteral("fr"));
    EXPECT_EQ(reader->DisplayNames()[0].DisplayName, QString::fromUtf8("Fran\xc3\xa7" "ais"));
    EXPECT_EQ(reader->DisplayNames()[1].LangTag, QString());
    EXPECT_EQ(reader->DisplayNames()[1].DisplayName, QStringLiteral("No language"));
}

// --- Locale splitting -------------------------------------------------------

TEST(OxtReaderLocales, SplitAtEveryControlCharacterAndSpace)
{
    // Separators are the characters from code 0 through 32. Runs of them, and separators at either
    // end, produce no empty tags, and an empty or all-separator value gives an empty list.
    const struct { QString Value; QStringList Tags; } cases[] = {
        {QString(), {}},
        {QStringLiteral("   \t\r\n"), {}},
        {QStringLiteral("en-US"), {QStringLiteral("en-US")}},
        {QStringLiteral("en-US de-DE"), {QStringLiteral("en-US"), QStringLiteral("de-DE")}},
        {QStringLiteral("\n        en-US\n        en-GB\n      "), {QStringLiteral("en-US"), QStringLiteral("en-GB")}},
        {QStringLiteral("a\x01" "b\x1f" "c\tt"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("t")}},
        {QStringLiteral("a!b"), {QStringLiteral("a!b")}},                       // code 33 is no separator
        {QString::fromUtf8("a\xc2\xa0" "b"), {QString::fromUtf8("a\xc2\xa0" "b")}}, // neither is a no-break space
    };
    for (const auto &c : cases)
        EXPECT_EQ(TXQZOxtReader::ParseLocales(c.Value), c.Tags) << qPrintable(c.Value);
}

// --- Bad packages -----------------------------------------------------------

struct BadPackage
{
    OxtFixtures::Broken Kind;
    const char *Label;
    const char *MessagePart; // what the message says besides the file name
};

class OxtReaderBadPackages : public OxtReaderTest, public ::testing::WithParamInterface<BadPackage> {};

TEST_P(OxtReaderBadPackages, RaiseNamingThePackageAndTheFault)
{
    // WriteBroken writes a package with one specific fault. Opening and reading it must throw an
    // Exception whose message holds both the path and the fault.
    const QString path = OxtFixtures::WriteBroken(GetParam().Kind, Dir.path(), QStringLiteral("bad.oxt"));
    try {
        OpenedPackage p(path);
        ReadPackage(p);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(path)) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().MessagePart))) << qPrintable(e.Message());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Broken, OxtReaderBadPackages,
    ::testing::Values(BadPackage{OxtFixtures::Broken::NotAZip, "NotAZip", "not a valid dictionary package"},
                      BadPackage{OxtFixtures::Broken::Truncated, "Truncated", "not a valid dictionary package"},
                      BadPackage{OxtFixtures::Broken::Empty, "Empty", "not a valid dictionary package"},
                      BadPackage{OxtFixtures::Broken::MalformedDescription, "MalformedDescription",
                                 "\"description.xml\" is not well-formed XML (line 2"},
                      BadPackage{OxtFixtures::Broken::MalformedManifest, "MalformedManifest",
                                 "\"META-INF/manifest.xml\" is not well-formed XML"},
                      BadPackage{OxtFixtures::Broken::MalformedXcu, "MalformedXcu",
                                 "\"dictionaries.xcu\" is not well-formed XML"},
                      BadPackage{OxtFixtures::Broken::NodeWithoutLocations, "NodeWithoutLocations",
                                 "dictionary node \"TinyUtf8\" has no locations"},
                      BadPackage{OxtFixtures::Broken::NodeWithoutName, "NodeWithoutName",
                                 "a dictionary node has no name"}),
    [](const ::testing::TestParamInfo<BadPackage> &info) { return std::string(info.param.Label); });

TEST_F(OxtReaderTest, NodeAssertionsAreAssertionFailuresOfTheReaderUnit)
{
    // These two faults are also caught as Exception in the test above, so EAssertionFailed must
    // derive from it. Its message names the reader unit and a line.
    for (auto kind : {OxtFixtures::Broken::NodeWithoutLocations, OxtFixtures::Broken::NodeWithoutName}) {
        OpenedPackage p(OxtFixtures::WriteBroken(kind, Dir.path(), QStringLiteral("bad.oxt")));
        try {
            ReadPackage(p);
            ADD_FAILURE() << "no exception";
        } catch (const EAssertionFailed &e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String("Assertion failure"))) << qPrintable(e.Message());
            EXPECT_TRUE(e.Message().contains(QLatin1String("(XQZOxtReader, line "))) << qPrintable(e.Message());
        }
    }
}

TEST_F(OxtReaderTest, NodeWithoutLocationsAbortsEvenAfterGoodNodes)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.XcuOverride = Xcu(Node("Good", "DICT_SPELL", "%origin%/a.aff %origin%/a.dic", "en-US")
                              + Node("Thes", "DICT_THES", "", "en-US"));
    OpenedPackage p(Write(package));
    EXPECT_THROW(ReadPackage(p), EAssertionFailed);
}

TEST_F(OxtReaderTest, ANonXmlConfigurationDocumentIsAParseError)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.XcuEntryName = QStringLiteral("tiny_utf8.dic"); // the manifest lists a data file
    package.WithXcu = false;
    OpenedPackage p(Write(package));
    EXPECT_THROW(ReadPackage(p), EXQZOxtReader);
}

// --- XML safety -------------------------------------------------------------

QByteArray BillionLaughs()
{
    // Each entity l1 to l9 holds ten references to the one below it. l9 therefore expands to 10^9
    // copies of "lol", about 3×10^9 characters, while the document itself stays small.
    QByteArray x = "<?xml version=\"1.0\"?>\n<!DOCTYPE description [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        x += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            x += "&l" + QByteArray::number(i - 1) + ";";
        x += "\">\n";
    }
    // l9 is used both in an attribute value and in element content.
    return x + "]>\n<description><identifier value=\"&l9;\"/><version>&l9;</version></description>\n";
}

QByteArray QuadraticBlowup()
{
    // A single 4000-character entity is referenced 50000 times. With no nesting, the expansion
    // comes from the repeat count alone: 4000 × 50000 is 2×10^8 characters.
    QByteArray x = "<?xml version=\"1.0\"?>\n<!DOCTYPE description [<!ENTITY a \"" + QByteArray(4000, 'x')
                 + "\">]>\n<description><display-name><name lang=\"en\">";
    for (int i = 0; i < 50000; ++i)
        x += "&a;";
    return x + "</name></display-name></description>\n";
}

TEST_F(OxtReaderTest, EntityExpansionIsBounded)
{
    // Both documents must be refused with an EXQZOxtReader naming description.xml rather than
    // being expanded.
    for (const QByteArray &xml : {BillionLaughs(), QuadraticBlowup()}) {
        OxtPackageBuilder package = OxtFixtures::TinyPackage();
        package.DescriptionOverride = xml;
        OpenedPackage p(Write(package));
        try {
            ReadPackage(p);
            ADD_FAILURE() << "no exception";
        } catch (const EXQZOxtReader &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("description.xml"))) << qPrintable(e.Message());
        }
    }
}

TEST_F(OxtReaderTest, SmallInternalEntitiesStillExpand)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.DescriptionOverride = "<?xml version=\"1.0\"?>\n<!DOCTYPE description [<!ENTITY pub \"Entity Publisher\">]>\n"
                                  "<description><publisher><name>&pub;</name></publisher></description>\n";
    OpenedPackage p(Write(package));
    // A small internal entity is still replaced by its text, so the limit on expansion still lets
    // ordinary entities through.
    EXPECT_EQ(ReadPackage(p)->Publisher(), QStringLiteral("Entity Publisher"));
}

TEST_F(OxtReaderTest, ExternalEntitiesAreNeverFetched)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.DescriptionOverride = "<?xml version=\"1.0\"?>\n<!DOCTYPE description [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\n"
                                  "<description><publisher><name>[&ext;]</name></publisher></description>\n";
    OpenedPackage p(Write(package));
    std::unique_ptr<TXQZOxtReader> reader;
    try {
        reader = ReadPackage(p);
    } catch (const EXQZOxtReader &) {
        return; // refusing the document is as good as not fetching
    }
    // The entity reference is dropped and nothing from the file appears between the brackets.
    EXPECT_EQ(reader->Publisher(), QStringLiteral("[]"));
}

// --- The archive ------------------------------------------------------------

// A device that cannot seek, as a pipe or socket handed in by an application.
class SequentialDevice : public QIODevice
{
public:
    // Opens itself in the constructor, so the archive is handed a device that is already open for
    // reading.
    explicit SequentialDevice(const QByteArray &AData) : FData(AData) { open(QIODevice::ReadOnly); }
    // Reporting sequential tells Qt and the archive that the device cannot seek.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *AData, qint64 AMax) override
    {
        // Returns 0 once all data has been read, which QIODevice takes as the end of the data.
        const qint64 n = std::min<qint64>(AMax, FData.size() - FPos);
        memcpy(AData, FData.constData() + FPos, size_t(n));
        FPos += n;
        return n;
    }
    // The device is read-only, so any write fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray FData;
    qint64 FPos = 0;
};

TEST_F(OxtReaderTest, ArchiveReadsFromMemoryAndSequentialDevices)
{
    const QByteArray bytes = ReadWholeFile(Write(OxtFixtures::TinyPackage()));
    QBuffer buffer;
    buffer.setData(bytes); // not opened: the archive opens it for reading
    SequentialDevice pipe(bytes);
    // The same archive bytes are read once from a QBuffer and once from the device that cannot
    // seek. Both must give the same dictionaries.
    for (QIODevice *device : {static_cast<QIODevice *>(&buffer), static_cast<QIODevice *>(&pipe)}) {
        TXQZZipArchive zip(device, QStringLiteral("memory.oxt"));
        TXQZOxtReader reader(&zip);
        reader.ReadOxt();
        EXPECT_EQ(Names(reader.Dictionaries()), BothTiny);
        // The entry name is given in another letter case, and the UTF-8 content of the entry is
        // returned.
        EXPECT_TRUE(zip.Read(QStringLiteral("Tiny_UTF8.DIC")).contains("caf\xc3\xa9"));
    }
}

TEST_F(OxtReaderTest, ArchiveEntriesAreFoundInAnyCaseAndReadWhole)
{
    OpenedPackage p(Write(OxtFixtures::TinyPackage()));
    const QByteArray onDisk = ReadWholeFile(TestPaths::DataFile(QStringLiteral("dicts/tiny_latin1.dic")));
    // Read returns the whole entry, byte for byte equal to the source file, even when the name
    // differs in letter case.
    EXPECT_EQ(p.Zip->Read(QStringLiteral("TINY_latin1.dic")), onDisk);
    EXPECT_TRUE(p.Zip->Contains(QStringLiteral("meta-inf/MANIFEST.xml")));
    // An empty name is never contained. Reading it throws, as for a missing entry.
    EXPECT_FALSE(p.Zip->Contains(QString()));
    try {
        p.Zip->Read(QStringLiteral("missing.dic"));
        FAIL() << "no exception";
    } catch (const EXQZZipArchive &e) {
        EXPECT_TRUE(e.Message().contains(p.File.fileName())) << qPrintable(e.Message());
        // The message names the archive's file and the missing entry.
        EXPECT_TRUE(e.Message().contains(QLatin1String("no entry \"missing.dic\""))) << qPrintable(e.Message());
    }
    EXPECT_THROW(p.Zip->Read(QString()), EXQZZipArchive);
}

// Rewrites a 32-bit field of entry AName in its local header and in the
// central directory (offsets from the start of each header).
QByteArray WithEntryField(QByteArray AZip, const QByteArray &AName, int ALocalOffset, int ACentralOffset, quint32 AValue)
{
    // ZIP header fields are little-endian. get16 reads a 16-bit field and put32 writes a 32-bit
    // field at a byte offset.
    auto get16 = [&](qsizetype AAt) { return int(uchar(AZip[AAt])) | (int(uchar(AZip[AAt + 1])) << 8); };
    auto put32 = [&](qsizetype AAt, quint32 AValue32) {
        for (int i = 0; i < 4; ++i)
            AZip[AAt + i] = char((AValue32 >> (8 * i)) & 0xff);
    };
    int patched = 0;
    // Central directory records start with "PK\x01\x02". The file name length is at offset 28 and
    // the name itself starts at offset 46.
    for (qsizetype at = AZip.indexOf("PK\x01\x02"); at >= 0; at = AZip.indexOf("PK\x01\x02", at + 4)) {
        if (AZip.mid(at + 46, get16(at + 28)) == AName) {
            put32(at + ACentralOffset, AValue);
            ++patched;
        }
    }
    // Local file headers start with "PK\x03\x04". The name length is at offset 26 and the name
    // starts at offset 30. Each search resumes 4 bytes past the last signature.
    for (qsizetype at = AZip.indexOf("PK\x03\x04"); at >= 0; at = AZip.indexOf("PK\x03\x04", at + 4)) {
        if (AZip.mid(at + 30, get16(at + 26)) == AName) {
            put32(at + ALocalOffset, AValue);
            ++patched;
        }
    }
    // Exactly one central record and one local header must have matched, so that both copies of
    // the field agree.
    EXPECT_EQ(patched, 2) << AName.constData();
    return AZip;
}

// The uncompressed size the archive declares for an entry.
QByteArray WithDeclaredSize(const QByteArray &AZip, const QByteArray &AName, quint32 ASize)
{
    // The uncompressed size is at offset 22 in the local header and at offset 24 in the central
    // record.
    return WithEntryField(AZip, AName, 22, 24, ASize);
}

QByteArray WithCrc(const QByteArray &AZip, const QByteArray &AName, quint32 ACrc)
{
    // The CRC-32 is at offset 14 in the local header and at offset 16 in the central record.
    return WithEntryField(AZip, AName, 14, 16, ACrc);
}

TEST_F(OxtReaderTest, AbsurdDeclaredSizesAreRefusedBeforeReading)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    package.DataFiles.append({QStringLiteral("huge.dic"), QByteArray(1000, 'a')});
    const QByteArray bytes = ReadWholeFile(Write(package));
    // The data file is only 1000 bytes, so the refusal must come from the declared size before any
    // data is read. The limit for data entries is 268435456 bytes, and one byte over it is
    // refused. description.xml has a smaller limit, 16777216 bytes, and hits it while ReadOxt
    // reads the package.
    const struct { QByteArray Entry; quint32 Size; const char *Message; bool ReadingFails; } cases[] = {
        {"huge.dic", 0xF0000000u, "huge.oxt: entry \"huge.dic\" declares 4026531840 bytes, more than the 268435456 bytes allowed", false},
        {"huge.dic", 268435457u, "huge.oxt: entry \"huge.dic\" declares 268435457 bytes", false},
        {"description.xml", 20u * 1024 * 1024, "huge.oxt: entry \"description.xml\" declares 20971520 bytes, more than the 16777216", true},
    };
    for (const auto &c : cases) {
        QBuffer buffer;
        buffer.setData(WithDeclaredSize(bytes, c.Entry, c.Size));
        TXQZZipArchive zip(&buffer, QStringLiteral("huge.oxt"));
        try {
            if (c.ReadingFails)
                TXQZOxtReader(&zip).ReadOxt();
            else
                zip.Read(QString::fromLatin1(c.Entry));
            ADD_FAILURE() << "no exception";
        } catch (const EXQZZipArchive &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message))) << qPrintable(e.Message());
        }
    }
}

TEST_F(OxtReaderTest, EntriesMustMatchTheirDeclaredSizeAndChecksum)
{
    OxtPackageBuilder package = OxtFixtures::TinyPackage();
    const QByteArray bytes = ReadWholeFile(Write(package));
    const QByteArray name = "tiny_utf8.dic";
    const qsizetype size = ReadWholeFile(TestPaths::DataFile(QStringLiteral("dicts/tiny_utf8.dic"))).size();
    // Declaring one byte less than the real size reports that the entry holds more than declared.
    // Declaring ten more reports that the data ends too early. Each message starts with the
    // archive name and says the entry is damaged.
    const struct { const char *Label; QByteArray Zip; const char *Message; } cases[] = {
        {"Crc", WithCrc(bytes, name, 0x12345678u), "its CRC does not match"},
        {"Shorter", WithDeclaredSize(bytes, name, quint32(size - 1)), "holds more than"},
        {"Longer", WithDeclaredSize(bytes, name, quint32(size + 10)), "ends after"},
    };
    for (const auto &c : cases) {
        QBuffer buffer;
        buffer.setData(c.Zip);
        TXQZZipArchive zip(&buffer, QStringLiteral("tiny.oxt"));
        try {
            zip.Read(QString::fromLatin1(name));
            ADD_FAILURE() << c.Label << ": no exception";
        } catch (const EXQZZipArchive &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("tiny.oxt: entry \"tiny_utf8.dic\" is damaged: ")))
                << qPrintable(e.Message());
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message))) << c.Label << ": " << qPrintable(e.Message());
        }
    }
}

// An archive with the entries stored uncompressed, as some packers write them.
QByteArray StoredArchive(const QList<OxtEntry> &AEntries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Keeping an extra reference lets the memory source outlive zip_close, which writes the
    // finished archive into it.
    zip_source_keep(memory);
    zip_t *archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    for (const OxtEntry &entry : AEntries) {
        // With freep set to 0, libzip reads the entry data from the caller's buffer without owning
        // it. The entries must stay alive until zip_close.
        zip_source_t *src = zip_source_buffer(archive, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.Name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        // ZIP_CM_STORE makes libzip write this entry uncompressed.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    QByteArray bytes;
    zip_stat_t st;
    // After zip_close the source holds the whole archive. Its size is taken from the stat and the
    // bytes are read out in one call.
    zip_source_stat(memory, &st);
    zip_source_open(memory);
    bytes.resize(qsizetype(st.size));
    zip_source_read(memory, bytes.data(), st.size);
    zip_source_close(memory);
    zip_source_free(memory);
    zip_error_fini(&error);
    return bytes;
}

TEST_F(OxtReaderTest, StoredEntriesAreReadToo)
{
    const OxtPackageBuilder package = OxtFixtures::TinyPackage();
    const QByteArray bytes = StoredArchive(package.Entries());
    {
        zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, nullptr);
        // libzip itself opens the bytes and confirms the entry is stored, so the test cannot pass
        // by reading compressed data by mistake.
        zip_t *check = zip_open_from_source(src, ZIP_RDONLY, nullptr);
        ASSERT_NE(check, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat(check, "tiny_latin1.dic", 0, &st), 0);
        EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
        // zip_discard closes the archive without writing anything back.
        zip_discard(check);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    TXQZZipArchive zip(&buffer, QStringLiteral("stored.oxt"));
    TXQZOxtReader reader(&zip);
    reader.ReadOxt();
    EXPECT_EQ(Names(reader.Dictionaries()), BothTiny);
    EXPECT_EQ(zip.Read(QStringLiteral("tiny_latin1.dic")),
              ReadWholeFile(TestPaths::DataFile(QStringLiteral("dicts/tiny_latin1.dic"))));
}

TEST_F(OxtReaderTest, DamagedEntryDataIsAnError)
{
    // The package holds no description, manifest or configuration document, only the data file, so
    // the only compressed data is words.dic.
    OxtPackageBuilder package;
    package.WithDescription = package.WithManifest = package.WithXcu = false;
    QByteArray text;
    // 2000 numbered lines give the entry enough compressed data to corrupt in the middle.
    for (int i = 0; i < 2000; ++i)
        text += "word" + QByteArray::number(i) + "\n";
    package.DataFiles = {{QStringLiteral("words.dic"), text}};
    QByteArray bytes = ReadWholeFile(Write(package));
    // Flip bytes in the middle of the compressed data.
    const qsizetype middle = bytes.indexOf("PK\x01\x02") / 2;
    for (qsizetype i = middle; i < middle + 16; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    QBuffer buffer;
    buffer.setData(bytes);
    TXQZZipArchive zip(&buffer, QStringLiteral("damaged.oxt"));
    try {
        zip.Read(QStringLiteral("words.dic"));
        FAIL() << "no exception";
    } catch (const EXQZZipArchive &e) {
        // Damage inside the compressed data must be reported as a damaged entry and not returned
        // as text.
        EXPECT_TRUE(e.Message().contains(QLatin1String("damaged.oxt: entry \"words.dic\" is damaged"))) << qPrintable(e.Message());
    }
}

} // namespace
