// The framework pieces the edit controls stand on: the 256-member set, the
// LIFO buffer of the undo stacks, the process-wide edit mode, the row
// measuring helper, the caret, the bevel and the scroll bar.

#include "framework/XQZBevel.h"
#include "framework/XQZCaret.h"
#include "framework/XQZDynLIFOBuffer.h"
#include "framework/XQZEditMode.h"
#include "framework/XQZRowLayout.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZScrollBar.h"
#include "framework/XQZSet256.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QTimerEvent>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fires a timer the way the event loop does.
void FireTimer(QTimer *ATimer)
{
    // An inactive timer's id is -1, and QTimer answers only to its own id, so firing it would do
    // nothing; the fatal assertion leaves only this helper.
    ASSERT_TRUE(ATimer->isActive());
    QTimerEvent tick(ATimer->timerId());
    // sendEvent delivers at once, so the timeout slots have run on return, with no event loop and
    // no wait.
    QCoreApplication::sendEvent(ATimer, &tick);
}

TEST(Set256, HoldsMembersBeyondSixtyFour)
{
    TXQZSet256<unsigned char> set{' ', 200, 255};
    EXPECT_TRUE(set.Contains(' '));
    EXPECT_TRUE(set.Contains(200));
    EXPECT_TRUE(set.Contains(255));
    EXPECT_FALSE(set.Contains(201));
    // 0x100 + ' ' is 288, which cut to a byte would be the member ' '. False shows that values
    // above 255 are refused, not truncated, just as -1 is refused rather than read as 255.
    EXPECT_FALSE(set.Contains(char16_t(0x100 + ' '))); // above 255: never a member
    EXPECT_FALSE(set.Contains(-1));
    set.Exclude(200);
    EXPECT_FALSE(set.Contains(200));
    // After Exclude the set is {' ', 255}; + is union, - difference and * intersection, so * {255,
    // 'x'} leaves {255}.
    EXPECT_TRUE((set + TXQZSet256<unsigned char>{'a'}).Contains('a'));
    EXPECT_EQ(set - set, TXQZSet256<unsigned char>());
    EXPECT_TRUE((set - set).IsEmpty());
    EXPECT_EQ((set * TXQZSet256<unsigned char>{255, 'x'}), (TXQZSet256<unsigned char>{255}));
}

TEST(Set256, SignedCharactersCountFrom128)
{
    // Where char is signed, char(0xE9) is -23; the member sits at its byte value 233, not at 0x69,
    // which is 233 less 128.
    TXQZSet256<char> set{char(0xE9)};
    EXPECT_TRUE(set.Contains(0xE9));
    EXPECT_FALSE(set.Contains(0x69));
}

TEST(DynLIFOBuffer, PopsNewestFirstAndDropsOldestWhenFull)
{
    TXQZDynLIFOBuffer<int> buffer;
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.Get(), nullptr);
    for (int i = 1; i <= 3; ++i)
        buffer.Put(std::make_unique<int>(i));
    EXPECT_EQ(*buffer.Peek(), 3);
    // With 1, 2 and 3 stored, a limit of 2 keeps 2 and 3. In circle mode the Put of 4 pushes out
    // 2, so Get yields 4, then 3.
    buffer.SetMaxEntries(2); // drops the oldest, 1
    EXPECT_EQ(buffer.Count(), 2);
    EXPECT_TRUE(buffer.Put(std::make_unique<int>(4))); // circle mode: drops 2
    EXPECT_EQ(*buffer.Get(), 4);
    EXPECT_EQ(*buffer.Get(), 3);
    EXPECT_TRUE(buffer.IsEmpty());

    // Without circle mode a full buffer refuses the entry: Put returns false, and 7 is not stored.
    buffer.SetCircleMode(false);
    buffer.Put(std::make_unique<int>(5));
    buffer.Put(std::make_unique<int>(6));
    EXPECT_FALSE(buffer.Put(std::make_unique<int>(7)));
    EXPECT_EQ(*buffer.Peek(), 6);
    buffer.Clear();
    EXPECT_EQ(buffer.Count(), 0);
}

