#pragma once
// Helpers for the single-line edit's tests: key, mouse and wheel events
// delivered as a user's would be (through the application, so that event
// filters see them), and a shown, active window that gives the focus for real.

#include "controls/XQZEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace editfixture {

inline void Press(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
                  const QString &AText = QString())
{
    QKeyEvent event(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &event);
}

inline void Release(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
                    const QString &AText = QString())
{
    QKeyEvent event(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &event);
}

// A key pressed and released.
inline void Key(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
                const QString &AText = QString())
{
    Press(AWidget, AKey, AModifiers, AText);
    Release(AWidget, AKey, AModifiers, AText);
}

// Types AText character by character, with Shift for capitals.
inline void Type(QWidget *AWidget, const QString &AText)
{
    for (const QChar c : AText) {
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        Key(AWidget, key, modifiers, QString(c));
    }
}

inline void Click(QWidget *AWidget, QPoint APos, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    const QPointF local(APos);
    const QPointF global(AWidget->mapToGlobal(APos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, AModifiers);
    QApplication::sendEvent(AWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, AModifiers);
    QApplication::sendEvent(AWidget, &release);
}

// One notch of the wheel: ADelta < 0 turns it towards the user.
inline void Wheel(QWidget *AWidget, int ADelta)
{
    const QPointF local(AWidget->width() / 2, AWidget->height() / 2);
    QWheelEvent event(local, AWidget->mapToGlobal(local), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(AWidget, &event);
}

// A top-level window shown and made active, so that setFocus gives the
// focus for real (focus-in and focus-out events are delivered).
inline void ShowActive(QWidget *AWindow)
{
    AWindow->show();
    AWindow->activateWindow();
    QApplication::setActiveWindow(AWindow);
    QApplication::processEvents();
}

inline QFont TestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

} // namespace editfixture
