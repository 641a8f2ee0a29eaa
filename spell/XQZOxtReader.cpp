/*
 * Opens a ZIP-packaged dictionary extension from any QIODevice through libzip, and reads its
 * description, manifest and configuration entries into metadata and a list of spelling and
 * hyphenation dictionaries. TStreamSource backs libzip's callback source and buffers a stream that
 * cannot seek. Read bounds each entry by its declared size and then either inflates a deflated
 * entry itself with libdeflate and checks its CRC, or lets libzip read it. ReadOxt reads
 * description.xml and then the manifest, whose first path names the configuration entry walked by
 * IterateNodes. Every XML entry goes through TOxtXmlDocument, which refuses documents whose entity
 * references could expand too far.
 */
#include "spell/XQZOxtReader.h"

#include <QBuffer>
#include <QDomDocument>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <zip.h>
#include <libdeflate.h>

// ---------------------------------------------------------------------------
// TXQZZipArchive: libzip reading through a QIODevice
// ---------------------------------------------------------------------------

// The state behind libzip's source callback: the device, the source's own
// read position and the last error. A sequential device (one that cannot
// seek) is read whole into a buffer first, since an archive is read from its
// end.
struct TXQZZipArchive::TStreamSource
{
    QIODevice *Device = nullptr;
    QBuffer Buffer;
    zip_uint64_t Size = 0;
    // This is the source's own position, kept apart from the device's. SEEK only moves this value;
    // the device follows it lazily on READ.
    zip_uint64_t Offset = 0;
    zip_error_t Error;

    TStreamSource() { zip_error_init(&Error); }
    ~TStreamSource() { zip_error_fini(&Error); }

    // Stores the error, where ZIP_SOURCE_ERROR can later report it, and returns -1, which is
    // libzip's failure result.
    zip_int64_t Fail(int AZipError)
    {
        zip_error_set(&Error, AZipError, 0);
        return -1;
    }

