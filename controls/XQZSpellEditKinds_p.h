#pragma once
// What the standard-edit adapter needs to know of each kind of Qt edit
// widget, one small strategy per kind: QLineEdit (one line, its own text
// layout) and the document editors QPlainTextEdit and QTextEdit (displayed
// lines read through a TXQZTextLineIndex). The adapter itself never asks
// which kind it serves.

#include "framework/XQZExport.h"
#include "controls/XQZSpellEdit.h"
#include "controls/XQZTextLineIndex.h"
#include "framework/XQZRowLayout.h"

#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextLayout>

#include <QTextLine>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QContextMenuEvent;
class QLineEdit;
class QMenu;
class QPaintEvent;
class QPlainTextEdit;
class QTextBlock;
class QTextDocument;
class QTextEdit;

class XQZ_EXPORT TEditWidgetKind
{
public:
    // The strategy for E, or nullptr when E is no standard edit widget.
    static std::unique_ptr<TEditWidgetKind> For(QWidget *E);
    // QLineEdit, QPlainTextEdit, QTextEdit and their descendants.
    static bool Handles(const QObject *C);

    virtual ~TEditWidgetKind();
    TEditWidgetKind(const TEditWidgetKind &) = delete;
    TEditWidgetKind &operator=(const TEditWidgetKind &) = delete;

    virtual TXQZSpellEdit::TEditKind Kind() const = 0;
    // False once the widget's edit part is gone (during its destruction the
    // class parts go one by one).
    virtual bool Alive() const = 0;
    // Connects the widget's text and caret signals to two handlers, for as
    // long as AContext lives.
    virtual void Connect(QObject *AContext, const std::function<void()> &ATextChanged,
                         const std::function<void()> &ACaretMoved) = 0;
    // The scroll area's viewport (nullptr for a line edit).
    virtual QWidget *Viewport() const { return nullptr; }
    // The widget that shows the text and receives the paint events.
    virtual QWidget *PaintTarget() const = 0;

    virtual int TextLength() const = 0;
    // Start of the selection (the caret when nothing is selected).
    virtual int SelStart() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual void Select(int AStart, int ACount) = 0;
    // Replaces a range as a user edit (one undo step of the widget).
    virtual void Replace(int AStart, int ACount, const QString &S) = 0;

    // Displayed lines, as the adapter's public interface describes them.
    virtual bool HasLine(int ALine) = 0;
    virtual int LineCount() = 0;
    virtual int LineIndex(int ALine) = 0;
    virtual int LineFromChar(int APos) = 0;
    virtual bool PosFromChar(int APos, QPoint &AResult) = 0;
    virtual bool LineOrigin(int ALine, QPoint &AResult) = 0;
    // The text a line is scanned as.
    virtual QString LineText(int ALine) = 0;
    // Where that text starts and how long it is, without building it; false
    // beyond the text.
    virtual bool LineSpan(int ALine, int &AStart, int &ALength) = 0;

    // The widget's text changed: which fragments (lines) the change replaced.
    virtual TXQZTextLineIndex::TLinesReplaced TextChanged() = 0;
    // Its layout changed (width, font, wrapping).
    virtual void LayoutChanged() = 0;
    // What a font change makes stale for the link.
    virtual TXQZSpellInvalidate FontChangeKind() const = 0;

    // Lets the widget paint itself as it would without the adapter (the
    // event is handed on directly, the filters before the adapter's do not
    // see it again).
    virtual void PaintWidget(QWidget *ATarget, QPaintEvent *AEvent) = 0;
    // Draws the link's marks over the lines in AUpdate.
    virtual void PaintErrors(QWidget *ATarget, const QRect &AUpdate, TXQZSpellLink *ALink) = 0;
    // While the marks are painted: false for an error that lies outside
    // the part of its line in view (it gets no area).
    virtual bool MayShow(int AStart, int ACount) const
    {
        Q_UNUSED(AStart);
        Q_UNUSED(ACount);
        return true;
    }
    // For a mouse request, moves the caret where the click was (unless the
    // click is inside the selection), as text editors do; then the widget's
    // own standard menu.
    virtual QMenu *CreateContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent) = 0;

    // A displayed line as shaped for the screen, for a line whose logical
    // order is not its visual order.
    struct TVisualLine
    {
        QTextLine Line;  // the shaped line (valid while its layout is unchanged)
        int Offset = 0;  // absolute position of the layout's text position 0
        // Added to an x from the line's own x (as XQZVisualAreas gives them)
        // to make it relative to the line's origin (where LineOrigin puts
        // the line's first character).
        int ShiftX = 0;
    };
    // The shaped line of ALine when it is not plain left to right (a
    // right-to-left paragraph, or a character that may run right to left):
    // the areas of its errors are taken per visual run. Nothing for a plain
    // left-to-right line, whose areas come from character positions.
    virtual std::optional<TVisualLine> VisualLine(int ALine)
    {
        Q_UNUSED(ALine);
        return std::nullopt;
    }

