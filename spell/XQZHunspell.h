#pragma once
// The binding to the Hunspell library loaded at run time.
//
// All word work (checking, suggestion, morphological analysis, stemming,
// hyphenation) is done by libhunspell-bridge.so, a small library of twelve C
// entry points over libhunspell and libhyphen (hunspell-bridge/). The
// component set does not link it: TXQZNHunspell loads it by file name when the
// program starts and resolves the entry points, all or nothing.
//
// Start-up and shut-down
//   A static object in XQZHunspell.cpp calls Initialize() while the component
//   library is being loaded, that is before main() runs and before any window
//   or QCoreApplication exists; its destructor calls Finalize() at program end.
//   Initialize() runs at most once per process: IsSupported() and Get() call
//   it themselves if they are reached first (from another static initializer),
//   so the order of static initialisation does not matter. A missing or
//   incomplete library gives no message at start; Get() raises EXQZNHunspell
//   "Hunspell dll not found" on first use instead.
//
// Where the library is looked for
//   The folder of the running executable first (read from /proc/self/exe),
//   then the usual library search (LD_LIBRARY_PATH, the component library's
//   own RUNPATH, which is its own folder, the system folders).
//
// Availability for the program (the demo utilities)
//   TXQZNHunspell::IsSupported() and TXQZNHunspell::GetDllName() are the
//   values a program records at start to tell the user whether the library
//   is there and what it is called; both are cheap and may be called at any
//   time, also from a static initializer of the program.
//
// Word lists and hyphenation records returned by the library belong to it and
// stay valid only until the next call on the same handle; the wrappers below
// copy every string at once and free nothing.

#include "framework/XQZExport.h"
#include "framework/XQZExceptions.h"

#define HUNSPELL_BRIDGE_TYPES_ONLY
#include "hunspell-bridge/HunspellBridge.h"
#undef HUNSPELL_BRIDGE_TYPES_ONLY

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// Raised when the Hunspell library is unavailable.
class XQZ_EXPORT EXQZNHunspell : public Exception
{
public:
    explicit EXQZNHunspell(const QString &AMessage = QStringLiteral("Hunspell dll not found"));
};

class XQZ_EXPORT TXQZNHunspell
{
public:
    // The library's file name.
    static constexpr const char *DLL_NAME = "libhunspell-bridge.so";

    static QString GetDllName();
    // True when the process-wide binding is loaded.
    static bool IsSupported();
    // The process-wide binding; raises EXQZNHunspell "Hunspell dll not found"
    // when the library is missing or incomplete.
    static TXQZNHunspell *Get();
    // Loads DLL_NAME and sets the process-wide instance (once per process).
    static void Initialize();
    // Unloads the library and frees the process-wide instance.
    static void Finalize();

    // The loading step on its own: loads the library AFileName (a bare file
    // name is looked for as described above; a name with a slash is taken as
    // the path) and resolves the twelve entry points in table order, stopping
    // at the first missing one; HunspellWordChars, beyond the table, is taken
    // when the library has it. Null when the file cannot be loaded or lacks
    // an entry point; the library is then unloaded again. The result is
    // independent of the process-wide instance.
    static std::unique_ptr<TXQZNHunspell> Load(const QString &AFileName);

    ~TXQZNHunspell();
    TXQZNHunspell(const TXQZNHunspell &) = delete;
    TXQZNHunspell &operator=(const TXQZNHunspell &) = delete;

    // Typed calls of the entry points. A handle may be null (the library then
    // answers "not correct", empty lists, the word unhyphenated).

    // A spelling engine over an affix file and a word list held in memory;
    // null when the library cannot load the data. The buffers may be freed
    // after the call.
    void *HunspellInit(const QByteArray &AAffix, const QByteArray &ADict,
                       const QByteArray &AKey = QByteArray()) const;
    void HunspellFree(void *AHandle) const;
    bool HunspellSpell(void *AHandle, const QString &AWord) const;
    QStringList HunspellSuggest(void *AHandle, const QString &AWord) const;
    QStringList HunspellAnalyze(void *AHandle, const QString &AWord) const;
    QStringList HunspellStem(void *AHandle, const QString &AWord) const;
    QStringList HunspellGenerate(void *AHandle, const QString &AWord, const QString &ASample) const;
    int HunspellAdd(void *AHandle, const QString &AWord) const;
    int HunspellAddWithAffix(void *AHandle, const QString &AWord, const QString &AExample) const;
    // The characters the dictionary declares part of words (its WORDCHARS);
    // empty when it declares none or the library cannot tell.
    QString HunspellWordChars(void *AHandle) const;

    // A hyphenation engine over a pattern file held in memory; null when the
    // library cannot load it.
    void *HyphenInit(const QByteArray &APatterns) const;
    void HyphenFree(void *AHandle) const;
    // The word with "=" at each hyphenation point (the record's HyphWord).
    QString HyphenHyphenate(void *AHandle, const QString &AWord) const;

    // The loaded library's handle (dlopen).
    void *Handle() const { return FHandle; }

private:
    TXQZNHunspell() = default;

    void *FHandle = nullptr;
    THunspellInitProc FHunspellInit = nullptr;
    THunspellFreeProc FHunspellFree = nullptr;
    THunspellSpellProc FHunspellSpell = nullptr;
    THunspellSuggestProc FHunspellSuggest = nullptr;
    THunspellAnalyzeProc FHunspellAnalyze = nullptr;
    THunspellStemProc FHunspellStem = nullptr;
    THunspellGenerateProc FHunspellGenerate = nullptr;
    THunspellAddProc FHunspellAdd = nullptr;
    THunspellAddWithAffixProc FHunspellAddWithAffix = nullptr;
    THyphenInitProc FHyphenInit = nullptr;
    THyphenFreeProc FHyphenFree = nullptr;
    THyphenHyphenateProc FHyphenHyphenate = nullptr;
    THunspellWordCharsProc FHunspellWordChars = nullptr; // optional

    static TXQZNHunspell *FInstance;
    static bool FInitialized;
};
