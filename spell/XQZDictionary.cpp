// The dictionary model of the spell checker.

#include "spell/XQZDictionary.h"

#include "spell/XQZDictFile.h"
#include "spell/XQZHunspell.h"
#include "spell/XQZSpellChecker.h"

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
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        const QList<QLocale> all =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale &locale : all) {
            if (locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory)
                continue;
            const QString tag = locale.name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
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
    FFullId = (ASource ? ASource->FileId() : QString()) + QStringLiteral("::") + FName;
}

TXQZDictionary::~TXQZDictionary() = default;

void TXQZDictionary::Free(TXQZDictionary *D)
{
    if (!D)
        return;
    // Destruction frees the engine handle without notifying: the list that
    // drops the dictionary tells the checker.
    try {
        D->DoClose();
    } catch (...) {
    }
    delete D;
}

QString TXQZDictionary::LocaleDisplayName(const QString &ATag)
{
    return KnownLocaleNames().value(ATag.toLower());
}

QString TXQZDictionary::EntryName(const QString &ALocation)
{
    QString name = ALocation;
    return name.remove(QStringLiteral("%origin%/"), Qt::CaseInsensitive);
}

TXQZSpellChecker *TXQZDictionary::SpellChecker() const
{
    return FSource ? FSource->SpellChecker() : nullptr;
}

QByteArray TXQZDictionary::ReadEntry(const QString &AEntry) const
{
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

TXQZSpellDict::~TXQZSpellDict() = default;

void TXQZSpellDict::ParseLocations(const QString &ALocations, QString &AAffix, QString &ADict)
{
    // Two locations separated by white space; surrounding white space (a
    // value written over several lines) is ignored. Without a separator the
    // affix entry is empty and the word list is the whole value.
    const QString value = ALocations.trimmed();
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
    FHandle = hunspell->HunspellInit(FAffix, FDict, QByteArray());
    if (!FHandle) {
        // The engine refused the data: the dictionary stays switched on
        // without taking part; its buffers are of no use.
        FAffix = QByteArray();
        FDict = QByteArray();
        return;
    }
    FWordChars = hunspell->HunspellWordChars(FHandle);
    if (TXQZSpellChecker *checker = SpellChecker())
        checker->ApplyPersonalWords(FHandle);
}

void TXQZSpellDict::DoClose()
{
    if (FHandle)
        TXQZNHunspell::Get()->HunspellFree(FHandle);
    FHandle = nullptr;
    FWordChars.clear();
    FAffix = QByteArray();
    FDict = QByteArray();
}

TXQZHyphDict::TXQZHyphDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo) : TXQZDictionary(ASource, AInfo) {}

TXQZHyphDict::~TXQZHyphDict() = default;

void TXQZHyphDict::DoOpen()
{
    TXQZNHunspell *hunspell = TXQZNHunspell::Get();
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

const TXQZDictClass DICT_CLASSES[2] = {&NewSpellDict, &NewHyphDict};

// ---------------------------------------------------------------------------
// TXQZDictionaries

TXQZDictionaries::TXQZDictionaries(TXQZSpellChecker *AOwner) : FOwner(AOwner) {}

TXQZDictionaries::~TXQZDictionaries()
{
    for (TXQZDictionary *d : std::as_const(FAll))
        TXQZDictionary::Free(d);
}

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
        collator->setCaseSensitivity(Qt::CaseSensitive);
        collatorLocale = user.name();
    }
    return collator->compare(L->Name(), R->Name());
}

QList<TXQZDictionary *> TXQZDictionaries::Find(TXQZDictKinds AKinds, bool AActiveOnly) const
{
    QList<TXQZDictionary *> result;
    for (TXQZDictionary *d : FAll) {
        if (AKinds.Contains(d->Kind()) && (!AActiveOnly || d->Active()))
            result.append(d);
    }
    return result;
}

TXQZDictionary *TXQZDictionaries::Find(const QString &AFileId, const QString &AId) const
{
    for (TXQZDictionary *d : FAll) {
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
    XQZ_ASSERT(AIndex >= 0 && AIndex < FFastSpells.size(), UNIT);
    if (AIndex > 0)
        FFastSpells.move(AIndex, 0);
}

void TXQZDictionaries::ActivateIds(const QStringList &AFullIds)
{
    // Over a snapshot: switching dictionaries on and off does not change
    // membership, but a notified link must not see a list in motion.
    const QList<TXQZDictionary *> all = FAll;
    for (TXQZDictionary *d : all)
        d->SetActive(AFullIds.contains(d->FullId()));
}

void TXQZDictionaries::RemoveOf(TXQZDictFile *F)
{
    for (qsizetype i = FAll.size() - 1; i >= 0; --i) {
        if (FAll[i]->Source() == F)
            TXQZDictionary::Free(FAll.takeAt(i));
    }
    Changed();
}

void TXQZDictionaries::Changed()
{
    UpdateArrays();
    FOwner->Changed();
}

void TXQZDictionaries::ActiveChanged(TXQZDictionary *)
{
    Changed();
}

void TXQZDictionaries::UpdateArrays()
{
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
    FFastSpells = FSpells;
}

QStringList TXQZDictionaries::ActiveDicts() const
{
    QStringList ids;
    for (const TXQZDictionary *d : FAll) {
        if (d->Active())
            ids << d->FullId();
    }
    return ids;
}