    static zip_int64_t Callback(void *AUserData, void *AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
    {
        auto *self = static_cast<TStreamSource *>(AUserData);
        switch (ACommand) {
        case ZIP_SOURCE_OPEN:
            // Each open starts reading again from the beginning of the data.
            self->Offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Returning 0 tells libzip the data has ended.
            if (self->Offset >= self->Size)
                return 0;
            // The device is seeked only when its position differs from Offset, which happens after
            // a SEEK command or after another read of the device.
            if (self->Device->pos() != qint64(self->Offset) && !self->Device->seek(qint64(self->Offset)))
                return self->Fail(ZIP_ER_SEEK);
            // Clamps the read to what is left. Example: with Size 1000 and Offset 900, a request
            // for 4096 bytes reads 100.
            const zip_uint64_t want = std::min<zip_uint64_t>(ALength, self->Size - self->Offset);
            const qint64 got = self->Device->read(static_cast<char *>(AData), qint64(want));
            if (got < 0)
                return self->Fail(ZIP_ER_READ);
            self->Offset += zip_uint64_t(got);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (ALength < sizeof(zip_stat_t))
                return self->Fail(ZIP_ER_INVAL);
            auto *st = static_cast<zip_stat_t *>(AData);
            // Only the size is reported; no other stat field is marked valid.
            zip_stat_init(st);
            st->size = self->Size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->Error, AData, ALength);
        case ZIP_SOURCE_FREE:
            return 0; // the state belongs to the archive object
        case ZIP_SOURCE_SEEK: {
            // libzip's helper interprets the seek arguments against Offset and Size; when the
            // result is out of range, it has already stored the error in Error.
            const zip_int64_t offset = zip_source_seek_compute_offset(self->Offset, self->Size, AData, ALength, &self->Error);
            if (offset < 0)
                return -1;
            self->Offset = zip_uint64_t(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(self->Offset);
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0; // a stream of zero bytes is no package
        case ZIP_SOURCE_SUPPORTS:
            // This list must name exactly the commands handled above. The trailing -1 ends the
            // argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                                                  ZIP_SOURCE_ACCEPT_EMPTY, -1);
        default:
            return self->Fail(ZIP_ER_OPNOTSUPP);
        }
    }
};

TXQZZipArchive::TXQZZipArchive(QIODevice *AStream, const QString &AName)
    : FName(AName), FSource(std::make_unique<TStreamSource>())
{
    if (!AStream)
        throw EXQZZipArchive(Failure(QStringLiteral("no stream to read the package from")));
    if (!AStream->isOpen() && !AStream->open(QIODevice::ReadOnly))
        throw EXQZZipArchive(Failure(QStringLiteral("the stream cannot be opened for reading: %1").arg(AStream->errorString())));
    if (!AStream->isReadable())
        throw EXQZZipArchive(Failure(QStringLiteral("the stream is not open for reading")));

    // A sequential stream is read in 64 KiB chunks. When a read returns nothing, the loop waits up
    // to 30 seconds for more data and treats silence as the end. The size cap is checked after
    // each append, so the buffer can overshoot it by up to one chunk before the throw.
    if (AStream->isSequential()) {
        QByteArray all;
        char chunk[65536];
        for (;;) {
            const qint64 got = AStream->read(chunk, sizeof(chunk));
            if (got < 0)
                throw EXQZZipArchive(Failure(QStringLiteral("the stream cannot be read: %1").arg(AStream->errorString())));
            if (got == 0 && !AStream->waitForReadyRead(30000))
                break;
            all.append(chunk, got);
            if (all.size() > MAX_SEQUENTIAL_SIZE)
                throw EXQZZipArchive(Failure(QStringLiteral("the stream holds more than %1 bytes").arg(MAX_SEQUENTIAL_SIZE)));
        }
        FSource->Buffer.setData(all);
        FSource->Buffer.open(QIODevice::ReadOnly);
        FSource->Device = &FSource->Buffer;
    } else {
        FSource->Device = AStream;
    }
    // Size is fixed here for the archive's whole life; a negative device size counts as 0.
    FSource->Size = zip_uint64_t(std::max<qint64>(FSource->Device->size(), 0));

    zip_error_t error;
    zip_error_init(&error);
    // If the constructor throws, FSource is already constructed and is freed by its unique_ptr.
    zip_source_t *source = zip_source_function_create(&TStreamSource::Callback, FSource.get(), &error);
    if (source)
        FZip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!FZip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        // The source is freed here only because no archive was opened to take it over.
        if (source)
            zip_source_free(source);
        throw EXQZZipArchive(Failure(QStringLiteral("not a valid dictionary package (ZIP archive): %1").arg(why)));
    }
    zip_error_fini(&error);
}

TXQZZipArchive::~TXQZZipArchive()
{
    if (FZip)
        zip_discard(FZip); // read-only: nothing to write back
}

QString TXQZZipArchive::Failure(const QString &AWhat) const
{
    return QStringLiteral("%1: %2").arg(FName, AWhat);
}

// Matching is case-insensitive, and an empty name never matches.
bool TXQZZipArchive::Contains(const QString &AEntry) const
{
    if (AEntry.isEmpty())
        return false;
    return zip_name_locate(FZip, AEntry.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

QStringList TXQZZipArchive::EntryNames() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // An index for which libzip returns no name is left out.
        if (const char *name = zip_get_name(FZip, zip_uint64_t(i), 0))
            names << QString::fromUtf8(name);
    }
    return names;
}

QByteArray TXQZZipArchive::Read(const QString &AEntry, qint64 AMaxSize) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (AEntry.isEmpty() || zip_stat(FZip, AEntry.toUtf8().constData(), ZIP_FL_NOCASE, &st) != 0)
        throw EXQZZipArchive(Failure(QStringLiteral("the package has no entry \"%1\"").arg(AEntry)));
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_INDEX))
        throw EXQZZipArchive(Failure(QStringLiteral("the size of entry \"%1\" is unknown").arg(AEntry)));
    // The declared size is checked before anything is allocated. Example: from TryGetXml, AMaxSize
    // is MAX_XML_SIZE unless MAX_ENTRY_SIZE is smaller.
    const qint64 limit = std::min(AMaxSize, MAX_ENTRY_SIZE);
    if (st.size > zip_uint64_t(limit))
        throw EXQZZipArchive(Failure(QStringLiteral("entry \"%1\" declares %2 bytes, more than the %3 bytes allowed")
                                         .arg(AEntry).arg(quint64(st.size)).arg(limit)));

    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    QString failure;
    // The fast path is taken only when the method, both sizes, the CRC and the lack of encryption
    // are all known. Stored, encrypted, empty or otherwise compressed entries, and entries with
    // incomplete stat data, go through libzip instead.
    const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE
                       && (st.valid & ZIP_STAT_COMP_SIZE) && (st.valid & ZIP_STAT_CRC)
                       && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_NONE
                       && st.size > 0;
    if (deflated)
        failure = InflateEntry(st.index, st.comp_size, st.crc, data);
    else
        failure = ReadEntry(st.index, data);
    // An empty failure text means success.
    if (!failure.isEmpty())
        throw EXQZZipArchive(Failure(QStringLiteral("entry \"%1\" is damaged: %2").arg(AEntry, failure)));
    return data;
}

