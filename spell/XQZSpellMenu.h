#pragma once
// The suggestion menu: the entries a link puts into a control's context menu.
// The link's and the settings object's FillPopupMenu are implemented with it
// (XQZSpellMenu.cpp), in the part of the component set that builds widgets.

#include "framework/XQZExport.h"
#include "spell/XQZSpellLink.h"

#include <QAction>
#include <QPointer>
#include <QString>

// A suggestion-menu entry: choosing it replaces the word under the caret of
// its link. Separators of the suggestion block are entries too (without
// text, which a style would show as a section title), so the next fill
// removes them with the rest.
class XQZ_EXPORT TSpellMenuItem : public QAction
{
    Q_OBJECT

public:
    TSpellMenuItem(QObject *AOwner, TXQZSpellLink *ALink, const QString &S);
    ~TSpellMenuItem() override;

    TXQZSpellLink *Link() const { return FLink; }
    const QString &Replacement() const { return FS; }

    // Replaces the error under the caret by this entry's text.
    virtual void Click();

private:
    QPointer<TXQZSpellLink> FLink;
    QString FS;
};