TEST(EditMode, StartsInInsertModeAndReportsOnlyChanges)
{
    TXQZApplication app;
    EXPECT_EQ(app.EditMode(), TXQZEditModes{emInsert});
    int changes = 0;
    app.SetOnEditModeChange([&changes](TXQZApplication *) { ++changes; });
    // Setting the unchanged mode must not call the handler.
    app.SetEditMode(TXQZEditModes{emInsert});
    EXPECT_EQ(changes, 0);
    app.SetModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(app.EditMode(), (TXQZEditModes{emInsert, emShift, emCtrl}));
    EXPECT_EQ(changes, 1);
    // An identical SetModifiers is no change, so the count stays at 1.
    app.SetModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(changes, 1);
    // Alt replaces Shift and Ctrl rather than adding to them, and emInsert stays.
    app.SetModifiers(Qt::AltModifier);
    EXPECT_EQ(app.EditMode(), (TXQZEditModes{emInsert, emAlt}));
    EXPECT_EQ(&XQZApplication(), &XQZApplication());
}

TEST(RowMeasure, ExtentsNeverDecreaseAndPairsShareOne)
{
    TXQZRowMeasure measure(QApplication::font());
    // The four UTF-8 bytes form one character taking two UTF-16 units, so text has 2 + 2 + 5 = 9
    // units with one extent each.
    const QString text = QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("cd  e");
    std::vector<int> extents;
    // -1 means no limit. The extents accumulate, so the first is above 0 and the last is the whole
    // width.
    const int fit = measure.Measure(text, -1, extents);
    ASSERT_EQ(extents.size(), std::size_t(text.size()));
    EXPECT_EQ(fit, text.size());
    for (std::size_t i = 1; i < extents.size(); ++i)
        EXPECT_LE(extents[i - 1], extents[i]) << "at " << i;
    EXPECT_EQ(extents[2], extents[3]); // the two halves of the pair
    EXPECT_GT(extents[0], 0);
    EXPECT_EQ(extents.back(), measure.TextWidth(text));

    const int limit = extents[1];
    // The limit equals the second unit's extent, so exactly 2 units fit; a unit whose extent
    // equals the limit still fits.
    EXPECT_EQ(measure.Measure(text, limit, extents), 2);
    // Measure empties the vector it is given, so nothing from the previous call remains.
    EXPECT_EQ(measure.Measure(QString(), 100, extents), 0);
    EXPECT_TRUE(extents.empty());
    EXPECT_GT(measure.TextHeight(QStringLiteral("Gg")), 0);
}

// A very long row is measured in pieces: the extents still grow with every
// character, the pairs keep one extent, and the whole adds up to the row's
// width as one layout gives it (kerning does not reach across the blanks the
// pieces end at).
TEST(RowMeasure, LongRowsAreMeasuredInPiecesThatAddUp)
{
    TXQZRowMeasure measure(QApplication::font());
    QString text;
    // Each round adds 12 + 2 + 11 = 25 units, so text ends at exactly 20000.
    while (text.size() < 20000)
        text += QStringLiteral("Wavy words, ") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral(" AVAT fin. ");
    std::vector<int> extents;
    EXPECT_EQ(measure.Measure(text, -1, extents), text.size());
    ASSERT_EQ(extents.size(), std::size_t(text.size()));
    for (std::size_t i = 1; i < extents.size(); ++i) {
        ASSERT_LE(extents[i - 1], extents[i]) << "at " << i;
        if (text.at(int(i) - 1).isHighSurrogate())
            ASSERT_EQ(extents[i - 1], extents[i]) << "at " << i;
    }
    const int whole = measure.EndExtent(text);
    // Every piece rounds its width up by less than a pixel.
    EXPECT_GE(extents.back(), whole);
    // At most 20000 / 128 + 1 = 157 pixels of rounding are allowed.
    EXPECT_LE(extents.back(), whole + int(text.size() / 128) + 1);
    const int limit = extents[9999];
    // Units 0 to 9999 fit. Unit 10000 fits as well only if its extent equals limit, as the second
    // half of a pair would.
    EXPECT_EQ(measure.Measure(text, limit, extents), 10000 + int(extents[10000] == limit));
}

