#pragma once
// The displayed lines of a QTextDocument as a widget shows them: every layout
// line of every block, numbered from the top of the document.
//
// Lines are read from the top as far as they are asked for and kept until an
// edit, a layout change or another document makes them stale: an edit drops
// only the lines from the edited block on, so typing near the top of a long
// document never reads the rest of it.
//
// A layout that lays out blocks only when they are shown (the plain-text
// layout) is never made to lay out a block: a block it has not laid out yet
// is read as one line holding the whole paragraph, as that layout counts it
// too, and its real lines are taken up (RefreshBlock) once it is shown.

#include "framework/XQZExport.h"

#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTextOption>

#include <functional>
#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

class XQZ_EXPORT TXQZTextLineIndex : public QObject
{
    Q_OBJECT

public:
    // Lines [First, First + Removed) were replaced by Added new ones; the
    // lines after them moved by Added - Removed. Removed is INT_MAX (and
    // Added 0) when the lines from First on are not known any more.
    struct XQZ_EXPORT TLinesReplaced
    {
        int First = 0;
        int Removed = 0;
        int Added = 0;
    };

    // One displayed line.
    struct XQZ_EXPORT TLine
    {
        int Block;   // number of the block (paragraph)
        int Index;   // line number inside the block's layout
        int Start;   // absolute position of its first character
        int Length;  // its characters, trailing spaces included
        // The block was not laid out when read: the line is the whole
        // paragraph, not a line of its layout.
        bool Whole = false;
        bool operator==(const TLine &A) const
        {
            return Block == A.Block && Index == A.Index && Start == A.Start && Length == A.Length
                   && Whole == A.Whole;
        }
    };

    // What the index reads: the document shown, the width its lines wrap at
    // (0 when they do not wrap) and whether the document's layout lays out a
    // block only when it is asked for (the plain-text layout) or lazily from
    // the top (the rich-text layout).
    struct XQZ_EXPORT TSource
    {
        QTextDocument *Document = nullptr;
        qreal WrapWidth = 0;
        bool BlocksOnDemand = false;
    };
    using TSourceFunc = std::function<TSource()>;

    explicit TXQZTextLineIndex(TSourceFunc ASource, QObject *AParent = nullptr);
    ~TXQZTextLineIndex() override;

    // Starts afresh when the lines are stale as a whole (another document,
    // another wrap width, font or text option); true when it did.
    bool Sync();
    // Forgets every line (a change that was not seen as an edit).
    void Invalidate();
    // While held (a paint that has just synchronised), the lines are taken
    // as current without comparing what they were wrapped by again.
    void HoldSync(bool AHold) { FSyncHeld = AHold; }
    // The widget reports its text changed: the layout has taken up the edits
    // by now, so the lines read since the first of them are read again; a
    // change that was not seen as an edit of the document forgets all.
    // Returns which lines the change replaced: the lines of the edited
    // blocks are read again (a few blocks at most; a larger edit gives up
    // the lines from its first on).
    TLinesReplaced TextChanged();

    // True when line ALine exists (reading as far as needed).
    bool HasLine(int ALine);
    // Reads the whole document; the number of lines.
    int Count();
    // Line ALine; HasLine(ALine) must have been true.
    const TLine &Line(int ALine) const { return FLines[std::size_t(ALine)]; }
    // Index of the first line of a block (-1 beyond the document), and the
    // number of its lines (a hidden block has none).
    int BlockFirstLine(int ABlock);
    int BlockLineCount(int ABlock);
    // The line that holds position APos (-1 when none).
    int LineFromChar(int APos);
    // Reads a block that was read before again as its layout shows it now
    // (a block laid out since it was read as one whole line, or laid out
    // anew): which lines that replaced, nothing when they stayed the same
    // or the block was not read yet.
    std::optional<TLinesReplaced> RefreshBlock(int ABlock);

private:
    // What a document's lines are wrapped by as a whole: a layout that
    // re-wraps every block when one of these changes does not report it as
    // an edit of the document.
    struct XQZ_EXPORT TWrapKey
    {
        const QObject *Layout = nullptr;
        qreal Width = -1;
        QSizeF Page;
        int WrapMode = -1;
        qreal TabStop = 0;
        QList<QTextOption::Tab> Tabs;
        int Flags = 0;
        int Alignment = 0;
        int Direction = 0;
        QFont Font;
        qreal Margin = 0;
        qreal Indent = 0;
        bool operator==(const TWrapKey &A) const;
    };
    static TWrapKey WrapKey(const TSource &ASource);

    // Drops the lines of the blocks from ABlock on.
    void TruncateLines(int ABlock);
    // The lines of a visible block as its layout has them; a block not laid
    // out yet is laid out first, unless the layout lays out blocks on demand
    // (then it is one whole line).
    void BlockLines(const QTextBlock &ABlock, int ANumber, bool AOnDemand, std::vector<TLine> &AResult) const;
    // Reads blocks until the index holds block AToBlock and line AToLine
    // (or the document ends); ALayOut lays out the blocks read that the
    // layout has not laid out yet.
    void ReadLines(int AToBlock, int AToLine, bool ALayOut = false);
    // The document reports an edit (before its layout takes it up).
    void DocumentEdited(int APos, int ARemoved, int AAdded);

    TSourceFunc FSource;
    std::vector<TLine> FLines;
    // Per block read, the index of its first line (one more entry than
    // blocks read).
    std::vector<int> FBlockFirst{0};
    bool FValid = false;
    QPointer<QTextDocument> FDocument;  // the document the lines were read from
    QMetaObject::Connection FDocumentConnection;
    TWrapKey FWrapKey;                  // what the lines were wrapped by
    int FEditedBlock = -1;              // first block edited since the last text change (-1: none)
    int FBlockCount = 0;                // the document's blocks as last seen
    // The edit waiting for the widget's text change: its blocks in the new
    // numbering, its first line and the lines it replaced (-1: not known).
    struct TPendingEdit
    {
        int FirstBlock = 0;
        int LastBlock = 0;
        int FirstLine = 0;
        int RemovedLines = -1;
    };
    bool FHasPending = false;
    bool FSyncHeld = false;
    TPendingEdit FPending;
};