// Reads an entry through libzip, whatever its compression.
QString TXQZZipArchive::ReadEntry(quint64 AIndex, QByteArray &AData) const
{
    zip_file_t *file = zip_fopen_index(FZip, AIndex, 0);
    if (!file)
        return QString::fromUtf8(zip_strerror(FZip));
    // Both readers must fill exactly the declared size; the buffer was allocated to it.
    const zip_uint64_t size = zip_uint64_t(AData.size());
    zip_uint64_t done = 0;
    QString failure;
    while (done < size) {
        const zip_int64_t got = zip_fread(file, AData.data() + done, size - done);
        if (got < 0) {
            failure = QString::fromUtf8(zip_file_strerror(file));
            break;
        }
        // A zero-byte read before the buffer is full is reported as truncation.
        if (got == 0) {
            failure = QStringLiteral("it ends after %1 of %2 bytes").arg(quint64(done)).arg(quint64(size));
            break;
        }
        done += zip_uint64_t(got);
    }
    zip_fclose(file);
    return failure;
}

// Reads a deflated entry's compressed bytes and inflates them in one pass
// into the buffer of the declared size, then checks the CRC: several times
// faster than inflating through libzip's reading layers. The data must fill
// the buffer exactly.
QString TXQZZipArchive::InflateEntry(quint64 AIndex, quint64 ACompressedSize, quint32 ACrc, QByteArray &AData) const
{
    // Deflate never needs much more room than the data it holds.
    const zip_uint64_t output = zip_uint64_t(AData.size());
    // The compressed size may exceed neither the whole archive nor the output plus an eighth plus
    // 64 KiB. Example: for 80000 bytes of data the bound is 155536.
    if (ACompressedSize > FSource->Size || ACompressedSize > output + output / 8 + 65536)
        return QStringLiteral("it declares %1 compressed bytes for %2 bytes of data")
            .arg(quint64(ACompressedSize)).arg(quint64(output));
    QByteArray compressed(qsizetype(ACompressedSize), Qt::Uninitialized);
    // ZIP_FL_COMPRESSED yields the raw deflate stream, with no decompression by libzip.
    zip_file_t *file = zip_fopen_index(FZip, AIndex, ZIP_FL_COMPRESSED);
    if (!file)
        return QString::fromUtf8(zip_strerror(FZip));
    zip_uint64_t done = 0;
    QString failure;
    while (done < ACompressedSize) {
        const zip_int64_t got = zip_fread(file, compressed.data() + done, ACompressedSize - done);
        // A zero read before done reaches the declared compressed size means the archive ended
        // inside the entry.
        if (got <= 0) {
            failure = got < 0 ? QString::fromUtf8(zip_file_strerror(file))
                              : QStringLiteral("the archive ends inside it");
            break;
        }
        done += zip_uint64_t(got);
    }
    zip_fclose(file);
    if (!failure.isEmpty())
        return failure;

    // A decompressor is allocated per call and freed right after its single use.
    libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    if (!decompressor)
        return QStringLiteral("the decompressor cannot start");
    size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        decompressor, compressed.constData(), size_t(compressed.size()), AData.data(), size_t(AData.size()), &produced);
    libdeflate_free_decompressor(decompressor);
    // The data did not fit the buffer, so the entry holds more than it declares.
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
        return QStringLiteral("it holds more than the %1 bytes it declares").arg(quint64(output));
    if (result != LIBDEFLATE_SUCCESS)
        return QStringLiteral("its compressed data are invalid");
    // The data fit but fell short of the declared size.
    if (produced != output)
        return QStringLiteral("it ends after %1 of %2 bytes").arg(quint64(produced)).arg(quint64(output));
    // The CRC is computed over the whole inflated buffer and compared with the one stored in the
    // archive.
    if (libdeflate_crc32(0, AData.constData(), size_t(AData.size())) != ACrc)
        return QStringLiteral("its CRC does not match");
    return QString();
}

// ---------------------------------------------------------------------------
// XML loading
// ---------------------------------------------------------------------------

