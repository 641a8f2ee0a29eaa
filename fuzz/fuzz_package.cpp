// Fuzz target: a dictionary package from arbitrary bytes.
//
// An input starting with "XML\n" holds the package's documents and data
// entries, separated by the byte 0x1E (description.xml, META-INF/manifest.xml,
// dictionaries.xcu, then entries d0.aff, d0.dic, d1.dic ...); they are packed
// into a valid archive, so that the XML reading is fuzzed past the archive's
// checksums. Any other input is the package's bytes themselves.
//
// The bytes are the package stream a checker's OnOpenFile hands over, so the
// whole opening path runs: ZIP archive, description, manifest, configuration
// document, dictionary list. Then every dictionary's data entries are read as
// switching it on reads them, and hyphenation patterns are prepared as the
// bridge prepares them; the spelling engine's own parsing of the data is left
// out. A failure must be one of the component set's exceptions, with a
// message naming the package, and must leave the file closed with no
// dictionary behind.

#include "FuzzCheck.h"

#include "HyphenPatterns.h"
#include "spell/XQZSpellChecker.h"

#include <QBuffer>
#include <QCoreApplication>

#include <zip.h>

#include <cstdint>
#include <exception>
#include <new>

namespace {

const QString PACKAGE_NAME = QStringLiteral("fuzzed.oxt");

void CheckFailure(const Exception &AError, const char *AWhere)
{
    const QString message = AError.Message();
    FUZZ_CHECK(!message.isEmpty(), "%s: an error without a message", AWhere);
    FUZZ_CHECK(message.contains(PACKAGE_NAME), "%s: the error does not name the package: %s", AWhere,
               message.toUtf8().constData());
}

// Reads the entries a dictionary's data come from, as switching it on does.
void ReadData(TXQZDictFile &AFile, TXQZDictionary &ADict)
{
    QStringList entries;
    if (ADict.Kind() == dkSpell) {
        QString affix, words;
        TXQZSpellDict::ParseLocations(ADict.Locations(), affix, words);
        entries << affix << words;
    } else {
        entries << TXQZDictionary::EntryName(ADict.Locations().trimmed());
    }
    for (const QString &entry : entries) {
        QByteArray data;
        try {
            data = AFile.Zip()->Read(entry);
        } catch (const EXQZZipArchive &e) {
            CheckFailure(e, "reading a data entry");
            continue;
        }
        if (ADict.Kind() == dkHyph) {
            std::string encoding;
            const std::string prepared =
                hunspell_bridge::PreparePatterns(data.constData(), size_t(data.size()), encoding);
            FUZZ_CHECK(prepared.empty() || prepared.back() == '\n', "prepared patterns end without a line break");
        }
    }
}

// Packs the parts of an "XML" input into a ZIP archive in memory.
QByteArray PackParts(const QByteArray &AParts)
{
    const QList<QByteArray> parts = AParts.split('\x1e');
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    FUZZ_CHECK(buffer != nullptr, "no zip buffer");
    zip_source_keep(buffer);
    zip_t *z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    FUZZ_CHECK(z != nullptr, "no zip archive in memory");
    QList<QByteArray> keep; // the data must live until the archive is closed
    for (qsizetype i = 0; i < parts.size(); ++i) {
        static const char *const names[] = {"description.xml", "META-INF/manifest.xml", "dictionaries.xcu"};
        const QByteArray name = i < 3 ? QByteArray(names[i])
                                      : "d" + QByteArray::number((i - 3) / 2) + ((i - 3) % 2 ? ".dic" : ".aff");
        keep.append(parts[i]);
        zip_source_t *data = zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        FUZZ_CHECK(data && zip_file_add(z, name.constData(), data, ZIP_FL_OVERWRITE) >= 0, "cannot add an entry");
    }
    FUZZ_CHECK(zip_close(z) == 0, "cannot close the archive in memory");
    QByteArray bytes;
    if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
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
    QByteArray bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    if (bytes.startsWith("XML\n"))
        bytes = PackParts(bytes.mid(4));
    TXQZSpellChecker checker;
    checker.OnOpenFile = [&bytes](QObject *, TXQZDictFile *, QIODevice *&AStream) {
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        AStream = buffer;
    };
    TXQZDictFile *file = checker.Files()->Add();
    file->SetFileName(PACKAGE_NAME);
    try {
        file->Open();
    } catch (const Exception &e) {
        CheckFailure(e, "opening");
        FUZZ_CHECK(!file->Active(), "a package that failed to open is still open");
        FUZZ_CHECK(checker.Dicts()->All().isEmpty(), "a package that failed to open left dictionaries");
        return 0;
    } catch (const std::bad_alloc &) {
        FUZZ_CHECK(false, "opening ran out of memory");
    }
    FUZZ_CHECK(file->Active() && file->Zip(), "an opened package is not open");
    for (TXQZDictionary *dict : checker.Dicts()->All()) {
        FUZZ_CHECK(dict->Source() == file, "a dictionary of another file");
        FUZZ_CHECK(!dict->Active(), "a dictionary switched on by opening its package");
        FUZZ_CHECK(dict->FullId() == file->FileId() + QStringLiteral("::") + dict->Name(), "full id");
        ReadData(*file, *dict);
    }
    file->Close();
    FUZZ_CHECK(checker.Dicts()->All().isEmpty(), "closing the package left dictionaries");
    return 0;
}
