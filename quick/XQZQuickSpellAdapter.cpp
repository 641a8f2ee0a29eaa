/*
 * The adapter connects a Qt Quick text item to a spell link. Its target strategy reports text
 * edits, caret moves and layout changes; each one updates the link's errors and starts a 0 ms
 * single-shot timer, and Flush runs the waiting caret check that decides whether the word at the
 * caret stays unmarked. ShownUnits collects the units in view into FUnits, which PaintMarks draws
 * and Marks reads back. THost is the link's view of the item: fragments are numbered from zero by
 * the target, and text, spans, layout, replacement and selection all go through FTarget, each
 * guarded by Usable.
 */
#include "quick/XQZQuickSpellAdapter_p.h"

#include "quick/XQZQuickSpellOverlay_p.h"
#include "spell/XQZLinkData_p.h"
#include "spell/XQZSpellCheckerBase.h"
#include "spell/XQZSpellObject.h"

#include <QPainter>
#include <QVariantMap>

#include <algorithm>
#include <exception>

namespace {

// Every reaction catches std::exception and reports it here, naming the step; a null error prints
// a generic text instead of a message.
void WarnException(const char *AWhere, const std::exception *AError)
{
    qWarning("SpellHighlighter: %s failed: %s", AWhere, AError ? AError->what() : "unknown exception");
}

} // namespace

// ===========================================================================
// TXQZQuickSpellAdapter

TXQZQuickSpellAdapter::TXQZQuickSpellAdapter(QQuickItem *AItem, std::unique_ptr<TQuickTextTarget> AKind)
    : QObject(nullptr), FItem(AItem), FTarget(std::move(AKind))
{
    // The link gets a new THost that points back to this adapter. FLink is created before
    // FTarget->Connect, so reactions from the target find a link.
    FLink = std::make_unique<TXQZSpellLink>(nullptr, new THost(this));
    // The menu of a Qt Quick item is the program's (SpellMenu): it offers
    // the word-teaching entries with the suggestions.
    FLink->SpellObject()->SetPopupMenu(FULL_POPUPMENU);
    // A 0 ms single-shot timer: edits and caret moves in one event-loop pass only restart it, so
    // together they lead to one caret check.
    FCaretTimer.setSingleShot(true);
    FCaretTimer.setInterval(0);
    connect(&FCaretTimer, &QTimer::timeout, this, &TXQZQuickSpellAdapter::Flush);
    FTarget->Connect(
        this, [this](int AFirst, int ARemoved, int AAdded) { TextChanged(AFirst, ARemoved, AAdded); },
        [this] { CaretMoved(); }, [this] { LayoutChanged(); });
    FOverlay = new TQuickSpellOverlay(this, AItem);
    // The filter answers the spell-link query sent to the item (see eventFilter).
    AItem->installEventFilter(this);
    // Starting from the current caret means a first check with neither hide nor force does nothing
    // while the caret has not moved.
    FLastCaret = FTarget->SelStart();
}

TXQZQuickSpellAdapter::~TXQZQuickSpellAdapter()
{
    // The timer stops first so no Flush runs during teardown.
    FCaretTimer.stop();
    if (FItem)
        FItem->removeEventFilter(this);
    // The layer goes with the adapter (the item keeps drawing its text).
    if (FOverlay) {
        // FOverlay is a QPointer, so this is skipped when the layer is already gone; it is
        // detached from the item before it is deleted.
        FOverlay->Detach();
        delete FOverlay.data();
    }
    // The link detaches its checker without calling the host back.
    FLink.reset();
}

bool TXQZQuickSpellAdapter::Usable() const
{
    // FItem is a QPointer and turns null once the item is destroyed, so every reaction and host
    // call checks this first.
    return FItem && FLink && FTarget;
}

void TXQZQuickSpellAdapter::SetChecker(TXQZSpellBase *AChecker)
{
    FLink->SetSpellChecker(AChecker);
}

bool TXQZQuickSpellAdapter::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The item answers the spell-link query like any spelled control.
    if (AWatched == FItem.data() && int(AEvent->type()) == CM_XQZGETSPELLLINK)
        if (auto *query = dynamic_cast<TXQZGetSpellLinkEvent *>(AEvent)) {
            // Returning true consumes the query event.
            query->SetLink(FLink.get());
            return true;
        }
    return false;
}

// --- Reactions -----------------------------------------------------------------

