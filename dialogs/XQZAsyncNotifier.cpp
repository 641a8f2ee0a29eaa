#include "dialogs/XQZAsyncNotifier_p.h"

#include "dialogs/XQZSpellScanDialog.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellBase.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
const char *const UNIT = "XQZSpellDialogs";
}

TAsyncNotifier::TAsyncNotifier(TXQZSpellScanDialog *ADialog) : FDialog(ADialog), FTimer(new QTimer)
{
    FTimer->setSingleShot(true);
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] { OnTimer(); });
}

TAsyncNotifier::~TAsyncNotifier()
{
    for (auto it = FLinks.begin(); it != FLinks.end(); ++it)
        if (it.value())
            it.value()->ResetScanNotifier();
    FLinks.clear();
    FTimer->stop();
    if (FInTimer) {
        // Destroyed from inside the timer's own timeout (an event handler
        // freed the dialog): the timer goes once it has returned.
        QObject::disconnect(FTimer, nullptr, nullptr, nullptr);
        FTimer->deleteLater();
    } else {
        delete FTimer;
    }
}

void TAsyncNotifier::ChangedAsync(int ADelay)
{
    const int v = std::max(ADelay, 1);
    // A pending notification that is due sooner keeps its interval and
    // starts over; otherwise the new, shorter delay applies.
    if (!(FTimer->isActive() && FTimer->interval() <= v))
        FTimer->setInterval(v);
    FTimer->start();
    FChanged = true;
}

void TAsyncNotifier::ConnectLink(QWidget *C)
{
    TXQZSpellLink *link = TXQZSpellLink::GetFrom(C);
    if (!link)
        return;
    if (!link->SetScanNotifier([this](QObject *ASender) { NotifyProc(ASender); }))
        throw EAssertionFailed(
            QStringLiteral("Assertion failure: the control \"%1\" takes part in another full spell check")
                .arg(C->objectName().isEmpty() ? QLatin1String(C->metaObject()->className()) : C->objectName()),
            UNIT, __LINE__);
    FLinks.insert(C, link);
}

void TAsyncNotifier::ResetLink(QWidget *C)
{
    // Only a notifier this one set is cleared: a link serving another walk
    // keeps its own.
    const QPointer<TXQZSpellLink> link = FLinks.take(C);
    if (link)
        link->ResetScanNotifier();
}

void TAsyncNotifier::NotifyProc(QObject *)
{
    ChangedAsync(FDialog->FDelay);
}

void TAsyncNotifier::ResetState()
{
    FTimer->stop();
    FChanged = false;
}

void TAsyncNotifier::OnTimer()
{
    if (!FChanged) {
        ResetState();
        return;
    }
    ResetState();
    // A handler may free the dialog, and this notifier with it.
    const QPointer<TXQZSpellScanDialog> dialog(FDialog);
    FInTimer = true;
    try {
        if (!FDialog->FActive) {
            const bool canceled = FDialog->FCanceled;
            FDialog->FCanceled = false;
            if (FDialog->OnFinished)
                FDialog->OnFinished(FDialog, canceled);
            if (dialog)
                emit dialog->finished(canceled);
        } else {
            FDialog->RememberError();
            if (const TNotifyEvent handler = FDialog->OnChange)
                handler(FDialog);
            if (dialog)
                emit dialog->changed();
        }
    } catch (...) {
        TXQZUserDialogs::HandleException(nullptr);
    }
    if (!dialog)
        return;
    FInTimer = false;
    // A notification a handler requested (a Skip from OnChange, say) is kept.
}
