#include "controls/XQZSpellEditKinds_p.h"

#include "framework/XQZVisualRuns.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLine>

#include <QtMath>

#include <algorithm>
#include <limits>

namespace {

// QLineEdit reports its caret as a rectangle that begins this many pixels
// left of the caret's x position.
constexpr int LINE_EDIT_CURSOR_MARGIN = 5;

// Height of the wave drawn under a word (rows below its top row).
constexpr int WAVE_ROWS = 3;

// Characters of a block's text that end or break a line in the display but
// are no word separators by their code: scanned as spaces.
QChar DisplaySeparator(QChar C)
{
    switch (C.unicode()) {
    case 0x2028: // line separator (soft line break)
    case 0x2029: // paragraph separator
    case 0xFFFC: // object replacement (an image or other embedded object)
        return QLatin1Char(' ');
    default:
        return C;
    }
}

// Reaches a scroll area's own handling of its viewport's events (what the
// scroll area's viewport filter calls).
struct TScrollAreaAccess : QAbstractScrollArea
{
    static bool ViewportEvent(QAbstractScrollArea *AArea, QEvent *AEvent)
    {
        return (AArea->*(&TScrollAreaAccess::viewportEvent))(AEvent);
    }
};

// Reaches the plain-text editor's own block geometry (where it paints a
// block), which needs no shaping, unlike a caret rectangle.
struct TPlainTextEditAccess : QPlainTextEdit
{
    static QRectF BlockGeometry(const QPlainTextEdit *AEdit, const QTextBlock &ABlock)
    {
        auto geometry = &TPlainTextEditAccess::blockBoundingGeometry;
        return (AEdit->*geometry)(ABlock);
    }
    static QPointF ContentOffset(const QPlainTextEdit *AEdit)
    {
        auto offset = &TPlainTextEditAccess::contentOffset;
        return (AEdit->*offset)();
    }
};

// Puts the caret where a mouse request for the context menu was, unless the
// click is inside the selection.
bool MoveCaretForMenu(const QContextMenuEvent *AEvent, int APos, bool AHasSelection, int ASelStart, int ASelEnd)
{
    if (AEvent->reason() != QContextMenuEvent::Mouse)
        return false;
    return !(AHasSelection && APos >= ASelStart && APos <= ASelEnd);
}

} // namespace

// ===========================================================================
// TEditWidgetKind

TEditWidgetKind::TEditWidgetKind(QWidget *E)
    : FEdit(E)
{
}

TEditWidgetKind::~TEditWidgetKind() = default;

bool TEditWidgetKind::Handles(const QObject *C)
{
    return qobject_cast<const QLineEdit *>(C) || qobject_cast<const QPlainTextEdit *>(C)
           || qobject_cast<const QTextEdit *>(C);
}

std::unique_ptr<TEditWidgetKind> TEditWidgetKind::For(QWidget *E)
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(E))
        return std::make_unique<TLineEditKind>(lineEdit);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
        return std::make_unique<TPlainTextEditKind>(plain);
    if (auto *rich = qobject_cast<QTextEdit *>(E))
        return std::make_unique<TTextEditKind>(rich);
    return nullptr;
}

// ===========================================================================
// TLineEditKind

TLineEditKind::TLineEditKind(QLineEdit *E)
    : TEditWidgetKind(E)
{
}

QLineEdit *TLineEditKind::Edit() const
{
    return static_cast<QLineEdit *>(Widget());
}

bool TLineEditKind::Alive() const
{
    return qobject_cast<QLineEdit *>(Widget()) != nullptr;
}

void TLineEditKind::Connect(QObject *AContext, const std::function<void()> &ATextChanged,
                            const std::function<void()> &ACaretMoved)
{
    QObject::connect(Edit(), &QLineEdit::textChanged, AContext, ATextChanged);
    QObject::connect(Edit(), &QLineEdit::cursorPositionChanged, AContext, ACaretMoved);
    QObject::connect(Edit(), &QLineEdit::selectionChanged, AContext, ACaretMoved);
}

