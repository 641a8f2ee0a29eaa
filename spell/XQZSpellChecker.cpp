// The spell checker component: spelling and merged word queries over the
// loaded dictionaries, the application-wide list of checkers, enabling
// spelling on controls, and the configuration kept as INI text or in the
// user's key store, and the package-file hooks OpenFile, CloseFile and
// CompareDics.

#include "spell/XQZSpellChecker.h"

#include "framework/XQZArrayBuilder.h"
#include "framework/XQZIniStore.h"
#include "framework/XQZKeyStore.h"
#include "spell/XQZHunspell.h"
#include "spell/XQZSpellHooks.h"
#include "spell/XQZSpellLink.h"
#include "spell/XQZSpellObject.h"
#include "spell/XQZWordScanner.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

namespace {

const QString SECTION_FILES = QStringLiteral("Files");
const QString SECTION_DICTIONARIES = QStringLiteral("Dictionaries");

const QString STATE_FILES = QStringLiteral("Files");
const QString STATE_FILE_NAME = QStringLiteral("FileName");
const QString STATE_ACTIVE = QStringLiteral("Active");
const QString STATE_ACTIVE_DICTS = QStringLiteral("ActiveDicts");
const QString STATE_LIVE_SPELL_COLOR = QStringLiteral("LiveSpellColor");

} // namespace

QList<TXQZSpellChecker *> *TXQZSpellChecker::FSpellCheckers = nullptr;

TXQZSpellChecker::TXQZSpellChecker(QObject *AOwner)
    : TXQZSpellChecker(AOwner, TXQZPersonalWords::DefaultFileName())
{
}

TXQZSpellChecker::TXQZSpellChecker(QObject *AOwner, const QString &APersonalFileName)
    : TXQZSpellBase(AOwner)
{
    FFiles = new TXQZDictFiles(this);
    FDicts = new TXQZDictionaries(this);
    FLiveSpellColor = DEF_LIVE_SPELL_COLOR;
    FPersonal = std::make_unique<TXQZPersonalWords>();
    try {
        FPersonal->Load(APersonalFileName);
    } catch (const EXQZPersonalWords &e) {
        // A checker is made before any window can show a message: the
        // program keeps working without the list, which stays untouched.
        qWarning().noquote() << e.Message();
    }
    if (!FSpellCheckers)
        FSpellCheckers = new QList<TXQZSpellChecker *>;
    FSpellCheckers->append(this);
}

TXQZSpellChecker::~TXQZSpellChecker()
{
    // Closing the files below changes the dictionaries: a checker on its way
    // out reports that to its links only, not to the outside.
    blockSignals(true);
    if (FSpellCheckers) {
        FSpellCheckers->removeAll(this);
        if (FSpellCheckers->isEmpty()) {
            delete FSpellCheckers;
            FSpellCheckers = nullptr;
        }
    }
    // Closing the files destroys their dictionaries, which tells the links.
    delete FFiles;
    FFiles = nullptr;
    delete FDicts;
    FDicts = nullptr;
}

TXQZNHunspell *TXQZSpellChecker::Hunspell()
{
    if (!FHunspell)
        FHunspell = TXQZNHunspell::Get();
    return FHunspell;
}

// --- Word queries -------------------------------------------------------------

bool TXQZSpellChecker::Spell(const QChar *AWord)
{
    return Spell(QString(AWord));
}

namespace {

constexpr QChar ASCII_APOSTROPHE = QLatin1Char('\'');
constexpr QChar RIGHT_QUOTE = QChar(0x2019);

} // namespace

bool TXQZSpellChecker::Spell(const QString &AWord)
{
    if (FIgnored.contains(AWord))
        return true;
    TXQZNHunspell *h = Hunspell();
    if (SpellAsWritten(h, AWord))
        return true;
    // The apostrophe in the other form: "can’t" for "can't" and back.
    if (AWord.contains(RIGHT_QUOTE) && SpellAsWritten(h, QString(AWord).replace(RIGHT_QUOTE, ASCII_APOSTROPHE)))
        return true;
    return AWord.contains(ASCII_APOSTROPHE) &&
           SpellAsWritten(h, QString(AWord).replace(ASCII_APOSTROPHE, RIGHT_QUOTE));
}

