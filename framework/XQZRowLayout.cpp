#include "framework/XQZRowLayout.h"

#include "framework/XQZVisualRuns.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal EPSILON = 1e-6;
// Pieces on each side of the anchor that keep their glyphs when the others
// drop theirs, and how many new layouts make the row look for such others.
constexpr std::size_t KEEP_AROUND = 8;
constexpr int TRIM_AFTER = 64;
// Shaped code units the average needs before it replaces the font's sample.
constexpr qint64 AVERAGE_MIN = 64;

int Ceil(qreal AValue)
{
    return int(std::ceil(AValue - EPSILON));
}

// True when nothing in AText may run right to left.
bool RunsLeftToRight(const QString &AText, Qt::LayoutDirection ADirection)
{
    if (ADirection == Qt::RightToLeft)
        return false;
    for (const QChar c : AText) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return false;
        default:
            break;
        }
    }
    return true;
}

// True when a piece may not start at APos: inside a surrogate pair or in
// front of a mark that belongs to the character before.
bool InsideCluster(const QString &AText, int APos)
{
    if (APos <= 0 || APos >= AText.size())
        return false;
    const QChar c = AText.at(APos);
    return (c.isLowSurrogate() && AText.at(APos - 1).isHighSurrogate()) || c.isMark();
}

// True when a piece may end at ACut, behind a blank: one blank in sixteen,
// picked by a hash of the four characters in front of it.
bool PicksCut(const QString &AText, int ACut)
{
    if (AText.at(ACut - 1).unicode() > 32)
        return false;
    unsigned hash = 0;
    for (int k = std::max(ACut - 5, 0); k < ACut - 1; ++k)
        hash = hash * 31u + AText.at(k).unicode();
    return ((hash * 2654435761u) >> 28) == 0;
}

} // namespace

struct TXQZRowLayout::TPiece
{
    int Start = 0;
    QString Text;
    qreal X = 0;        // where the piece starts in the row
    qreal Advance = 0;  // how far the next piece starts after it
    // x of each boundary 0 .. length inside the piece, never decreasing;
    // empty until first asked for.
    std::vector<qreal> Bounds;
    // Kept once the piece was drawn (or measured), with its glyphs.
    std::unique_ptr<QTextLayout> Layout;
    // Nothing in the piece runs right to left: its boundaries grow from
    // left to right, and one of them is asked of the layout alone.
    bool LeftToRight = true;
    // False while the advance is an estimate and nothing is shaped.
    bool Exact = true;
    // No code unit can show right to left (XQZIsPlainLeftToRight).
    bool Plain = true;

    int Length() const { return int(Text.size()); }
    int End() const { return Start + Length(); }
};

TXQZRowLayout::TXQZRowLayout(const QFont &AFont)
    : FFont(AFont)
{
}

TXQZRowLayout::~TXQZRowLayout() = default;

int TXQZRowLayout::PieceCount() const
{
    return int(FPieces.size());
}

void TXQZRowLayout::SetFont(const QFont &AFont)
{
    if (AFont == FFont && AFont.resolveMask() == FFont.resolveMask())
        return;
    FFont = AFont;
    Relayout();
}

void TXQZRowLayout::SetDirection(Qt::LayoutDirection ADirection)
{
    if (ADirection == FDirection)
        return;
    FDirection = ADirection;
    Relayout();
}

void TXQZRowLayout::SetEstimating(bool AValue)
{
    FEstimating = AValue;
    if (!FEstimating)
        MakeAllExact();
}

void TXQZRowLayout::Relayout()
{
    ResetAverage();
    // A long estimating row is estimated anew; the caller shapes what shows.
    const bool estimate = FEstimating && FPieces.size() > 4;
    for (TPiece &piece : FPieces) {
        if (estimate)
            Estimate(piece);
        else
            LayOut(piece, FPieces.size() <= 4);
    }
    FEstimated = estimate ? int(FPieces.size()) : 0;
    PlacePieces(0);
}

void TXQZRowLayout::Count(const TPiece &APiece, int ASign)
{
    FEstimated += APiece.Exact ? 0 : ASign;
    FNotPlain += APiece.Plain ? 0 : ASign;
}

QString TXQZRowLayout::Text() const
{
    QString result;
    result.reserve(FLength);
    for (const TPiece &piece : FPieces)
        result += piece.Text;
    return result;
}

