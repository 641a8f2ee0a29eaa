// The dictionary model and the dictionary package files of the spell checker,
// with the checker's file hooks and its dictionary order.

#include "spell/XQZSpellChecker.h"
#include "spell/XQZHunspell.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <memory>

namespace {

const char *const UNIT = "XQZSpellChecker";

// Names of all locales the platform knows, keyed by their lower-case
// language-country tag; built once. Where several locales share a tag (one
// language written in two scripts) the first one names it.
const QHash<QString, QString> &KnownLocaleNames()
{
    // Built on first call and reused after. Each locale is named by its lower-case
    // language-country tag, for example en_US gives the key "en-us".
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        const QList<QLocale> all =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale &locale : all) {
            // The C locale and locales without a territory never enter the map, so a bare language
            // tag finds no name.
            if (locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory)
                continue;
            const QString tag = locale.name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
            // Tags without a country part are skipped, and an existing tag is never overwritten,
            // so the first locale listed for a tag keeps it.
            if (!tag.contains(QLatin1Char('-')) || map.contains(tag))
                continue;
            map.insert(tag, QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                                          QLocale::territoryToString(locale.territory())));
        }
        return map;
    }();
    return names;
}

} // namespace

// ---------------------------------------------------------------------------
// TXQZDictionary

TXQZDictionary::TXQZDictionary(TXQZDictFile *ASource, const TXQZDictInfo &AInfo)
    : FSource(ASource), FKind(AInfo.Kind), FId(AInfo.Name), FName(AInfo.Name), FLocations(AInfo.Locations)
{
    FLocales.reserve(AInfo.Locales.size());
    for (const QString &tag : AInfo.Locales)
        FLocales.append({tag, LocaleDisplayName(tag)});
    // The full id joins the package identifier and the name with "::". A package id "pkg" and the
    // name "de" give "pkg::de"; without a source it is "::de". ActiveDicts stores this form and
    // ActivateIds matches it exactly.
    FFullId = (ASource ? ASource->FileId() : QString()) + QStringLiteral("::") + FName;
}

TXQZDictionary::~TXQZDictionary() = default;

QString TXQZDictionary::LocaleDisplayName(const QString &ATag)
{
    // Lookup ignores case. An unknown tag yields an empty string, because QHash::value returns a
    // default-constructed value.
    return KnownLocaleNames().value(ATag.toLower());
}

QString TXQZDictionary::EntryName(const QString &ALocation)
{
    QString name = ALocation;
    // Every occurrence of "%origin%/" is removed, whatever its case, so "%origin%/dict/a.aff"
    // becomes "dict/a.aff".
    return name.remove(QStringLiteral("%origin%/"), Qt::CaseInsensitive);
}

TXQZSpellChecker *TXQZDictionary::SpellChecker() const
{
    return FSource ? FSource->SpellChecker() : nullptr;
}

QByteArray TXQZDictionary::ReadEntry(const QString &AEntry) const
{
    // A dictionary can read only while its package file has an open archive; otherwise this raises
    // EXQZZipArchive naming the file, the dictionary and the entry.
    TXQZZipArchive *zip = FSource ? FSource->Zip() : nullptr;
    if (!zip)
        throw EXQZZipArchive(QStringLiteral("%1: dictionary \"%2\" has no open package to read \"%3\" from")
                                 .arg(FSource ? FSource->FileName() : QString(), FName, AEntry));
    return zip->Read(AEntry);
}

void TXQZDictionary::Open()
{
    if (FActive)
        return;
    TXQZSpellChecker *checker = SpellChecker();
    // In design mode nothing is loaded. The dictionary still counts as switched on, with no
    // handle.
    if (!(checker && checker->IsDesigning())) {
        try {
            DoOpen();
        } catch (...) {
            DoClose();
            FHandle = nullptr;
            FActive = false;
            throw;
        }
    }
    FActive = true;
    // The list rebuilds its arrays of usable dictionaries and then tells the checker, which
    // refreshes the links.
    if (checker)
        checker->Dicts()->ActiveChanged(this);
}

void TXQZDictionary::Close()
{
    if (!FActive)
        return;
    // A handle is freed even when the checker entered design mode after the
    // dictionary was loaded.
    DoClose();
    FHandle = nullptr;
    FActive = false;
    if (TXQZSpellChecker *checker = SpellChecker())
        checker->Dicts()->ActiveChanged(this);
}

void TXQZDictionary::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    if (Value)
        Open();
    else
        Close();
}

