#pragma once
// Ready-made dictionary packages for tests, written into a folder the test
// owns (usually a QTemporaryDir). Good ones carry the hand-written tiny
// dictionaries of tests/data/dicts; broken ones break one thing each.

#include "OxtPackageBuilder.h"

#include <QString>

namespace OxtFixtures {

// A package with the UTF-8 tiny dictionary (node "TinyUtf8", locale en-US)
// and the ISO8859-1 one (node "TinyLatin1", locale de-DE).
OxtPackageBuilder TinyPackage();

// A package holding only the en_US hyphenation patterns of the system
// (node "HyphEnUs", locale en-US).
OxtPackageBuilder HyphenationPackage();

enum class Broken {
    NotAZip,            // plain text with an .oxt name
    Truncated,          // a good package cut off in the middle
    Empty,              // a file of zero bytes
    MissingDataEntry,   // a location naming an entry the archive lacks
    MalformedDescription,
    MalformedManifest,
    MalformedXcu,
    NodeWithoutLocations,
    NodeWithoutName,
};

// Writes the package to ADir/AFileName and returns the full path.
QString Write(const OxtPackageBuilder &APackage, const QString &ADir, const QString &AFileName);
QString WriteBroken(Broken AKind, const QString &ADir, const QString &AFileName);

} // namespace OxtFixtures
