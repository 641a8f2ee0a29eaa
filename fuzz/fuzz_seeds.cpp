// Writes the seed inputs of the fuzz targets into OUTDIR/<target>/:
//   fuzz_package  the test fixtures (good and broken packages) and the real
//                 packages of a dictionaries folder with their data entries
//                 cut short, so that they fit the target's input size
//   fuzz_config   configuration texts as the checker writes and reads them
//   fuzz_bridge   the words of the tiny test dictionaries, for each entry point
//
// Usage: fuzz_seeds OUTDIR [DICTIONARIES_DIR]

#include "support/OxtFixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Data entries longer than this many bytes are cut to it and then back to the end of their last
// whole line; for example, a 10,000-byte .dic whose last line break within the first 6,144 bytes
// is at index 6,100 keeps 6,101 bytes, and one with no line break there is left empty.
constexpr qsizetype DATA_ENTRY_LIMIT = 6 * 1024;

// Each seed is named after the SHA-1 hex of its bytes, so identical seeds land in one file instead
// of piling up. A failed open or a short write throws, which ends the whole run in main.
void WriteSeed(const QString &ADir, const QByteArray &ABytes)
{
    QDir().mkpath(ADir);
    const QString name = QString::fromLatin1(QCryptographicHash::hash(ABytes, QCryptographicHash::Sha1).toHex());
    QFile f(ADir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ABytes) != ABytes.size())
        throw std::runtime_error(("cannot write seed in " + ADir).toStdString());
}

void CopySeed(const QString &ADir, const QString &APath)
{
    WriteSeed(ADir, ReadWholeFile(APath));
}

// Reads every entry of a package; the data entries (all but the XML
// documents) are cut to their first lines.
QList<OxtEntry> ShrunkEntries(const QString &APath)
{
    int error = 0;
    // The libzip error code is filled in but not reported; only the path goes into the exception.
    zip_t *z = zip_open(QFile::encodeName(APath).constData(), ZIP_RDONLY, &error);
    if (!z)
        throw std::runtime_error(("cannot open " + APath).toStdString());
    QList<OxtEntry> entries;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // Entries that cannot be stat'ed or opened are skipped silently, so the list can hold
        // fewer entries than the archive.
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            continue;
        // The buffer is sized from the stat, then cut to what zip_fread really delivered, or to
        // nothing when it fails with -1.
        QByteArray data(qsizetype(st.size), '\0');
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        data.truncate(got < 0 ? 0 : qsizetype(got));
        const QString name = QString::fromUtf8(st.name);
        // Documents are recognised only by their .xml or .xcu suffix and are always kept whole, so
        // the package still parses; only dictionary data is shortened.
        const bool xml = name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".xcu"));
        if (!xml && data.size() > DATA_ENTRY_LIMIT) {
            data.truncate(DATA_ENTRY_LIMIT);
            data.truncate(data.lastIndexOf('\n') + 1);
        }
        entries.append({name, data});
    }
    zip_close(z);
    return entries;
}

// Fixtures and repacked packages reuse one temporary name each ("broken.oxt", "shrunk.oxt"). This
// works because CopySeed reads the file before the next write overwrites it. Everything in the
// temporary folder goes when it is destroyed on return.
void PackageSeeds(const QString &AOut, const QString &ADictionaries)
{
    const QString out = AOut + QStringLiteral("/fuzz_package");
    QTemporaryDir tmp;
    using OxtFixtures::Broken;
    CopySeed(out, OxtFixtures::Write(OxtFixtures::TinyPackage(), tmp.path(), QStringLiteral("tiny.oxt")));
    for (Broken kind : {Broken::NotAZip, Broken::Truncated, Broken::Empty, Broken::MissingDataEntry,
                        Broken::MalformedDescription, Broken::MalformedManifest, Broken::MalformedXcu,
                        Broken::NodeWithoutLocations, Broken::NodeWithoutName})
        CopySeed(out, OxtFixtures::WriteBroken(kind, tmp.path(), QStringLiteral("broken.oxt")));

    // The hyphenation fixture, and the real packages, with short data.
    const QString hyph = OxtFixtures::Write(OxtFixtures::HyphenationPackage(), tmp.path(),
                                            QStringLiteral("hyph.oxt"));
    QList<QString> packages{hyph};
    // Without a dictionaries folder, only the hyphenation fixture is repacked; with one, only its
    // top-level *.oxt files are added.
    if (!ADictionaries.isEmpty())
        for (const QString &name : QDir(ADictionaries).entryList({QStringLiteral("*.oxt")}, QDir::Files))
            packages.append(ADictionaries + QLatin1Char('/') + name);
    for (const QString &package : packages) {
        const QString shrunk = tmp.path() + QStringLiteral("/shrunk.oxt");
        WriteZipArchive(shrunk, ShrunkEntries(package));
        CopySeed(out, shrunk);
    }
}

