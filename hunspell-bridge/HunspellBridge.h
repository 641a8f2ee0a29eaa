/*
 * HunspellBridge.h - the C interface of libhunspell-bridge.so.
 *
 * The library wraps libhunspell (spelling, suggestion, morphological analysis,
 * stemming) and libhyphen (hyphenation) behind twelve plain C entry points that
 * a program loads at run time by name, and one more (HunspellWordChars) that it
 * may resolve when present. Words cross the boundary as
 * NUL-terminated UTF-16 strings; each dictionary's own encoding (UTF-8 or an
 * 8-bit code page) stays inside the library.
 *
 * Ownership and lifetime:
 *  - Dictionary data arrive as memory buffers; the library copies what it
 *    needs during the Init call, so the caller may free the buffers afterwards
 *    (keeping them until the matching Free call is harmless).
 *  - A word list (char16_t**) is never null and ends with a null pointer. It,
 *    its strings and a THyphen record belong to the handle they came from and
 *    stay valid until the next call on that handle (or its Free). Copy what
 *    you need at once; free nothing.
 *  - A null handle passed to any entry point is tolerated: Spell answers 0,
 *    the list functions an empty list, HyphenHyphenate the word unchanged.
 *  - A word that cannot be written in the dictionary's encoding (a letter the
 *    code page lacks, an unpaired surrogate) is not correct, has no
 *    suggestions, analyses or stems, and is not hyphenated.
 *  - A handle must not be used by two threads at once; different handles are
 *    independent.
 */
#ifndef HUNSPELL_BRIDGE_H
#define HUNSPELL_BRIDGE_H

#ifdef __cplusplus
#include <cstdint>
extern "C" {
#else
#include <stdint.h>
#include <uchar.h>
#endif

#if defined(HUNSPELL_BRIDGE_BUILD)
#define HUNSPELL_BRIDGE_API __attribute__((visibility("default")))
#else
#define HUNSPELL_BRIDGE_API
#endif

/*
 * The answer of HyphenHyphenate.
 *  HyphWord   the word with "=" at every hyphenation point, keeping the
 *             word's own letters and case (a non-standard point, such as
 *             German "Schiffahrt" -> "Schiff=fahrt", shows its replacement).
 *  HyphPoints one digit per UTF-16 code unit of the word, NUL-terminated: an
 *             odd digit means a hyphen may follow that code unit.
 *  RepData, PosData, CutData
 *             null unless a non-standard point was found; then arrays of one
 *             entry per UTF-16 code unit of the word: the replacement text
 *             (null where none), how many characters before and including the
 *             point it starts, and how many characters of the word it replaces.
 */
typedef struct THyphen {
    char16_t *HyphWord;
    char *HyphPoints;
    char16_t **RepData;
    int32_t *PosData;
    int32_t *CutData;
} THyphen;

/* The entry points' types, in table order, for callers that resolve them at
 * run time. */
typedef void *(*THunspellInitProc)(const void *AAffixData, int32_t AAffixBytes,
                                   const void *ADictData, int32_t ADictBytes, const char *AKey);
typedef void (*THunspellFreeProc)(void *AHandle);
typedef int32_t (*THunspellSpellProc)(void *AHandle, const char16_t *AWord);
typedef char16_t **(*THunspellSuggestProc)(void *AHandle, const char16_t *AWord);
typedef char16_t **(*THunspellAnalyzeProc)(void *AHandle, const char16_t *AWord);
typedef char16_t **(*THunspellStemProc)(void *AHandle, const char16_t *AWord);
typedef char16_t **(*THunspellGenerateProc)(void *AHandle, const char16_t *AWord,
                                            const char16_t *ASample);
typedef int32_t (*THunspellAddProc)(void *AHandle, const char16_t *AWord);
typedef int32_t (*THunspellAddWithAffixProc)(void *AHandle, const char16_t *AWord,
                                             const char16_t *AExample);
typedef void *(*THyphenInitProc)(const void *APatternData, int32_t APatternBytes);
typedef void (*THyphenFreeProc)(void *AHandle);
typedef THyphen *(*THyphenHyphenateProc)(void *AHandle, const char16_t *AWord);
/* Beyond the table: resolved when present. */
typedef const char16_t *(*THunspellWordCharsProc)(void *AHandle);

#ifndef HUNSPELL_BRIDGE_TYPES_ONLY

/* Creates a spelling engine over an affix file and a word-list file given as
 * memory buffers. AKey is handed to libhunspell, which uses it only for
 * encrypted (hzip) files on disk; data given in memory are read as plain
 * text, so it has no effect. Null or empty: none.
 * Answers null when the data cannot be loaded: a missing or empty word list,
 * a word list without a positive word count on its first line, or an
 * encoding (the affix file's SET) that cannot be converted. */
HUNSPELL_BRIDGE_API void *HunspellInit(const void *AAffixData, int32_t AAffixBytes,
                                       const void *ADictData, int32_t ADictBytes,
                                       const char *AKey);
HUNSPELL_BRIDGE_API void HunspellFree(void *AHandle);
/* Non-zero when the word is correct. */
HUNSPELL_BRIDGE_API int32_t HunspellSpell(void *AHandle, const char16_t *AWord);
HUNSPELL_BRIDGE_API char16_t **HunspellSuggest(void *AHandle, const char16_t *AWord);
HUNSPELL_BRIDGE_API char16_t **HunspellAnalyze(void *AHandle, const char16_t *AWord);
HUNSPELL_BRIDGE_API char16_t **HunspellStem(void *AHandle, const char16_t *AWord);
/* Forms of AWord shaped like the dictionary word ASample (morphological
 * generation by example). */
HUNSPELL_BRIDGE_API char16_t **HunspellGenerate(void *AHandle, const char16_t *AWord,
                                                const char16_t *ASample);
/* Adds a word to the run-time dictionary of the handle; 0 on success, as
 * libhunspell answers; -1 when the word cannot be written in the encoding. */
HUNSPELL_BRIDGE_API int32_t HunspellAdd(void *AHandle, const char16_t *AWord);
/* Adds a word that takes the affixes of the dictionary word AExample. */
HUNSPELL_BRIDGE_API int32_t HunspellAddWithAffix(void *AHandle, const char16_t *AWord,
                                                 const char16_t *AExample);

/* The characters the dictionary declares part of words (the WORDCHARS line
 * of its affix file), NUL-terminated, in the order written; empty for a null
 * handle or a dictionary without the line. Belongs to the handle and stays
 * valid until its Free. Not one of the twelve entry points of the table: a
 * caller resolves it when present and takes no word characters otherwise. */
HUNSPELL_BRIDGE_API const char16_t *HunspellWordChars(void *AHandle);

/* Creates a hyphenation engine over a pattern file given as a memory buffer.
 * The first line of the patterns names their encoding. Null when the data
 * are empty or their encoding cannot be converted. */
HUNSPELL_BRIDGE_API void *HyphenInit(const void *APatternData, int32_t APatternBytes);
HUNSPELL_BRIDGE_API void HyphenFree(void *AHandle);
/* Never null. Hyphenation points are found on the lower-case form of the word
 * and shown in the word as given. */
HUNSPELL_BRIDGE_API THyphen *HyphenHyphenate(void *AHandle, const char16_t *AWord);

#endif /* HUNSPELL_BRIDGE_TYPES_ONLY */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* HUNSPELL_BRIDGE_H */
