// Fuzz target: configuration text from arbitrary bytes, loaded and saved
// again through the INI store.
//
// The text is parsed by the in-memory INI store and written back; the
// written form parsed again must give the same sections, keys and values and
// be written identically (nothing is lost or changed by a load and a save).
// Every entry is read as an integer and its key put through the key quoting.

#include "FuzzCheck.h"

#include "framework/XQZIniStore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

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
    return 0;
}
