#include "dialogs/XQZSpellScanDialog.h"

#include "dialogs/XQZAsyncNotifier_p.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellBase.h"
#include "spell/XQZSpellChecker.h"

#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char *const UNIT = "XQZSpellDialogs";
const QString SCAN_CAPTION = QStringLiteral("Full spell check");

QString ControlName(const QWidget *C)
{
    return C->objectName().isEmpty() ? QLatin1String(C->metaObject()->className()) : C->objectName();
}

} // namespace

const QString TXQZSpellScanDialog::NO_DICTIONARY_MESSAGE =
    QStringLiteral("No spelling dictionary is switched on, so the text cannot be checked. "
                   "Switch one on in the dictionary configuration first.");

TXQZSpellScanDialog::TXQZSpellScanDialog(QObject *AOwner)
    : TXQZSpellDialog(AOwner), FNotifier(std::make_unique<TAsyncNotifier>(this))
{
}

TXQZSpellScanDialog::~TXQZSpellScanDialog()
{
    OnChange = nullptr;
    OnFinished = nullptr;
    try {
        Cancel();
    } catch (...) {
        // Nothing may leave a destructor; the list is cleared below anyway.
    }
    for (const QMetaObject::Connection &c : FControlConnections)
        QObject::disconnect(c);
    FControls.clear();
    FControlConnections.clear();
    FNotifier.reset();
}

QTimer *TXQZSpellScanDialog::NotifierTimer() const
{
    return FNotifier->Timer();
}

// --- Starting and ending a walk ----------------------------------------------------

bool TXQZSpellScanDialog::Execute(const QList<QWidget *> &AControls)
{
    CheckControls(AControls);
    if (!CanSpell(AControls)) {
        TXQZUserDialogs::Current()->Information(nullptr, SCAN_CAPTION, NO_DICTIONARY_MESSAGE);
        return false;
    }
    Cancel();
    SetAsArray(AControls);
    return NextError(true);
}

bool TXQZSpellScanDialog::Execute()
{
    return Execute(QList<QWidget *>());
}

void TXQZSpellScanDialog::CheckControls(const QList<QWidget *> &AControls) const
{
    QSet<QWidget *> seen;
    for (QWidget *c : AControls) {
        if (!c)
            throw EAssertionFailed(QStringLiteral("Assertion failure: the list of controls holds no control"), UNIT,
                                   __LINE__);
        if (seen.contains(c))
            throw EAssertionFailed(
                QStringLiteral("Assertion failure: the control \"%1\" is listed twice").arg(ControlName(c)), UNIT,
                __LINE__);
        seen.insert(c);
    }
}

bool TXQZSpellScanDialog::CanSpell(const QList<QWidget *> &AControls)
{
    if (TXQZSpellChecker *checker = SpellChecker())
        return checker->LinksActive();
    // Without a checker of its own the walk takes any link: it cannot spell
    // when every listed link that has a checker is inactive.
    bool anyBound = false;
    for (QWidget *c : AControls) {
        TXQZSpellLink *link = TXQZSpellLink::GetFrom(c);
        if (!link || !link->SpellChecker())
            continue;
        if (link->Active())
            return true;
        anyBound = true;
    }
    return !anyBound;
}

void TXQZSpellScanDialog::Cancel()
{
    Finish(true);
}

void TXQZSpellScanDialog::Finish(bool ACancel)
{
    if (!FActive)
        return;
    FActive = false;
    FCanceled = ACancel;
    FReported = TReportedError();
    SetAsArray({});
    FNotifier->ChangedAsync(0);
}

void TXQZSpellScanDialog::SpellCheckerChanged()
{
    Cancel();
}

// --- The control list --------------------------------------------------------------

void TXQZSpellScanDialog::SetAsArray(const QList<QWidget *> &AControls)
{
    while (!FControls.isEmpty())
        RemoveControl(FControls.first());
    FLastIndex = -1;
    try {
        for (QWidget *c : AControls)
            InsertControl(int(FControls.size()), c);
    } catch (...) {
        // No control stays half in a walk that never started.
        while (!FControls.isEmpty())
            RemoveControl(FControls.first());
        FLastIndex = -1;
        throw;
    }
}

