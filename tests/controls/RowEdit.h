/*
 * A one-row edit for the base edit's tests, built on the shared row measure that both draws the
 * text and supplies per-character right edges. The geometry overrides (GetCharNear, GetCharXY,
 * GetCaretPos) and the spell host's GetLayout all read those same extents, so caret points, clicks
 * and error areas agree with what is drawn. The host links the spell checker to one fragment
 * holding the whole text, with 1-based positions. LayoutInvalidated logs each change set and turns
 * it into the matching spell-link invalidation.
 */
#pragma once
// A minimal descendant of the base edit for its tests: the whole text on one
// row (line breaks drawn as they are), one fragment for the spell link, and
// the commands the tests need done as the key table does them (typing,
// pasting, Backspace, Delete, caret steps). It records every change set the
// base hands down, so tests can see what was invalidated and when.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZRowMeasure.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace rowedit {

class TRowEdit;

// The spell host of the one-row edit: fragment 0 is the whole text.
class TRowEditHost : public TXQZSpellHost
{
public:
    // ADestroyed, when given, is set to true in the destructor, so a test can observe when the
    // base edit lets go of its host.
    explicit TRowEditHost(TRowEdit *AEdit, bool *ADestroyed = nullptr)
        : FEdit(AEdit), FDestroyed(ADestroyed) {}
    ~TRowEditHost() override
    {
        if (FDestroyed)
            *FDestroyed = true;
    }

    void Changed(TXQZSpellChange AChange) override;
    // Only one fragment exists: the first request (no APrev) yields id 0, and any request for a
    // following one fails.
    bool GetFragment(const int *APrev, int &AFragmentId) override
    {
        if (APrev)
            return false;
        AFragmentId = 0;
        return true;
    }
    void GetCaret(int &AFragmentId, int &ACaret) override;
    void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override;
    void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) override;
    void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) override;
    void SelectError(int AFragmentId, int AStart, int ACount) override;

private:
    TRowEdit *FEdit;
    bool *FDestroyed;
};

class TRowEdit : public TXQZBaseEdit
{
public:
    struct TInvalidation
    {
        TXQZEditChanges Changes;
        int At;
    };

    explicit TRowEdit(QWidget *AParent = nullptr, bool *AHostDestroyed = nullptr)
        : TXQZBaseEdit(AParent)
        , FHostDestroyed(AHostDestroyed)
    {
        resize(200, 21);
        InitializeEdit();
    }
    ~TRowEdit() override { FinalizeEdit(); }

    // Commands, as the keyboard would run them.
    void Type(const QString &S) { InsertTypedText(S); }
    void Paste(const QString &S) { InsertPastedText(S); }
    void Enter() { SetSelText(QStringLiteral("\r\n")); }
    void Backspace()
    {
        if (!EnableKeyInput() || ReadOnly() || SelStart() < 1)
            return;
        BeginUpdate();
        if (!(CurrentChar() == 1 && SelStart() == 1 && SelLength() == 0)) {
            // An empty selection, or a BackOneMore answer of true, widens the selection by one
            // character before the caret. With a selection and a true answer, that selection grows
            // by one at its start.
            if (SelLength() == 0 || BackOneMore()) {
                SetSelStart(CurrentChar() - 1);
                SetSelLength(SelLength() + 1);
            }
            SetSelText(QString());
        }
        EndUpdate();
    }
    void Delete()
    {
        if (!EnableKeyInput() || ReadOnly() || Text().isEmpty())
            return;
        BeginUpdate();
        if (SelLength() == 0)
            SetSelLength(1);
        SetSelText(QString());
        EndUpdate();
    }
    void Right() { SetCurrentChar(CurrentChar() + 1); }
    void Left() { SetCurrentChar(CurrentChar() - 1); }
    void Select(int AStart, int ALength)
    {
        BeginUpdate();
        SetSelStart(AStart);
        SetSelLength(ALength);
        EndUpdate();
    }

    // LogInvalidations gates only the recording; the spell-link invalidation below runs either
    // way. BackOneMoreAnswer is returned as is by BackOneMore.
    bool LogInvalidations = true;
    std::vector<TInvalidation> Invalidations;
    int SetNewTextCalls = 0;
    bool BackOneMoreAnswer = false;

    // The client point of a text position, for the tests of the geometry.
    QPoint CharPoint(int APos)
    {
        int x = 0;
        int y = 0;
        GetCharXY(APos, x, y);
        return QPoint(x, y);
    }

    std::vector<int> Extents() const
    {
        std::vector<int> extents;
        FMeasure.Measure(Text(), -1, extents);
        return extents;
    }

protected:
    TXQZSpellHost *CreateSpellHost() override { return new TRowEditHost(this, FHostDestroyed); }