int TXQZRowLayout::CommonPrefix(const QString &AText) const
{
    int n = 0;
    const int limit = std::min(FLength, int(AText.size()));
    for (const TPiece &piece : FPieces) {
        const int len = std::min(piece.Length(), limit - n);
        if (len <= 0)
            break;
        const QChar *a = piece.Text.constData();
        const QChar *b = AText.constData() + n;
        if (QStringView(a, len) == QStringView(b, len)) {
            n += len;
            continue;
        }
        int k = 0;
        while (k < len && a[k] == b[k])
            ++k;
        return n + k;
    }
    return n;
}

int TXQZRowLayout::CommonSuffix(const QString &AText, int APrefix) const
{
    int n = 0;
    const int limit = std::min(FLength, int(AText.size())) - APrefix;
    for (auto it = FPieces.rbegin(); it != FPieces.rend(); ++it) {
        const int len = std::min(it->Length(), limit - n);
        if (len <= 0)
            break;
        const QChar *a = it->Text.constData() + it->Length() - len;
        const QChar *b = AText.constData() + AText.size() - n - len;
        if (QStringView(a, len) == QStringView(b, len)) {
            n += len;
            continue;
        }
        int k = 0;
        while (k < len && a[len - 1 - k] == b[len - 1 - k])
            ++k;
        return n + k;
    }
    return n;
}

