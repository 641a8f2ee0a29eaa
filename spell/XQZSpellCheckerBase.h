#pragma once
// The spell checker side of the spelling contract: what a link asks of the
// checker it is attached to, and the list of attached links.

#include "framework/XQZExport.h"
#include "framework/XQZRect.h"
#include "spell/XQZSpellHost.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QPainter;


class XQZ_EXPORT TXQZSpellBase : public QObject
{
    Q_OBJECT

public:
    explicit TXQZSpellBase(QObject *AOwner = nullptr);
    // Detaches every link (each then refreshes its host) before the list goes.
    ~TXQZSpellBase() override;

    // True when the checker can spell at all; a link is active only then.
    virtual bool LinksActive() = 0;
    // The default separator characters of the checker.
    virtual QString GetWordSeparators() = 0;
    // Characters that join words for this checker whatever the separators
    // (the switched-on dictionaries' own word characters); none by default.
    virtual QString GetWordChars() { return QString(); }
    // True when the NUL-terminated word is correct.
    virtual bool DoSpell(const QChar *AWord) = 0;
    // Draws the error mark for every area AAreas yields, shifted right by X,
    // at vertical position Y, clipped to R when R is not nullptr.
    virtual void DoDraw(QPainter *DC, int X, int Y, const TRect *R, TXQZSpellAreas *AAreas) = 0;
    // Appends the suggestions for the NUL-terminated word, in offering order.
    virtual void DoSuggest(const QChar *AWord, QStringList &AResult) = 0;

    // Checkers that can learn words offer "Add to dictionary" (the word is
    // correct from now on, in every run) and "Ignore all" (correct until the
    // checker goes). Both refresh every attached link. A checker that cannot
    // learn raises Exception.
    virtual bool CanLearnWords() { return false; }
    virtual void DoAddWord(const QString &AWord);
    virtual void DoIgnoreWord(const QString &AWord);

    // The attached links, in the order they attached.
    const QList<TXQZSpellLink *> &Links() const { return FLinks; }

signals:
    // Spelling or drawing changed (dictionaries switched on or off, files
    // opened or closed, words taught, the colour): emitted by Changed after
    // every attached link was told.
    void changed();

protected:
    // Tells every attached link that spelling or drawing changed.
    void Changed();

    QList<TXQZSpellLink *> FLinks;

private:
    friend class TXQZSpellLink;
};
