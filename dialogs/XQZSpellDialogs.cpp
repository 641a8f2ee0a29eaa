/*
 * Implements the base dialog's reference to its spell checker and the configuration dialog's run
 * and veto questions. SetSpellChecker watches the checker's destroyed signal, so Notification
 * clears the pointer when the checker goes away; both paths end in SpellCheckerChanged. Execute
 * shows the form modally, and the form calls Modified while it runs, which sets the result Execute
 * returns. Each Allow method starts with true and lets its event handler change it.
 */
#include "dialogs/XQZSpellDialogs.h"

#include "dialogs/XQZSpellConfig.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QWidget>

// ===========================================================================
// TXQZSpellDialog

TXQZSpellDialog::TXQZSpellDialog(QObject *AOwner) : QObject(AOwner) {}

TXQZSpellDialog::~TXQZSpellDialog()
{
    SetSpellChecker(nullptr);
}

void TXQZSpellDialog::SetSpellChecker(TXQZSpellChecker *Value)
{
    if (Value == FSpellChecker)
        return;
    // The old checker is disconnected first, so its later destruction no longer reaches
    // Notification.
    QObject::disconnect(FCheckerConnection);
    FSpellChecker = Value;
    if (Value)
        FCheckerConnection = connect(Value, &QObject::destroyed, this, &TXQZSpellDialog::Notification);
    SpellCheckerChanged();
}

void TXQZSpellDialog::SpellCheckerChanged() {}

void TXQZSpellDialog::Notification(QObject *AComponent)
{
    // Only the address is compared: the checker is no checker any more.
    if (AComponent != static_cast<QObject *>(FSpellChecker))
        return;
    // The connection ends with the checker, so only its handle is reset here.
    FCheckerConnection = QMetaObject::Connection();
    FSpellChecker = nullptr;
    // An exception from a descendant's reaction is shown through the user dialogs and does not
    // leave the signal handler.
    try {
        SpellCheckerChanged();
    } catch (...) {
        TXQZUserDialogs::HandleException(nullptr);
    }
}

// ===========================================================================
// TXQZSpellConfigDialog

TXQZSpellConfigDialog::TXQZSpellConfigDialog(QObject *AOwner) : TXQZSpellDialog(AOwner) {}

TXQZSpellConfigDialog::~TXQZSpellConfigDialog() = default;

bool TXQZSpellConfigDialog::Execute()
{
    return Execute(QApplication::activeWindow());
}

bool TXQZSpellConfigDialog::Execute(QWidget *AParent)
{
    if (!SpellChecker())
        return false;
    // Reset on every run, so a change made in an earlier run does not count for this one.
    FExecResult = false;
    TXQZSpellConfigForm::Execute(this, AParent);
    return FExecResult;
}

bool TXQZSpellConfigDialog::AllowFileAdd(const QString &AFileName)
{
    bool allow = true;
    if (OnAddFile)
        OnAddFile(this, AFileName, allow);
    return allow;
}

bool TXQZSpellConfigDialog::AllowFileRemove(TXQZDictFile *AFile)
{
    bool allow = true;
    if (OnRemoveFile)
        OnRemoveFile(this, AFile, allow);
    return allow;
}

bool TXQZSpellConfigDialog::AllowShowFile(TXQZDictFile *AFile)
{
    bool allow = true;
    if (OnShowFile)
        OnShowFile(this, AFile, allow);
    return allow;
}

bool TXQZSpellConfigDialog::AllowShowDict(TXQZDictionary *ADict)
{
    bool show = true;
    if (OnShowDictionary)
        OnShowDictionary(this, ADict, show);
    return show;
}

void TXQZSpellConfigDialog::Modified()
{
    FExecResult = true;
}
