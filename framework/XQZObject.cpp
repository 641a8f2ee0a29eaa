#include "framework/XQZObject.h"

TXQZObject::TXQZObject(QObject *AOwner)
    : FOwner(AOwner)
{
}

TXQZObject::~TXQZObject() = default;

void TXQZObject::BeginUpdate()
{
    FUpdate = 1;
}

void TXQZObject::EndUpdate(bool AValue)
{
    FUpdate = 0;
    if (AValue)
        Change();
}

void TXQZObject::GetChange(QObject * /*Sender*/)
{
    Change();
}

QString TXQZObject::GetSetStr() const
{
    return QString();
}

void TXQZObject::Change()
{
    if (FUpdate == 1 || !FOnChange)
        return;
    // A copy: the handler may replace the object's handler while it runs.
    const TNotifyEvent handler = FOnChange;
    handler(this);
}
