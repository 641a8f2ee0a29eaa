#pragma once
// The frame drawn around a control's client area. In Windows mode the frame
// is the style's line-edit panel, so that the control looks like the
// platform's own edit controls.

#include "framework/XQZExport.h"
#include "framework/XQZRect.h"

class QPainter;
class QWidget;

enum TXQZBevelMode
{
    bmNone,    // no frame
    bmSingle,  // a one-pixel line in the palette's dark colour
    bmWindows  // the style's line-edit panel
};

class XQZ_EXPORT TXQZBevel
{
public:
    TXQZBevel();
    virtual ~TXQZBevel();

    TXQZBevelMode Mode() const { return FMode; }
    void SetMode(TXQZBevelMode AValue) { FMode = AValue; }

    // Pixels the frame takes from each side of AControl's client rectangle.
    int Extent(const QWidget *AControl) const;
    // Shrinks ARect by the frame's extent.
    void ModifyInnerRect(const QWidget *AControl, TRect &ARect) const;
    // Draws the frame along the edges of ARect.
    void Draw(QPainter *APainter, const QWidget *AControl, const TRect &ARect) const;

private:
    TXQZBevelMode FMode = bmSingle;
};
