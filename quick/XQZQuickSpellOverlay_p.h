#pragma once
// The layer that draws the wavy underlines above a Qt Quick text item: a
// child item that covers the part of the item that shows (a text area in a
// scroll view is far taller than its view), holding one thin painted band
// per line shown, just tall enough for the wave. Before each frame it
// brings the caret up to date and records the marks of every line, drawn by
// the checker with the component set's own wave, as a picture; a band whose
// picture did not change is left alone, so a keystroke repaints the band of
// its own line only. Painting (on whatever thread the scene graph paints)
// only replays the pictures.

#include "framework/XQZExport.h"

#include <QList>
#include <QMetaObject>
#include <QPicture>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QRectF>

class TXQZQuickSpellAdapter;

// One line's wave band.
class XQZ_EXPORT TQuickSpellBand final : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit TQuickSpellBand(QQuickItem *AParent);

    // Shows APicture (recorded in the band's coordinates) at AY of the
    // layer; repaints only when the picture differs from the one shown.
    void Show(qreal AY, qreal AWidth, const QPicture &APicture);
    const QPicture &Picture() const { return FPicture; }

    void paint(QPainter *APainter) override;

private:
    QPicture FPicture;
};

class XQZ_EXPORT TQuickSpellOverlay final : public QQuickItem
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

    // The bands shown now (diagnostics).
    QList<TQuickSpellBand *> Bands() const;

protected:
    void updatePolish() override;
    void itemChange(ItemChange AChange, const ItemChangeData &AValue) override;

private:
    // Follows the geometry and clipping of every item up to the window's
    // root: scrolling moves the target under its clipping view.
    void WatchAncestors();

    TXQZQuickSpellAdapter *FAdapter;
    QList<TQuickSpellBand *> FBands;   // the pool; the first FShown are in use
    int FShown = 0;
    QList<QMetaObject::Connection> FWatches;
};
