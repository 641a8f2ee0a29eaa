// The dictionary packages made at build time and the fixture packer: both
// must produce archives in the layout office suites use.

#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// A read-only wrapper over a libzip handle. Zip stays null when zip_open fails, which is how the
// tests tell broken packages apart, and the destructor discards the handle without writing
// anything back.
struct Archive
{
    explicit Archive(const QString &APath)
    {
        int error = 0;
        // The path is handed to libzip as UTF-8 bytes. The error code is filled in but never
        // inspected.
        Zip = zip_open(APath.toUtf8().constData(), ZIP_RDONLY, &error);
    }
    ~Archive() { if (Zip) zip_discard(Zip); }

    QStringList Names() const
    {
        QStringList names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(Zip, 0); ++i)
            names << QString::fromUtf8(zip_get_name(Zip, zip_uint64_t(i), 0));
        return names;
    }
    // Reads a whole entry looked up in any letter case. A missing entry or a short read gives an
    // empty array, the same as an empty entry.
    QByteArray Read(const char *AName) const
    {
        zip_stat_t st;
        if (zip_stat(Zip, AName, ZIP_FL_NOCASE, &st) != 0)
            return {};
        // The buffer is sized from the stat so that one zip_fread can fill it, and the size
        // comparison below catches a short read.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen(Zip, AName, ZIP_FL_NOCASE);
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        return n == zip_int64_t(st.size) ? data : QByteArray();
    }
    zip_t *Zip = nullptr;
};

QDomDocument Parse(const QByteArray &AXml)
{
    QDomDocument doc;
    // On a parse failure the first 200 bytes are printed, and the empty document is still returned
    // so the later expectations run.
    EXPECT_TRUE(doc.setContent(AXml)) << AXml.left(200).constData();
    return doc;
}

// One built package: its file name, the data entries it must contain, and the Format values its
// xcu must list in order.
struct BuiltPackage
{
    const char *File;
    QStringList DataEntries;
    QStringList Formats;
};

class BuiltPackages : public ::testing::TestWithParam<BuiltPackage> {};

