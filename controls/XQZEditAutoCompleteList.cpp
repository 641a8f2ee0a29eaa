#include "controls/XQZEditAutoCompleteList_p.h"

#include "framework/XQZUserDialogs.h"

#include <QMouseEvent>

TAutoCompleteList::TAutoCompleteList(QWidget *AParent)
    : QListWidget(AParent)
{
    // A tool-tip window stays on top and is never activated by the window
    // system, so the edit under it keeps the focus.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setObjectName(QStringLiteral("AutoCompleteList"));
}

void TAutoCompleteList::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QListWidget::mouseReleaseEvent(AEvent);
    try {
        if (AEvent->button() == Qt::LeftButton && OnMouseUp)
            OnMouseUp(AEvent->position().toPoint());
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}
