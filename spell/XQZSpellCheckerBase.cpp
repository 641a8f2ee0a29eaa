#include "spell/XQZSpellCheckerBase.h"

#include "framework/XQZExceptions.h"
#include "spell/XQZSpellLink.h"

TXQZSpellBase::TXQZSpellBase(QObject *AOwner)
    : QObject(AOwner)
{
}

TXQZSpellBase::~TXQZSpellBase()
{
    // Detaching removes the link from FLinks and refreshes its host.
    while (!FLinks.isEmpty())
        FLinks.first()->SetSpellChecker(nullptr);
}

void TXQZSpellBase::Changed()
{
    // A host's refresh may detach or destroy links: walk a copy and skip
    // the links that left in the meantime.
    const QList<TXQZSpellLink *> links = FLinks;
    for (TXQZSpellLink *link : links)
        if (FLinks.contains(link))
            link->Changed(lcSettings);
    emit changed();
}

void TXQZSpellBase::DoAddWord(const QString &AWord)
{
    throw Exception(QStringLiteral("This spell checker cannot learn \"%1\"").arg(AWord));
}

void TXQZSpellBase::DoIgnoreWord(const QString &AWord)
{
    throw Exception(QStringLiteral("This spell checker cannot ignore \"%1\"").arg(AWord));
}
