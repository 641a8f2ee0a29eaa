/*
 * Keeps the text as a vector of blocks that each end after an LF, except the last, with two
 * Fenwick trees over the characters and breaks of the blocks. A lookup first finds a block, either
 * through a one-entry cache or by descending a tree, and then scans only inside that block.
 * Replace edits one block in place and patches the trees while the block stays within its bounds.
 * Otherwise ReplaceBlocks cuts the touched text again, possibly joined with a neighbour, and
 * rebuilds the trees. Every change calls Changed first, which drops the flat copy and the cache.
 */
#include "framework/XQZTextStore.h"

#include <algorithm>

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

// A fresh cut ends a block at the first line end at or behind these sizes,
// which leaves room to grow before MAX_BLOCK_* force a split.
constexpr int TARGET_LINES = TXQZTextStore::MAX_BLOCK_LINES / 2;
// With the limits of 128 lines and 16384 characters, a cut aims at 64 lines or 8192 characters.
constexpr int TARGET_CHARS = TXQZTextStore::MAX_BLOCK_CHARS / 2;
// Below both of these a block is merged with a neighbour.
constexpr int MIN_LINES = TXQZTextStore::MAX_BLOCK_LINES / 4;
// These are 32 lines and 4096 characters with the current limits.
constexpr int MIN_CHARS = TXQZTextStore::MAX_BLOCK_CHARS / 4;

// Both counts must be below their minimum: 100 characters in 40 lines is not small, because 40 is
// not below 32.
bool IsSmall(int AChars, int ALines)
{
    return AChars < MIN_CHARS && ALines < MIN_LINES;
}

// Two blocks that may be one.
template <typename TBlockType>
bool Fits(const TBlockType &A, const TBlockType &B)
{
    return A.Text.size() + B.Text.size() <= TXQZTextStore::MAX_BLOCK_CHARS
           && A.Lines + B.Lines <= TXQZTextStore::MAX_BLOCK_LINES;
}

// A block can be cut only after an LF that is not its last character. The
// break count rules most blocks out at no cost; a lone CR counts as a break
// but is no place to cut, so the characters decide the rest.
bool CanBeCut(const QString &AText, int ABreaks)
{
    // A final LF is taken off the count because a cut there would leave nothing behind it; for a,
    // b, c, LF the count drops to 0 and the answer is false at once.
    const bool endsWithLF = !AText.isEmpty() && AText.back().unicode() == LF;
    if (ABreaks - (endsWithLF ? 1 : 0) <= 0 || AText.size() < 2)
        return false;
    // The search starts at size − 2, so the last character is never found. For a, b, LF, c, d it
    // finds the LF at 2 (true); a, CR, b holds one break but no LF (false).
    return AText.lastIndexOf(QChar(LF), AText.size() - 2) >= 0;
}

} // namespace

TXQZTextStore::TXQZTextStore()
{
    SetText(QString());
}

// ===========================================================================
// Break counting

int TXQZTextStore::CountBreaks(QStringView AText)
{
    // A CR counts only when no LF follows it, so a CR LF pair counts once, through its LF; a, CR,
    // LF, b, CR, c, LF gives 3 breaks.
    int breaks = 0;
    const qsizetype n = AText.size();
    const QChar *data = AText.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == LF || (c == CR && (i + 1 >= n || data[i + 1].unicode() != LF)))
            ++breaks;
    }
    return breaks;
}

int TXQZTextStore::CountBreaksIn(const QString &ABlock, int AFrom, int ATo)
{
    // The look-ahead after a CR reads up to the block's end, not to ATo. So a CR at ATo − 1 that
    // is followed by an LF at ATo counts nothing here, because that break belongs to the LF. The
    // clamps let callers pass AFrom = −1.
    const int n = int(ABlock.size());
    AFrom = std::max(AFrom, 0);
    ATo = std::min(ATo, n);
    const QChar *data = ABlock.constData();
    int breaks = 0;
    for (int i = AFrom; i < ATo; ++i) {
        const char16_t c = data[i].unicode();
        if (c == LF || (c == CR && (i + 1 >= n || data[i + 1].unicode() != LF)))
            ++breaks;
    }
    return breaks;
}

// ===========================================================================
// Running totals

