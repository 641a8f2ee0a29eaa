#pragma once
// Where tests find their data: the hand-written fixtures in tests/data and
// the programs and dictionary packages of the build in build/bin.

#include <QString>

namespace TestPaths {
QString DataDir();            // tests/data in the source tree
QString DataFile(const QString &ARelative);
QString BinDir();             // build/bin
QString DictionariesDir();    // build/bin/dictionaries
QString Package(const QString &AName); // build/bin/dictionaries/<name>
} // namespace TestPaths
