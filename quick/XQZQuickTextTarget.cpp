/*
 * Adapts Qt Quick text items to the spell overlay through their properties and invokable methods
 * only. For probes an item and picks a strategy: an item with a textDocument gets the document
 * target, and one with echoMode and positionToRectangle gets the line target. Connect wires the
 * item's change notifications through TSignalRelay objects on property notify signals. The overlay
 * then calls VisibleUnits for the painted area and, for each unit returned, Areas with an adder
 * that yields error ranges and receives their x extents relative to the unit's X. The document
 * target keeps the previous block count so each content change can be turned from a character
 * range into a range of blocks.
 */
#include "quick/XQZQuickTextTarget_p.h"

#include <QAbstractTextDocumentLayout>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaObject>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

#include <QtMath>

#include <algorithm>

namespace {

// Height of the wave: the unit's Y is its top row.
constexpr int WAVE_ROWS = 3;

// Characters of a block's text that end or break a line in the display but
// are no word separators by their code: scanned as spaces.
QChar DisplaySeparator(QChar C)
{
    // Each of these characters becomes exactly one space, so the scanned text keeps its length and
    // an index in it is still an offset into the block.
    switch (C.unicode()) {
    case 0x2028: // line separator (soft line break)
    case 0x2029: // paragraph separator
    case 0xFFFC: // object replacement (an image or other embedded object)
        return QLatin1Char(' ');
    default:
        return C;
    }
}

// Calls a function when a property of an item changes: the items' own
// classes are private to Qt, so their change signals are reached as the
// notify signals of their properties.
class TSignalRelay final : public QObject
{
    Q_OBJECT

public:
    TSignalRelay(QObject *AContext, std::function<void()> AAction) : QObject(AContext), FAction(std::move(AAction)) {}

    // Connects the notify signal of ASender's property AProperty to
    // AAction; false when there is no such property or it has no signal.
    static bool Connect(QObject *ASender, const char *AProperty, QObject *AContext, std::function<void()> AAction)
    {
        const QMetaObject *meta = ASender->metaObject();
        const int index = meta->indexOfProperty(AProperty);
        // A property that does not exist, or one without a notify signal, is skipped rather than
        // connected.
        if (index < 0 || !meta->property(index).hasNotifySignal())
            return false;
        // The relay is a child of AContext, so when the context goes the relay and its connection
        // go with it.
        auto *relay = new TSignalRelay(AContext, std::move(AAction));
        // notifySignal yields a QMetaMethod, and connecting by QMetaMethod needs the receiver's
        // slot as a QMetaMethod too, found through the moc-generated meta-object.
        const int slot = relay->metaObject()->indexOfSlot("Fire()");
        QObject::connect(ASender, meta->property(index).notifySignal(), relay, relay->metaObject()->method(slot));
        // The relay goes with the sender, too.
        QObject::connect(ASender, &QObject::destroyed, relay, &QObject::deleteLater);
        return true;
    }

public slots:
    void Fire()
    {
        // A relay built with an empty function just ignores the signal.
        if (FAction)
            FAction();
    }

private:
    std::function<void()> FAction;
};

} // namespace

// ===========================================================================
// TQuickTextTarget

TQuickTextTarget::TQuickTextTarget(QQuickItem *AItem)
    : FItem(AItem)
{
}

TQuickTextTarget::~TQuickTextTarget() = default;

std::unique_ptr<TQuickTextTarget> TQuickTextTarget::For(QQuickItem *AItem)
{
    if (!AItem)
        return nullptr;
    // value<QQuickTextDocument *>() yields nullptr when the item has no such property or holds
    // something else, which falls through to the single-line test.
    const QVariant document = AItem->property("textDocument");
    if (auto *quickDocument = document.value<QQuickTextDocument *>())
        if (QTextDocument *doc = quickDocument->textDocument())
            return std::make_unique<TQuickDocumentTarget>(AItem, doc);
    // A single-line input: it has an echo mode and no document.
    if (AItem->metaObject()->indexOfProperty("echoMode") >= 0
        && AItem->metaObject()->indexOfMethod("positionToRectangle(int)") >= 0)
        return std::make_unique<TQuickLineTarget>(AItem);
    // Any other item gets no strategy.
    return nullptr;
}

int TQuickTextTarget::SelStart() const
{
    // FItem is a QPointer, so once the item is destroyed the caret getters answer -1.
    return FItem ? FItem->property("selectionStart").toInt() : -1;
}

int TQuickTextTarget::CursorPosition() const
{
    return FItem ? FItem->property("cursorPosition").toInt() : -1;
}

