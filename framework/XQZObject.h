#pragma once
// Base of the small settings objects of the component set (spelling settings,
// margins, fill descriptions ...). A settings object belongs to an owner (a
// control or another settings object), reports every change through OnChange
// and can hold its notifications back while several values are set.

#include "framework/XQZExport.h"
#include <QObject>
#include <QString>
#include <functional>

// A notification handler: called with the object that reports the event.
using TNotifyEvent = std::function<void(QObject *Sender)>;

class XQZ_EXPORT TXQZObject : public QObject
{
    Q_OBJECT

public:
    // AOwner is the object this one belongs to (its Owner()); it is not made
    // the QObject parent: the owner deletes its settings objects itself.
    explicit TXQZObject(QObject *AOwner = nullptr);
    ~TXQZObject() override;

    QObject *Owner() const { return FOwner; }

    const TNotifyEvent &OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }

    // Holds notifications back until EndUpdate (not counted: one EndUpdate
    // ends any number of BeginUpdate calls).
    void BeginUpdate();
    // Releases held notifications; reports one change when AValue is true.
    void EndUpdate(bool AValue);
    bool IsUpdating() const { return FUpdate != 0; }

    // Calls Change; usable as the OnChange handler of a sub-object.
    void GetChange(QObject *Sender);

    virtual QString GetSetStr() const;

    // Reports a change: calls OnChange with this object as sender, unless
    // updates are held or no handler is set. Descendants add their own work.
    virtual void Change();

private:
    QObject *FOwner = nullptr;
    TNotifyEvent FOnChange;
    unsigned char FUpdate = 0;
};