int TLineEditKind::TextLength() const
{
    return int(Edit()->displayText().size());
}

int TLineEditKind::SelStart() const
{
    return Edit()->hasSelectedText() ? Edit()->selectionStart() : Edit()->cursorPosition();
}

bool TLineEditKind::ReadOnly() const
{
    return Edit()->isReadOnly();
}

void TLineEditKind::Select(int AStart, int ACount)
{
    Edit()->setSelection(AStart, ACount);
}

void TLineEditKind::Replace(int AStart, int ACount, const QString &S)
{
    Edit()->setSelection(AStart, ACount);
    Edit()->insert(S);
}

int TLineEditKind::LineFromChar(int APos)
{
    return APos >= 0 && APos <= TextLength() ? 0 : -1;
}

void TLineEditKind::Refresh()
{
    QLineEdit *edit = Edit();
    const QString text = edit->displayText();
    if (FLayoutValid && text.size() == FTextLength)
        return;
    FTextLength = text.size();
    FShaped.reset();
    FPlainLeftToRight = XQZIsPlainLeftToRight(text.constData(), int(text.size()));
    if (FPlainLeftToRight) {
        // Laid out as the line edit lays out its own text; only the part a
        // change touched is laid out again. The widget lays out its text in
        // the text's own direction, whatever its layout direction.
        FRow.SetFont(edit->font());
        FRow.SetDirection(Qt::LayoutDirectionAuto);
        FRow.SetText(text);
    }
    FLayoutValid = true;
}

TXQZRowLayout &TLineEditKind::Row()
{
    Refresh();
    return FRow;
}

bool TLineEditKind::PlainLeftToRight()
{
    Refresh();
    return FPlainLeftToRight;
}

QTextLine TLineEditKind::Shaped()
{
    Refresh();
    if (!FShaped) {
        // The row's pieces are placed side by side in logical order, which
        // is not where a right-to-left run shows: such a text is shaped as
        // the widget shapes its own, one line in the text's direction.
        QLineEdit *edit = Edit();
        FShaped = std::make_unique<QTextLayout>(edit->displayText(), edit->font());
        QTextOption option;
        option.setTextDirection(Qt::LayoutDirectionAuto);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        FShaped->setTextOption(option);
        FShaped->setCacheEnabled(true);
        FShaped->beginLayout();
        FShaped->createLine();
        FShaped->endLayout();
    }
    return FShaped->lineAt(0);
}

qreal TLineEditKind::X(int APos)
{
    return PlainLeftToRight() ? Row().X(APos) : Shaped().cursorToX(APos);
}

bool TLineEditKind::TextOrigin(QPoint &AResult)
{
    if (FPainting) {
        AResult = FPaintOrigin;
        return true;
    }
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = qRound(X(Edit()->cursorPosition()));
    AResult = QPoint(caret.x() + LINE_EDIT_CURSOR_MARGIN - caretX, caret.y());
    return true;
}

bool TLineEditKind::PosFromChar(int APos, QPoint &AResult)
{
    // Like an edit control's character positions: only a character has one,
    // the end of the text has none.
    if (APos < 0 || APos >= TextLength())
        return false;
    QPoint origin;
    if (!TextOrigin(origin))
        return false;
    AResult = origin + QPoint(qRound(X(APos)), 0);
    return true;
}

bool TLineEditKind::LineOrigin(int ALine, QPoint &AResult)
{
    if (ALine != 0)
        return false;
    QPoint origin;
    if (!TextOrigin(origin))
        return false;
    AResult = origin + QPoint(qRound(X(0)), 0);
    return true;
}

