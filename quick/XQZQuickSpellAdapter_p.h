#pragma once
// Live spelling for one Qt Quick text item: its spell link, the text host
// the link reads the item through, the caret tracking and the layer that
// draws the marks above the item. The highlighter owns one while it has a
// target; it never outlives the item (the item's destruction frees it).

#include "framework/XQZExport.h"
#include "quick/XQZQuickTextTarget_p.h"
#include "spell/XQZSpellHost.h"
#include "spell/XQZSpellLink.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <vector>

class QPainter;
#include "quick/XQZQuickSpellOverlay_p.h"
class TXQZSpellBase;

class XQZ_EXPORT TXQZQuickSpellAdapter final : public QObject
{
    Q_OBJECT

public:
    // The text host of a Qt Quick text item.
    class THost final : public TXQZSpellHost
    {
    public:
        explicit THost(TXQZQuickSpellAdapter *AOwner) : FOwner(AOwner) {}

        void Changed(TXQZSpellChange AChange) override;
        bool GetFragment(const int *APrev, int &AFragmentId) override;
        void GetCaret(int &AFragmentId, int &ACaret) override;
        void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override;
        // Where a block lies now, without building its text.
        void GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength) override;
        void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) override;
        void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) override;
        void SelectError(int AFragmentId, int AStart, int ACount) override;

    private:
        TXQZQuickSpellAdapter *FOwner;
    };

    // AKind must be the strategy made for AItem.
    TXQZQuickSpellAdapter(QQuickItem *AItem, std::unique_ptr<TQuickTextTarget> AKind);
    // Takes the layer off the item and frees the link; the item keeps
    // nothing of the adapter.
    ~TXQZQuickSpellAdapter() override;

    QQuickItem *Item() const { return FItem.data(); }
    TQuickTextTarget *Target() const { return FTarget.get(); }
    TXQZSpellLink *Link() const { return FLink.get(); }
    TQuickSpellOverlay *Overlay() const { return FOverlay.data(); }

    void SetChecker(TXQZSpellBase *AChecker);

    // Re-evaluates the caret now: when it moved, or always with AHide.
    void CheckCaret(bool AHide);
    // Runs a caret check that waits (before a frame is drawn).
    void Flush();
    // The display units that show in AArea (item coordinates), remembered
    // as the ones shown; none while live spelling is off.
    const std::vector<TQuickSpellUnit> &ShownUnits(const QRectF &AArea);
    // Draws the marks of one unit (item coordinates).
    void PaintMarks(QPainter *APainter, const TQuickSpellUnit &AUnit);
    // The layer redraws before the next frame.
    void RequestPaint();

    // The misspelled word at APos (a caret position touching it): its start,
    // length and text; false when APos is on no misspelled word.
    bool ErrorAt(int APos, int &AStart, int &ACount, QString &AWord);
    QStringList Suggestions(int APos);
    // Replaces the misspelled word at APos by S, as one undoable edit.
    bool ReplaceWord(int APos, const QString &S);
    // The marks drawn last (the misspelled words of the units shown, less
    // the one hidden at the caret): maps with "start", "length", "word".
    QVariantList Marks();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool Usable() const;
    void TextChanged(int AFirst, int ARemoved, int AAdded);
    void CaretMoved();
    void LayoutChanged();

    QPointer<QQuickItem> FItem;
    std::unique_ptr<TQuickTextTarget> FTarget;
    std::unique_ptr<TXQZSpellLink> FLink;
    QPointer<TQuickSpellOverlay> FOverlay;
    QTimer FCaretTimer;               // the waiting caret check (0 ms, coalesced)
    QString FLine;                    // the text of the fragment last read
    int FLastCaret = -1;              // caret at the last caret re-evaluation
    bool FHidePending = false;        // the text changed since the last caret check
    bool FForceCaret = false;         // the next caret check re-evaluates whatever the caret
    std::vector<TQuickSpellUnit> FUnits; // the units painted last
};