void TXQZTextStore::RebuildTotals()
{
    // Builds both trees in linear time: node i (1-based) holds blocks (i − lowbit(i), i] and adds
    // itself to its parent i + lowbit(i). Blocks of 5, 7 and 2 characters give 5, 12 and 2 in
    // nodes 1 to 3.
    const std::size_t n = FBlocks.size();
    FCharTree.assign(n + 1, 0);
    FLineTree.assign(n + 1, 0);
    FLength = 0;
    FBreaks = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const TBlock &block = FBlocks[i - 1];
        FCharTree[i] += int(block.Text.size());
        FLineTree[i] += block.Lines;
        FLength += int(block.Text.size());
        FBreaks += block.Lines;
        // For an unsigned i, ~i + 1 equals −i, so i & (~i + 1) is its lowest set bit.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) {
            FCharTree[parent] += FCharTree[i];
            FLineTree[parent] += FLineTree[i];
        }
    }
    // Examples: one block gives 1, three blocks give 2, four to seven give 4.
    FTreeTop = 1;
    while (std::size_t(FTreeTop) * 2 <= n)
        FTreeTop *= 2;
}

// Walks up from node ABlock + 1 through every node that covers the block, in logarithmic time.
// This holds only while the block count stays the same, because the trees are sized to it.
void TXQZTextStore::AddToTotals(int ABlock, int AChars, int ALines)
{
    const std::size_t n = FBlocks.size();
    for (std::size_t i = std::size_t(ABlock) + 1; i <= n; i += i & (~i + 1)) {
        FCharTree[i] += AChars;
        FLineTree[i] += ALines;
    }
    FLength += AChars;
    FBreaks += ALines;
}

// Sums blocks [0, ABlock) by stripping the lowest bit each step. With the trees above, block 2
// starts at node 2 = 12, and block 3 at node 3 + node 2 = 14.
int TXQZTextStore::BlockStart(int ABlock) const
{
    int sum = 0;
    for (std::size_t i = std::size_t(ABlock); i > 0; i -= i & (~i + 1))
        sum += FCharTree[i];
    return sum;
}

int TXQZTextStore::BlockFirstLine(int ABlock) const
{
    int sum = 0;
    for (std::size_t i = std::size_t(ABlock); i > 0; i -= i & (~i + 1))
        sum += FLineTree[i];
    return sum;
}

namespace {

// The number of leading entries of a Fenwick tree whose sum stays at or
// below AValue, with the sum of those entries.
int FenwickSearch(const std::vector<int> &ATree, int ATop, int AValue, int &ASum)
{
    // Descends from ATop and takes each step whose sum stays within AValue. With nodes 5, 12, 2
    // and AValue 12, step 2 takes node 2 (sum 12) and step 1 rejects node 3 (14), so the result is
    // 2 and position 12, on a boundary, falls to block 2. With AValue 11 the result is 1 and the
    // sum is 5.
    const int n = int(ATree.size()) - 1;
    int pos = 0;
    ASum = 0;
    for (int step = ATop; step > 0; step /= 2) {
        const int next = pos + step;
        if (next <= n && ASum + ATree[std::size_t(next)] <= AValue) {
            pos = next;
            ASum += ATree[std::size_t(next)];
        }
    }
    return pos;
}

} // namespace

int TXQZTextStore::BlockAt(int APos, int &AStart) const
{
    // Sequential reads inside one block skip the descent. Changed and ReplaceBlocks reset
    // FCacheBlock to −1 whenever positions may shift.
    if (FCacheBlock >= 0) {
        const int size = int(FBlocks[std::size_t(FCacheBlock)].Text.size());
        const bool last = FCacheBlock + 1 == int(FBlocks.size());
        if (APos >= FCacheStart && (APos < FCacheStart + size || (last && APos == FCacheStart + size))) {
            AStart = FCacheStart;
            return FCacheBlock;
        }
    }
    int sum = 0;
    int block = FenwickSearch(FCharTree, FTreeTop, APos, sum);
    // This happens only when APos equals the total length: the descent passes every block, so the
    // last block is taken back. With blocks of 5, 7 and 2 and APos 14, the result is block 2,
    // starting at 12.
    if (block >= int(FBlocks.size())) {
        block = int(FBlocks.size()) - 1;
        sum -= int(FBlocks.back().Text.size());
    }
    AStart = sum;
    FCacheBlock = block;
    FCacheStart = sum;
    return block;
}

int TXQZTextStore::BlockOfLine(int ALine, int &AStart, int &AFirstLine) const
{
    // Every block except the last ends after an LF, so when the breaks in front of a block equal
    // ALine, the line starts in that block, and the descent picks it. No cache is used here.
    int lines = 0;
    int block = FenwickSearch(FLineTree, FTreeTop, ALine, lines);
    if (block >= int(FBlocks.size())) {
        block = int(FBlocks.size()) - 1;
        lines -= FBlocks.back().Lines;
    }
    AFirstLine = lines;
    AStart = BlockStart(block);
    return block;
}

