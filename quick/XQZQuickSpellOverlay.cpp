/*
 * Draws the wavy underlines as a child layer of the text item, sized to the part that shows.
 * RequestPaint asks for a polish, and updatePolish then flushes the adapter, records each shown
 * line's marks into a QPicture and hands it to a pooled band item. A band repaints only when its
 * picture bytes or width change. Changes to the geometry, clipping or parent of any item up to the
 * root request a new polish through the connections in FWatches.
 */
#include "quick/XQZQuickSpellOverlay_p.h"

#include "quick/XQZQuickSpellAdapter_p.h"

#include <QPainter>
#include <QQuickWindow>

#include <QtMath>

#include <cstring>
#include <exception>

namespace {

// Rows of the wave below its top row, and the band's height.
constexpr int WAVE_ROWS = 3;

bool SamePicture(const QPicture &A, const QPicture &B)
{
    // Byte equality of the recorded command streams: two pictures drawn by the same commands
    // compare equal, and two empty pictures are equal.
    return A.size() == B.size() && (A.size() == 0 || std::memcmp(A.data(), B.data(), A.size()) == 0);
}

} // namespace

// ===========================================================================
// TQuickSpellBand

TQuickSpellBand::TQuickSpellBand(QQuickItem *AParent)
    : QQuickPaintedItem(AParent)
{
    // A QObject child as well, so the layer frees its bands.
    setParent(AParent);
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(false);
    setHeight(WAVE_ROWS);
}

void TQuickSpellBand::Show(qreal AY, qreal AWidth, const QPicture &APicture)
{
    setY(AY);
    // A width change always repaints; otherwise the recorded bytes decide.
    if (AWidth != width()) {
        setWidth(AWidth);
        FPicture = APicture;
        update();
    } else if (!SamePicture(APicture, FPicture)) {
        FPicture = APicture;
        update();
    }
    // A line without marks shows nothing.
    setVisible(!FPicture.boundingRect().isEmpty());
}

void TQuickSpellBand::paint(QPainter *APainter)
{
    APainter->drawPicture(0, 0, FPicture);
}

// ===========================================================================
// TQuickSpellOverlay

TQuickSpellOverlay::TQuickSpellOverlay(TXQZQuickSpellAdapter *AAdapter, QQuickItem *ATarget)
    : QQuickItem(nullptr), FAdapter(AAdapter)
{
    // A child of the target in both senses: it moves, shows and dies with it.
    setParent(ATarget);
    setParentItem(ATarget);
    setObjectName(QStringLiteral("SpellMarks"));
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAntialiasing(false);
    // Above the target's own content, which sits at the default z of 0.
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
    // With no adapter, RequestPaint and updatePolish do nothing, so the layer no longer reaches
    // the adapter.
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
    // One set of connections per item from the target up to the root; any of them schedules a new
    // polish.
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
    QQuickItem::itemChange(AChange, AValue);
    // A new window or a new parent changes the chain of ancestors, so it is watched again.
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
        const std::vector<TQuickSpellUnit> &units = FAdapter->ShownUnits(area);
        int used = 0;
        for (const TQuickSpellUnit &unit : units) {
            // Recorded in the band's coordinates: the band's top row is the
            // unit's wave row, its left edge the layer's.
            QPicture picture;
            {
                QPainter painter(&picture);
                // Shifts the drawing so the unit's wave row lands on the band's row 0 and the
                // layer's left edge on x 0.
                painter.translate(-area.left(), -unit.Y);
                FAdapter->PaintMarks(&painter, unit);
            }
            if (used == FBands.size())
                FBands.append(new TQuickSpellBand(this));
            // In layer coordinates: with area top 500 and unit.Y 620, the band sits at y 120.
            FBands[used]->Show(unit.Y - area.top(), area.width(), picture);
            ++used;
        }
        for (int i = used; i < FBands.size(); ++i)
            FBands[i]->Show(0, FBands[i]->width(), QPicture());
        FShown = used;
    } catch (const std::exception &e) {
        qWarning("SpellHighlighter: drawing the marks failed: %s", e.what());
    }
}

QList<TQuickSpellBand *> TQuickSpellOverlay::Bands() const
{
    return FBands.mid(0, FShown);
}
