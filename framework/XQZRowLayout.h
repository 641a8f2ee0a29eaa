#pragma once
// One row of text (a single line, no wrapping) kept laid out for as long as
// its text lives. The text is held in pieces of a few hundred code units,
// each shaped on its own and placed side by side on one baseline, so that
// - a change of the text lays out again only the pieces it touched (the
//   common start and end of the old and new text are kept);
// - the position of a boundary costs one piece, not the whole row
//   (QTextLine::cursorToX sums the advances from the start of its line);
// - drawing touches only the pieces inside the visible span.
// A text of up to one piece is laid out exactly as one QTextLayout line.
// Longer texts are cut behind blanks that the text next to them picks, so
// that a cut depends only on the text near it: a text cut after edits is
// cut where a fresh layout of the same text cuts it, and measures the
// same. A long run without blanks is cut where the piece gets long, never
// inside a surrogate pair or before a combining mark.
//
// Extents follow TXQZRowMeasure: whole pixels, never decreasing; the inner
// unit of a surrogate pair has the extent of the whole pair.
//
// A row that estimates (SetEstimating) does not shape the pieces of a large
// change at all: each gets the average advance per code unit of what was
// shaped so far (of a sample of the font before that) times its length,
// and positions inside it are spread evenly. Such a row shapes only on
// request (MakeExact, for the part that shows), so that a pasted megabyte
// costs the part in view. Positions in and next to exact pieces are exact
// relative to each other; absolute positions beyond estimated pieces move
// when those become exact, which the caller answers by keeping a position
// in view as its anchor.

#include "framework/XQZExport.h"

#include <QFont>
#include <QtGlobal>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

// What SetText laid out anew: the pieces from Start to NewEnd of the new
// text, which were the pieces from Start to OldEnd of the old one. Behind
// them the pieces are the old ones, Shift pixels further right.
struct TXQZRowChange
{
    int Start = 0;
    int OldEnd = 0;
    int NewEnd = 0;
    qreal Shift = 0;
};

class XQZ_EXPORT TXQZRowLayout
{
public:
    // Shortest and longest piece cut from a long text, and the size a run
    // without blanks is cut at.
    static constexpr int PIECE_MIN = 32;
    static constexpr int PIECE_MAX = 384;
    static constexpr int PIECE_SIZE = 256;

    explicit TXQZRowLayout(const QFont &AFont = QFont());
    ~TXQZRowLayout();
    TXQZRowLayout(const TXQZRowLayout &) = delete;
    TXQZRowLayout &operator=(const TXQZRowLayout &) = delete;

    const QFont &Font() const { return FFont; }
    // Another font lays every piece out again; the same font changes nothing.
    void SetFont(const QFont &AFont);
    Qt::LayoutDirection Direction() const { return FDirection; }
    void SetDirection(Qt::LayoutDirection ADirection);
    // Whether large changes (and a new font or direction of a long row) are
    // estimated instead of shaped; off by default. Switching it off shapes
    // every estimated piece.
    bool Estimating() const { return FEstimating; }
    void SetEstimating(bool AValue);

    int Length() const { return FLength; }
    // The text again, from its pieces.
    QString Text() const;
    // Lays out the pieces the change from the current text touched. The
    // row keeps the pieces' own copies, never a share of AText (a share
    // would make the owner's next edit copy all of it). A large change
    // drops the glyphs of its pieces once their advances are known, unless
    // AKeepGlyphs (a caller about to ask positions all along the row).
    TXQZRowChange SetText(const QString &AText, bool AKeepGlyphs = false);
    // Drops every piece's glyphs and boundaries; a piece is shaped again
    // when it is next asked or drawn. Positions stay the same.
    void ReleaseGlyphs();

    // The x of the boundary in front of code unit APos (0 .. Length), from
    // the row's origin.
    qreal X(int APos);
    // Whole-pixel extent of the first ACount code units (0 for none).
    int Extent(int ACount);
    // Width of the whole row in whole pixels (the extent of all of it).
    int Width();
    // The smallest count whose extent exceeds AX (Length + 1 when none does).
    int FirstExtentAbove(int AX);

