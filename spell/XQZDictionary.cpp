// The dictionary model of the spell checker.

#include "spell/XQZDictionary.h"

#include "spell/XQZDictFile.h"
#include "spell/XQZHunspell.h"
#include "spell/XQZSpellChecker.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <memory>

namespace {

const char *const UNIT = "XQZSpellChecker";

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
    // A language-country tag names a locale the platform knows when that
    // locale answers to exactly that language and country (an unknown pair
    // falls back to another locale). Asking for the one locale, rather than
    // listing them all, keeps most of Qt's locale tables untouched.
    const qsizetype dash = ATag.indexOf(QLatin1Char('-'));
    if (dash <= 0 || dash == ATag.size() - 1 || ATag.indexOf(QLatin1Char('-'), dash + 1) >= 0)
        return QString();
    const QString tag = ATag.toLower();
    const QLocale locale(tag.left(dash) + QLatin1Char('_') + tag.mid(dash + 1).toUpper());
    if (locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory
        || locale.name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower() != tag)
        return QString();
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                         QLocale::territoryToString(locale.territory()));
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
    // The engine keeps its own copy of the data it is handed: the inflated
    // entries go as soon as it has read them (the word list alone is about
    // a megabyte for a large language). An engine that refuses the data
    // leaves the dictionary switched on without taking part.
    const QByteArray affix = ReadEntry(affixEntry);
    const QByteArray dict = ReadEntry(dictEntry);
    FHandle = hunspell->HunspellInit(affix, dict, QByteArray());
    if (!FHandle)
        return;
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
}

TXQZHyphDict::TXQZHyphDict(TXQZDictFile *ASource, const TXQZDictInfo &AInfo) : TXQZDictionary(ASource, AInfo) {}

TXQZHyphDict::~TXQZHyphDict() = default;

void TXQZHyphDict::DoOpen()
{
    // As for spelling: the engine keeps its own copy of the patterns.
    FHandle = TXQZNHunspell::Get()->HyphenInit(ReadEntry(EntryName(FLocations.trimmed())));
}

void TXQZHyphDict::DoClose()
{
    if (FHandle)
        TXQZNHunspell::Get()->HyphenFree(FHandle);
    FHandle = nullptr;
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
