/*
 * Answers the memo's spell link. Fragments are line indexes, counted up from 0 until the layout's
 * line count. The caret's fragment is the line of the display row that holds the caret. Error
 * areas are laid out one display row (the tag) at a time. Replacements and selections go through
 * the memo's own editing calls. Invalidate, LinesReplaced and TextReplaced pass the memo's changes
 * on to the link, and do nothing while there is no link.
 */
#include "controls/XQZMemoSpellHost.h"

#include "controls/XQZCustomMemo.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZVisualRuns.h"
#include "spell/XQZSpellLink.h"

#include <algorithm>

namespace {
constexpr const char *UNIT = "XQZCustomMemo";
}

TXQZMemoSpellHost::TXQZMemoSpellHost(TXQZCustomMemo *AMemo)
    : FMemo(AMemo)
{
}

TXQZMemoSpellHost::~TXQZMemoSpellHost() = default;

void TXQZMemoSpellHost::Changed(TXQZSpellChange AChange)
{
    // A settings change invalidates the layout for the spell settings, passing the current
    // character; the caret timer only refreshes the error shown at the caret.
    XQZ_ASSERT(AChange == lcSettings || AChange == lcCaretTimer, UNIT);
    if (AChange == lcSettings)
        FMemo->InvalidateLayout(euSpellSettings, FMemo->CurrentChar());
    else
        FMemo->CaretErrorChanged();
}

bool TXQZMemoSpellHost::GetFragment(const int *APrev, int &AFragmentId)
{
    const int id = APrev ? *APrev + 1 : 0;
    AFragmentId = id;
    return id < FMemo->DisplayText()->LineCount();
}

void TXQZMemoSpellHost::GetCaret(int &AFragmentId, int &ACaret)
{
    TXQZMemoTextLayout *layout = FMemo->DisplayText();
    ACaret = FMemo->CurrentChar();
    // The caret's character position is mapped to its display row, and that row's Line is the
    // fragment, so a caret on any row of a line names that line.
    AFragmentId = layout->GetRowInfo(layout->CharPosToRow(ACaret)).Line;
}

void TXQZMemoSpellHost::GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset)
{
    FMemo->DisplayText()->GetSpellText(AFragmentId, AText, ALength, APosOffset);
}

void TXQZMemoSpellHost::ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S)
{
    // The memo replaces by the position AStart alone; the fragment id plays no part.
    Q_UNUSED(AFragmentId);
    FMemo->Replace(AStart, ACount, S);
}

void TXQZMemoSpellHost::GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors)
{
    Q_UNUSED(AFragmentId);
    TXQZMemoTextLayout *layout = FMemo->DisplayText();
    const TXQZMemoRow row = layout->GetRowInfo(ATag);
    int start = 0;
    int count = 0;
    // A row that may run right to left is read from its shaped line: one
    // area per visual run of the error's characters on the row.
    const bool plain = XQZIsPlainLeftToRight(FMemo->TextStore().View(row.CharPos - 1, row.CharCount).data(), row.CharCount);
    const QTextLine line = plain ? QTextLine() : FMemo->RowLine(ATag);
    while (AErrors->Next(start, count)) {
        // Only errors that overlap the row are laid out. For example, a row with CharPos 10 and
        // CharCount 5 covers 10 to 14. An error at 12 with count 4 covers 12 to 15, so it
        // overlaps, and on a shaped row it gives from = 2 and to = 5.
        if (start < row.CharPos + row.CharCount && row.CharPos < start + count) {
            if (line.isValid()) {
                const int from = std::max(start, row.CharPos) - row.CharPos;
                const int to = std::min(start + count, row.CharPos + row.CharCount) - row.CharPos;
                for (const auto &area : XQZVisualAreas(line, from, to))
                    AErrors->AddArea(area.first, area.second);
                // A shaped row gives its per-run areas in place of the single span below.
                continue;
            }
            int x1 = 0;
            int x2 = 0;
            // A plain left-to-right row gives one span, which the layout computes for row ATag.
            layout->GetSpellArea(ATag, start, count, x1, x2);
            AErrors->AddArea(x1, x2);
        }
    }
}

void TXQZMemoSpellHost::SelectError(int AFragmentId, int AStart, int ACount)
{
    Q_UNUSED(AFragmentId);
    // The caret, selection start and selection length are set inside one update.
    FMemo->WithinUpdate([&] {
        FMemo->SetCurrentChar(AStart);
        FMemo->SetSelStart(AStart);
        FMemo->SetSelLength(ACount);
    });
}

void TXQZMemoSpellHost::Invalidate(TXQZEditChanges AChanges)
{
    TXQZSpellLink *link = Link();
    if (!link)
        return;
    // When both flags are present, only the settings branch runs: it drops the errors rather than
    // only their areas.
    if (AChanges.Contains(euSpellSettings))
        link->Invalidate(liErrors);
    else if (AChanges.Contains(euTextLayout))
        link->Invalidate(liAreas);
}

void TXQZMemoSpellHost::LinesReplaced(int AFirst, int ARemoved, int AAdded)
{
    if (TXQZSpellLink *link = Link())
        link->InvalidateFragments(AFirst, ARemoved, AAdded);
}

void TXQZMemoSpellHost::TextReplaced()
{
    if (TXQZSpellLink *link = Link())
        link->Invalidate(liErrors);
}