// ===========================================================================
// The whole text

void TXQZTextStore::CutIntoBlocks(const QString &AText, std::vector<TBlock> &ABlocks)
{
    const int n = int(AText.size());
    // An empty text adds no block; callers add the empty block themselves.
    if (n == 0)
        return;
    const QChar *data = AText.constData();
    // A text within both limits becomes one block that shares AText's storage.
    if (n <= MAX_BLOCK_CHARS) {
        const int breaks = CountBreaks(AText);
        if (breaks <= MAX_BLOCK_LINES) {
            ABlocks.push_back(TBlock{AText, breaks});
            return;
        }
    }
    // Only blocks added by this call take part in the merge of the remainder at the end.
    const std::size_t firstNew = ABlocks.size();
    auto push = [&](int AFrom, int ATo, int ABreaks) {
        ABlocks.push_back(TBlock{AFrom == 0 && ATo == n ? AText : AText.mid(AFrom, ATo - AFrom), ABreaks});
    };
    int start = 0;
    int breaks = 0;
    // The end of the last line in the block being cut (-1: none yet).
    int lastEnd = -1;
    int breaksAtLastEnd = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == CR && i + 1 < n && data[i + 1].unicode() == LF)
            continue;  // the LF behind it ends the line
        if (c != LF && c != CR)
            continue;
        ++breaks;
        // Blocks end after an LF only, so that no CR LF pair is cut.
        if (c != LF)
            continue;
        const int end = i + 1;
        // Example: after 50 short lines comes a line whose LF lies 20000 characters behind start.
        // The 50 lines become a block up to lastEnd, and when more text follows, the long line
        // then forms a block alone, below.
        if (end - start > MAX_BLOCK_CHARS && lastEnd > start) {
            // A line too long to share a block: the lines in front of it
            // make a block of their own.
            push(start, lastEnd, breaksAtLastEnd);
            breaks -= breaksAtLastEnd;
            start = lastEnd;
        }
        // The test end < n keeps a cut from leaving an empty tail block. Lone CRs count toward
        // TARGET_LINES as well.
        if (end < n && (breaks >= TARGET_LINES || end - start >= TARGET_CHARS)) {
            push(start, end, breaks);
            start = end;
            breaks = 0;
            lastEnd = -1;
            continue;
        }
        // Remembers this line end as the place to cut if a later line turns out too long.
        lastEnd = end;
        breaksAtLastEnd = breaks;
    }
    if (start >= n)
        return;
    // The same split for a final line that has no LF and is longer than a block may hold; a
    // remainder ending in an LF was already handled inside the loop.
    if (n - start > MAX_BLOCK_CHARS && lastEnd > start && lastEnd < n) {
        push(start, lastEnd, breaksAtLastEnd);
        breaks -= breaksAtLastEnd;
        start = lastEnd;
    }
    push(start, n, breaks);
    // A small remainder joins the block in front of it when both fit.
    if (ABlocks.size() - firstNew >= 2) {
        TBlock &tail = ABlocks.back();
        TBlock &previous = ABlocks[ABlocks.size() - 2];
        if (IsSmall(int(tail.Text.size()), tail.Lines) && Fits(previous, tail)) {
            previous.Text += tail.Text;
            previous.Lines += tail.Lines;
            ABlocks.pop_back();
        }
    }
}

void TXQZTextStore::SetText(const QString &AText)
{
    // Runs before the blocks are replaced, so the flat copy lets go of any block storage it
    // shares.
    Changed();
    FBlocks.clear();
    CutIntoBlocks(AText, FBlocks);
    // An empty text still keeps one empty block, which BlockAt and RebuildTotals rely on.
    if (FBlocks.empty())
        FBlocks.push_back(TBlock{});
    FBlocks.shrink_to_fit();
    RebuildTotals();
    if (FBlocks.size() == 1) {
        // A single block is the whole text, so the flat copy shares it at once.
        FFlat = FBlocks.front().Text;
        FFlatValid = true;
    }
}

