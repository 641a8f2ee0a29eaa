/*
 * Owns its items through unique_ptr in a vector. Find returns nullptr for a bad index, and Items
 * asserts on that result. Delete and Clear destroy items, so pointers returned earlier by Add,
 * Items or Find no longer point to live objects.
 */
#include "framework/XQZStringList.h"

#include "framework/XQZExceptions.h"

namespace {
constexpr const char *UNIT = "XQZStringList";
}

TXQZStringList::TXQZStringList(QObject *AOwner)
    : QObject(AOwner)
{
}

TXQZStringList::~TXQZStringList() = default;

TXQZStringListItem *TXQZStringList::Items(int AIndex) const
{
    TXQZStringListItem *item = Find(AIndex);
    XQZ_ASSERT(item != nullptr, UNIT);
    return item;
}

TXQZStringListItem *TXQZStringList::Find(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return FItems[std::size_t(AIndex)].get();
}

TXQZStringListItem *TXQZStringList::Add()
{
    FItems.push_back(std::make_unique<TXQZStringListItem>());
    return FItems.back().get();
}

void TXQZStringList::Delete(int AIndex)
{
    XQZ_ASSERT(AIndex >= 0 && AIndex < Count(), UNIT);
    FItems.erase(FItems.begin() + AIndex);
}
