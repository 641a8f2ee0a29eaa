/*
 * Holds an input method's composition and draws it. Assign copies the event's text, its clamped
 * format ranges and its cursor, and reports whether anything shown changed; a change drops the
 * cached layout. Layout lays out one line for a font and keeps it until the font or the content
 * changes. Width, CursorX and Paint all measure through that cached layout.
 */
#include "controls/XQZEditPreedit.h"

#include "framework/XQZRowMeasure.h"

#include <QPainter>
#include <QPalette>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

TXQZEditPreedit::TXQZEditPreedit() = default;
TXQZEditPreedit::~TXQZEditPreedit() = default;

bool TXQZEditPreedit::Assign(const QInputMethodEvent &AEvent)
{
    const QString text = AEvent.preeditString();
    QList<QTextLayout::FormatRange> formats;
    // Without a Cursor attribute, the cursor sits after the last character and is shown.
    int cursor = int(text.size());
    bool cursorVisible = true;
    for (const QInputMethodEvent::Attribute &a : AEvent.attributes()) {
        if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            // The ranges are clamped into the text: for a text of 3, start 5 and length 2 become
            // start 3 and length 0, and the range is dropped.
            const int start = std::clamp(a.start, 0, int(text.size()));
            const int length = std::clamp(a.length, 0, int(text.size()) - start);
            if (format.isValid() && length > 0)
                formats.append(QTextLayout::FormatRange{start, length, format});
        } else if (a.type == QInputMethodEvent::Cursor) {
            cursor = std::clamp(a.start, 0, int(text.size()));
            // A Cursor attribute with length 0 hides the input method's cursor.
            cursorVisible = a.length != 0;
        }
    }
    if (formats.isEmpty() && !text.isEmpty()) {
        // An input method that gives no formats still gets its composition
        // told apart from the text: underlined, as the platform edits do.
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        formats.append(QTextLayout::FormatRange{0, int(text.size()), underline});
    }
    // The sizes are compared first, so std::equal never reads past the end of FFormats.
    const bool changed = text != FText || cursor != FCursor || cursorVisible != FCursorVisible
                         || formats.size() != FFormats.size()
                         || !std::equal(formats.begin(), formats.end(), FFormats.begin(),
                                        [](const auto &a, const auto &b) {
                                            return a.start == b.start && a.length == b.length
                                                && a.format == b.format;
                                        });
    FText = text;
    FFormats = formats;
    FCursor = cursor;
    FCursorVisible = cursorVisible;
    // The fields are stored either way, but the layout is rebuilt only when what is shown differs.
    if (changed)
        FLayout.reset();
    return changed;
}

void TXQZEditPreedit::Clear()
{
    FText.clear();
    FFormats.clear();
    FCursor = 0;
    FCursorVisible = true;
    FLayout.reset();
}

QTextLayout *TXQZEditPreedit::Layout(const QFont &AFont) const
{
    // The cache is keyed on the font alone, because Assign and Clear reset it whenever the content
    // changes.
    if (!FLayout || !(FLayout->font() == AFont)) {
        FLayout = TXQZRowMeasure(AFont).Prepare(FText);
        // The formats take effect with a fresh layout of the same row.
        FLayout->setFormats(FFormats);
        FLayout->beginLayout();
        QTextLine line = FLayout->createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        FLayout->endLayout();
    }
    return FLayout.get();
}

int TXQZEditPreedit::Width(const QFont &AFont) const
{
    if (FText.isEmpty())
        return 0;
    const QTextLine line = Layout(AFont)->lineAt(0);
    // The epsilon keeps float noise from adding a pixel: 40.0000001 gives 40, while 40.3 gives 41.
    return line.isValid() ? int(std::ceil(line.naturalTextWidth() - 1e-6)) : 0;
}

int TXQZEditPreedit::CursorX(const QFont &AFont) const
{
    if (FText.isEmpty())
        return 0;
    const QTextLine line = Layout(AFont)->lineAt(0);
    return line.isValid() ? int(std::lround(line.cursorToX(FCursor))) : 0;
}

QRect TXQZEditPreedit::Paint(QPainter *APainter, const QFont &AFont, const QPalette &APalette, QPoint AAt,
                             int ARowHeight, int ACursorWidth) const
{
    if (FText.isEmpty())
        return QRect();
    QTextLayout *layout = Layout(AFont);
    // The area is widened by the cursor's width, so a cursor after the last character is still
    // covered.
    const QRect area(AAt, QSize(Width(AFont) + ACursorWidth, ARowHeight));
    APainter->save();
    // The composition covers what follows the caret while it is composed.
    APainter->fillRect(area, APalette.color(QPalette::Base));
    APainter->setPen(APalette.color(QPalette::Text));
    // The line sits at (0, 0) in the layout, so drawing at AAt puts its top left corner there.
    layout->draw(APainter, QPointF(AAt));
    if (FCursorVisible)
        APainter->fillRect(QRect(AAt.x() + CursorX(AFont), AAt.y(), ACursorWidth, ARowHeight),
                           APalette.color(QPalette::Text));
    APainter->restore();
    return area;
}
