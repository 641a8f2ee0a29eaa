/*
 * Generates the three XML documents of a dictionary package from the builder's fields and writes
 * them, with the data files, into a ZIP archive. Each document can be replaced by its override.
 * Entries puts the manifest, description and configuration first, in that order, followed by the
 * data files. WriteTo passes that list to WriteZipArchive, which assembles the archive in a libzip
 * memory source and copies it to disk only once it is complete. Every failure is a
 * std::runtime_error whose message starts with the target path.
 */
#include "OxtPackageBuilder.h"

#include <QFile>
#include <QSaveFile>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <zip.h>

namespace {

// Every field passes through here before entering XML text or an attribute, so "A & B" becomes "A
// &amp; B" and a double quote in a value cannot end the attribute.
QString Escaped(const QString &AText)
{
    return AText.toHtmlEscaped();
}

// Returned rather than thrown, so call sites read "throw Failure(...)"; the message has the form
// "path: reason".
std::runtime_error Failure(const QString &APath, const QString &AWhat)
{
    return std::runtime_error(QStringLiteral("%1: %2").arg(APath, AWhat).toStdString());
}

} // namespace

QByteArray OxtPackageBuilder::DescriptionXml() const
{
    // Only a null array counts as unset: an override set to an empty but non-null QByteArray makes
    // the entry an empty file.
    if (!DescriptionOverride.isNull())
        return DescriptionOverride;
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<description xmlns=\"http://openoffice.org/extensions/description/2006\"\n"
                        "             xmlns:d=\"http://openoffice.org/extensions/description/2006\"\n"
                        "             xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n");
    x += QStringLiteral("  <version value=\"%1\"/>\n").arg(Escaped(Version));
    x += QStringLiteral("  <identifier value=\"%1\"/>\n").arg(Escaped(Identifier));
    x += QStringLiteral("  <display-name>\n");
    for (const auto &name : DisplayNames)
        x += QStringLiteral("    <name lang=\"%1\">%2</name>\n").arg(Escaped(name.first), Escaped(name.second));
    x += QStringLiteral("  </display-name>\n");
    x += QStringLiteral("  <publisher>\n    <name xlink:href=\"https://www.debian.org/\" lang=\"en\">%1</name>\n  </publisher>\n")
             .arg(Escaped(Publisher));
    x += QStringLiteral("</description>\n");
    return x.toUtf8();
}

QByteArray OxtPackageBuilder::ManifestXml() const
{
    if (!ManifestOverride.isNull())
        return ManifestOverride;
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!DOCTYPE manifest:manifest PUBLIC \"-//OpenOffice.org//DTD Manifest 1.0//EN\" \"Manifest.dtd\">\n"
                        "<manifest:manifest xmlns:manifest=\"http://openoffice.org/2001/manifest\">\n");
    x += QStringLiteral("  <manifest:file-entry manifest:media-type=\"application/vnd.sun.star.configuration-data\"\n"
                        "                       manifest:full-path=\"%1\"/>\n").arg(Escaped(XcuEntryName));
    x += QStringLiteral("  <manifest:file-entry manifest:media-type=\"application/vnd.sun.star.package-bundle-description\"\n"
                        "                       manifest:full-path=\"description.xml\"/>\n");
    x += QStringLiteral("</manifest:manifest>\n");
    return x.toUtf8();
}

QByteArray OxtPackageBuilder::DictionariesXcu() const
{
    if (!XcuOverride.isNull())
        return XcuOverride;
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<oor:component-data xmlns:oor=\"http://openoffice.org/2001/registry\"\n"
                        "                    xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"\n"
                        "                    oor:name=\"Linguistic\" oor:package=\"org.openoffice.Office\">\n"
                        "  <node oor:name=\"ServiceManager\">\n"
                        "    <node oor:name=\"Dictionaries\">\n");
    // Each dictionary becomes one fused node. For example, Files {"en.aff", "en.dic"} give
    // Locations "%origin%/en.aff %origin%/en.dic", and Locales {"en-US", "en-GB"} give "en-US
    // en-GB".
    for (const OxtDictionaryNode &d : Dictionaries) {
        QStringList locations;
        for (const QString &f : d.Files)
            locations << QStringLiteral("%origin%/") + f;
        x += QStringLiteral("      <node oor:name=\"%1\" oor:op=\"fuse\">\n").arg(Escaped(d.Name));
        x += QStringLiteral("        <prop oor:name=\"Locations\" oor:type=\"oor:string-list\">\n"
                            "          <value>%1</value>\n        </prop>\n").arg(Escaped(locations.join(QLatin1Char(' '))));
        x += QStringLiteral("        <prop oor:name=\"Format\" oor:type=\"xs:string\">\n"
                            "          <value>%1</value>\n        </prop>\n").arg(Escaped(d.Format));
        x += QStringLiteral("        <prop oor:name=\"Locales\" oor:type=\"oor:string-list\">\n"
                            "          <value>%1</value>\n        </prop>\n").arg(Escaped(d.Locales.join(QLatin1Char(' '))));
        x += QStringLiteral("      </node>\n");
    }
    x += QStringLiteral("    </node>\n  </node>\n</oor:component-data>\n");
    return x.toUtf8();
}

