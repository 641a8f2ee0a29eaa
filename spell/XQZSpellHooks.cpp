/*
 * Holds the single process-wide hooks instance, created on first use.
 */
#include "spell/XQZSpellHooks.h"

TXQZSpellHooks &XQZSpellHooks()
{
    static TXQZSpellHooks hooks;
    return hooks;
}