// ---------------------------------------------------------------------------
// TXQZSpellDict and TXQZHyphDict

TXQZSpellDict::TXQZSpellDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo) : TXQZDictionary(ASource, AInfo) {}

TXQZSpellDict::~TXQZSpellDict()
{
    // Destruction frees the handle without notifying: the list that drops
    // the dictionary tells the checker.
    try {
        DoClose();
    } catch (...) {
    }
}

void TXQZSpellDict::ParseLocations(const QString &ALocations, QString &AAffix, QString &ADict)
{
    // Two locations separated by white space; surrounding white space (a
    // value written over several lines) is ignored. Without a separator the
    // affix entry is empty and the word list is the whole value.
    const QString value = ALocations.trimmed();
    // The first character with code 32 or less splits the value: space, tab, CR, LF and other
    // control characters. For "%origin%/x.aff %origin%/x.dic" the split falls at 14, giving the
    // affix entry "x.aff" and the word list "x.dic".
    qsizetype p = -1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i).unicode() <= 32) {
            p = i;
            break;
        }
    }
    if (p < 0) {
        AAffix.clear();
        ADict = EntryName(value);
    } else {
        AAffix = EntryName(value.left(p));
        ADict = EntryName(value.mid(p + 1).trimmed());
    }
}

void TXQZSpellDict::DoOpen()
{
    TXQZNHunspell *hunspell = TXQZNHunspell::Get();
    QString affixEntry;
    QString dictEntry;
    ParseLocations(FLocations, affixEntry, dictEntry);
    FAffix = ReadEntry(affixEntry);
    FDict = ReadEntry(dictEntry);
    // Both buffers stay in members for as long as the handle lives; they are freed only by
    // DoClose.
    FHandle = hunspell->HunspellInit(FAffix, FDict, QByteArray());
    // No exception is raised, so Open still marks the dictionary switched on.
    if (!FHandle) {
        // The engine refused the data: the dictionary stays switched on
        // without taking part; its buffers are of no use.
        FAffix = QByteArray();
        FDict = QByteArray();
    }
}

void TXQZSpellDict::DoClose()
{
    // The fields are cleared whether or not a handle existed. A second DoClose, as in the
    // destructor after Close, then changes nothing.
    if (FHandle)
        TXQZNHunspell::Get()->HunspellFree(FHandle);
    FHandle = nullptr;
    FAffix = QByteArray();
    FDict = QByteArray();
}

TXQZHyphDict::TXQZHyphDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo) : TXQZDictionary(ASource, AInfo) {}

TXQZHyphDict::~TXQZHyphDict()
{
    try {
        DoClose();
    } catch (...) {
    }
}

void TXQZHyphDict::DoOpen()
{
    TXQZNHunspell *hunspell = TXQZNHunspell::Get();
    // A hyphenation dictionary has a single location, trimmed and stripped of its origin prefix.
    FHyph = ReadEntry(EntryName(FLocations.trimmed()));
    FHandle = hunspell->HyphenInit(FHyph);
    if (!FHandle)
        FHyph = QByteArray();
}

void TXQZHyphDict::DoClose()
{
    if (FHandle)
        TXQZNHunspell::Get()->HyphenFree(FHandle);
    FHandle = nullptr;
    FHyph = QByteArray();
}

namespace {
TXQZDictionary *NewSpellDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo)
{
    return new TXQZSpellDict(ASource, AInfo);
}
TXQZDictionary *NewHyphDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo)
{
    return new TXQZHyphDict(ASource, AInfo);
}
} // namespace

// Indexed by the dictionary kind in TXQZDictFile::Open: the spelling factory at 0, the hyphenation
// factory at 1.
const TXQZDictClass DICT_CLASSES[2] = {&NewSpellDict, &NewHyphDict};

// ---------------------------------------------------------------------------
// TXQZDictionaries

TXQZDictionaries::TXQZDictionaries(TXQZSpellChecker *AOwner) : FOwner(AOwner) {}

TXQZDictionaries::~TXQZDictionaries() = default;

// Each added dictionary is sorted into place and announced separately, so opening a package
// notifies once per dictionary it holds.
void TXQZDictionaries::Add(TXQZDictionary *D)
{
    FAll.append(D);
    Sort();
    Changed();
}

