#pragma once
// The composition an input method is showing in an edit control (the
// preedit): the text being composed, the formats the input method gives its
// parts (underlines, highlights) and its own cursor. It never enters the
// edit's text or undo stack; the edit draws it at the caret over the row.

#include "framework/XQZExport.h"

#include <QInputMethodEvent>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QFont;
class QPalette;

class XQZ_EXPORT TXQZEditPreedit
{
public:
    TXQZEditPreedit();
    ~TXQZEditPreedit();
    TXQZEditPreedit(const TXQZEditPreedit &) = delete;
    TXQZEditPreedit &operator=(const TXQZEditPreedit &) = delete;

    // Takes the preedit of AEvent (its text, its text formats and its
    // cursor); true when what is shown changed.
    bool Assign(const QInputMethodEvent &AEvent);
    void Clear();

    const QString &Text() const { return FText; }
    bool IsEmpty() const { return FText.isEmpty(); }
    // The input method's cursor inside the composition (0 … length), and
    // whether it is to be shown.
    int Cursor() const { return FCursor; }
    bool CursorVisible() const { return FCursorVisible; }

    // Width of the composition in AFont, in whole pixels.
    int Width(const QFont &AFont) const;
    // x of the input method's cursor, from the composition's left edge.
    int CursorX(const QFont &AFont) const;
    // Draws the composition with its top left corner at AAt, ARowHeight
    // high, over a background of the row's colour; the input method's
    // cursor is drawn ACursorWidth pixels wide. Returns the area painted.
    QRect Paint(QPainter *APainter, const QFont &AFont, const QPalette &APalette, QPoint AAt, int ARowHeight,
                int ACursorWidth) const;

private:
    QTextLayout *Layout(const QFont &AFont) const;

    QString FText;
    QList<QTextLayout::FormatRange> FFormats;
    int FCursor = 0;
    bool FCursorVisible = true;
    // The composition laid out for the font it was last asked about.
    mutable std::unique_ptr<QTextLayout> FLayout;
};
