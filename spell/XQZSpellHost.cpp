/*
 * Gives the interfaces out-of-line destructors and the host a default span query built on GetText.
 */
#include "spell/XQZSpellHost.h"

TXQZErrorAdder::~TXQZErrorAdder() = default;
TXQZSpellErrors::~TXQZSpellErrors() = default;
TXQZSpellAreas::~TXQZSpellAreas() = default;

TXQZSpellHost::TXQZSpellHost() = default;
TXQZSpellHost::~TXQZSpellHost() = default;

void TXQZSpellHost::GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength)
{
    // The text pointer is discarded; only the offset and length are kept.
    const QChar *text = nullptr;
    GetText(AFragmentId, text, ALength, APosOffset);
}
