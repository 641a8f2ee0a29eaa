/*
 * Implements the per-control settings object, which holds live spelling, the popup-menu set and
 * the word separators. Each change is passed to its link as a settings change. The other methods
 * are thin wrappers over the link's navigation, suggestion and caret-error operations. Teaching a
 * word goes through the link's checker and needs the caret to be on an error.
 */
#include "spell/XQZSpellObject.h"

#include "framework/XQZExceptions.h"
#include "spell/XQZSpellCheckerBase.h"
#include "spell/XQZSpellLink.h"

// ===========================================================================
// TXQZSpellObject

TXQZSpellObject::TXQZSpellObject(QObject *AOwner, TXQZSpellLink *ALink)
    : TXQZObject(AOwner), FLink(ALink)
{
}

TXQZSpellObject::~TXQZSpellObject() = default;

void TXQZSpellObject::Assign(const TXQZSpellObject *Source)
{
    // Self-assignment does nothing and sends no notification.
    if (Source == this)
        return;
    if (!Source)
        throw Exception(QStringLiteral("Cannot assign a nil to a TXQZSpellObject"));
    // All three settings are copied, then a single Change is sent rather than one per property.
    FLiveSpell = Source->FLiveSpell;
    FPopupMenu = Source->FPopupMenu;
    FWordSeps = Source->FWordSeps;
    Change();
}

void TXQZSpellObject::Assign(const QObject *Source)
{
    if (const auto *settings = qobject_cast<const TXQZSpellObject *>(Source)) {
        Assign(settings);
        return;
    }
    // Any other class, or null, is refused with an exception naming it.
    const QString name = Source ? QString::fromLatin1(Source->metaObject()->className())
                                : QStringLiteral("nil");
    throw Exception(QStringLiteral("Cannot assign a %1 to a TXQZSpellObject").arg(name));
}

void TXQZSpellObject::SetLiveSpell(bool Value)
{
    // Equal values send no notification, so only real changes reach the link.
    if (Value == FLiveSpell)
        return;
    FLiveSpell = Value;
    Change();
}

void TXQZSpellObject::SetWordSeps(const QString &Value)
{
    if (Value == FWordSeps)
        return;
    FWordSeps = Value;
    Change();
}

void TXQZSpellObject::Change()
{
    // The link recomputes its state before the base class's Change runs.
    if (FLink)
        FLink->Changed(lcSettings);
    TXQZObject::Change();
}

bool TXQZSpellObject::MoveToFirstError()
{
    // true: the search starts at the beginning of the text and ignores the caret.
    return FLink->MoveToNextError(true);
}

bool TXQZSpellObject::MoveToNextError()
{
    return FLink->MoveToNextError(false);
}

bool TXQZSpellObject::Suggest(QStringList &AResult)
{
    return FLink->Suggest(AResult);
}

bool TXQZSpellObject::IsOnError()
{
    return FLink->HasCaretError();
}

bool TXQZSpellObject::GetError(QString &S)
{
    return FLink->GetCaretError(S);
}

bool TXQZSpellObject::SetError(const QString &S)
{
    return FLink->SetCaretError(S);
}

bool TXQZSpellObject::AddToDictionary()
{
    QString word;
    TXQZSpellBase *checker = FLink->SpellChecker();
    // False when there is no checker, the checker cannot learn words, or the caret is on no error;
    // the word is read from the text at this moment.
    if (!checker || !checker->CanLearnWords() || !FLink->GetCaretError(word))
        return false;
    checker->DoAddWord(word);
    return true;
}

bool TXQZSpellObject::IgnoreAll()
{
    QString word;
    TXQZSpellBase *checker = FLink->SpellChecker();
    // Same conditions as AddToDictionary; only the checker call differs.
    if (!checker || !checker->CanLearnWords() || !FLink->GetCaretError(word))
        return false;
    checker->DoIgnoreWord(word);
    return true;
}
