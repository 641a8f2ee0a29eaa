#pragma once
// The full spell check's notifier: one timer that turns every request for a
// notification (a step of the walk, an edit or caret move in a listed
// control) into one OnChange or OnFinished of the dialog, and the connection
// of the listed controls' spell links to it. Used by TXQZSpellScanDialog only.

#include "framework/XQZExport.h"
#include <QHash>
#include <QPointer>

class QObject;
class QTimer;
class QWidget;
class TXQZSpellLink;
class TXQZSpellScanDialog;

class XQZ_EXPORT TAsyncNotifier
{
public:
    // Creates the idle timer.
    explicit TAsyncNotifier(TXQZSpellScanDialog *ADialog);
    // Lets go of every link still connected and frees the timer.
    ~TAsyncNotifier();
    TAsyncNotifier(const TAsyncNotifier &) = delete;
    TAsyncNotifier &operator=(const TAsyncNotifier &) = delete;

    // Requests a notification in ADelay ms (at least 1). A pending one fires
    // after the shorter of its delay and ADelay, counted from now.
    void ChangedAsync(int ADelay);
    // Makes this notifier the scan notifier of C's link (when C has one).
    // Raises an assertion failure when the link serves another walk.
    void ConnectLink(QWidget *C);
    // Disconnects C's link, when this notifier connected it. Safe while C is
    // being destroyed: C is not asked anything.
    void ResetLink(QWidget *C);
    // The links' callback.
    void NotifyProc(QObject *Sender);
    void OnTimer();
    // Stops the timer and drops the pending notification.
    void ResetState();

    QTimer *Timer() const { return FTimer; }
    bool Changed() const { return FChanged; }

private:
    TXQZSpellScanDialog *FDialog; // the owner
    QTimer *FTimer;               // owned
    bool FChanged = false;
    bool FInTimer = false;
    // The links this notifier connected, by control.
    QHash<QWidget *, QPointer<TXQZSpellLink>> FLinks;
};