    // Shapes the estimated pieces that lie (partly) between ABefore pixels
    // left and AAfter pixels right of the boundary in front of AAnchor, and
    // one piece more on each side (those Draw may touch). The span is
    // measured from the anchor as it stands after each piece is shaped.
    // Returns how many pieces were shaped; positions beyond any of them
    // may have moved.
    int MakeExact(int AAnchor, qreal ABefore, qreal AAfter);
    // Shapes every estimated piece.
    void MakeAllExact();
    // How many pieces are estimated (0: every position is exact).
    int EstimatedPieces() const { return FEstimated; }
    // No code unit of the row can show right to left (as
    // XQZIsPlainLeftToRight over the whole text, kept per piece).
    bool PlainLeftToRight() const { return FNotPlain == 0; }

    // Draws the pieces that show between AVisibleLeft and AVisibleRight
    // (painter x) with the row's origin at (X, Y), top of the row at Y.
    // Estimated pieces are not drawn (their glyphs have no place yet).
    void Draw(QPainter *APainter, qreal X, qreal Y, qreal AVisibleLeft, qreal AVisibleRight);

    // Diagnostics.
    int PieceCount() const;
    // How many pieces were laid out since the row was created.
    int LaidOutPieces() const { return FLaidOut; }
    // How many code units were shaped since the row was created (a piece
    // shaped again after its glyphs were dropped counts again).
    qint64 ShapedUnits() const { return FShapedUnits; }
    // How many pieces keep their glyphs at the moment.
    int KeptLayouts() const;

private:
    struct TPiece;

    // Where the piece that starts at AStart ends.
    static int NextCut(const QString &AText, int AStart);
    // Cuts AText into pieces from AStart on and lays them out (or, with
    // AEstimate, or when the change is large in an estimating row, estimates
    // them), up to its end or, from ASyncFrom on (-1: never), up to a cut
    // that ADelta characters earlier is the start of a present piece (a
    // change is large by its length up to ASyncFrom). Returns where it
    // stopped.
    int MakePieces(const QString &AText, int AStart, int ASyncFrom, int ADelta, bool AKeepGlyphs,
                   bool AEstimate, std::vector<TPiece> &AResult);
    // How many code units AText has in common with the row at its start,
    // and at its end (not reaching into the common start).
    int CommonPrefix(const QString &AText) const;
    int CommonSuffix(const QString &AText, int APrefix) const;
    // Shapes the piece for its advance; AKeep keeps the glyphs.
    void LayOut(TPiece &APiece, bool AKeep);
    // Gives the piece the estimated advance of its length (glyphs dropped).
    void Estimate(TPiece &APiece);
    // Shapes the estimated piece AIndex and places the pieces after it.
    bool Shape(std::size_t AIndex);
    // The average advance per code unit that estimates use.
    qreal AverageAdvance();
    // Forgets the shaped advances the average was taken from.
    void ResetAverage();
    // Drops the glyphs and boundaries of pieces far from AKeepAround once
    // many pieces keep theirs.
    void TrimLayouts(std::size_t AKeepAround);
    void DropLayout(TPiece &APiece);
    // Adds (ASign 1) or removes (-1) the piece from the row's counts.
    void Count(const TPiece &APiece, int ASign);
    // A new font or direction: the pieces are shaped again (or estimated).
    void Relayout();
    // The boundaries of the piece, measured on first use.
    void Measure(TPiece &APiece);
    void PlacePieces(std::size_t AFrom);
    // The piece holding code unit APos (the last for APos = Length).
    std::size_t PieceAt(int APos) const;
    QTextLayout *DrawLayout(TPiece &APiece);

    QFont FFont;
    Qt::LayoutDirection FDirection = Qt::LayoutDirectionAuto;
    int FLength = 0;
    std::vector<TPiece> FPieces;
    int FLaidOut = 0;
    qint64 FShapedUnits = 0;
    bool FEstimating = false;
    int FEstimated = 0;
    int FNotPlain = 0;
    // Layouts made since the last look for far pieces' glyphs to drop.
    int FCreatedSinceTrim = 0;
    // The shaped advances and lengths the average is taken from, and the
    // font's sample average used before anything was shaped (0: unknown).
    qreal FShapedAdvance = 0;
    qint64 FShapedLength = 0;
    qreal FSampleAdvance = 0;
};
