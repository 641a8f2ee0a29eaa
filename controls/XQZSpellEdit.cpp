#include "controls/XQZSpellEdit.h"

#include "framework/XQZExceptions.h"
#include "spell/XQZSpellHooks.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLine>
#include <QTextOption>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <exception>

namespace {

constexpr char UNIT[] = "XQZSpellEdit";

// QLineEdit reports its caret as a rectangle that begins this many pixels
// left of the caret's x position.
constexpr int LINE_EDIT_CURSOR_MARGIN = 5;

// Height of the wave drawn under a word (rows below its top row).
constexpr int WAVE_ROWS = 3;

TEditList *GEditList = nullptr;

void FreeEditList()
{
    TEditList *list = GEditList;
    GEditList = nullptr;
    delete list;
}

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

void WarnException(const char *AWhere, const std::exception *AError)
{
    qWarning("XQZSpellEdit: %s failed: %s", AWhere, AError ? AError->what() : "unknown exception");
}

} // namespace

TXQZSpellEditEvent::~TXQZSpellEditEvent() = default;

// ===========================================================================
// TEditList

TEditList::TEditList(QObject *AOwner)
    : QObject(AOwner)
{
}

TEditList::~TEditList()
{
    while (!FItems.isEmpty())
        Release(int(FItems.size()) - 1, false);
}

TXQZSpellEdit *TEditList::Add(QWidget *E)
{
    TXQZSpellEdit *item = nullptr;
    if (TryGet(E, item))
        return item;
    if (!E || !TXQZSpellEdit::IsStandardEdit(E))
        return nullptr;
    item = new TXQZSpellEdit(E);
    FItems.append(item);
    item->FDestroyedConnection = connect(E, &QObject::destroyed, this, &TEditList::Notification);
    return item;
}

void TEditList::Remove(QWidget *E)
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FEditRaw == E) {
            Release(i, false);
            return;
        }
}

bool TEditList::TryGet(const QObject *E, TXQZSpellEdit *&AItem) const
{
    for (TXQZSpellEdit *item : FItems)
        if (item->FEditRaw == E) {
            AItem = item;
            return true;
        }
    AItem = nullptr;
    return false;
}

void TEditList::Notification(QObject *E)
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FEditRaw == E) {
            Release(i, true);
            return;
        }
}

void TEditList::Release(int AIndex, bool AWidgetDying)
{
    TXQZSpellEdit *item = FItems.takeAt(AIndex);
    disconnect(item->FDestroyedConnection);
    item->Detach(AWidgetDying);
    delete item;
}

// ===========================================================================
// TXQZSpellEdit

