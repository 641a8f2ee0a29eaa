#pragma once
// A snapshot of the program's visible widgets for scripts: one JSON object
// per visible widget that has an object name, in every top-level window
// (dialogs and message boxes included), with the keys
//   name, class, rect ([x, y, width, height] on the screen), enabled,
//   focus (it or a child has the keyboard focus), text (edits, memo, labels,
//   buttons, check boxes, message boxes; else null), undo (an edit can undo;
//   else null), checked (check boxes;
//   else null), rows (list and tree widgets: {"text": [columns], "checked":
//   true/false/null}; else null), current (the current row of a list or
//   tree, or -1; else null).
// Message boxes are reported as "MessageBox" whatever their own name.
#include <QByteArray>
#include <QJsonArray>
#include <QString>

class TXQZDemoState
{
public:
    TXQZDemoState() = delete;

    static QJsonArray Snapshot();
    // Writes the snapshot to AFileName through a temporary file, so that a
    // reader never sees half of it; raises with the file named on failure.
    static void WriteFile(const QString &AFileName);
};
