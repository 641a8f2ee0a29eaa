#pragma once
// Helpers of the memo tests: a memo with a text area of an exact width, and
// the rows of its layout in a form that tests can compare and print.

#include "controls/XQZMemo.h"
#include "framework/XQZRowMeasure.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// QString in test failure messages as text.
inline void PrintTo(const QString &AText, std::ostream *AOut)
{
    *AOut << '"' << AText.toStdString() << '"';
}

namespace memotest {

// Resizes AMemo so that its text area is AWidth pixels wide and AHeight high.
inline void SetTextArea(TXQZCustomMemo &AMemo, int AWidth, int AHeight)
{
    const TRect area = AMemo.TextRect();
    AMemo.resize(AMemo.width() + AWidth - area.Width(), AMemo.height() + AHeight - area.Height());
}

// A memo holding AText, its text area AWidth pixels wide (and tall enough
// for ARows rows).
// The memo is shown: a hidden widget learns its size only when shown.
inline std::unique_ptr<TXQZMemo> MakeMemo(const QString &AText, int AWidth, int ARows = 10)
{
    auto memo = std::make_unique<TXQZMemo>();
    memo->SetText(AText);
    memo->show();
    SetTextArea(*memo, AWidth, memo->RowHeight() * ARows);
    QApplication::processEvents();
    return memo;
}

// Types AText key by key, as the keyboard would.
inline void Type(TXQZCustomMemo &AMemo, const QString &AText)
{
    for (const QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&AMemo, &press);
    }
}

inline void Key(TXQZCustomMemo &AMemo, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(&AMemo, &press);
}

inline int TextWidth(const QString &AText)
{
    return TXQZRowMeasure(QApplication::font()).TextWidth(AText);
}

// The rows' characters, each row in quotes.
inline QStringList RowTexts(TXQZCustomMemo &AMemo)
{
    QStringList rows;
    for (int i = 0; i < AMemo.DisplayText()->RowCount(); ++i)
        rows.append(AMemo.DisplayText()->Rows(i));
    return rows;
}

// Every row record as text: line, position, count and width.
inline QStringList RowRecords(TXQZCustomMemo &AMemo)
{
    QStringList rows;
    TXQZMemoTextLayout *layout = AMemo.DisplayText();
    for (int i = 0; i < layout->RowCount(); ++i) {
        const TXQZMemoRow row = layout->GetRowInfo(i);
        rows.append(QStringLiteral("%1:%2+%3 w%4").arg(row.Line).arg(row.CharPos).arg(row.CharCount).arg(row.Width));
    }
    return rows;
}

} // namespace memotest