void TQuickTextTarget::SetCursorPosition(int APos)
{
    if (FItem)
        FItem->setProperty("cursorPosition", APos);
}

bool TQuickTextTarget::ReadOnly() const
{
    return FItem && FItem->property("readOnly").toBool();
}

void TQuickTextTarget::Select(int AStart, int ACount)
{
    if (FItem)
        QMetaObject::invokeMethod(FItem.data(), "select", Qt::DirectConnection, Q_ARG(int, AStart),
                                  Q_ARG(int, AStart + ACount));
}

QRectF TQuickTextTarget::PositionRect(int APos) const
{
    // r stays a null rectangle when the item is gone.
    QRectF r;
    if (FItem)
        QMetaObject::invokeMethod(FItem.data(), "positionToRectangle", Qt::DirectConnection, Q_RETURN_ARG(QRectF, r),
                                  Q_ARG(int, APos));
    return r;
}

// ===========================================================================
// TQuickDocumentTarget

TQuickDocumentTarget::TQuickDocumentTarget(QQuickItem *AItem, QTextDocument *ADocument)
    : TQuickTextTarget(AItem), FDocument(ADocument), FBlockCount(ADocument->blockCount())
{
}

void TQuickDocumentTarget::Connect(QObject *AContext, const TTextChanged &ATextChanged,
                                   const std::function<void()> &ACaretMoved, const std::function<void()> &ALayoutChanged)
{
    QTextDocument *doc = FDocument.data();
    // contentsChange gives a character position, the removed character count and the added
    // character count; the lambda turns them into a range of blocks. Example: Enter pressed inside
    // block 2 with 5 blocks: new count 6, first 2, last 3, added 2, removed 2 - (6 - 5) = 1, so
    // block 2 was replaced by blocks 2 and 3.
    QObject::connect(doc, &QTextDocument::contentsChange, AContext, [this, doc, ATextChanged](int APos, int, int AAdded) {
        // Which blocks the edit touched: from the block of its start to the
        // block of its end, now; the difference in the number of blocks says
        // how many there were before.
        const int oldCount = FBlockCount;
        const int newCount = doc->blockCount();
        FBlockCount = newCount;
        const int first = doc->findBlock(APos).blockNumber();
        QTextBlock lastBlock = doc->findBlock(APos + AAdded);
        // When the changed range reaches past the end, findBlock gives an invalid block and the
        // last block stands in.
        const int last = lastBlock.isValid() ? lastBlock.blockNumber() : newCount - 1;
        const int added = last - first + 1;
        const int removed = added - (newCount - oldCount);
        // A result that cannot describe a block range is reported as a full reset (removed -1).
        if (first < 0 || added < 0 || removed < 0)
            ATextChanged(0, -1, 0);
        else
            ATextChanged(first, removed, added);
    });
    // Any layout update counts as a layout change; the dirty rectangle is ignored.
    QObject::connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, AContext,
                     [ALayoutChanged](const QRectF &) { ALayoutChanged(); });
    QQuickItem *item = Item();
    for (const char *property : {"cursorPosition", "selectionStart", "selectionEnd"})
        TSignalRelay::Connect(item, property, AContext, ACaretMoved);
    // Properties that move text on screen without changing it: size, font, wrapping, alignment and
    // padding.
    for (const char *property : {"contentWidth", "contentHeight", "width", "font", "wrapMode", "horizontalAlignment",
                                 "verticalAlignment", "leftPadding", "topPadding"})
        TSignalRelay::Connect(item, property, AContext, ALayoutChanged);
}

int TQuickDocumentTarget::TextLength() const
{
    // An empty document has a character count of 1 and so a length of 0.
    return FDocument ? FDocument->characterCount() - 1 : 0; // without the final paragraph separator
}

bool TQuickDocumentTarget::HasFragment(int AFragment) const
{
    return FDocument && AFragment >= 0 && AFragment < FDocument->blockCount();
}

int TQuickDocumentTarget::FragmentFromPos(int APos) const
{
    // APos equal to the length is accepted: the caret after the last character belongs to the last
    // block.
    if (!FDocument || APos < 0 || APos > TextLength())
        return -1;
    return FDocument->findBlock(APos).blockNumber();
}

QString TQuickDocumentTarget::FragmentText(int AFragment, int &APosOffset) const
{
    APosOffset = 0;
    if (!HasFragment(AFragment))
        return QString();
    const QTextBlock block = FDocument->findBlockByNumber(AFragment);
    // The block's document position: an index into the returned text plus this offset is a
    // document position.
    APosOffset = block.position();
    QString text = block.text();
    for (QChar &c : text)
        c = DisplaySeparator(c);
    return text;
}