    int GetCharNear(QPoint P) override
    {
        // extents[i] is the right edge of 0-based character i, which is the boundary at 1-based
        // position i + 2. The left edge (position 1) is x 0. For extents {7, 14} and x 12, the
        // distances are 12, 5 and 2, so the result is 3. On a tie the earlier position wins.
        const std::vector<int> extents = Extents();
        const int x = P.x() - TextRect().Left;
        int best = 1;
        int bestDistance = std::abs(x);
        for (std::size_t i = 0; i < extents.size(); ++i) {
            const int distance = std::abs(x - extents[i]);
            if (distance < bestDistance) {
                best = int(i) + 2;
                bestDistance = distance;
            }
        }
        return best;
    }
    void GetCharXY(int APos, int &X, int &Y) override
    {
        const std::vector<int> extents = Extents();
        // Positions past the end clamp to the last extent. For example, APos 3 gives index 2 and x
        // extents[1]. Y is always the text top, since the edit has one row.
        const int index = std::clamp(APos - 1, 0, int(extents.size()));
        X = TextRect().Left + (index > 0 ? extents[std::size_t(index - 1)] : 0);
        Y = TextRect().Top;
    }
    bool BackOneMore() override { return BackOneMoreAnswer; }
    // Counts each call, then puts the caret at 1 with nothing selected and marks everything from
    // position 1 as changed, all within one update.
    void SetNewText() override
    {
        ++SetNewTextCalls;
        BeginUpdate();
        SetSelStart(1);
        SetSelLength(0);
        InvalidateText(1);
        EndUpdate();
    }
    void GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled) override
    {
        Q_UNUSED(ARedraw);
        Q_UNUSED(AScrolled);
        GetCharXY(CurrentChar(), X, Y);
    }
    void DrawEditText(QPainter *C) override
    {
        C->setPen(palette().color(QPalette::Text));
        FMeasure.Draw(C, TextRect().Left, TextRect().Top, Text());
    }
    void LayoutInvalidated(TXQZEditChanges AChanges, int At) override
    {
        if (LogInvalidations)
            Invalidations.push_back({AChanges, At});
        // A text or spell-settings change needs the errors found again. A layout-only change needs
        // only their areas recomputed.
        if (!SpellLink())
            return;
        if (AChanges.Contains(euTextChanged) || AChanges.Contains(euSpellSettings))
            SpellLink()->Invalidate(liErrors);
        else if (AChanges.Contains(euTextLayout))
            SpellLink()->Invalidate(liAreas);
    }

private:
    bool *FHostDestroyed;
    // Measures with the font the widget had at construction.
    TXQZRowMeasure FMeasure{font()};
};

inline void TRowEditHost::Changed(TXQZSpellChange AChange)
{
    // Both kinds of spell change invalidate from position 1, that is, the whole row.
    FEdit->InvalidateLayout(AChange == lcSettings ? euSpellSettings : euTextAppearance, 1);
}

inline void TRowEditHost::GetCaret(int &AFragmentId, int &ACaret)
{
    AFragmentId = 0;
    ACaret = FEdit->CurrentChar();
}

inline void TRowEditHost::GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset)
{
    Q_UNUSED(AFragmentId);
    AText = FEdit->Text().constData();
    ALength = int(FEdit->Text().size());
    // An offset of 1 makes the fragment's positions the edit's 1-based ones.
    APosOffset = 1;
}

inline void TRowEditHost::ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S)
{
    Q_UNUSED(AFragmentId);
    FEdit->Replace(AStart, ACount, S);
}

inline void TRowEditHost::GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors)
{
    Q_UNUSED(AFragmentId);
    Q_UNUSED(ATag);
    const std::vector<int> extents = FEdit->Extents();
    int start = 0;
    int count = 0;
    while (AErrors->Next(start, count)) {
        // Turns a 1-based run into x bounds from the start of the text, without TextRect's left.
        // x1 is the right edge of the preceding character, or 0. For start 3 and count 2, first is
        // 2 and last is 3, so the area spans extents[1] to extents[3].
        const int first = start - 1;
        const int last = first + count - 1;
        const int x1 = first > 0 ? extents[std::size_t(first - 1)] : 0;
        const int x2 = extents[std::size_t(std::clamp(last, 0, int(extents.size()) - 1))];
        AErrors->AddArea(x1, x2);
    }
}

inline void TRowEditHost::SelectError(int AFragmentId, int AStart, int ACount)
{
    Q_UNUSED(AFragmentId);
    // The caret is moved before the selection is set, all within one update, so the change arrives
    // as one batch.
    FEdit->BeginUpdate();
    FEdit->SetCurrentChar(AStart);
    FEdit->Select(AStart, ACount);
    FEdit->EndUpdate();
}

} // namespace rowedit