void TXQZQuickSpellAdapter::TextChanged(int AFirst, int ARemoved, int AAdded)
{
    if (!Usable())
        return;
    // A negative ARemoved means the extent of the edit is not known, so all errors are dropped;
    // otherwise only the touched fragments are spelled again.
    try {
        // Only the fragments the edit replaced are spelled again; the others
        // keep their errors, renumbered and moved.
        if (ARemoved < 0)
            FLink->Invalidate(liErrors);
        else
            FLink->InvalidateFragments(AFirst, ARemoved, AAdded);
        // The word being typed stays unmarked: the caret check that follows
        // the edit hides it.
        FHidePending = true;
        FCaretTimer.start();
        RequestPaint();
    } catch (const std::exception &e) {
        WarnException("text change", &e);
    }
}

void TXQZQuickSpellAdapter::CaretMoved()
{
    // Moving the caret only restarts the timer; the check itself waits for Flush.
    if (Usable())
        FCaretTimer.start();
}

void TXQZQuickSpellAdapter::LayoutChanged()
{
    if (!Usable())
        return;
    // Words stay where they are; their areas are laid out afresh at the next
    // paint, and the caret may sit on another line.
    FForceCaret = true;
    FCaretTimer.start();
    RequestPaint();
}

void TXQZQuickSpellAdapter::Flush()
{
    if (!Usable())
        return;
    try {
        // Stopping the timer also cancels a pending timeout when Flush is called directly before a
        // frame.
        FCaretTimer.stop();
        // The hide request is taken and cleared before CheckCaret, so it is used once even when
        // the check throws.
        const bool hide = FHidePending;
        FHidePending = false;
        CheckCaret(hide);
    } catch (const std::exception &e) {
        WarnException("caret check", &e);
    }
}

void TXQZQuickSpellAdapter::CheckCaret(bool AHide)
{
    if (!Usable())
        return;
    const int caret = FTarget->SelStart();
    // Without a move, a hide request or a forced check there is nothing to re-evaluate.
    if (caret == FLastCaret && !AHide && !FForceCaret)
        return;
    // After a layout change (FForceCaret set) with the caret word already hidden, hide stays true
    // and the word stays unmarked even though the caret did not move.
    const bool hide = AHide || (FForceCaret && FLink->CaretHidden());
    FForceCaret = false;
    FLastCaret = caret;
    bool redraw = false;
    // The link reports through redraw whether the marks changed; the layer repaints only then.
    FLink->InvalidateCaret(hide, redraw);
    if (redraw)
        RequestPaint();
}

void TXQZQuickSpellAdapter::RequestPaint()
{
    if (FOverlay)
        FOverlay->RequestPaint();
}

const std::vector<TQuickSpellUnit> &TXQZQuickSpellAdapter::ShownUnits(const QRectF &AArea)
{
    // FUnits is cleared on every call, so with live spelling off nothing is painted and Marks
    // finds no units.
    FUnits.clear();
    if (Usable() && FLink->LiveSpell())
        FTarget->VisibleUnits(AArea, FUnits);
    return FUnits;
}

void TXQZQuickSpellAdapter::PaintMarks(QPainter *APainter, const TQuickSpellUnit &AUnit)
{
    if (Usable())
        FLink->DrawErrors(APainter, AUnit.Fragment, AUnit.Tag, AUnit.X, AUnit.Y, nullptr);
}

// --- Words -------------------------------------------------------------------------

bool TXQZQuickSpellAdapter::ErrorAt(int APos, int &AStart, int &ACount, QString &AWord)
{
    if (!Usable() || !FLink->Active())
        return false;
    const int fragment = FTarget->FragmentFromPos(APos);
    if (fragment < 0)
        return false;
    const PSpellError e = TLinkData::FindErrorAt(FLink->Data()->GetErrors(fragment), fragment, APos);
    if (!e)
        return false;
    // Error starts are item positions; subtracting the fragment's offset gives the index in its
    // text. A fragment at offset 120 with an error at 125 of length 4 yields text.mid(5, 4).
    int offset = 0;
    const QString text = FTarget->FragmentText(fragment, offset);
    AStart = e->Start;
    ACount = e->Count;
    AWord = text.mid(e->Start - offset, e->Count);
    return true;
}

QStringList TXQZQuickSpellAdapter::Suggestions(int APos)
{
    int start = 0;
    int count = 0;
    QString word;
    QStringList result;
    if (ErrorAt(APos, start, count, word))
        FLink->SpellChecker()->DoSuggest(word.constData(), result); // QString data ends in a NUL
    return result;
}

bool TXQZQuickSpellAdapter::ReplaceWord(int APos, const QString &S)
{
    int start = 0;
    int count = 0;
    QString word;
    // A read-only item refuses the replacement even when a misspelled word is found.
    if (!ErrorAt(APos, start, count, word) || FTarget->ReadOnly())
        return false;
    FLink->Host()->ReplaceText(FTarget->FragmentFromPos(start), start, count, S);
    return true;
}

