/*
 * Holds the memo's margin strip: its width, side and fill brush. Each setter stores only a value
 * that differs from the current one and then calls Change, so setting an equal value reports
 * nothing. Assign copies all three settings inside one update bracket.
 */
#include "controls/XQZMemoMargin.h"

#include <algorithm>

TXQZMarginObject::TXQZMarginObject(QObject *AOwner)
    : TXQZObject(AOwner)
{
}

TXQZMarginObject::~TXQZMarginObject() = default;

void TXQZMarginObject::SetWidth(int AValue)
{
    // A negative width is stored as 0, which means the memo has no strip.
    AValue = std::max(AValue, 0);
    if (AValue == FWidth)
        return;
    FWidth = AValue;
    Change();
}

void TXQZMarginObject::SetAlignment(TXQZMarginAlignment AValue)
{
    if (AValue == FAlignment)
        return;
    FAlignment = AValue;
    Change();
}

void TXQZMarginObject::SetFillObject(const QBrush &AValue)
{
    if (AValue == FFill)
        return;
    FFill = AValue;
    Change();
}

void TXQZMarginObject::Assign(const TXQZMarginObject &ASource)
{
    BeginUpdate();
    SetWidth(ASource.FWidth);
    SetAlignment(ASource.FAlignment);
    SetFillObject(ASource.FFill);
    EndUpdate(true);
}