std::optional<TEditWidgetKind::TVisualLine> TLineEditKind::VisualLine(int ALine)
{
    if (ALine != 0 || PlainLeftToRight())
        return std::nullopt;
    const QTextLine line = Shaped();
    // The line's origin is where position 0 stands (LineOrigin).
    return TVisualLine{line, 0, qRound(line.x() - line.cursorToX(0))};
}

QString TLineEditKind::LineText(int ALine)
{
    // A password is never looked up nor marked.
    if (ALine != 0 || Edit()->echoMode() != QLineEdit::Normal)
        return QString();
    return Edit()->displayText();
}

bool TLineEditKind::LineSpan(int ALine, int &AStart, int &ALength)
{
    if (ALine != 0)
        return false;
    AStart = 0;
    ALength = Edit()->echoMode() == QLineEdit::Normal ? int(Edit()->displayText().size()) : 0;
    return true;
}

void TLineEditKind::PaintWidget(QWidget *ATarget, QPaintEvent *AEvent)
{
    static_cast<QObject *>(ATarget)->event(AEvent);
}

void TLineEditKind::PaintErrors(QWidget *ATarget, const QRect &AUpdate, TXQZSpellLink *ALink)
{
    Q_UNUSED(AUpdate); // one line: it is drawn whole, clipped by the painter
    QLineEdit *edit = Edit();
    if (edit->echoMode() != QLineEdit::Normal || edit->displayText().isEmpty())
        return;
    QPoint origin;
    if (!TextOrigin(origin))
        return;
    // Within the text area: not on the frame.
    QRect area = edit->rect();
    if (edit->hasFrame()) {
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        area.adjust(frame, frame, -frame, -frame);
    }
    const QMargins margins = edit->textMargins();
    area.adjust(margins.left(), 0, -margins.right(), 0);
    // The origin is asked once, and only the errors in view get areas: a
    // long line costs the part of it that shows.
    if (PlainLeftToRight()) {
        TXQZRowLayout &row = Row();
        FVisibleFirst = std::max(row.FirstExtentAbove(area.left() - origin.x()) - 2, 0);
        FVisibleLast = row.FirstExtentAbove(area.right() - origin.x()) + 1;
    } else {
        // The code units in view are no single range in a right-to-left
        // or mixed line: every error gets its areas, clipped when drawn.
        FVisibleFirst = 0;
        FVisibleLast = std::numeric_limits<int>::max();
    }
    FPaintOrigin = origin;
    FPainting = true;
    struct TPaintEnd
    {
        bool &Flag;
        ~TPaintEnd() { Flag = false; }
    } paintEnd{FPainting};
    QPainter painter(ATarget);
    painter.setClipRect(area);
    const int height = edit->fontMetrics().height();
    // Areas are relative to the line's origin, where its first character
    // stands (the right end of a right-to-left line).
    const int lineX = origin.x() + qRound(X(0));
    ALink->DrawErrors(&painter, 0, 0, lineX, origin.y() + height - 1, nullptr);
}

bool TLineEditKind::MayShow(int AStart, int ACount) const
{
    return !FPainting || (AStart + ACount >= FVisibleFirst && AStart <= FVisibleLast);
}

QMenu *TLineEditKind::CreateContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent)
{
    Q_UNUSED(AWatched);
    QLineEdit *edit = Edit();
    const int pos = edit->cursorPositionAt(AEvent->pos());
    if (MoveCaretForMenu(AEvent, pos, edit->hasSelectedText(), edit->selectionStart(), edit->selectionEnd()))
        edit->setCursorPosition(pos);
    return edit->createStandardContextMenu();
}

// ===========================================================================
// TDocumentEditKind

TDocumentEditKind::TDocumentEditKind(QAbstractScrollArea *E)
    : TEditWidgetKind(E), FLines([this] { return LineSource(); })
{
}

QAbstractScrollArea *TDocumentEditKind::Area() const
{
    return static_cast<QAbstractScrollArea *>(Widget());
}

QWidget *TDocumentEditKind::Viewport() const
{
    return Area()->viewport();
}

