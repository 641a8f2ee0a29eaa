#pragma once
// The layer that draws the wavy underlines above a Qt Quick text item: a
// painted child item that covers the part of the item that shows (a text
// area in a scroll view is far taller than its view). Before each frame it
// brings the caret up to date and records the marks, drawn by the checker
// with the component set's own wave, as a picture; painting (on whatever
// thread the scene graph paints) only replays that picture.

#include "framework/XQZExport.h"

#include <QList>
#include <QMetaObject>
#include <QPicture>
#include <QQuickPaintedItem>
#include <QRectF>

class TXQZQuickSpellAdapter;

class XQZ_EXPORT TQuickSpellOverlay final : public QQuickPaintedItem
{
    Q_OBJECT

public:
    TQuickSpellOverlay(TXQZQuickSpellAdapter *AAdapter, QQuickItem *ATarget);
    ~TQuickSpellOverlay() override;

    // Records the marks again before the next frame.
    void RequestPaint();
    // The adapter is going: nothing more is drawn.
    void Detach();

    // The part of the target that shows, in the target's coordinates.
    QRectF VisibleRect() const;

    void paint(QPainter *APainter) override;

protected:
    void updatePolish() override;
    void itemChange(ItemChange AChange, const ItemChangeData &AValue) override;

private:
    // Follows the geometry and clipping of every item up to the window's
    // root: scrolling moves the target under its clipping view.
    void WatchAncestors();

    TXQZQuickSpellAdapter *FAdapter;
    QPicture FPicture;
    QList<QMetaObject::Connection> FWatches;
};
