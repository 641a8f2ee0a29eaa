#pragma once
// The memo's text host for its spell link: every line is a fragment (its
// index is the fragment id), every display row a tag. Answers come from the
// memo's layout; edits go through the memo's editing operations.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZExport.h"
#include "spell/XQZSpellHost.h"

class TXQZCustomMemo;

class XQZ_EXPORT TXQZMemoSpellHost : public TXQZSpellHost
{
public:
    explicit TXQZMemoSpellHost(TXQZCustomMemo *AMemo);
    ~TXQZMemoSpellHost() override;

    void Changed(TXQZSpellChange AChange) override;
    bool GetFragment(const int *APrev, int &AFragmentId) override;
    void GetCaret(int &AFragmentId, int &ACaret) override;
    void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override;
    void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) override;
    void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) override;
    void SelectError(int AFragmentId, int AStart, int ACount) override;

    // A completed change set: a settings change drops the link's errors, a
    // layout change (a text change is one) their areas; scrolling drops
    // nothing.
    void Invalidate(TXQZEditChanges AChanges);
    // An edit replaced the lines [AFirst, AFirst + ARemoved) by AAdded
    // lines: only their errors are forgotten, the later lines' are kept.
    void LinesReplaced(int AFirst, int ARemoved, int AAdded);
    // The whole text is new: every error is forgotten.
    void TextReplaced();

private:
    TXQZCustomMemo *FMemo;
};