int TDocumentEditKind::TextLength() const
{
    QTextDocument *doc = Document();
    return doc ? doc->characterCount() - 1 : 0; // without the final paragraph separator
}

int TDocumentEditKind::SelStart() const
{
    return TextCursor().selectionStart();
}

void TDocumentEditKind::Select(int AStart, int ACount)
{
    QTextCursor cursor = TextCursor();
    cursor.setPosition(AStart);
    cursor.setPosition(AStart + ACount, QTextCursor::KeepAnchor);
    SetTextCursor(cursor);
}

void TDocumentEditKind::Replace(int AStart, int ACount, const QString &S)
{
    QTextCursor cursor = TextCursor();
    cursor.setPosition(AStart);
    cursor.setPosition(AStart + ACount, QTextCursor::KeepAnchor);
    cursor.insertText(S);
    SetTextCursor(cursor);
}

int TDocumentEditKind::LineIndex(int ALine)
{
    return FLines.HasLine(ALine) ? FLines.Line(ALine).Start : -1;
}

int TDocumentEditKind::LineFromChar(int APos)
{
    if (APos < 0 || APos > TextLength())
        return -1;
    return FLines.LineFromChar(APos);
}

bool TDocumentEditKind::PosFromChar(int APos, QPoint &AResult)
{
    if (APos < 0 || APos >= TextLength())
        return false;
    QTextCursor cursor(Document());
    cursor.setPosition(APos);
    AResult = CursorRect(cursor).topLeft();
    return true;
}

bool TDocumentEditKind::LineOrigin(int ALine, QPoint &AResult)
{
    if (!FLines.HasLine(ALine))
        return false;
    if (FPainting)
        for (const auto &known : FOrigins)
            if (known.first == ALine) {
                AResult = known.second;
                return true;
            }
    AResult = LineOriginOf(FLines.Line(ALine));
    if (FPainting) {
        if (FOrigins.size() >= 4)
            FOrigins.erase(FOrigins.begin());
        FOrigins.emplace_back(ALine, AResult);
    }
    return true;
}

QPoint TDocumentEditKind::LineOriginOf(const TXQZTextLineIndex::TLine &ALine)
{
    QTextCursor cursor(Document());
    cursor.setPosition(std::min(ALine.Start, TextLength()));
    return CursorRect(cursor).topLeft();
}

QString TDocumentEditKind::LineText(int ALine)
{
    if (!FLines.HasLine(ALine))
        return QString();
    const TXQZTextLineIndex::TLine &line = FLines.Line(ALine);
    const QTextBlock block = Document()->findBlockByNumber(line.Block);
    if (!block.isValid())
        return QString();
    QString text = block.text().mid(line.Start - block.position(), line.Length);
    for (QChar &c : text)
        c = DisplaySeparator(c);
    return text;
}

bool TDocumentEditKind::LineSpan(int ALine, int &AStart, int &ALength)
{
    if (!FLines.HasLine(ALine))
        return false;
    AStart = FLines.Line(ALine).Start;
    ALength = FLines.Line(ALine).Length;
    return true;
}

std::optional<TEditWidgetKind::TVisualLine> TDocumentEditKind::VisualLine(int ALine)
{
    if (!FLines.HasLine(ALine))
        return std::nullopt;
    const TXQZTextLineIndex::TLine &known = FLines.Line(ALine);
    const QTextBlock block = Document()->findBlockByNumber(known.Block);
    QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (!layout || known.Index >= layout->lineCount())
        return std::nullopt;
    const QTextLine line = layout->lineAt(known.Index);
    // The layout's own text is shared, not copied; only the line's part of
    // it is looked at.
    const QString text = layout->text();
    const int from = std::clamp(line.textStart(), 0, int(text.size()));
    const int length = std::clamp(line.textLength(), 0, int(text.size()) - from);
    if (XQZIsPlainLeftToRight(text.constData() + from, length) && block.textDirection() != Qt::RightToLeft)
        return std::nullopt;
    // The line's origin is where its first character's caret stands
    // (LineOrigin).
    return TVisualLine{line, block.position(), qRound(line.x() - line.cursorToX(from))};
}

