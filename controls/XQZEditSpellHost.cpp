#include "controls/XQZEditSpellHost.h"

#include "controls/XQZCustomEdit.h"
#include "controls/XQZEditTextLayout.h"
#include "framework/XQZExceptions.h"
#include "spell/XQZSpellLink.h"

namespace {
constexpr const char *UNIT = "XQZCustomEdit";
}

TXQZEditSpellHost::TXQZEditSpellHost(TXQZCustomEdit *AEdit)
    : FEdit(AEdit)
{
}

TXQZEditSpellHost::~TXQZEditSpellHost() = default;

void TXQZEditSpellHost::Invalidate(TXQZEditChanges AChanges)
{
    if (!FLink)
        return;
    if (AChanges.Contains(euSpellSettings))
        FLink->Invalidate(liErrors);
    else if (AChanges.Contains(euTextChanged))
        FLink->InvalidateFragments(0, 1, 1); // the one fragment is the whole text
    else if (AChanges.Contains(euTextLayout))
        FLink->Invalidate(liAreas);
}

void TXQZEditSpellHost::Changed(TXQZSpellChange AChange)
{
    switch (AChange) {
    case lcSettings:
        FEdit->InvalidateLayout(euSpellSettings, 1);
        return;
    case lcCaretTimer:
        FEdit->InvalidateLayout(euTextAppearance, 1);
        return;
    default:
        break;
    }
    XQZ_ASSERT(false, UNIT);
}

bool TXQZEditSpellHost::GetFragment(const int *APrev, int &AFragmentId)
{
    // APrev may point at AFragmentId: read it first.
    AFragmentId = APrev ? *APrev + 1 : 0;
    return AFragmentId == 0;
}

void TXQZEditSpellHost::GetCaret(int &AFragmentId, int &ACaret)
{
    AFragmentId = 0;
    ACaret = FEdit->CurrentChar();
}

void TXQZEditSpellHost::GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset)
{
    Q_UNUSED(AFragmentId);
    if (FEdit->IsMasked()) {
        // Mask characters at or above 256 are no separators: the masked text
        // would be one long word. A password is never spelled.
        AText = nullptr;
        ALength = 0;
        APosOffset = 1;
        return;
    }
    FEdit->DisplayText()->GetSpellText(AText, ALength, APosOffset);
}

void TXQZEditSpellHost::ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S)
{
    Q_UNUSED(AFragmentId);
    FEdit->Replace(AStart, ACount, S);
}

void TXQZEditSpellHost::GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors)
{
    Q_UNUSED(AFragmentId);
    Q_UNUSED(ATag);
    int start = 0;
    int count = 0;
    TXQZEditTextLayout *layout = FEdit->DisplayText();
    while (AErrors->Next(start, count)) {
        // A long text: only the errors in view are laid out.
        if (!layout->MayShow(start, count))
            continue;
        // One area per visual run: a word in a right-to-left or mixed text
        // may show in pieces.
        for (const auto &area : layout->GetAreas(start, count))
            AErrors->AddArea(area.first, area.second);
    }
}

void TXQZEditSpellHost::SelectError(int AFragmentId, int AStart, int ACount)
{
    Q_UNUSED(AFragmentId);
    FEdit->WithinUpdate([&] {
        FEdit->SetCurrentChar(AStart);
        FEdit->SetSelStart(AStart);
        FEdit->SetSelLength(ACount);
    });
}
