/*
 * Builds the fixed-thickness scroll bar and loads range, page and position in one silent step.
 */
#include "framework/XQZScrollBar.h"

#include <QSignalBlocker>

TXQZScrollBar::TXQZScrollBar(Qt::Orientation AOrientation, QWidget *AParent)
    : QScrollBar(AOrientation, AParent)
{
    setFocusPolicy(Qt::NoFocus);
    if (AOrientation == Qt::Vertical)
        setFixedWidth(THICKNESS);
    else
        setFixedHeight(THICKNESS);
}

TXQZScrollBar::~TXQZScrollBar() = default;

void TXQZScrollBar::SetParams(int AMin, int AMax, int APage, int APosition)
{
    // Blocks signals until return, so a value clamped by setRange emits nothing either.
    const QSignalBlocker blocker(this);
    setRange(AMin, AMax);
    setPageStep(APage);
    setValue(APosition);
}