bool TXQZSpellChecker::SpellAsWritten(TXQZNHunspell *AHunspell, const QString &AWord)
{
    const QList<TXQZDictionary *> &spells = FDicts->Spell();
    for (int i = 0; i < spells.size(); ++i) {
        if (AHunspell->HunspellSpell(spells.at(i)->Handle(), AWord)) {
            if (i > 0)
                FDicts->PrioritizeSpell(i);
            return true;
        }
    }
    return false;
}

namespace {

// Asks every dictionary of ADicts in list order and merges the answers: a
// string keeps the place of its first occurrence, later copies are dropped.
template <typename TQuery>
QStringList Merged(const QList<TXQZDictionary *> &ADicts, TQuery AQuery)
{
    TXQZArrayBuilder<QString> result;
    for (TXQZDictionary *d : ADicts)
        for (const QString &s : AQuery(d->Handle()))
            if (!result.Contains(s))
                result.Add(s);
    return result.ToArray();
}

} // namespace

QStringList TXQZSpellChecker::Suggest(const QChar *AWord)
{
    return Suggest(QString(AWord));
}

QStringList TXQZSpellChecker::Suggest(const QString &AWord)
{
    TXQZNHunspell *h = Hunspell();
    return Merged(FDicts->Suggest(), [&](void *AHandle) { return h->HunspellSuggest(AHandle, AWord); });
}

QStringList TXQZSpellChecker::Analyze(const QString &AWord)
{
    TXQZNHunspell *h = Hunspell();
    return Merged(FDicts->Analyze(), [&](void *AHandle) { return h->HunspellAnalyze(AHandle, AWord); });
}

QStringList TXQZSpellChecker::Stem(const QString &AWord)
{
    TXQZNHunspell *h = Hunspell();
    return Merged(FDicts->Stem(), [&](void *AHandle) { return h->HunspellStem(AHandle, AWord); });
}

QStringList TXQZSpellChecker::Hyphenate(const QString &AWord)
{
    TXQZNHunspell *h = Hunspell();
    return Merged(FDicts->Hyph(), [&](void *AHandle) { return QStringList{h->HyphenHyphenate(AHandle, AWord)}; });
}

// --- Words the user taught -------------------------------------------------------

void TXQZSpellChecker::SetPersonalFileName(const QString &AFileName)
{
    FPersonal->Load(AFileName);
    for (TXQZDictionary *d : FDicts->Spell())
        ApplyPersonalWords(d->Handle());
    Changed();
}

void TXQZSpellChecker::ApplyPersonalWords(void *AHandle)
{
    if (!AHandle)
        return;
    TXQZNHunspell *h = Hunspell();
    for (const TXQZPersonalEntry &e : FPersonal->Entries()) {
        if (e.Forbidden || e.Word.isEmpty())
            continue;
        if (e.Example.isEmpty())
            h->HunspellAdd(AHandle, e.Word);
        else
            h->HunspellAddWithAffix(AHandle, e.Word, e.Example);
    }
}

void TXQZSpellChecker::AddToDictionary(const QString &AWord)
{
    TXQZPersonalWords::CheckWord(AWord);
    for (TXQZDictionary *d : FDicts->Spell())
        if (d->Handle())
            Hunspell()->HunspellAdd(d->Handle(), AWord);
    // The links refresh whether or not the file could be saved: the word is
    // correct for this session either way.
    try {
        FPersonal->Add(AWord);
    } catch (...) {
        Changed();
        throw;
    }
    Changed();
}

void TXQZSpellChecker::IgnoreAll(const QString &AWord)
{
    if (AWord.isEmpty() || FIgnored.contains(AWord))
        return;
    FIgnored.insert(AWord);
    Changed();
}

