/*
 * Sizes and paints a control's client-area frame by mode: none takes no pixels, single takes a
 * one-pixel outline, and Windows takes the style's frame width, drawn as a sunken line-edit panel.
 * ModifyInnerRect and Draw both go through Extent, so the space reserved and the space painted
 * agree.
 */
#include "framework/XQZBevel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

TXQZBevel::TXQZBevel() = default;
TXQZBevel::~TXQZBevel() = default;

int TXQZBevel::Extent(const QWidget *AControl) const
{
    switch (FMode) {
    case bmNone:
        return 0;
    case bmSingle:
        return 1;
    case bmWindows:
        // Without a control there is no style to ask, so Windows mode assumes two pixels.
        return AControl ? AControl->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, AControl)
                        : 2;
    }
    return 0;
}

void TXQZBevel::ModifyInnerRect(const QWidget *AControl, TRect &ARect) const
{
    const int e = Extent(AControl);
    ARect.Left += e;
    ARect.Top += e;
    ARect.Right -= e;
    ARect.Bottom -= e;
}

void TXQZBevel::Draw(QPainter *APainter, const QWidget *AControl, const TRect &ARect) const
{
    if (FMode == bmNone || ARect.IsEmpty())
        return;
    if (FMode == bmSingle || !AControl) {
        APainter->save();
        APainter->setPen(AControl ? AControl->palette().color(QPalette::Dark) : QColor(Qt::darkGray));
        APainter->setBrush(Qt::NoBrush);
        // A one-pixel pen outlines one pixel past the given width and height, so one less keeps
        // the line inside ARect.
        APainter->drawRect(ARect.Left, ARect.Top, ARect.Width() - 1, ARect.Height() - 1);
        APainter->restore();
        return;
    }
    QStyleOptionFrame option;
    option.initFrom(AControl);
    option.rect = ARect.ToQRect();
    option.lineWidth = Extent(AControl);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    AControl->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, APainter, AControl);
}