void TQuickDocumentTarget::FragmentSpan(int AFragment, int &APosOffset, int &ALength) const
{
    APosOffset = 0;
    ALength = 0;
    if (!HasFragment(AFragment))
        return;
    const QTextBlock block = FDocument->findBlockByNumber(AFragment);
    APosOffset = block.position();
    // Block length counts the block's separator, which is not part of the span.
    ALength = block.length() - 1;
}

void TQuickDocumentTarget::Replace(int AStart, int ACount, const QString &S)
{
    if (!FDocument)
        return;
    // One edit block of the document: the item's undo is the document's.
    QTextCursor cursor(FDocument.data());
    cursor.setPosition(AStart);
    // Anchor at the start, position at the end selects the range; insertText then replaces it, and
    // a count of 0 just inserts.
    cursor.setPosition(AStart + ACount, QTextCursor::KeepAnchor);
    cursor.insertText(S);
    // The caret goes after the inserted text: Replace(10, 4, "word!") leaves it at 15.
    SetCursorPosition(AStart + int(S.size()));
}

QPointF TQuickDocumentTarget::DocumentOffset() const
{
    // The item's rectangle of position 0 against the layout's own
    // coordinates of it: padding and alignment, whatever the item adds.
    const QTextBlock first = FDocument->begin();
    const QTextLayout *layout = first.layout();
    const QTextLine line = layout ? layout->lineAt(0) : QTextLine();
    // With no laid-out line yet there is nothing to compare, and the offset is taken as zero.
    if (!line.isValid())
        return QPointF();
    const QPointF inLayout(layout->position().x() + line.cursorToX(0), layout->position().y() + line.y());
    return PositionRect(0).topLeft() - inLayout;
}

int TQuickDocumentTarget::FirstBlockBelow(qreal ATop) const
{
    QAbstractTextDocumentLayout *layout = FDocument->documentLayout();
    // Binary search over block numbers, relying on block bottoms growing with the block number;
    // when every block ends above ATop, lo stops at the last block.
    int lo = 0;
    int hi = FDocument->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (layout->blockBoundingRect(FDocument->findBlockByNumber(mid)).bottom() <= ATop)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TQuickDocumentTarget::VisibleUnits(const QRectF &AArea, std::vector<TQuickSpellUnit> &AUnits)
{
    AUnits.clear();
    if (!FDocument || AArea.isEmpty())
        return;
    const QPointF offset = DocumentOffset();
    // The area is moved into document coordinates; offsets are added back when units are built.
    const QRectF area = AArea.translated(-offset);
    QAbstractTextDocumentLayout *docLayout = FDocument->documentLayout();
    // The search starts WAVE_ROWS above the area so a line just above it, whose wave reaches into
    // the area, is still found.
    for (QTextBlock block = FDocument->findBlockByNumber(FirstBlockBelow(area.top() - WAVE_ROWS)); block.isValid();
         block = block.next()) {
        if (!block.isVisible())
            continue;
        // Blocks are laid out top to bottom, so the first block starting below the area ends the
        // scan.
        if (docLayout->blockBoundingRect(block).top() > area.bottom())
            break;
        QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        // The marks of a visible line ask for caret positions in it; the
        // layout keeps its shaped glyphs instead of shaping them again.
        layout->setCacheEnabled(true);
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = origin.y() + line.y();
            const int height = qRound(line.ascent() + line.descent());
            // A line counts while its bottom plus the wave's rows still reaches the area's top.
            if (top + height + WAVE_ROWS < area.top())
                continue;
            if (top > area.bottom())
                break;
            // X is the block layout's left edge, the origin cursorToX measures from; Y is the
            // line's last row. Example: top 20.4 and height 16 give Y = 20 + 16 - 1 = 35.
            AUnits.push_back({block.blockNumber(), i, qRound(offset.x() + origin.x()),
                              qRound(offset.y() + top) + height - 1});
        }
    }
}

void TQuickDocumentTarget::Areas(int AFragment, int ATag, TXQZAreaAdder *AErrors)
{
    // An unknown fragment or tag leaves the line invalid; the loop below still drains the adder
    // but adds no areas.
    const QTextBlock block = HasFragment(AFragment) ? FDocument->findBlockByNumber(AFragment) : QTextBlock();
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    const QTextLine line = layout && ATag >= 0 && ATag < layout->lineCount() ? layout->lineAt(ATag) : QTextLine();
    const int blockStart = block.isValid() ? block.position() : 0;
    const int lineStart = line.isValid() ? blockStart + line.textStart() : 0;
    const int lineEnd = line.isValid() ? lineStart + line.textLength() : 0;
    int start = 0;
    int count = 0;
    // Error ranges are compared with document positions, so the adder yields them as document
    // positions.
    while (AErrors->Next(start, count)) {
        // The part of the word on this line (a word broken over lines shows
        // on each of them).
        const int from = std::max(start, lineStart);
        const int to = std::min(start + count, lineEnd);
        if (!line.isValid() || from >= to)
            continue;
        // cursorToX takes positions within the block, hence blockStart is subtracted.
        AErrors->AddArea(qRound(line.cursorToX(from - blockStart)), qRound(line.cursorToX(to - blockStart)));
    }
}