void TXQZDictionaries::Sort()
{
    // Insertion sort: stable, and it ends with every dictionary in place
    // whatever a comparison handler answers (an inconsistent order cannot
    // make it run past the list).
    for (qsizetype i = 1; i < FAll.size(); ++i) {
        // The stored order changes only where the comparison answers a positive value. Equal
        // dictionaries keep their insertion order.
        for (qsizetype j = i; j > 0 && FOwner->CompareDics(FAll[j - 1], FAll[j]) > 0; --j)
            FAll.swapItemsAt(j - 1, j);
    }
}

int TXQZDictionaries::CompareNames(const TXQZDictionary *L, const TXQZDictionary *R)
{
    // One collator per user locale, made again when the default locale changes.
    static QString collatorLocale;
    static std::unique_ptr<QCollator> collator;
    const QLocale user;
    if (!collator || collatorLocale != user.name()) {
        collator = std::make_unique<QCollator>(user);
        // Case-sensitive, so names that differ only in letter case still compare unequal.
        collator->setCaseSensitivity(Qt::CaseSensitive);
        collatorLocale = user.name();
    }
    return collator->compare(L->Name(), R->Name());
}

QList<TXQZDictionary *> TXQZDictionaries::Find(TXQZDictKinds AKinds, bool AActiveOnly) const
{
    QList<TXQZDictionary *> result;
    for (TXQZDictionary *d : FAll) {
        // Results keep the list order, which is the sorted order.
        if (AKinds.Contains(d->Kind()) && (!AActiveOnly || d->Active()))
            result.append(d);
    }
    return result;
}

TXQZDictionary *TXQZDictionaries::Find(const QString &AFileId, const QString &AId) const
{
    for (TXQZDictionary *d : FAll) {
        // Both the id and the package identifier must match, so a dictionary without a source file
        // is never found here.
        if (d->Id() == AId && d->Source() && d->Source()->FileId() == AFileId)
            return d;
    }
    return nullptr;
}

bool TXQZDictionaries::HasActive(TXQZDictKinds AKinds) const
{
    for (const TXQZDictionary *d : FAll) {
        if (d->Active() && AKinds.Contains(d->Kind()))
            return true;
    }
    return false;
}

void TXQZDictionaries::PrioritizeSpell(int AIndex)
{
    // Moves one entry to the front and leaves the others in their relative order: index 2 of [A,
    // B, C] gives [C, A, B]. UpdateArrays undoes this ordering on every change.
    XQZ_ASSERT(AIndex >= 0 && AIndex < FFastSpells.size(), UNIT);
    if (AIndex > 0)
        FFastSpells.move(AIndex, 0);
}

void TXQZDictionaries::ActivateIds(const QStringList &AFullIds)
{
    // Over a snapshot: switching dictionaries on and off does not change
    // membership, but a notified link must not see a list in motion.
    const QList<TXQZDictionary *> all = FAll;
    // Each dictionary listed is switched on and every other one off; ids naming no dictionary are
    // ignored. Each switch notifies on its own.
    for (TXQZDictionary *d : all)
        d->SetActive(AFullIds.contains(d->FullId()));
}

void TXQZDictionaries::RemoveOf(TXQZDictFile *F)
{
    // Walking backwards keeps the remaining indices valid after takeAt. Destructors do not notify,
    // so the single Changed below reports all removals, and it runs even when none matched.
    for (qsizetype i = FAll.size() - 1; i >= 0; --i) {
        if (FAll[i]->Source() == F)
            delete FAll.takeAt(i);
    }
    Changed();
}

void TXQZDictionaries::Changed()
{
    // The arrays are rebuilt before the checker is told, so refreshed links already see the new
    // set.
    UpdateArrays();
    FOwner->Changed();
}

void TXQZDictionaries::ActiveChanged(TXQZDictionary *)
{
    Changed();
}

void TXQZDictionaries::UpdateArrays()
{
    // A first pass counts the entries so both arrays are reserved once.
    qsizetype spells = 0;
    qsizetype hyphs = 0;
    for (const TXQZDictionary *d : FAll) {
        if (d->RealActive())
            ++(d->Kind() == dkSpell ? spells : hyphs);
    }
    FSpells.clear();
    FHyphs.clear();
    FSpells.reserve(spells);
    FHyphs.reserve(hyphs);
    for (TXQZDictionary *d : FAll) {
        if (d->RealActive())
            (d->Kind() == dkSpell ? FSpells : FHyphs).append(d);
    }
    // The fast order starts again as list order, so any earlier priority is lost.
    FFastSpells = FSpells;
}

QStringList TXQZDictionaries::ActiveDicts() const
{
    QStringList ids;
    for (const TXQZDictionary *d : FAll) {
        // Uses Active rather than RealActive, so dictionaries switched on in design mode are saved
        // as well.
        if (d->Active())
            ids << d->FullId();
    }
    return ids;
}