void TXQZSpellScanDialog::InsertControl(int AIndex, QWidget *C)
{
    if (!C || FControls.contains(C))
        throw EAssertionFailed(QStringLiteral("Assertion failure: the control \"%1\" is listed twice")
                                   .arg(C ? ControlName(C) : QStringLiteral("(none)")),
                               UNIT, __LINE__);
    // The link first: when it serves another walk nothing has changed yet.
    FNotifier->ConnectLink(C);
    FControls.insert(AIndex, C);
    FControlConnections.insert(AIndex, connect(C, &QObject::destroyed, this, [this](QObject *AControl) {
                                   RemoveControl(static_cast<QWidget *>(AControl));
                               }));
}

void TXQZSpellScanDialog::RemoveControl(QWidget *C)
{
    const int index = int(FControls.indexOf(C));
    if (index < 0)
        return;
    FControls.removeAt(index);
    QObject::disconnect(FControlConnections.takeAt(index));
    if (FLastIndex >= index)
        --FLastIndex;
    FNotifier->ResetLink(C);
}

// --- Walking -------------------------------------------------------------------------

bool TXQZSpellScanDialog::NextError(bool AFromStart)
{
    FActive = FActive || AFromStart;
    FCanceled = false;
    TXQZSpellCtrlOrigin origin = AFromStart ? coFirst : coFocused;
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    for (;;) {
        if (!GetControlEx(control, link, origin)) {
            // No current control although the walk runs: the control visited
            // last was destroyed. The walk goes on with the one after it.
            if (origin != coFocused || !FActive)
                break;
            origin = coNext;
            continue;
        }
        // From the caret of the current control; from the start of any other.
        if (link->MoveToNextError(origin != coFocused)) {
            RememberError();
            ShowControl(control);
            FNotifier->ChangedAsync(0);
            return true;
        }
        origin = coNext;
    }
    Finish(false);
    return false;
}

bool TXQZSpellScanDialog::GetControlEx(QWidget *&C, TXQZSpellLink *&ALink, TXQZSpellCtrlOrigin AOrigin)
{
    if (!FActive)
        return false;
    bool leave = false; // the control at FLastIndex is left before any is tested
    switch (AOrigin) {
    case coFirst:
        FLastIndex = -1;
        leave = true;
        break;
    case coFocused:
        for (int i = 0; i < FControls.size(); ++i)
            if (FControls[i]->hasFocus()) {
                FLastIndex = i;
                break;
            }
        break;
    case coNext:
        leave = true;
        break;
    }
    for (;;) {
        QWidget *current = GetBase();
        if (!leave && !current)
            return false;
        TXQZSpellLink *link = nullptr;
        if (!leave && IsValid(current, link)) {
            C = current;
            ALink = link;
            return true;
        }
        NextBase(current);
        leave = false;
    }
}

QWidget *TXQZSpellScanDialog::GetBase() const
{
    return FLastIndex >= 0 && FLastIndex < FControls.size() ? FControls[FLastIndex] : nullptr;
}

bool TXQZSpellScanDialog::IsValid(QWidget *C, TXQZSpellLink *&ALink)
{
    // With a checker of its own the dialog takes only links bound to it.
    ALink = TXQZSpellLink::GetFrom(C, SpellChecker());
    return ALink && ALink->Active();
}

void TXQZSpellScanDialog::NextBase(QWidget *C)
{
    QWidget *next = C;
    DoNextControl(next);
    const int count = int(FControls.size());
    if (next == C || !next) {
        // The list order; past the end the index stays just behind the last control.
        FLastIndex = std::min(FLastIndex + 1, count);
    } else if (const int index = int(FControls.indexOf(next)); index >= 0) {
        FLastIndex = index;
    } else {
        // A control the application adds: visited next, and listed for the rest of the walk.
        const int at = std::min(FLastIndex + 1, count);
        InsertControl(at, next);
        FLastIndex = at;
    }
}

void TXQZSpellScanDialog::DoNextControl(QWidget *&C)
{
    if (OnNextControl)
        OnNextControl(this, C);
}

