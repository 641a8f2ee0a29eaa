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
// The spell checker component, implemented in XQZSpellChecker.cpp (its file
// hooks OpenFile, CloseFile and CompareDics in XQZSpellCheckerDictionaries.cpp
// with the file classes).

#include "framework/XQZColor.h"

#include <QVariantMap>

class TXQZCustomIniFile;
class TXQZNHunspell;
class QPainter;
class QWidget;

// Failures of the spell checker component.
class EXQZSpellChecker : public Exception
{
public:
    using Exception::Exception;
};

// The spell checker an application binds its text controls to. It owns the
// dictionary package files (Files) and the dictionaries found in them, answers
// the attached spell links, draws their error marks in LiveSpellColor, and
// offers suggestion, analysis, stemming and hyphenation. A word is correct when
// any loaded spelling dictionary accepts it; the dictionary that accepted the
// latest correct word is asked first next time. Merged results (Suggest,
// Analyze, Stem, Hyphenate) ask the loaded dictionaries of the kind in list
// order and keep the first occurrence of each string.
class TXQZSpellChecker : public TXQZSpellBase
{
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(int LiveSpellColor READ LiveSpellColor WRITE SetLiveSpellColor)

public:
    static constexpr TColor DEF_LIVE_SPELL_COLOR = clRed;

    explicit TXQZSpellChecker(QObject *AOwner = nullptr);
    // Closes every file (destroying all dictionaries and their library
    // handles) and detaches every link.
    ~TXQZSpellChecker() override;

    // True when any loaded spelling dictionary accepts the NUL-terminated
    // word; raises EXQZNHunspell when the library is unavailable.
    bool Spell(const QChar *AWord);
    bool Spell(const QString &AWord);
    QStringList Suggest(const QChar *AWord);
    QStringList Suggest(const QString &AWord);
    QStringList Analyze(const QString &AWord);
    QStringList Stem(const QString &AWord);
    QStringList Hyphenate(const QString &AWord);

    // All dictionaries in list order.
    QList<TXQZDictionary *> Dictionaries() const;
    // The dictionary with that package identifier and id, or nullptr.
    TXQZDictionary *Dictionaries(const QString &AFileId, const QString &AId) const;
    // The dictionaries of those kinds, only the switched-on ones when AActiveOnly.
    QList<TXQZDictionary *> Dictionaries(TXQZDictKinds AKinds, bool AActiveOnly) const;
    bool HasActiveDicts(TXQZDictKinds AKinds) const;

    // Opens every file (when AFiles), then every dictionary of the kinds
    // ADicts; stops at the first failure, which passes on.
    void OpenAll(bool AFiles, TXQZDictKinds ADicts);
    // Closes every file (when AFiles), then every remaining dictionary of the
    // kinds ADicts; stops at the first failure, which passes on.
    void CloseAll(bool AFiles, TXQZDictKinds ADicts);

    // The library binding, fetched at first use; raises EXQZNHunspell
    // "Hunspell dll not found" when the library is unavailable.
    TXQZNHunspell *Hunspell();

    // Configuration: the package files with their open state (when
    // ASaveFiles / ALoadFiles) and the switched-on dictionaries, as INI text
    // (UTF-8 with byte-order mark, CR LF) in a stream or file, or in the
    // current user's key store under the key path AKey.
    void SaveConfig(QIODevice &AStream, bool ASaveFiles);
    // Writes the whole new file before it replaces the old one: a save that
    // fails raises and leaves the old file as it was.
    void SaveConfig(const QString &AFileName, bool ASaveFiles);
    void SaveConfigReg(const QString &AKey, bool ASaveFiles);
    void LoadConfig(QIODevice &AStream, bool ALoadFiles);
    void LoadConfig(const QString &AFileName, bool ALoadFiles);
    void LoadConfigReg(const QString &AKey, bool ALoadFiles);

    // The component's stored state, for a host program to keep with its own
    // settings: "Files" (a list of maps with "FileName" and, when open,
    // "Active" true), then "ActiveDicts" (the full ids of the switched-on
    // dictionaries, when any) and "LiveSpellColor" (when not the default).
    void WriteState(QVariantMap &AState) const;
    // Restores a state written by WriteState: the files are replaced by the
    // stored ones (opening those stored as open), then exactly the listed
    // dictionaries are switched on. A failure passes on.
    void ReadState(const QVariantMap &AState);

    // The only checker while exactly one exists; raises EXQZSpellChecker
    // "No global spell checker available" otherwise.
    static TXQZSpellChecker *Global();
    // Attaches control C's spell link to ASpellChecker and returns the link's
    // settings; raises EXQZSpellChecker "Spell checking is not supported" when
    // the control has no link.
    static TXQZSpellObject *EnableControl(QWidget *C, TXQZSpellBase *ASpellChecker);
    static TXQZSpellObject *EnableControl(QWidget *C);
    // Detaches control C's link from its checker; a control without a link is
    // left alone.
    static void DisableControl(QWidget *C);
    // O := the settings of C's link, or nullptr without one; true when set.
    static bool TryGetSettings(QWidget *C, TXQZSpellObject *&O);

    // Design-time information text; no run-time effect.
    QString About() const { return FAbout; }
    void SetAbout(const QString &) {}
    TXQZDictFiles *Files() const { return FFiles; }
    void SetFiles(const TXQZDictFiles *Value);
    TXQZDictionaries *Dicts() const { return FDicts; }
    TColor LiveSpellColor() const { return FLiveSpellColor; }
    // A different colour is stored and every attached link repaints.
    void SetLiveSpellColor(TColor Value);

    // Design mode: dictionaries switch on without loading anything.
    bool IsDesigning() const { return FDesigning; }
    void SetDesigning(bool AValue) { FDesigning = AValue; }

    // Events. OnOpenFile may supply a package's stream; OnCompareDicts orders
    // the dictionary list. OnCloseFile is kept for programs that set it;
    // closing a file does not raise it.
    TXQZOnOpenDictFile OnOpenFile;
    TXQZOnCloseDictFile OnCloseFile;
    TXQZOnCompareDicts OnCompareDicts;

    // TXQZSpellBase
    bool LinksActive() override;
    QString GetWordSeparators() override;
    bool DoSpell(const QChar *AWord) override;
    void DoDraw(QPainter *DC, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas) override;
    void DoSuggest(const QChar *AWord, QStringList &AResult) override;

    // Supplies the stream of a file being opened: OnOpenFile's, or the
    // package file opened for reading.
    virtual void OpenFile(TXQZDictFile *AFile);
    // Destroys the file's dictionaries and frees its stream.
    virtual void CloseFile(TXQZDictFile *AFile);
    // The order of two dictionaries: OnCompareDicts when assigned, otherwise
    // their names compared in the user's locale.
    virtual int CompareDics(TXQZDictionary *L, TXQZDictionary *R);

protected:
    virtual void DoSaveConfig(TXQZCustomIniFile &F, bool ASaveFiles);
    virtual void DoLoadConfig(TXQZCustomIniFile &F, bool ALoadFiles);

private:
    friend class TXQZDictionaries; // reports changes of the dictionaries to the links

    static QList<TXQZSpellChecker *> *FSpellCheckers;

    QString FAbout;
    TXQZNHunspell *FHunspell = nullptr;
    TXQZDictFiles *FFiles = nullptr;
    TXQZDictionaries *FDicts = nullptr;
    TColor FLiveSpellColor = DEF_LIVE_SPELL_COLOR;
    bool FDesigning = false;
};