// Inputs of the package target's XML form: "XML\n", then the three
// documents and the data entries d0.aff, d0.dic, d1.aff ... separated by 0x1E.
QByteArray XmlInput(const OxtPackageBuilder &APackage, const QList<QByteArray> &AData)
{
    // PackParts in the package target names the parts after the first three by position only, so
    // the order of AData decides which entry each one becomes.
    QByteArray input = "XML\n" + APackage.DescriptionXml() + '\x1e' + APackage.ManifestXml() + '\x1e' +
                       APackage.DictionariesXcu();
    for (const QByteArray &data : AData)
        input += '\x1e' + data;
    return input;
}

void PackageXmlSeeds(const QString &AOut)
{
    const QString out = AOut + QStringLiteral("/fuzz_package");
    const QString dicts = QStringLiteral(XQZ_SOURCE_DIR "/tests/data/dicts/");
    OxtPackageBuilder p = OxtFixtures::TinyPackage();
    p.Dictionaries = {
        {QStringLiteral("TinyUtf8"), QStringLiteral("DICT_SPELL"), {QStringLiteral("en-US"), QStringLiteral("en-GB")},
         {QStringLiteral("d0.aff"), QStringLiteral("d0.dic")}},
        {QStringLiteral("TinyHyph"), QStringLiteral("DICT_HYPH"), {QStringLiteral("ru-RU")}, {QStringLiteral("d1.aff")}},
    };
    // By position, these become d0.aff, d0.dic and d1.aff. The hyphenation patterns therefore sit
    // under the name that TinyHyph lists as its location, even though they come from a .dic file.
    const QList<QByteArray> data = {ReadWholeFile(dicts + QStringLiteral("tiny_utf8.aff")),
                                    ReadWholeFile(dicts + QStringLiteral("tiny_utf8.dic")),
                                    ReadWholeFile(dicts + QStringLiteral("hyph_tiny_koi8r.dic"))};
    WriteSeed(out, XmlInput(p, data));
    // The changes build on each other: the second seed lacks display names and identifier, and the
    // third also keeps those cleared.
    p.DisplayNames.clear();
    p.Identifier.clear();
    WriteSeed(out, XmlInput(p, data));
    // The spell dictionary now lists one file instead of its affix and word pair, and the second
    // dictionary gets a format other than spelling or hyphenation.
    p.Dictionaries[0].Files = {QStringLiteral("d0.dic")};
    p.Dictionaries[1].Format = QStringLiteral("DICT_THES");
    WriteSeed(out, XmlInput(p, data));
}

void ConfigSeeds(const QString &AOut)
{
    const QString out = AOut + QStringLiteral("/fuzz_config");
    const QByteArray bom("\xEF\xBB\xBF");
    // The texts vary the byte-order mark, CRLF and LF line ends, quoted and bare keys, duplicate
    // and odd numeric keys, a lower-case section name, and broken section headers. In the later
    // ones, the file names hit the substrings that the config target maps to the tiny package or
    // to broken ones, while "a.oxt" maps to its not-a-package bytes.
    const QList<QByteArray> texts = {
        bom + "[Files]\r\n\"0\"=/usr/share/dictionaries/en_US.oxt\r\n\"1\"=de_DE.oxt\r\n\r\n"
              "[Dictionaries]\r\n\"0\"=HunSpellDic_en_US\r\n\"1\"=HyphDic_en_US\r\n",
        bom + "[Files]\r\n\r\n[Dictionaries]\r\n",
        "[Files]\n0=a.oxt\n[Dictionaries]\n0=TinyUtf8\n1=TinyLatin1\n",
        "[Dictionaries]\r\n\"0\"=\"quoted, value\"\r\n[Files]\r\n\"00\"=x\r\n\"-1\"=y\r\n",
        "; comment\r\n[Other]\r\nKey=Value\r\n[files]\r\n\"1\"=b.oxt\r\n\"1\"=c.oxt\r\n",
        "no section=here\r\n[\r\n]\r\n[Files\r\n=\r\n\"\"=\r\n",
        // Names the fuzz target maps to the tiny package and to broken ones.
        bom + "[Files]\r\n\"tiny.oxt\"=1\r\n\"other/tiny.oxt\"=0\r\n\r\n[Dictionaries]\r\n"
              "\"org.example.tiny::TinyUtf8\"=1\r\n\"org.example.tiny::TinyLatin1\"=1\r\n",
        bom + "[Files]\r\n\"tiny.oxt\"=1\r\n\"missing.oxt\"=1\r\n\r\n[Dictionaries]\r\n"
              "\"org.example.tiny::TinyUtf8\"=1\r\n",
        bom + "[Files]\r\n\"a.oxt\"=1\r\n\"truncated.oxt\"=1\r\n\"xcu.oxt\"=1\r\n"
              "\"noname.oxt\"=1\r\n\"nolocation.oxt\"=1\r\n",
    };
    for (const QByteArray &text : texts)
        WriteSeed(out, text);
}

