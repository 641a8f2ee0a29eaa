#pragma once
// Dictionary data for the bridge tests: the system's real en_US and de_DE
// dictionaries and en_US hyphenation patterns, and the hand-written ones in
// tests/data/dicts (UTF-8, ISO8859-1, KOI8-R, microsoft-cp1251).

#include "support/TestPaths.h"

#include <QFile>
#include <QString>
#include <string>

namespace BridgeTestData {

inline std::string ReadFile(const QString &APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray data = file.readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

inline std::string SystemDict(const char *AName) // "en_US.aff"
{
    return ReadFile(QStringLiteral(XQZ_SYSTEM_HUNSPELL_DIR "/") + QString::fromLatin1(AName));
}

inline std::string SystemHyphen(const char *AName) // "hyph_en_US.dic"
{
    return ReadFile(QStringLiteral(XQZ_SYSTEM_HYPHEN_DIR "/") + QString::fromLatin1(AName));
}

inline std::string TestDict(const char *AName) // "tiny_latin1.aff"
{
    return ReadFile(TestPaths::DataFile(QStringLiteral("dicts/") + QString::fromLatin1(AName)));
}

} // namespace BridgeTestData