TXQZSpellEdit::TXQZSpellEdit(QWidget *E)
    : QObject(nullptr), FEdit(E), FEditRaw(E)
{
    XQZ_ASSERT(E && IsStandardEdit(E), UNIT);
    if (auto *lineEdit = qobject_cast<QLineEdit *>(E)) {
        FKind = ekLineEdit;
        connect(lineEdit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
        connect(lineEdit, &QLineEdit::cursorPositionChanged, this, [this] { CheckCaretAsync(false); });
        connect(lineEdit, &QLineEdit::selectionChanged, this, [this] { CheckCaretAsync(false); });
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(E)) {
        FKind = ekPlainTextEdit;
        FViewport = plain->viewport();
        connect(plain, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
        connect(plain, &QPlainTextEdit::cursorPositionChanged, this, [this] { CheckCaretAsync(false); });
        connect(plain, &QPlainTextEdit::selectionChanged, this, [this] { CheckCaretAsync(false); });
    } else {
        auto *rich = qobject_cast<QTextEdit *>(E);
        FKind = ekTextEdit;
        FViewport = rich->viewport();
        connect(rich, &QTextEdit::textChanged, this, [this] { TextChanged(); });
        connect(rich, &QTextEdit::cursorPositionChanged, this, [this] { CheckCaretAsync(false); });
        connect(rich, &QTextEdit::selectionChanged, this, [this] { CheckCaretAsync(false); });
    }
    FLink = new TXQZSpellLink(nullptr, new TEditHost(this));
    E->installEventFilter(this);
    if (FViewport)
        FViewport->installEventFilter(this);
    FLastCaret = SelStart();
}

TXQZSpellEdit::~TXQZSpellEdit()
{
    Detach(false);
    // The link detaches its checker without calling the host back.
    delete FLink;
    FLink = nullptr;
}

void TXQZSpellEdit::Detach(bool AWidgetDying)
{
    if (FDetached)
        return;
    FDetached = true;
    // While the widget is being destroyed only its QObject part is still
    // sound: nothing but the filter and the queue are touched then.
    if (FViewport)
        FViewport->removeEventFilter(this);
    disconnect(FDocumentConnection);
    if (FEdit) {
        FEdit->removeEventFilter(this);
        disconnect(FEdit.data(), nullptr, this, nullptr);
        if (QCoreApplication::instance()) {
            QCoreApplication::removePostedEvents(FEdit.data(), CM_REDRAWASYNC);
            QCoreApplication::removePostedEvents(FEdit.data(), CM_CARETASYNC);
        }
        // The marks go with the adapter.
        if (!AWidgetDying && IsStandardEdit(FEdit.data())) {
            if (FViewport)
                FViewport->update();
            else
                FEdit->update();
        }
    }
    if (FMenu)
        FMenu->close();
}

bool TXQZSpellEdit::IsStandardEdit(const QObject *C)
{
    return qobject_cast<const QLineEdit *>(C) || qobject_cast<const QPlainTextEdit *>(C)
           || qobject_cast<const QTextEdit *>(C);
}

TEditList *TXQZSpellEdit::List()
{
    if (!GEditList) {
        GEditList = new TEditList();
        // The list goes with the application object, before the program ends.
        qAddPostRoutine(FreeEditList);
    }
    return GEditList;
}

TXQZSpellEdit *TXQZSpellEdit::Add(QWidget *E)
{
    return List()->Add(E);
}

void TXQZSpellEdit::Remove(QWidget *E)
{
    if (GEditList)
        GEditList->Remove(E);
}

TXQZSpellEdit *TXQZSpellEdit::Find(const QObject *E)
{
    TXQZSpellEdit *item = nullptr;
    if (GEditList)
        GEditList->TryGet(E, item);
    return item;
}

bool TXQZSpellEdit::Usable() const
{
    if (FDetached || !FEdit)
        return false;
    // During the widget's destruction its class parts are gone one by one;
    // the cast fails as soon as the edit part is.
    switch (FKind) {
    case ekLineEdit:
        return qobject_cast<QLineEdit *>(FEdit.data()) != nullptr;
    case ekPlainTextEdit:
        return qobject_cast<QPlainTextEdit *>(FEdit.data()) != nullptr;
    case ekTextEdit:
        return qobject_cast<QTextEdit *>(FEdit.data()) != nullptr;
    }
    return false;
}

QLineEdit *TXQZSpellEdit::LineEdit() const
{
    return FKind == ekLineEdit ? static_cast<QLineEdit *>(FEdit.data()) : nullptr;
}

QPlainTextEdit *TXQZSpellEdit::PlainTextEdit() const
{
    return FKind == ekPlainTextEdit ? static_cast<QPlainTextEdit *>(FEdit.data()) : nullptr;
}

QTextEdit *TXQZSpellEdit::TextEdit() const
{
    return FKind == ekTextEdit ? static_cast<QTextEdit *>(FEdit.data()) : nullptr;
}

QTextDocument *TXQZSpellEdit::Document() const
{
    if (QPlainTextEdit *plain = PlainTextEdit())
        return plain->document();
    if (QTextEdit *rich = TextEdit())
        return rich->document();
    return nullptr;
}

QWidget *TXQZSpellEdit::PaintTarget() const
{
    if (FKind == ekLineEdit)
        return FEdit.data();
    return FViewport.data();
}

int TXQZSpellEdit::TextLength() const
{
    if (QLineEdit *lineEdit = LineEdit())
        return int(lineEdit->displayText().size());
    if (QTextDocument *doc = Document())
        return doc->characterCount() - 1; // without the final paragraph separator
    return 0;
}

int TXQZSpellEdit::SelStart() const
{
    if (!Usable())
        return -1;
    if (QLineEdit *lineEdit = LineEdit())
        return lineEdit->hasSelectedText() ? lineEdit->selectionStart() : lineEdit->cursorPosition();
    if (QPlainTextEdit *plain = PlainTextEdit())
        return plain->textCursor().selectionStart();
    return TextEdit()->textCursor().selectionStart();
}

// --- Lines -----------------------------------------------------------------------

bool TXQZSpellEdit::TWrapKey::operator==(const TWrapKey &A) const
{
    return Layout == A.Layout && Width == A.Width && Page == A.Page && WrapMode == A.WrapMode
           && TabStop == A.TabStop && Tabs == A.Tabs && Flags == A.Flags && Alignment == A.Alignment
           && Direction == A.Direction && Margin == A.Margin && Indent == A.Indent && Font == A.Font;
}

TXQZSpellEdit::TWrapKey TXQZSpellEdit::WrapKey() const
{
    TWrapKey key;
    QTextDocument *doc = Document();
    if (!doc)
        return key;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    key.Layout = layout;
    // A plain-text layout wraps at the viewport's width, unless it does not
    // wrap at all.
    if (QPlainTextEdit *plain = PlainTextEdit())
        key.Width = plain->lineWrapMode() == QPlainTextEdit::NoWrap || !plain->viewport()
                        ? 0
                        : plain->viewport()->width();
    else
        key.Width = doc->textWidth();
    key.Page = doc->pageSize();
    const QTextOption option = doc->defaultTextOption();
    key.WrapMode = int(option.wrapMode());
    key.TabStop = option.tabStopDistance();
    key.Tabs = option.tabs();
    key.Flags = int(option.flags());
    key.Alignment = int(option.alignment());
    key.Direction = int(option.textDirection());
    key.Font = doc->defaultFont();
    key.Margin = doc->documentMargin();
    key.Indent = doc->indentWidth();
    return key;
}

bool TXQZSpellEdit::SyncLines()
{
    QTextDocument *doc = Document();
    TWrapKey key = WrapKey();
    if (FLinesValid && doc == FDocument.data() && key == FWrapKey)
        return false;
    FWrapKey = std::move(key);
    if (doc != FDocument.data()) {
        // Edits of the document shown are followed from now on.
        disconnect(FDocumentConnection);
        FDocumentConnection = QMetaObject::Connection();
        if (doc)
            FDocumentConnection = connect(doc, &QTextDocument::contentsChange, this,
                                          [this](int APos, int, int) { DocumentEdited(APos); });
        FDocument = doc;
    }
    FLines.clear();
    FBlockFirst.assign(1, 0);
    FEditedBlock = -1;
    FLinesValid = true;
    return true;
}

void TXQZSpellEdit::TruncateLines(int ABlock)
{
    ABlock = std::max(ABlock, 0);
    if (ABlock + 1 >= int(FBlockFirst.size()))
        return;
    FLines.resize(std::size_t(FBlockFirst[std::size_t(ABlock)]));
    FBlockFirst.resize(std::size_t(ABlock) + 1);
}

void TXQZSpellEdit::DocumentEdited(int APos)
{
    if (!Usable())
        return;
    QTextDocument *doc = Document();
    if (!doc || doc != FDocument.data())
        return;
    const QTextBlock block = doc->findBlock(std::clamp(APos, 0, std::max(doc->characterCount() - 1, 0)));
    int number = block.isValid() ? block.blockNumber() : 0;
    // The cells of a table (or the blocks of any other frame) share their
    // widths: an edit in one may re-wrap all of them, so the lines are read
    // again from the start of the outermost frame that holds the edit.
    QTextCursor cursor(doc);
    cursor.setPosition(block.isValid() ? block.position() : 0);
    QTextFrame *root = doc->rootFrame();
    QTextFrame *frame = cursor.currentFrame();
    if (frame && frame != root) {
        while (frame->parentFrame() && frame->parentFrame() != root)
            frame = frame->parentFrame();
        number = std::min(number, doc->findBlock(frame->firstPosition()).blockNumber());
    }
    // The block before the change too: an edit at a paragraph's start is
    // next to the separator that ends the paragraph before.
    number = std::max(number - 1, 0);
    // The lines of the changed blocks and of all after them (whose numbers
    // and positions moved) are read again when asked for; the layout may
    // not have taken up the change yet.
    TruncateLines(number);
    FEditedBlock = FEditedBlock < 0 ? number : std::min(FEditedBlock, number);
}

void TXQZSpellEdit::ReadLines(int AToBlock, int AToLine)
{
    QTextDocument *doc = Document();
    if (!doc)
        return;
    int number = int(FBlockFirst.size()) - 1;
    if (number > AToBlock && int(FLines.size()) > AToLine)
        return;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    // A plain-text layout lays out blocks on demand (and forgets every
    // block's lines when it re-wraps), so a block without lines is laid out
    // here; a rich-text layout lays out lazily from the top, and its
    // bounding rectangle of a block finishes that work up to the block
    // (lines left over from an earlier width are not taken for current).
    const bool plain = FKind == ekPlainTextEdit;
    for (QTextBlock block = doc->findBlockByNumber(number);
         block.isValid() && (number <= AToBlock || int(FLines.size()) <= AToLine);
         block = block.next(), ++number) {
        if (block.isVisible()) {
            if (!plain || !block.layout() || block.layout()->lineCount() == 0)
                layout->blockBoundingRect(block);
            const QTextLayout *blockLayout = block.layout();
            const int count = blockLayout ? blockLayout->lineCount() : 0;
            const int position = block.position();
            for (int k = 0; k < count; ++k) {
                const QTextLine line = blockLayout->lineAt(k);
                FLines.push_back(TLine{number, k, position + line.textStart(), line.textLength()});
            }
        }
        FBlockFirst.push_back(int(FLines.size()));
    }
}

bool TXQZSpellEdit::HasLine(int ALine)
{
    if (ALine < 0)
        return false;
    SyncLines();
    ReadLines(-1, ALine);
    return ALine < int(FLines.size());
}

int TXQZSpellEdit::BlockFirstLine(int ABlock)
{
    SyncLines();
    ReadLines(ABlock, -1);
    if (ABlock < 0 || ABlock + 1 >= int(FBlockFirst.size()))
        return -1;
    return FBlockFirst[std::size_t(ABlock)];
}

int TXQZSpellEdit::FirstVisibleLine()
{
    QTextCursor top;
    if (QPlainTextEdit *plain = PlainTextEdit())
        top = plain->cursorForPosition(QPoint(0, 0));
    else if (QTextEdit *rich = TextEdit())
        top = rich->cursorForPosition(QPoint(0, 0));
    else
        return 0;
    return std::max(BlockFirstLine(top.block().blockNumber()), 0);
}

bool TXQZSpellEdit::VisibleLinesCurrent()
{
    QTextDocument *doc = Document();
    if (!doc)
        return false;
    QTextCursor top = PlainTextEdit() ? PlainTextEdit()->cursorForPosition(QPoint(0, 0))
                                      : TextEdit()->cursorForPosition(QPoint(0, 0));
    const int height = PaintTarget() ? PaintTarget()->height() : 0;
    for (QTextBlock block = top.block(); block.isValid(); block = block.next()) {
        const int number = block.blockNumber();
        const int first = BlockFirstLine(number);
        if (first < 0)
            return false;
        const int count = FBlockFirst[std::size_t(number) + 1] - first;
        const QTextLayout *blockLayout = block.layout();
        const int lineCount = block.isVisible() && blockLayout ? blockLayout->lineCount() : 0;
        if (lineCount != count)
            return false;
        for (int k = 0; k < count; ++k) {
            const QTextLine line = blockLayout->lineAt(k);
            const TLine &known = FLines[std::size_t(first + k)];
            if (known.Start != block.position() + line.textStart() || known.Length != line.textLength())
                return false;
        }
        QPoint origin;
        if (count > 0 && LineOrigin(first, origin) && origin.y() >= height)
            break;
    }
    return true;
}

int TXQZSpellEdit::LineCount()
{
    if (!Usable())
        return 0;
    if (FKind == ekLineEdit)
        return 1;
    SyncLines();
    ReadLines(std::numeric_limits<int>::max() - 1, -1);
    return int(FLines.size());
}

int TXQZSpellEdit::LineIndex(int ALine)
{
    if (!Usable() || ALine < 0)
        return -1;
    if (FKind == ekLineEdit)
        return ALine == 0 ? 0 : -1;
    return HasLine(ALine) ? FLines[std::size_t(ALine)].Start : -1;
}

int TXQZSpellEdit::LineFromChar(int APos)
{
    if (!Usable() || APos < 0 || APos > TextLength())
        return -1;
    if (FKind == ekLineEdit)
        return 0;
    const QTextBlock block = Document()->findBlock(APos);
    if (!block.isValid())
        return -1;
    const int number = block.blockNumber();
    const int first = BlockFirstLine(number);
    if (first < 0)
        return -1;
    // The last line of the position's block that starts at or before the
    // position (a hidden block has no lines).
    const auto begin = FLines.begin() + first;
    const auto end = FLines.begin() + FBlockFirst[std::size_t(number) + 1];
    auto it = std::upper_bound(begin, end, APos, [](int P, const TLine &L) { return P < L.Start; });
    if (it == begin)
        return -1;
    --it;
    return int(it - FLines.begin());
}

const QTextLayout &TXQZSpellEdit::LineEditLayout()
{
    QLineEdit *lineEdit = LineEdit();
    const QString text = lineEdit->displayText();
    const QString font = lineEdit->font().toString();
    if (!FLayoutValid || text != FLayoutText || font != FLayoutFont) {
        // Laid out as the line edit lays out its own text.
        FLayout.clearLayout();
        FLayout.setText(text);
        FLayout.setFont(lineEdit->font());
        QTextOption option;
        option.setTextDirection(lineEdit->layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        FLayout.setTextOption(option);
        FLayout.beginLayout();
        FLayout.createLine();
        FLayout.endLayout();
        FLayoutText = text;
        FLayoutFont = font;
        FLayoutValid = true;
    }
    return FLayout;
}

bool TXQZSpellEdit::PosFromChar(int APos, QPoint &AResult)
{
    // Like an edit control's character positions: only a character has one,
    // the end of the text has none.
    if (!Usable() || APos < 0 || APos >= TextLength())
        return false;
    if (QLineEdit *lineEdit = LineEdit()) {
        const QTextLine line = LineEditLayout().lineAt(0);
        if (!line.isValid())
            return false;
        // The caret rectangle tells where the widget shows its text now
        // (alignment, margins, horizontal scrolling).
        const QRect caret = lineEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = qRound(line.cursorToX(lineEdit->cursorPosition()));
        const int originX = caret.x() + LINE_EDIT_CURSOR_MARGIN - caretX;
        AResult = QPoint(originX + qRound(line.cursorToX(APos)), caret.y());
        return true;
    }
    QTextCursor cursor(Document());
    cursor.setPosition(APos);
    const QRect r = PlainTextEdit() ? PlainTextEdit()->cursorRect(cursor) : TextEdit()->cursorRect(cursor);
    AResult = r.topLeft();
    return true;
}

bool TXQZSpellEdit::LineOrigin(int ALine, QPoint &AResult)
{
    if (!Usable() || ALine < 0)
        return false;
    if (QLineEdit *lineEdit = LineEdit()) {
        if (ALine != 0)
            return false;
        const QTextLine line = LineEditLayout().lineAt(0);
        if (!line.isValid())
            return false;
        const QRect caret = lineEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = qRound(line.cursorToX(lineEdit->cursorPosition()));
        AResult = QPoint(caret.x() + LINE_EDIT_CURSOR_MARGIN - caretX + qRound(line.cursorToX(0)), caret.y());
        return true;
    }
    if (!HasLine(ALine))
        return false;
    QTextCursor cursor(Document());
    cursor.setPosition(std::min(FLines[std::size_t(ALine)].Start, TextLength()));
    const QRect r = PlainTextEdit() ? PlainTextEdit()->cursorRect(cursor) : TextEdit()->cursorRect(cursor);
    AResult = r.topLeft();
    return true;
}

QString TXQZSpellEdit::LineText(int ALine)
{
    if (!Usable())
        return QString();
    if (QLineEdit *lineEdit = LineEdit()) {
        // A password is never looked up nor marked.
        if (ALine != 0 || lineEdit->echoMode() != QLineEdit::Normal)
            return QString();
        return lineEdit->displayText();
    }
    if (!HasLine(ALine))
        return QString();
    const TLine &line = FLines[std::size_t(ALine)];
    const QTextBlock block = Document()->findBlockByNumber(line.Block);
    if (!block.isValid())
        return QString();
    QString text = block.text().mid(line.Start - block.position(), line.Length);
    for (QChar &c : text)
        c = DisplaySeparator(c);
    return text;
}

// --- Reactions -----------------------------------------------------------------

void TXQZSpellEdit::TextChanged()
{
    if (!Usable())
        return;
    FLayoutValid = false;
    if (FEditedBlock >= 0) {
        // The layout has taken up the edits by now: lines read since the
        // first of them are read again.
        TruncateLines(FEditedBlock);
        FEditedBlock = -1;
    } else {
        // A change that was not seen as an edit of the document shown.
        FLinesValid = false;
    }
    try {
        FLink->Invalidate(liErrors);
        CheckCaret(true);
    } catch (const std::exception &e) {
        WarnException("text change", &e);
    }
}

void TXQZSpellEdit::LayoutChanged(TXQZSpellInvalidate AKind)
{
    FLinesValid = false;
    FLayoutValid = false;
    FLink->Invalidate(AKind);
    // The caret's line may be another one once the widget has laid out anew.
    FForceCaret = true;
    CheckCaretAsync(false);
}

void TXQZSpellEdit::CheckCaret(bool AHide)
{
    if (!Usable())
        return;
    const int caret = SelStart();
    if (caret == FLastCaret && !AHide && !FForceCaret)
        return;
    const bool hide = AHide || (FForceCaret && FLink->CaretHidden());
    FForceCaret = false;
    FLastCaret = caret;
    bool redraw = false;
    FLink->InvalidateCaret(hide, redraw);
    if (redraw)
        RedrawAsync();
}

void TXQZSpellEdit::CheckCaretAsync(bool AAllowHide)
{
    Q_UNUSED(AAllowHide); // the posted check never hides: only a text change does
    if (!Usable())
        return;
    QCoreApplication::removePostedEvents(FEdit.data(), CM_CARETASYNC);
    QCoreApplication::postEvent(FEdit.data(), new TXQZSpellEditEvent(CM_CARETASYNC));
}

void TXQZSpellEdit::RedrawAsync()
{
    if (!Usable())
        return;
    QCoreApplication::removePostedEvents(FEdit.data(), CM_REDRAWASYNC);
    QCoreApplication::postEvent(FEdit.data(), new TXQZSpellEditEvent(CM_REDRAWASYNC));
}

void TXQZSpellEdit::ReplaceText(int AStart, int ACount, const QString &S)
{
    if (!Usable())
        return;
    const int length = TextLength();
    if (AStart < 0 || AStart > length)
        return;
    ACount = std::clamp(ACount, 0, length - AStart);
    if (QLineEdit *lineEdit = LineEdit()) {
        lineEdit->setSelection(AStart, ACount);
        lineEdit->insert(S);
        return;
    }
    QTextCursor cursor = PlainTextEdit() ? PlainTextEdit()->textCursor() : TextEdit()->textCursor();
    cursor.setPosition(AStart);
    cursor.setPosition(AStart + ACount, QTextCursor::KeepAnchor);
    cursor.insertText(S);
    if (QPlainTextEdit *plain = PlainTextEdit())
        plain->setTextCursor(cursor);
    else
        TextEdit()->setTextCursor(cursor);
}

void TXQZSpellEdit::SelectText(int AStart, int ACount)
{
    if (!Usable())
        return;
    const int length = TextLength();
    AStart = std::clamp(AStart, 0, length);
    ACount = std::clamp(ACount, 0, length - AStart);
    if (QLineEdit *lineEdit = LineEdit()) {
        lineEdit->setSelection(AStart, ACount);
    } else {
        QTextCursor cursor = PlainTextEdit() ? PlainTextEdit()->textCursor() : TextEdit()->textCursor();
        cursor.setPosition(AStart);
        cursor.setPosition(AStart + ACount, QTextCursor::KeepAnchor);
        if (QPlainTextEdit *plain = PlainTextEdit())
            plain->setTextCursor(cursor);
        else
            TextEdit()->setTextCursor(cursor);
    }
    // Whoever selected the error goes on from it at once.
    CheckCaret(false);
}

// --- Events ---------------------------------------------------------------------

bool TXQZSpellEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (!Usable())
        return false;
    const bool onEdit = AWatched == FEdit.data();
    const bool onViewport = FViewport && AWatched == FViewport.data();
    if (!onEdit && !onViewport)
        return false;
    try {
        switch (int(AEvent->type())) {
        case CM_XQZGETSPELLLINK:
            if (onEdit)
                if (auto *query = dynamic_cast<TXQZGetSpellLinkEvent *>(AEvent)) {
                    query->SetLink(FLink);
                    return true;
                }
            break;
        case CM_REDRAWASYNC:
            if (onEdit) {
                if (QWidget *target = PaintTarget())
                    target->update();
                return true;
            }
            break;
        case CM_CARETASYNC:
            if (onEdit) {
                CheckCaret(false);
                return true;
            }
            break;
        case QEvent::Resize:
            // The lines of a scroll area follow its viewport's width.
            if (onViewport || FKind == ekLineEdit)
                LayoutChanged(liErrors);
            break;
        case QEvent::FontChange:
            // A document re-wraps in another font, so its lines change; a
            // line edit keeps its one line and only the areas move.
            if (onEdit)
                LayoutChanged(FKind == ekLineEdit ? liAreas : liErrors);
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            CheckCaretAsync(true);
            break;
        case QEvent::Paint:
            if (FPainting == 0 && AWatched == PaintTarget()) {
                PaintHandler(static_cast<QWidget *>(AWatched), static_cast<QPaintEvent *>(AEvent));
                return true;
            }
            break;
        case QEvent::ContextMenu:
            return ContextMenu(static_cast<QWidget *>(AWatched), static_cast<QContextMenuEvent *>(AEvent));
        case QEvent::ChildAdded:
            // A scroll area that was given a new viewport.
            if (onEdit && FKind != ekLineEdit) {
                QWidget *viewport = static_cast<QAbstractScrollArea *>(FEdit.data())->viewport();
                if (viewport != FViewport.data()) {
                    if (FViewport)
                        FViewport->removeEventFilter(this);
                    FViewport = viewport;
                    if (viewport)
                        viewport->installEventFilter(this);
                    LayoutChanged(liErrors);
                }
            }
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        WarnException("event handling", &e);
    }
    return false;
}

void TXQZSpellEdit::PaintHandler(QWidget *ATarget, QPaintEvent *AEvent)
{
    // The widget paints itself first, as it would without the adapter (the
    // event is handed on directly: the filters before this one do not see
    // it a second time).
    QPointer<TXQZSpellEdit> self(this);
    ++FPainting;
    if (FKind == ekLineEdit)
        static_cast<QObject *>(ATarget)->event(AEvent);
    else
        TScrollAreaAccess::ViewportEvent(static_cast<QAbstractScrollArea *>(FEdit.data()), AEvent);
    if (!self)
        return;
    --FPainting;
    if (!Usable())
        return;
    try {
        PaintErrors(ATarget, AEvent->rect());
    } catch (const std::exception &e) {
        WarnException("painting", &e);
    }
}

void TXQZSpellEdit::PaintErrors(QWidget *ATarget, const QRect &AUpdate)
{
    if (!FLink->LiveSpell())
        return;
    if (QLineEdit *lineEdit = LineEdit()) {
        if (lineEdit->echoMode() != QLineEdit::Normal || lineEdit->displayText().isEmpty())
            return;
        QPoint origin;
        if (!LineOrigin(0, origin))
            return;
        // Within the text area: not on the frame.
        QRect area = lineEdit->rect();
        if (lineEdit->hasFrame()) {
            const int frame = lineEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, lineEdit);
            area.adjust(frame, frame, -frame, -frame);
        }
        const QMargins margins = lineEdit->textMargins();
        area.adjust(margins.left(), 0, -margins.right(), 0);
        QPainter painter(ATarget);
        painter.setClipRect(area);
        const int height = lineEdit->fontMetrics().height();
        FLink->DrawErrors(&painter, 0, 0, origin.x(), origin.y() + height - 1, nullptr);
        return;
    }

    // Lines that changed without notice (wrapping or tab settings, another
    // document given to the widget) are taken up before anything is drawn
    // from them.
    bool changed = SyncLines();
    if (!VisibleLinesCurrent()) {
        FLinesValid = false;
        SyncLines();
        changed = true;
    }
    if (changed) {
        FLink->Invalidate(liErrors);
        bool redraw = false;
        FLink->InvalidateCaret(FLink->CaretHidden(), redraw);
    }
    QTextDocument *doc = Document();
    const int bottom = ATarget->height();
    QPainter painter(ATarget);
    for (int i = FirstVisibleLine(); HasLine(i); ++i) {
        QPoint origin;
        if (!LineOrigin(i, origin) || origin.y() >= bottom)
            break;
        const TLine &line = FLines[std::size_t(i)];
        const QTextBlock block = doc->findBlockByNumber(line.Block);
        const QTextLine textLine = block.isValid() && block.layout() ? block.layout()->lineAt(line.Index) : QTextLine();
        const int height = textLine.isValid() ? qRound(textLine.ascent() + textLine.descent())
                                              : ATarget->fontMetrics().height();
        // Lines outside the part being repainted keep what they show.
        if (origin.y() + height + WAVE_ROWS <= AUpdate.top() || origin.y() > AUpdate.bottom())
            continue;
        FLink->DrawErrors(&painter, i, 0, origin.x(), origin.y() + height - 1, nullptr);
    }
}

bool TXQZSpellEdit::ContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent)
{
    QWidget *edit = FEdit.data();
    // A widget that shows no menu of its own, or another one, keeps its way.
    if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    QMenu *menu = nullptr;
    if (QLineEdit *lineEdit = LineEdit()) {
        if (AEvent->reason() == QContextMenuEvent::Mouse) {
            // As text editors do: the caret goes where the click was, unless
            // the click is inside the selection.
            const int pos = lineEdit->cursorPositionAt(AEvent->pos());
            const bool inSelection = lineEdit->hasSelectedText() && pos >= lineEdit->selectionStart()
                                     && pos <= lineEdit->selectionEnd();
            if (!inSelection)
                lineEdit->setCursorPosition(pos);
        }
        CheckCaret(false);
        menu = lineEdit->createStandardContextMenu();
    } else {
        QPoint at = AEvent->pos();
        if (AWatched == edit && FViewport)
            at = FViewport->mapFrom(edit, at);
        QTextCursor cursor = PlainTextEdit() ? PlainTextEdit()->textCursor() : TextEdit()->textCursor();
        if (AEvent->reason() == QContextMenuEvent::Mouse) {
            const int pos = PlainTextEdit() ? PlainTextEdit()->cursorForPosition(at).position()
                                            : TextEdit()->cursorForPosition(at).position();
            const bool inSelection = cursor.hasSelection() && pos >= cursor.selectionStart()
                                     && pos <= cursor.selectionEnd();
            if (!inSelection) {
                cursor.setPosition(pos);
                if (QPlainTextEdit *plain = PlainTextEdit())
                    plain->setTextCursor(cursor);
                else
                    TextEdit()->setTextCursor(cursor);
            }
        }
        CheckCaret(false);
        if (QPlainTextEdit *plain = PlainTextEdit()) {
            menu = plain->createStandardContextMenu();
        } else {
            QTextEdit *rich = TextEdit();
            // Document coordinates of the click (they decide the link entries).
            const int dx = rich->isRightToLeft()
                               ? rich->horizontalScrollBar()->maximum() - rich->horizontalScrollBar()->value()
                               : rich->horizontalScrollBar()->value();
            menu = rich->createStandardContextMenu(at + QPoint(dx, rich->verticalScrollBar()->value()));
        }
    }
    if (!menu)
        return false;
    const bool readOnly = LineEdit() ? LineEdit()->isReadOnly()
                          : PlainTextEdit() ? PlainTextEdit()->isReadOnly()
                                            : TextEdit()->isReadOnly();
    // A read-only text cannot take a correction.
    if (!readOnly)
        FLink->FillPopupMenu(menu, 0, nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FMenu = menu;
    menu->popup(AEvent->globalPos());
    AEvent->accept();
    return true;
}

// ===========================================================================
// TEditHost

TXQZSpellEdit::TEditHost::TEditHost(TXQZSpellEdit *AOwner)
    : FOwner(AOwner)
{
}

TXQZSpellEdit::TEditHost::~TEditHost() = default;

void TXQZSpellEdit::TEditHost::Changed(TXQZSpellChange AChange)
{
    switch (AChange) {
    case lcSettings:
        FLink->Invalidate(liErrors);
        FOwner->RedrawAsync();
        break;
    case lcCaretTimer:
        FOwner->RedrawAsync();
        break;
    }
}

bool TXQZSpellEdit::TEditHost::GetFragment(const int *APrev, int &AFragmentId)
{
    const int next = APrev ? *APrev + 1 : 0;
    if (next < 0 || !FOwner->Usable() || (FOwner->Kind() == ekLineEdit ? next > 0 : !FOwner->HasLine(next)))
        return false;
    AFragmentId = next;
    return true;
}

void TXQZSpellEdit::TEditHost::GetCaret(int &AFragmentId, int &ACaret)
{
    ACaret = FOwner->SelStart();
    AFragmentId = ACaret < 0 ? -1 : FOwner->LineFromChar(ACaret);
}

void TXQZSpellEdit::TEditHost::GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset)
{
    FOwner->FLine = FOwner->LineText(AFragmentId);
    AText = FOwner->FLine.constData();
    ALength = int(FOwner->FLine.size());
    APosOffset = std::max(FOwner->LineIndex(AFragmentId), 0);
}

void TXQZSpellEdit::TEditHost::ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S)
{
    Q_UNUSED(AFragmentId);
    FOwner->ReplaceText(AStart, ACount, S);
}