// Each built archive must hold the three metadata entries and every data entry at over 1000 bytes.
// Its manifest has the DOCTYPE as the second line and dictionaries.xcu first. description.xml has
// an identifier, a version, a publisher name and at least two display names. Each fuse node has
// exactly Locations, Format and Locales in that order.
TEST_P(BuiltPackages, HaveTheOfficeSuiteLayout)
{
    const BuiltPackage &p = GetParam();
    Archive zip(TestPaths::Package(QLatin1String(p.File)));
    ASSERT_NE(zip.Zip, nullptr) << p.File;
    const QStringList names = zip.Names();
    for (const char *doc : {"description.xml", "META-INF/manifest.xml", "dictionaries.xcu"})
        EXPECT_TRUE(names.contains(QLatin1String(doc))) << doc;
    for (const QString &entry : p.DataEntries) {
        EXPECT_TRUE(names.contains(entry)) << qPrintable(entry);
        EXPECT_GT(zip.Read(entry.toUtf8().constData()).size(), 1000);
    }

    const QByteArray manifest = zip.Read("META-INF/manifest.xml");
    const QList<QByteArray> lines = manifest.split('\n');
    ASSERT_GE(lines.size(), 2);
    // The DOCTYPE must be exactly the second line of the manifest, byte for byte.
    EXPECT_EQ(lines[1], QByteArray("<!DOCTYPE manifest:manifest PUBLIC \"-//OpenOffice.org//DTD Manifest 1.0//EN\" \"Manifest.dtd\">"));
    const QDomElement firstEntry = Parse(manifest).documentElement().firstChildElement();
    EXPECT_EQ(firstEntry.attribute(QStringLiteral("manifest:full-path")), QStringLiteral("dictionaries.xcu"));

    const QDomElement description = Parse(zip.Read("description.xml")).documentElement();
    EXPECT_FALSE(description.firstChildElement(QStringLiteral("identifier")).attribute(QStringLiteral("value")).isEmpty());
    EXPECT_FALSE(description.firstChildElement(QStringLiteral("version")).attribute(QStringLiteral("value")).isEmpty());
    EXPECT_FALSE(description.firstChildElement(QStringLiteral("publisher")).firstChildElement(QStringLiteral("name")).text().isEmpty());
    EXPECT_GE(description.firstChildElement(QStringLiteral("display-name")).elementsByTagName(QStringLiteral("name")).size(), 2);

    const QDomDocument xcu = Parse(zip.Read("dictionaries.xcu"));
    EXPECT_EQ(xcu.documentElement().tagName(), QStringLiteral("oor:component-data"));
    QStringList formats;
    const QDomNodeList nodes = xcu.elementsByTagName(QStringLiteral("node"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement node = nodes.at(i).toElement();
        // Only nodes whose oor:op is "fuse" are checked; all others are skipped.
        if (node.attribute(QStringLiteral("oor:op")) != QLatin1String("fuse"))
            continue;
        QStringList props;
        for (QDomElement prop = node.firstChildElement(); !prop.isNull(); prop = prop.nextSiblingElement()) {
            const QString name = prop.attribute(QStringLiteral("oor:name"));
            const QString value = prop.firstChildElement(QStringLiteral("value")).text();
            props << name;
            if (name == QLatin1String("Format"))
                formats << value;
            if (name == QLatin1String("Locations")) {
                // Locations may hold several paths separated by spaces, and each must start with
                // %origin%/.
                for (const QString &loc : value.split(QLatin1Char(' ')))
                    EXPECT_TRUE(loc.startsWith(QLatin1String("%origin%/"))) << qPrintable(loc);
            }
        }
        EXPECT_EQ(props, (QStringList{QStringLiteral("Locations"), QStringLiteral("Format"), QStringLiteral("Locales")}));
    }
    // Formats are gathered in document order, so en_US must list DICT_SPELL before DICT_HYPH.
    EXPECT_EQ(formats, p.Formats);
}

INSTANTIATE_TEST_SUITE_P(
    System, BuiltPackages,
    ::testing::Values(
        BuiltPackage{"en_US.oxt", {"en_US.aff", "en_US.dic", "hyph_en_US.dic"}, {"DICT_SPELL", "DICT_HYPH"}},
        BuiltPackage{"de_DE.oxt", {"de_DE.aff", "de_DE.dic"}, {"DICT_SPELL"}}),
    [](const ::testing::TestParamInfo<BuiltPackage> &info) {
        // The test name is the file name up to its first dot: "en_US.oxt" gives "en_US".
        return QString::fromLatin1(info.param.File).section(QLatin1Char('.'), 0, 0).toStdString();
    });

// The ISO 8859-1 dictionary must keep its single-byte sharp s and the UTF-8 one its two-byte é.
// Asking for the upper-case name also exercises the case-insensitive lookup.
TEST(OxtFixtures, TinyPackageKeepsTheLatin1BytesUntouched)
{
    QTemporaryDir dir;
    const QString path = OxtFixtures::Write(OxtFixtures::TinyPackage(), dir.path(), QStringLiteral("tiny.oxt"));
    Archive zip(path);
    ASSERT_NE(zip.Zip, nullptr);
    const QByteArray dic = zip.Read("TINY_LATIN1.DIC"); // names are found in any letter case
    EXPECT_TRUE(dic.contains("Stra\xdf" "e")) << "ISO8859-1 sharp s";
    EXPECT_TRUE(zip.Read("tiny_utf8.dic").contains("caf\xc3\xa9"));
}

// NotAZip, Truncated and Empty must all fail zip_open. MissingDataEntry opens but lacks the file
// its xcu names. MalformedXcu opens with an unparsable xcu beside a well-formed description.
TEST(OxtFixtures, BrokenPackagesAreBrokenInTheNamedWay)
{
    QTemporaryDir dir;
    using B = OxtFixtures::Broken;
    for (B kind : {B::NotAZip, B::Truncated, B::Empty}) {
        const QString path = OxtFixtures::WriteBroken(kind, dir.path(), QStringLiteral("broken.oxt"));
        Archive zip(path);
        EXPECT_EQ(zip.Zip, nullptr) << int(kind);
    }
    {
        Archive zip(OxtFixtures::WriteBroken(B::MissingDataEntry, dir.path(), QStringLiteral("m.oxt")));
        ASSERT_NE(zip.Zip, nullptr);
        EXPECT_FALSE(zip.Names().contains(QStringLiteral("tiny_utf8.dic")));
        EXPECT_TRUE(zip.Read("dictionaries.xcu").contains("%origin%/tiny_utf8.dic"));
    }
    {
        Archive zip(OxtFixtures::WriteBroken(B::MalformedXcu, dir.path(), QStringLiteral("x.oxt")));
        ASSERT_NE(zip.Zip, nullptr);
        QDomDocument doc;
        EXPECT_FALSE(doc.setContent(zip.Read("dictionaries.xcu")));
        EXPECT_TRUE(doc.setContent(zip.Read("description.xml")));
    }
}

// A failed write throws std::runtime_error whose message contains the target path, and no file is
// left there.
TEST(OxtPackageBuilder, WriteFailureNamesTheFileAndLeavesNothing)
{
    OxtPackageBuilder p;
    try {
        p.WriteTo(QStringLiteral("/nonexistent-folder/x.oxt"));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.oxt"), std::string::npos);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent-folder/x.oxt")));
}

} // namespace

namespace {

// A zero-length entry is listed in order beside a non-empty one, and the other entry still reads
// back intact.
TEST(OxtPackageBuilder, EmptyEntryIsWrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty-entry.zip"));
    WriteZipArchive(path, {{QStringLiteral("empty.txt"), QByteArray()}, {QStringLiteral("a.txt"), "a"}});
    Archive zip(path);
    ASSERT_NE(zip.Zip, nullptr);
    EXPECT_EQ(zip.Names(), (QStringList{QStringLiteral("empty.txt"), QStringLiteral("a.txt")}));
    EXPECT_EQ(zip.Read("a.txt"), QByteArray("a"));
}

// The quick level of test-only packages trades size for time, never content.
TEST(OxtPackageBuilder, CompressionLevelChangesTheSizeOnly)
{
    // The lines mix numbers from i * 7919 % 4099 with two repeating suffixes, which gives deflate
    // repeats to exploit. For example, i = 1 gives "3820 word/AB".
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += QByteArray::number(i * 7919 % 4099) + (i % 3 ? " word/AB\n" : " other/C\n");
    QTemporaryDir dir;
    zip_uint64_t packed[2] = {};
    const int levels[2] = {1, 9};
    for (int k = 0; k < 2; ++k) {
        const QString path = dir.filePath(QStringLiteral("level%1.zip").arg(levels[k]));
        WriteZipArchive(path, {{QStringLiteral("words.dic"), text}}, levels[k]);
        Archive zip(path);
        ASSERT_NE(zip.Zip, nullptr);
        EXPECT_EQ(zip.Read("words.dic"), text) << "level " << levels[k];
        zip_stat_t st;
        ASSERT_EQ(zip_stat(zip.Zip, "words.dic", 0, &st), 0);
        // Both levels must use deflate, so the size difference comes from the level alone.
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        packed[k] = st.comp_size;
    }
    // Level 1 must give a strictly larger compressed entry than level 9, while both read back
    // equal to the text.
    EXPECT_GT(packed[0], packed[1]);
}

} // namespace