const QString &TXQZTextStore::Text() const
{
    if (!FFlatValid) {
        if (FBlocks.size() == 1) {
            // Shared, not copied: Changed() lets go of it before any edit.
            FFlat = FBlocks.front().Text;
        } else {
            QString text;
            // FLength is the sum of all the blocks, so the concatenation needs one allocation.
            text.reserve(FLength);
            for (const TBlock &block : FBlocks)
                text += block.Text;
            FFlat = std::move(text);
        }
        FFlatValid = true;
    }
    return FFlat;
}

void TXQZTextStore::Changed()
{
    // Dropping the flat copy first keeps an edit of a block shared with it
    // from copying the block.
    FFlat = QString();
    FFlatValid = false;
    // A replaced block may change its size or index, so the cached block and start are forgotten.
    FCacheBlock = -1;
}

int TXQZTextStore::LineCount() const
{
    return FBreaks + 1;
}

// ===========================================================================
// Characters

QChar TXQZTextStore::At(int APos) const
{
    // Any position out of range, including Length(), gives a null QChar.
    if (APos < 0 || APos >= FLength)
        return QChar();
    int start = 0;
    const int block = BlockAt(APos, start);
    return FBlocks[std::size_t(block)].Text.at(APos - start);
}

QString TXQZTextStore::Mid(int APos, int ACount) const
{
    APos = std::clamp(APos, 0, FLength);
    ACount = std::clamp(ACount, 0, FLength - APos);
    if (ACount == 0)
        return QString();
    int start = 0;
    int block = BlockAt(APos, start);
    const TBlock &first = FBlocks[std::size_t(block)];
    // A range inside one block is a single mid of that block.
    if (APos - start + ACount <= first.Text.size())
        return first.Text.mid(APos - start, ACount);
    QString result;
    result.reserve(ACount);
    int offset = APos - start;
    // Walks from block to block, and only the first block starts at an offset. The clamps above
    // keep ACount within the characters that remain, so the loop ends inside the last block
    // needed.
    while (ACount > 0) {
        const QString &text = FBlocks[std::size_t(block)].Text;
        const int take = std::min(ACount, int(text.size()) - offset);
        result.append(text.constData() + offset, take);
        ACount -= take;
        offset = 0;
        ++block;
    }
    return result;
}

QStringView TXQZTextStore::Chunk(int APos) const
{
    // At Length() the view is empty, which ends a loop that advances by each chunk's size.
    if (APos < 0 || APos >= FLength)
        return QStringView();
    int start = 0;
    const int block = BlockAt(APos, start);
    return QStringView(FBlocks[std::size_t(block)].Text).mid(APos - start);
}

bool TXQZTextStore::IsContiguous(int APos, int ACount) const
{
    if (APos < 0 || ACount < 0 || APos + ACount > FLength)
        return false;
    int start = 0;
    const int block = BlockAt(APos, start);
    // A range that starts on a boundary is checked against the block behind it, since BlockAt
    // picks that block.
    return APos - start + ACount <= FBlocks[std::size_t(block)].Text.size();
}

QStringView TXQZTextStore::View(int APos, int ACount) const
{
    APos = std::clamp(APos, 0, FLength);
    ACount = std::clamp(ACount, 0, FLength - APos);
    int start = 0;
    const int block = BlockAt(APos, start);
    const QString &text = FBlocks[std::size_t(block)].Text;
    // A range over a block end would read past the block: such a caller
    // wants Mid.
    Q_ASSERT(APos - start + ACount <= text.size());
    // When Q_ASSERT is compiled out, the min still keeps the view inside the block, so an overlong
    // range comes back shortened.
    const QStringView view = QStringView(text).mid(APos - start, std::min<qsizetype>(ACount, text.size() - (APos - start)));
    // Callers take data() as a pointer to characters: never a null one.
    static const char16_t EMPTY[1] = {0};
    return view.data() ? view : QStringView(EMPTY, 0);
}

// ===========================================================================
// Lines

int TXQZTextStore::LineFromPos(int APos) const
{
    APos = std::clamp(APos, 0, FLength);
    int start = 0;
    const int block = BlockAt(APos, start);
    // Example: for a, b, CR, LF, c with APos 3 (on the LF), the CR at 2 has its LF behind it and
    // counts nothing, so the position stays on the line that the break ends.
    return BlockFirstLine(block) + CountBreaksIn(FBlocks[std::size_t(block)].Text, 0, APos - start);
}

