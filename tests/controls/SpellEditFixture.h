#pragma once
// Shared pieces of the standard-edit adapter tests: a checker that records
// what it is asked to draw and really draws the red wave, widget factories
// for the three edit kinds, and helpers that drive events the way the event
// loop does (without sleeping).

#include "spell/FakeSpellParties.h"

#include "PixelRuns.h"
#include "controls/XQZSpellEdit.h"
#include "spell/XQZSpellUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace spelledit {

// Records each draw like the fake checker and paints the wave in pure red.
class DrawingChecker : public fakes::FakeChecker
{
public:
    void DoDraw(QPainter *DC, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas) override
    {
        DrawCall call{X, Y, R != nullptr, R ? *R : TRect{}, {}};
        int x1 = 0;
        int x2 = 0;
        while (AAreas->Next(x1, x2)) {
            call.Areas.append({x1, x2});
            TXQZWaveHighlight::Draw(DC, X + x1, X + x2, Y, R, clRed);
        }
        Draws.append(call);
    }

    // Every area drawn so far, as absolute (x1, x2, y) spans.
    struct Span { int X1, X2, Y; };
    QList<Span> Spans() const
    {
        QList<Span> result;
        for (const DrawCall &call : Draws)
            for (const auto &area : call.Areas)
                result.append({call.X + area.first, call.X + area.second, call.Y});
        return result;
    }
};

inline QFont TestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

enum class Kind { Line, Plain, Rich };

inline const char *KindName(Kind AKind)
{
    switch (AKind) {
    case Kind::Line: return "QLineEdit";
    case Kind::Plain: return "QPlainTextEdit";
    case Kind::Rich: return "QTextEdit";
    }
    return "?";
}

// A shown edit widget of the given kind holding AText (plain text).
inline std::unique_ptr<QWidget> MakeEdit(Kind AKind, const QString &AText, QSize ASize = QSize(400, 120))
{
    std::unique_ptr<QWidget> w;
    switch (AKind) {
    case Kind::Line: {
        auto *e = new QLineEdit;
        e->setText(AText);
        e->setCursorPosition(0);
        w.reset(e);
        ASize.setHeight(e->sizeHint().height());
        break;
    }
    case Kind::Plain: {
        auto *e = new QPlainTextEdit;
        e->setPlainText(AText);
        w.reset(e);
        break;
    }
    case Kind::Rich: {
        auto *e = new QTextEdit;
        e->setPlainText(AText);
        w.reset(e);
        break;
    }
    }
    w->setFont(TestFont());
    w->resize(ASize);
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// The widget that paints the text.
inline QWidget *PaintTarget(QWidget *E)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(E))
        return area->viewport();
    return E;
}

inline void SetCaret(QWidget *E, int APos)
{
    if (auto *e = qobject_cast<QLineEdit *>(E)) {
        e->setCursorPosition(APos);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(E)) {
        QTextCursor c = e->textCursor();
        c.setPosition(APos);
        e->setTextCursor(c);
    } else if (auto *e = qobject_cast<QTextEdit *>(E)) {
        QTextCursor c = e->textCursor();
        c.setPosition(APos);
        e->setTextCursor(c);
    }
}

inline QString Text(QWidget *E)
{
    if (auto *e = qobject_cast<QLineEdit *>(E))
        return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(E))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(E))
        return e->toPlainText();
    return QString();
}

// Paints the widget now and returns what it shows.
inline QImage Render(QWidget *E)
{
    QCoreApplication::processEvents();
    return E->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Columns holding red pixels in the rows [ATop, ABottom).
inline std::set<int> RedColumns(const QImage &AImage, int ATop = 0, int ABottom = -1)
{
    std::set<int> columns;
    if (ABottom < 0)
        ABottom = AImage.height();
    for (int y = std::max(ATop, 0); y < std::min(ABottom, AImage.height()); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (IsRed(AImage.pixel(x, y)))
                columns.insert(x);
    return columns;
}

inline void TypeText(QWidget *E, const QString &AText)
{
    for (const QChar c : AText) {
        const int key = c.isLetterOrNumber() ? int(c.toUpper().unicode()) : c == ' ' ? int(Qt::Key_Space) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(E, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(E, &release);
    }
}

inline void Click(QWidget *ATarget, QPoint AAt, Qt::MouseButton AButton = Qt::LeftButton)
{
    const QPointF local(AAt);
    const QPointF global(ATarget->mapToGlobal(AAt));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, AButton, AButton, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, AButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &release);
}

// Fires a running timer the way the event loop does.
inline void FireTimer(QTimer *ATimer)
{
    ASSERT_NE(ATimer, nullptr);
    ASSERT_TRUE(ATimer->isActive());
    QTimerEvent tick(ATimer->timerId());
    QCoreApplication::sendEvent(ATimer, &tick);
}

// Counts the events of some types that reach a widget (installed after the
// adapter, so it sees them first and passes them on).
class EventCounter : public QObject
{
public:
    explicit EventCounter(QObject *ATarget) : FTarget(ATarget) { ATarget->installEventFilter(this); }
    ~EventCounter() override
    {
        if (FTarget)
            FTarget->removeEventFilter(this);
    }
    int Count(int AType) const { return FCounts.value(AType); }
    void Clear() { FCounts.clear(); }

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        ++FCounts[int(AEvent->type())];
        return false;
    }

private:
    QPointer<QObject> FTarget;
    QHash<int, int> FCounts;
};

// An edit widget with an adapter and a drawing checker attached.
struct Spelled
{
    std::unique_ptr<QWidget> Edit;
    DrawingChecker Checker;
    TXQZSpellEdit *Adapter = nullptr;

    Spelled(Kind AKind, const QString &AText, const QSet<QString> &AWrong, QSize ASize = QSize(400, 120))
    {
        Checker.Wrong = AWrong;
        Edit = MakeEdit(AKind, AText, ASize);
        Adapter = TXQZSpellEdit::Add(Edit.get());
        Adapter->Link()->SetSpellChecker(&Checker);
        QCoreApplication::processEvents();
    }
    ~Spelled()
    {
        Edit.reset();
        QCoreApplication::processEvents();
    }

    TXQZSpellLink *Link() const { return Adapter->Link(); }
    // Lets waiting work happen, then paints once afresh and returns what the
    // widget shows; Checker.Draws holds the draws of that one paint.
    QImage Paint()
    {
        QCoreApplication::processEvents();
        Checker.Draws.clear();
        return Edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QWidget *Target() const { return PaintTarget(Edit.get()); }
};

} // namespace spelledit