// An input of the bridge target: operation, dictionary, UTF-16LE word.
QByteArray BridgeInput(int AOp, int ADict, const QString &AWord)
{
    // Each code unit goes in low byte first, so a lone surrogate or a NUL passes through
    // unchanged.
    QByteArray bytes;
    for (QChar c : AWord) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    // FuzzedDataProvider takes integers from the end of the input.
    bytes.append(char(ADict));
    // The operation is the last byte, so it is the first one-byte integer that a
    // FuzzedDataProvider reading from the end takes, and the dictionary comes next.
    bytes.append(char(AOp));
    return bytes;
}

void BridgeSeeds(const QString &AOut, const QString &ASourceDir)
{
    const QString out = AOut + QStringLiteral("/fuzz_bridge");
    const struct { const char *File; const char *Encoding; int Dict; } dicts[] = {
        {"tiny_utf8.dic", "UTF-8", 0},
        {"tiny_latin1.dic", "ISO-8859-1", 1},
        {"tiny_koi8r.dic", "KOI8-R", 2},
        {"tiny_cp1251.dic", "windows-1251", 3},
    };
    for (const auto &d : dicts) {
        const QByteArray raw = ReadWholeFile(ASourceDir + QStringLiteral("/tests/data/dicts/") +
                                             QLatin1String(d.File));
        QStringDecoder decoder(d.Encoding);
        // An encoding name the decoder does not know falls back to Latin-1 rather than failing.
        const QString text = decoder.isValid() ? decoder.decode(raw) : QString::fromLatin1(raw);
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Index 0 is skipped because a Hunspell .dic begins with its word count. Only every third
        // line is used; for example, of "3", "cat/S", "dog", "bird" only "cat" is taken, and
        // cutting at '/' drops the affix flags.
        for (qsizetype i = 1; i < lines.size(); i += 3) {
            const QString word = lines[i].section(QLatin1Char('/'), 0, 0).trimmed();
            if (word.isEmpty())
                continue;
            // Only the even operations 0, 2, 4, 6 and 8 get seeds, five per word.
            for (int op = 0; op < 9; op += 2)
                WriteSeed(out, BridgeInput(op, d.Dict, word));
        }
    }
    // A malformed word and a pair for generation.
    WriteSeed(out, BridgeInput(0, 0, QString(QChar(0xD800)) + QStringLiteral("abc")));
    WriteSeed(out, BridgeInput(5, 0, QStringLiteral("cats") + QChar(0xFFFF) + QStringLiteral("dogs")));
}

} // namespace

// QCoreApplication is created before any Qt file or codec work. Exit code 2 means usage, 1 means a
// thrown failure, and 0 means success; a failure stops the later groups, but seeds already written
// stay.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR [DICTIONARIES_DIR]\n");
        return 2;
    }
    try {
        const QString out = QString::fromLocal8Bit(argv[1]);
        const QString dictionaries = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        PackageSeeds(out, dictionaries);
        PackageXmlSeeds(out);
        ConfigSeeds(out);
        // The tiny bridge dictionaries are read from the source tree fixed when the program is
        // built, not from the command line.
        BridgeSeeds(out, QStringLiteral(XQZ_SOURCE_DIR));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
