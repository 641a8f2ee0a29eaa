#include "HunspellReference.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

#include <optional>
#include <stdexcept>

namespace {

// The name Qt's converters know for an encoding as dictionaries write it:
// office dictionaries say "microsoft-cp1251" where ICU says "windows-1251".
QByteArray ConverterName(const std::string &AName)
{
    QByteArray name = QByteArray::fromStdString(AName).trimmed();
    const QByteArray microsoft = "microsoft-cp";
    if (name.toLower().startsWith(microsoft))
        name = "windows-" + name.mid(microsoft.size());
    return name;
}

[[noreturn]] void Fail(const QString &AWhat, const QString &ACause)
{
    throw std::runtime_error((AWhat + QStringLiteral(": ") + ACause).toStdString());
}

} // namespace

struct THunspellReference::TData
{
    std::optional<Hunspell> Engine;
    QByteArray EncodingName;
};

THunspellReference::THunspellReference(const QString &AAffPath, const QString &ADicPath)
    : FData(std::make_unique<TData>())
{
    // libhunspell reports a missing file only on standard error and then
    // rejects every word; check first so that the failure names the file.
    for (const QString &path : {AAffPath, ADicPath})
        if (!QFileInfo(path).isFile())
            Fail(path, QStringLiteral("no such dictionary file"));
    FData->Engine.emplace(QFile::encodeName(AAffPath).constData(), QFile::encodeName(ADicPath).constData());
    FData->EncodingName = ConverterName(FData->Engine->get_dict_encoding());
    if (!QStringEncoder(FData->EncodingName.constData()).isValid())
        Fail(AAffPath, QStringLiteral("unknown encoding \"%1\"").arg(QString::fromLatin1(FData->EncodingName)));
}

THunspellReference::~THunspellReference() = default;

QString THunspellReference::Encoding() const
{
    return QString::fromStdString(FData->Engine->get_dict_encoding());
}

bool THunspellReference::Spell(const QString &AWord) const
{
    QStringEncoder encoder(FData->EncodingName.constData());
    const QByteArray word = encoder.encode(AWord);
    if (encoder.hasError())
        return false;
    return FData->Engine->spell(word.toStdString());
}

QString THunspellReference::Decode(QByteArrayView AText) const
{
    QStringDecoder decoder(FData->EncodingName.constData());
    return decoder.decode(AText);
}