// --- Dictionaries and files -----------------------------------------------------

QList<TXQZDictionary *> TXQZSpellChecker::Dictionaries() const
{
    return FDicts->All();
}

TXQZDictionary *TXQZSpellChecker::Dictionaries(const QString &AFileId, const QString &AId) const
{
    return FDicts->Find(AFileId, AId);
}

QList<TXQZDictionary *> TXQZSpellChecker::Dictionaries(TXQZDictKinds AKinds, bool AActiveOnly) const
{
    return FDicts->Find(AKinds, AActiveOnly);
}

bool TXQZSpellChecker::HasActiveDicts(TXQZDictKinds AKinds) const
{
    return FDicts->HasActive(AKinds);
}

void TXQZSpellChecker::OpenAll(bool AFiles, TXQZDictKinds ADicts)
{
    if (AFiles)
        for (int i = 0; i < FFiles->Count(); ++i)
            FFiles->Items(i)->Open();
    const QList<TXQZDictionary *> snapshot = FDicts->All();
    for (TXQZDictionary *d : snapshot)
        if (ADicts.Contains(d->Kind()))
            d->Open();
}

void TXQZSpellChecker::CloseAll(bool AFiles, TXQZDictKinds ADicts)
{
    if (AFiles)
        for (int i = 0; i < FFiles->Count(); ++i)
            FFiles->Items(i)->Close();
    const QList<TXQZDictionary *> snapshot = FDicts->All();
    for (TXQZDictionary *d : snapshot)
        if (ADicts.Contains(d->Kind()))
            d->Close();
}

void TXQZSpellChecker::SetFiles(const TXQZDictFiles *Value)
{
    FFiles->Assign(*Value);
}

void TXQZSpellChecker::SetLiveSpellColor(TColor Value)
{
    if (Value == FLiveSpellColor)
        return;
    FLiveSpellColor = Value;
    Changed();
}

// --- The contract with the spell links ------------------------------------------

bool TXQZSpellChecker::LinksActive()
{
    return !FDicts->Spell().isEmpty();
}

QString TXQZSpellChecker::GetWordSeparators()
{
    return TXQZWordScanner::DefaultSeparators();
}

void TXQZSpellChecker::Changed()
{
    FVerdicts.clear();
    TXQZSpellBase::Changed();
}

QString TXQZSpellChecker::GetWordChars()
{
    // Letters, digits and marks are inside words anyway (the engine lists
    // every letter of an 8-bit code page when the affix file names none):
    // only the punctuation and symbols a dictionary declares change words.
    QList<uint> seen;
    QString chars;
    for (const TXQZDictionary *d : FDicts->Suggest())
        for (const uint c : d->WordChars().toUcs4())
            if (!QChar::isLetterOrNumber(c) && !QChar::isMark(c) && !seen.contains(c)) {
                seen.append(c);
                chars += QChar::fromUcs4(c);
            }
    return chars;
}

bool TXQZSpellChecker::DoSpell(const QChar *AWord)
{
    // The same words come again and again from the links (every edit scans
    // its line anew): their verdicts are remembered until the next change.
    constexpr qsizetype MAX_VERDICTS = 50000;
    qsizetype length = 0;
    while (AWord[length] != QChar(0))
        ++length;
    const QString key = QString::fromRawData(AWord, length);
    const auto known = FVerdicts.constFind(key);
    if (known != FVerdicts.cend())
        return known.value();
    const bool good = Spell(AWord);
    if (FVerdicts.size() >= MAX_VERDICTS)
        FVerdicts.clear();
    FVerdicts.insert(QString(AWord, length), good);
    return good;
}

void TXQZSpellChecker::DoSuggest(const QChar *AWord, QStringList &AResult)
{
    AResult.append(Suggest(AWord));
}

