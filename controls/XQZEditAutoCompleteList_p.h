#pragma once
// The drop-down list of the edit auto-complete: a frameless list window that
// never takes the focus (the edit keeps it while the list is steered from the
// keyboard) and reports where the mouse button was released.

#include <QListWidget>

#include <functional>

class TAutoCompleteList : public QListWidget
{
public:
    explicit TAutoCompleteList(QWidget *AParent);

    std::function<void(const QPoint &APos)> OnMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
};
