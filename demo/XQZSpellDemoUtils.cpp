/*
 * Answers the demonstration program's start-up questions from class-level state. InitDemoUtils
 * copies the Hunspell binding's support flag and library name into static fields, and CheckDLL
 * later turns a missing library into a message and exit code 1. The dictionaries folder is found
 * by trying candidates in order: a folder beside the executable, one four levels up, then the one
 * under the installation folder read from an INI key store found through XDG_CONFIG_DIRS. The
 * application folder is the fallback. InitDemoUtils must run first, because the fields start false
 * and empty.
 */
#include "demo/XQZSpellDemoUtils.h"

#include "framework/XQZKeyStore.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZHunspell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

// Stays false until InitDemoUtils runs, so CheckDLL called before it reports the library as
// missing.
bool TXQZSpellDemoUtils::FIsSupported = false;
QString TXQZSpellDemoUtils::FDllName;

const QString TXQZSpellDemoUtils::INSTALL_KEY = QStringLiteral("SOFTWARE\\Corvane\\XQZ-Tools 2021");
const QString TXQZSpellDemoUtils::INSTALL_VALUE = QStringLiteral("RootPath");

void InitDemoUtils()
{
    TXQZSpellDemoUtils::FIsSupported = TXQZNHunspell::IsSupported();
    TXQZSpellDemoUtils::FDllName = TXQZNHunspell::GetDllName();
}

QString TXQZSpellDemoUtils::MissingLibraryMessage(const QString &ADllName)
{
    return ADllName + QStringLiteral(" not found. Please copy dll ") + QStringLiteral("from your XQZ installation folders.");
}

int TXQZSpellDemoUtils::CheckDLL(bool AHasDisplay)
{
    if (FIsSupported)
        return 0;
    const QString message = MissingLibraryMessage(FDllName);
    // Standard error always: without a display a message box would never
    // be answered, and a script needs the reason either way.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (AHasDisplay)
        TXQZUserDialogs::Current()->Error(nullptr, QString(), message);
    return 1;
}

QString TXQZSpellDemoUtils::GetAppDir()
{
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Without an application object, applicationDirPath is unavailable, so the executable's own
    // path is read from /proc/self/exe and its file name is stripped here.
    if (!QCoreApplication::instance())
        dir = QFileInfo(dir).absolutePath();
    // Trailing slashes are removed but a lone root is kept: "/opt/demo//" becomes "/opt/demo",
    // while "/" stays "/".
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

bool TXQZSpellDemoUtils::CheckPath(const QString &APath, QString &AResult)
{
    // QFileInfo follows links: a link to a folder counts as the folder.
    if (APath.isEmpty() || !QFileInfo(APath).isDir())
        return false;
    AResult = APath;
    return true;
}

QString TXQZSpellDemoUtils::GetLocalPath(const QString &AAppDir)
{
    return QDir(AAppDir).filePath(QStringLiteral("dictionaries"));
}

QString TXQZSpellDemoUtils::GetDevPath(const QString &AAppDir)
{
    return QDir::cleanPath(QDir(AAppDir).filePath(QStringLiteral("../../../../dictionaries")));
}

QString TXQZSpellDemoUtils::GetInstallPath(const QString &AInstallStoreFile)
{
    if (AInstallStoreFile.isEmpty() || !QFileInfo(AInstallStoreFile).isFile())
        return QString();
    try {
        // Read only: the store object writes nothing unless told to.
        const TXQZSettingsKeyStore store(AInstallStoreFile);
        const QVariant root = store.ReadValue(INSTALL_KEY, INSTALL_VALUE);
        // A missing value, a value of another type or an empty string all mean there is no
        // installation candidate.
        if (root.typeId() != QMetaType::QString || root.toString().isEmpty())
            return QString();
        return QDir(root.toString()).filePath(QStringLiteral("dictionaries"));
    } catch (const std::exception &) {
        // An unreadable store is no installation.
        return QString();
    }
}

QString TXQZSpellDemoUtils::SystemKeyStoreFileName()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    // Earlier folders win and empty entries are skipped: "/etc/a::/etc/b" tries /etc/a, then
    // /etc/b.
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString file = QDir(dir).filePath(QStringLiteral("XQZ/KeyStore.ini"));
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

QString TXQZSpellDemoUtils::DefaultDictsFolder(const QString &AAppDir, const QString &AInstallStoreFile)
{
    QString result;
    // The checks short-circuit, so the first existing candidate fills result and the later ones,
    // including reading the key store, are never tried.
    if (CheckPath(GetLocalPath(AAppDir), result) || CheckPath(GetDevPath(AAppDir), result)
        || CheckPath(GetInstallPath(AInstallStoreFile), result))
        return result;
    return AAppDir;
}

QString TXQZSpellDemoUtils::DefaultDictsFolder()
{
    return DefaultDictsFolder(GetAppDir(), SystemKeyStoreFileName());
}