// A long row edited again and again is cut and measured as a fresh row of
// the same text (tab stops and shaping follow the pieces, so the cuts must
// not depend on the edits before), and an edit lays out only the pieces
// near it; behind them positions move by the shift the change reports.
TEST(RowLayout, EditedRowMatchesAFreshOne)
{
    const QStringList words = {QStringLiteral("Wavy"), QStringLiteral("words,"), QStringLiteral("\t"),
                               QStringLiteral("AVAT"), QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("fin."),
                               QString(300, QLatin1Char('x')), QStringLiteral("e\u0301t\u00e9")};
    QRandomGenerator random(5);
    auto someWords = [&](int ACount) {
        QString text;
        // The combining-accent word can be picked only as word 39, 79 and so on, so inserts of 1
        // to 3 words never contain it.
        for (int i = 0; i < ACount; ++i)
            text += words[int(random.bounded(i % 40 == 39 ? words.size() : words.size() - 1))] + QLatin1Char(' ');
        return text;
    };
    QString text = someWords(700);
    TXQZRowLayout row(QApplication::font());
    row.SetText(text);
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const int at = int(random.bounded(text.size() + 1));
        // Every fifth step removes up to 599 units and the others up to 3, clipped at the end of
        // the text.
        const int removed = std::min(int(random.bounded(step % 5 == 0 ? 600 : 4)), int(text.size()) - at);
        const QString inserted = step % 3 == 0 ? someWords(1 + int(random.bounded(3))) : QStringLiteral("k");
        QString edited = text;
        edited.replace(at, removed, inserted);
        const int delta = int(edited.size() - text.size());
        std::vector<qreal> before;
        for (int p = 0; p <= text.size(); p += 97)
            before.push_back(row.X(p));
        // LaidOutPieces only grows, so the difference is what this one edit laid out.
        const int laidOut = row.LaidOutPieces();
        const TXQZRowChange change = row.SetText(edited);
        text = edited;
        if (removed + inserted.size() < 8)
            EXPECT_LE(row.LaidOutPieces() - laidOut, 6);
        ASSERT_LE(change.Start, change.NewEnd);
        ASSERT_EQ(change.NewEnd - change.OldEnd, delta);
        // An old position p at or behind OldEnd now sits at p + delta, and its x must have moved
        // by exactly change.Shift. This is checked only while the change ends before the end of
        // the new text.
        for (int p = 0, i = 0; p <= text.size() - delta; p += 97, ++i)
            if (p >= change.OldEnd && change.NewEnd < text.size())
                ASSERT_DOUBLE_EQ(row.X(p + delta), before[std::size_t(i)] + change.Shift) << "at " << p;

        // A layout built from scratch must match in piece count, width and x, so the cuts must not
        // depend on earlier edits.
        TXQZRowLayout fresh(QApplication::font());
        fresh.SetText(text);
        ASSERT_EQ(row.PieceCount(), fresh.PieceCount());
        ASSERT_EQ(row.Width(), fresh.Width());
        for (int p = 0; p <= text.size(); p += 37)
            ASSERT_EQ(row.X(p), fresh.X(p)) << "at " << p;
    }
}

TEST(RowMeasure, DrawsWhatItMeasures)
{
    TXQZRowMeasure measure(QApplication::font());
    const QString text = QStringLiteral("MMMM");
    QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter ends at the closing brace, before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        measure.Draw(&painter, 0, 0, text);
    }
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                rightmost = std::max(rightmost, x);
    ASSERT_GE(rightmost, 0);
    // The rightmost dark pixel lies at most 4 pixels left of the measured width and never right of
    // it.
    EXPECT_LE(rightmost, measure.TextWidth(text));
    EXPECT_GE(rightmost, measure.TextWidth(text) - 4);
}

