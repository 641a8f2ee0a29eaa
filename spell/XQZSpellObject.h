#pragma once
// The spelling settings of one control, and its spelling commands.

#include "framework/XQZExport.h"
#include "framework/XQZObject.h"
#include "spell/XQZSpellTypes.h"

#include <QString>
#include <QStringList>

class QMenu;
class TXQZSpellLink;

class XQZ_EXPORT TXQZSpellObject : public TXQZObject
{
    Q_OBJECT
    Q_PROPERTY(bool LiveSpell READ LiveSpell WRITE SetLiveSpell)
    Q_PROPERTY(QString WordSeparators READ WordSeparators WRITE SetWordSeps)

public:
    TXQZSpellObject(QObject *AOwner, TXQZSpellLink *ALink);
    ~TXQZSpellObject() override;

    TXQZSpellLink *Link() const { return FLink; }

    // Copies LiveSpell, PopupMenu and WordSeparators from another settings
    // object and reports one change. Assigning from itself does nothing.
    void Assign(const TXQZSpellObject *Source);
    // Any other source cannot be assigned: raises an Exception.
    void Assign(const QObject *Source);

    bool LiveSpell() const { return FLiveSpell; }
    void SetLiveSpell(bool Value);
    TXQZSpellMenuFill PopupMenu() const { return FPopupMenu; }
    // Stored directly: does not report a change.
    void SetPopupMenu(TXQZSpellMenuFill Value) { FPopupMenu = Value; }
    // PopupMenu is kept with the form only when it differs from the default.
    bool IsPopupMenuStored() const { return FPopupMenu != DEF_POPUPMENU; }
    QString WordSeparators() const { return FWordSeps; }
    void SetWordSeps(const QString &Value);

    // Re-evaluates the link (lcSettings), then reports OnChange.
    void Change() override;

    bool MoveToFirstError();
    bool MoveToNextError();
    bool Suggest(QStringList &AResult);
    void FillPopupMenu(QMenu *AParent, int AIndex);
    void FillPopupMenu(QMenu *AParent, int AIndex, TXQZSpellMenuFill AFlags);
    bool IsOnError();
    bool GetError(QString &S);
    bool SetError(const QString &S);
    // Teach the error under the caret to the link's checker: for good (the
    // personal word list) or until the checker goes. False, and nothing
    // happens, when the caret is off an error or the checker cannot learn;
    // a failure of the checker passes on.
    bool AddToDictionary();
    bool IgnoreAll();

private:
    TXQZSpellLink *FLink = nullptr;
    bool FLiveSpell = true;
    QString FWordSeps;
    TXQZSpellMenuFill FPopupMenu = DEF_POPUPMENU;
};
