#pragma once
// A container of string lists: an indexed collection of items, each holding
// one list of strings. Components that draw on named word lists (the edit's
// auto-complete entries) refer to one container and pick a list by index.

#include "framework/XQZExport.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class XQZ_EXPORT TXQZStringListItem
{
public:
    QStringList &Strings() { return FStrings; }
    const QStringList &Strings() const { return FStrings; }
    void SetStrings(const QStringList &AValue) { FStrings = AValue; }

private:
    QStringList FStrings;
};

class XQZ_EXPORT TXQZStringList : public QObject
{
    Q_OBJECT

public:
    explicit TXQZStringList(QObject *AOwner = nullptr);
    ~TXQZStringList() override;

    int Count() const { return int(FItems.size()); }
    // The item at AIndex; an index outside 0 … Count − 1 fails an assertion.
    TXQZStringListItem *Items(int AIndex) const;
    // The item at AIndex, or nullptr when there is none.
    TXQZStringListItem *Find(int AIndex) const;
    // Appends an empty item and returns it.
    TXQZStringListItem *Add();
    void Delete(int AIndex);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TXQZStringListItem>> FItems;
};
