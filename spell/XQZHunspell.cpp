/*
 * Loads the bridge library at run time and wraps its C entry points in typed Qt calls. A static
 * start-up object calls Initialize, which loads the library once through Load and keeps the result
 * in FInstance. Get and IsSupported read that instance, and Finalize frees it at program end. Load
 * opens the file through OpenLibrary, resolves the entry points through Resolve, and returns the
 * binding only when every required one is present. The wrappers turn QString arguments into UTF-16
 * pointers, byte arrays into 32-bit counts, and returned lists into QStringList copies.
 */
#include "spell/XQZHunspell.h"

#include <dlfcn.h>
#include <limits>
#include <string>
#include <unistd.h>

// Both members are constant-initialized to zero before any dynamic initializer runs, so an
// Initialize reached from another static initializer ahead of GStartup still starts from a clean
// state.
TXQZNHunspell *TXQZNHunspell::FInstance = nullptr;
bool TXQZNHunspell::FInitialized = false;

EXQZNHunspell::EXQZNHunspell(const QString &AMessage)
    : Exception(AMessage)
{
}

namespace {

// The folder of the running executable, with a trailing slash; empty when it
// cannot be told. Read from /proc so that it works before QCoreApplication
// exists.
std::string ExecutableFolder()
{
    // readlink writes no terminating NUL, so the buffer is cut to the n bytes it returns; for
    // "/opt/app/bin/demo" the result is "/opt/app/bin/".
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return std::string();
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void *OpenLibrary(const std::string &AFileName)
{
    // With RTLD_NOW, a library with unresolved dependencies fails here rather than at its first
    // call; RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded later.
    const int flags = RTLD_NOW | RTLD_LOCAL;
    if (AFileName.empty())
        return nullptr;
    if (AFileName.find('/') != std::string::npos)
        return dlopen(AFileName.c_str(), flags);
    // A bare name is tried in the executable's folder first; when that fails, dlopen's own search
    // runs with the same name.
    const std::string folder = ExecutableFolder();
    if (!folder.empty())
        if (void *handle = dlopen((folder + AFileName).c_str(), flags))
            return handle;
    return dlopen(AFileName.c_str(), flags);
}

template <typename TProc>
bool Resolve(void *ALibrary, const char *AName, TProc &AProc)
{
    // AProc is assigned even when the symbol is missing, so it is left null, which is the state
    // HunspellWordChars tests for the optional entry point.
    AProc = reinterpret_cast<TProc>(dlsym(ALibrary, AName));
    return AProc != nullptr;
}

// Copies each string of the null-terminated array at once, because the library's list stays valid
// only until the next call on the handle; a null list yields an empty QStringList.
QStringList ToList(char16_t **AList)
{
    QStringList result;
    if (AList)
        for (; *AList; ++AList)
            result.append(QString::fromUtf16(*AList));
    return result;
}

const char16_t *Utf16(const QString &AText)
{
    // The pointer points into AText's own buffer, so it is valid only while that QString lives
    // unchanged; every caller uses it within a single call expression.
    return reinterpret_cast<const char16_t *>(AText.utf16());
}

int32_t ByteCount(const QByteArray &AData)
{
    // A size above 2147483647 bytes gives -1, which HunspellInit and HyphenInit turn into a null
    // handle instead of passing a truncated count.
    return AData.size() > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(AData.size());
}

// Loads the library while the component library itself is loaded, before
// main(), and unloads it at program end.
struct TStartup
{
    TStartup() { TXQZNHunspell::Initialize(); }
    ~TStartup() { TXQZNHunspell::Finalize(); }
} GStartup;

} // namespace

QString TXQZNHunspell::GetDllName()
{
    return QString::fromLatin1(DLL_NAME);
}

bool TXQZNHunspell::IsSupported()
{
    Initialize();
    return FInstance != nullptr;
}

TXQZNHunspell *TXQZNHunspell::Get()
{
    Initialize();
    if (!FInstance)
        throw EXQZNHunspell();
    return FInstance;
}

void TXQZNHunspell::Initialize()
{
    if (FInitialized)
        return;
    // Set before loading so that a failed load is not retried: FInstance stays null and each later
    // Get raises.
    FInitialized = true;
    FInstance = Load(GetDllName()).release();
}

void TXQZNHunspell::Finalize()
{
    FInitialized = true; // no loading again while the program ends
    // The destructor unloads the library, so every engine handle must have been freed before this
    // point, since the code that frees a handle lives in that library.
    delete FInstance;
    FInstance = nullptr;
}

std::unique_ptr<TXQZNHunspell> TXQZNHunspell::Load(const QString &AFileName)
{
    void *library = OpenLibrary(AFileName.toStdString());
    if (!library)
        return nullptr;
    std::unique_ptr<TXQZNHunspell> binding(new TXQZNHunspell);
    binding->FHandle = library; // unloaded by the destructor on failure
    TXQZNHunspell &b = *binding;
    // In table order; && stops at the first entry point that is missing.
    const bool complete = Resolve(library, "HunspellInit", b.FHunspellInit) &&
                          Resolve(library, "HunspellFree", b.FHunspellFree) &&
                          Resolve(library, "HunspellSpell", b.FHunspellSpell) &&
                          Resolve(library, "HunspellSuggest", b.FHunspellSuggest) &&
                          Resolve(library, "HunspellAnalyze", b.FHunspellAnalyze) &&
                          Resolve(library, "HunspellStem", b.FHunspellStem) &&
                          Resolve(library, "HunspellGenerate", b.FHunspellGenerate) &&
                          Resolve(library, "HunspellAdd", b.FHunspellAdd) &&
                          Resolve(library, "HunspellAddWithAffix", b.FHunspellAddWithAffix) &&
                          Resolve(library, "HyphenInit", b.FHyphenInit) &&
                          Resolve(library, "HyphenFree", b.FHyphenFree) &&
                          Resolve(library, "HyphenHyphenate", b.FHyphenHyphenate);
    if (!complete)
        return nullptr;
    // Beyond the table: a library without it serves every word the same,
    // only without the dictionaries' own word characters.
    Resolve(library, "HunspellWordChars", b.FHunspellWordChars);
    return binding;
}

TXQZNHunspell::~TXQZNHunspell()
{
    if (FHandle)
        dlclose(FHandle);
}

void *TXQZNHunspell::HunspellInit(const QByteArray &AAffix, const QByteArray &ADict,
                                  const QByteArray &AKey) const
{
    const int32_t affixBytes = ByteCount(AAffix), dictBytes = ByteCount(ADict);
    if (affixBytes < 0 || dictBytes < 0)
        return nullptr; // larger than the library's 32-bit counts
    const QByteArray key = AKey; // a NUL-terminated copy, empty when none
    return FHunspellInit(AAffix.constData(), affixBytes, ADict.constData(), dictBytes,
                         key.constData());
}

void TXQZNHunspell::HunspellFree(void *AHandle) const
{
    FHunspellFree(AHandle);
}

bool TXQZNHunspell::HunspellSpell(void *AHandle, const QString &AWord) const
{
    return FHunspellSpell(AHandle, Utf16(AWord)) != 0;
}

QStringList TXQZNHunspell::HunspellSuggest(void *AHandle, const QString &AWord) const
{
    return ToList(FHunspellSuggest(AHandle, Utf16(AWord)));
}

QStringList TXQZNHunspell::HunspellAnalyze(void *AHandle, const QString &AWord) const
{
    return ToList(FHunspellAnalyze(AHandle, Utf16(AWord)));
}

QStringList TXQZNHunspell::HunspellStem(void *AHandle, const QString &AWord) const
{
    return ToList(FHunspellStem(AHandle, Utf16(AWord)));
}

QStringList TXQZNHunspell::HunspellGenerate(void *AHandle, const QString &AWord,
                                            const QString &ASample) const
{
    return ToList(FHunspellGenerate(AHandle, Utf16(AWord), Utf16(ASample)));
}

int TXQZNHunspell::HunspellAdd(void *AHandle, const QString &AWord) const
{
    return FHunspellAdd(AHandle, Utf16(AWord));
}

int TXQZNHunspell::HunspellAddWithAffix(void *AHandle, const QString &AWord,
                                        const QString &AExample) const
{
    return FHunspellAddWithAffix(AHandle, Utf16(AWord), Utf16(AExample));
}

QString TXQZNHunspell::HunspellWordChars(void *AHandle) const
{
    // A binding loaded without the optional entry point answers empty for every handle, as it does
    // when the library returns a null string.
    if (!FHunspellWordChars)
        return QString();
    const char16_t *chars = FHunspellWordChars(AHandle);
    return chars ? QString::fromUtf16(chars) : QString();
}

void *TXQZNHunspell::HyphenInit(const QByteArray &APatterns) const
{
    const int32_t bytes = ByteCount(APatterns);
    return bytes < 0 ? nullptr : FHyphenInit(APatterns.constData(), bytes);
}

void TXQZNHunspell::HyphenFree(void *AHandle) const
{
    FHyphenFree(AHandle);
}

QString TXQZNHunspell::HyphenHyphenate(void *AHandle, const QString &AWord) const
{
    const THyphen *record = FHyphenHyphenate(AHandle, Utf16(AWord));
    // Without a record or a hyphenated word, the word comes back unchanged, so a caller always
    // gets a string to show.
    return record && record->HyphWord ? QString::fromUtf16(record->HyphWord) : AWord;
}