int TXQZTextStore::LineStart(int ALine) const
{
    ALine = std::clamp(ALine, 0, FBreaks);
    int start = 0;
    int firstLine = 0;
    const int block = BlockOfLine(ALine, start, firstLine);
    const QString &text = FBlocks[std::size_t(block)].Text;
    const int n = int(text.size());
    const QChar *data = text.constData();
    int skip = ALine - firstLine;
    int i = 0;
    while (skip > 0 && i < n) {
        const char16_t c = data[i].unicode();
        ++i;
        // i already points past c, so a CR is tested against the character behind it. For a, CR,
        // LF, b with one line to skip, the CR is passed over and the LF ends the skip at 3.
        if (c == LF || (c == CR && (i >= n || data[i].unicode() != LF)))
            --skip;
    }
    return start + i;
}

int TXQZTextStore::LineLength(int ALine) const
{
    const int start = LineStart(ALine);
    QStringView rest = Chunk(start);
    int n = 0;
    // The line lies inside one block, so the chunk from its start holds all of it; at the end of
    // the text the chunk is empty and the length is 0.
    while (n < rest.size() && rest[n].unicode() != CR && rest[n].unicode() != LF)
        ++n;
    return n;
}

QStringView TXQZTextStore::LineView(int ALine) const
{
    const int start = LineStart(ALine);
    return View(start, LineLength(ALine));
}

// ===========================================================================
// Editing

TXQZTextStore::TEdit TXQZTextStore::Replace(int APos, int ARemoved, QStringView AText)
{
    APos = std::clamp(APos, 0, FLength);
    ARemoved = std::clamp(ARemoved, 0, FLength - APos);
    TEdit edit;
    edit.Pos = APos;
    edit.Removed = ARemoved;
    edit.Inserted = int(AText.size());
    int start0 = 0;
    int start1 = 0;
    const int b0 = BlockAt(APos, start0);
    // An end on a block boundary belongs to the block behind, so b1 > b0 can happen even when the
    // removed range lies inside b0.
    const int b1 = BlockAt(APos + ARemoved, start1);
    edit.FirstLine = BlockFirstLine(b0) + CountBreaksIn(FBlocks[std::size_t(b0)].Text, 0, APos - start0);
    const int lastOldLine = b0 == b1
        ? edit.FirstLine + CountBreaksIn(FBlocks[std::size_t(b0)].Text, APos - start0, APos - start0 + ARemoved)
        : LineFromPos(APos + ARemoved);
    // This is at least 1, because an edit inside a single line still rewrites that line.
    edit.LinesRemoved = lastOldLine - edit.FirstLine + 1;
    edit.LinesAdded = edit.LinesRemoved;
    // A no-op returns before Changed, so the flat copy and the cache survive.
    if (ARemoved == 0 && AText.isEmpty())
        return edit;
    const int oldBreaks = FBreaks;
    Changed();
    if (b0 == b1) {
        // Inside one block: edited in place, then cut or merged when it grew
        // or shrank out of its bounds.
        TBlock &block = FBlocks[std::size_t(b0)];
        const int offset = APos - start0;
        const int oldSize = int(block.Text.size());
        // Only the character in front of the range can change its meaning
        // (a CR that loses or gains its LF); everything behind keeps it.
        const int before = CountBreaksIn(block.Text, offset - 1, offset + ARemoved);
        block.Text.replace(offset, ARemoved, AText.data(), AText.size());
        const int after = CountBreaksIn(block.Text, offset - 1, offset + int(AText.size()));
        const int newSize = int(block.Text.size());
        block.Lines += after - before;
        AddToTotals(b0, newSize - oldSize, after - before);
        // A block over the character limit is kept as it is when it cannot be cut, such as a block
        // holding one long line.
        const bool tooBig = block.Lines > MAX_BLOCK_LINES
                            || (newSize > MAX_BLOCK_CHARS && CanBeCut(block.Text, block.Lines));
        // An emptied block goes, unless it is the only one.
        const bool emptied = newSize == 0 && FBlocks.size() > 1;
        // MergeNeighbour only tells whether a merge applies; ReplaceBlocks performs it and also
        // does the cutting.
        if (tooBig || emptied || MergeNeighbour(b0, b0, newSize, block.Lines) >= 0) {
            const QString text = block.Text;
            ReplaceBlocks(b0, b0, text);
        } else {
            // The block count and this block's start are unchanged, so the cache can point at the
            // edited block again.
            FCacheBlock = b0;
            FCacheStart = start0;
        }
    } else {
        const QString &first = FBlocks[std::size_t(b0)].Text;
        const QString &last = FBlocks[std::size_t(b1)].Text;
        // The joined text keeps the first block's head and the last block's tail; any blocks in
        // between are dropped whole.
        const int tailFrom = APos + ARemoved - start1;
        QString text;
        text.reserve(APos - start0 + AText.size() + last.size() - tailFrom);
        text.append(first.constData(), APos - start0);
        text.append(AText.data(), AText.size());
        text.append(last.constData() + tailFrom, last.size() - tailFrom);
        ReplaceBlocks(b0, b1, text);
    }
    edit.LinesAdded += FBreaks - oldBreaks;
    return edit;
}