namespace {

// The XML document of a package. Document type declarations are allowed
// (manifests carry one); nothing is ever fetched for them. Entities declared
// in an internal subset are expanded by the parser, each one only up to its
// expansion limit, but many references to one large entity could still blow a
// small document up into gigabytes of text. A document that declares entities
// is therefore refused when its references could expand beyond a fixed bound.
class TOxtXmlDocument
{
public:
    static constexpr qint64 MAX_EXPANDED_CHARS = 8 * 1024 * 1024;

    // Works in two passes: a streaming scan up to the root element that checks any entity
    // declarations, then the DOM parse.
    static void LoadData(QDomDocument &ADoc, const QByteArray &AData, const QString &APackage, const QString &AEntry)
    {
        auto fail = [&](const QString &AWhy, qint64 ALine, qint64 AColumn) {
            return EXQZOxtReader(QStringLiteral("%1: \"%2\" is not well-formed XML (line %3, column %4): %5")
                                     .arg(APackage, AEntry).arg(ALine).arg(AColumn).arg(AWhy));
        };

        // The document type declaration comes before the root element, so
        // the scan stops there.
        QXmlStreamReader scan(AData);
        while (!scan.atEnd()) {
            const QXmlStreamReader::TokenType token = scan.readNext();
            if (token == QXmlStreamReader::StartElement)
                break;
            if (token == QXmlStreamReader::DTD && !scan.entityDeclarations().isEmpty()) {
                // Every ampersand in the raw bytes counts as a possible reference, so this is an
                // upper bound. Example: if the limit were 4096, 2048 ampersands would be allowed
                // and 2049 refused.
                const qint64 references = AData.count('&');
                if (references * qint64(scan.entityExpansionLimit()) > MAX_EXPANDED_CHARS)
                    throw fail(QStringLiteral("%1 entity references could expand to more than %2 characters")
                                   .arg(references).arg(MAX_EXPANDED_CHARS),
                               scan.lineNumber(), scan.columnNumber());
            }
        }

        QString error;
        int line = 0;
        int column = 0;
        // Namespace processing is off, so prefixed names such as "manifest:full-path" or
        // "oor:name" are matched literally as attribute names.
        if (!ADoc.setContent(AData, false, &error, &line, &column))
            throw fail(error, line, column);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// TXQZOxtReader
// ---------------------------------------------------------------------------

TXQZOxtReader::TXQZOxtReader(TXQZZipArchive *AZip) : FZip(AZip) {}

TXQZOxtReader::~TXQZOxtReader() = default;

// A missing entry is skipped, not reported. Without a configuration path nothing more is read and
// FDictionaries is left as it was. Each inner block frees its DOM before the next one is loaded.
void TXQZOxtReader::ReadOxt()
{
    {
        QDomDocument doc;
        if (TryGetXml(QStringLiteral("description.xml"), doc))
            ReadInfo(doc.documentElement());
    }
    QString xcuEntry;
    {
        QDomDocument doc;
        if (TryGetXml(QStringLiteral("META-INF/manifest.xml"), doc))
            xcuEntry = ReadManifest(doc.documentElement());
    }
    if (xcuEntry.isEmpty())
        return;
    QDomDocument doc;
    if (TryGetXml(xcuEntry, doc))
        ReadXcu(doc.documentElement());
}

// An absent entry gives false. An entry that is present but unreadable, oversized or malformed
// throws.
bool TXQZOxtReader::TryGetXml(const QString &AEntry, QDomDocument &ADoc) const
{
    if (!FZip->Contains(AEntry))
        return false;
    const QByteArray data = FZip->Read(AEntry, MAX_XML_SIZE);
    TOxtXmlDocument::LoadData(ADoc, data, FZip->Name(), AEntry);
    return true;
}

void TXQZOxtReader::ReadInfo(const QDomElement &ARoot)
{
    // Missing elements yield empty strings, because GetChildNode passes null through.
    FFileId = GetChildAttr(ARoot, {QStringLiteral("identifier")}, QStringLiteral("value"));
    FPublisher = GetChildText(ARoot, {QStringLiteral("publisher"), QStringLiteral("name")});
    FVersion = GetChildAttr(ARoot, {QStringLiteral("version")}, QStringLiteral("value"));
    const QDomElement names = GetChildNode(ARoot, {QStringLiteral("display-name")});
    for (QDomElement name = names.firstChildElement(); !name.isNull(); name = name.nextSiblingElement()) {
        if (name.nodeName() == QLatin1String("name"))
            FDisplayNames.append({GetAttr(name, QStringLiteral("lang")), name.text()});
    }
}

// The first child element with a non-empty full-path attribute wins, whatever its other attributes
// say.
QString TXQZOxtReader::ReadManifest(const QDomElement &ARoot) const
{
    for (QDomElement entry = ARoot.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        const QString path = GetAttr(entry, QStringLiteral("manifest:full-path"));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void TXQZOxtReader::ReadXcu(const QDomElement &ARoot)
{
    FDictionaries.clear();
    IterateNodes(ARoot);
}

void TXQZOxtReader::IterateNodes(const QDomElement &AParent)
{
    // Walks depth-first. A node marked with op "fuse" is read as a dictionary and not descended
    // into; any other node is searched recursively.
    for (QDomElement node = AParent.firstChildElement(); !node.isNull(); node = node.nextSiblingElement()) {
        if (GetAttr(node, QStringLiteral("oor:op")) == QLatin1String("fuse"))
            ReadDictionary(node);
        else
            IterateNodes(node);
    }
}

void TXQZOxtReader::ReadDictionary(const QDomElement &ANode)
{
    TXQZDictInfo info;
    info.Name = GetAttr(ANode, QStringLiteral("oor:name"));
    QString format;
    for (QDomElement prop = ANode.firstChildElement(); !prop.isNull(); prop = prop.nextSiblingElement()) {
        // Property names are compared in lower case. A property repeated later overrides the
        // earlier one.
        const QString name = GetAttr(prop, QStringLiteral("oor:name")).toLower();
        const QString value = GetChildText(prop, {QStringLiteral("value")});
        if (name == QLatin1String("locations"))
            info.Locations = value;
        else if (name == QLatin1String("locales"))
            info.Locales = ParseLocales(value);
        else if (name == QLatin1String("format"))
            format = value;
    }
    // A missing name or location throws. An unknown or missing format only drops the node, and
    // only after these checks.
    if (info.Name.isEmpty())
        throw EAssertionFailed(QStringLiteral("Assertion failure in %1: a dictionary node has no name").arg(FZip->Name()),
                               "XQZOxtReader", __LINE__);
    if (info.Locations.isEmpty())
        throw EAssertionFailed(QStringLiteral("Assertion failure in %1: dictionary node \"%2\" has no locations")
                                   .arg(FZip->Name(), info.Name),
                               "XQZOxtReader", __LINE__);
    if (TryParseFormat(format, info.Kind))
        FDictionaries.append(info);
}

// Matching is exact and case-sensitive. AKind is left untouched when false is returned.
bool TXQZOxtReader::TryParseFormat(const QString &AFormat, TXQZDictKind &AKind)
{
    if (AFormat == QLatin1String("DICT_SPELL")) {
        AKind = dkSpell;
        return true;
    }
    if (AFormat == QLatin1String("DICT_HYPH")) {
        AKind = dkHyph;
        return true;
    }
    return false;
}

QStringList TXQZOxtReader::ParseLocales(const QString &AValue)
{
    QStringList tags;
    qsizetype start = -1;
    // The loop runs one step past the end so that the last tag is flushed. Any character below 33
    // separates tags, so "en-US  en-GB\n" yields "en-US" and "en-GB", and an empty value yields no
    // tags.
    for (qsizetype i = 0; i <= AValue.size(); ++i) {
        const bool separator = i == AValue.size() || AValue.at(i).unicode() < 33;
        if (separator) {
            if (start >= 0)
                tags << AValue.mid(start, i - start);
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return tags;
}

QString TXQZOxtReader::GetAttr(const QDomElement &AElement, const QString &AName)
{
    return AElement.attribute(AName);
}

QDomElement TXQZOxtReader::GetChildNode(const QDomElement &AElement, const QStringList &APath)
{
    // Follows the first child with each name in turn. Once a step is missing, the result stays
    // null; an empty path returns the element itself.
    QDomElement e = AElement;
    for (const QString &step : APath) {
        if (e.isNull())
            break;
        e = e.firstChildElement(step);
    }
    return e;
}

QString TXQZOxtReader::GetChildText(const QDomElement &AElement, const QStringList &APath)
{
    const QDomElement e = GetChildNode(AElement, APath);
    // A missing element gives an empty string instead of an error.
    return e.isNull() ? QString() : e.text();
}

QString TXQZOxtReader::GetChildAttr(const QDomElement &AElement, const QStringList &APath, const QString &AName)
{
    const QDomElement e = GetChildNode(AElement, APath);
    return e.isNull() ? QString() : GetAttr(e, AName);
}
