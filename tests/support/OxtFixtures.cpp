/*
 * Builds dictionary packages for tests and writes them into a folder the caller names. TinyPackage
 * and HyphenationPackage fill a builder with identity, display names, dictionary nodes and data
 * files. Write saves any builder as it is. WriteBroken starts from TinyPackage and then either
 * writes raw bytes itself or changes exactly one part of the builder before writing it. A failed
 * open, a short write or a failed reread throws std::runtime_error, so a fixture that cannot be
 * made stops the test instead of leaving an old file behind.
 */
#include "support/OxtFixtures.h"
#include "support/TestPaths.h"

#include <QFile>
#include <stdexcept>

namespace OxtFixtures {

namespace {

// Opens with Truncate so that an older, longer file of the same name is fully replaced. A write
// that stores fewer bytes than given counts as a failure, the same as a failed open.
void WriteBytes(const QString &APath, const QByteArray &ABytes)
{
    QFile f(APath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ABytes) != ABytes.size())
        throw std::runtime_error(("cannot write fixture " + APath).toStdString());
}

// The tag <unclosed> is closed by </root>, so the XML is not well formed. All three Malformed
// kinds use this text, so each differs from the good package in one file only.
const char *const BrokenXml = "<?xml version=\"1.0\"?>\n<root><unclosed></root>\n";

} // namespace

OxtPackageBuilder TinyPackage()
{
    OxtPackageBuilder p;
    p.Identifier = QStringLiteral("org.example.tiny");
    p.Version = QStringLiteral("1.0");
    p.Publisher = QStringLiteral("Test Publisher");
    p.DisplayNames = {{QStringLiteral("en"), QStringLiteral("Tiny dictionaries")},
                      {QStringLiteral("de"), QStringLiteral("Kleine Wörterbücher")}};
    p.Dictionaries = {
        {QStringLiteral("TinyUtf8"), QStringLiteral("DICT_SPELL"), {QStringLiteral("en-US")},
         {QStringLiteral("tiny_utf8.aff"), QStringLiteral("tiny_utf8.dic")}},
        {QStringLiteral("TinyLatin1"), QStringLiteral("DICT_SPELL"), {QStringLiteral("de-DE")},
         {QStringLiteral("tiny_latin1.aff"), QStringLiteral("tiny_latin1.dic")}},
    };
    // The data files are copied from tests/data/dicts under the same names the two nodes list as
    // their locations.
    for (const char *f : {"tiny_utf8.aff", "tiny_utf8.dic", "tiny_latin1.aff", "tiny_latin1.dic"})
        p.AddFileFromDisk(QLatin1String(f), TestPaths::DataFile(QStringLiteral("dicts/") + QLatin1String(f)));
    return p;
}

OxtPackageBuilder HyphenationPackage()
{
    OxtPackageBuilder p;
    p.Identifier = QStringLiteral("org.example.hyph");
    p.Version = QStringLiteral("1.0");
    p.Publisher = QStringLiteral("Test Publisher");
    p.DisplayNames = {{QStringLiteral("en"), QStringLiteral("Hyphenation")}};
    p.Dictionaries = {{QStringLiteral("HyphEnUs"), QStringLiteral("DICT_HYPH"), {QStringLiteral("en-US")},
                       {QStringLiteral("hyph_en_US.dic")}}};
    // Read from an absolute system path, not from tests/data.
    p.AddFileFromDisk(QStringLiteral("hyph_en_US.dic"), QStringLiteral("/usr/share/hyphen/hyph_en_US.dic"));
    return p;
}

QString Write(const OxtPackageBuilder &APackage, const QString &ADir, const QString &AFileName)
{
    const QString path = ADir + QLatin1Char('/') + AFileName;
    APackage.WriteTo(path);
    return path;
}

QString WriteBroken(Broken AKind, const QString &ADir, const QString &AFileName)
{
    const QString path = ADir + QLatin1Char('/') + AFileName;
    OxtPackageBuilder p = TinyPackage();
    // NotAZip and Empty write their bytes and return at once, leaving p unused. Truncated also
    // returns early. Every other kind changes p and falls through to the common WriteTo below.
    switch (AKind) {
    case Broken::NotAZip:
        WriteBytes(path, "This is a plain text file, not a dictionary package.\n");
        return path;
    case Broken::Empty:
        WriteBytes(path, QByteArray());
        return path;
    case Broken::Truncated: {
        p.WriteTo(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot reread fixture");
        const QByteArray whole = f.readAll();
        f.close();
        // Keeps the first half of a good archive, rounded down: a 1001-byte package becomes 500
        // bytes.
        WriteBytes(path, whole.left(whole.size() / 2));
        return path;
    }
    case Broken::MissingDataEntry:
        // The TinyUtf8 node still lists tiny_utf8.dic as a location, but the archive no longer
        // holds that entry.
        p.DataFiles.removeIf([](const OxtEntry &e) { return e.Name == QLatin1String("tiny_utf8.dic"); });
        break;
    case Broken::MalformedDescription:
        p.DescriptionOverride = BrokenXml;
        break;
    case Broken::MalformedManifest:
        p.ManifestOverride = BrokenXml;
        break;
    case Broken::MalformedXcu:
        p.XcuOverride = BrokenXml;
        break;
    case Broken::NodeWithoutLocations:
        // Dictionaries[0] is the TinyUtf8 node set up by TinyPackage.
        p.Dictionaries[0].Files.clear();
        break;
    case Broken::NodeWithoutName:
        p.Dictionaries[0].Name.clear();
        break;
    }
    p.WriteTo(path);
    return path;
}

} // namespace OxtFixtures
