#pragma once
// The margin strip of the memo: its width (0: none), the side it is on and
// the brush that fills it. Every change is reported to the owner.

#include "framework/XQZExport.h"
#include "framework/XQZObject.h"

#include <QBrush>

enum TXQZMarginAlignment
{
    maLeft,
    maRight
};

class XQZ_EXPORT TXQZMarginObject : public TXQZObject
{
    Q_OBJECT

public:
    explicit TXQZMarginObject(QObject *AOwner = nullptr);
    ~TXQZMarginObject() override;

    int Width() const { return FWidth; }
    void SetWidth(int AValue);
    TXQZMarginAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TXQZMarginAlignment AValue);
    // Qt::NoBrush: the strip is not filled.
    const QBrush &FillObject() const { return FFill; }
    void SetFillObject(const QBrush &AValue);
    void Assign(const TXQZMarginObject &ASource);

private:
    int FWidth = 0;
    TXQZMarginAlignment FAlignment = maLeft;
    QBrush FFill{Qt::NoBrush};
};
