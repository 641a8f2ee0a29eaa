#pragma once
// Dictionary packages (.oxt files): ZIP archives in the office-suite extension
// layout with a package description (description.xml), a manifest
// (META-INF/manifest.xml), a configuration document (.xcu) that lists the
// dictionaries, and the dictionary data files.
//
// TXQZZipArchive reads such an archive through any QIODevice (no temporary
// files); TXQZOxtReader reads the three XML documents of an open archive and
// describes the package and its spelling and hyphenation dictionaries.

#include "framework/XQZExport.h"
#include "framework/XQZExceptions.h"
#include "spell/XQZSpellTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QDomDocument;
class QDomElement;
class QIODevice;
struct zip;

// A package whose archive structure is damaged, or an entry that is missing
// or cannot be read. The message names the package and the entry.
class XQZ_EXPORT EXQZZipArchive : public Exception
{
public:
    using Exception::Exception;
};

// A package whose XML documents are malformed.
class XQZ_EXPORT EXQZOxtReader : public Exception
{
public:
    using Exception::Exception;
};

// A ZIP archive opened for reading over a stream. The stream is not owned; it
// must stay open and alive until the archive is destroyed. Entry names are
// found without regard to letter case.
class XQZ_EXPORT TXQZZipArchive
{
public:
    // Largest uncompressed entry that is read; a package declaring more is
    // refused before anything is allocated.
    static constexpr qint64 MAX_ENTRY_SIZE = qint64(256) * 1024 * 1024;
    // Largest stream read into memory when it cannot seek (a pipe, a socket).
    static constexpr qint64 MAX_SEQUENTIAL_SIZE = qint64(1024) * 1024 * 1024;

    // Opens the archive; AName (usually the package's file name) is used in
    // messages. Raises EXQZZipArchive when the stream holds no valid archive.
    TXQZZipArchive(QIODevice *AStream, const QString &AName);
    ~TXQZZipArchive();
    TXQZZipArchive(const TXQZZipArchive &) = delete;
    TXQZZipArchive &operator=(const TXQZZipArchive &) = delete;

    const QString &Name() const { return FName; }
    bool Contains(const QString &AEntry) const;
    // The whole uncompressed entry; raises EXQZZipArchive when the entry is
    // missing, declares more than AMaxSize bytes, or is damaged.
    QByteArray Read(const QString &AEntry, qint64 AMaxSize = MAX_ENTRY_SIZE) const;
    QStringList EntryNames() const;

private:
    struct TStreamSource;
    QString Failure(const QString &AWhat) const;
    // Read an entry into a buffer of its declared size; an error text, or
    // empty on success.
    QString ReadEntry(quint64 AIndex, QByteArray &AData) const;
    QString InflateEntry(quint64 AIndex, quint64 ACompressedSize, quint32 ACrc, QByteArray &AData) const;

    QString FName;
    std::unique_ptr<TStreamSource> FSource;
    struct zip *FZip = nullptr;
};

// One spelling or hyphenation dictionary as the package describes it.
struct XQZ_EXPORT TXQZDictInfo
{
    TXQZDictKind Kind = dkSpell;
    QString Name;       // name of the dictionary's configuration node
    QString Locations;  // location value, unparsed
    QStringList Locales;
};

// One name of the package in one language.
struct XQZ_EXPORT TXQZDisplayName
{
    QString LangTag;
    QString DisplayName;
};
using PXQZDisplayName = TXQZDisplayName *;

class XQZ_EXPORT TXQZOxtReader
{
public:
    // Largest XML document read; the documents of a package are small.
    static constexpr qint64 MAX_XML_SIZE = qint64(16) * 1024 * 1024;

    // The archive is kept, not owned.
    explicit TXQZOxtReader(TXQZZipArchive *AZip);
    virtual ~TXQZOxtReader();

    // Reads description, manifest and configuration document. Raises
    // EXQZOxtReader on malformed XML, EXQZZipArchive on archive errors and
    // EAssertionFailed on a dictionary node without name or locations.
    void ReadOxt();

    const QString &FileId() const { return FFileId; }
    const QString &Publisher() const { return FPublisher; }
    const QString &Version() const { return FVersion; }
    const QList<TXQZDisplayName> &DisplayNames() const { return FDisplayNames; }
    const QList<TXQZDictInfo> &Dictionaries() const { return FDictionaries; }

    // Splits a locale value at every character below 33; no empty tags.
    static QStringList ParseLocales(const QString &AValue);
    // "DICT_SPELL" and "DICT_HYPH", exact; false for anything else.
    static bool TryParseFormat(const QString &AFormat, TXQZDictKind &AKind);

private:
    bool TryGetXml(const QString &AEntry, QDomDocument &ADoc) const;
    void ReadInfo(const QDomElement &ARoot);
    QString ReadManifest(const QDomElement &ARoot) const;
    void ReadXcu(const QDomElement &ARoot);
    void IterateNodes(const QDomElement &AParent);
    void ReadDictionary(const QDomElement &ANode);

    static QString GetAttr(const QDomElement &AElement, const QString &AName);
    static QDomElement GetChildNode(const QDomElement &AElement, const QStringList &APath);
    static QString GetChildText(const QDomElement &AElement, const QStringList &APath);
    static QString GetChildAttr(const QDomElement &AElement, const QStringList &APath, const QString &AName);

    TXQZZipArchive *FZip;
    QString FVersion;
    QString FPublisher;
    QString FFileId;
    QList<TXQZDisplayName> FDisplayNames;
    QList<TXQZDictInfo> FDictionaries;
};
