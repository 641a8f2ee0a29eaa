/*
 * Loads the demonstration's configuration into the spell checker and writes it back through an
 * in-memory INI file. Load fills the checker's package list from the Files section, then switches
 * dictionaries on from the Dictionaries section, and keeps the resulting State as the baseline.
 * Changed compares the current State with that baseline, and Save writes only for a new file or a
 * change. Content starts from the checker's own SaveConfig output and restores entries of packages
 * that failed to open, together with their wanted dictionaries.
 */
#include "demo/XQZDemoConfig.h"

#include "framework/XQZExceptions.h"
#include "framework/XQZIniStore.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZDictFile.h"
#include "spell/XQZDictionary.h"
#include "spell/XQZSpellChecker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

// Content looks up kept entries under these names in the checker's SaveConfig output, so the names
// must match the ones that output uses.
const QString SECTION_FILES = QStringLiteral("Files");
const QString SECTION_DICTIONARIES = QStringLiteral("Dictionaries");

// Whether a file can be created in the folder: tried, because permission
// bits do not tell (the superuser, a read-only mount).
bool CanCreateFilesIn(const QString &ADir)
{
    if (!QFileInfo(ADir).isDir())
        return false;
    // QTemporaryFile replaces XXXXXX to make a unique name and removes the probe when it goes out
    // of scope, so nothing is left behind.
    QTemporaryFile probe(QDir(ADir).filePath(QStringLiteral(".xqzspell-demo-XXXXXX")));
    return probe.open();
}

QString Describe(const std::exception &AError)
{
    return TXQZUserDialogs::ExceptionMessage(AError);
}

} // namespace

TXQZDemoConfig::TXQZDemoConfig(TXQZSpellChecker *AChecker) : FChecker(AChecker) {}

QString TXQZDemoConfig::DefaultFileName(const QString &AAppDir)
{
    // Example: if the folder is not writable and XDG_CONFIG_HOME is unset, a home of /home/u gives
    // /home/u/.config/xqzspell-demo/config.ini. The folder is created later by Save, not here.
    if (CanCreateFilesIn(AAppDir))
        return QDir(AAppDir).filePath(QStringLiteral("config.ini"));
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("xqzspell-demo/config.ini"));
}

TXQZDemoConfig::TState TXQZDemoConfig::State() const
{
    TState s;
    TXQZDictFiles *files = FChecker->Files();
    for (int i = 0; i < files->Count(); ++i) {
        s.Files << files->Items(i)->FileName();
        s.Open << files->Items(i)->Active();
    }
    s.ActiveDicts = FChecker->Dicts()->ActiveDicts();
    return s;
}

void TXQZDemoConfig::Load(const QString &AFileName)
{
    // Earlier results are reset first, so a second Load carries over no errors, kept entries or
    // wanted ids. FLoaded is taken at the end on every path, including a missing or unreadable
    // file.
    FFileName = AFileName;
    FErrors.clear();
    FKeptFiles.clear();
    FWantedDicts.clear();
    const QFileInfo info(AFileName);
    FExisted = info.exists();
    if (FExisted) {
        TXQZMemIniFile ini;
        QFile file(AFileName);
        // A folder or an unopenable file is reported, but FExisted stays true, so Save leaves it
        // alone unless the configuration changes.
        if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
            FErrors << QStringLiteral("Cannot read the configuration file \"%1\". %2")
                           .arg(AFileName, info.isDir() ? QStringLiteral("It is a folder.") : file.errorString());
        } else {
            // Failures of single packages and dictionaries are caught lower down. Anything thrown
            // up to here, such as a parse error, ends the load with one error naming the file.
            try {
                ini.LoadFromDevice(file);
                LoadFiles(ini);
                for (const QString &key : ini.ReadSection(SECTION_DICTIONARIES))
                    if (ini.ReadBool(SECTION_DICTIONARIES, key, false))
                        FWantedDicts << XQZUnquoteIniKey(key);
                LoadDictionaries(FWantedDicts);
            } catch (const std::exception &e) {
                FErrors << QStringLiteral("Cannot read the configuration file \"%1\". %2").arg(AFileName, Describe(e));
            }
        }
    }
    FLoaded = State();
}

void TXQZDemoConfig::LoadFiles(const TXQZMemIniFile &AIni)
{
    TXQZDictFiles *files = FChecker->Files();
    // Clearing first makes the list follow the file's key order. Every key gets an entry, and
    // switched-off ones are never opened.
    files->Clear();
    for (const QString &key : AIni.ReadSection(SECTION_FILES)) {
        TXQZDictFile *file = files->Add();
        const QString name = XQZUnquoteIniKey(key);
        file->SetFileName(name);
        if (!AIni.ReadBool(SECTION_FILES, key, false))
            continue;
        try {
            file->SetActive(true);
        } catch (const std::exception &e) {
            // The entry stays, closed, and goes back into the file as it was.
            FKeptFiles << TKeptFile{key, AIni.ReadString(SECTION_FILES, key, QString())};
            FErrors << QStringLiteral("Cannot open the dictionary package \"%1\". %2").arg(name, Describe(e));
        }
    }
}

void TXQZDemoConfig::LoadDictionaries(const QStringList &AIds)
{
    // One by one: a dictionary the engine refuses does not keep the others off.
    const QList<TXQZDictionary *> all = FChecker->Dictionaries();
    for (TXQZDictionary *d : all) {
        try {
            d->SetActive(AIds.contains(d->FullId()));
        } catch (const std::exception &e) {
            FErrors << QStringLiteral("Cannot load the dictionary \"%1\" of \"%2\". %3")
                           .arg(d->Name(), d->Source() ? d->Source()->FileName() : QString(), Describe(e));
        }
    }
}

bool TXQZDemoConfig::Changed() const
{
    return !(State() == FLoaded);
}

QByteArray TXQZDemoConfig::Content() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FChecker->SaveConfig(buffer, true);
    TXQZMemIniFile ini;
    ini.LoadFromBytes(buffer.data());
    // Entries of packages that could not be opened keep their value while
    // the user keeps them listed, and so do their dictionaries.
    bool keptListed = false;
    // A kept entry is restored, with its original value, only while its key is still in the
    // output, that is, while the package is still listed.
    for (const TKeptFile &k : FKeptFiles) {
        if (ini.ValueExists(SECTION_FILES, k.Key)) {
            ini.WriteString(SECTION_FILES, k.Key, k.Value);
            keptListed = true;
        }
    }
    // Each wanted id that matches no current dictionary is written back as on. Example: the file
    // wanted A and B, and B's package failed, so only A exists and B is added.
    if (keptListed) {
        for (const QString &id : FWantedDicts) {
            bool present = false;
            for (const TXQZDictionary *d : FChecker->Dictionaries())
                present = present || d->FullId() == id;
            if (!present)
                ini.WriteBool(SECTION_DICTIONARIES, XQZQuoteIniKey(id), true);
        }
    }
    return ini.SaveToBytes();
}

void TXQZDemoConfig::Save()
{
    // A file that did not exist is written even when nothing changed.
    if (FFileName.isEmpty() || (FExisted && !Changed()))
        return;
    const QByteArray bytes = Content();
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // the old file intact.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write the configuration file \"%1\". %2").arg(FFileName, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the configuration file \"%1\". %2").arg(FFileName, file.errorString()));
    FExisted = true;
    // The written state becomes the new baseline, so a later Save with no change writes nothing.
    FLoaded = State();
}
