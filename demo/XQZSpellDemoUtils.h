#pragma once
// What the demonstration program needs around the spelling components:
// whether the Hunspell library could be loaded (and the start-up check that
// stops the program when it could not), the folder of the executable, and the
// folder in which the configuration dialog starts looking for packages.
//
// Class-level state only: InitDemoUtils records the binding's answers once at
// start-up.
#include <QString>

class QTextStream;

// Records the binding's IsSupported and GetDllName.
void InitDemoUtils();

class TXQZSpellDemoUtils
{
public:
    TXQZSpellDemoUtils() = delete;

    // The installation key of the component set in the system-wide key store,
    // and its value naming the installation folder.
    static const QString INSTALL_KEY;   // "SOFTWARE\Corvane\XQZ-Tools 2021"
    static const QString INSTALL_VALUE; // "RootPath"

    // When the library is missing: the message goes to standard error and,
    // when a display is there to show it, to a message box; the answer is the
    // program's exit code (non-zero). Zero when the library is available.
    static int CheckDLL(bool AHasDisplay);
    // The missing-library message for a library file name.
    static QString MissingLibraryMessage(const QString &ADllName);

    static bool IsSpellSupported() { return FIsSupported; }
    static QString DllName() { return FDllName; }

    // The folder of the running executable, without a trailing separator.
    static QString GetAppDir();

    // The first existing folder among: "dictionaries" beside the executable,
    // "../../../../dictionaries" from it, the installation folder's
    // "dictionaries"; else the application folder.
    static QString DefaultDictsFolder();
    // The same for a given application folder and system key store file (an
    // INI file; empty or missing: no installation candidate).
    static QString DefaultDictsFolder(const QString &AAppDir, const QString &AInstallStoreFile);

    // The system-wide key store file: XQZ/KeyStore.ini in the first folder of
    // $XDG_CONFIG_DIRS (default /etc/xdg) that holds one, else empty.
    static QString SystemKeyStoreFileName();

private:
    friend void InitDemoUtils();
    static QString GetLocalPath(const QString &AAppDir);
    static QString GetDevPath(const QString &AAppDir);
    static QString GetInstallPath(const QString &AInstallStoreFile);
    static bool CheckPath(const QString &APath, QString &AResult);

    static bool FIsSupported;
    static QString FDllName;
};
