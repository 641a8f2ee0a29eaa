#pragma once
// Builds dictionary packages (.oxt) in the layout office suites use: a ZIP
// holding description.xml, META-INF/manifest.xml, dictionaries.xcu and the
// dictionary data files. Used at build time to package the system's Hunspell
// dictionaries and by the tests to make fixtures, broken ones included.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The node of dictionaries.xcu that declares one dictionary of the package.
struct OxtDictionaryNode
{
    QString Name;          // the configuration node's oor:name
    QString Format;        // DICT_SPELL, DICT_HYPH, DICT_THES, ...
    QStringList Locales;   // written space-separated into one value
    QStringList Files;     // entry names; written as "%origin%/<file>"
};

struct OxtEntry
{
    QString Name;
    QByteArray Data;
};

class OxtPackageBuilder
{
public:
    QString Identifier;
    QString Version;
    QString Publisher;
    QList<QPair<QString, QString>> DisplayNames; // (lang, name)
    QList<OxtDictionaryNode> Dictionaries;
    QList<OxtEntry> DataFiles;                   // added after the three documents
    int CompressionLevel = 0;                    // deflate level 1..9; 0: libzip's default

    // Switches for fixtures: leave a document out or replace its text.
    bool WithDescription = true;
    bool WithManifest = true;
    bool WithXcu = true;
    QString XcuEntryName = QStringLiteral("dictionaries.xcu");
    QByteArray DescriptionOverride;
    QByteArray ManifestOverride;
    QByteArray XcuOverride;

    QByteArray DescriptionXml() const;
    QByteArray ManifestXml() const;
    QByteArray DictionariesXcu() const;

    // Every entry in the order it is written to the archive.
    QList<OxtEntry> Entries() const;

    // Adds a data file read from disk; throws std::runtime_error when unreadable.
    void AddFileFromDisk(const QString &AEntryName, const QString &APath);

    // Writes the package; throws std::runtime_error naming the file on failure.
    void WriteTo(const QString &APath) const;
};

// Writes a ZIP archive with exactly the given entries (deflated at ALevel,
// 1..9, or at libzip's default level when 0), replacing any existing file.
// Throws std::runtime_error naming the file on failure.
void WriteZipArchive(const QString &APath, const QList<OxtEntry> &AEntries, int ALevel = 0);

// Reads a whole file; throws std::runtime_error naming it on failure.
QByteArray ReadWholeFile(const QString &APath);
