#pragma once
// The text of an edit control kept in blocks of whole lines.
//
// A single flat string makes every insert in the middle of a long text move
// everything behind it; here the text is cut into blocks of a few dozen
// lines, and an edit inside a line touches only the block that holds it.
// Running totals of characters and lines per block (a Fenwick tree over the
// blocks) turn flat positions into blocks and line numbers in logarithmic
// time. Positions are 0-based code units of the whole text.
//
// Line breaks are those of the text model: CR LF, a lone CR or a lone LF
// each end a line (the controls widen every break to CR LF). A block always
// ends right after an LF, except the last block, so a block boundary is
// always a line boundary and a CR LF pair never straddles two blocks: the
// characters of one line are contiguous in memory (View, LineView).
//
// Blocks are split when they grow past MAX_BLOCK_LINES lines or
// MAX_BLOCK_CHARS characters (at a line boundary near their middle), and
// merged with a neighbour when they shrink below a quarter of that. A single
// line longer than a block may hold is a block of its own.
//
// Text() hands out the whole text as one string, assembled when asked for and
// kept until the next change; with a single block it shares the block's
// storage. Code on the typing path uses the block-wise accessors instead.

#include "framework/XQZExport.h"

#include <QString>
#include <QStringView>

#include <vector>

class XQZ_EXPORT TXQZTextStore
{
public:
    static constexpr int MAX_BLOCK_LINES = 128;
    static constexpr int MAX_BLOCK_CHARS = 16384;

    // What one Replace did, in positions and in lines of the text before and
    // after it: lines [FirstLine, FirstLine + LinesRemoved) of the old text
    // became [FirstLine, FirstLine + LinesAdded) of the new one.
    struct XQZ_EXPORT TEdit
    {
        int Pos = 0;
        int Removed = 0;
        int Inserted = 0;
        int FirstLine = 0;
        int LinesRemoved = 0;
        int LinesAdded = 0;
    };

    TXQZTextStore();

    // --- The whole text ----------------------------------------------------

    void SetText(const QString &AText);
    // The whole text as one string (assembled on demand, cached until the
    // next change). The reference stays valid, but not current, across
    // changes: ask again after an edit.
    const QString &Text() const;
    void Clear() { SetText(QString()); }

    int Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }
    // Lines: line breaks + 1 (an empty text has one empty line).
    int LineCount() const;

    // --- Characters --------------------------------------------------------

    // The character at APos (0 <= APos < Length()).
    QChar At(int APos) const;
    // Up to ACount characters from APos, clamped to the text.
    QString Mid(int APos, int ACount) const;
    // The characters from APos to the end of the block that holds them
    // (empty at the end of the text). Consecutive chunks cover the text.
    QStringView Chunk(int APos) const;
    // ACount characters from APos; they must lie inside one block, which
    // holds for any range inside one line (its break included).
    QStringView View(int APos, int ACount) const;
    // True when [APos, APos + ACount) lies inside one block.
    bool IsContiguous(int APos, int ACount) const;

    // --- Lines -------------------------------------------------------------

    // The line that holds APos (a position on a break belongs to the line
    // the break ends; Length() belongs to the last line).
    int LineFromPos(int APos) const;
    // Position of the first character of line ALine (0 <= ALine < LineCount()).
    int LineStart(int ALine) const;
    // Characters of line ALine, its break not included.
    int LineLength(int ALine) const;
    QStringView LineView(int ALine) const;

    // --- Editing -----------------------------------------------------------

    // Replaces ARemoved characters at APos by AText (both clamped to the text).
    TEdit Replace(int APos, int ARemoved, QStringView AText);

    // --- Inspection (tests) ------------------------------------------------

    int BlockCount() const { return int(FBlocks.size()); }
    // Checks every invariant (blocks end at line ends, sizes, totals); false
    // with a description of the first one broken.
    bool CheckConsistency(QString *AWhy = nullptr) const;

private:
    struct TBlock
    {
        QString Text;
        int Lines = 0;  // line breaks inside the block
    };

    // The block that holds APos, and its first position. A position on a
    // block boundary belongs to the block behind it; Length() to the last.
    int BlockAt(int APos, int &AStart) const;
    // The block that holds line ALine, and its first position and line.
    int BlockOfLine(int ALine, int &AStart, int &AFirstLine) const;
    int BlockStart(int ABlock) const;
    int BlockFirstLine(int ABlock) const;

    // The neighbour of blocks [AFirst, ALast] that a small block of AChars
    // characters and ALines breaks taking their place is merged with; -1
    // when it is not small or no neighbour has room.
    int MergeNeighbour(int AFirst, int ALast, int AChars, int ALines) const;
    // Blocks [AFirst, ALast] replaced by the blocks cut from AText.
    void ReplaceBlocks(int AFirst, int ALast, const QString &AText);
    // AText cut into blocks at line ends, appended to ABlocks.
    static void CutIntoBlocks(const QString &AText, std::vector<TBlock> &ABlocks);
    static int CountBreaks(QStringView AText);
    // Breaks that a block's characters [AFrom, ATo) end (a CR counts only
    // when no LF follows it in the block).
    static int CountBreaksIn(const QString &ABlock, int AFrom, int ATo);

    void RebuildTotals();
    void AddToTotals(int ABlock, int AChars, int ALines);
    void Changed();

    std::vector<TBlock> FBlocks;
    // Fenwick trees over the blocks' characters and line breaks.
    std::vector<int> FCharTree;
    std::vector<int> FLineTree;
    int FLength = 0;
    int FBreaks = 0;
    int FTreeTop = 1;  // highest power of two not above the block count

    // The last block looked up: sequential reads stay inside it.
    mutable int FCacheBlock = -1;
    mutable int FCacheStart = 0;
    mutable QString FFlat;
    mutable bool FFlatValid = false;
};