// ---------------------------------------------------------------------------
// TXQZDictFile

TXQZDictFile::TXQZDictFile(TXQZDictFiles *ACollection)
    : QObject(ACollection), FCollection(ACollection), FID(ACollection->FNextID++)
{
    // Every file joins its collection on construction and takes the next ID. IDs are never handed
    // out again.
    FCollection->FItems.append(this);
}

TXQZDictFile::~TXQZDictFile()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot pass an exception on; the file is closed as far
        // as the failing step allowed.
    }
    // Leaving the list here is what lets Clear and Delete work by deleting alone.
    FCollection->FItems.removeOne(this);
}

int TXQZDictFile::Index() const
{
    return FCollection->IndexOf(this);
}

TXQZSpellChecker *TXQZDictFile::SpellChecker() const
{
    return FCollection->SpellChecker();
}

void TXQZDictFile::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (Value)
        Open();
    else
        Close();
}

void TXQZDictFile::SetFileName(const QString &Value)
{
    if (Value == FFileName)
        return;
    // Closing first destroys the old package's dictionaries before the name changes.
    Close();
    FFileName = Value;
}

void TXQZDictFile::Open()
{
    if (Active())
        return;
    TXQZSpellChecker *checker = SpellChecker();
    try {
        checker->OpenFile(this);
        // The OpenFile of this class either supplies a stream or raises, so this check can only
        // trip for an override.
        if (!FStream)
            throw EAssertionFailed(QStringLiteral("Assertion failure: no stream for the dictionary package %1").arg(FFileName),
                                   UNIT, __LINE__);
        // The archive reads from the stream, then the manifest supplies identity, display names
        // and the dictionaries. Any failure in these steps closes the file again and passes the
        // error on.
        FZip = std::make_unique<TXQZZipArchive>(FStream, FFileName);
        TXQZOxtReader reader(FZip.get());
        reader.ReadOxt();
        FFileId = reader.FileId();
        FPublisher = reader.Publisher();
        FVersion = reader.Version();
        InitDisplayName(reader.DisplayNames());
        for (const TXQZDictInfo &info : reader.Dictionaries())
            checker->Dicts()->Add(DICT_CLASSES[info.Kind](this, info));
    } catch (...) {
        Close();
        throw;
    }
}

void TXQZDictFile::Close()
{
    if (!Active())
        return;
    // The archive goes before CloseFile deletes the stream it reads from.
    FZip.reset();
    SpellChecker()->CloseFile(this); // destroys the dictionaries, frees the stream
    FStream = nullptr;
    FFileId.clear();
    FPublisher.clear();
    FVersion.clear();
    FDisplayName.clear();
}

QString TXQZDictFile::UserLanguage()
{
    const QLocale user;
    if (user.language() == QLocale::C || user.language() == QLocale::AnyLanguage)
        return QString();
    // Gives the language code of the default locale, for example "de" for a German locale, and an
    // empty string for the C locale.
    return QLocale::languageToCode(user.language());
}

QString TXQZDictFile::ChooseDisplayName(const QList<TXQZDisplayName> &ANames, const QString &AUserLanguage)
{
    auto tryGetName = [&](const QString &ALang, QString &AName) {
        for (const TXQZDisplayName &n : ANames) {
            // The whole tag is compared, ignoring case, so "en-US" does not match "en".
            if (n.LangTag.compare(ALang, Qt::CaseInsensitive) == 0) {
                AName = n.DisplayName;
                return true;
            }
        }
        return false;
    };
    QString name;
    if (!AUserLanguage.isEmpty() && tryGetName(AUserLanguage, name))
        return name;
    if (tryGetName(QStringLiteral("en"), name))
        return name;
    // The order is the user's language, then "en", then the first name listed. An empty list
    // yields an empty name; for names [fr, en] and user language "de" the "en" name wins.
    return ANames.isEmpty() ? QString() : ANames.first().DisplayName;
}

void TXQZDictFile::InitDisplayName(const QList<TXQZDisplayName> &ANames)
{
    FDisplayName = ChooseDisplayName(ANames, UserLanguage());
}

// ---------------------------------------------------------------------------
// TXQZDictFiles

TXQZDictFiles::TXQZDictFiles(TXQZSpellChecker *AOwner) : QObject(AOwner), FOwner(AOwner) {}

