#pragma once
// The spell checker component: asks every switched-on dictionary and merges
// the answers, serves the attached spell links, and keeps its configuration.

#include "framework/XQZExport.h"
#include "framework/XQZColor.h"
#include "framework/XQZExceptions.h"
#include "spell/XQZDictFile.h"
#include "spell/XQZDictionary.h"
#include "spell/XQZPersonalWords.h"
#include "spell/XQZSpellCheckerBase.h"
#include "spell/XQZSpellLink.h"
#include "spell/XQZSpellObject.h"

#include <QList>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QIODevice;
class QPainter;
class TXQZCustomIniFile;
class TXQZNHunspell;

// Failures of the spell checker component.
class XQZ_EXPORT EXQZSpellChecker : public Exception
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
class XQZ_EXPORT TXQZSpellChecker : public TXQZSpellBase
{
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(int LiveSpellColor READ LiveSpellColor WRITE SetLiveSpellColor NOTIFY changed)

public:
    static constexpr TColor DEF_LIVE_SPELL_COLOR = clRed;

    explicit TXQZSpellChecker(QObject *AOwner = nullptr);
    // A checker whose personal word list comes from APersonalFileName
    // instead of the default file, which is then never read (empty: no file,
    // words added are kept in memory only). A program that sets its own list
    // makes its checker this way, so that the user's list neither costs
    // time nor shows up in its results or warnings.
    TXQZSpellChecker(QObject *AOwner, const QString &APersonalFileName);
    // Closes every file (destroying all dictionaries and their library
    // handles) and detaches every link.
    ~TXQZSpellChecker() override;

    // True when any loaded spelling dictionary accepts the NUL-terminated
    // word, as written or with its apostrophes in the other form (U+2019 for
    // ' and the other way round: dictionaries differ in which they list);
    // raises EXQZNHunspell when the library is unavailable.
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

    // Words the user taught: correct for every spelling dictionary, those
    // loaded now and those switched on later, as the engine takes them (its
    // case rules apply and suggestions offer them). The list is read from
    // TXQZPersonalWords::DefaultFileName() (or the file given to the
    // constructor) when the checker is made; a file that cannot be read is
    // reported once as a warning and stays untouched (PersonalWords()->Error()
    // tells why).
    const TXQZPersonalWords *PersonalWords() const { return FPersonal.get(); }
    QString PersonalFileName() const { return FPersonal->FileName(); }
    // Reads the list from another file (empty: keep added words in memory
    // only) and gives its words to the loaded dictionaries; raises
    // EXQZPersonalWords naming the file when it cannot be read. Words of the
    // list read before stay in the dictionaries loaded now until they are
    // loaded again, so set it before switching dictionaries on.
    void SetPersonalFileName(const QString &AFileName);
    // Makes AWord correct from now on and appends it to the personal file.
    // A word the list cannot hold (empty, with white space) raises
    // EXQZPersonalWords before anything changes; a file that cannot be
    // saved raises it after the word became correct for this session.
    void AddToDictionary(const QString &AWord);
    // Treats AWord (exactly as written) as correct until the checker goes;
    // nothing is saved.
    void IgnoreAll(const QString &AWord);
    bool IsIgnored(const QString &AWord) const { return FIgnored.contains(AWord); }
    // Gives the personal words to a freshly loaded engine handle.
    void ApplyPersonalWords(void *AHandle);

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
    static TXQZSpellObject *EnableControl(QObject *C, TXQZSpellBase *ASpellChecker);
    static TXQZSpellObject *EnableControl(QObject *C);
    // Detaches control C's link from its checker; a control without a link is
    // left alone.
    static void DisableControl(QObject *C);
    // O := the settings of C's link, or nullptr without one; true when set.
    static bool TryGetSettings(QObject *C, TXQZSpellObject *&O);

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
    // closing a file does not raise it. All three stay handlers without a
    // signal: the first two answer through a reference argument, the third
    // is never raised. Changes of the usable dictionaries are the signal
    // changed().
    TXQZOnOpenDictFile OnOpenFile;
    TXQZOnCloseDictFile OnCloseFile;
    TXQZOnCompareDicts OnCompareDicts;

    // TXQZSpellBase
    bool LinksActive() override;
    QString GetWordSeparators() override;
    // The word characters of every loaded spelling dictionary together,
    // each once, without the letters, digits and marks among them.
    QString GetWordChars() override;
    bool DoSpell(const QChar *AWord) override;
    void DoDraw(QPainter *DC, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas) override;
    void DoSuggest(const QChar *AWord, QStringList &AResult) override;
    bool CanLearnWords() override { return true; }
    void DoAddWord(const QString &AWord) override { AddToDictionary(AWord); }
    void DoIgnoreWord(const QString &AWord) override { IgnoreAll(AWord); }

    // Supplies the stream of a file being opened: OnOpenFile's, or the
    // package file opened for reading.
    virtual void OpenFile(TXQZDictFile *AFile);
    // Destroys the file's dictionaries and frees its stream.
    virtual void CloseFile(TXQZDictFile *AFile);
    // The order of two dictionaries: OnCompareDicts when assigned, otherwise
    // their names compared in the user's locale.
    virtual int CompareDics(TXQZDictionary *L, TXQZDictionary *R);

protected:
    // Everything that decides what is correct (dictionaries, taught and
    // ignored words) and how errors look goes through here: the remembered
    // verdicts are forgotten, then every attached link refreshes.
    void Changed();

    virtual void DoSaveConfig(TXQZCustomIniFile &F, bool ASaveFiles);
    virtual void DoLoadConfig(TXQZCustomIniFile &F, bool ALoadFiles);

private:
    // Any loaded spelling dictionary accepts AWord exactly as written.
    bool SpellAsWritten(TXQZNHunspell *AHunspell, const QString &AWord);

    friend class TXQZDictionaries; // reports changes of the dictionaries to the links

    static QList<TXQZSpellChecker *> *FSpellCheckers;

    QString FAbout;
    TXQZNHunspell *FHunspell = nullptr;
    TXQZDictFiles *FFiles = nullptr;
    TXQZDictionaries *FDicts = nullptr;
    TColor FLiveSpellColor = DEF_LIVE_SPELL_COLOR;
    bool FDesigning = false;
    std::unique_ptr<TXQZPersonalWords> FPersonal;
    QSet<QString> FIgnored;
    // The links' words and their verdicts: an edit scans its line anew, and
    // its words were nearly all asked before. Forgotten on every change.
    QHash<QString, bool> FVerdicts;
};