int TXQZTextStore::MergeNeighbour(int AFirst, int ALast, int AChars, int ALines) const
{
    if (!IsSmall(AChars, ALines))
        return -1;
    auto fits = [&](const TBlock &ANeighbour) {
        return AChars + ANeighbour.Text.size() <= MAX_BLOCK_CHARS && ALines + ANeighbour.Lines <= MAX_BLOCK_LINES;
    };
    // The block behind is tried first, then the one in front.
    if (std::size_t(ALast) + 1 < FBlocks.size() && fits(FBlocks[std::size_t(ALast) + 1]))
        return ALast + 1;
    if (AFirst > 0 && fits(FBlocks[std::size_t(AFirst) - 1]))
        return AFirst - 1;
    return -1;
}

void TXQZTextStore::ReplaceBlocks(int AFirst, int ALast, const QString &AText)
{
    // A local copy, so AText may be the text of a block that is erased below.
    QString text = AText;
    // A small result is merged with a neighbour that has room for it.
    const int neighbour = int(text.size()) < MIN_CHARS
        ? MergeNeighbour(AFirst, ALast, int(text.size()), CountBreaks(text)) : -1;
    // A neighbour behind is appended and a neighbour in front is prepended; the one in front ends
    // after an LF, so the joint falls on a line boundary.
    if (neighbour > ALast) {
        text += FBlocks[std::size_t(neighbour)].Text;
        ALast = neighbour;
    } else if (neighbour >= 0) {
        text.prepend(FBlocks[std::size_t(neighbour)].Text);
        AFirst = neighbour;
    }
    std::vector<TBlock> fresh;
    CutIntoBlocks(text, fresh);
    FBlocks.erase(FBlocks.begin() + AFirst, FBlocks.begin() + ALast + 1);
    FBlocks.insert(FBlocks.begin() + AFirst, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    // Deleting the whole text leaves no block, so one empty block is put back.
    if (FBlocks.empty())
        FBlocks.push_back(TBlock{});
    // The block count changed, so the trees are rebuilt rather than patched.
    RebuildTotals();
    FCacheBlock = -1;
}

// ===========================================================================
// Inspection

bool TXQZTextStore::CheckConsistency(QString *AWhy) const
{
    auto fail = [&](const QString &AWhat) {
        if (AWhy)
            *AWhy = AWhat;
        return false;
    };
    if (FBlocks.empty())
        return fail(QStringLiteral("no block"));
    int length = 0;
    int breaks = 0;
    for (std::size_t i = 0; i < FBlocks.size(); ++i) {
        const TBlock &block = FBlocks[i];
        const bool last = i + 1 == FBlocks.size();
        // Only a block that is the sole block may be empty.
        if (block.Text.isEmpty() && FBlocks.size() > 1)
            return fail(QStringLiteral("block %1 is empty").arg(i));
        if (!last && block.Text.back().unicode() != LF)
            return fail(QStringLiteral("block %1 does not end after an LF").arg(i));
        if (block.Lines != CountBreaks(block.Text))
            return fail(QStringLiteral("block %1 counts %2 breaks, holds %3")
                            .arg(i).arg(block.Lines).arg(CountBreaks(block.Text)));
        if (block.Lines > MAX_BLOCK_LINES)
            return fail(QStringLiteral("block %1 has %2 lines").arg(i).arg(block.Lines));
        // A block may exceed the character limit only when it cannot be cut.
        if (block.Text.size() > MAX_BLOCK_CHARS && CanBeCut(block.Text, block.Lines))
            return fail(QStringLiteral("block %1 has %2 characters").arg(i).arg(block.Text.size()));
        // Compares the trees' prefix sums with totals counted from the blocks themselves.
        if (BlockStart(int(i)) != length || BlockFirstLine(int(i)) != breaks)
            return fail(QStringLiteral("totals in front of block %1 are wrong").arg(i));
        length += int(block.Text.size());
        breaks += block.Lines;
    }
    if (length != FLength || breaks != FBreaks)
        return fail(QStringLiteral("totals are wrong"));
    return true;
}
