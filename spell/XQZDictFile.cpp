// The dictionary package files of the spell checker.

#include "spell/XQZDictFile.h"

#include "spell/XQZDictionary.h"
#include "spell/XQZSpellChecker.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <memory>

namespace {

// The unit name passed to assertions and exceptions as their source.
const char *const UNIT = "XQZSpellChecker";

} // namespace

// ---------------------------------------------------------------------------
// TXQZDictFile

TXQZDictFile::TXQZDictFile(TXQZDictFiles *ACollection)
    : QObject(ACollection), FCollection(ACollection), FID(ACollection->FNextID++)
{
    // The ID comes from the collection's counter, which only grows, so FindItemID still tells
    // files apart after moves and deletions.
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
    // Leaves the list only after closing, while the collection can still reach the checker.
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
    // Setting the current state again neither reopens nor closes.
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
    // The file is closed before its name changes, so an open stream never belongs to another name.
    Close();
    FFileName = Value;
}

void TXQZDictFile::Open()
{
    if (Active())
        return;
    TXQZSpellChecker *checker = SpellChecker();
    try {
        // The checker, a friend, is expected to set FStream here; the next test checks it did.
        checker->OpenFile(this);
        if (!FStream)
            throw EAssertionFailed(QStringLiteral("Assertion failure: no stream for the dictionary package %1").arg(FFileName),
                                   UNIT, __LINE__);
        // The ZIP archive is built over the stream, and the reader takes the package description
        // and dictionary list from it.
        FZip = std::make_unique<TXQZZipArchive>(FStream, FFileName);
        TXQZOxtReader reader(FZip.get());
        reader.ReadOxt();
        FFileId = reader.FileId();
        FPublisher = reader.Publisher();
        FVersion = reader.Version();
        InitDisplayName(reader.DisplayNames());
        // Each dictionary's kind selects the class that creates it, and the new dictionary joins
        // the checker's list.
        for (const TXQZDictInfo &info : reader.Dictionaries())
            checker->Dicts()->Add(DICT_CLASSES[info.Kind](this, info));
    } catch (...) {
        // Close does nothing unless the stream was already set, so a failure before that has
        // nothing to undo.
        Close();
        throw;
    }
}

void TXQZDictFile::Close()
{
    if (!Active())
        return;
    // The archive is released before CloseFile frees the stream it reads from.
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
    // The C locale or no language yields an empty code, so ChooseDisplayName goes straight to
    // English.
    if (user.language() == QLocale::C || user.language() == QLocale::AnyLanguage)
        return QString();
    return QLocale::languageToCode(user.language());
}

QString TXQZDictFile::ChooseDisplayName(const QList<TXQZDisplayName> &ANames, const QString &AUserLanguage)
{
    auto tryGetName = [&](const QString &ALang, QString &AName) {
        for (const TXQZDisplayName &n : ANames) {
            if (n.LangTag.compare(ALang, Qt::CaseInsensitive) == 0) {
                AName = n.DisplayName;
                return true;
            }
        }
        return false;
    };
    QString name;
    // Example: names de and en with user language fr give the en name; without en, the first name.
    if (!AUserLanguage.isEmpty() && tryGetName(AUserLanguage, name))
        return name;
    if (tryGetName(QStringLiteral("en"), name))
        return name;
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
    // Add appends, and the new item is then moved: with 3 items, Insert(1) leaves it at index 1.
    FItems.move(FItems.size() - 1, AIndex);
    return file;
}

void TXQZDictFiles::Delete(int AIndex)
{
    XQZ_ASSERT(AIndex >= 0 && AIndex < FItems.size(), UNIT);
    // The file's destructor removes it from FItems, so the list shrinks without a separate
    // removal.
    delete FItems.at(AIndex);
}

void TXQZDictFiles::Clear()
{
    // Each deletion removes the last item from FItems, which ends the loop.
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
    // Without this, Clear would destroy the source's items before they were read.
    if (&ASource == this)
        return;
    QList<QPair<QString, bool>> items;
    for (const TXQZDictFile *file : ASource.FItems)
        items.append({file->FileName(), file->Active()});
    Clear();
    try {
        for (const auto &item : items) {
            TXQZDictFile *file = Add();
            file->SetFileName(item.first);
            // Opening may throw; the items made so far are then removed.
            file->SetActive(item.second);
        }
    } catch (...) {
        Clear();
        throw;
    }
}

void TXQZDictFiles::SetFileList(const QStringList &APaths, bool AOpenFiles)
{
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
    // An empty or missing folder throws instead of leaving the collection empty.
    if (APath.isEmpty() || !dir.exists())
        throw EXQZDictFile(QStringLiteral("%1: the dictionary folder does not exist").arg(APath));
    QStringList paths;
    // Only files, hidden ones included, sorted by name.
    const QStringList names = dir.entryList(QStringList{ASearchPattern}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        paths << dir.filePath(name);
    SetFileList(paths, AOpenFiles);
}