TEST(Caret, SizeFollowsTheStyle)
{
    QWidget owner;
    TXQZCaret caret(&owner);
    caret.SetFontHeight(15);
    struct Row { TXQZCaretStyles Style; QSize Size; };
    const Row rows[] = {{csDefault, {1, 15}}, {csBlock, {2, 10}}, {csUnderBlock, {2, 10}},
                        {csUnder, {2, 1}}, {csOver, {2, 1}}};
    for (const Row &r : rows) {
        caret.SetStyle(r.Style);
        caret.BuildCaret();
        EXPECT_EQ(caret.Rect().size(), r.Size) << "style " << r.Style;
    }
    // Read without a new BuildCaret: the under caret's single row is 14, the last of rows 0 to 14.
    caret.SetStyle(csUnder);
    EXPECT_EQ(caret.Rect().top(), 14); // at the bottom of the row
}

TEST(Caret, BlinksOnlyWhileEnabled)
{
    QWidget owner;
    TXQZCaret caret(&owner);
    caret.SetBlinkRate(500);
    EXPECT_FALSE(caret.Visible());
    // Enable shows the caret and starts the timer at the blink rate. Each tick flips the
    // visibility, and Disable both hides the caret and stops the timer.
    caret.Enable();
    EXPECT_TRUE(caret.Visible());
    EXPECT_TRUE(caret.BlinkTimer()->isActive());
    EXPECT_EQ(caret.BlinkTimer()->interval(), 500);
    FireTimer(caret.BlinkTimer());
    EXPECT_FALSE(caret.Visible());
    FireTimer(caret.BlinkTimer());
    EXPECT_TRUE(caret.Visible());
    caret.Disable();
    EXPECT_FALSE(caret.Visible());
    EXPECT_FALSE(caret.BlinkTimer()->isActive());

    // Once SetCanEnable(false) is set, Enable is ignored.
    caret.SetCanEnable(false);
    caret.Enable();
    EXPECT_FALSE(caret.Enabled());
}

TEST(Caret, MovesOnlyWhileTheOwnerHasTheFocus)
{
    QWidget owner;
    TXQZCaret caret(&owner);
    caret.SetCaretPos(10, 5);
    // The owner never got the focus, so the position stays at 0, 0.
    EXPECT_EQ(caret.Pos(), QPoint(0, 0));
}

TEST(Caret, PaintInvertsTheArea)
{
    QWidget owner;
    TXQZCaret caret(&owner);
    caret.SetStyle(csBlock);
    caret.Enable();
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        caret.Paint(&painter);
    }
    // On white, the block turns its pixels black: x = 1 lies inside it and x = 5 outside.
    EXPECT_EQ(qGray(image.pixel(1, 5)), 0);
    EXPECT_EQ(qGray(image.pixel(5, 5)), 255);
}

TEST(Bevel, ExtentAndInnerRectFollowTheMode)
{
    QWidget control;
    TXQZBevel bevel;
    TRect r{0, 0, 100, 20};
    bevel.SetMode(bmNone);
    EXPECT_EQ(bevel.Extent(&control), 0);
    bevel.SetMode(bmSingle);
    // bmSingle takes one pixel from each side, so {0, 0, 100, 20} becomes {1, 1, 99, 19}.
    bevel.ModifyInnerRect(&control, r);
    EXPECT_EQ(r, (TRect{1, 1, 99, 19}));
    bevel.SetMode(bmWindows);
    EXPECT_GE(bevel.Extent(&control), 1);
    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bevel.Draw(&painter, &control, TRect{0, 0, 100, 20}); // must not fail on any style
}

TEST(ScrollBar, NeverTakesTheFocusAndSetsItsParamsSilently)
{
    QWidget parent;
    TXQZScrollBar bar(Qt::Vertical, &parent);
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(bar.width(), TXQZScrollBar::THICKNESS);
    int reported = 0;
    QObject::connect(&bar, &QScrollBar::valueChanged, [&reported](int) { ++reported; });
    bar.SetParams(0, 50, 10, 20);
    EXPECT_EQ(bar.maximum(), 50);
    EXPECT_EQ(bar.pageStep(), 10);
    EXPECT_EQ(bar.value(), 20);
    // The value moved from 0 to 20, yet valueChanged was never emitted.
    EXPECT_EQ(reported, 0);
}

} // namespace
