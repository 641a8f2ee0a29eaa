/*
 * Joins the folders given by the XQZ_TEST_DATA_DIR and XQZ_BIN_DIR macros, fixed when the tests
 * are compiled, with '/' and relative names.
 */
#include "support/TestPaths.h"

namespace TestPaths {

QString DataDir() { return QStringLiteral(XQZ_TEST_DATA_DIR); }
QString DataFile(const QString &ARelative) { return DataDir() + QLatin1Char('/') + ARelative; }
QString BinDir() { return QStringLiteral(XQZ_BIN_DIR); }
QString DictionariesDir() { return BinDir() + QStringLiteral("/dictionaries"); }
QString Package(const QString &AName) { return DictionariesDir() + QLatin1Char('/') + AName; }

} // namespace TestPaths
