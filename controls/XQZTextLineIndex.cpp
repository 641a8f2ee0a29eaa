#include "controls/XQZTextLineIndex.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <limits>

TXQZTextLineIndex::TXQZTextLineIndex(TSourceFunc ASource, QObject *AParent)
    : QObject(AParent), FSource(std::move(ASource))
{
}

TXQZTextLineIndex::~TXQZTextLineIndex() = default;

bool TXQZTextLineIndex::TWrapKey::operator==(const TWrapKey &A) const
{
    return Layout == A.Layout && Width == A.Width && Page == A.Page && WrapMode == A.WrapMode
           && TabStop == A.TabStop && Tabs == A.Tabs && Flags == A.Flags && Alignment == A.Alignment
           && Direction == A.Direction && Margin == A.Margin && Indent == A.Indent && Font == A.Font;
}

TXQZTextLineIndex::TWrapKey TXQZTextLineIndex::WrapKey(const TSource &ASource)
{
    TWrapKey key;
    QTextDocument *doc = ASource.Document;
    if (!doc)
        return key;
    key.Layout = doc->documentLayout();
    key.Width = ASource.WrapWidth;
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

bool TXQZTextLineIndex::Sync()
{
    if (FSyncHeld && FValid)
        return false;
    const TSource source = FSource();
    TWrapKey key = WrapKey(source);
    QTextDocument *doc = source.Document;
    if (FValid && doc == FDocument.data() && key == FWrapKey)
        return false;
    FWrapKey = std::move(key);
    if (doc != FDocument.data()) {
        // Edits of the document shown are followed from now on.
        disconnect(FDocumentConnection);
        FDocumentConnection = QMetaObject::Connection();
        if (doc)
            FDocumentConnection =
                connect(doc, &QTextDocument::contentsChange, this,
                        [this](int APos, int ARemoved, int AAdded) { DocumentEdited(APos, ARemoved, AAdded); });
        FDocument = doc;
    }
    FLines.clear();
    FBlockFirst.assign(1, 0);
    FEditedBlock = -1;
    FHasPending = false;
    FBlockCount = doc ? doc->blockCount() : 0;
    FValid = true;
    return true;
}

void TXQZTextLineIndex::Invalidate()
{
    FValid = false;
}

TXQZTextLineIndex::TLinesReplaced TXQZTextLineIndex::TextChanged()
{
    constexpr int ALL = std::numeric_limits<int>::max();
    const bool pending = FHasPending;
    FHasPending = false;
    if (FEditedBlock < 0 || !FValid) {
        FValid = false;
        return {0, ALL, 0};
    }
    TruncateLines(FEditedBlock);
    FEditedBlock = -1;
    if (!pending || FPending.RemovedLines < 0)
        return {pending ? FPending.FirstLine : 0, ALL, 0};
    // An edit beyond the lines read so far replaced none of them.
    if (int(FBlockFirst.size()) - 1 != FPending.FirstBlock || FPending.FirstLine != int(FLines.size()))
        return {FPending.FirstLine, ALL, 0};
    // A few blocks are read again now, so that the lines after them keep
    // their errors; a large edit is not laid out here.
    constexpr int MAX_BLOCKS_READ = 64;
    if (FPending.LastBlock - FPending.FirstBlock >= MAX_BLOCKS_READ)
        return {FPending.FirstLine, ALL, 0};
    // The edited blocks are laid out if the layout has not done so yet: the
    // widget shows them next to where the user works.
    ReadLines(FPending.LastBlock, -1, true);
    if (FPending.LastBlock + 1 >= int(FBlockFirst.size()))
        return {FPending.FirstLine, ALL, 0};
    const int added = FBlockFirst[std::size_t(FPending.LastBlock) + 1] - FPending.FirstLine;
    return {FPending.FirstLine, FPending.RemovedLines, added};
}

void TXQZTextLineIndex::TruncateLines(int ABlock)
{
    ABlock = std::max(ABlock, 0);
    if (ABlock + 1 >= int(FBlockFirst.size()))
        return;
    FLines.resize(std::size_t(FBlockFirst[std::size_t(ABlock)]));
    FBlockFirst.resize(std::size_t(ABlock) + 1);
}

void TXQZTextLineIndex::DocumentEdited(int APos, int ARemoved, int AAdded)
{
    Q_UNUSED(ARemoved);
    QTextDocument *doc = FDocument.data();
    if (!doc)
        return;
    const int lastPos = std::max(doc->characterCount() - 1, 0);
    const QTextBlock block = doc->findBlock(std::clamp(APos, 0, lastPos));
    int number = block.isValid() ? block.blockNumber() : 0;
    const QTextBlock lastBlock = doc->findBlock(std::clamp(APos + std::max(AAdded, 0), 0, lastPos));
    int last = lastBlock.isValid() ? lastBlock.blockNumber() : doc->blockCount() - 1;
    // The cells of a table (or the blocks of any other frame) share their
    // widths: an edit in one may re-wrap all of them, so the lines of the
    // whole outermost frame that holds the edit are read again.
    QTextCursor cursor(doc);
    cursor.setPosition(block.isValid() ? block.position() : 0);
    QTextFrame *root = doc->rootFrame();
    QTextFrame *frame = cursor.currentFrame();
    if (frame && frame != root) {
        while (frame->parentFrame() && frame->parentFrame() != root)
            frame = frame->parentFrame();
        number = std::min(number, doc->findBlock(frame->firstPosition()).blockNumber());
        last = std::max(last, doc->findBlock(std::min(frame->lastPosition(), lastPos)).blockNumber());
    }
    // The block before the change too: an edit at a paragraph's start is
    // next to the separator that ends the paragraph before.
    number = std::max(number - 1, 0);
    last = std::max(last, number);
    // Which lines the edited blocks had: the same blocks before the edit,
    // in the numbering from before it.
    const int blockCount = doc->blockCount();
    const int oldLast = last - (blockCount - FBlockCount);
    FBlockCount = blockCount;
    const int read = int(FBlockFirst.size()) - 1;
    TPendingEdit edit;
    edit.FirstBlock = number;
    edit.LastBlock = last;
    edit.FirstLine = number <= read ? FBlockFirst[std::size_t(number)] : int(FLines.size());
    if (oldLast + 1 <= read && oldLast + 1 >= number)
        edit.RemovedLines = FBlockFirst[std::size_t(oldLast) + 1] - edit.FirstLine;
    if (FHasPending) {
        // Two edits before one text change: the lines from the first of
        // them on are given up.
        edit.FirstBlock = std::min(edit.FirstBlock, FPending.FirstBlock);
        edit.FirstLine = std::min(edit.FirstLine, FPending.FirstLine);
        edit.RemovedLines = -1;
    }
    FPending = edit;
    FHasPending = true;
    // The lines of the changed blocks and of all after them (whose numbers
    // and positions moved) are read again when asked for; the layout may
    // not have taken up the change yet.
    TruncateLines(number);
    FEditedBlock = FEditedBlock < 0 ? number : std::min(FEditedBlock, number);
}

void TXQZTextLineIndex::BlockLines(const QTextBlock &ABlock, int ANumber, bool AOnDemand,
                                   std::vector<TLine> &AResult) const
{
    if (!ABlock.isVisible())
        return;
    const int position = ABlock.position();
    const QTextLayout *blockLayout = ABlock.layout();
    if (!blockLayout || blockLayout->lineCount() == 0) {
        if (AOnDemand) {
            AResult.push_back(TLine{ANumber, 0, position, std::max(ABlock.length() - 1, 0), true});
            return;
        }
        FDocument->documentLayout()->blockBoundingRect(ABlock);
        blockLayout = ABlock.layout();
    } else if (!AOnDemand) {
        // The rich-text layout's bounding rectangle of a block finishes its
        // work up to the block (lines left over from an earlier width are
        // not taken for current).
        FDocument->documentLayout()->blockBoundingRect(ABlock);
    }
    const int count = blockLayout ? blockLayout->lineCount() : 0;
    for (int k = 0; k < count; ++k) {
        const QTextLine line = blockLayout->lineAt(k);
        AResult.push_back(TLine{ANumber, k, position + line.textStart(), line.textLength()});
    }
}

void TXQZTextLineIndex::ReadLines(int AToBlock, int AToLine, bool ALayOut)
{
    QTextDocument *doc = FDocument.data();
    if (!doc)
        return;
    int number = int(FBlockFirst.size()) - 1;
    if (number > AToBlock && int(FLines.size()) > AToLine)
        return;
    const bool onDemand = FSource().BlocksOnDemand && !ALayOut;
    for (QTextBlock block = doc->findBlockByNumber(number);
         block.isValid() && (number <= AToBlock || int(FLines.size()) <= AToLine);
         block = block.next(), ++number) {
        BlockLines(block, number, onDemand, FLines);
        FBlockFirst.push_back(int(FLines.size()));
    }
}

std::optional<TXQZTextLineIndex::TLinesReplaced> TXQZTextLineIndex::RefreshBlock(int ABlock)
{
    QTextDocument *doc = FDocument.data();
    if (!doc || !FValid || ABlock < 0 || ABlock + 1 >= int(FBlockFirst.size()))
        return std::nullopt;
    const QTextBlock block = doc->findBlockByNumber(ABlock);
    if (!block.isValid())
        return std::nullopt;
    std::vector<TLine> fresh;
    BlockLines(block, ABlock, FSource().BlocksOnDemand, fresh);
    const int first = FBlockFirst[std::size_t(ABlock)];
    const int old = FBlockFirst[std::size_t(ABlock) + 1] - first;
    const auto begin = FLines.begin() + first;
    if (int(fresh.size()) == old && std::equal(fresh.begin(), fresh.end(), begin))
        return std::nullopt;
    FLines.erase(begin, begin + old);
    FLines.insert(FLines.begin() + first, fresh.begin(), fresh.end());
    const int delta = int(fresh.size()) - old;
    if (delta != 0)
        for (std::size_t b = std::size_t(ABlock) + 1; b < FBlockFirst.size(); ++b)
            FBlockFirst[b] += delta;
    return TLinesReplaced{first, old, int(fresh.size())};
}

bool TXQZTextLineIndex::HasLine(int ALine)
{
    if (ALine < 0)
        return false;
    Sync();
    ReadLines(-1, ALine);
    return ALine < int(FLines.size());
}

int TXQZTextLineIndex::Count()
{
    Sync();
    ReadLines(std::numeric_limits<int>::max() - 1, -1);
    return int(FLines.size());
}

int TXQZTextLineIndex::BlockFirstLine(int ABlock)
{
    Sync();
    ReadLines(ABlock, -1);
    if (ABlock < 0 || ABlock + 1 >= int(FBlockFirst.size()))
        return -1;
    return FBlockFirst[std::size_t(ABlock)];
}

int TXQZTextLineIndex::BlockLineCount(int ABlock)
{
    const int first = BlockFirstLine(ABlock);
    return first < 0 ? 0 : FBlockFirst[std::size_t(ABlock) + 1] - first;
}

int TXQZTextLineIndex::LineFromChar(int APos)
{
    Sync();
    QTextDocument *doc = FDocument.data();
    if (!doc)
        return -1;
    const QTextBlock block = doc->findBlock(APos);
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