// The order here is the order in the archive; switched-off documents are simply absent.
QList<OxtEntry> OxtPackageBuilder::Entries() const
{
    QList<OxtEntry> entries;
    if (WithManifest)
        entries.append({QStringLiteral("META-INF/manifest.xml"), ManifestXml()});
    if (WithDescription)
        entries.append({QStringLiteral("description.xml"), DescriptionXml()});
    if (WithXcu)
        entries.append({XcuEntryName, DictionariesXcu()});
    // Data file names are not checked against the documents' names. Because entries are added with
    // ZIP_FL_OVERWRITE, a later entry with the same name replaces the earlier one.
    entries.append(DataFiles);
    return entries;
}

void OxtPackageBuilder::AddFileFromDisk(const QString &AEntryName, const QString &APath)
{
    // The file is read in full now, so later changes on disk are not packaged; a read failure
    // throws before anything is appended.
    DataFiles.append({AEntryName, ReadWholeFile(APath)});
}

void OxtPackageBuilder::WriteTo(const QString &APath) const
{
    WriteZipArchive(APath, Entries(), CompressionLevel);
}

QByteArray ReadWholeFile(const QString &APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(APath, f.errorString());
    return f.readAll();
}

void WriteZipArchive(const QString &APath, const QList<OxtEntry> &AEntries, int ALevel)
{
    // Build the archive in memory, then write it through QSaveFile so that a
    // failed build never leaves a half-written package behind.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory)
        throw Failure(APath, QString::fromUtf8(zip_error_strerror(&error)));
    // The extra reference keeps the memory source alive after zip_close or zip_discard releases
    // the archive, so the finished bytes can be read back and the source must be freed explicitly
    // on every path.
    zip_source_keep(memory);
    zip_t *archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(memory);
        throw Failure(APath, QString::fromUtf8(zip_error_strerror(&error)));
    }
    for (const OxtEntry &entry : AEntries) {
        // libzip frees the buffer copy when the source is released; it never
        // frees a zero-length buffer, so an empty entry gets none.
        void *copy = nullptr;
        if (!entry.Data.isEmpty()) {
            copy = malloc(size_t(entry.Data.size()));
            memcpy(copy, entry.Data.constData(), size_t(entry.Data.size()));
        }
        // The last argument is true only when a copy was made, so libzip takes ownership of that
        // copy and frees it.
        zip_source_t *src = zip_source_buffer(archive, copy, zip_uint64_t(entry.Data.size()), copy != nullptr);
        const QByteArray name = entry.Name.toUtf8();
        zip_int64_t index = -1;
        if (src)
            index = zip_file_add(archive, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // A source that zip_file_add did not accept still belongs to the caller; on success the
        // archive owns it.
        if (index < 0 && src)
            zip_source_free(src);
        // Deflate is requested only for levels 1 to 9; at 0 libzip chooses the method itself.
        if (index < 0 || (ALevel > 0 && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                                                  zip_uint32_t(ALevel)) < 0)) {
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            zip_source_free(memory);
            throw Failure(APath, why);
        }
    }
    // Closing is what writes the archive into the memory source; when it fails the archive is
    // still open and has to be discarded.
    if (zip_close(archive) < 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(memory);
        throw Failure(APath, why);
    }
    QByteArray bytes;
    if (AEntries.isEmpty()) // libzip writes nothing for an empty archive
        bytes = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    zip_stat_t st;
    // The whole memory source is read back; a short read clears the buffer so that the check below
    // throws instead of writing a truncated package.
    if (!AEntries.isEmpty() && zip_source_stat(memory, &st) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(qsizetype(st.size));
        const zip_int64_t got = zip_source_read(memory, bytes.data(), st.size);
        zip_source_close(memory);
        if (got != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(memory);
    if (bytes.isEmpty())
        throw Failure(APath, QStringLiteral("could not assemble the archive"));

    // QSaveFile writes to a temporary file and commit moves it over APath, so an existing package
    // is replaced only when every byte was written.
    QSaveFile out(APath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Failure(APath, out.errorString());
}
