#pragma once
// The names of a list of dictionaries, in list order: what the tests compare.

#include "spell/XQZSpellChecker.h"

#include <QStringList>

inline QStringList Names(const QList<TXQZDictionary *> &ADicts)
{
    QStringList names;
    for (const TXQZDictionary *d : ADicts)
        names << d->Name();
    return names;
}
