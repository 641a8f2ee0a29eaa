/*
 * Builds the plugin's two Designer entries, the single-line edit and the memo, each with its
 * header, tool tip, default size, icon style and a factory for the control. The entries are
 * QObject children of the collection.
 */
#include "XQZDesignerCollection.h"

#include "XQZDesignerWidget.h"

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"

TXQZDesignerCollection::TXQZDesignerCollection(QObject *AParent)
    : QObject(AParent)
{
    FWidgets << new TXQZDesignerWidget(
        QStringLiteral("TXQZEdit"), QStringLiteral("controls/XQZEdit.h"),
        QStringLiteral("Single-line edit with live spelling, password mask, cue banner and buttons"),
        QSize(160, 24), false, [](QWidget *AParent) { return new TXQZEdit(AParent); }, this);
    FWidgets << new TXQZDesignerWidget(
        QStringLiteral("TXQZMemo"), QStringLiteral("controls/XQZMemo.h"),
        QStringLiteral("Multi-line edit with live spelling, word wrap, ruled lines and scroll bars"),
        QSize(240, 120), true, [](QWidget *AParent) { return new TXQZMemo(AParent); }, this);
}