void TDocumentEditKind::PaintWidget(QWidget *ATarget, QPaintEvent *AEvent)
{
    Q_UNUSED(ATarget);
    TScrollAreaAccess::ViewportEvent(Area(), AEvent);
}

int TDocumentEditKind::FirstVisibleLine(const QTextBlock &ATop)
{
    return std::max(FLines.BlockFirstLine(ATop.blockNumber()), 0);
}

bool TDocumentEditKind::RefreshVisibleLines(const QTextBlock &ATop, TXQZSpellLink *ALink, bool &AChanged)
{
    if (!Document())
        return false;
    const bool onDemand = LineSource().BlocksOnDemand;
    const int height = PaintTarget() ? PaintTarget()->height() : 0;
    for (QTextBlock block = ATop; block.isValid(); block = block.next()) {
        // The layouts free their shaped glyphs after laying out; every caret
        // position asked of a visible line (its origin, the ends of its
        // marks) would shape its block again. The visible blocks keep them.
        if (QTextLayout *layout = block.layout())
            layout->setCacheEnabled(true);
        const int number = block.blockNumber();
        if (FLines.BlockFirstLine(number) < 0)
            return false;
        if (onDemand) {
            // A block shown now that was read before it was laid out (or
            // laid out anew since): its lines replace the ones read, and
            // only their errors are forgotten.
            if (const auto replaced = FLines.RefreshBlock(number)) {
                ALink->InvalidateFragments(replaced->First, replaced->Removed, replaced->Added);
                AChanged = true;
            }
        } else if (!BlockLinesCurrent(block)) {
            return false;
        }
        // The blocks below the last visible one are not touched: the
        // layout would have to lay them out first.
        if (BlockBottom(block) >= height)
            break;
    }
    return true;
}

bool TDocumentEditKind::BlockLinesCurrent(const QTextBlock &ABlock)
{
    const int number = ABlock.blockNumber();
    const int first = FLines.BlockFirstLine(number);
    const int count = FLines.BlockLineCount(number);
    const QTextLayout *blockLayout = ABlock.layout();
    const int lineCount = ABlock.isVisible() && blockLayout ? blockLayout->lineCount() : 0;
    if (first < 0 || lineCount != count)
        return false;
    for (int k = 0; k < count; ++k) {
        const QTextLine line = blockLayout->lineAt(k);
        const TXQZTextLineIndex::TLine &known = FLines.Line(first + k);
        if (known.Start != ABlock.position() + line.textStart() || known.Length != line.textLength())
            return false;
    }
    return true;
}