void TXQZSpellChecker::DoDraw(QPainter *DC, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas)
{
    int x1 = 0;
    int x2 = 0;
    const auto drawMark = XQZSpellHooks().DrawMark;
    while (AAreas->Next(x1, x2))
        if (drawMark)
            drawMark(DC, X + x1, X + x2, Y, R, FLiveSpellColor);
}

// --- Checkers and controls -------------------------------------------------------

TXQZSpellChecker *TXQZSpellChecker::Global()
{
    if (!FSpellCheckers || FSpellCheckers->size() != 1)
        throw EXQZSpellChecker(QStringLiteral("No global spell checker available"));
    return FSpellCheckers->first();
}

TXQZSpellObject *TXQZSpellChecker::EnableControl(QObject *C, TXQZSpellBase *ASpellChecker)
{
    // A control without a link of its own may be a standard edit widget: the
    // adapter, when its library is loaded, gives it one.
    TXQZSpellLink *link = TXQZSpellLink::GetFrom(C);
    if (!link && C && XQZSpellHooks().AttachControl)
        link = XQZSpellHooks().AttachControl(C);
    if (!link)
        throw EXQZSpellChecker(QStringLiteral("Spell checking is not supported"));
    link->SetSpellChecker(ASpellChecker);
    return link->SpellObject();
}

TXQZSpellObject *TXQZSpellChecker::EnableControl(QObject *C)
{
    return EnableControl(C, Global());
}

void TXQZSpellChecker::DisableControl(QObject *C)
{
    TXQZSpellLink *link = TXQZSpellLink::GetFrom(C);
    if (!link)
        return;
    link->SetSpellChecker(nullptr);
    if (XQZSpellHooks().DetachControl)
        XQZSpellHooks().DetachControl(C);
}

bool TXQZSpellChecker::TryGetSettings(QObject *C, TXQZSpellObject *&O)
{
    TXQZSpellLink *link = TXQZSpellLink::GetFrom(C);
    O = link ? link->SpellObject() : nullptr;
    return O != nullptr;
}

// --- Configuration ---------------------------------------------------------------

void TXQZSpellChecker::DoSaveConfig(TXQZCustomIniFile &F, bool ASaveFiles)
{
    // The sections are written whole: entries a store kept from an earlier
    // save (a file since removed, a dictionary since switched off) go first.
    if (ASaveFiles) {
        F.EraseSection(SECTION_FILES);
        for (int i = 0; i < FFiles->Count(); ++i) {
            TXQZDictFile *file = FFiles->Items(i);
            const QString key = XQZQuoteIniKey(file->FileName());
            // A file listed twice has one entry: it is stored open when any
            // of its items is open, so a closed copy cannot switch it off.
            if (!file->Active() && F.ValueExists(SECTION_FILES, key))
                continue;
            F.WriteBool(SECTION_FILES, key, file->Active());
        }
    }
    F.EraseSection(SECTION_DICTIONARIES);
    for (TXQZDictionary *d : FDicts->All())
        if (d->Active())
            F.WriteBool(SECTION_DICTIONARIES, XQZQuoteIniKey(d->FullId()), true);
}

void TXQZSpellChecker::DoLoadConfig(TXQZCustomIniFile &F, bool ALoadFiles)
{
    if (ALoadFiles) {
        FFiles->Clear();
        for (const QString &key : F.ReadSection(SECTION_FILES)) {
            TXQZDictFile *file = FFiles->Add();
            file->SetFileName(XQZUnquoteIniKey(key));
            file->SetActive(F.ReadBool(SECTION_FILES, key, false));
        }
    }
    QStringList ids;
    for (const QString &key : F.ReadSection(SECTION_DICTIONARIES))
        if (F.ReadBool(SECTION_DICTIONARIES, key, false))
            ids.append(XQZUnquoteIniKey(key));
    FDicts->ActivateIds(ids);
}

void TXQZSpellChecker::SaveConfig(QIODevice &AStream, bool ASaveFiles)
{
    TXQZMemIniFile ini;
    DoSaveConfig(ini, ASaveFiles);
    ini.SaveToDevice(AStream);
}

