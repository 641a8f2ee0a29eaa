#include "spell/XQZSpellMenu.h"

#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellCheckerBase.h"
#include "spell/XQZSpellLink.h"
#include "spell/XQZSpellObject.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

// ===========================================================================
// The suggestion block of a context menu

void TXQZSpellLink::FillPopupMenu(QMenu *AParent, int AIndex, PXQZSpellMenuFill AFlags)
{
    if (!AParent)
        return;
    // Remove the entries of any earlier fill, whichever link made them.
    {
        const QList<QAction *> actions = AParent->actions();
        for (int i = int(actions.size()) - 1; i >= 0; --i) {
            if (auto *item = qobject_cast<TSpellMenuItem *>(actions[i])) {
                delete item;
                if (i < AIndex)
                    --AIndex;
            }
        }
    }
    AIndex = std::clamp(AIndex, 0, int(AParent->actions().size()));

    const TXQZSpellMenuFill flags = AFlags ? *AFlags : FSpellObject->PopupMenu();
    const int first = AIndex;
    int added = 0;
    auto insertEntry = [&](const QString &ACaption, bool AEnabled, bool ASeparator, int AAt,
                           TSpellMenuItem::TKind AKind = TSpellMenuItem::mkReplace) {
        auto *item = new TSpellMenuItem(AParent, this, ACaption, AKind);
        item->setEnabled(AEnabled);
        item->setSeparator(ASeparator);
        const QList<QAction *> actions = AParent->actions();
        AParent->insertAction(AAt < actions.size() ? actions[AAt] : nullptr, item);
    };

    if (flags.Contains(mfSuggestions) || flags.Contains(mfNoSuggestions)) {
        QStringList suggestions;
        if (Suggest(suggestions)) {
            if (suggestions.isEmpty() && flags.Contains(mfNoSuggestions)) {
                insertEntry(QCoreApplication::translate("TXQZSpellLink", "No suggestions"), false,
                            false, AIndex++);
                ++added;
            }
            if (flags.Contains(mfSuggestions)) {
                for (const QString &s : std::as_const(suggestions)) {
                    insertEntry(s, true, false, AIndex++);
                    ++added;
                }
            }
        }
    }
    // The word-teaching entries follow the suggestions, only on an error and
    // only for a checker that can learn words.
    if ((flags.Contains(mfAddToDictionary) || flags.Contains(mfIgnoreAll)) && HasCaretError()
        && SpellChecker() && SpellChecker()->CanLearnWords()) {
        if (added > 0) {
            insertEntry(QString(), true, true, AIndex++);
            ++added;
        }
        if (flags.Contains(mfAddToDictionary)) {
            insertEntry(QCoreApplication::translate("TXQZSpellLink", "Add to dictionary"), true, false,
                        AIndex++, TSpellMenuItem::mkAddToDictionary);
            ++added;
        }
        if (flags.Contains(mfIgnoreAll)) {
            insertEntry(QCoreApplication::translate("TXQZSpellLink", "Ignore all"), true, false, AIndex++,
                        TSpellMenuItem::mkIgnoreAll);
            ++added;
        }
    }
    if (added == 0)
        return;
    if (flags.Contains(mfSeparatorBefore) && first > 0 && first < AParent->actions().size()) {
        insertEntry(QString(), true, true, first);
        ++AIndex;
    }
    if (flags.Contains(mfSeparatorAfter) && AIndex > 0 && AIndex < AParent->actions().size())
        insertEntry(QString(), true, true, AIndex);
}

void TXQZSpellObject::FillPopupMenu(QMenu *AParent, int AIndex)
{
    FLink->FillPopupMenu(AParent, AIndex, nullptr);
}

void TXQZSpellObject::FillPopupMenu(QMenu *AParent, int AIndex, TXQZSpellMenuFill AFlags)
{
    FLink->FillPopupMenu(AParent, AIndex, &AFlags);
}

// ===========================================================================
// TSpellMenuItem

TSpellMenuItem::TSpellMenuItem(QObject *AOwner, TXQZSpellLink *ALink, const QString &S, TKind AKind)
    : QAction(S, AOwner), FLink(ALink), FS(S), FKind(AKind)
{
    connect(this, &QAction::triggered, this, [this] {
        try {
            Click();
        } catch (...) {
            // The menu is closing: the message belongs to the control it was for.
            auto *menu = qobject_cast<QWidget *>(parent());
            TXQZUserDialogs::HandleException(menu && menu->parentWidget() ? menu->parentWidget() : menu);
        }
    });
}

TSpellMenuItem::~TSpellMenuItem() = default;

void TSpellMenuItem::Click()
{
    // Separators and the disabled "No suggestions" entry replace nothing; a
    // link that is gone has nothing to correct.
    if (isSeparator() || !isEnabled() || !FLink)
        return;
    if (FKind == mkReplace)
        FLink->SetCaretError(FS);
    else
        Teach();
}

void TSpellMenuItem::Teach()
{
    // The word is read when chosen: the text may have changed since the
    // menu was filled, and a caret off an error has nothing to teach.
    if (FKind == mkAddToDictionary)
        FLink->SpellObject()->AddToDictionary();
    else
        FLink->SpellObject()->IgnoreAll();
}
