#pragma once
// The spell host of the single-line edit: the whole display text is the one
// spelling fragment, id 0, with positions from 1. While the edit masks its
// text the fragment is empty, so that nothing of a password reaches the
// checker, the marks, the suggestions or a full spell check.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZExport.h"
#include "spell/XQZSpellHost.h"

class TXQZCustomEdit;

class XQZ_EXPORT TXQZEditSpellHost : public TXQZSpellHost
{
public:
    explicit TXQZEditSpellHost(TXQZCustomEdit *AEdit);
    ~TXQZEditSpellHost() override;

    // The link's part of a change of the edit (after the layout's).
    void Invalidate(TXQZEditChanges AChanges);

    void Changed(TXQZSpellChange AChange) override;
    bool GetFragment(const int *APrev, int &AFragmentId) override;
    void GetCaret(int &AFragmentId, int &ACaret) override;
    void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override;
    void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) override;
    void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) override;
    void SelectError(int AFragmentId, int AStart, int ACount) override;

private:
    TXQZCustomEdit *FEdit;
};
