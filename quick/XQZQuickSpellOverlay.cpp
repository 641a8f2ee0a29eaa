#include "quick/XQZQuickSpellOverlay_p.h"

#include "quick/XQZQuickSpellAdapter_p.h"

#include <QPainter>
#include <QQuickWindow>

#include <QtMath>

#include <exception>

TQuickSpellOverlay::TQuickSpellOverlay(TXQZQuickSpellAdapter *AAdapter, QQuickItem *ATarget)
    : QQuickPaintedItem(nullptr), FAdapter(AAdapter)
{
    // A child of the target in both senses: it moves, shows and dies with it.
    setParent(ATarget);
    setParentItem(ATarget);
    setObjectName(QStringLiteral("SpellMarks"));
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAntialiasing(false);
    setZ(1);
    WatchAncestors();
    RequestPaint();
}

TQuickSpellOverlay::~TQuickSpellOverlay()
{
    for (const QMetaObject::Connection &c : FWatches)
        disconnect(c);
}

void TQuickSpellOverlay::Detach()
{
    FAdapter = nullptr;
    for (const QMetaObject::Connection &c : FWatches)
        disconnect(c);
    FWatches.clear();
}

void TQuickSpellOverlay::RequestPaint()
{
    if (FAdapter)
        polish();
}

void TQuickSpellOverlay::WatchAncestors()
{
    for (const QMetaObject::Connection &c : FWatches)
        disconnect(c);
    FWatches.clear();
    for (QQuickItem *item = parentItem(); item; item = item->parentItem()) {
        auto follow = [this] { RequestPaint(); };
        FWatches << connect(item, &QQuickItem::xChanged, this, follow)
                 << connect(item, &QQuickItem::yChanged, this, follow)
                 << connect(item, &QQuickItem::widthChanged, this, follow)
                 << connect(item, &QQuickItem::heightChanged, this, follow)
                 << connect(item, &QQuickItem::clipChanged, this, follow)
                 << connect(item, &QQuickItem::visibleChanged, this, follow)
                 // Another parent up the chain: another chain to follow.
                 << connect(item, &QQuickItem::parentChanged, this, [this] {
                        WatchAncestors();
                        RequestPaint();
                    });
    }
}

void TQuickSpellOverlay::itemChange(ItemChange AChange, const ItemChangeData &AValue)
{
    QQuickPaintedItem::itemChange(AChange, AValue);
    if (AChange == ItemSceneChange || AChange == ItemParentHasChanged) {
        WatchAncestors();
        RequestPaint();
    }
}

QRectF TQuickSpellOverlay::VisibleRect() const
{
    QQuickItem *target = parentItem();
    if (!target || !window())
        return QRectF();
    QRectF r(0, 0, target->width(), target->height());
    // Every clipping item up the chain, and the window itself, cut it.
    for (QQuickItem *item = target; item; item = item->parentItem())
        if (item->clip())
            r &= target->mapRectFromItem(item, item->clipRect());
    if (QQuickItem *root = window()->contentItem())
        r &= target->mapRectFromItem(root, QRectF(0, 0, window()->width(), window()->height()));
    if (r.isEmpty())
        return QRectF();
    // Whole pixels: the marks are drawn on the target's pixel grid.
    const QPointF topLeft(qFloor(r.left()), qFloor(r.top()));
    const QPointF bottomRight(qCeil(r.right()), qCeil(r.bottom()));
    return QRectF(topLeft, bottomRight);
}

void TQuickSpellOverlay::updatePolish()
{
    if (!FAdapter)
        return;
    try {
        // A caret check that waits runs first: the marks follow it.
        FAdapter->Flush();
        const QRectF area = VisibleRect();
        setPosition(area.topLeft());
        setSize(area.size());
        FPicture = QPicture();
        if (!area.isEmpty()) {
            QPainter painter(&FPicture);
            FAdapter->PaintMarks(&painter, area);
        }
        update();
    } catch (const std::exception &e) {
        qWarning("SpellHighlighter: drawing the marks failed: %s", e.what());
    }
}

void TQuickSpellOverlay::paint(QPainter *APainter)
{
    // Recorded in the target's coordinates.
    APainter->translate(-x(), -y());
    APainter->drawPicture(0, 0, FPicture);
}
