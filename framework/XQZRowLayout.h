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

    // Draws the pieces that show between AVisibleLeft and AVisibleRight
    // (painter x) with the row's origin at (X, Y), top of the row at Y.
    void Draw(QPainter *APainter, qreal X, qreal Y, qreal AVisibleLeft, qreal AVisibleRight);

    // Diagnostics.
    int PieceCount() const;
    // How many pieces were laid out since the row was created.
    int LaidOutPieces() const { return FLaidOut; }

private:
    struct TPiece;

    // Where the piece that starts at AStart ends.
    static int NextCut(const QString &AText, int AStart);
    // Cuts AText into pieces from AStart on and lays them out, up to its
    // end or, from ASyncFrom on (-1: never), up to a cut that ADelta
    // characters earlier is the start of a present piece. Returns where it
    // stopped.
    int MakePieces(const QString &AText, int AStart, int ASyncFrom, int ADelta, bool AKeepGlyphs,
                   std::vector<TPiece> &AResult);
    // How many code units AText has in common with the row at its start,
    // and at its end (not reaching into the common start).
    int CommonPrefix(const QString &AText) const;
    int CommonSuffix(const QString &AText, int APrefix) const;
    // Shapes the piece for its advance; AKeep keeps the glyphs.
    void LayOut(TPiece &APiece, bool AKeep);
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
};