TXQZRowChange TXQZRowLayout::SetText(const QString &AText, bool AKeepGlyphs)
{
    const int newLength = int(AText.size());
    TXQZRowChange change;
    if (FPieces.empty()) {
        std::vector<TPiece> pieces;
        MakePieces(AText, 0, -1, 0, AKeepGlyphs, false, pieces);
        FPieces = std::move(pieces);
        for (const TPiece &piece : FPieces)
            Count(piece, 1);
        FLength = newLength;
        PlacePieces(0);
        change.NewEnd = newLength;
        return change;
    }
    const int prefix = CommonPrefix(AText);
    if (prefix == FLength && prefix == newLength) {
        change.Start = change.OldEnd = change.NewEnd = FLength;
        return change;
    }
    const int suffix = CommonSuffix(AText, prefix);
    const int delta = newLength - FLength;
    // The cuts in front of the change stand as long as the text they were
    // found in did not change: only those that looked at text from the
    // change on are checked, and the pieces are cut anew from the first
    // that no longer holds.
    std::size_t first = PieceAt(prefix);
    std::size_t check = first;
    while (check > 0 && FPieces[check - 1].Start + PIECE_MAX + 1 >= prefix)
        --check;
    for (std::size_t i = std::max<std::size_t>(check, 1); i <= first; ++i) {
        if (NextCut(AText, FPieces[i - 1].Start) != FPieces[i].Start) {
            first = i - 1;
            break;
        }
    }
    const int start = FPieces[first].Start;
    // What replaces estimated pieces only stays estimated: shaping it would
    // move every position behind it, in view or not.
    const std::size_t last = PieceAt(std::max(FLength - suffix - 1, prefix));
    bool estimated = true;
    for (std::size_t i = first; i <= last; ++i)
        estimated = estimated && !FPieces[i].Exact;
    // Cut anew until a cut in the common end meets an old cut: from there
    // on the cuts are the old ones, moved by delta.
    std::vector<TPiece> pieces;
    const int end = MakePieces(AText, start, newLength - suffix, delta, AKeepGlyphs, FEstimating && estimated, pieces);
    const std::size_t kept = end < newLength ? PieceAt(end - delta) : FPieces.size();
    const qreal oldX = kept < FPieces.size() ? FPieces[kept].X : 0;
    for (std::size_t i = first; i < kept; ++i)
        Count(FPieces[i], -1);
    for (const TPiece &piece : pieces)
        Count(piece, 1);
    for (std::size_t i = kept; i < FPieces.size(); ++i)
        FPieces[i].Start += delta;
    const auto at = FPieces.erase(FPieces.begin() + std::ptrdiff_t(first), FPieces.begin() + std::ptrdiff_t(kept));
    FPieces.insert(at, std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    FLength = newLength;
    PlacePieces(first);
    change.Start = start;
    change.NewEnd = end;
    change.OldEnd = end - delta;
    const std::size_t moved = first + pieces.size();
    change.Shift = moved < FPieces.size() ? FPieces[moved].X - oldX : 0;
    return change;
}

int TXQZRowLayout::NextCut(const QString &AText, int AStart)
{
    const int n = int(AText.size());
    if (n - AStart <= PIECE_MAX)
        return n;
    // Behind a blank that the characters in front of it pick: such a cut
    // depends only on the text next to it, so that after an edit the cuts
    // soon fall where they fell before and the pieces behind are kept.
    for (int p = AStart + PIECE_MIN; p <= AStart + PIECE_MAX; ++p)
        if (PicksCut(AText, p) && !InsideCluster(AText, p))
            return p;
    // None (a long word, text without blanks): at a space when there is
    // one in the second half of the piece; otherwise between two
    // characters.
    int end = AStart + PIECE_SIZE;
    int cut = end;
    while (cut > AStart + PIECE_SIZE / 2 && AText.at(cut - 1).unicode() > 32)
        --cut;
    if (cut > AStart + PIECE_SIZE / 2)
        end = cut;
    while (end > AStart + 1 && InsideCluster(AText, end))
        --end;
    return end;
}

int TXQZRowLayout::MakePieces(const QString &AText, int AStart, int ASyncFrom, int ADelta, bool AKeepGlyphs,
                              bool AEstimate, std::vector<TPiece> &AResult)
{
    const int n = int(AText.size());
    // The changed text ends where the common end begins (or at the end).
    const bool large = (ASyncFrom >= 0 ? ASyncFrom : n) - AStart > 4 * PIECE_MAX;
    const bool estimate = AEstimate || (FEstimating && large);
    int start = AStart;
    while (start < n) {
        if (ASyncFrom >= 0 && start >= ASyncFrom) {
            const int old = start - ADelta;
            const std::size_t at = PieceAt(old);
            if (old < FLength && FPieces[at].Start == old)
                break;
        }
        const int end = NextCut(AText, start);
        TPiece piece;
        piece.Start = start;
        piece.Text = AText.mid(start, end - start);
        piece.Plain = XQZIsPlainLeftToRight(piece.Text.constData(), piece.Length());
        // The first few pieces (an edit) keep their glyphs for the paint
        // that follows.
        if (estimate)
            Estimate(piece);
        else
            LayOut(piece, AKeepGlyphs || !large || AResult.size() < 4);
        AResult.push_back(std::move(piece));
        start = end;
    }
    return start;
}

void TXQZRowLayout::ReleaseGlyphs()
{
    for (TPiece &piece : FPieces)
        DropLayout(piece);
}

void TXQZRowLayout::LayOut(TPiece &APiece, bool AKeep)
{
    APiece.Layout.reset();
    APiece.Bounds.clear();
    QTextLayout *layout = DrawLayout(APiece);
    const QTextLine line = layout->lineAt(0);
    APiece.Advance = line.isValid() ? line.horizontalAdvance() : 0;
    APiece.LeftToRight = RunsLeftToRight(APiece.Text, FDirection);
    APiece.Exact = true;
    // A piece of a large change drops its glyphs again: it is shaped anew
    // when it is measured or comes into view.
    if (!AKeep)
        APiece.Layout.reset();
    ++FLaidOut;
    if (FEstimating) {
        // Older advances count half once there are many: the average follows
        // the text that is shaped now.
        if (FShapedLength > (qint64(1) << 20)) {
            FShapedLength /= 2;
            FShapedAdvance /= 2;
        }
        FShapedAdvance += APiece.Advance;
        FShapedLength += APiece.Length();
    }
}

void TXQZRowLayout::Estimate(TPiece &APiece)
{
    APiece.Layout.reset();
    APiece.Bounds.clear();
    APiece.Advance = APiece.Length() * AverageAdvance();
    APiece.LeftToRight = true;
    APiece.Exact = false;
}

void TXQZRowLayout::ResetAverage()
{
    FShapedAdvance = 0;
    FShapedLength = 0;
    FSampleAdvance = 0;
}

qreal TXQZRowLayout::AverageAdvance()
{
    if (FShapedLength >= AVERAGE_MIN)
        return FShapedAdvance / qreal(FShapedLength);
    if (FSampleAdvance <= 0) {
        // Nothing shaped yet: a sentence of the font, shaped once.
        static const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog. 0123456789");
        QTextLayout layout(sample, FFont);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal advance = line.isValid() ? line.horizontalAdvance() / qreal(sample.size()) : 0;
        FSampleAdvance = advance > 0 ? advance : 1;
    }
    return FSampleAdvance;
}

bool TXQZRowLayout::Shape(std::size_t AIndex)
{
    TPiece &piece = FPieces[AIndex];
    if (piece.Exact)
        return false;
    const qreal old = piece.Advance;
    LayOut(piece, true);
    --FEstimated;
    if (piece.Advance != old)
        PlacePieces(AIndex + 1);
    return true;
}

int TXQZRowLayout::MakeExact(int AAnchor, qreal ABefore, qreal AAfter)
{
    if (FEstimated == 0 || FPieces.empty())
        return 0;
    AAnchor = std::clamp(AAnchor, 0, FLength);
    const std::size_t anchor = PieceAt(AAnchor);
    int shaped = Shape(anchor) ? 1 : 0;
    // Outwards from the anchor, each side up to the first piece beyond the
    // span (taken as well). Shaping a piece left of the anchor moves the
    // anchor, so the distance is taken again for each piece.
    for (std::size_t i = anchor; i-- > 0;) {
        const bool beyond = X(AAnchor) - (FPieces[i].X + FPieces[i].Advance) > ABefore;
        shaped += Shape(i) ? 1 : 0;
        if (beyond)
            break;
    }
    for (std::size_t i = anchor + 1; i < FPieces.size(); ++i) {
        const bool beyond = FPieces[i].X - X(AAnchor) > AAfter;
        shaped += Shape(i) ? 1 : 0;
        if (beyond)
            break;
    }
    if (FCreatedSinceTrim > TRIM_AFTER)
        TrimLayouts(PieceAt(AAnchor));
    return shaped;
}

void TXQZRowLayout::MakeAllExact()
{
    if (FEstimated == 0)
        return;
    for (TPiece &piece : FPieces)
        if (!piece.Exact)
            LayOut(piece, FPieces.size() <= 4);
    FEstimated = 0;
    PlacePieces(0);
}

void TXQZRowLayout::TrimLayouts(std::size_t AKeepAround)
{
    FCreatedSinceTrim = 0;
    for (std::size_t i = 0; i < FPieces.size(); ++i)
        if (i + KEEP_AROUND < AKeepAround || i > AKeepAround + KEEP_AROUND)
            DropLayout(FPieces[i]);
}

void TXQZRowLayout::DropLayout(TPiece &APiece)
{
    APiece.Layout.reset();
    APiece.Bounds.clear();
    APiece.Bounds.shrink_to_fit();
}

int TXQZRowLayout::KeptLayouts() const
{
    return int(std::count_if(FPieces.begin(), FPieces.end(), [](const TPiece &A) { return bool(A.Layout); }));
}

void TXQZRowLayout::Measure(TPiece &APiece)
{
    if (!APiece.Bounds.empty())
        return;
    QTextLayout *layout = DrawLayout(APiece);
    const QTextLine line = layout->lineAt(0);
    const int n = APiece.Length();
    APiece.Bounds.assign(std::size_t(n) + 1, 0);
    qreal x = 0;
    for (int k = 0; k <= n; ++k) {
        if (line.isValid() && k > 0)
            x = std::max(x, line.cursorToX(k));
        APiece.Bounds[std::size_t(k)] = x;
    }
    // The boundary inside a pair has no position of its own: it takes the
    // one behind the pair.
    for (int k = 1; k < n; ++k)
        if (APiece.Text.at(k - 1).isHighSurrogate() && APiece.Text.at(k).isLowSurrogate())
            APiece.Bounds[std::size_t(k)] = APiece.Bounds[std::size_t(k) + 1];
}

QTextLayout *TXQZRowLayout::DrawLayout(TPiece &APiece)
{
    if (!APiece.Layout) {
        APiece.Layout = std::make_unique<QTextLayout>(APiece.Text, FFont);
        APiece.Layout->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(FDirection);
        APiece.Layout->setTextOption(option);
        APiece.Layout->beginLayout();
        QTextLine line = APiece.Layout->createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        APiece.Layout->endLayout();
        FShapedUnits += APiece.Length();
        ++FCreatedSinceTrim;
    }
    return APiece.Layout.get();
}

void TXQZRowLayout::PlacePieces(std::size_t AFrom)
{
    qreal x = AFrom > 0 && AFrom <= FPieces.size() ? FPieces[AFrom - 1].X + FPieces[AFrom - 1].Advance : 0;
    for (std::size_t i = AFrom; i < FPieces.size(); ++i) {
        FPieces[i].X = x;
        x += FPieces[i].Advance;
    }
}

std::size_t TXQZRowLayout::PieceAt(int APos) const
{
    if (FPieces.empty())
        return 0;
    const auto it = std::upper_bound(FPieces.begin(), FPieces.end(), APos,
                                     [](int P, const TPiece &A) { return P < A.Start; });
    return it == FPieces.begin() ? 0 : std::size_t(it - FPieces.begin()) - 1;
}

qreal TXQZRowLayout::X(int APos)
{
    if (FPieces.empty())
        return 0;
    APos = std::clamp(APos, 0, FLength);
    TPiece &piece = FPieces[PieceAt(APos)];
    const int local = std::min(APos - piece.Start, piece.Length());
    if (!piece.Exact) {
        // Spread evenly over the estimated advance; inside a pair the
        // boundary behind the pair.
        int k = local;
        if (k > 0 && k < piece.Length() && piece.Text.at(k - 1).isHighSurrogate()
            && piece.Text.at(k).isLowSurrogate())
            ++k;
        return piece.X + (piece.Length() > 0 ? piece.Advance * k / piece.Length() : 0);
    }
    if (piece.Bounds.empty() && piece.LeftToRight) {
        // The boundary alone; inside a pair it is the one behind the pair.
        int k = local;
        if (k > 0 && k < piece.Length() && piece.Text.at(k - 1).isHighSurrogate()
            && piece.Text.at(k).isLowSurrogate())
            ++k;
        const QTextLine line = DrawLayout(piece)->lineAt(0);
        return piece.X + (k > 0 && line.isValid() ? std::max(line.cursorToX(k), qreal(0)) : 0);
    }
    Measure(piece);
    return piece.X + piece.Bounds[std::size_t(local)];
}

int TXQZRowLayout::Extent(int ACount)
{
    if (ACount <= 0 || FPieces.empty())
        return 0;
    return std::max(Ceil(X(ACount)), 0);
}

int TXQZRowLayout::Width()
{
    return Extent(FLength);
}

int TXQZRowLayout::FirstExtentAbove(int AX)
{
    // The first piece that ends beyond AX; then the first boundary in it.
    auto it = std::partition_point(FPieces.begin(), FPieces.end(),
                                   [AX](const TPiece &A) { return Ceil(A.X + A.Advance) <= AX; });
    for (; it != FPieces.end(); ++it) {
        if (!it->Exact || (it->Bounds.empty() && it->LeftToRight)) {
            // Boundaries that only grow: searched, each asked of the layout.
            int lo = 1;
            int hi = it->Length() + 1;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (std::max(Ceil(X(it->Start + mid)), 0) > AX)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            if (lo <= it->Length())
                return it->Start + lo;
            continue;
        }
        Measure(*it);
        for (int k = 1; k <= it->Length(); ++k)
            if (std::max(Ceil(it->X + it->Bounds[std::size_t(k)]), 0) > AX)
                return it->Start + k;
    }
    return FLength + 1;
}

void TXQZRowLayout::Draw(QPainter *APainter, qreal X, qreal Y, qreal AVisibleLeft, qreal AVisibleRight)
{
    // Glyphs reach a little beyond their advance (italics, overhangs): one
    // piece more on each side is drawn than the span strictly needs.
    auto it = std::partition_point(FPieces.begin(), FPieces.end(),
                                   [&](const TPiece &A) { return X + A.X + A.Advance < AVisibleLeft; });
    if (it != FPieces.begin())
        --it;
    for (int after = 0; it != FPieces.end() && after < 2; ++it) {
        if (X + it->X > AVisibleRight)
            ++after;
        if (it->Exact)
            DrawLayout(*it)->draw(APainter, QPointF(X + it->X, Y));
    }
}
