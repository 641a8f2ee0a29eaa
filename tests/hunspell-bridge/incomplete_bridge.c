/* A library with the Hunspell bridge's entry points but one: the binding must
 * refuse it. Which one is missing is chosen when it is built (OMIT_<name>).
 * The entry points that are here do nothing; they are never called. */
#include "hunspell-bridge/HunspellBridge.h"

#include <stddef.h>

void *HunspellInit(const void *a, int32_t ab, const void *d, int32_t db, const char *k)
{ (void)a; (void)ab; (void)d; (void)db; (void)k; return NULL; }
void HunspellFree(void *h) { (void)h; }
int32_t HunspellSpell(void *h, const char16_t *w) { (void)h; (void)w; return 0; }
char16_t **HunspellSuggest(void *h, const char16_t *w) { (void)h; (void)w; return NULL; }
char16_t **HunspellAnalyze(void *h, const char16_t *w) { (void)h; (void)w; return NULL; }
char16_t **HunspellStem(void *h, const char16_t *w) { (void)h; (void)w; return NULL; }
#ifndef OMIT_HunspellGenerate
char16_t **HunspellGenerate(void *h, const char16_t *w, const char16_t *s)
{ (void)h; (void)w; (void)s; return NULL; }
#endif
int32_t HunspellAdd(void *h, const char16_t *w) { (void)h; (void)w; return 0; }
int32_t HunspellAddWithAffix(void *h, const char16_t *w, const char16_t *e)
{ (void)h; (void)w; (void)e; return 0; }
void *HyphenInit(const void *p, int32_t pb) { (void)p; (void)pb; return NULL; }
void HyphenFree(void *h) { (void)h; }
#ifndef OMIT_HyphenHyphenate
THyphen *HyphenHyphenate(void *h, const char16_t *w) { (void)h; (void)w; return NULL; }
#endif