void TXQZSpellChecker::SaveConfig(const QString &AFileName, bool ASaveFiles)
{
    // The new content is complete in memory before the file is touched; the
    // file is written beside the old one and replaces it only when whole.
    TXQZMemIniFile ini;
    DoSaveConfig(ini, ASaveFiles);
    const QByteArray bytes = ini.SaveToBytes();
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EXQZSpellChecker(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EXQZSpellChecker(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, file.errorString()));
}

void TXQZSpellChecker::SaveConfigReg(const QString &AKey, bool ASaveFiles)
{
    const std::unique_ptr<TXQZSettingsKeyStore> store = TXQZSettingsKeyStore::CurrentUser();
    TXQZKeyIniFile ini(*store, AKey);
    DoSaveConfig(ini, ASaveFiles);
    ini.UpdateFile();
}

void TXQZSpellChecker::LoadConfig(QIODevice &AStream, bool ALoadFiles)
{
    TXQZMemIniFile ini;
    ini.LoadFromDevice(AStream);
    DoLoadConfig(ini, ALoadFiles);
}

void TXQZSpellChecker::LoadConfig(const QString &AFileName, bool ALoadFiles)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EXQZSpellChecker(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    LoadConfig(file, ALoadFiles);
}

void TXQZSpellChecker::LoadConfigReg(const QString &AKey, bool ALoadFiles)
{
    const std::unique_ptr<TXQZSettingsKeyStore> store = TXQZSettingsKeyStore::CurrentUser();
    TXQZKeyIniFile ini(*store, AKey);
    DoLoadConfig(ini, ALoadFiles);
}

// --- Stored state ------------------------------------------------------------------

void TXQZSpellChecker::WriteState(QVariantMap &AState) const
{
    QVariantList files;
    for (int i = 0; i < FFiles->Count(); ++i) {
        const TXQZDictFile *file = FFiles->Items(i);
        QVariantMap item;
        item.insert(STATE_FILE_NAME, file->FileName());
        if (file->Active())
            item.insert(STATE_ACTIVE, true);
        files.append(item);
    }
    AState.insert(STATE_FILES, files);
    if (FDicts->IsActiveDictsStored())
        AState.insert(STATE_ACTIVE_DICTS, FDicts->ActiveDicts());
    if (FLiveSpellColor != DEF_LIVE_SPELL_COLOR)
        AState.insert(STATE_LIVE_SPELL_COLOR, FLiveSpellColor);
}

void TXQZSpellChecker::ReadState(const QVariantMap &AState)
{
    SetLiveSpellColor(AState.value(STATE_LIVE_SPELL_COLOR, DEF_LIVE_SPELL_COLOR).toInt());
    FFiles->Clear();
    for (const QVariant &v : AState.value(STATE_FILES).toList()) {
        const QVariantMap item = v.toMap();
        TXQZDictFile *file = FFiles->Add();
        file->SetFileName(item.value(STATE_FILE_NAME).toString());
        file->SetActive(item.value(STATE_ACTIVE, false).toBool());
    }
    // Files come first, so that the dictionaries exist when the list is read.
    FDicts->SetActiveDicts(AState.value(STATE_ACTIVE_DICTS).toStringList());
}

// ---------------------------------------------------------------------------
// The checker's file hooks and dictionary order

void TXQZSpellChecker::OpenFile(TXQZDictFile *AFile)
{
    if (OnOpenFile)
        OnOpenFile(this, AFile, AFile->FStream);
    if (AFile->FStream)
        return;
    auto file = std::make_unique<QFile>(AFile->FileName());
    if (!file->open(QIODevice::ReadOnly))
        throw EXQZDictFile(QStringLiteral("%1: the dictionary package cannot be opened: %2")
                               .arg(AFile->FileName(), file->errorString()));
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
        int result = 0;
        OnCompareDicts(this, L, R, result);
        return result;
    }
    return TXQZDictionaries::CompareNames(L, R);
}
