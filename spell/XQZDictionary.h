#pragma once
// The dictionaries of a spell checker: TXQZDictionary with its kinds
// TXQZSpellDict and TXQZHyphDict, and the checker's list TXQZDictionaries.

#include "framework/XQZExport.h"
#include "framework/XQZExceptions.h"
#include "spell/XQZOxtReader.h"
#include "spell/XQZSpellTypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

class TXQZSpellChecker;
class TXQZDictFile;
class TXQZDictionaries;
class TXQZDictionary;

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
struct XQZ_EXPORT TXQZDictLocale
{
    QString Tag;
    QString DisplayName;
};

// One dictionary of an open package file. Created closed; Open switches it on
// and loads its data into the engine (except in design mode), Close switches
// it off. It is destroyed when its file closes.
class XQZ_EXPORT TXQZDictionary
{
public:
    TXQZDictionary(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);
    // Destroys D after handing its data back to the engine (DoClose): the
    // one way a dictionary is destroyed, so that no kind has to remember to
    // close in its own destructor (where the base could no longer reach it).
    static void Free(TXQZDictionary *D);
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
    // The characters a loaded spelling dictionary declares part of words
    // (WORDCHARS of its affix file); empty otherwise.
    const QString &WordChars() const { return FWordChars; }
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
    // Only Free destroys a dictionary.
    virtual ~TXQZDictionary();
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
    QString FWordChars;
};

// A Hunspell dictionary: an affix file and a word list, located by two entry
// names separated by a space.
class XQZ_EXPORT TXQZSpellDict : public TXQZDictionary
{
public:
    TXQZSpellDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);

    // The affix and word-list entry names of a location value.
    static void ParseLocations(const QString &ALocations, QString &AAffix, QString &ADict);

protected:
    ~TXQZSpellDict() override;
    void DoOpen() override;
    void DoClose() override;
};

// A hyphenation pattern file.
class XQZ_EXPORT TXQZHyphDict : public TXQZDictionary
{
public:
    TXQZHyphDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);

protected:
    ~TXQZHyphDict() override;
    void DoOpen() override;
    void DoClose() override;
};

// Creates the dictionary class of a kind (DICT_CLASSES[AInfo.Kind]).
using TXQZDictClass = TXQZDictionary *(*)(TXQZDictFile *ASource, const TXQZDictInfo &AInfo);
extern const TXQZDictClass DICT_CLASSES[2];

// The checker's list of all dictionaries of all open files, sorted by the
// checker's CompareDics, and the arrays of loaded dictionaries derived from
// it. The list does not own the dictionaries; their files do.
class XQZ_EXPORT TXQZDictionaries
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