void TDocumentEditKind::PaintErrors(QWidget *ATarget, const QRect &AUpdate, TXQZSpellLink *ALink)
{
    // The block at the top of the view, found once for the whole paint.
    const QTextBlock top = CursorForPosition(QPoint(0, 0)).block();
    // Lines that changed without notice (wrapping or tab settings, another
    // document given to the widget) are taken up before anything is drawn
    // from them.
    BeginPaint();
    bool reset = FLines.Sync();
    bool changed = false;
    FOrigins.clear();
    if (!RefreshVisibleLines(top, ALink, changed)) {
        FLines.Invalidate();
        FLines.Sync();
        reset = true;
    }
    if (reset)
        ALink->Invalidate(liErrors);
    if (reset || changed) {
        bool redraw = false;
        ALink->InvalidateCaret(ALink->CaretHidden(), redraw);
    }
    // Synchronised once for the whole paint; each line's origin is asked of
    // the widget once.
    FLines.HoldSync(true);
    FPainting = true;
    struct TRelease
    {
        TDocumentEditKind &Kind;
        ~TRelease()
        {
            Kind.FLines.HoldSync(false);
            Kind.FPainting = false;
            Kind.FOrigins.clear();
            Kind.EndPaint();
        }
    } release{*this};
    QTextDocument *doc = Document();
    const int bottom = ATarget->height();
    QPainter painter(ATarget);
    for (int i = FirstVisibleLine(top); FLines.HasLine(i); ++i) {
        QPoint origin;
        if (!LineOrigin(i, origin) || origin.y() >= bottom)
            break;
        const TXQZTextLineIndex::TLine &line = FLines.Line(i);
        const QTextBlock block = doc->findBlockByNumber(line.Block);
        const QTextLine textLine =
            block.isValid() && block.layout() ? block.layout()->lineAt(line.Index) : QTextLine();
        const int height = textLine.isValid() ? qRound(textLine.ascent() + textLine.descent())
                                              : ATarget->fontMetrics().height();
        // Lines outside the part being repainted keep what they show.
        if (origin.y() + height + WAVE_ROWS > AUpdate.top() && origin.y() <= AUpdate.bottom())
            ALink->DrawErrors(&painter, i, 0, origin.x(), origin.y() + height - 1, nullptr);
        // The lines below the last visible one are not read: the layout
        // would have to lay out their blocks first.
        if (origin.y() + height >= bottom)
            break;
    }
}

QMenu *TDocumentEditKind::CreateContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent)
{
    QPoint at = AEvent->pos();
    if (AWatched == Widget() && Viewport())
        at = Viewport()->mapFrom(Widget(), at);
    QTextCursor cursor = TextCursor();
    const int pos = CursorForPosition(at).position();
    if (MoveCaretForMenu(AEvent, pos, cursor.hasSelection(), cursor.selectionStart(), cursor.selectionEnd())) {
        cursor.setPosition(pos);
        SetTextCursor(cursor);
    }
    return StandardContextMenu(at);
}

// ===========================================================================
// TDocumentEditOf: the two document editors' common names

template <typename TEdit>
bool TDocumentEditOf<TEdit>::Alive() const
{
    return qobject_cast<TEdit *>(Widget()) != nullptr;
}

template <typename TEdit>
void TDocumentEditOf<TEdit>::Connect(QObject *AContext, const std::function<void()> &ATextChanged,
                                     const std::function<void()> &ACaretMoved)
{
    QObject::connect(Edit(), &TEdit::textChanged, AContext, ATextChanged);
    QObject::connect(Edit(), &TEdit::cursorPositionChanged, AContext, ACaretMoved);
    QObject::connect(Edit(), &TEdit::selectionChanged, AContext, ACaretMoved);
}

template <typename TEdit>
bool TDocumentEditOf<TEdit>::ReadOnly() const
{
    return Edit()->isReadOnly();
}

template <typename TEdit>
QTextDocument *TDocumentEditOf<TEdit>::Document() const
{
    return Edit()->document();
}

template <typename TEdit>
QTextCursor TDocumentEditOf<TEdit>::TextCursor() const
{
    return Edit()->textCursor();
}

template <typename TEdit>
void TDocumentEditOf<TEdit>::SetTextCursor(const QTextCursor &C)
{
    Edit()->setTextCursor(C);
}

template <typename TEdit>
QTextCursor TDocumentEditOf<TEdit>::CursorForPosition(const QPoint &APos) const
{
    return Edit()->cursorForPosition(APos);
}

template <typename TEdit>
QRect TDocumentEditOf<TEdit>::CursorRect(const QTextCursor &C) const
{
    return Edit()->cursorRect(C);
}

template class TDocumentEditOf<QPlainTextEdit>;
template class TDocumentEditOf<QTextEdit>;

// ===========================================================================
// TPlainTextEditKind