protected:
    explicit TEditWidgetKind(QWidget *E);
    QWidget *Widget() const { return FEdit.data(); }

private:
    QPointer<QWidget> FEdit;
};

// QLineEdit: the single fragment 0, laid out as the widget lays it out.
class XQZ_EXPORT TLineEditKind final : public TEditWidgetKind
{
public:
    explicit TLineEditKind(QLineEdit *E);

    TXQZSpellEdit::TEditKind Kind() const override { return TXQZSpellEdit::ekLineEdit; }
    bool Alive() const override;
    void Connect(QObject *AContext, const std::function<void()> &ATextChanged,
                 const std::function<void()> &ACaretMoved) override;
    QWidget *PaintTarget() const override { return Widget(); }
    int TextLength() const override;
    int SelStart() const override;
    bool ReadOnly() const override;
    void Select(int AStart, int ACount) override;
    void Replace(int AStart, int ACount, const QString &S) override;
    bool HasLine(int ALine) override { return ALine == 0; }
    int LineCount() override { return 1; }
    int LineIndex(int ALine) override { return ALine == 0 ? 0 : -1; }
    int LineFromChar(int APos) override;
    bool PosFromChar(int APos, QPoint &AResult) override;
    bool LineOrigin(int ALine, QPoint &AResult) override;
    QString LineText(int ALine) override;
    bool LineSpan(int ALine, int &AStart, int &ALength) override;
    TXQZTextLineIndex::TLinesReplaced TextChanged() override
    {
        FLayoutValid = false;
        return {0, 1, 1};
    }
    void LayoutChanged() override { FLayoutValid = false; }
    TXQZSpellInvalidate FontChangeKind() const override { return liAreas; }
    void PaintWidget(QWidget *ATarget, QPaintEvent *AEvent) override;
    void PaintErrors(QWidget *ATarget, const QRect &AUpdate, TXQZSpellLink *ALink) override;
    bool MayShow(int AStart, int ACount) const override;
    QMenu *CreateContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent) override;
    std::optional<TVisualLine> VisualLine(int ALine) override;

private:
    QLineEdit *Edit() const;
    // True when the text shows in logical order (no character that may run
    // right to left): positions come from the row.
    bool PlainLeftToRight();
    // The text shaped as one line, as the widget shapes its own (font,
    // the text's direction, trailing spaces): kept until the text or font
    // changes.
    QTextLine Shaped();
    // The x of the boundary in front of APos from the text's origin, from
    // the row or the shaped line as the text needs.
    qreal X(int APos);
    // Takes up a change of the text or font: which of the two layouts
    // below serves the text, and the row laid out anew where it serves.
    void Refresh();
    // The widget's text laid out as it lays it out, in pieces: a change
    // lays out only what it touched, a position costs one piece (for a
    // plain left-to-right text only).
    TXQZRowLayout &Row();
    // Where the widget shows position 0 now (alignment, margins, horizontal
    // scrolling), told by its caret rectangle; asked once per paint.
    bool TextOrigin(QPoint &AResult);

    TXQZRowLayout FRow;
    bool FLayoutValid = false;
    qsizetype FTextLength = 0;  // of the text last taken up
    bool FPlainLeftToRight = true;
    std::unique_ptr<QTextLayout> FShaped;
    // While the marks are painted: the origin, and the code units in view.
    bool FPainting = false;
    QPoint FPaintOrigin;
    int FVisibleFirst = 0;
    int FVisibleLast = -1;
};

// The document editors: every displayed line of every block is a fragment.
class XQZ_EXPORT TDocumentEditKind : public TEditWidgetKind
{
public:
    TXQZSpellEdit::TEditKind Kind() const override = 0;
    QWidget *Viewport() const override;
    QWidget *PaintTarget() const override { return Viewport(); }
    int TextLength() const override;
    int SelStart() const override;
    void Select(int AStart, int ACount) override;
    void Replace(int AStart, int ACount, const QString &S) override;
    bool HasLine(int ALine) override { return FLines.HasLine(ALine); }
    int LineCount() override { return FLines.Count(); }
    int LineIndex(int ALine) override;
    int LineFromChar(int APos) override;
    bool PosFromChar(int APos, QPoint &AResult) override;
    bool LineOrigin(int ALine, QPoint &AResult) override;
    QString LineText(int ALine) override;
    bool LineSpan(int ALine, int &AStart, int &ALength) override;
    TXQZTextLineIndex::TLinesReplaced TextChanged() override { return FLines.TextChanged(); }
    void LayoutChanged() override { FLines.Invalidate(); }
    TXQZSpellInvalidate FontChangeKind() const override { return liErrors; }
    void PaintWidget(QWidget *ATarget, QPaintEvent *AEvent) override;
    void PaintErrors(QWidget *ATarget, const QRect &AUpdate, TXQZSpellLink *ALink) override;
    QMenu *CreateContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent) override;
    std::optional<TVisualLine> VisualLine(int ALine) override;

