#pragma once
// The spelling core in one include: the types, the host and iterator
// contracts, the checker base, the spell link, its settings object and the
// suggestion menu. Each lives in its own header; include those where only one
// is needed (the engine does, so that it builds without Qt Widgets).

#include "spell/XQZSpellCheckerBase.h"
#include "spell/XQZSpellHost.h"
#include "spell/XQZSpellLink.h"
#include "spell/XQZSpellMenu.h"
#include "spell/XQZSpellObject.h"
#include "spell/XQZSpellTypes.h"
#include "spell/XQZWordScanner.h"
