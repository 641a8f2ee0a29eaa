#include "spell/XQZSpellHost.h"

TXQZErrorAdder::~TXQZErrorAdder() = default;
TXQZSpellErrors::~TXQZSpellErrors() = default;
TXQZSpellAreas::~TXQZSpellAreas() = default;

TXQZSpellHost::TXQZSpellHost() = default;
TXQZSpellHost::~TXQZSpellHost() = default;
