#pragma once
// What the Qt Quick spell adapter needs to know of the item it spells, one
// small strategy per kind: the document editors (TextEdit, TextArea: one
// fragment per block of their QTextDocument, one tag per laid-out line of a
// block) and the single-line inputs (TextInput, TextField: the single
// fragment 0, never spelled while they hide their text). The items are
// reached through their properties and invokable functions only.

#include "framework/XQZExport.h"
#include "spell/XQZSpellHost.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <QTextDocument>

// One display unit the overlay paints: a tag of a fragment, with the origin
// of its areas (x) and the top row of its wave (y), in item coordinates.
struct TQuickSpellUnit
{
    int Fragment;
    int Tag;
    int X;
    int Y;
};

class XQZ_EXPORT TQuickTextTarget
{
public:
    // The strategy for AItem, or nullptr when it is no text item.
    static std::unique_ptr<TQuickTextTarget> For(QQuickItem *AItem);

    virtual ~TQuickTextTarget();
    TQuickTextTarget(const TQuickTextTarget &) = delete;
    TQuickTextTarget &operator=(const TQuickTextTarget &) = delete;

    QQuickItem *Item() const { return FItem.data(); }

    // Connects the item's change signals, for as long as AContext lives:
    // the text changed (fragments [first, first + removed) became added new
    // ones; removed < 0: everything), the caret or selection moved, the
    // layout changed (width, font, wrapping: areas move, words stay).
    using TTextChanged = std::function<void(int AFirst, int ARemoved, int AAdded)>;
    virtual void Connect(QObject *AContext, const TTextChanged &ATextChanged, const std::function<void()> &ACaretMoved,
                         const std::function<void()> &ALayoutChanged) = 0;

    int SelStart() const;
    int CursorPosition() const;
    void SetCursorPosition(int APos);
    bool ReadOnly() const;
    void Select(int AStart, int ACount);
    virtual int TextLength() const = 0;

    // Fragments.
    virtual bool HasFragment(int AFragment) const = 0;
    virtual int FragmentFromPos(int APos) const = 0;
    // The text a fragment is scanned as; empty for text that is never spelled.
    virtual QString FragmentText(int AFragment, int &APosOffset) const = 0;
    virtual void FragmentSpan(int AFragment, int &APosOffset, int &ALength) const = 0;

    // Replaces a range as one edit of the item's own undo history.
    virtual void Replace(int AStart, int ACount, const QString &S) = 0;

    // The display units that show in AArea (item coordinates), top to bottom.
    virtual void VisibleUnits(const QRectF &AArea, std::vector<TQuickSpellUnit> &AUnits) = 0;
    // The areas of the errors that show in one unit, relative to its X.
    virtual void Areas(int AFragment, int ATag, TXQZAreaAdder *AErrors) = 0;

protected:
    explicit TQuickTextTarget(QQuickItem *AItem);
    // The item's positionToRectangle(APos), in item coordinates.
    QRectF PositionRect(int APos) const;

private:
    QPointer<QQuickItem> FItem;
};

// TextEdit and TextArea.
class XQZ_EXPORT TQuickDocumentTarget final : public TQuickTextTarget
{
public:
    TQuickDocumentTarget(QQuickItem *AItem, QTextDocument *ADocument);

    QTextDocument *Document() const { return FDocument.data(); }

    void Connect(QObject *AContext, const TTextChanged &ATextChanged, const std::function<void()> &ACaretMoved,
                 const std::function<void()> &ALayoutChanged) override;
    int TextLength() const override;
    bool HasFragment(int AFragment) const override;
    int FragmentFromPos(int APos) const override;
    QString FragmentText(int AFragment, int &APosOffset) const override;
    void FragmentSpan(int AFragment, int &APosOffset, int &ALength) const override;
    void Replace(int AStart, int ACount, const QString &S) override;
    void VisibleUnits(const QRectF &AArea, std::vector<TQuickSpellUnit> &AUnits) override;
    void Areas(int AFragment, int ATag, TXQZAreaAdder *AErrors) override;

private:
    // Where the item shows the document's origin (padding, alignment).
    QPointF DocumentOffset() const;
    // The first block whose bottom lies below ATop (document coordinates).
    int FirstBlockBelow(qreal ATop) const;

    QPointer<QTextDocument> FDocument;
    int FBlockCount = 0;
};

// TextInput and TextField.
class XQZ_EXPORT TQuickLineTarget final : public TQuickTextTarget
{
public:
    explicit TQuickLineTarget(QQuickItem *AItem);

    void Connect(QObject *AContext, const TTextChanged &ATextChanged, const std::function<void()> &ACaretMoved,
                 const std::function<void()> &ALayoutChanged) override;
    int TextLength() const override;
    bool HasFragment(int AFragment) const override { return AFragment == 0; }
    int FragmentFromPos(int APos) const override;
    QString FragmentText(int AFragment, int &APosOffset) const override;
    void FragmentSpan(int AFragment, int &APosOffset, int &ALength) const override;
    void Replace(int AStart, int ACount, const QString &S) override;
    void VisibleUnits(const QRectF &AArea, std::vector<TQuickSpellUnit> &AUnits) override;
    void Areas(int AFragment, int ATag, TXQZAreaAdder *AErrors) override;

private:
    // False while the input hides what is typed (a password).
    bool Spelled() const;
    QString Text() const;
};
