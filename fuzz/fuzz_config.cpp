// Fuzz target: configuration text from arbitrary bytes, loaded and saved
// again through the INI store and through a spell checker.
//
// The text is parsed by the in-memory INI store and written back; the
// written form parsed again must give the same sections, keys and values and
// be written identically (nothing is lost or changed by a load and a save).
// Every entry is read as an integer and its key put through the key quoting.
//
// Then a spell checker loads the text with its files. Package files come
// from memory (OnOpenFile), never from disk: a name holding "tiny" is the
// tiny test package, "truncated", "xcu", "noname", "nolocation" and
// "missing" name broken packages, anything else is not a package at all. A
// load that fails must raise one of the component set's exceptions naming a
// listed file; whatever state it reached is saved, and that text must load
// again without failure into the same files, open states and switched-on
// dictionaries, and save to the same text.

#include "FuzzCheck.h"

#include "framework/XQZIniStore.h"
#include "spell/XQZSpellChecker.h"
#include "support/OxtFixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

namespace {

struct Snapshot
{
    QStringList Sections;
    QList<QStringList> Keys;
    QList<QStringList> Values;
};

// What a store holds, as saving keeps it: sections without entries are not
// written, so they are left out here.
Snapshot Take(const TXQZMemIniFile &AStore)
{
    Snapshot s;
    for (const QString &section : AStore.ReadSections()) {
        const QStringList keys = AStore.ReadSection(section);
        if (keys.isEmpty())
            continue;
        s.Sections.append(section);
        s.Keys.append(keys);
        QStringList values;
        for (const QString &key : keys)
            values.append(AStore.ReadString(section, key, QString()));
        s.Values.append(values);
    }
    return s;
}

void CheckIniRoundTrip(const QByteArray &ABytes)
{
    TXQZMemIniFile first;
    first.LoadFromBytes(ABytes);
    const QByteArray saved = first.SaveToBytes();
    FUZZ_CHECK(saved.startsWith("\xEF\xBB\xBF"), "saved text without byte-order mark");

    TXQZMemIniFile second;
    second.LoadFromBytes(saved);
    const QByteArray savedAgain = second.SaveToBytes();
    FUZZ_CHECK(saved == savedAgain, "saving the reloaded text changed it (%lld / %lld bytes)",
               (long long)saved.size(), (long long)savedAgain.size());

    const Snapshot a = Take(first);
    const Snapshot b = Take(second);
    FUZZ_CHECK(a.Sections == b.Sections, "sections changed by a save and a load");
    FUZZ_CHECK(a.Keys == b.Keys, "keys changed by a save and a load");
    FUZZ_CHECK(a.Values == b.Values, "values changed by a save and a load");

    for (qsizetype i = 0; i < a.Sections.size(); ++i)
        for (const QString &key : a.Keys[i]) {
            first.ReadInteger(a.Sections[i], key, 0);
            first.ReadBool(a.Sections[i], key, false);
            const QString unquoted = XQZUnquoteIniKey(key);
            FUZZ_CHECK(XQZUnquoteIniKey(XQZQuoteIniKey(unquoted)) == unquoted, "key quoting round trip");
        }
}

// The packages OnOpenFile hands out, written once from the test fixtures.
QByteArray PackageBytes(const QString &AFileName)
{
    static const QHash<QString, QByteArray> packages = [] {
        using OxtFixtures::Broken;
        QTemporaryDir dir;
        auto read = [](const QString &APath) {
            QFile f(APath);
            FUZZ_CHECK(f.open(QIODevice::ReadOnly), "cannot read fixture %s", qPrintable(APath));
            return f.readAll();
        };
        QHash<QString, QByteArray> p;
        p.insert(QStringLiteral("tiny"), read(OxtFixtures::Write(OxtFixtures::TinyPackage(), dir.path(), "t.oxt")));
        const QPair<const char *, Broken> broken[] = {
            {"truncated", Broken::Truncated},      {"xcu", Broken::MalformedXcu},
            {"noname", Broken::NodeWithoutName},   {"nolocation", Broken::NodeWithoutLocations},
            {"missing", Broken::MissingDataEntry}, {"", Broken::NotAZip}};
        for (const auto &b : broken)
            p.insert(QLatin1String(b.first), read(OxtFixtures::WriteBroken(b.second, dir.path(), "b.oxt")));
        return p;
    }();
    const QString name = AFileName.toLower();
    for (const char *key : {"tiny", "truncated", "xcu", "noname", "nolocation", "missing"})
        if (name.contains(QLatin1String(key)))
            return packages.value(QLatin1String(key));
    return packages.value(QString());
}

struct CheckerState
{
    QStringList Files;
    QList<bool> Open;
    QStringList ActiveDicts;
    bool operator==(const CheckerState &O) const
    {
        return Files == O.Files && Open == O.Open && ActiveDicts == O.ActiveDicts;
    }
};

CheckerState StateOf(const TXQZSpellChecker &AChecker)
{
    CheckerState s;
    for (TXQZDictFile *file : AChecker.Files()->List()) {
        s.Files.append(file->FileName());
        s.Open.append(file->Active());
    }
    s.ActiveDicts = AChecker.Dicts()->ActiveDicts();
    return s;
}

bool HasNamesEqualIgnoringCase(const QStringList &ANames)
{
    for (qsizetype i = 0; i < ANames.size(); ++i)
        for (qsizetype j = i + 1; j < ANames.size(); ++j)
            if (ANames[i].compare(ANames[j], Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool HasSharedFullIds(const TXQZSpellChecker &AChecker)
{
    QStringList ids;
    for (const TXQZDictionary *d : AChecker.Dicts()->All()) {
        if (ids.contains(d->FullId()))
            return true;
        ids.append(d->FullId());
    }
    return false;
}

void SupplyPackages(TXQZSpellChecker &AChecker)
{
    AChecker.OnOpenFile = [](QObject *, TXQZDictFile *AFile, QIODevice *&AStream) {
        auto *buffer = new QBuffer;
        buffer->setData(PackageBytes(AFile->FileName()));
        buffer->open(QIODevice::ReadOnly);
        AStream = buffer;
    };
}

QByteArray Save(TXQZSpellChecker &AChecker)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    AChecker.SaveConfig(out, true);
    return out.data();
}

void CheckCheckerRoundTrip(const QByteArray &ABytes)
{
    TXQZSpellChecker checker;
    SupplyPackages(checker);
    QBuffer in;
    in.setData(ABytes);
    in.open(QIODevice::ReadOnly);
    try {
        checker.LoadConfig(in, true);
    } catch (const Exception &e) {
        const QString message = e.Message();
        bool named = false;
        for (const QString &file : checker.Files()->FileNames())
            named = named || (!file.isEmpty() && message.contains(file));
        FUZZ_CHECK(!message.isEmpty(), "a failed load without a message");
        FUZZ_CHECK(named || checker.Files()->FileNames().contains(QString()),
                   "the error names no listed file: %s", qPrintable(message));
    }
    const CheckerState loaded = StateOf(checker);
    const QByteArray saved = Save(checker);

    TXQZSpellChecker again;
    SupplyPackages(again);
    QBuffer savedIn;
    savedIn.setData(saved);
    savedIn.open(QIODevice::ReadOnly);
    // A full id names every dictionary that has it: when two open packages
    // share one, and one of them fails to load, loading fails again.
    const bool ambiguous = HasSharedFullIds(checker);
    try {
        again.LoadConfig(savedIn, true);
    } catch (const Exception &e) {
        FUZZ_CHECK(ambiguous, "a saved configuration does not load again: %s", qPrintable(e.Message()));
        return;
    }
    // Keys are compared without regard to letter case, so files listed
    // twice, or whose names differ only in case, share one entry when saved:
    // then the files listed may differ (a file listed twice comes back
    // once; of names differing in case only one comes back, a known
    // limitation of the stored form); otherwise nothing may change.
    if (!HasNamesEqualIgnoringCase(loaded.Files))
        FUZZ_CHECK(StateOf(again) == loaded, "a save and a load changed the files or dictionaries");
    FUZZ_CHECK(Save(again) == saved, "a save, a load and a save changed the text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QCoreApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    CheckIniRoundTrip(bytes);
    CheckCheckerRoundTrip(bytes);
    return 0;
}