QVariantList TXQZQuickSpellAdapter::Marks()
{
    QVariantList result;
    if (!Usable() || !FLink->LiveSpell())
        return result;
    // The error at the caret is left out only while the link reports the caret hidden.
    const PSpellError hidden = FLink->CaretHidden() ? FLink->Data()->GetCaretError() : nullptr;
    int last = -1;
    // Units come from the last ShownUnits call; a unit of the same fragment as the one before it
    // is skipped, so adjacent units of one fragment list its errors once.
    for (const TQuickSpellUnit &unit : FUnits) {
        if (unit.Fragment == last)
            continue;
        last = unit.Fragment;
        int offset = 0;
        const QString text = FTarget->FragmentText(unit.Fragment, offset);
        for (PSpellError e = FLink->Data()->GetErrors(unit.Fragment); e; e = e->Next) {
            // Errors with no length are not reported as marks.
            if (e == hidden || e->Count <= 0)
                continue;
            QVariantMap mark;
            mark.insert(QStringLiteral("start"), e->Start);
            mark.insert(QStringLiteral("length"), e->Count);
            mark.insert(QStringLiteral("word"), text.mid(e->Start - offset, e->Count));
            result.append(mark);
        }
    }
    return result;
}

// ===========================================================================
// THost

void TXQZQuickSpellAdapter::THost::Changed(TXQZSpellChange AChange)
{
    // A settings change drops all errors and repaints; a caret-timer change only repaints. Other
    // changes are ignored.
    switch (AChange) {
    case lcSettings:
        FLink->Invalidate(liErrors);
        FOwner->RequestPaint();
        break;
    case lcCaretTimer:
        FOwner->RequestPaint();
        break;
    }
}

bool TXQZQuickSpellAdapter::THost::GetFragment(const int *APrev, int &AFragmentId)
{
    // A null APrev starts at fragment 0, and each later id is the previous plus one until the
    // target has no such fragment; a negative next id also stops the walk.
    const int next = APrev ? *APrev + 1 : 0;
    if (next < 0 || !FOwner->Usable() || !FOwner->FTarget->HasFragment(next))
        return false;
    AFragmentId = next;
    return true;
}

void TXQZQuickSpellAdapter::THost::GetCaret(int &AFragmentId, int &ACaret)
{
    // An unusable adapter reports -1 for both caret and fragment.
    ACaret = FOwner->Usable() ? FOwner->FTarget->SelStart() : -1;
    AFragmentId = ACaret < 0 ? -1 : FOwner->FTarget->FragmentFromPos(ACaret);
}

void TXQZQuickSpellAdapter::THost::GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset)
{
    APosOffset = 0;
    // FLine keeps the text alive, so AText stays valid only until the next GetText.
    FOwner->FLine = FOwner->Usable() ? FOwner->FTarget->FragmentText(AFragmentId, APosOffset) : QString();
    AText = FOwner->FLine.constData();
    ALength = int(FOwner->FLine.size());
}

void TXQZQuickSpellAdapter::THost::GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength)
{
    APosOffset = 0;
    ALength = 0;
    if (FOwner->Usable())
        FOwner->FTarget->FragmentSpan(AFragmentId, APosOffset, ALength);
}

void TXQZQuickSpellAdapter::THost::ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S)
{
    Q_UNUSED(AFragmentId);
    if (!FOwner->Usable())
        return;
    const int length = FOwner->FTarget->TextLength();
    // The count is clamped to the text: with length 10, start 8 and count 5, two characters are
    // replaced.
    if (AStart < 0 || AStart > length)
        return;
    FOwner->FTarget->Replace(AStart, std::clamp(ACount, 0, length - AStart), S);
}

void TXQZQuickSpellAdapter::THost::GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors)
{
    if (FOwner->Usable())
        FOwner->FTarget->Areas(AFragmentId, ATag, AErrors);
}

void TXQZQuickSpellAdapter::THost::SelectError(int AFragmentId, int AStart, int ACount)
{
    Q_UNUSED(AFragmentId);
    if (!FOwner->Usable())
        return;
    const int length = FOwner->FTarget->TextLength();
    // Start and count are clamped to the text as in ReplaceText.
    AStart = std::clamp(AStart, 0, length);
    FOwner->FTarget->Select(AStart, std::clamp(ACount, 0, length - AStart));
    // Whoever selected the error goes on from it at once.
    FOwner->CheckCaret(false);
}