void TXQZSpellEdit::TEditHost::GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors)
{
    Q_UNUSED(ATag);
    QPoint origin;
    if (FOwner->LineIndex(AFragmentId) < 0 || !FOwner->LineOrigin(AFragmentId, origin))
        return;
    int start = 0;
    int count = 0;
    while (AErrors->Next(start, count)) {
        QPoint p1;
        QPoint p2;
        if (!FOwner->PosFromChar(start, p1))
            continue;
        // Where the word's end has no place on the word's line (the end of
        // the text, or the start of the next displayed line), the area ends
        // at the left edge of the word's last character.
        if (!FOwner->PosFromChar(start + count, p2) || p2.y() != p1.y())
            if (!FOwner->PosFromChar(start + count - 1, p2))
                continue;
        AErrors->AddArea(p1.x() - origin.x(), p2.x() - origin.x());
    }
}

void TXQZSpellEdit::TEditHost::SelectError(int AFragmentId, int AStart, int ACount)
{
    Q_UNUSED(AFragmentId);
    FOwner->SelectText(AStart, ACount);
}

// ===========================================================================
// Registration with the checker: EnableControl and DisableControl reach the
// adapter through the engine's hooks.

namespace {

TXQZSpellLink *AttachStandardEdit(QObject *C)
{
    if (!TXQZSpellEdit::IsStandardEdit(C))
        return nullptr;
    TXQZSpellEdit *adapter = TXQZSpellEdit::Add(static_cast<QWidget *>(C));
    return adapter ? adapter->Link() : nullptr;
}

void DetachStandardEdit(QObject *C)
{
    if (TXQZSpellEdit::IsStandardEdit(C))
        TXQZSpellEdit::Remove(static_cast<QWidget *>(C));
}

const bool ADAPTER_REGISTERED = [] {
    XQZSpellHooks().AttachControl = &AttachStandardEdit;
    XQZSpellHooks().DetachControl = &DetachStandardEdit;
    return true;
}();

} // namespace