// ===========================================================================
// TQuickLineTarget

TQuickLineTarget::TQuickLineTarget(QQuickItem *AItem)
    : TQuickTextTarget(AItem)
{
}

void TQuickLineTarget::Connect(QObject *AContext, const TTextChanged &ATextChanged,
                               const std::function<void()> &ACaretMoved, const std::function<void()> &ALayoutChanged)
{
    QQuickItem *item = Item();
    // Any text change replaces the single fragment 0 by one new fragment.
    TSignalRelay::Connect(item, "text", AContext, [ATextChanged] { ATextChanged(0, 1, 1); });
    // A changed echo mode may switch spelling on or off for the whole text, so it is reported as a
    // full reset.
    TSignalRelay::Connect(item, "echoMode", AContext, [ATextChanged] { ATextChanged(0, -1, 0); });
    for (const char *property : {"cursorPosition", "selectionStart", "selectionEnd"})
        TSignalRelay::Connect(item, property, AContext, ACaretMoved);
    for (const char *property : {"contentWidth", "width", "font", "horizontalAlignment", "cursorRectangle"})
        TSignalRelay::Connect(item, property, AContext, ALayoutChanged);
}

bool TQuickLineTarget::Spelled() const
{
    // TextInput.Normal: the text shows as typed. Password, no echo and
    // password-on-edit hide it: it is never looked up nor marked.
    return Item() && Item()->property("echoMode").toInt() == 0;
}

QString TQuickLineTarget::Text() const
{
    return Item() ? Item()->property("text").toString() : QString();
}

int TQuickLineTarget::TextLength() const
{
    // The text is read from the item again on every call.
    return int(Text().size());
}

int TQuickLineTarget::FragmentFromPos(int APos) const
{
    // The whole text is fragment 0, including the position after its last character.
    return APos >= 0 && APos <= TextLength() ? 0 : -1;
}

QString TQuickLineTarget::FragmentText(int AFragment, int &APosOffset) const
{
    APosOffset = 0;
    return AFragment == 0 && Spelled() ? Text() : QString();
}

void TQuickLineTarget::FragmentSpan(int AFragment, int &APosOffset, int &ALength) const
{
    APosOffset = 0;
    ALength = AFragment == 0 && Spelled() ? TextLength() : 0;
}

void TQuickLineTarget::Replace(int AStart, int ACount, const QString &S)
{
    QQuickItem *item = Item();
    if (!item)
        return;
    // remove takes a start and an end position; insert then puts S at the same start.
    QMetaObject::invokeMethod(item, "remove", Qt::DirectConnection, Q_ARG(int, AStart), Q_ARG(int, AStart + ACount));
    QMetaObject::invokeMethod(item, "insert", Qt::DirectConnection, Q_ARG(int, AStart), Q_ARG(QString, S));
    SetCursorPosition(AStart + int(S.size()));
}

void TQuickLineTarget::VisibleUnits(const QRectF &AArea, std::vector<TQuickSpellUnit> &AUnits)
{
    AUnits.clear();
    // Hidden or empty text, or an empty area, gives no unit at all.
    if (!Spelled() || AArea.isEmpty() || Text().isEmpty())
        return;
    const QRectF origin = PositionRect(0);
    // The unit's X is position 0's left edge and its Y the last row of that position's rectangle,
    // as for document lines.
    AUnits.push_back({0, 0, qRound(origin.x()), qRound(origin.y()) + qRound(origin.height()) - 1});
}

void TQuickLineTarget::Areas(int AFragment, int ATag, TXQZAreaAdder *AErrors)
{
    const bool shown = AFragment == 0 && ATag == 0 && Spelled();
    // Areas are measured from position 0's x, which matches the unit's X.
    const qreal origin = shown ? PositionRect(0).x() : 0;
    int start = 0;
    int count = 0;
    // The adder is drained in every case; empty ranges and hidden text add no area.
    while (AErrors->Next(start, count))
        if (shown && count > 0)
            AErrors->AddArea(qRound(PositionRect(start).x() - origin), qRound(PositionRect(start + count).x() - origin));
}

#include "XQZQuickTextTarget.moc"
