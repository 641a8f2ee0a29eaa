#pragma once
// The spell checker component and its dictionary model.
//
// Upper part: the dictionaries (TXQZDictionary with its kinds TXQZSpellDict
// and TXQZHyphDict, the checker's list TXQZDictionaries) and the dictionary
// package files (TXQZDictFile and the checker's collection TXQZDictFiles),
// implemented in XQZSpellCheckerDictionaries.cpp.
// Lower part: the checker TXQZSpellChecker, implemented in XQZSpellChecker.cpp.

#include "framework/XQZExceptions.h"
#include "spell/XQZOxtReader.h"
#include "spell/XQZSpellBase.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

class TXQZSpellChecker;
class TXQZDictFile;
class TXQZDictFiles;
class TXQZDictionaries;
class TXQZDictionary;

// A package file that cannot be opened (missing, unreadable). The message
// names the file.
class EXQZDictFile : public Exception
{
public:
    using Exception::Exception;
};

// Events of the checker that concern files and dictionaries. Sender first,
// results by reference.
//  - OnOpenFile may supply the package's stream (an open QIODevice, or one
//    the file opens for reading); the file owns and frees it when it closes.
//  - OnCompareDicts orders the dictionary list: negative puts L first.
using TXQZOnOpenDictFile = std::function<void(QObject *Sender, TXQZDictFile *AFile, QIODevice *&AStream)>;
using TXQZOnCloseDictFile = std::function<void(QObject *Sender, TXQZDictFile *AFile)>;
using TXQZOnCompareDicts = std::function<void(QObject *Sender, TXQZDictionary *L, TXQZDictionary *R, int &AResult)>;

// ---------------------------------------------------------------------------
// Dictionaries

// A locale a dictionary serves: the tag as the package writes it (en-US) and
// the platform's name of that locale, empty when the platform does not know it.
struct TXQZDictLocale
{
    QString Tag;
    QString DisplayName;
};

// One dictionary of an open package file. Created closed; Open switches it on
// and loads its data into the engine (except in design mode), Close switches
// it off. It is destroyed when its file closes.
class TXQZDictionary
{
public:
    TXQZDictionary(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);
    virtual ~TXQZDictionary(); // closes first
    TXQZDictionary(const TXQZDictionary &) = delete;
    TXQZDictionary &operator=(const TXQZDictionary &) = delete;

    void Open();
    void Close();

    TXQZDictFile *Source() const { return FSource; }
    TXQZDictKind Kind() const { return FKind; }
    const QString &Id() const { return FId; }
    const QString &Name() const { return FName; }
    // FileId of the package, "::", Name: the key under which configurations
    // store the dictionary.
    const QString &FullId() const { return FFullId; }
    const QList<TXQZDictLocale> &Locales() const { return FLocales; }
    const QString &Locations() const { return FLocations; }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    void *Handle() const { return FHandle; }
    // Loaded into the engine (switched on and holding a handle).
    bool RealActive() const { return FHandle != nullptr; }
    TXQZSpellChecker *SpellChecker() const;

    // The platform's name of a locale tag (language-country, any letter
    // case), or empty when no known locale has that name.
    static QString LocaleDisplayName(const QString &ATag);
    // A location with every "%origin%/" removed, in any letter case.
    static QString EntryName(const QString &ALocation);

protected:
    // Load the data from the package and create the engine handle; free it.
    virtual void DoOpen() = 0;
    virtual void DoClose() = 0;
    // The whole entry of the source package (raises when it is missing).
    QByteArray ReadEntry(const QString &AEntry) const;

    TXQZDictFile *FSource;
    TXQZDictKind FKind;
    QString FFullId;
    QString FId;
    QString FName;
    QList<TXQZDictLocale> FLocales;
    QString FLocations;
    bool FActive = false;
    void *FHandle = nullptr;
};

// A Hunspell dictionary: an affix file and a word list, located by two entry
// names separated by a space.
class TXQZSpellDict : public TXQZDictionary
{
public:
    TXQZSpellDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);
    ~TXQZSpellDict() override;

    // The affix and word-list entry names of a location value.
    static void ParseLocations(const QString &ALocations, QString &AAffix, QString &ADict);

protected:
    void DoOpen() override;
    void DoClose() override;

private:
    QByteArray FAffix;
    QByteArray FDict;
};

// A hyphenation pattern file.
class TXQZHyphDict : public TXQZDictionary
{
public:
    TXQZHyphDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);
    ~TXQZHyphDict() override;

protected:
    void DoOpen() override;
    void DoClose() override;

private:
    QByteArray FHyph;
};

// Creates the dictionary class of a kind (DICT_CLASSES[AInfo.Kind]).
using TXQZDictClass = TXQZDictionary *(*)(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);
extern const TXQZDictClass DICT_CLASSES[2];

// The checker's list of all dictionaries of all open files, sorted by the
// checker's CompareDics, and the arrays of loaded dictionaries derived from
// it. The list does not own the dictionaries; their files do.
class TXQZDictionaries
{
public:
    explicit TXQZDictionaries(TXQZSpellChecker *AOwner);
    ~TXQZDictionaries();
    TXQZDictionaries(const TXQZDictionaries &) = delete;
    TXQZDictionaries &operator=(const TXQZDictionaries &) = delete;

    TXQZSpellChecker *Owner() const { return FOwner; }