void TXQZSpellScanDialog::ShowControl(QWidget *C)
{
    if (!C || DoShowControl(C))
        return;
    // Pages of stacked widgets (tab pages among them) that hold the control
    // are brought to the front, as a page control shows its page.
    for (QWidget *w = C; w; w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (stack->indexOf(w) >= 0)
                stack->setCurrentWidget(w);
    if (C->isHidden())
        C->show();
    if (C->isVisible() && C->isEnabled() && C->focusPolicy() != Qt::NoFocus)
        C->setFocus(Qt::OtherFocusReason);
}

bool TXQZSpellScanDialog::DoShowControl(QWidget *C)
{
    bool handled = false;
    if (OnShowControl)
        OnShowControl(this, C, handled);
    return handled;
}

bool TXQZSpellScanDialog::Skip()
{
    return NextError(false);
}

bool TXQZSpellScanDialog::Replace(const QString &AWord)
{
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    if (GetControlEx(control, link, coFocused) && link->HasCaretError()) {
        if (!IsReported(control, link)) {
            // The panel still shows another word than the one under the
            // caret: replacing now would give this word that word's choice.
            FNotifier->ChangedAsync(0);
            return true;
        }
        link->SetCaretError(AWord);
    }
    return NextError(false);
}

bool TXQZSpellScanDialog::AddToDictionary()
{
    return Teach(true);
}

bool TXQZSpellScanDialog::IgnoreAll()
{
    return Teach(false);
}

bool TXQZSpellScanDialog::Teach(bool AAdd)
{
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    QString word;
    if (GetControlEx(control, link, coFocused) && link->GetCaretError(word)) {
        // The checker the control spells with learns the word: the dialog
        // need not have been given one.
        TXQZSpellBase *checker = link->SpellChecker();
        if (!IsReported(control, link)) {
            // As for Replace: the panel shows another word than this one.
            FNotifier->ChangedAsync(0);
            return true;
        }
        if (checker && checker->CanLearnWords()) {
            if (!AAdd) {
                checker->DoIgnoreWord(word);
            } else {
                try {
                    checker->DoAddWord(word);
                } catch (const EXQZPersonalWords &) {
                    NextError(false);
                    throw;
                }
            }
        }
    }
    return NextError(false);
}

void TXQZSpellScanDialog::RememberError()
{
    FReported = TReportedError();
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    if (!GetControlEx(control, link, coFocused))
        return;
    int fragment = -1;
    int start = -1;
    int count = 0;
    if (!link->GetCaretError(fragment, start, count))
        return;
    FReported.Control = control;
    FReported.FragmentId = fragment;
    FReported.Start = start;
    FReported.Count = count;
    link->GetCaretError(FReported.Text);
}

bool TXQZSpellScanDialog::IsReported(QWidget *C, TXQZSpellLink *ALink)
{
    int fragment = -1;
    int start = -1;
    int count = 0;
    QString text;
    if (!ALink->GetCaretError(fragment, start, count) || !ALink->GetCaretError(text))
        return false;
    return FReported.Control == C && FReported.FragmentId == fragment && FReported.Start == start &&
           FReported.Count == count && FReported.Text == text;
}

// --- What the panel shows --------------------------------------------------------------

void TXQZSpellScanDialog::Suggest(QStringList &AResult)
{
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    if (!GetControlEx(control, link, coFocused))
        return;
    QString word;
    if (!link->GetCaretError(word))
        return;
    link->Suggest(AResult);
    DoSuggest(word, AResult);
}

void TXQZSpellScanDialog::DoSuggest(const QString &AWord, QStringList &AResult)
{
    if (OnSuggest)
        OnSuggest(this, AWord, AResult);
}

QWidget *TXQZSpellScanDialog::Control()
{
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    return GetControlEx(control, link, coFocused) ? control : nullptr;
}

QString TXQZSpellScanDialog::ErrorText()
{
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    QString text;
    if (GetControlEx(control, link, coFocused))
        link->GetCaretError(text);
    return text;
}

bool TXQZSpellScanDialog::IsOnError()
{
    QWidget *control = nullptr;
    TXQZSpellLink *link = nullptr;
    return GetControlEx(control, link, coFocused) && link->HasCaretError();
}
