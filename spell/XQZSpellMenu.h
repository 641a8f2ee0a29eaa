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
// its link, or teaches that word to the link's checker. Separators of the suggestion block are entries too (without
// text, which a style would show as a section title), so the next fill
// removes them with the rest.
class XQZ_EXPORT TSpellMenuItem : public QAction
{
    Q_OBJECT

public:
    // What choosing the entry does.
    enum TKind
    {
        mkReplace,         // the error becomes the entry's text
        mkAddToDictionary, // the error joins the checker's personal word list
        mkIgnoreAll        // the error is correct until the checker goes
    };

    TSpellMenuItem(QObject *AOwner, TXQZSpellLink *ALink, const QString &S, TKind AKind = mkReplace);
    ~TSpellMenuItem() override;

    TXQZSpellLink *Link() const { return FLink; }
    TKind Kind() const { return FKind; }
    const QString &Replacement() const { return FS; }

    // Does what the entry's kind says with the error under the caret.
    virtual void Click();

private:
    void Teach();

    QPointer<TXQZSpellLink> FLink;
    QString FS;
    TKind FKind;
};