protected:
    explicit TDocumentEditKind(QAbstractScrollArea *E);

    // The operations the two document editors name differently.
    virtual QTextDocument *Document() const = 0;
    virtual QTextCursor TextCursor() const = 0;
    virtual void SetTextCursor(const QTextCursor &C) = 0;
    virtual QTextCursor CursorForPosition(const QPoint &APos) const = 0;
    virtual QRect CursorRect(const QTextCursor &C) const = 0;
    virtual QMenu *StandardContextMenu(const QPoint &AAt) = 0;
    // The bottom of a block in viewport coordinates (no shaping needed).
    virtual int BlockBottom(const QTextBlock &ABlock) const = 0;
    // The origin of a displayed line in viewport coordinates: where the
    // widget's caret at the line's first character stands.
    virtual QPoint LineOriginOf(const TXQZTextLineIndex::TLine &ALine);
    // One paint of the marks begins or ends: what the widget's geometry
    // answers may be kept in between (the view does not change then).
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    // The index's view of the document (wrap width, how blocks are laid out).
    virtual TXQZTextLineIndex::TSource LineSource() const = 0;

    QAbstractScrollArea *Area() const;

private:
    int FirstVisibleLine(const QTextBlock &ATop);
    // Takes up the lines of the visible blocks as their layout shows them
    // (ALink forgets the errors of the lines replaced; AChanged tells that
    // some were). False when the index has to start afresh: the lines of a
    // visible block changed without any notice in a layout that lays out
    // the whole document.
    bool RefreshVisibleLines(const QTextBlock &ATop, TXQZSpellLink *ALink, bool &AChanged);
    // True when the index holds the block's lines as its layout has them.
    bool BlockLinesCurrent(const QTextBlock &ABlock);

    TXQZTextLineIndex FLines;
    // While the marks are painted: the origins of the lines asked last.
    bool FPainting = false;
    std::vector<std::pair<int, QPoint>> FOrigins;
};

// What QPlainTextEdit and QTextEdit name alike: their document, cursor,
// signals and read-only state (defined for the two editors only).
template <typename TEdit>
class XQZ_EXPORT TDocumentEditOf : public TDocumentEditKind
{
public:
    bool Alive() const override;
    void Connect(QObject *AContext, const std::function<void()> &ATextChanged,
                 const std::function<void()> &ACaretMoved) override;
    bool ReadOnly() const override;

protected:
    explicit TDocumentEditOf(TEdit *E) : TDocumentEditKind(E) {}
    TEdit *Edit() const { return static_cast<TEdit *>(Widget()); }

    QTextDocument *Document() const override;
    QTextCursor TextCursor() const override;
    void SetTextCursor(const QTextCursor &C) override;
    QTextCursor CursorForPosition(const QPoint &APos) const override;
    QRect CursorRect(const QTextCursor &C) const override;
};

class XQZ_EXPORT TPlainTextEditKind final : public TDocumentEditOf<QPlainTextEdit>
{
public:
    explicit TPlainTextEditKind(QPlainTextEdit *E) : TDocumentEditOf(E) {}

    TXQZSpellEdit::TEditKind Kind() const override { return TXQZSpellEdit::ekPlainTextEdit; }

protected:
    QMenu *StandardContextMenu(const QPoint &AAt) override;
    int BlockBottom(const QTextBlock &ABlock) const override;
    QPoint LineOriginOf(const TXQZTextLineIndex::TLine &ALine) override;
    TXQZTextLineIndex::TSource LineSource() const override;
    void BeginPaint() override
    {
        FKeepGeometry = true;
        FGeometryBlock = -1;
    }
    void EndPaint() override
    {
        FKeepGeometry = false;
        FGeometryBlock = -1;
    }

private:
    // A block's geometry as the widget's blockBoundingGeometry answers it
    // (without the content offset). The widget walks from its top block to
    // the block asked for, each time; during a paint, which asks for the
    // visible blocks in order, the walk goes on from the block asked last.
    QRectF BlockGeometry(const QTextBlock &ABlock) const;

    bool FKeepGeometry = false;       // while painting
    mutable int FGeometryBlock = -1;  // the block asked last in this paint (-1: none)
    mutable qreal FGeometryOffset = 0;  // its offset from the widget's top block
};

class XQZ_EXPORT TTextEditKind final : public TDocumentEditOf<QTextEdit>
{
public:
    explicit TTextEditKind(QTextEdit *E) : TDocumentEditOf(E) {}

    TXQZSpellEdit::TEditKind Kind() const override { return TXQZSpellEdit::ekTextEdit; }

protected:
    QMenu *StandardContextMenu(const QPoint &AAt) override;
    int BlockBottom(const QTextBlock &ABlock) const override;
    TXQZTextLineIndex::TSource LineSource() const override;
};
