#pragma once
// A scroll bar of an edit control: a child QScrollBar of fixed thickness that
// never takes the focus, so that the keyboard stays with the text.

#include "framework/XQZExport.h"
#include <QScrollBar>

class XQZ_EXPORT TXQZScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    static constexpr int THICKNESS = 16;

    TXQZScrollBar(Qt::Orientation AOrientation, QWidget *AParent);
    ~TXQZScrollBar() override;

    // Sets range, page and position at once; reports no valueChanged for it,
    // since the owner already knows the values it sets.
    void SetParams(int AMin, int AMax, int APage, int APosition);
};