    // Appends, sorts, then Changed.
    void Add(TXQZDictionary *D);
    // Dictionaries of the kinds, in list order; only switched-on ones when AActiveOnly.
    QList<TXQZDictionary *> Find(TXQZDictKinds AKinds, bool AActiveOnly) const;
    // The first dictionary with that package identifier and id (exact), or nullptr.
    TXQZDictionary *Find(const QString &AFileId, const QString &AId) const;
    // Some dictionary of the kinds is switched on (loaded or not).
    bool HasActive(TXQZDictKinds AKinds) const;
    // Moves Spell()[AIndex] to the front; no notification.
    void PrioritizeSpell(int AIndex);
    // Switches on exactly the dictionaries whose full id is listed.
    void ActivateIds(const QStringList &AFullIds);
    // Removes and destroys every dictionary of the file, then Changed.
    void RemoveOf(TXQZDictFile *F);
    // Rebuilds the arrays and tells the checker's links.
    void Changed();
    void ActiveChanged(TXQZDictionary *D);

    const QList<TXQZDictionary *> &All() const { return FAll; }
    // Loaded spelling dictionaries in the order Spell tries them.
    const QList<TXQZDictionary *> &Spell() const { return FFastSpells; }
    // Loaded spelling dictionaries in list order.
    const QList<TXQZDictionary *> &Suggest() const { return FSpells; }
    const QList<TXQZDictionary *> &Analyze() const { return FSpells; }
    const QList<TXQZDictionary *> &Stem() const { return FSpells; }
    // Loaded hyphenation dictionaries in list order.
    const QList<TXQZDictionary *> &Hyph() const { return FHyphs; }

    // The "ActiveDicts" property stored with the checker: the full ids of the
    // switched-on dictionaries in list order. Stored only when not empty;
    // setting it is ActivateIds.
    QStringList ActiveDicts() const;
    void SetActiveDicts(const QStringList &AFullIds) { ActivateIds(AFullIds); }
    bool IsActiveDictsStored() const { return HasActive(TXQZDictKinds{dkSpell, dkHyph}); }

    // The default order: names compared in the user's locale, case-sensitively.
    static int CompareNames(const TXQZDictionary *L, const TXQZDictionary *R);

private:
    void Sort();
    void UpdateArrays();

    TXQZSpellChecker *FOwner;
    QList<TXQZDictionary *> FAll;
    QList<TXQZDictionary *> FFastSpells;
    QList<TXQZDictionary *> FSpells;
    QList<TXQZDictionary *> FHyphs;
};

// ---------------------------------------------------------------------------
// Dictionary package files

// One package file of the checker's Files collection. Active exactly while it
// is open: then it holds the package stream, the ZIP archive over it, the
// package description, and its dictionaries are in the checker's list.
class TXQZDictFile : public QObject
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
class TXQZDictFiles : public QObject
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

// ---------------------------------------------------------------------------
// ==== TXQZSpellChecker ====
// The checker class follows here. What the classes above rely on of it:
//  - bool IsDesigning() const: design mode; dictionaries then switch on
//    without loading anything.
//  - virtual void OpenFile(TXQZDictFile *AFile) and
//    virtual void CloseFile(TXQZDictFile *AFile): the file hooks,
//    implemented in XQZSpellCheckerDictionaries.cpp with the file classes.
//  - virtual int CompareDics(TXQZDictionary *L, TXQZDictionary *R): the order
//    of the dictionary list (OnCompareDicts, else
//    TXQZDictionaries::CompareNames), also implemented there.
//  - Public members TXQZOnOpenDictFile OnOpenFile and
//    TXQZOnCompareDicts OnCompareDicts.
//  - TXQZDictionaries *Dicts() const and TXQZDictFiles *Files() const; the
//    destructor deletes the files first, then the dictionaries.
//  - TXQZSpellBase::Changed reachable from TXQZDictionaries (friend class
//    TXQZDictionaries, or a public using-declaration).

// PROVISIONAL: a minimal stand-in so that the classes above build and can be
// tested until the checker component takes this section over; it is replaced
// as a whole, nothing else refers to its inline bodies.
class TXQZSpellChecker : public TXQZSpellBase
{
    Q_OBJECT

public:
    explicit TXQZSpellChecker(QObject *AOwner = nullptr)
        : TXQZSpellBase(AOwner), FFiles(new TXQZDictFiles(this)), FDicts(new TXQZDictionaries(this))
    {
    }
    ~TXQZSpellChecker() override
    {
        delete FFiles; // closes every file, destroying its dictionaries
        FFiles = nullptr;
        delete FDicts;
        FDicts = nullptr;
    }

    bool IsDesigning() const { return FDesigning; }
    void SetDesigning(bool AValue) { FDesigning = AValue; }
    TXQZDictFiles *Files() const { return FFiles; }
    TXQZDictionaries *Dicts() const { return FDicts; }

    TXQZOnOpenDictFile OnOpenFile;
    TXQZOnCloseDictFile OnCloseFile;
    TXQZOnCompareDicts OnCompareDicts;

    bool LinksActive() override { return !FDicts->Spell().isEmpty(); }
    QString GetWordSeparators() override { return QString(); }
    bool DoSpell(const QChar *) override { return false; }
    void DoDraw(QPainter *, int, int, const TRect *, TXQZSpellAreas *) override {}
    void DoSuggest(const QChar *, QStringList &) override {}

    virtual void OpenFile(TXQZDictFile *AFile);
    virtual void CloseFile(TXQZDictFile *AFile);
    virtual int CompareDics(TXQZDictionary *L, TXQZDictionary *R);

private:
    friend class TXQZDictionaries;

    TXQZDictFiles *FFiles;
    TXQZDictionaries *FDicts;
    bool FDesigning = false;
};