TXQZDictFiles::~TXQZDictFiles()
{
    // Deleting each file closes it, which destroys its dictionaries.
    Clear();
}

TXQZDictFile *TXQZDictFiles::Add()
{
    return new TXQZDictFile(this);
}

TXQZDictFile *TXQZDictFiles::Insert(int AIndex)
{
    XQZ_ASSERT(AIndex >= 0 && AIndex <= FItems.size(), UNIT);
    TXQZDictFile *file = Add();
    // The file is appended and then moved; AIndex equal to the count leaves it last.
    FItems.move(FItems.size() - 1, AIndex);
    return file;
}

void TXQZDictFiles::Delete(int AIndex)
{
    XQZ_ASSERT(AIndex >= 0 && AIndex < FItems.size(), UNIT);
    delete FItems.at(AIndex);
}

void TXQZDictFiles::Clear()
{
    // Each destructor removes its file from FItems, so the list shrinks until the loop ends.
    while (!FItems.isEmpty())
        delete FItems.last();
}

TXQZDictFile *TXQZDictFiles::FindItemID(int AID) const
{
    for (TXQZDictFile *file : FItems) {
        if (file->ID() == AID)
            return file;
    }
    return nullptr;
}

QStringList TXQZDictFiles::FileNames() const
{
    QStringList names;
    for (const TXQZDictFile *file : FItems)
        names << file->FileName();
    return names;
}

void TXQZDictFiles::Assign(const TXQZDictFiles &ASource)
{
    if (&ASource == this)
        return;
    // Names and open states are copied before Clear. If anything fails, the list is left empty and
    // the error passes on.
    QList<QPair<QString, bool>> items;
    for (const TXQZDictFile *file : ASource.FItems)
        items.append({file->FileName(), file->Active()});
    Clear();
    try {
        for (const auto &item : items) {
            TXQZDictFile *file = Add();
            file->SetFileName(item.first);
            file->SetActive(item.second);
        }
    } catch (...) {
        Clear();
        throw;
    }
}

void TXQZDictFiles::SetFileList(const QStringList &APaths, bool AOpenFiles)
{
    // The whole list is replaced. If a file fails to open, every file is removed again, those
    // before it included.
    Clear();
    try {
        for (const QString &path : APaths) {
            TXQZDictFile *file = Add();
            file->SetFileName(path);
            file->SetActive(AOpenFiles);
        }
    } catch (...) {
        Clear();
        throw;
    }
}

void TXQZDictFiles::SetFromDir(const QString &APath, const QString &ASearchPattern, bool AOpenFiles)
{
    const QDir dir(APath);
    if (APath.isEmpty() || !dir.exists())
        throw EXQZDictFile(QStringLiteral("%1: the dictionary folder does not exist").arg(APath));
    QStringList paths;
    // Only files, hidden ones included, matching the single pattern, sorted by name.
    const QStringList names = dir.entryList(QStringList{ASearchPattern}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        paths << dir.filePath(name);
    SetFileList(paths, AOpenFiles);
}

// ---------------------------------------------------------------------------
// The checker's file hooks and dictionary order

void TXQZSpellChecker::OpenFile(TXQZDictFile *AFile)
{
    // A handler may hand over its own stream. It is deleted in CloseFile like one opened here.
    if (OnOpenFile)
        OnOpenFile(this, AFile, AFile->FStream);
    if (AFile->FStream)
        return;
    auto file = std::make_unique<QFile>(AFile->FileName());
    if (!file->open(QIODevice::ReadOnly))
        throw EXQZDictFile(QStringLiteral("%1: the dictionary package cannot be opened: %2")
                               .arg(AFile->FileName(), file->errorString()));
    // The file takes ownership of the stream until CloseFile deletes it.
    AFile->FStream = file.release();
}

void TXQZSpellChecker::CloseFile(TXQZDictFile *AFile)
{
    // The stream goes whatever a notified link does while the dictionaries go.
    struct StreamRelease
    {
        TXQZDictFile *File;
        ~StreamRelease()
        {
            delete File->FStream;
            File->FStream = nullptr;
        }
    } release{AFile};
    Dicts()->RemoveOf(AFile);
}

int TXQZSpellChecker::CompareDics(TXQZDictionary *L, TXQZDictionary *R)
{
    if (OnCompareDicts) {
        // The result starts at 0, so a handler that leaves it unset reports the two as equal and
        // the sort keeps their order.
        int result = 0;
        OnCompareDicts(this, L, R, result);
        return result;
    }
    return TXQZDictionaries::CompareNames(L, R);
}
