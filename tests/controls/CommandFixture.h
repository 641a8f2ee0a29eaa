#pragma once
// A shown, focused one-row edit driven by real Qt key and mouse events, for
// the tests of the base edit's commands. The process-wide edit mode and the
// clipboard are shared by the whole process, so both are put back after
// every test.

#include "RowEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace commands {

using rowedit::TRowEdit;

inline const QString EMOJI = QString::fromUtf8("\xF0\x9F\x98\x80"); // one surrogate pair

// The memo's word delimiters: tab, LF, CR, space and ! , . ; = ?
inline TXQZDelimiters MemoDelimiters()
{
    return TXQZDelimiters{'\t', '\n', '\r', ' ', '!', ',', '.', ';', '=', '?'};
}

class CommandTest : public ::testing::Test
{
protected:
    CommandTest()
    {
        QGuiApplication::clipboard()->clear();
        Edit.resize(300, 24);
        Edit.show();
        Edit.activateWindow();
        Edit.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    ~CommandTest() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::processEvents();
        // QTest leaves the application's modifier state as the last key event
        // had it (Shift still held while Shift is released); the next focus-in
        // anywhere would read it.
        QTest::keyRelease(&Edit, Qt::Key_Shift, Qt::NoModifier);
        XQZApplication().SetEditMode(FSavedMode);
        QGuiApplication::clipboard()->clear();
    }

    // Text, caret and (with ALength > 0) a selection, with no modifier
    // held afterwards.
    void Setup(const QString &AText, int ACaret, int ASelStart = 0, int ASelLength = 0)
    {
        XQZApplication().SetModifiers(Qt::NoModifier);
        Edit.SetText(AText);
        Edit.SetCurrentChar(ACaret);
        if (ASelLength > 0)
            Edit.Select(ASelStart, ASelLength);
    }

    // QTest presses and releases the modifier keys around the key.
    void Key(Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) { QTest::keyClick(&Edit, AKey, AMods); }

    // A left-button event with its own time stamp (QTest spaces its clicks
    // too far apart for a click series).
    void Mouse(QEvent::Type AType, int APos, quint64 ATime)
    {
        const QPoint at = At(APos);
        QMouseEvent event(AType, at, Edit.mapToGlobal(at), Qt::LeftButton,
                          AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(ATime);
        QCoreApplication::sendEvent(&Edit, &event);
    }

    // The client point in the middle of the row at the boundary before APos.
    QPoint At(int APos) { return Edit.CharPoint(APos) + QPoint(0, Edit.RowHeight() / 2); }

    TXQZEditModes FSavedMode = XQZApplication().EditMode();
    TRowEdit Edit;
};

} // namespace commands