QRectF TPlainTextEditKind::BlockGeometry(const QTextBlock &ABlock) const
{
    QAbstractTextDocumentLayout *layout = Edit()->document()->documentLayout();
    const int number = ABlock.blockNumber();
    if (!FKeepGeometry || FGeometryBlock < 0 || number < FGeometryBlock) {
        const QRectF geometry = TPlainTextEditAccess::BlockGeometry(Edit(), ABlock);
        if (!FKeepGeometry)
            return geometry;
        FGeometryBlock = number;
        FGeometryOffset = geometry.top() - layout->blockBoundingRect(ABlock).top();
        return geometry;
    }
    // The same sums as the widget's walk: the heights of the blocks
    // between, one after the other.
    QTextBlock block = Edit()->document()->findBlockByNumber(FGeometryBlock);
    for (; block.isValid() && block.blockNumber() < number; block = block.next())
        FGeometryOffset += layout->blockBoundingRect(block).height();
    FGeometryBlock = number;
    return layout->blockBoundingRect(ABlock).translated(0, FGeometryOffset);
}

int TPlainTextEditKind::BlockBottom(const QTextBlock &ABlock) const
{
    return qCeil(BlockGeometry(ABlock).translated(TPlainTextEditAccess::ContentOffset(Edit())).bottom());
}

QPoint TPlainTextEditKind::LineOriginOf(const TXQZTextLineIndex::TLine &ALine)
{
    // The caret rectangle as the widget computes it, from the walked block
    // geometry: a block not laid out yet is left to the widget.
    const QTextBlock block = Edit()->document()->findBlockByNumber(ALine.Block);
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (!layout || layout->lineCount() == 0)
        return TDocumentEditKind::LineOriginOf(ALine);
    const int relative = ALine.Start - block.position();
    const QTextLine line = layout->lineForTextPosition(relative);
    if (!line.isValid())
        return TDocumentEditKind::LineOriginOf(ALine);
    const QPointF at = BlockGeometry(block).topLeft();
    QRect rect = QRectF(at.x() + line.cursorToX(relative), at.y() + line.y(), 1, line.height()).toRect();
    const QPointF offset = TPlainTextEditAccess::ContentOffset(Edit());
    rect.translate(int(offset.x()), -int(-offset.y()));
    return rect.topLeft();
}

QMenu *TPlainTextEditKind::StandardContextMenu(const QPoint &AAt)
{
    Q_UNUSED(AAt);
    return Edit()->createStandardContextMenu();
}

TXQZTextLineIndex::TSource TPlainTextEditKind::LineSource() const
{
    // A plain-text layout wraps at the viewport's width, unless it does not
    // wrap at all, and lays out a block only when asked for it.
    QPlainTextEdit *edit = Edit();
    const bool wraps = edit->lineWrapMode() != QPlainTextEdit::NoWrap && edit->viewport();
    return {edit->document(), wraps ? qreal(edit->viewport()->width()) : 0, true};
}

// ===========================================================================
// TTextEditKind

int TTextEditKind::BlockBottom(const QTextBlock &ABlock) const
{
    // The document's own coordinates, less the part scrolled away.
    const QRectF r = Edit()->document()->documentLayout()->blockBoundingRect(ABlock);
    return qCeil(r.bottom()) - Edit()->verticalScrollBar()->value();
}

QMenu *TTextEditKind::StandardContextMenu(const QPoint &AAt)
{
    // Document coordinates of the click (they decide the link entries).
    QTextEdit *edit = Edit();
    const int dx = edit->isRightToLeft()
                       ? edit->horizontalScrollBar()->maximum() - edit->horizontalScrollBar()->value()
                       : edit->horizontalScrollBar()->value();
    return edit->createStandardContextMenu(AAt + QPoint(dx, edit->verticalScrollBar()->value()));
}

TXQZTextLineIndex::TSource TTextEditKind::LineSource() const
{
    QTextDocument *doc = Edit()->document();
    return {doc, doc->textWidth(), false};
}
