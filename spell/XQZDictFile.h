#pragma once
// The dictionary package files of a spell checker: TXQZDictFile and the
// checker's collection TXQZDictFiles.

#include "framework/XQZExport.h"
#include "framework/XQZExceptions.h"
#include "spell/XQZDictionary.h"
#include "spell/XQZOxtReader.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

class TXQZDictFiles;

// A package file that cannot be opened (missing, unreadable). The message
// names the file.
class XQZ_EXPORT EXQZDictFile : public Exception
{
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Dictionary package files

// One package file of the checker's Files collection. Active exactly while it
// is open: then it holds the package stream, the ZIP archive over it, the
// package description, and its dictionaries are in the checker's list.
class XQZ_EXPORT TXQZDictFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    // A new closed item at the end of the collection.
    explicit TXQZDictFile(TXQZDictFiles *ACollection);
    ~TXQZDictFile() override; // closes, then leaves the collection

    // Opens the package and creates its dictionaries (switched off). On any
    // failure the file is closed again and the exception passes on.
    void Open();
    // Destroys its dictionaries and releases archive and stream.
    void Close();

    bool Active() const { return FStream != nullptr; }
    void SetActive(bool Value);
    const QString &FileName() const { return FFileName; }
    // A different name closes the file (it is not reopened).
    void SetFileName(const QString &Value);
    const QString &FileId() const { return FFileId; }
    const QString &Publisher() const { return FPublisher; }
    const QString &Version() const { return FVersion; }
    const QString &DisplayName() const { return FDisplayName; }

    TXQZDictFiles *Collection() const { return FCollection; }
    int Index() const;
    int ID() const { return FID; }
    TXQZSpellChecker *SpellChecker() const;
    // The open package (nullptr while closed); dictionaries read from it.
    TXQZZipArchive *Zip() const { return FZip.get(); }
    QIODevice *Stream() const { return FStream; }

    // The package name for the user: the name in the user's language, else
    // the English one, else the first; empty without names. Languages match
    // without regard to letter case; "en-US" does not match "en".
    static QString ChooseDisplayName(const QList<TXQZDisplayName> &ANames, const QString &AUserLanguage);
    // The language code of the user's default locale (empty for the C locale).
    static QString UserLanguage();

private:
    friend class TXQZSpellChecker; // OpenFile and CloseFile set and free FStream
    friend class TXQZDictFiles;

    void InitDisplayName(const QList<TXQZDisplayName> &ANames);

    TXQZDictFiles *FCollection;
    int FID;
    QIODevice *FStream = nullptr;
    std::unique_ptr<TXQZZipArchive> FZip;
    QString FFileName;
    QString FFileId;
    QString FPublisher;
    QString FVersion;
    QString FDisplayName;
};

// The checker's published Files: an owned collection of package files.
// Removing or clearing items destroys them; destroying an item closes it.
class XQZ_EXPORT TXQZDictFiles : public QObject
{
    Q_OBJECT

public:
    // The checker destroys its collection itself, before its dictionaries.
    explicit TXQZDictFiles(TXQZSpellChecker *AOwner);
    ~TXQZDictFiles() override; // clears the items first

    TXQZSpellChecker *SpellChecker() const { return FOwner; }

    TXQZDictFile *Add();
    TXQZDictFile *Insert(int AIndex);
    void Delete(int AIndex);
    void Clear();
    int Count() const { return int(FItems.size()); }
    TXQZDictFile *Items(int AIndex) const { return FItems.at(AIndex); }
    TXQZDictFile *operator[](int AIndex) const { return FItems.at(AIndex); }
    TXQZDictFile *FindItemID(int AID) const;
    int IndexOf(const TXQZDictFile *AFile) const { return int(FItems.indexOf(const_cast<TXQZDictFile *>(AFile))); }
    const QList<TXQZDictFile *> &List() const { return FItems; }
    // The file names in collection order.
    QStringList FileNames() const;

    // Replaces the items by copies of the other collection's: file name and
    // open state. A failure empties the collection and passes on.
    void Assign(const TXQZDictFiles &ASource);
    // Replaces the items by one per path, opened when AOpenFiles. A failure
    // empties the collection and passes on.
    void SetFileList(const QStringList &APaths, bool AOpenFiles);
    // SetFileList with the files directly in APath matching the wildcard
    // pattern (letter case ignored), in name order.
    void SetFromDir(const QString &APath, const QString &ASearchPattern, bool AOpenFiles);

private:
    friend class TXQZDictFile;

    TXQZSpellChecker *FOwner;
    QList<TXQZDictFile *> FItems;
    int FNextID = 0;
};
